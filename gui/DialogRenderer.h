#pragma once
// The drawing object all dialogs share, made with the device: sprites, text, filled rectangles and
// line strips in screen pixels. The device renderer draws them as screen-vertex triangles and lines
// through the device, in call order; tests put a recording one in its place.
#include "platform/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class Font;
class Texture;
}  // namespace platform

class DialogRenderer {
public:
    virtual ~DialogRenderer() = default;
    // Around one dialog's drawing: Begin saves the device's drawing state and sets alpha-blended,
    // texture-times-colour drawing with linear minification; End puts the saved state back.
    virtual void Begin() = 0;
    virtual void End() = 0;
    // The texture rectangle (texels) stretched over the screen rectangle, tinted by the colour.
    virtual void DrawSprite(const platform::Texture& texture, const platform::Rect& textureRect,
                            const platform::Rect& screenRect, uint32_t color) = 0;
    // The text laid out in the rectangle by the format and cut to it.
    virtual void DrawText(platform::Font& font, std::u16string_view text, const platform::Rect& screenRect,
                          unsigned format, uint32_t color) = 0;
    // Fills exactly the rectangle's pixels. Outside Begin and End the device's state is kept.
    virtual void DrawRect(const platform::Rect& screenRect, uint32_t color) = 0;
    // A line strip through the points, placed on pixel centres. Outside Begin and End likewise.
    virtual void DrawPolyLine(const platform::Point* points, size_t count, uint32_t color) = 0;
};

std::unique_ptr<DialogRenderer> MakeDeviceRenderer();
