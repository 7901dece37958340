// Subscribing objects to cues, and raising cues of the scripts' own.
#include "app/Globals.h"
#include "script/CueManager.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

namespace {

// Numbers (and strings Lua reads as numbers) as doubles, other strings as text, booleans as the
// numbers 1 and 0; nil and the other types are left out and the later values move up.
ScriptArgs PackValues(lua_State* L, const LuaArgs& args, int first) {
    ScriptArgs values;
    for (int index = first; index <= args.Count(); ++index) {
        if (args.IsNumber(index)) {
            values.push_back(args.Number(index));
        } else if (args.IsText(index)) {
            values.push_back(args.Text(index));
        } else if (args.IsBoolean(index)) {
            values.push_back(lua_toboolean(L, index) ? 1 : 0);
        }
    }
    return values;
}

}  // namespace

int ScriptManager::ListenForCue(lua_State* L) {
    const LuaArgs args(L);
    if (TheCueManager && args.IsText(2)) TheCueManager->ListenForCue(args.Text(2), args.Id(1));
    return 0;
}

int ScriptManager::IgnoreCue(lua_State* L) {
    const LuaArgs args(L);
    if (TheCueManager && args.IsText(2)) TheCueManager->IgnoreCue(args.Text(2), args.Id(1));
    return 0;
}

int ScriptManager::IgnoreAllCues(lua_State* L) {
    const LuaArgs args(L);
    if (TheCueManager) TheCueManager->IgnoreAllCues(args.Id(1));
    return 0;
}

int ScriptManager::ShoutCue(lua_State* L) {
    const LuaArgs args(L);
    if (TheCueManager && args.IsText(1)) TheCueManager->ShoutCue(args.Text(1), PackValues(L, args, 2));
    return 0;
}

int ScriptManager::WhisperCue(lua_State* L) {
    const LuaArgs args(L);
    if (TheCueManager && args.IsText(1)) TheCueManager->WhisperCue(args.Id(2), args.Text(1), PackValues(L, args, 3));
    return 0;
}

std::vector<ScriptFunction> CueFunctions() {
    using S = ScriptManager;
    return {
        {"IgnoreAllCues", Guarded<S::IgnoreAllCues>}, {"IgnoreCue", Guarded<S::IgnoreCue>},
        {"ListenForCue", Guarded<S::ListenForCue>},   {"ShoutCue", Guarded<S::ShoutCue>},
        {"WhisperCue", Guarded<S::WhisperCue>},
    };
}
