#pragma once
#include "script/ScriptArgs.h"

#include <map>
#include <string>

struct lua_State;
class LuaObject;
typedef int (*lua_CFunction)(lua_State*);

// The script host: owns the Lua state and the registry of script objects, and is the only road by
// which the engine calls Lua. Every call into Lua is protected, the lookup of the function included,
// and leaves the Lua stack as it found it; every failure is shown in one "Lua Error" box.
class ScriptManager {
public:
    ScriptManager();
    ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    // Opens Lua, registers the script functions, runs the sprite-definition scripts, then main.lua.
    void Init();
    void RegisterFunction(lua_CFunction function, const std::string& name);
    void LoadSpriteDefinitions();
    // Loads and runs a script file given as a game path; a failure shows the box with no context.
    void RunScriptFile(const std::string& gamePath);

    // [-0, +0] calls <script>_Init(id) protected; nothing when the script name is empty.
    void CallInit(LuaObject* object);
    // [-0, +0] calls <script>_Update(id, dt) of the registered object protected.
    void CallUpdate(int id, float dt);
    // [-0, +0] calls the global named `function` with the id and the values Lua can take.
    void CallScriptFunction(int id, const std::string& function, const ScriptArgs* values);
    // [-1, +0] for a non-zero status: shows the error value on top of the stack, then pops it.
    void ReportLuaError(int status, const std::string& context);

    // Enters an object under its id; the registry does not own it while its owner lives.
    void Register(LuaObject* object);
    // Null for an unknown id; never adds an entry.
    LuaObject* Find(int id) const;
    template <typename T>
    T* FindAs(int id) const {
        return dynamic_cast<T*>(Find(id));
    }
    // Deletes a registered object at once and erases its id.
    void Destroy(int id);

    lua_State* luaState = nullptr;
    std::map<int, LuaObject*> objects;

    // The script functions, one static member per global name; each family is defined in the file
    // named after it, which also lists it for registration.

    // Objects, processes, destruction, random numbers, debug drawing, the window (ObjectFunctions.cpp)
    static int CloseGame(lua_State* L);
    static int DeleteGlobalProcess(lua_State* L);  // also DestroyStar
    static int DeleteSceneProcess(lua_State* L);
    static int DestroyActor(lua_State* L);         // also DestroyProp, DestroyParticleSystem
    static int DisplayMessageBox(lua_State* L);
    static int DrawDebug(lua_State* L);
    static int GetBoolean(lua_State* L);
    static int GetNumber(lua_State* L);
    static int GetScript(lua_State* L);
    static int GetString(lua_State* L);
    static int GetType(lua_State* L);
    static int NewGlobalProcess(lua_State* L);
    static int NewSceneProcess(lua_State* L);
    static int Random(lua_State* L);
    static int RandomSeed(lua_State* L);
    static int SetBoolean(lua_State* L);
    static int SetGameTitle(lua_State* L);
    static int SetNextProcess(lua_State* L);
    static int SetNumber(lua_State* L);
    static int SetScript(lua_State* L);
    static int SetString(lua_State* L);
    static int SetType(lua_State* L);
    static int ToggleFullScreen(lua_State* L);

    // Cues (CueFunctions.cpp)
    static int IgnoreAllCues(lua_State* L);
    static int IgnoreCue(lua_State* L);
    static int ListenForCue(lua_State* L);
    static int ShoutCue(lua_State* L);
    static int WhisperCue(lua_State* L);

    // Keyboard input (InputFunctions.cpp)
    static int AddKey(lua_State* L);
    static int PopInput(lua_State* L);
    static int PushInput(lua_State* L);
    static int RemoveKey(lua_State* L);
};
