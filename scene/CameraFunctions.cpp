// Reading and moving a scene's camera: following an object or a path of waypoints, shaking,
// confining it, and converting screen points to scene points. GetCameraPosition and ScreenToScene
// work on the active scene, SetCameraPosition on the active scene or a given one, the others on
// the scene whose id comes first.
#include "app/Globals.h"
#include "scene/Camera.h"
#include "scene/LuaScene.h"
#include "scene/Sprite.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>
#include <list>
#include <optional>

namespace {

Camera* CameraOf(int sceneId) {
    auto* scene = TheScriptManager ? TheScriptManager->FindAs<LuaScene>(sceneId) : nullptr;
    return scene ? &scene->camera : nullptr;
}

Camera* CameraAt(const LuaArgs& args) { return CameraOf(args.Id(1)); }

Camera* ActiveCamera() { return ThePlay ? CameraOf(ThePlay->activeScene) : nullptr; }

// A centre, a duration or a bound that is NaN or beyond the floats would reach every view origin.
bool FiniteFrom(const LuaArgs& args, int first, int last) {
    for (int index = first; index <= last; ++index)
        if (!std::isfinite(args.Float(index))) return false;
    return true;
}

// The id when it names an actor, a prop or a star; 0, following nothing, otherwise.
int FollowableAt(const LuaArgs& args, int index) {
    const int id = args.Id(index);
    return FindSprite(id) ? id : 0;
}

// A number truncated toward zero; nothing for what is not a number, NaN or beyond the floats.
std::optional<float> WholeAt(const LuaArgs& args, int index) {
    return args.IsNumber(index) ? args.WholeFloat(index) : std::nullopt;
}

PathPoint Waypoint(float duration, float x, float y) { return PathPoint{x, y, 0, duration}; }

}  // namespace

int ScriptManager::GetCameraPosition(lua_State* L) {
    const Camera* camera = ActiveCamera();
    return camera ? PushXY(L, camera->centre.x, camera->centre.y) : PushNil(L);
}

// The mode stays, so a camera that follows or travels moves on from its next update.
int ScriptManager::SetCameraPosition(lua_State* L) {
    const LuaArgs args(L);
    const int count = args.Count();
    if (count != 2 && count != 3) return 0;
    Camera* camera = count == 2 ? ActiveCamera() : CameraAt(args);
    const int first = count - 1;
    if (!camera || !FiniteFrom(args, first, count)) return 0;
    camera->centre = Vector{args.Float(first), args.Float(first + 1), 0};
    return 0;
}

int ScriptManager::CameraFollowActor(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    const int followed = FollowableAt(args, 2);
    if (camera && followed != 0) camera->Follow(followed);
    return 0;
}

int ScriptManager::CameraFollowLine(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    if (!camera || !FiniteFrom(args, 2, 4)) return 0;
    const int followed = args.Count() == 5 ? FollowableAt(args, 5) : 0;
    camera->FollowLines({Waypoint(args.Float(2), args.Float(3), args.Float(4))}, followed);
    return 0;
}

// Triples of duration, x and y after the scene id. One argument left over is the object to follow
// after arrival; two left over are a last waypoint's duration and x, with y 0. Without a complete
// waypoint the list is empty, and the camera arrives where it stands at its next update.
int ScriptManager::CameraFollowLines(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    const int count = args.Count();
    // One number left over after the triples is an object's id, not a coordinate.
    const bool endsWithObject = (count - 1) % 3 == 1;
    if (!camera || !FiniteFrom(args, 2, endsWithObject ? count - 1 : count)) return 0;
    std::list<PathPoint> waypoints;
    int index = 2;
    for (; index + 2 <= count; index += 3)
        waypoints.push_back(Waypoint(args.Float(index), args.Float(index + 1), args.Float(index + 2)));
    if (index + 1 == count) waypoints.push_back(Waypoint(args.Float(index), args.Float(index + 1), 0));
    camera->FollowLines(waypoints, endsWithObject ? FollowableAt(args, count) : 0);
    return 0;
}

int ScriptManager::StopCamera(lua_State* L) {
    const LuaArgs args(L);
    if (Camera* camera = CameraAt(args)) camera->Stop();
    return 0;
}

int ScriptManager::ShakeCamera(lua_State* L) {
    const LuaArgs args(L);
    if (Camera* camera = CameraAt(args)) camera->Shake();
    return 0;
}

int ScriptManager::ConstrainCamera(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    if (!camera || !FiniteFrom(args, 2, 5)) return 0;
    camera->constrained = true;
    camera->minX = args.Float(2);
    camera->minY = args.Float(3);
    camera->maxX = args.Float(4);
    camera->maxY = args.Float(5);
    return 0;
}

// The screen point is whole pixels; the layers' parallax is not applied.
int ScriptManager::ScreenToScene(lua_State* L) {
    const LuaArgs args(L);
    const Camera* camera = ActiveCamera();
    const auto x = WholeAt(args, 1), y = WholeAt(args, 2);
    if (!camera || !x || !y) return PushNil(L);
    const Vector point = camera->ScreenToWorld(*x, *y);
    return PushXY(L, point.x, point.y);
}

std::vector<ScriptFunction> CameraFunctions() {
    using S = ScriptManager;
    return {
        {"CameraFollowActor", Guarded<S::CameraFollowActor>},
        {"CameraFollowLine", Guarded<S::CameraFollowLine>},
        {"CameraFollowLines", Guarded<S::CameraFollowLines>},
        {"ConstrainCamera", Guarded<S::ConstrainCamera>},
        {"GetCameraPosition", Guarded<S::GetCameraPosition>},
        {"ScreenToScene", Guarded<S::ScreenToScene>},
        {"SetCameraPosition", Guarded<S::SetCameraPosition>},
        {"ShakeCamera", Guarded<S::ShakeCamera>},
        {"StopCamera", Guarded<S::StopCamera>},
    };
}
