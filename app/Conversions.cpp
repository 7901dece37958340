#include "app/Conversions.h"

#include "app/Globals.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

std::u16string StringToWString(const std::string& text) { return platform::Utf8ToUtf16(text); }

std::string WStringToString(const std::u16string& text) {
    return platform::Utf16ToUtf8(std::u16string_view(text.c_str()));
}

namespace {

// The largest power of two not above the integer part, except that exactly 1 becomes 2 (the
// fitting rule's one exception); 0 and what lies between 1 and 2 become 1. Negative, NaN and huge sides give 1
// or the largest power that fits.
float PowerOfTwoSide(float side) {
    if (side == 1.0f) return 2.0f;
    if (!(side >= 2.0f)) return 1.0f;
    const double whole = std::min<double>(std::floor(side), 1u << 30);
    long long value = static_cast<long long>(whole);
    long long power = 1;
    while (value > 1) {
        value /= 2;
        power *= 2;
    }
    return static_cast<float>(power);
}

}  // namespace

TextureSize FitTextureSize(float width, float height) {
    TextureSize size{width, height};
    if (PowerOfTwoTexturesOnly) {
        size.width = PowerOfTwoSide(size.width);
        size.height = PowerOfTwoSide(size.height);
    }
    if (SquareTexturesOnly) size.width = size.height = std::max(size.width, size.height);
    return size;
}
