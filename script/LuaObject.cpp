#include "script/LuaObject.h"

#include "app/Globals.h"
#include "script/CueManager.h"
#include "script/ScriptManager.h"

#include <utility>

int LastObjectId = 0;

LuaObject::LuaObject() : LuaObject(std::string(), std::string()) {}

LuaObject::LuaObject(std::string script_, std::string type_)
    : id(++LastObjectId), script(std::move(script_)), type(std::move(type_)) {}

void LuaObject::Update(float dt) {
    if (TheScriptManager) TheScriptManager->CallUpdate(id, dt);
}

LuaObject::~LuaObject() {
    if (TheCueManager) TheCueManager->IgnoreAllCues(id);
}
