#pragma once
#include "script/LuaObject.h"
#include "script/ObjectTable.h"
#include "script/ScriptArgs.h"

#include <string>

struct lua_State;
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

    // Enters an object under its id; the registry does not own it while its owner lives. False
    // for an object without an id (the ids ran out) or an id already taken.
    bool Register(LuaObject* object);
    // Null for an unknown id; never adds an entry.
    LuaObject* Find(int id) const { return objects_.Find(id); }
    // Deletes a registered object at once and erases its id.
    void Destroy(int id);
    // Erases the id and queues the removal of its subscriptions, but leaves the object alive: the
    // caller owns it (to free it at the safe point). Null for an unknown id.
    LuaObject* Release(int id);
    // Erases the id and nothing else: for an owner that deletes the object itself.
    void Forget(int id);
    // The smallest registered id above `after`, 0 when none.
    int NextId(int after) const { return objects_.NextId(after); }
    size_t ObjectCount() const { return objects_.Count(); }

    lua_State* luaState = nullptr;
    // Counts Register, Release and Destroy: while it stands still, every object pointer taken from
    // the registry is still registered (the collision passes keep their candidates that long).
    unsigned registryChanges = 0;

private:
    ObjectTable objects_;
};

extern ScriptManager* TheScriptManager;

// The registered object of that id as T; null for an unknown id or an object of another kind.
template <typename T>
T* FindObject(int id) {
    return TheScriptManager ? ObjectCast<T>(TheScriptManager->Find(id)) : nullptr;
}
