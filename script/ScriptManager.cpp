#include "script/ScriptManager.h"

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "script/CueManager.h"
#include "script/LuaCall.h"
#include "script/LuaObject.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

#include <cerrno>
#include <cstring>

ScriptManager* TheScriptManager = nullptr;

namespace {

const char* const kSpriteFolder = ".\\Resources\\Sprites\\";
const char* const kMainScript = ".\\Resources\\main.lua";

// Longer names and error texts are cut: nobody reads a box of more.
constexpr size_t kMaxErrorText = 16384;

void PushValue(lua_State* L, const boost::any& value, int& pushed) {
    if (const std::optional<double> number = AnyNumber(value)) {
        lua_pushnumber(L, *number);
    } else if (AnyIsString(value)) {
        lua_pushstring(L, AnyToString(value).c_str());
    } else if (AnyIsBoolean(value)) {
        lua_pushboolean(L, AnyToBool(value));
    } else {
        return;
    }
    ++pushed;
}

}  // namespace

ScriptManager::ScriptManager() = default;

ScriptManager::~ScriptManager() {
    // Ascending ids: a scene's members are made after the scene, so deleting the scene erases them
    // before this walk would reach them. Each step looks up the next id afresh for that reason.
    // Id 1, the game object, is deleted by shutdown before the registry.
    for (int id = objects_.NextId(1); id != 0; id = objects_.NextId(id)) delete objects_.Erase(id);
    if (luaState) lua_close(luaState);
    luaState = nullptr;
    objects_.Clear();
}

void ScriptManager::Init() {
    luaState = luaL_newstate();
    if (!luaState) return;
    lua_State* L = luaState;
    PrepareProtectedCalls(L);
    ReportLuaError(ProtectedCall(L, [](lua_State* state) { luaL_openlibs(state); }), std::string());
    for (const ScriptFunction& function : AllScriptFunctions()) RegisterFunction(function.function, function.name);
    for (const ScriptFunction& function : TestHostFunctions()) RegisterFunction(function.function, function.name);
    LoadSpriteDefinitions();
    RunScriptFile(kMainScript);
}

void ScriptManager::RegisterFunction(lua_CFunction function, const std::string& name) {
    if (!luaState) return;
    ReportLuaError(ProtectedCall(luaState,
                                 [&](lua_State* L) {
                                     lua_pushcclosure(L, function, 0);
                                     lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
                                 }),
                   std::string());
}

void ScriptManager::LoadSpriteDefinitions() {
    const auto names = platform::ListFolder(kSpriteFolder);
    if (!names) return;
    for (const std::string& name : *names) {
        const std::string script = kSpriteFolder + name + "\\" + name + ".lua";
        if (platform::FileExists(script)) RunScriptFile(script);
    }
}

void ScriptManager::RunScriptFile(const std::string& gamePath) {
    if (!luaState) return;
    const std::string path = platform::NativePath(gamePath);
    const int status = ProtectedCall(luaState, [&](lua_State* L) {
        // Lua's loader would wait for ever on a FIFO: what is not a regular file is missing.
        if (!platform::FileExists(gamePath)) {
            lua_pushfstring(L, "cannot open %s: %s", path.c_str(), std::strerror(ENOENT));
            lua_error(L);
        }
        if (luaL_loadfile(L, path.c_str()) != 0) lua_error(L);
        lua_call(L, 0, 0);
    });
    ReportLuaError(status, std::string());
}

void ScriptManager::CallInit(LuaObject* object) {
    if (!luaState || !object || object->script.empty()) return;
    const std::string name = object->script + "_Init";
    const double id = object->id;
    const int status = ProtectedCall(luaState, [&](lua_State* L) {
        lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
        lua_pushnumber(L, id);
        lua_call(L, 1, 0);
    });
    ReportLuaError(status, name);
}

void ScriptManager::CallUpdate(int id, float dt) {
    LuaObject* object = Find(id);
    if (!luaState || !object || object->script.empty()) return;
    // The object's memory outlives its own _Update: what a script destroys is freed at the safe
    // point, so the name is still there for the error box.
    const std::string& name = object->UpdateFunction();
    const int status = ProtectedCall(luaState, [&](lua_State* L) {
        lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
        lua_pushnumber(L, id);
        lua_pushnumber(L, dt);
        lua_call(L, 2, 0);
    });
    ReportLuaError(status, name);
}

void ScriptManager::CallScriptFunction(int id, const std::string& function, const ScriptArgs* values) {
    if (!luaState) return;
    const int status = ProtectedCall(luaState, [&](lua_State* L) {
        lua_getfield(L, LUA_GLOBALSINDEX, function.c_str());
        lua_pushnumber(L, id);
        int pushed = 0;
        if (values) {
            luaL_checkstack(L, static_cast<int>(values->size()), "too many cue values");
            for (const boost::any& value : *values) PushValue(L, value, pushed);
        }
        lua_call(L, 1 + pushed, 0);
    });
    ReportLuaError(status, function);
}

// The box is shown while memory may be short (a script that filled it fails its next call), so
// its text is composed within bounds, and without an error text when even that cannot be had.
void ScriptManager::ReportLuaError(int status, const std::string& context) {
    if (status == 0 || !luaState) return;
    std::string text;
    try {
        const std::string name = context.substr(0, kMaxErrorText);
        text = "Lua Error" + (name.empty() ? std::string(": ") : " with " + name + ": ") +
               ErrorValueText(luaState, -1, kMaxErrorText);
    } catch (const std::bad_alloc&) {
        text = "Lua Error";
    }
    lua_pop(luaState, 1);
    platform::ShowMessageBox("Error!", text);
}

bool ScriptManager::Register(LuaObject* object) {
    if (!object || !objects_.Insert(object->id, object)) return false;
    ++registryChanges;
    return true;
}

void ScriptManager::Destroy(int id) {
    // Erased before the delete, so a destructor that looks itself up finds nothing half-destroyed.
    delete Release(id);
}

LuaObject* ScriptManager::Release(int id) {
    if (TheCueManager) TheCueManager->IgnoreAllCues(id);
    LuaObject* object = objects_.Erase(id);
    if (object) ++registryChanges;
    return object;
}

void ScriptManager::Forget(int id) {
    if (objects_.Erase(id)) ++registryChanges;
}
