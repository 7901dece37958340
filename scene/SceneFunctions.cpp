// Creating, naming, destroying and switching scenes; their fades, flashes and overlays.
#include "app/Globals.h"
#include "scene/LuaScene.h"
#include "scene/SpriteAnimation.h"
#include "script/CueManager.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cmath>

namespace {

// Null without such a scene: an unknown id, or one of another kind.
LuaScene* SceneAt(const LuaArgs& args, int index) { return FindScene(args.Id(index)); }

// A duration that is no number, or NaN, starts nothing; 0 or less ends at the next update.
bool IsDuration(const LuaArgs& args, int index) { return args.IsNumber(index) && !std::isnan(args.Number(index)); }

float ByteArg(const LuaArgs& args, int index) { return static_cast<float>(ColorByte(args.Number(index))); }

// SceneFadeOut and SceneFlash: the duration, then red, blue and green, in that order.
void StartOnActiveScene(lua_State* L, ScreenQuadMode mode) {
    const LuaArgs args(L);
    LuaScene* scene = ActiveScene();
    if (!scene || !IsDuration(args, 1)) return;
    const bool colored = args.Count() == 4;
    ScreenQuad& quad = scene->fadeQuad;
    quad.SetTextureName("default");
    quad.SetColor(colored ? ByteArg(args, 2) : 0, colored ? ByteArg(args, 4) : 0, colored ? ByteArg(args, 3) : 0, 0);
    quad.Start(mode, args.Float(1));
}

}  // namespace

int ScriptManager::NewScene(lua_State* L) {
    const LuaArgs args(L);
    if (!TheScriptManager || !ThePlay || !args.IsText(1)) return PushNil(L);
    auto* scene = new LuaScene;
    TheScriptManager->Register(scene);
    // A name already in use now names the new scene; the older one stays registered under its id.
    ThePlay->scenes[args.Text(1)] = scene->id;
    lua_pushnumber(L, scene->id);
    return 1;
}

int ScriptManager::DestroyScene(lua_State* L) {
    const LuaArgs args(L);
    // The active scene id stays: destroying the active scene leaves no scene to update or draw.
    RetireScene(args.Id(1));
    return 0;
}

int ScriptManager::MakeActiveScene(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay) return 0;
    const int previous = ThePlay->activeScene;
    const int next = args.Id(1);
    ThePlay->activeScene = next;
    if (TheCueManager) TheCueManager->ShoutCue("SceneChanged", ScriptArgs{previous, next});
    return 0;
}

int ScriptManager::GetActiveScene(lua_State* L) {
    if (!ThePlay) return PushNil(L);
    lua_pushnumber(L, ThePlay->activeScene);
    return 1;
}

int ScriptManager::SceneID(lua_State* L) {
    const LuaArgs args(L);
    if (!ThePlay || !args.IsText(1)) return PushNil(L);
    const auto named = ThePlay->scenes.find(args.Text(1));
    if (named == ThePlay->scenes.end()) return PushNil(L);
    lua_pushnumber(L, named->second);
    return 1;
}

int ScriptManager::SceneFadeIn(lua_State* L) {
    const LuaArgs args(L);
    LuaScene* scene = SceneAt(args, 1);
    if (!scene || !IsDuration(args, 2)) return 0;
    const bool colored = args.Count() == 5;
    ScreenQuad& quad = scene->fadeQuad;
    quad.SetTextureName("default");
    // The vertices follow at the quad's next update, which starts fully covered.
    quad.red = colored ? ByteArg(args, 3) : 0;
    quad.green = colored ? ByteArg(args, 4) : 0;
    quad.blue = colored ? ByteArg(args, 5) : 0;
    quad.alpha = 255;
    quad.Start(ScreenQuadMode::FadeIn, args.Float(2));
    return 0;
}

int ScriptManager::SceneFadeOut(lua_State* L) {
    StartOnActiveScene(L, ScreenQuadMode::FadeOut);
    return 0;
}

int ScriptManager::SceneFlash(lua_State* L) {
    StartOnActiveScene(L, ScreenQuadMode::Flash);
    return 0;
}

int ScriptManager::SetOverlay(lua_State* L) {
    const LuaArgs args(L);
    LuaScene* scene = SceneAt(args, 1);
    // Loaded, or reported missing, at the scene's next render, enabled or not.
    if (scene && args.IsText(2)) scene->overlayQuad.SetTextureName(args.Text(2));
    return 0;
}

int ScriptManager::OverlayEnabled(lua_State* L) {
    const LuaArgs args(L);
    // nil disables, as false does.
    if (LuaScene* scene = SceneAt(args, 1)) scene->overlayQuad.hidden = !args.Bool(2);
    return 0;
}

int ScriptManager::StopAllAudioCues(lua_State* L) {
    const LuaArgs args(L);
    if (LuaScene* scene = SceneAt(args, 1)) scene->StopAllAudioCues();
    return 0;
}

std::vector<ScriptFunction> SceneFunctions() {
    using S = ScriptManager;
    return {
        {"DestroyScene", Guarded<S::DestroyScene>},
        {"GetActiveScene", Guarded<S::GetActiveScene>},
        {"MakeActiveScene", Guarded<S::MakeActiveScene>},
        {"NewScene", Guarded<S::NewScene>},
        {"OverlayEnabled", Guarded<S::OverlayEnabled>},
        {"SceneFadeIn", Guarded<S::SceneFadeIn>},
        {"SceneFadeOut", Guarded<S::SceneFadeOut>},
        {"SceneFlash", Guarded<S::SceneFlash>},
        {"SceneID", Guarded<S::SceneID>},
        {"SetOverlay", Guarded<S::SetOverlay>},
        {"StopAllAudioCues", Guarded<S::StopAllAudioCues>},
    };
}
