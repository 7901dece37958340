#include "scene/Sprite.h"

#include "platform/Device.h"
#include "regions/Region.h"
#include "scene/Camera.h"
#include "scene/LuaActor.h"
#include "scene/LuaProp.h"
#include "script/Graveyard.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

const char* const kHotspot = "CollisionHotspot";

const uint32_t kMagenta = 0xFFFF00FF;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kRed = 0xFFFF0000;

void DrawLine(Vector from, Vector to, uint32_t color) {
    const platform::ScreenVertex line[2] = {
        {from.x, from.y, 0, 1, color, 0, 0},
        {to.x, to.y, 0, 1, color, 0, 0},
    };
    platform::device::DrawPrimitive(platform::PrimitiveType::LineStrip, 1, line);
}

}  // namespace

bool Sprite::SetSprite(const std::string& name, const SpriteDefinitions& definitions) {
    const auto definition = definitions.find(name);
    if (definition == definitions.end()) return false;
    spriteName = name;
    for (const auto& [animationName, animation] : definition->second) AddAnimation(animationName, animation);
    currentAnimation = animations.empty() ? std::string() : animations.begin()->first;
    current_ = animations.empty() ? nullptr : animations.begin()->second.get();
    timeScale = 1;
    flipped = false;
    animationTimer = 0;
    frame = 0;
    const SpriteAnimation* current = CurrentAnimation();
    hotspot = current ? current->GetHotspot(kHotspot, Vector{}) : Vector{};
    return true;
}

void Sprite::AddAnimation(const std::string& name, const SpriteDef& definition) {
    // Without a frame there is no frame height and no delay to read.
    if (definition.frames < 1 || animations.count(name)) return;
    animations.emplace(name, std::make_unique<SpriteAnimation>(definition, name, spriteName));
}

bool Sprite::SetAnimation(const std::string& name) {
    const auto found = animations.find(name);
    if (found == animations.end()) return false;
    SpriteAnimation& animation = *found->second;
    currentAnimation = name;
    current_ = &animation;
    frame = 0;
    flipped = false;
    textureWidth = animation.textureWidth;
    textureHeight = animation.textureHeight;
    hotspot = animation.GetHotspot(kHotspot, Vector{});
    HandRotation(animation);
    HandScale(animation);
    return true;
}

void Sprite::Update(float dtSeconds) {
    SpriteAnimation* animation = CurrentAnimation();
    if (animation) AdvanceFrame(*animation, dtSeconds);
    thrust = acceleration;
    if (animation) HandRotation(*animation);
    if (rotationOn && accelerateOnHeading) {
        const Vector heading = Heading();
        thrust.x = heading.x;
        thrust.y = heading.y;
    }
    if (animation) HandScale(*animation);
    TurnRegion();
    const Vector frictionTerm = frictionOn ? velocity * -friction : Vector{};
    // Once per update, not scaled by dt: friction 0.1 keeps 0.9 of the velocity whatever the frame rate.
    velocity += thrust * thrustFactor + frictionTerm;
    SetPosition(position + hotspot + velocity * dtSeconds);
}

void Sprite::SetPosition(Vector hotspotPosition) {
    lastPosition = position + hotspot;
    position = hotspotPosition - hotspot;
    if (region) region->Move(position + hotspot + regionOffset);
}

void Sprite::SetPositionXY(float x, float y) { SetPosition(Vector{x, y, 0}); }

void Sprite::SetRotation(float radians) {
    rotation = radians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    rotationMatrix[0][0] = c;
    rotationMatrix[0][1] = s;
    rotationMatrix[1][0] = -s;
    rotationMatrix[1][1] = c;
}

void Sprite::Rotate(float radians) {
    if (radians == 0) {
        rotation = 0;
        rotationOn = false;
        return;
    }
    rotationOn = true;
    SetRotation(radians);
}

void Sprite::FaceDirection(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    // Scaled to the larger side first, so huge components cannot overflow the length.
    const double larger = std::max(std::abs(dx), std::abs(dy));
    if (larger == 0) return;
    const double x = dx / larger;
    const double y = dy / larger;
    // Rounding may carry the cosine a hair past 1, where acos has no answer.
    const double cosine = std::clamp(-y / std::sqrt(x * x + y * y), -1.0, 1.0);
    const double angle = std::acos(cosine);
    Rotate(static_cast<float>(x < 0 ? -angle : angle));
}

void Sprite::SetFlip(bool flip) {
    if (flip == flipped) return;
    hotspot.x = textureWidth - hotspot.x;
    flipped = flip;
}

// (0, -1) * M, summed term by term as a row-vector transform does: negating the second row alone
// would give an unturned sprite the heading (-0, -1), which scripts print as "-0".
Vector Sprite::Heading() const {
    return Vector{0 * rotationMatrix[0][0] - rotationMatrix[1][0], 0 * rotationMatrix[0][1] - rotationMatrix[1][1], 0};
}

void Sprite::Render(DrawList& drawList, const ViewRect& view) {
    SpriteAnimation* animation = CurrentAnimation();
    if (!animation) return;
    animation->position = position;
    animation->frame = frame;
    if (animation->flipped != flipped) animation->SetFlipped(flipped);
    if (!visible) return;
    // The unscaled, unrotated frame; touching edges do not count as overlap.
    const float left = position.x;
    const float top = position.y;
    const float right = position.x + animation->frameWidth;
    const float bottom = position.y + animation->frameHeight;
    if (!(right > view.left && left < view.right && bottom > view.top && top < view.bottom)) return;
    const float* shown = animation->color;
    if (shown[0] != color[0] || shown[1] != color[1] || shown[2] != color[2] || shown[3] != color[3]) {
        animation->SetColor(color[0], color[1], color[2], color[3]);
    }
    drawList.insert(animation);
}

void Sprite::ReplaceRegion(std::unique_ptr<Region> replacement, Vector offset) {
    Bury(region);
    ++Region::changes;
    region = replacement.release();
    regionOffset = offset;
    region->Move(HotspotPosition() + regionOffset);
}

void Sprite::StartPath(std::list<PathPoint> points, FollowMode mode) {
    path = std::move(points);
    pathIndex = 0;
    segmentElapsed = 0;
    segmentStart = HotspotPosition();
    followMode = mode;
}

void Sprite::StartFollowing(int followedId, Vector offset) {
    followOffset = offset;
    followedObject = followedId;
    followMode = FollowMode::Object;
}

void Sprite::SetFriction(float share) {
    friction = share;
    frictionOn = true;
}

void Sprite::DisableFriction() {
    frictionOn = false;
    friction = 0;
}

void Sprite::SetThrustOnHeading(float factor) {
    thrustFactor = factor;
    accelerateOnHeading = true;
}

void Sprite::DisableThrust() {
    accelerateOnHeading = false;
    thrustFactor = 0;
}

void Sprite::SetScale(float factor) {
    scale = factor;
    scaleOn = factor != 1;
}

void Sprite::DisableScale() {
    scale = 1;
    scaleOn = false;
}

void Sprite::SetColor(float r, float g, float b, float a) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

std::optional<float> Sprite::LerpTime() const {
    if (pathIndex < 0 || static_cast<size_t>(pathIndex) >= path.size()) return std::nullopt;
    const PathPoint& point = *std::next(path.begin(), pathIndex);
    return point.duration > 0 ? segmentElapsed / point.duration : 1.0f;
}

void Sprite::DebugRender(const DebugView& view) {
    if (region) region->DrawDebug(view);
    // The same origin the layer draws its sprites at, so the marks sit on the sprite on every layer.
    const Vector origin = view.origin;
    const Vector s = Vector{position.x + hotspot.x - origin.x, position.y + hotspot.y - origin.y, 0};
    platform::device::SetTexture(nullptr);
    DrawLine(s, s + Vector{acceleration.x, acceleration.y, 0}, kMagenta);
    DrawLine(s, s + Vector{velocity.x, velocity.y, 0}, kBlue);
    DrawLine(s + Vector{-3, -3, 0}, s + Vector{3, 3, 0}, kRed);
    DrawLine(s + Vector{3, -3, 0}, s + Vector{-3, 3, 0}, kRed);
}

SpriteAnimation* Sprite::CurrentAnimation() const { return current_; }

void Sprite::AdvanceFrame(SpriteAnimation& animation, float dtSeconds) {
    animationTimer += timeScale * dtSeconds;
    // The frame field is public: a bad value starts the strip again rather than reading past the delays.
    const int frames = static_cast<int>(animation.delays.size());  // one per frame, at least one
    if (frame < 0 || frame >= frames) frame = 0;
    const float delay = animation.delays[frame];
    // One frame at most: the rest of a long dt stays in the timer for the next updates.
    if (animationTimer >= delay) {
        frame = (frame + 1) % frames;
        animationTimer -= delay;
    }
}

void Sprite::HandRotation(SpriteAnimation& animation) const {
    if (rotationOn && rotation != 0) {
        animation.angle = rotation;
        animation.rotationPending = true;
    } else {
        animation.rotationPending = false;
    }
}

void Sprite::HandScale(SpriteAnimation& animation) const {
    const bool pending = scaleOn && scale != 1;
    animation.scale = pending ? scale : 1;
    animation.scalePending = pending;
}

// The region offset as the pivot offset puts the pivot on the hotspot. Exact comparisons: the
// region keeps the values it was last given.
void Sprite::TurnRegion() {
    if (!region) return;
    const bool scaleDiffers = region->scale != scale;
    const bool angleDiffers = region->angle != rotation;
    if (scaleDiffers && angleDiffers) {
        region->RotateAndScale(scale - region->scale, rotation - region->angle, regionOffset);
    } else if (scaleDiffers) {
        region->Rescale(scale - region->scale, regionOffset);
    } else if (angleDiffers) {
        region->RotatePoints(rotation - region->angle, regionOffset);
    }
}

template <>
Sprite* ObjectCast<Sprite>(LuaObject* object) {
    if (auto* actor = ObjectCast<LuaActor>(object)) return actor;
    if (auto* prop = ObjectCast<LuaProp>(object)) return prop;
    return nullptr;
}
