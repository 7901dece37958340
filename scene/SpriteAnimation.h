#pragma once
#include "common/Vector.h"
#include "platform/Device.h"
#include "scene/SpriteDef.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One sprite's own copy of one animation of a definition, with its drawing state: the quad, the
// colour, the rotation and scale still to be applied, the frame and the flip. Textures belong to
// the texture cache, never to the animation.
class SpriteAnimation {
public:
    // frames must be at least 1: the frame height divides by it and each frame needs a delay.
    SpriteAnimation(const SpriteDef& definition, const std::string& animationName, const std::string& spriteName);

    void SetColor(float r, float g, float b, float a);
    void SetFlipped(bool flip);
    // Places the unscaled, unrotated frame with its top-left corner at the screen point, on the
    // device's pixel-centre convention.
    void PlaceQuad(float screenX, float screenY);
    // Both pivot about position + "CollisionHotspot"; scale is applied before rotation, each to a
    // freshly placed quad, so neither accumulates across frames.
    void ApplyScale();
    void ApplyRotation();
    // Draws the current frame with its texture from the cache (none: the vertex colour alone).
    void Draw();
    Vector GetHotspot(const std::string& name, Vector fallback) const;

    float angle = 0;  // radians; positive turns clockwise on the screen
    float scale = 1;
    bool rotationPending = false;
    bool scalePending = false;
    platform::ScreenVertex quad[4];         // fan order: top-left, top-right, bottom-right, bottom-left
    Vector position;                        // the frame's top-left: scene units while collecting, screen while drawing
    float color[4] = {255, 255, 255, 255};  // r, g, b, a in 0-255
    float textureWidth = 0;                 // fitted size of the whole strip under the device's texture limits
    float frameWidth = 0;
    float textureHeight = 0;
    float stripHeight = 0;  // all frames together
    float frameHeight = 0;  // stripHeight / frameCount
    int frameCount = 0;
    std::map<std::string, Vector> hotspots;  // always holds "CollisionHotspot"
    Vector feet;                // the "CollisionHotspot" entry, which scaling, turning and the draw order read
    std::vector<float> delays;  // exactly one per frame
    std::string textureFile;    // "Resources\Sprites\<sprite>\<animation>.png", the cache key
    int frame = 0;
    bool flipped = false;
};
