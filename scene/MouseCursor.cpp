/*
 * Shows the cursor by keeping one quad up to date and submitting it as it stands. Registering an
 * animation turns its sprite definition into frame rectangles and a fitted size; selecting it
 * writes the texture coordinates, and placing it writes the corners from the frame rectangle and
 * the shared hot point. The order matters: selection needs a registered name, and placing and
 * drawing need a selection, otherwise each returns without effect. Textures come and go
 * separately, so releasing them keeps the geometry and the selection.
 */
#include "scene/MouseCursor.h"

#include "common/Quad.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "scene/ResourceCache.h"
#include "scene/SpriteAnimation.h"
#include "script/LuaPlay.h"

#include <algorithm>
#include <cstdint>
#include <optional>

MouseCursor* TheMouseCursor = nullptr;
bool MouseCursorEnabled = false;

namespace {

const std::string kCursorSprite = "MouseCursor";

// The result points into ThePlay's own table, so it holds only while that entry does;
// RegisterAnimation copies what it needs and keeps no pointer.
const SpriteDef* FindDefinition(const std::string& name) {
    if (!ThePlay) return nullptr;
    const auto sprite = ThePlay->spriteDefinitions.find(kCursorSprite);
    if (sprite == ThePlay->spriteDefinitions.end()) return nullptr;
    const auto animation = sprite->second.find(name);
    return animation == sprite->second.end() ? nullptr : &animation->second;
}

// Frame i covers the rows i * fh to (i + 1) * fh; a short delay list repeats its last value.
std::vector<FrameRect> FramesOf(const SpriteDef& definition, int frameCount) {
    // The caller passes a count of at least 1, so the division is defined. A strip 96 high with 3
    // frames gives 32, and frame 1 covers rows 32 to 64.
    const float frameHeight = definition.height / static_cast<float>(frameCount);
    std::vector<FrameRect> frames;
    float delay = 0;
    for (int i = 0; i < frameCount; ++i) {
        // Delays of 0.1 and 0.2 over four frames become 0.1, 0.2, 0.2, 0.2; an empty list leaves
        // them all 0.
        if (static_cast<size_t>(i) < definition.delays.size()) delay = definition.delays[static_cast<size_t>(i)];
        // The values follow FrameRect's member order: bottom, left, right, top, delay.
        frames.push_back(
            {static_cast<float>(i + 1) * frameHeight, 0, definition.width, static_cast<float>(i) * frameHeight, delay});
    }
    return frames;
}

// The strip stretched to the fitted size, or nothing when the image or the size is unusable.
std::unique_ptr<platform::Texture> LoadStrip(const std::string& name, const CursorAnim& animation) {
    // Written as a negated range so that NaN is refused too, and tested before the casts below,
    // which are undefined for floats outside int's range.
    if (!(animation.fittedWidth >= 1 && animation.fittedWidth <= platform::kMaxImageSide &&
          animation.fittedHeight >= 1 && animation.fittedHeight <= platform::kMaxImageSide))
        return nullptr;
    const int width = static_cast<int>(animation.fittedWidth);
    const int height = static_cast<int>(animation.fittedHeight);
    // Widened before multiplying, so the product cannot overflow int ahead of the comparison.
    if (int64_t{width} * height > platform::kMaxImagePixels) return nullptr;
    const auto image =
        platform::LoadImage(platform::NativePath(".\\Resources\\Sprites\\MouseCursor\\" + name + ".png"));
    if (!image) return nullptr;
    const platform::Image fitted = platform::Stretch(*image, width, height);
    return std::make_unique<platform::Texture>(fitted.width, fitted.height, fitted.pixels.data());
}

}  // namespace

MouseCursor::MouseCursor() = default;

MouseCursor::~MouseCursor() { ReleaseTextures(); }

void MouseCursor::Init() {
    RegisterAnimation("default");
    SetAnimation("default");
    SetPosition({0, 0, 0});
    SetColor(255, 255, 255, 255);
    position.z = 0;
    for (platform::ScreenVertex& vertex : quad) {
        vertex.z = 0;
        vertex.rhw = 1;
    }
    // LoadTextures skips an animation that holds a texture, so releasing first makes this a fresh
    // load of all of them.
    ReleaseTextures();
    LoadTextures();
}

void MouseCursor::RegisterAnimation(const std::string& name) {
    if (animations.count(name)) return;
    // Looked up before the subscript below, which would create an entry: a name without a
    // definition must not leave one with no frames, since SetAnimation reads the first frame
    // unchecked.
    const SpriteDef* definition = FindDefinition(name);
    if (!definition) return;
    CursorAnim& animation = animations[name];
    // The table never holds a definition without a frame; one frame keeps frame 0 defined anyway.
    animation.frameCount = std::max(definition->frames, 1);
    animation.width = definition->width;
    animation.height = definition->height;
    // The strip is fitted as a whole, unlike CutFrames, which fits each frame by itself.
    const TextureSize fitted = FitTextureSize(definition->width, definition->height);
    animation.fittedWidth = fitted.width;
    animation.fittedHeight = fitted.height;
    animation.frames = FramesOf(*definition, animation.frameCount);
    hotspot[0] = definition->hotspotX;
    hotspot[1] = definition->hotspotY;
}

void MouseCursor::SetAnimation(const std::string& name) {
    const auto found = animations.find(name);
    if (found == animations.end()) return;
    // Assigned only after the lookup succeeded, so a failed call keeps the earlier selection. The
    // quad's corners keep the old frame's size until the next SetPosition.
    currentAnimation = name;
    CursorAnim& animation = found->second;
    animation.frame = 0;
    animation.timer = 0;
    // Frame 0 of the whole strip's texture; a strip of no height shows nothing of it.
    const float v = animation.fittedHeight > 0 ? animation.frames.front().bottom / animation.fittedHeight : 0;
    quad[0].u = 0;
    quad[0].v = 0;
    quad[1].u = 1;
    quad[1].v = 0;
    quad[2].u = 1;
    quad[2].v = v;
    quad[3].u = 0;
    quad[3].v = v;
}

void MouseCursor::SetPosition(Vector p) {
    const CursorAnim* animation = Current();
    if (!animation) return;
    position = p;
    // For x = 100, a hot point of 4 and a frame 32 wide, the edges come out at 95.5 and 127.5.
    const FrameRect& r = animation->frames[static_cast<size_t>(animation->frame)];
    // Pixel centres lie on integer coordinates: the image's pixel edges are half a pixel off.
    const float left = p.x + r.left - hotspot[0] - 0.5f;
    const float right = p.x + r.right - hotspot[0] - 0.5f;
    const float top = p.y + r.top - hotspot[1] - 0.5f;
    const float bottom = p.y + r.bottom - hotspot[1] - 0.5f;
    PlaceRect(quad, left, top, right, bottom);
}

// Unlike placing, this needs no current animation.
void MouseCursor::SetColor(float r, float g, float b, float a) { TintQuad(quad, color, r, g, b, a); }

void MouseCursor::LoadTextures() {
    if (!platform::device::Exists()) return;
    for (auto& [name, animation] : animations) {
        if (animation.texture) continue;
        animation.texture = LoadStrip(name, animation);
        if (!animation.texture) platform::ShowMessageBox("bla", "MOUSE TEXTURE(" + name + ")DID NOT LOAD!");
    }
}

void MouseCursor::ReleaseTextures() {
    for (auto& entry : animations) entry.second.texture.reset();
}

void MouseCursor::Render() const {
    const CursorAnim* animation = Current();
    if (!animation) return;
    // A null pointer is passed on as it is, so no texture bound by an earlier draw shows on the
    // cursor.
    platform::device::SetTexture(animation->texture.get());
    // Two triangles fanned from vertex 0 cover the quad, which relies on the corners going round
    // in order.
    platform::device::DrawPrimitive(platform::PrimitiveType::TriangleFan, 2, quad);
}

// Found by name at each call, so no pointer into the map is held between calls.
const CursorAnim* MouseCursor::Current() const {
    const auto found = animations.find(currentAnimation);
    return found == animations.end() ? nullptr : &found->second;
}
