#include "scene/LuaActor.h"

#include "regions/Region.h"
#include "script/CueManager.h"
#include "script/ScriptManager.h"

#include <iterator>
#include <utility>

namespace {

Vector PointOf(const PathPoint& point) { return Vector{point.x, point.y, point.z}; }

// The point at the cursor, or null when the cursor is off the path (an empty path included).
const PathPoint* PointAtCursor(const Sprite& sprite) {
    if (sprite.pathIndex < 0 || static_cast<size_t>(sprite.pathIndex) >= sprite.path.size()) return nullptr;
    return &*std::next(sprite.path.begin(), sprite.pathIndex);
}

// Interpolates toward the point with the time spent before this dt, then adds the dt. True when
// the segment is done. A duration of 0 or less, or NaN, is done at once, on the point.
bool StepSegment(Sprite& sprite, const PathPoint& target, float dt) {
    const float duration = target.duration;
    const bool timed = duration > 0;
    const Vector point = PointOf(target);
    // Untimed: the point itself rather than t = 1, which an infinite start would turn into NaN.
    const Vector start = sprite.segmentStart;
    sprite.SetPosition(timed ? start + (point - start) * (sprite.segmentElapsed / duration) : point);
    sprite.segmentElapsed += dt;
    return !timed || sprite.segmentElapsed >= duration;
}

bool StepPath(Sprite& sprite, float dt, bool landOnPoint) {
    if (const PathPoint* target = PointAtCursor(sprite)) {
        if (!StepSegment(sprite, *target, dt)) return false;
        if (landOnPoint) sprite.SetPosition(PointOf(*target));
        sprite.segmentStart = PointOf(*target);
        ++sprite.pathIndex;
        sprite.segmentElapsed = 0;
        if (PointAtCursor(sprite)) return false;
    }
    sprite.followMode = FollowMode::None;
    return true;
}

bool StepOneSegment(Sprite& sprite, float dt, bool landOnPoint) {
    const PathPoint* target = PointAtCursor(sprite);
    if (target && !StepSegment(sprite, *target, dt)) return false;
    if (target && landOnPoint) sprite.SetPosition(PointOf(*target));
    sprite.followMode = FollowMode::None;
    return true;
}

void StepFollowObject(Sprite& sprite) {
    const Sprite* followed = FindObject<Sprite>(sprite.followedObject);
    if (!followed) {
        sprite.followMode = FollowMode::None;
        return;
    }
    sprite.SetPosition(followed->position + followed->hotspot + sprite.followOffset);
}

}  // namespace

bool StepFollowing(Sprite& sprite, float dt, bool landOnPoint) {
    switch (sprite.followMode) {
        case FollowMode::Object: StepFollowObject(sprite); return false;
        case FollowMode::Path: return StepPath(sprite, dt, landOnPoint);
        case FollowMode::Segment: return StepOneSegment(sprite, dt, landOnPoint);
        case FollowMode::None: break;
    }
    return false;
}

void ShoutFollowLineEnd(int id) {
    if (TheCueManager) TheCueManager->ShoutCue("FollowLineEnd", ScriptArgs{id});
}

LuaActor::LuaActor(std::string script_, std::string type_)
    : LuaObject(std::move(script_), std::move(type_), ObjectKind::Actor) {}

LuaActor::~LuaActor() {
    delete region;
    region = nullptr;
}

void UpdateSceneSprite(LuaObject& object, Sprite& sprite, float dt, bool landOnPoint) {
    sprite.Update(dt);
    const int self = object.id;
    if (TheScriptManager) TheScriptManager->CallUpdate(self, dt);
    // _Update may have retired the object with its layer or scene: then it is out of the registry.
    if (!TheScriptManager || TheScriptManager->Find(self) != &object) return;
    if (StepFollowing(sprite, dt, landOnPoint)) ShoutFollowLineEnd(self);
}

void LuaActor::Update(float dt) { UpdateSceneSprite(*this, *this, dt, true); }
