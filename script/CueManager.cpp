#include "script/CueManager.h"

#include "gui/GUIManager.h"
#include "scene/LuaScene.h"
#include "script/LuaObject.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"

CueManager* TheCueManager = nullptr;

void CueManager::ListenForCue(const std::string& cue, int id) {
    const auto pending = pendingIgnores.find(cue);
    if (pending != pendingIgnores.end()) pending->second.erase(id);
    listeners[cue].insert(id);
    cuesOf_[id].insert(cue);
}

void CueManager::IgnoreCue(const std::string& cue, int id) {
    const auto entry = listeners.find(cue);
    if (entry != listeners.end() && entry->second.count(id)) pendingIgnores[cue].insert(id);
}

// The names move into the pending ignores and out of cuesOf_: a second call for the same object
// (its release, then its destructor) finds nothing left to do. A name the object listens to again
// before the end of the frame is entered anew by ListenForCue.
void CueManager::IgnoreAllCues(int id) {
    const auto names = cuesOf_.find(id);
    if (names == cuesOf_.end()) return;
    for (const std::string& cue : names->second) pendingIgnores[cue].insert(id);
    cuesOf_.erase(names);
}

void CueManager::ApplyPendingIgnores() {
    for (const auto& [cue, ids] : pendingIgnores) {
        const auto entry = listeners.find(cue);
        if (entry == listeners.end()) continue;
        for (const int id : ids) {
            entry->second.erase(id);
            const auto names = cuesOf_.find(id);
            if (names == cuesOf_.end()) continue;
            names->second.erase(cue);
            if (names->second.empty()) cuesOf_.erase(names);
        }
        if (entry->second.empty()) listeners.erase(entry);
    }
    pendingIgnores.clear();
}

// Walks the live set: a listener subscribed meanwhile with a larger id is reached in this
// delivery. Each step looks up the next id afresh, so the walk stands on no iterator a script
// could invalidate.
template <typename Admit>
void CueManager::Deliver(const std::string& cue, const ScriptArgs& values, Admit admit) {
    const auto entry = listeners.find(cue);
    if (entry == listeners.end()) return;
    const std::set<int>& ids = entry->second;
    for (auto it = ids.begin(); it != ids.end();) {
        const int id = *it;
        if (admit(id)) CallListener(id, cue, values);
        it = ids.upper_bound(id);
    }
}

void CueManager::ShoutCue(std::string cue, ScriptArgs values) {
    Deliver(cue, values, [](int) { return true; });
}

void CueManager::RaiseEvent(std::string cue, ScriptArgs values) { Deliver(cue, values, IsInActiveContext); }

void CueManager::WhisperCue(int id, std::string cue, ScriptArgs values) {
    const auto entry = listeners.find(cue);
    if (entry != listeners.end() && entry->second.count(id)) CallListener(id, cue, values);
}

std::vector<int> CueManager::GetListeners(const std::string& cue) const {
    const auto entry = listeners.find(cue);
    if (entry == listeners.end()) return {};
    return std::vector<int>(entry->second.begin(), entry->second.end());
}

void CueManager::CallListener(int id, const std::string& cue, const ScriptArgs& values) {
    if (!TheScriptManager) return;
    const LuaObject* object = TheScriptManager->Find(id);
    if (!object) return;  // destroyed; its subscriptions go at the end of the frame
    TheScriptManager->CallScriptFunction(id, object->script + "_" + cue, &values);
}

bool IsInActiveContext(int id) {
    if (!ThePlay || !TheScriptManager) return false;
    // The active scene is looked up for every listener: an earlier one may have changed it.
    const LuaScene* scene = ActiveScene();
    if (scene && scene->members.count(id)) return true;
    if (id == 1) return true;
    if (id == ThePlay->activeScene) return true;
    if (ThePlay->processes.ids.count(id)) return true;
    return TheGUIManager && TheGUIManager->IsBound(id);
}
