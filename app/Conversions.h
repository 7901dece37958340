#pragma once
#include <string>

// Narrow text is UTF-8; wide text is UTF-16. Both end at their first NUL.
std::u16string StringToWString(const std::string& text);
std::string WStringToString(const std::u16string& text);

struct TextureSize {
    float width = 0;
    float height = 0;
};
// The texture size for an image of the given size under the device's square and power-of-two limits.
TextureSize FitTextureSize(float width, float height);
