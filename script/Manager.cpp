#include "script/Manager.h"

#include "app/Globals.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"

void Manager::Update(float dt) {
    for (auto it = ids.begin(); it != ids.end();) {
        const int id = *it;
        if (LuaObject* object = TheScriptManager ? TheScriptManager->Find(id) : nullptr) object->Update(dt);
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

void Manager::Remove(int id) {
    ids.erase(id);
    if (TheScriptManager) TheScriptManager->Destroy(id);
}
