#pragma once
// How one visual layer of a control is drawn: a texture rectangle, a font and text format, and two
// colour sets that fade toward the colour of the control's state as it draws.
#include "platform/Rect.h"

#include <array>
#include <cstdint>

// The control states, the index into every state-colour set.
namespace DXUTState {
constexpr int Normal = 0;
constexpr int Disabled = 1;
constexpr int Hidden = 2;
constexpr int Focus = 3;
constexpr int MouseOver = 4;
constexpr int Pressed = 5;
constexpr int Count = 6;
}  // namespace DXUTState

// A colour as four floats in 0-1.
struct DXUTColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    bool operator==(const DXUTColor&) const = default;
};
DXUTColor ColorFromArgb(uint32_t argb);
// Each channel: 255 from 1 up, 0 from 0 down, otherwise value x 255 + 0.5 truncated.
uint32_t ArgbFromColor(const DXUTColor& color);

struct DXUTBlendColor {
    // All six states get the colour, then disabled becomes C8808080 (grey at alpha 200) and hidden
    // 00000000; the current colour becomes the colour.
    void Init(uint32_t defaultColor);
    // Moves the current colour toward the state's colour by 1 - rate^(30 x elapsed), so the
    // distance left shrinks by the same factor per second whatever the frame rate. A state
    // outside 0-5 leaves it unchanged.
    void Blend(int state, float elapsedSeconds, float rate = 0.7f);

    std::array<uint32_t, DXUTState::Count> states{};  // ARGB
    DXUTColor current;
};

class CDXUTElement {
public:
    // No rectangle gives an empty one.
    void SetTexture(unsigned texture, const platform::Rect* rect, uint32_t defaultColor = 0xFFFFFFFF);
    void SetFont(unsigned font, uint32_t defaultColor = 0xFFFFFFFF, unsigned format = 0x5);  // centred both ways
    // Both current colours become their hidden colour, so a control shown again fades in.
    void Refresh();

    unsigned textureIndex = 0;   // a texture slot of the dialog
    unsigned fontIndex = 0;      // a font slot of the dialog
    unsigned textFormat = 0;     // platform::dt flags
    platform::Rect textureRect;  // in pixels of the texture
    DXUTBlendColor textureColor;
    DXUTBlendColor fontColor;
};
