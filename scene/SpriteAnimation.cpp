/*
 * Builds a quad for one frame of an animation strip and draws it as a triangle fan. The
 * constructor settles sizes, delays, hotspot and starting colour. For a draw, PlaceQuad writes
 * fresh corners, ApplyScale and ApplyRotation then move those same corners in place, and Draw
 * submits them. Both transforms take their pivot from position, so it lies on the frame's hotspot
 * only while position equals the point given to PlaceQuad.
 */
#include "scene/SpriteAnimation.h"

#include "common/Quad.h"
#include "scene/ResourceCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const std::string kCollisionHotspot = "CollisionHotspot";

}  // namespace

SpriteAnimation::SpriteAnimation(const SpriteDef& definition, const std::string& animationName,
                                 const std::string& spriteName)
    : frameWidth(definition.width),
      stripHeight(definition.height),
      // At least one frame, so the frame height never divides by zero and frame 0 has a delay.
      frameCount(std::max(definition.frames, 1)),
      textureFile("Resources\\Sprites\\" + spriteName + "\\" + animationName + ".png") {
    float delay = 0;
    delays.reserve(static_cast<size_t>(frameCount));
    for (size_t i = 0; i < static_cast<size_t>(frameCount); ++i) {
        // Past the end of the list the last delay is carried on: 4 frames with delays 0.1 and 0.2
        // get 0.1, 0.2, 0.2, 0.2. An empty list gives zeros, and surplus entries are ignored.
        if (i < definition.delays.size()) delay = definition.delays[i];
        delays.push_back(delay);
    }
    const TextureSize fitted = FitTextureSize(frameWidth, stripHeight);
    textureWidth = fitted.width;
    textureHeight = fitted.height;
    feet = {definition.hotspotX, definition.hotspotY, 0};
    hotspots[kCollisionHotspot] = feet;
    // Taken from the unfitted strip height, so texture limits do not change a frame's size on
    // screen.
    frameHeight = stripHeight / static_cast<float>(frameCount);
    SetColor(255, 255, 255, 255);
    SetFlipped(false);
}

void SpriteAnimation::SetColor(float r, float g, float b, float a) { TintQuad(quad, color, r, g, b, a); }

void SpriteAnimation::SetFlipped(bool flip) {
    flipped = flip;
    // Each frame has a texture of its own, so the coordinates always span the whole texture.
    const float left = flip ? 1.0f : 0.0f;
    const float right = 1.0f - left;
    quad[0].u = left;
    quad[1].u = right;
    quad[2].u = right;
    quad[3].u = left;
    quad[0].v = quad[1].v = 0;
    quad[2].v = quad[3].v = 1;
}

void SpriteAnimation::PlaceQuad(float screenX, float screenY) {
    // Pixel centres lie on integer coordinates: the frame's pixel edges are half a pixel off.
    const float left = screenX - 0.5f;
    const float top = screenY - 0.5f;
    // At screenX 10 a frame 32 wide spans 9.5 to 41.5, which covers the pixel centres 10 to 41.
    const float right = left + frameWidth;
    const float bottom = top + frameHeight;
    PlaceRect(quad, left, top, right, bottom);
}

void SpriteAnimation::ApplyScale() {
    const Vector pivot = position + feet;
    for (platform::ScreenVertex& vertex : quad) {
        vertex.x = pivot.x + (vertex.x - pivot.x) * scale;
        vertex.y = pivot.y + (vertex.y - pivot.y) * scale;
    }
}

void SpriteAnimation::ApplyRotation() {
    const Vector pivot = position + feet;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    for (platform::ScreenVertex& vertex : quad) {
        // Both offsets are read before either coordinate is written, since the new y still needs
        // the old x. With y pointing down, a quarter turn takes the offset (1, 0) to (0, 1), from
        // right of the pivot to below it.
        const float dx = vertex.x - pivot.x;
        const float dy = vertex.y - pivot.y;
        vertex.x = pivot.x + dx * cosine - dy * sine;
        vertex.y = pivot.y + dx * sine + dy * cosine;
    }
}

void SpriteAnimation::Draw() {
    const platform::Texture* texture = TheResourceCache ? CachedFrame(*TheResourceCache, *this, frame) : nullptr;
    platform::device::SetTexture(texture);
    platform::device::DrawPrimitive(platform::PrimitiveType::TriangleFan, 2, quad);
}

Vector SpriteAnimation::GetHotspot(const std::string& name, Vector fallback) const {
    const auto found = hotspots.find(name);
    return found == hotspots.end() ? fallback : found->second;
}
