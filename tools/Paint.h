#pragma once
// Colour helpers the content tools paint with; colours are ARGB, as platform::Image stores them.
#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr uint32_t Argb(int a, int r, int g, int b) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

constexpr uint32_t Rgb(int r, int g, int b) { return Argb(255, r, g, b); }

// Each channel, alpha too, a fraction t of the way from a to b.
inline uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double from = (a >> shift) & 0xFF;
        const double to = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
}
