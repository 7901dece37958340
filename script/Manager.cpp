#include "script/Manager.h"

#include "app/Globals.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"

namespace {

LuaObject* FindRegistered(int id) { return TheScriptManager ? TheScriptManager->Find(id) : nullptr; }

}  // namespace

// Each step looks up the next id afresh: a script may add members or retire the whole set meanwhile.
void Manager::Update(float dt) {
    for (auto it = ids.begin(); it != ids.end();) {
        const int id = *it;
        if (LuaObject* object = FindRegistered(id)) object->Update(dt);
        it = ids.upper_bound(id);
    }
}

void Manager::DestroyAll() {
    // Each member's destructor may reach this manager again; take the ids out first.
    const std::set<int> members = std::move(ids);
    ids.clear();
    for (const int id : members)
        if (TheScriptManager) TheScriptManager->Destroy(id);
    deadIds.clear();
}

void Manager::ReleaseAll() {
    for (const int id : ids)
        if (TheScriptManager) Bury(TheScriptManager->Release(id));
    ids.clear();
}

void Manager::Remove(int id) {
    ids.erase(id);
    if (TheScriptManager) TheScriptManager->Destroy(id);
}

void Manager::UpdateThenRemoveDead(float dt, bool (*wanted)(const LuaObject&)) {
    for (auto it = ids.begin(); it != ids.end();) {
        const int id = *it;
        LuaObject* object = FindRegistered(id);
        if (object && !object->dead && wanted(*object)) {
            object->Update(dt);
            object = FindRegistered(id);  // the update may have retired it with its layer or scene
        }
        if (object && object->dead) deadIds.push_back(id);
        it = ids.upper_bound(id);
    }
    // Taken out first: a retired layer may have emptied `ids`, and Remove must meet no stale id twice.
    const std::list<int> dead = std::move(deadIds);
    deadIds.clear();
    for (const int id : dead) Remove(id);
}
