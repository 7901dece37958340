/*
 * Gives each manager its update rule and walks a manager's ids to reach their sprites, skipping an
 * id for which FindObject yields none.
 */
#include "scene/SpriteManagers.h"

#include "scene/LuaProp.h"
#include "scene/Sprite.h"
#include "script/ScriptManager.h"

namespace {

bool Always(const LuaObject&) { return true; }

bool WhenDynamic(const LuaObject& object) {
    // The kind is tested first, because the cast is valid only for an object that is a prop.
    return object.kind == ObjectKind::Prop && static_cast<const LuaProp&>(object).dynamic;
}

}  // namespace

void ActorManager::Update(float dt) { UpdateThenRemoveDead(dt, Always); }

void PropManager::Update(float dt) { UpdateThenRemoveDead(dt, WhenDynamic); }

void CollectVisible(const Manager& manager, DrawList& drawList, const ViewRect& view) {
    for (const int id : manager.ids)
        if (Sprite* sprite = FindObject<Sprite>(id)) sprite->Render(drawList, view);
}

void StopAllAudioCues(const Manager& manager) {
    for (const int id : manager.ids)
        if (Sprite* sprite = FindObject<Sprite>(id)) sprite->StopAllCues();
}
