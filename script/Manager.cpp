#include "script/Manager.h"

#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"

namespace {

LuaObject* FindRegistered(int id) { return TheScriptManager ? TheScriptManager->Find(id) : nullptr; }

}  // namespace

// Each step finds the next id afresh: a script may add members or retire the whole set meanwhile.
void Manager::Update(float dt) {
    for (size_t at = 0; at < ids.size();) {
        const int id = ids[at];
        if (LuaObject* object = FindRegistered(id)) object->Update(dt);
        at = ids.after(at, id);
    }
}

void Manager::DestroyAll() {
    // Each member's destructor may reach this manager again; take the ids out first.
    const IdSet members = std::move(ids);
    ids.clear();
    for (const int id : members)
        if (TheScriptManager) TheScriptManager->Destroy(id);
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
    std::vector<int> dead;
    for (size_t at = 0; at < ids.size();) {
        const int id = ids[at];
        LuaObject* object = FindRegistered(id);
        if (object && !object->dead && wanted(*object)) {
            object->Update(dt);
            object = FindRegistered(id);  // the update may have retired it with its layer or scene
        }
        if (object && object->dead) dead.push_back(id);
        at = ids.after(at, id);
    }
    // After the walk, so it never meets an erased id; a retired layer may have emptied `ids`
    // meanwhile, and what it released is no longer registered.
    ids.erase_sorted(dead);
    for (const int id : dead)
        if (TheScriptManager) TheScriptManager->Destroy(id);
}
