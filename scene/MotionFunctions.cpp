// Velocity and acceleration; path and object following and its progress; two vector helpers for
// bouncing and sliding off a surface. The id names an actor, prop or star; the stepping itself is
// the owner's update (StepFollowing).
#include "scene/Sprite.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <array>
#include <cmath>
#include <iterator>
#include <list>
#include <optional>
#include <utility>

namespace {

Sprite* SpriteAt(const LuaArgs& args) { return FindSprite(args.Id(1)); }

// The vector functions' operands: all four numbers, finite as floats.
std::optional<std::array<float, 4>> OperandsOf(const LuaArgs& args) {
    std::array<float, 4> values{};
    for (int index = 1; index <= 4; ++index) {
        const auto value = args.FiniteFloat(index);
        if (!args.IsNumber(index) || !value) return std::nullopt;
        values[index - 1] = *value;
    }
    return values;
}

// A new path from the sprite's hotspot; the owner's next update places it at the start.
void StartPath(Sprite& sprite, std::list<PathPoint> path, FollowMode mode) {
    sprite.path = std::move(path);
    sprite.pathIndex = 0;
    sprite.segmentElapsed = 0;
    sprite.segmentStart = sprite.HotspotPosition();
    sprite.followMode = mode;
}

}  // namespace

// The target point is whole units.
int ScriptManager::FollowLine(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto x = args.WholeFloat(2), y = args.WholeFloat(3);
    const auto duration = args.FiniteFloat(4);
    if (sprite && x && y && duration) StartPath(*sprite, {PathPoint{*x, *y, 0, *duration}}, FollowMode::Segment);
    return 0;
}

// Triples of x, y and duration from argument 2, as long as a triple starts before the last argument:
// a final incomplete triple reads its missing values as 0, and without any triple the path is
// empty and ends at the next update.
int ScriptManager::FollowLines(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    if (!sprite) return 0;
    std::list<PathPoint> path;
    for (int index = 2; index < args.Count(); index += 3) {
        const auto x = args.FiniteFloat(index), y = args.FiniteFloat(index + 1), duration = args.FiniteFloat(index + 2);
        if (!x || !y || !duration) return 0;
        path.push_back(PathPoint{*x, *y, 0, *duration});
    }
    StartPath(*sprite, std::move(path), FollowMode::Path);
    return 0;
}

// The offset is whole units; the path stays as it was. A target that is no actor, prop or star
// changes nothing.
int ScriptManager::Follow(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const int target = args.Id(2);
    const auto x = args.WholeFloat(3), y = args.WholeFloat(4);
    if (!sprite || !FindSprite(target) || !x || !y) return 0;
    sprite->followOffset = Vector{*x, *y, 0};
    sprite->followedObject = target;
    sprite->followMode = FollowMode::Object;
    return 0;
}

// The path and the progress along it stay.
int ScriptManager::StopFollowing(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = SpriteAt(args)) sprite->followMode = FollowMode::None;
    return 0;
}

int ScriptManager::IsFollowing(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    if (!sprite) return PushNil(L);
    lua_pushboolean(L, sprite->followMode != FollowMode::None);
    return 1;
}

// The share of the segment at the cursor covered so far, not limited to 1; nil once the cursor is
// past the path's end, and before any path. A segment without a positive duration is done at
// once, so it reads 1.
int ScriptManager::GetLerpTime(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    if (!sprite || sprite->pathIndex < 0 || static_cast<size_t>(sprite->pathIndex) >= sprite->path.size())
        return PushNil(L);
    const PathPoint& point = *std::next(sprite->path.begin(), sprite->pathIndex);
    lua_pushnumber(L, point.duration > 0 ? sprite->segmentElapsed / point.duration : 1.0f);
    return 1;
}

// The acceleration moves the sprite only through a thrust factor (SetSpriteAccelOnHeading).
int ScriptManager::SetAcceleration(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    if (sprite && x && y) sprite->acceleration = Vector{*x, *y, 0};
    return 0;
}

int ScriptManager::SetVelocity(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = SpriteAt(args);
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    if (sprite && x && y) sprite->velocity = Vector{*x, *y, 0};
    return 0;
}

int ScriptManager::GetAcceleration(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushXY(L, sprite->acceleration.x, sprite->acceleration.y) : PushNil(L);
}

int ScriptManager::GetVelocity(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = SpriteAt(args);
    return sprite ? PushXY(L, sprite->velocity.x, sprite->velocity.y) : PushNil(L);
}

// v - 2 (v . n) n in single precision; n is used as given, not normalised.
int ScriptManager::VectorReflect(lua_State* L) {
    const LuaArgs args(L);
    const auto operands = OperandsOf(args);
    if (!operands) return PushNil(L);
    const auto [vx, vy, nx, ny] = *operands;
    const float twiceDot = 2 * (vx * nx + vy * ny);
    return PushXY(L, vx - twiceDot * nx, vy - twiceDot * ny);
}

// The part of v along the surface whose normal is n: (v . t) t with the tangent t = (-ny, nx), in
// single precision, so a normal that is not a unit vector scales the result by its squared length.
int ScriptManager::ProjectVelocityOnSurfaceNormal(lua_State* L) {
    const LuaArgs args(L);
    const auto operands = OperandsOf(args);
    if (!operands) return PushNil(L);
    const auto [vx, vy, nx, ny] = *operands;
    const float tx = -ny, ty = nx;
    const float along = vx * tx + vy * ty;
    return PushXY(L, along * tx, along * ty);
}

std::vector<ScriptFunction> MotionFunctions() {
    using S = ScriptManager;
    return {
        {"Follow", Guarded<S::Follow>},
        {"FollowLine", Guarded<S::FollowLine>},
        {"FollowLines", Guarded<S::FollowLines>},
        {"GetAcceleration", Guarded<S::GetAcceleration>},
        {"GetLerpTime", Guarded<S::GetLerpTime>},
        {"GetVelocity", Guarded<S::GetVelocity>},
        {"IsFollowing", Guarded<S::IsFollowing>},
        {"ProjectVelocityOnSurfaceNormal", Guarded<S::ProjectVelocityOnSurfaceNormal>},
        {"SetAcceleration", Guarded<S::SetAcceleration>},
        {"SetVelocity", Guarded<S::SetVelocity>},
        {"StopFollowing", Guarded<S::StopFollowing>},
        {"VectorReflect", Guarded<S::VectorReflect>},
    };
}
