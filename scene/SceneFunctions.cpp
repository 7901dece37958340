// Creating, naming, destroying and switching scenes; their fades, flashes and overlays; the
// processes of a scene, and the destruction of the objects a scene holds.
#include "scene/LuaScene.h"
#include "script/CueManager.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/LuaProcess.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <memory>

namespace {

// SceneFadeOut and SceneFlash: the duration, then red, blue and green, in that order. A duration
// that is no number, or NaN, starts nothing; 0 or less ends at the next update.
void StartOnActiveScene(lua_State* L, ScreenQuadMode mode) {
    const LuaArgs args(L);
    LuaScene* scene = ActiveScene();
    if (!scene || !args.GivenNumber(1)) return;
    const bool colored = args.Count() == 4;
    const auto channel = [&](int index) { return colored ? args.ColorChannel(index) : 0.0f; };
    scene->fadeQuad.StartFadeTo(mode, args.Float(1), channel(2), channel(4), channel(3));
}

int NewScene(lua_State* L) {
    const LuaArgs args(L);
    const auto name = args.Name(1);
    return name ? PushId(L, CreateScene(*name)) : PushNil(L);
}

int DestroyScene(lua_State* L) {
    const LuaArgs args(L);
    // The active scene id stays: destroying the active scene leaves no scene to update or draw.
    RetireScene(args.Id(1));
    return 0;
}

int MakeActiveScene(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay) return 0;
    const int previous = ThePlay->activeScene;
    const int next = args.Id(1);
    ThePlay->activeScene = next;
    if (TheCueManager) TheCueManager->ShoutCue("SceneChanged", ScriptArgs{previous, next});
    return 0;
}

int GetActiveScene(lua_State* L) { return ThePlay ? PushNumber(L, ThePlay->activeScene) : PushNil(L); }

int SceneID(lua_State* L) {
    const LuaArgs args(L);
    const auto name = args.Name(1);
    if (!ThePlay || !name) return PushNil(L);
    const auto named = ThePlay->scenes.find(*name);
    return named == ThePlay->scenes.end() ? PushNil(L) : PushNumber(L, named->second);
}

int SceneFadeIn(lua_State* L) {
    const LuaArgs args(L);
    LuaScene* scene = FindObject<LuaScene>(args.Id(1));
    if (!scene || !args.GivenNumber(2)) return 0;
    const bool colored = args.Count() == 5;
    const auto channel = [&](int index) { return colored ? args.ColorChannel(index) : 0.0f; };
    scene->fadeQuad.StartFadeIn(args.Float(2), channel(3), channel(4), channel(5));
    return 0;
}

int SceneFadeOut(lua_State* L) {
    StartOnActiveScene(L, ScreenQuadMode::FadeOut);
    return 0;
}

int SceneFlash(lua_State* L) {
    StartOnActiveScene(L, ScreenQuadMode::Flash);
    return 0;
}

int SetOverlay(lua_State* L) {
    const LuaArgs args(L);
    LuaScene* scene = FindObject<LuaScene>(args.Id(1));
    const auto name = args.Name(2);
    // Loaded, or reported missing, at the scene's next render, enabled or not.
    if (scene && name) scene->overlayQuad.SetTextureName(*name);
    return 0;
}

int OverlayEnabled(lua_State* L) {
    const LuaArgs args(L);
    // nil disables, as false does.
    if (LuaScene* scene = FindObject<LuaScene>(args.Id(1))) scene->overlayQuad.hidden = !args.Bool(2);
    return 0;
}

int StopAllAudioCues(lua_State* L) {
    const LuaArgs args(L);
    if (LuaScene* scene = FindObject<LuaScene>(args.Id(1))) scene->StopAllAudioCues();
    return 0;
}

int NewSceneProcess(lua_State* L) {
    const LuaArgs args(L);
    const int sceneId = args.Id(3);
    LuaScene* scene = FindObject<LuaScene>(sceneId);
    if (!scene) return PushNil(L);
    auto process = std::make_unique<LuaProcess>(args.Text(1), args.Text(2));
    return PushId(L, CreateSceneObject(std::move(process), scene->processes, sceneId));
}

// Only an object that belongs to a scene: a global process is deleted with DeleteGlobalProcess.
int DeleteSceneProcess(lua_State* L) {
    const LuaArgs args(L);
    LuaObject* object = FindObject<LuaObject>(args.Id(1));
    if (object && object->owner) MarkDead(*object);
    return 0;
}

// Also DestroyProp and DestroyParticleSystem: any registered object is marked dead, and leaves
// its scene's members when it has a scene.
int DestroyActor(lua_State* L) {
    const LuaArgs args(L);
    if (LuaObject* object = FindObject<LuaObject>(args.Id(1))) MarkDead(*object);
    return 0;
}

}  // namespace

std::vector<ScriptFunction> SceneFunctions() {
    return {
        {"DeleteSceneProcess", Guarded<DeleteSceneProcess>},
        {"DestroyActor", Guarded<DestroyActor>},
        {"DestroyParticleSystem", Guarded<DestroyActor>},
        {"DestroyProp", Guarded<DestroyActor>},
        {"DestroyScene", Guarded<DestroyScene>},
        {"GetActiveScene", Guarded<GetActiveScene>},
        {"MakeActiveScene", Guarded<MakeActiveScene>},
        {"NewScene", Guarded<NewScene>},
        {"NewSceneProcess", Guarded<NewSceneProcess>},
        {"OverlayEnabled", Guarded<OverlayEnabled>},
        {"SceneFadeIn", Guarded<SceneFadeIn>},
        {"SceneFadeOut", Guarded<SceneFadeOut>},
        {"SceneFlash", Guarded<SceneFlash>},
        {"SceneID", Guarded<SceneID>},
        {"SetOverlay", Guarded<SetOverlay>},
        {"StopAllAudioCues", Guarded<StopAllAudioCues>},
    };
}
