#pragma once
// A pre-transformed rectangle over the whole view, textured with an overlay image and tinted by its
// vertex colours. A scene has two: the fade quad, which runs fades and flashes over everything the
// scene shows, and the overlay quad, which shows a fixed image between the layers and the GUIs.
#include "platform/Device.h"

#include <cstdint>
#include <string>

enum class ScreenQuadMode { FadeOut = 0, FadeIn = 1, Flash = 2, Idle = 3 };

class ScreenQuad {
public:
    ScreenQuad(float width, float height);

    // Advances the running transition. While it runs the vertices take the alpha for the time
    // reached so far, and only then does dt count, so the first update after a start shows the
    // starting alpha. The completion cue is shouted last: a handler may destroy the quad's scene.
    // A duration of 0 or less (or NaN) ends in the first update, without dividing by it.
    void Update(float dt);
    // Asks the overlay manager for the texture even while hidden, so a missing image is reported
    // at the first render; draws only when shown and the texture exists.
    void Render() const;

    // Unit values (0 to 1), turned into vertex colours at once. The transitions read the stored
    // colour as bytes instead.
    void SetColor(float r, float g, float b, float a);
    // Loaded at the next render.
    void SetTextureName(const std::string& name) { textureName = name; }

    // Starts a transition, replacing whatever was running: shown, elapsed 0. The stored colour is
    // left as it is.
    void Start(ScreenQuadMode transition, float seconds);
    // A fade in from the colour (0-255 channels) over the "default" overlay. The vertices follow
    // at the next update, which starts fully covered.
    void StartFadeIn(float seconds, float r, float g, float b);
    // A fade out or flash to the colour (0-255 channels) over the "default" overlay. The vertices
    // take the colour as unit values at once; the transition reads it as bytes.
    void StartFadeTo(ScreenQuadMode transition, float seconds, float r, float g, float b);

    float elapsed = 0;
    float duration = 0;
    float width;
    float height;
    std::string textureName = "default";
    platform::ScreenVertex vertices[4];  // top-left, top-right, bottom-right, bottom-left
    float red = 0, green = 0, blue = 0, alpha = 1;
    ScreenQuadMode mode = ScreenQuadMode::Idle;
    bool hidden = true;

private:
    // Every vertex gets alpha with the stored colour as bytes.
    void Tint(uint32_t alphaByte);
    void SetAllVertexColors(uint32_t argb);
    // Ends the transition; the name of the cue to shout.
    const char* Finish();
};
