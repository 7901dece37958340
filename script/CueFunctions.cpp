// Subscribing objects to cues, and raising cues of the scripts' own.
#include "script/CueManager.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

namespace {

// Arguments are the id, then the cue. A cue that is neither string nor number makes the call do
// nothing, while "" still counts as a name.
int ListenForCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(2);
    if (TheCueManager && cue) TheCueManager->ListenForCue(*cue, args.Id(1));
    return 0;
}

// The listener stays subscribed until the pending ignores are applied, so it can still receive the
// cue until then.
int IgnoreCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(2);
    if (TheCueManager && cue) TheCueManager->IgnoreCue(*cue, args.Id(1));
    return 0;
}

int IgnoreAllCues(lua_State* L) {
    const LuaArgs args(L);
    if (TheCueManager) TheCueManager->IgnoreAllCues(args.Id(1));
    return 0;
}

// Values start at argument 2 and nil is left out: after the cue, nil and 5 deliver just 5.
int ShoutCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(1);
    if (TheCueManager && cue) TheCueManager->ShoutCue(*cue, args.CueValues(2));
    return 0;
}

// Here the cue comes first and the id second, the reverse of ListenForCue.
int WhisperCue(lua_State* L) {
    const LuaArgs args(L);
    const auto cue = args.Name(1);
    if (TheCueManager && cue) TheCueManager->WhisperCue(args.Id(2), *cue, args.CueValues(3));
    return 0;
}

}  // namespace

std::vector<ScriptFunction> CueFunctions() {
    return {
        {"IgnoreAllCues", Guarded<IgnoreAllCues>}, {"IgnoreCue", Guarded<IgnoreCue>},
        {"ListenForCue", Guarded<ListenForCue>},   {"ShoutCue", Guarded<ShoutCue>},
        {"WhisperCue", Guarded<WhisperCue>},
    };
}
