/*
 * Runs the update shared with actors, passing false so that a finished segment does not snap the
 * prop.
 */
#include "scene/LuaProp.h"

#include "regions/Region.h"
#include "scene/LuaActor.h"

#include <utility>

LuaProp::LuaProp(std::string script_, std::string type_)
    : LuaObject(std::move(script_), std::move(type_), ObjectKind::Prop) {}

LuaProp::~LuaProp() {
    delete region;
    region = nullptr;
}

void LuaProp::Update(float dt) { UpdateSceneSprite(*this, *this, dt, false); }
