// Creating, naming, destroying and switching scenes.
#include "app/Globals.h"
#include "scene/LuaScene.h"
#include "script/CueManager.h"
#include "script/LuaArgs.h"
#include "script/LuaPlay.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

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

std::vector<ScriptFunction> SceneFunctions() {
    using S = ScriptManager;
    return {
        {"DestroyScene", Guarded<S::DestroyScene>},
        {"GetActiveScene", Guarded<S::GetActiveScene>},
        {"MakeActiveScene", Guarded<S::MakeActiveScene>},
        {"NewScene", Guarded<S::NewScene>},
        {"SceneID", Guarded<S::SceneID>},
    };
}
