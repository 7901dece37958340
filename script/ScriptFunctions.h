#pragma once
// The registration table of the script functions: each family of functions lists itself in its
// own file, and AllScriptFunctions joins the families for ScriptManager::Init.
#include <exception>
#include <vector>

struct lua_State;

struct ScriptFunction {
    const char* name;
    int (*function)(lua_State*);
};

// Every family's table, in one list. Functions added by a test host come after the product's.
const std::vector<ScriptFunction>& AllScriptFunctions();
std::vector<ScriptFunction>& TestHostFunctions();

// The family tables.
std::vector<ScriptFunction> ObjectFunctions();
std::vector<ScriptFunction> CueFunctions();
std::vector<ScriptFunction> InputFunctions();
std::vector<ScriptFunction> SceneFunctions();
std::vector<ScriptFunction> LayerFunctions();
std::vector<ScriptFunction> CameraFunctions();
std::vector<ScriptFunction> ActorFunctions();
std::vector<ScriptFunction> MotionFunctions();
std::vector<ScriptFunction> RegionFunctions();
std::vector<ScriptFunction> CursorFunctions();
std::vector<ScriptFunction> ParticleFunctions();
std::vector<ScriptFunction> AudioFunctions();
std::vector<ScriptFunction> SpeechFunctions();
std::vector<ScriptFunction> NetFunctions();
std::vector<ScriptFunction> GUIFunctions();
std::vector<ScriptFunction> GUITextureFunctions();
std::vector<ScriptFunction> ControlFunctions();

// No C++ exception may leave a script function into Lua. Lua's own errors are not std::exceptions
// and pass through to the protected call that is unwinding.
template <int (*Function)(lua_State*)>
int Guarded(lua_State* L) {
    try {
        return Function(L);
    } catch (const std::exception&) {
        return 0;
    }
}
