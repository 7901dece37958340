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
#include <list>
#include <optional>
#include <utility>

namespace {

// The vector functions' operands: all four numbers, finite as floats.
std::optional<std::array<float, 4>> OperandsOf(const LuaArgs& args) {
    std::array<float, 4> values{};
    for (int index = 1; index <= 4; ++index) {
        const auto value = args.GivenFiniteFloat(index);
        if (!value) return std::nullopt;
        values[index - 1] = *value;
    }
    return values;
}

// The target point is whole units.
int FollowLine(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto x = args.WholeFloat(2), y = args.WholeFloat(3);
    const auto duration = args.FiniteFloat(4);
    if (sprite && x && y && duration) sprite->StartPath({PathPoint{*x, *y, 0, *duration}}, FollowMode::Segment);
    return 0;
}

// Triples of x, y and duration from argument 2, as long as a triple starts before the last argument:
// a final incomplete triple reads its missing values as 0, and without any triple the path is
// empty and ends at the next update.
int FollowLines(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    if (!sprite) return 0;
    std::list<PathPoint> path;
    for (int index = 2; index < args.Count(); index += 3) {
        const auto x = args.FiniteFloat(index), y = args.FiniteFloat(index + 1), duration = args.FiniteFloat(index + 2);
        if (!x || !y || !duration) return 0;
        path.push_back(PathPoint{*x, *y, 0, *duration});
    }
    sprite->StartPath(std::move(path), FollowMode::Path);
    return 0;
}

// The offset is whole units; the path stays as it was. A target that is no actor, prop or star
// changes nothing.
int Follow(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const int target = args.Id(2);
    const auto x = args.WholeFloat(3), y = args.WholeFloat(4);
    if (sprite && FindObject<Sprite>(target) && x && y) sprite->StartFollowing(target, Vector{*x, *y, 0});
    return 0;
}

// The path and the progress along it stay.
int StopFollowing(lua_State* L) {
    const LuaArgs args(L);
    if (Sprite* sprite = FindObject<Sprite>(args.Id(1))) sprite->followMode = FollowMode::None;
    return 0;
}

int IsFollowing(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushBool(L, sprite->followMode != FollowMode::None) : PushNil(L);
}

// Nil once the cursor is past the path's end, and before any path.
int GetLerpTime(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto share = sprite ? sprite->LerpTime() : std::nullopt;
    return share ? PushNumber(L, *share) : PushNil(L);
}

// The acceleration moves the sprite only through a thrust factor (SetSpriteAccelOnHeading).
int SetAcceleration(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    if (sprite && x && y) sprite->acceleration = Vector{*x, *y, 0};
    return 0;
}

int SetVelocity(lua_State* L) {
    const LuaArgs args(L);
    Sprite* sprite = FindObject<Sprite>(args.Id(1));
    const auto x = args.FiniteFloat(2), y = args.FiniteFloat(3);
    if (sprite && x && y) sprite->velocity = Vector{*x, *y, 0};
    return 0;
}

int GetAcceleration(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushXY(L, sprite->acceleration) : PushNil(L);
}

int GetVelocity(lua_State* L) {
    const LuaArgs args(L);
    const Sprite* sprite = FindObject<Sprite>(args.Id(1));
    return sprite ? PushXY(L, sprite->velocity) : PushNil(L);
}

// v - 2 (v . n) n in single precision; n is used as given, not normalised.
int VectorReflect(lua_State* L) {
    const LuaArgs args(L);
    const auto operands = OperandsOf(args);
    if (!operands) return PushNil(L);
    const auto [vx, vy, nx, ny] = *operands;
    const float twiceDot = 2 * (vx * nx + vy * ny);
    return PushXY(L, vx - twiceDot * nx, vy - twiceDot * ny);
}

// The part of v along the surface whose normal is n: (v . t) t with the tangent t = (-ny, nx), in
// single precision, so a normal that is not a unit vector scales the result by its squared length.
int ProjectVelocityOnSurfaceNormal(lua_State* L) {
    const LuaArgs args(L);
    const auto operands = OperandsOf(args);
    if (!operands) return PushNil(L);
    const auto [vx, vy, nx, ny] = *operands;
    const float tx = -ny, ty = nx;
    const float along = vx * tx + vy * ty;
    return PushXY(L, along * tx, along * ty);
}

}  // namespace

std::vector<ScriptFunction> MotionFunctions() {
    return {
        {"Follow", Guarded<Follow>},
        {"FollowLine", Guarded<FollowLine>},
        {"FollowLines", Guarded<FollowLines>},
        {"GetAcceleration", Guarded<GetAcceleration>},
        {"GetLerpTime", Guarded<GetLerpTime>},
        {"GetVelocity", Guarded<GetVelocity>},
        {"IsFollowing", Guarded<IsFollowing>},
        {"ProjectVelocityOnSurfaceNormal", Guarded<ProjectVelocityOnSurfaceNormal>},
        {"SetAcceleration", Guarded<SetAcceleration>},
        {"SetVelocity", Guarded<SetVelocity>},
        {"StopFollowing", Guarded<StopFollowing>},
        {"VectorReflect", Guarded<VectorReflect>},
    };
}
