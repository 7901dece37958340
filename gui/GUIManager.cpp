/*
 * GUIs are held here by id, not by pointer, and looked up at each use, so an id that no longer
 * finds one is skipped. Creation enters the id in both the name map and the drawing order;
 * rendering walks the second, while messages, hiding and saving visibility walk the first. Scripts
 * can add GUIs during rendering and message handling, so those walks keep no iterator or reference
 * across a dialog call.
 */
#include "gui/GUIManager.h"

#include "gui/LuaGUI.h"
#include "scene/MouseCursor.h"
#include "script/ObjectCreation.h"
#include "script/ScriptManager.h"

#include <algorithm>
#include <limits>
#include <memory>

GUIManager* TheGUIManager = nullptr;

int LastGUITextureIndex = 0;

// The cursor flag is read at each call, so later changes to it are seen.
GUIManager::GUIManager() { resourceManager.system.softwareCursorOn = [] { return MouseCursorEnabled; }; }

GUIManager::~GUIManager() {
    for (const auto& [name, id] : guis)
        if (TheScriptManager) TheScriptManager->Destroy(id);
    guis.clear();
}

int GUIManager::CreateGUI(const std::string& name, const std::string& type) {
    // The name is bound in this callback, before <name>_Init runs, so that script can already
    // address its own GUI.
    return CreateObject(std::make_unique<LuaGUI>(name, type, &resourceManager), [this, &name](int id) {
        guis[name] = id;
        renderOrder.push_back(id);
    });
}

LuaGUI* GUIManager::FindGUI(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    const auto found = guis.find(*name);
    return found == guis.end() ? nullptr : FindObject<LuaGUI>(found->second);
}

bool GUIManager::IsBound(int id) const {
    return std::any_of(guis.begin(), guis.end(), [id](const auto& entry) { return entry.second == id; });
}

void GUIManager::Render(float elapsedSeconds) {
    // By index and looked up again after the _Update: the scripts may make GUIs meanwhile.
    for (size_t i = 0; i < renderOrder.size(); ++i) {
        // The id is copied because a GUI made during the _Update may reallocate the vector.
        const int id = renderOrder[i];
        if (LuaGUI* gui = FindObject<LuaGUI>(id)) gui->Update(elapsedSeconds);
        if (LuaGUI* gui = FindObject<LuaGUI>(id)) gui->dialog.OnRender(elapsedSeconds);
    }
}

bool GUIManager::MsgProc(const platform::Message& message) {
    // The next name is looked up afresh after each dialog: a handler may bind new names.
    for (auto entry = guis.begin(); entry != guis.end();) {
        const std::string name = entry->first;
        LuaGUI* gui = FindObject<LuaGUI>(entry->second);
        if (gui && gui->dialog.MsgProc(message)) return true;
        // If the handler of "A" binds "B" while "C" exists, "B" is offered the message next.
        entry = guis.upper_bound(name);
    }
    return false;
}

void GUIManager::PushGUIs() {
    std::list<std::pair<int, bool>> saved;
    for (const auto& [name, id] : guis)
        if (const LuaGUI* gui = FindObject<LuaGUI>(id)) saved.emplace_back(id, gui->dialog.GetVisible());
    visibilityStack.push_back(std::move(saved));
}

void GUIManager::PopGUIs() {
    if (visibilityStack.empty()) return;
    const std::list<std::pair<int, bool>> saved = std::move(visibilityStack.back());
    visibilityStack.pop_back();
    // Restoring goes by id: a GUI whose name was rebound since the push still gets its flag back,
    // and one made since keeps its own.
    for (const auto& [id, visible] : saved)
        if (LuaGUI* gui = FindObject<LuaGUI>(id)) gui->dialog.SetVisible(visible);
}

void GUIManager::HideGUIs() {
    for (const auto& [name, id] : guis)
        if (LuaGUI* gui = FindObject<LuaGUI>(id)) gui->dialog.SetVisible(false);
}

void GUIManager::RegisterTexture(LuaGUI& gui, const std::string& guiName, const std::string& textureName,
                                 std::u16string_view file) {
    if (LastGUITextureIndex == std::numeric_limits<int>::max()) return;
    // If one GUI registers two textures, they get 1 and 2, and the next GUI's first gets 3.
    const int index = ++LastGUITextureIndex;
    gui.dialog.SetTexture(static_cast<unsigned>(index), file);
    textures[{guiName, textureName}] = index;
}

unsigned GUIManager::TextureIndex(const std::string& guiName, const std::string& textureName) const {
    // Using find keeps a lookup of an unknown pair from adding an entry.
    const auto found = textures.find({guiName, textureName});
    return found == textures.end() ? 0 : static_cast<unsigned>(found->second);
}
