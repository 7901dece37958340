/*
 * Gives each script object its id as it is built, passes updates on to the script manager by id,
 * and drops the object's cue subscriptions when it dies.
 */
#include "script/LuaObject.h"

#include "script/CueManager.h"
#include "script/ScriptManager.h"

#include <limits>
#include <utility>

int LastObjectId = 0;

namespace {

int NextObjectId() {
    // Tested before the increment, because overflowing a signed int is undefined.
    if (LastObjectId == std::numeric_limits<int>::max()) return 0;
    return ++LastObjectId;
}

}  // namespace

LuaObject::LuaObject() : LuaObject(std::string(), std::string()) {}

LuaObject::LuaObject(std::string script_, std::string type_, ObjectKind kind_)
    : id(NextObjectId()), kind(kind_), script(std::move(script_)), type(std::move(type_)) {}

const std::string& LuaObject::UpdateFunction() {
    // The empty test covers the first call, when two empty script names would compare equal.
    if (updateFunction_.empty() || updateScript_ != script) {
        updateScript_ = script;
        updateFunction_ = script + "_Update";
    }
    return updateFunction_;
}

void LuaObject::Update(float dt) {
    if (TheScriptManager) TheScriptManager->CallUpdate(id, dt);
}

LuaObject::~LuaObject() {
    if (TheCueManager) TheCueManager->IgnoreAllCues(id);
}
