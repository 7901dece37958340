// What the controls of a GUI hold: texts, checked states, slider values, the items and selection
// of combo boxes and list boxes, edit box texts, and the focus, enabled and visible flags.
// Changes that make a control report an event raise its cue before the function returns.
#include "app/Conversions.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTStatic.h"
#include "gui/GUIScripting.h"

#include <lua.hpp>

namespace {

int StaticSetText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* label = ControlAt<CDXUTStatic>(args, DXUTControlType::Static)) label->SetText(args.WideText(3));
    return 0;
}

int EditBoxGetText(lua_State* L) {
    const LuaArgs args(L);
    const auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox);
    return box ? PushText(L, WStringToString(box->GetText())) : PushNil(L);
}

// A text longer than the box takes is refused whole, and the box keeps its text.
int EditBoxSetText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox)) box->SetText(args.WideText(3));
    return 0;
}

int EditBoxClearText(lua_State* L) {
    const LuaArgs args(L);
    if (auto* box = ControlAt<CDXUTEditBox>(args, DXUTControlType::EditBox)) box->ClearText();
    return 0;
}

// There is one focus for all dialogs.
int ControlFocus(lua_State* L) {
    const LuaArgs args(L);
    LuaGUI* gui = GUIAt(args);
    if (CDXUTControl* control = ControlAt(args)) gui->dialog.RequestFocus(control);
    return 0;
}

// The GUI selects nothing but must exist: the focus of every dialog is cleared.
int GUIClearFocus(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) gui->dialog.ClearFocus();
    return 0;
}

int ControlSetEnabled(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetEnabled(args.Bool(3));
    return 0;
}

int ControlGetEnabled(lua_State* L) {
    const LuaArgs args(L);
    CDXUTControl* control = ControlAt(args);
    return control ? PushBool(L, control->GetEnabled()) : PushNil(L);
}

int ControlSetVisible(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetVisible(args.Bool(3));
    return 0;
}

int ControlGetVisible(lua_State* L) {
    const LuaArgs args(L);
    CDXUTControl* control = ControlAt(args);
    return control ? PushBool(L, control->GetVisible()) : PushNil(L);
}

}  // namespace

std::vector<ScriptFunction> ControlFunctions() {
    return {
        {"ControlFocus", InToolkit<ControlFocus>},           {"ControlGetEnabled", InToolkit<ControlGetEnabled>},
        {"ControlGetVisible", InToolkit<ControlGetVisible>}, {"ControlSetEnabled", InToolkit<ControlSetEnabled>},
        {"ControlSetVisible", InToolkit<ControlSetVisible>}, {"EditBoxClearText", InToolkit<EditBoxClearText>},
        {"EditBoxGetText", InToolkit<EditBoxGetText>},       {"EditBoxSetText", InToolkit<EditBoxSetText>},
        {"GUIClearFocus", InToolkit<GUIClearFocus>},         {"StaticSetText", InToolkit<StaticSetText>},
    };
}
