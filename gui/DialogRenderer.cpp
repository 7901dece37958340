#include "gui/DialogRenderer.h"

#include "platform/Device.h"
#include "platform/Font.h"

namespace {

namespace device = platform::device;
using platform::ScreenVertex;

// Pixel centres lie on integer coordinates, so a quad from (left - 0.5, top - 0.5) to
// (right - 0.5, bottom - 0.5) covers exactly the rectangle's pixels, and with nearest filtering a
// texture drawn at its own size lands texel for pixel.
void AppendQuad(std::vector<ScreenVertex>& vertices, const platform::Rect& rect, uint32_t color, float u0, float v0,
                float u1, float v1) {
    // A rectangle from left 10 to right 14 becomes 9.5 to 13.5, which takes in the pixel centres
    // 10, 11, 12 and 13 but not 14.
    const float left = static_cast<float>(rect.left) - 0.5f;
    const float top = static_cast<float>(rect.top) - 0.5f;
    const float right = static_cast<float>(rect.right) - 0.5f;
    const float bottom = static_cast<float>(rect.bottom) - 0.5f;
    const ScreenVertex corners[4] = {{left, top, 0, 1, color, u0, v0},
                                     {right, top, 0, 1, color, u1, v0},
                                     {right, bottom, 0, 1, color, u1, v1},
                                     {left, bottom, 0, 1, color, u0, v1}};
    // Both triangles share the diagonal from the top left corner to the bottom right one and run
    // clockwise on the screen.
    for (const int corner : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[corner]);
}

class DeviceRenderer final : public DialogRenderer {
public:
    void Begin() override {
        saved_ = device::GetDrawState();
        drawing_ = true;
        device::SetAlphaBlendedDrawing();
        // The skin's artwork is drawn smaller than it is made (a 136 x 54 button face into 100 x 30):
        // averaged, no row or column of it is lost.
        device::SetMinFilter(platform::Filter::Linear);
    }

    void End() override {
        drawing_ = false;
        device::SetDrawState(saved_);
    }

    void DrawSprite(const platform::Texture& texture, const platform::Rect& textureRect,
                    const platform::Rect& screenRect, uint32_t color) override {
        // The size is a divisor below, so a texture without one draws nothing.
        if (texture.Width() <= 0 || texture.Height() <= 0) return;
        const float width = static_cast<float>(texture.Width());
        const float height = static_cast<float>(texture.Height());
        vertices_.clear();
        // Texel edges become fractions of the texture: in one 256 wide, texels 0 to 136 give u
        // from 0 to 0.53125.
        AppendQuad(vertices_, screenRect, color, textureRect.left / width, textureRect.top / height,
                   textureRect.right / width, textureRect.bottom / height);
        device::SetTexture(&texture);
        device::DrawPrimitive(platform::PrimitiveType::TriangleList, 2, vertices_.data());
    }

    void DrawText(platform::Font& font, std::u16string_view text, const platform::Rect& screenRect, unsigned format,
                  uint32_t color) override {
        platform::DrawText(font, text, screenRect, format, color);
    }

    void DrawRect(const platform::Rect& screenRect, uint32_t color) override {
        const Keep keep(*this);
        vertices_.clear();
        AppendQuad(vertices_, screenRect, color, 0, 0, 0, 0);
        device::SetTexture(nullptr);
        device::DrawPrimitive(platform::PrimitiveType::TriangleList, 2, vertices_.data());
    }

    void DrawPolyLine(const platform::Point* points, size_t count, uint32_t color) override {
        // The check also keeps count - 1 from wrapping round when the count is 0.
        if (!points || count < 2) return;
        const Keep keep(*this);
        vertices_.clear();
        for (size_t i = 0; i < count; ++i) {
            vertices_.push_back({static_cast<float>(points[i].x), static_cast<float>(points[i].y), 0, 1, color, 0, 0});
        }
        device::SetTexture(nullptr);
        // The device counts segments, not points: four points make three lines.
        device::DrawPrimitive(platform::PrimitiveType::LineStrip, static_cast<unsigned>(count - 1), vertices_.data());
    }

private:
    // Outside a dialog's drawing (a script drawing from its update), the caller's state comes back.
    struct Keep {
        // The choice is made once, at construction. Between Begin and End nothing is saved here,
        // because End restores the state for the whole dialog.
        explicit Keep(const DeviceRenderer& renderer) : restore_(!renderer.drawing_) {
            if (restore_) saved_ = device::GetDrawState();
        }
        ~Keep() {
            if (restore_) device::SetDrawState(saved_);
        }
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;
        bool restore_;
        device::DrawState saved_;
    };

    device::DrawState saved_;
    bool drawing_ = false;
    std::vector<ScreenVertex> vertices_;  // reused: drawing allocates nothing once warm
};

}  // namespace

std::unique_ptr<DialogRenderer> MakeDeviceRenderer() { return std::make_unique<DeviceRenderer>(); }
