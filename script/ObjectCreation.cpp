/*
 * Brings a new object into the registry, announces its id and then runs its init; the two
 * overloads differ only in who keeps the id.
 */
#include "script/ObjectCreation.h"

#include "script/LuaObject.h"
#include "script/Manager.h"
#include "script/ScriptManager.h"

#include <utility>

int CreateObject(std::unique_ptr<LuaObject> object, Manager& manager) {
    return CreateObject(std::move(object), [&manager](int id) { manager.ids.insert(id); });
}

int CreateObject(std::unique_ptr<LuaObject> object, const std::function<void(int id)>& join) {
    // A refused object is still owned by the unique_ptr, which deletes it on return.
    if (!TheScriptManager || !object || !TheScriptManager->Register(object.get())) return 0;
    LuaObject* made = object.release();
    // Copied now because _Init may destroy the object.
    const int id = made->id;
    join(id);
    TheScriptManager->CallInit(made);
    return id;
}
