#include "scene/LuaProp.h"

#include "app/Globals.h"
#include "regions/Region.h"
#include "scene/LuaActor.h"
#include "script/ScriptManager.h"

#include <utility>

LuaProp::LuaProp(std::string script_, std::string type_) : LuaObject(std::move(script_), std::move(type_)) {}

LuaProp::~LuaProp() {
    delete region;
    region = nullptr;
}

void LuaProp::Update(float dt) {
    Sprite::Update(dt);
    const int self = id;
    if (TheScriptManager) TheScriptManager->CallUpdate(self, dt);
    if (!TheScriptManager || TheScriptManager->Find(self) != this) return;
    if (StepFollowing(*this, dt, false)) ShoutFollowLineEnd(self);
}
