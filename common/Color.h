#pragma once
// Colours: sprites, the cursor, particles and the GUI keep red, green, blue and alpha as floats in
// 0-255 (or 0-1 for the GUI's blend colours) and pack them into the 32-bit ARGB of a vertex:
// alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
#include <cmath>
#include <cstdint>

// The low 8 bits of a number truncated toward zero (256 gives 0, -1 gives 255); 0 for NaN and the
// infinities. Worked out in floating point (fmod is exact), so numbers beyond the int range keep
// their true low bits and nothing casts an out-of-range float to int.
inline int ColorByte(double value) {
    // The common case, and the same answer: a channel already within a byte is truncated.
    if (value >= 0 && value < 256) return static_cast<int>(value);
    if (!std::isfinite(value)) return 0;
    const double low = std::fmod(std::trunc(value), 256.0);
    return static_cast<int>(low < 0 ? low + 256.0 : low);
}

// ARGB from 0-255 floats: each channel truncated toward zero, its low 8 bits kept (256 -> 0, -1 -> 255).
inline uint32_t PackColor(float r, float g, float b, float a) {
    const auto bits = [](float channel) { return static_cast<uint32_t>(ColorByte(channel)); };
    return bits(a) << 24 | bits(r) << 16 | bits(g) << 8 | bits(b);
}

// 255 from 1 up, 0 from 0 down (NaN too), otherwise rounded to the nearest byte.
inline uint32_t UnitToByte(float value) {
    if (value >= 1) return 255;
    if (!(value > 0)) return 0;
    return static_cast<uint32_t>(value * 255 + 0.5f);
}

// ARGB from 0-1 floats: each channel clamped to 0-1 and rounded to the nearest byte.
inline uint32_t PackUnitColor(float r, float g, float b, float a) {
    return UnitToByte(a) << 24 | UnitToByte(r) << 16 | UnitToByte(g) << 8 | UnitToByte(b);
}
