/*
 * Turns the events of a dialog's controls into script cues, and the names scripts use into
 * controls. Two maps do this: an event goes from id to name through controlNames, a lookup from
 * name to id through controlIds and on to the dialog. EnterControl fills both and ForgetControl
 * thins both, so they must change together.
 */
#include "gui/LuaGUI.h"

#include "script/CueManager.h"

#include <limits>
#include <utility>

const char* EventKindName(unsigned event) {
    switch (event) {
        case DXUTEvent::ButtonClicked: return "Click";
        case DXUTEvent::ComboBoxSelectionChanged: return "ComboChange";
        case DXUTEvent::RadioButtonChanged: return "RadioChange";
        case DXUTEvent::CheckBoxChanged: return "CheckChange";
        case DXUTEvent::SliderValueChanged: return "SliderChange";
        case DXUTEvent::EditBoxString: return "String";
        case DXUTEvent::EditBoxChange: return "EditChange";
        case DXUTEvent::ListBoxItemDoubleClick: return "ListDoubleClick";
        case DXUTEvent::ListBoxSelection: return "ListSelect";
        case DXUTEvent::ListBoxSelectionEnd: return "ListSelectEnd";
        default: return "";
    }
}

LuaGUI::LuaGUI(std::string name, std::string type, CDXUTDialogResourceManager* resources)
    : LuaObject(std::move(name), std::move(type), ObjectKind::GUI) {
    dialog.Init(resources);
    // The dialog gets this object's bare address, so the object must not move while events can
    // still arrive.
    dialog.SetCallback(OnGUIEvent, this);
}

void LuaGUI::OnGUIEvent(unsigned event, int controlId, CDXUTControl*, void* userContext) {
    const auto* gui = static_cast<const LuaGUI*>(userContext);
    if (!gui || !TheCueManager) return;
    const auto named = gui->controlNames.find(controlId);
    // An id without an entry gives an empty name: a click in the GUI Menu then shouts "MenuClick".
    const std::string control = named == gui->controlNames.end() ? std::string() : named->second;
    TheCueManager->ShoutCue(gui->script + control + EventKindName(event), {});
}

int LuaGUI::EnterControl(const std::string& name) {
    // Tested before the increment, since overflowing a signed int is undefined; 0 is free to mean
    // failure because the first id is 1.
    if (controlCount == std::numeric_limits<int>::max()) return 0;
    const int id = ++controlCount;
    controlNames[id] = name;
    controlIds[name] = id;
    return id;
}

void LuaGUI::ForgetControl(int id) {
    const auto named = controlNames.find(id);
    if (named == controlNames.end()) return;
    const auto bound = controlIds.find(named->second);
    // With two controls named Start, ids 1 and 2, the name is bound to 2. Forgetting 1 leaves that
    // binding alone; forgetting 2 removes it, and the name does not fall back to 1.
    if (bound != controlIds.end() && bound->second == id) controlIds.erase(bound);
    controlNames.erase(named);
}

std::optional<int> LuaGUI::IdOf(const std::optional<std::string>& name) const {
    if (!name) return std::nullopt;
    const auto found = controlIds.find(*name);
    if (found == controlIds.end()) return std::nullopt;
    return found->second;
}

CDXUTControl* LuaGUI::FindControl(const std::optional<std::string>& name) const {
    const std::optional<int> id = IdOf(name);
    return id ? dialog.GetControl(*id) : nullptr;
}

CDXUTControl* LuaGUI::FindControl(const std::optional<std::string>& name, DXUTControlType type) const {
    const std::optional<int> id = IdOf(name);
    return id ? dialog.GetControl(*id, type) : nullptr;
}
