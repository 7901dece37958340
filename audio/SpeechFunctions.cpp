// Speak and SpeakFile: asynchronous, in order, nothing at all while speech is unavailable.
#include "audio/SpeechVoice.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

namespace {

int Speak(lua_State* L) {
    const LuaArgs args(L);
    if (SpeechAvailable && TheVoice) TheVoice->Speak(args.Text(1));
    return 0;
}

int SpeakFile(lua_State* L) {
    const LuaArgs args(L);
    if (SpeechAvailable && TheVoice) TheVoice->SpeakFile(args.Text(1));
    return 0;
}

}  // namespace

std::vector<ScriptFunction> SpeechFunctions() {
    return {
        {"Speak", Guarded<Speak>},
        {"SpeakFile", Guarded<SpeakFile>},
    };
}
