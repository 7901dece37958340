/*
 * Converts packed ARGB colours to floats and back, and fades an element's texture and font colours
 * toward the entry of the control's state. SetTexture, SetFont and Refresh set where a fade
 * starts; Blend then moves the current colour part of the way, so a draw calls it before it uses
 * the colour.
 */
#include "gui/CDXUTElement.h"

#include "common/Color.h"

#include <cmath>

DXUTColor ColorFromArgb(uint32_t argb) {
    constexpr float scale = 1.0f / 255.0f;
    return {static_cast<float>((argb >> 16) & 0xFF) * scale, static_cast<float>((argb >> 8) & 0xFF) * scale,
            static_cast<float>(argb & 0xFF) * scale, static_cast<float>(argb >> 24) * scale};
}

uint32_t ArgbFromColor(const DXUTColor& color) { return PackUnitColor(color.r, color.g, color.b, color.a); }

void DXUTBlendColor::Init(uint32_t defaultColor) {
    states.fill(defaultColor);
    states[DXUTState::Disabled] = 0xC8808080;
    states[DXUTState::Hidden] = 0x00000000;
    current = ColorFromArgb(defaultColor);
}

void DXUTBlendColor::Blend(int state, float elapsedSeconds, float rate) {
    if (state < 0 || state >= DXUTState::Count) return;
    const DXUTColor target = ColorFromArgb(states[static_cast<size_t>(state)]);
    // At rate 0.7 a frame of 1/30 second gives t = 0.3, so 30 percent of the distance left is
    // covered; elapsed 0 gives t = 0.
    const float t = 1.0f - std::pow(rate, 30.0f * elapsedSeconds);
    // A NaN or infinite elapsed time must not poison the colour for good.
    if (!std::isfinite(t)) return;
    current.r += (target.r - current.r) * t;
    current.g += (target.g - current.g) * t;
    current.b += (target.b - current.b) * t;
    current.a += (target.a - current.a) * t;
}

void CDXUTElement::SetTexture(unsigned texture, const platform::Rect* rect, uint32_t defaultColor) {
    textureIndex = texture;
    textureRect = rect ? *rect : platform::Rect{};
    textureColor.Init(defaultColor);
}

void CDXUTElement::SetFont(unsigned font, uint32_t defaultColor, unsigned format) {
    fontIndex = font;
    textFormat = format;
    fontColor.Init(defaultColor);
}

void CDXUTElement::Refresh() {
    // The state table stays as it is, so the next Blend still has its target.
    textureColor.current = ColorFromArgb(textureColor.states[DXUTState::Hidden]);
    fontColor.current = ColorFromArgb(fontColor.states[DXUTState::Hidden]);
}
