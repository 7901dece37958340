#include "script/ObjectCreation.h"

#include "script/LuaObject.h"
#include "script/Manager.h"
#include "script/ScriptManager.h"

int CreateObject(std::unique_ptr<LuaObject> object, Manager& manager) {
    if (!TheScriptManager || !object || !TheScriptManager->Register(object.get())) return 0;
    LuaObject* made = object.release();
    const int id = made->id;
    manager.ids.insert(id);
    TheScriptManager->CallInit(made);
    return id;
}
