#include "scene/ScreenQuad.h"

#include "common/Color.h"
#include "scene/OverlayManager.h"
#include "script/CueManager.h"

#include <cmath>

namespace {

// The running alpha: truncated toward zero, kept within a byte (a negative frame time or a
// degenerate half duration must not wrap it around).
uint32_t AlphaOf(float value) {
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<uint32_t>(value);
}

}  // namespace

ScreenQuad::ScreenQuad(float quadWidth, float quadHeight) : width(quadWidth), height(quadHeight) {
    // The half-pixel offset maps texels to pixels exactly.
    const float right = width - 0.5f;
    const float bottom = height - 0.5f;
    vertices[0] = {-0.5f, -0.5f, 0, 1, 0xFF000000, 0, 0};
    vertices[1] = {right, -0.5f, 0, 1, 0xFF000000, 1, 0};
    vertices[2] = {right, bottom, 0, 1, 0xFF000000, 1, 1};
    vertices[3] = {-0.5f, bottom, 0, 1, 0xFF000000, 0, 1};
}

void ScreenQuad::SetColor(float r, float g, float b, float a) {
    red = r;
    green = g;
    blue = b;
    alpha = a;
    SetAllVertexColors(PackUnitColor(r, g, b, a));
}

void ScreenQuad::Start(ScreenQuadMode transition, float seconds) {
    mode = transition;
    elapsed = 0;
    duration = seconds;
    hidden = false;
}

void ScreenQuad::StartFadeIn(float seconds, float r, float g, float b) {
    SetTextureName("default");
    red = r;
    green = g;
    blue = b;
    alpha = 255;
    Start(ScreenQuadMode::FadeIn, seconds);
}

void ScreenQuad::StartFadeTo(ScreenQuadMode transition, float seconds, float r, float g, float b) {
    SetTextureName("default");
    SetColor(r, g, b, 0);
    Start(transition, seconds);
}

void ScreenQuad::SetAllVertexColors(uint32_t argb) {
    for (platform::ScreenVertex& vertex : vertices) vertex.color = argb;
}

void ScreenQuad::Tint(uint32_t alphaByte) {
    const auto byte = [](float channel) { return static_cast<uint32_t>(ColorByte(channel)); };
    SetAllVertexColors(alphaByte << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue));
}

void ScreenQuad::Update(float dt) {
    if (mode == ScreenQuadMode::Idle) return;
    // Written as "not below" so that a NaN duration ends too; while running, duration > elapsed.
    if (!(elapsed < duration)) {
        const char* cue = Finish();
        // Last: the handler may destroy the scene, and this quad with it.
        if (TheCueManager) TheCueManager->ShoutCue(cue, {});
        return;
    }
    const float progress = elapsed / duration;
    switch (mode) {
        case ScreenQuadMode::FadeOut: Tint(AlphaOf(progress * 255.0f)); break;
        case ScreenQuadMode::FadeIn: Tint(AlphaOf(255.0f - progress * 255.0f)); break;
        case ScreenQuadMode::Flash: {
            const float half = duration * 0.5f;
            if (elapsed < half) {
                Tint(AlphaOf(elapsed / half * 255.0f));
            } else {
                Tint(255 - AlphaOf((elapsed / half - 1.0f) * 255.0f));
            }
            break;
        }
        case ScreenQuadMode::Idle: break;
    }
    elapsed += dt;
}

const char* ScreenQuad::Finish() {
    const ScreenQuadMode ended = mode;
    elapsed = duration;
    mode = ScreenQuadMode::Idle;
    switch (ended) {
        case ScreenQuadMode::FadeOut:
            // Stays shown, covering the view, until a fade in or a flash ends hidden.
            Tint(255);
            return "FadeOutComplete";
        case ScreenQuadMode::FadeIn:
            Tint(0);
            hidden = true;
            return "FadeInComplete";
        default:
            SetAllVertexColors(0);
            hidden = true;
            return "FlashComplete";
    }
}

void ScreenQuad::Render() const {
    const platform::Texture* texture = TheOverlayManager ? TheOverlayManager->GetOverlay(textureName) : nullptr;
    if (hidden || !texture) return;
    platform::device::SetTexture(texture);
    platform::device::DrawPrimitive(platform::PrimitiveType::TriangleFan, 2, vertices);
}
