// Reading and moving a scene's camera: following an object or a path of waypoints, shaking,
// confining it, and converting screen points to scene points. GetCameraPosition and ScreenToScene
// work on the active scene, SetCameraPosition on the active scene or a given one, the others on
// the scene whose id comes first. A centre, a duration or a bound that is NaN or beyond the
// floats would reach every view origin: such calls do nothing.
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
    LuaScene* scene = FindObject<LuaScene>(sceneId);
    return scene ? &scene->camera : nullptr;
}

Camera* CameraAt(const LuaArgs& args) { return CameraOf(args.Id(1)); }

Camera* ActiveCamera() { return ThePlay ? CameraOf(ThePlay->activeScene) : nullptr; }

// The id when it names an actor, a prop or a star; 0, following nothing, otherwise.
int FollowableAt(const LuaArgs& args, int index) {
    const int id = args.Id(index);
    return FindObject<Sprite>(id) ? id : 0;
}

PathPoint Waypoint(float duration, float x, float y) { return PathPoint{x, y, 0, duration}; }

int GetCameraPosition(lua_State* L) {
    const Camera* camera = ActiveCamera();
    return camera ? PushXY(L, camera->centre) : PushNil(L);
}

// The mode stays, so a camera that follows or travels moves on from its next update.
int SetCameraPosition(lua_State* L) {
    const LuaArgs args(L);
    const int count = args.Count();
    if (count != 2 && count != 3) return 0;
    Camera* camera = count == 2 ? ActiveCamera() : CameraAt(args);
    const int first = count - 1;
    if (!camera || !args.AllFinite(first, count)) return 0;
    camera->centre = Vector{args.Float(first), args.Float(first + 1), 0};
    return 0;
}

int CameraFollowActor(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    const int followed = FollowableAt(args, 2);
    if (camera && followed != 0) camera->Follow(followed);
    return 0;
}

int CameraFollowLine(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    if (!camera || !args.AllFinite(2, 4)) return 0;
    const int followed = args.Count() == 5 ? FollowableAt(args, 5) : 0;
    camera->FollowLines({Waypoint(args.Float(2), args.Float(3), args.Float(4))}, followed);
    return 0;
}

// Triples of duration, x and y after the scene id. One argument left over is the object to follow
// after arrival; two left over are a last waypoint's duration and x, with y 0. Without a complete
// waypoint the list is empty, and the camera arrives where it stands at its next update.
int CameraFollowLines(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    const int count = args.Count();
    // One number left over after the triples is an object's id, not a coordinate.
    const bool endsWithObject = (count - 1) % 3 == 1;
    if (!camera || !args.AllFinite(2, endsWithObject ? count - 1 : count)) return 0;
    std::list<PathPoint> waypoints;
    int index = 2;
    for (; index + 2 <= count; index += 3)
        waypoints.push_back(Waypoint(args.Float(index), args.Float(index + 1), args.Float(index + 2)));
    if (index + 1 == count) waypoints.push_back(Waypoint(args.Float(index), args.Float(index + 1), 0));
    camera->FollowLines(waypoints, endsWithObject ? FollowableAt(args, count) : 0);
    return 0;
}

int StopCamera(lua_State* L) {
    const LuaArgs args(L);
    if (Camera* camera = CameraAt(args)) camera->Stop();
    return 0;
}

int ShakeCamera(lua_State* L) {
    const LuaArgs args(L);
    if (Camera* camera = CameraAt(args)) camera->Shake();
    return 0;
}

int ConstrainCamera(lua_State* L) {
    const LuaArgs args(L);
    Camera* camera = CameraAt(args);
    if (camera && args.AllFinite(2, 5)) camera->Constrain(args.Float(2), args.Float(3), args.Float(4), args.Float(5));
    return 0;
}

// The screen point is whole pixels; the layers' parallax is not applied.
int ScreenToScene(lua_State* L) {
    const LuaArgs args(L);
    const Camera* camera = ActiveCamera();
    const auto x = args.GivenWholeFloat(1), y = args.GivenWholeFloat(2);
    if (!camera || !x || !y) return PushNil(L);
    return PushXY(L, camera->ScreenToWorld(*x, *y));
}

}  // namespace

std::vector<ScriptFunction> CameraFunctions() {
    return {
        {"CameraFollowActor", Guarded<CameraFollowActor>},
        {"CameraFollowLine", Guarded<CameraFollowLine>},
        {"CameraFollowLines", Guarded<CameraFollowLines>},
        {"ConstrainCamera", Guarded<ConstrainCamera>},
        {"GetCameraPosition", Guarded<GetCameraPosition>},
        {"ScreenToScene", Guarded<ScreenToScene>},
        {"SetCameraPosition", Guarded<SetCameraPosition>},
        {"ShakeCamera", Guarded<ShakeCamera>},
        {"StopCamera", Guarded<StopCamera>},
    };
}
