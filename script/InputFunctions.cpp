// The watched keys.
#include "script/InputManager.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptManager.h"

namespace {

// Keys wrap to their low 8 bits: 321 and -191 both watch key 65.
unsigned char KeyAt(const LuaArgs& args, int index) { return static_cast<unsigned char>(args.Int(index) & 0xFF); }

// The watched keys form a set, so one RemoveKey undoes repeated adds of the same key. An argument
// that is not a number reads as 0 and watches key 0.
int AddKey(lua_State* L) {
    const LuaArgs args(L);
    if (TheInputManager) TheInputManager->AddKey(KeyAt(args, 1));
    return 0;
}

int RemoveKey(lua_State* L) {
    const LuaArgs args(L);
    if (TheInputManager) TheInputManager->RemoveKey(KeyAt(args, 1));
    return 0;
}

// The new set starts empty, so keys wanted under it must be added after the push.
int PushInput(lua_State*) {
    if (TheInputManager) TheInputManager->PushInput();
    return 0;
}

// A pop without a matching push leaves the current keys watched.
int PopInput(lua_State*) {
    if (TheInputManager) TheInputManager->PopInput();
    return 0;
}

}  // namespace

std::vector<ScriptFunction> InputFunctions() {
    return {
        {"AddKey", Guarded<AddKey>},
        {"PopInput", Guarded<PopInput>},
        {"PushInput", Guarded<PushInput>},
        {"RemoveKey", Guarded<RemoveKey>},
    };
}
