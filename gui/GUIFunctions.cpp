// GUIs and their controls: creation, the dialog's place, size, caption and flags, saving, hiding
// and restoring the visibility of all GUIs, and the removal, place and size of controls.
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTListBox.h"
#include "gui/GUIManager.h"
#include "gui/GUIScripting.h"

#include <lua.hpp>

namespace {

// A name not given makes nothing: nothing could address it.
int NewGUI(lua_State* L) {
    const LuaArgs args(L);
    const auto name = args.Name(1);
    // Both checks come before any creation, so the script gets nil and no GUI or id is used up.
    if (!TheGUIManager || !name) return PushNil(L);
    // The GUI's init script has already run by the time the id reaches the caller. A second call
    // with a name in use makes another GUI and moves the name to it: after two calls with "Menu",
    // "Menu" reaches only the second one.
    return PushId(L, TheGUIManager->CreateGUI(*name, args.Text(2)));
}

// The flag functions below differ only in the dialog setter they pass as a member pointer; the GUI
// comes from argument 1 and the flag from argument 2. Zero Lua results are returned whether or not
// the GUI was found, so a script can't tell a wrong name from success.
int SetDialogFlag(lua_State* L, void (CDXUTDialog::*set)(bool)) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) (gui->dialog.*set)(args.Bool(2));
    return 0;
}

int GUISetVisible(lua_State* L) { return SetDialogFlag(L, &CDXUTDialog::SetVisible); }
int GUISetMinimized(lua_State* L) { return SetDialogFlag(L, &CDXUTDialog::SetMinimized); }
int GUIEnableKeyboardInput(lua_State* L) { return SetDialogFlag(L, &CDXUTDialog::EnableKeyboardInput); }
int GUIEnableMouseInput(lua_State* L) { return SetDialogFlag(L, &CDXUTDialog::EnableMouseInput); }
int GUIEnableNonUserEvents(lua_State* L) { return SetDialogFlag(L, &CDXUTDialog::EnableNonUserEvents); }

// Argument 2 is x and argument 3 is y, handed to the dialog as they come, with no range check
// here.
int GUISetPosition(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) gui->dialog.SetLocation(args.Int(2), args.Int(3));
    return 0;
}

int GUISetSize(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) gui->dialog.SetSize(args.Int(2), args.Int(3));
    return 0;
}

int GUISetCaption(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) gui->dialog.SetCaptionText(args.WideText(2));
    return 0;
}

int GUISetCaptionHeight(lua_State* L) {
    const LuaArgs args(L);
    if (LuaGUI* gui = GUIAt(args)) gui->dialog.SetCaptionHeight(args.Int(2));
    return 0;
}

// The whole set of named GUIs is saved at once, so no argument is read. Hiding saves nothing
// itself: a script that wants the present visibility back has to push first, then hide, then pop.
int PushGUIs(lua_State*) {
    if (TheGUIManager) TheGUIManager->PushGUIs();
    return 0;
}

int PopGUIs(lua_State*) {
    if (TheGUIManager) TheGUIManager->PopGUIs();
    return 0;
}

int HideGUIs(lua_State*) {
    if (TheGUIManager) TheGUIManager->HideGUIs();
    return 0;
}

// Arguments 1 and 2: the GUI and the new control's name, which is bound to the next id before
// `add` makes the control in the dialog. Nothing for an unknown GUI or a name not given.
template <typename Add>
int AddControl(lua_State* L, Add add) {
    const LuaArgs args(L);
    LuaGUI* gui = GUIAt(args);
    const auto name = args.Name(2);
    if (!gui || !name) return 0;
    // An id of 0 means no control could be entered, and `add` is then skipped. Otherwise `add`
    // gets the same id the name now maps to, which is how later calls by name find the control.
    if (const int id = gui->EnterControl(*name)) add(gui->dialog, id, args);
    return 0;
}

// Scripts give the place and size in arguments 3 to 6 and the text last, while the dialog takes
// the text first. AddStatic("Menu", "Title", 10, 20, 200, 30, "Hello") puts "Hello" at (10, 20) in
// a box of 200 by 30.
int AddStatic(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddStatic(id, args.WideText(7), args.Int(3), args.Int(4), args.Int(5), args.Int(6));
    });
}

int AddButton(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddButton(id, args.WideText(7), args.Int(3), args.Int(4), args.Int(5), args.Int(6));
    });
}

// The checked flag sits in argument 7, which moves the text to 8, one place later than for a
// static or a button.
int AddCheckBox(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddCheckBox(id, args.WideText(8), args.Int(3), args.Int(4), args.Int(5), args.Int(6), args.Bool(7));
    });
}

// The group comes before the place.
int AddRadioButton(lua_State* L) {
    // With the group in argument 3, the place and size are 4 to 7, the checked flag 8 and the text
    // 9. The cast wraps a negative group to a large unsigned one, so -1 is still one group of its
    // own.
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddRadioButton(id, static_cast<unsigned>(args.Int(3)), args.WideText(9), args.Int(4), args.Int(5),
                              args.Int(6), args.Int(7), args.Bool(8));
    });
}

int AddComboBox(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddComboBox(id, args.Int(3), args.Int(4), args.Int(5), args.Int(6));
    });
}

// The minimum, the maximum, then the value.
int AddSlider(lua_State* L) {
    // These three numbers are arguments 7 to 9, after the place and size in 3 to 6; their order
    // and range aren't checked here.
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddSlider(id, args.Int(3), args.Int(4), args.Int(5), args.Int(6), args.Int(7), args.Int(8), args.Int(9));
    });
}

int AddListBox(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        // The script passes a plain flag, not style bits: true gives a multi-selection list, false
        // a style of 0.
        dialog.AddListBox(id, args.Int(3), args.Int(4), args.Int(5), args.Int(6),
                          args.Bool(7) ? CDXUTListBox::kMultiSelection : 0);
    });
}

int AddEditBox(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddEditBox(id, args.WideText(7), args.Int(3), args.Int(4), args.Int(5), args.Int(6));
    });
}

int AddPicture(lua_State* L) {
    return AddControl(L, [](CDXUTDialog& dialog, int id, const LuaArgs& args) {
        dialog.AddPicture(id, args.Int(3), args.Int(4), args.Int(5), args.Int(6));
    });
}

// The name names no control until a control of that name is made again.
int ControlRemove(lua_State* L) {
    const LuaArgs args(L);
    LuaGUI* gui = GUIAt(args);
    CDXUTControl* control = ControlAt(args);
    // Testing the control is enough for `gui` too: ControlAt goes through the same GUI lookup, so
    // a control is found only where the GUI was.
    if (!control) return 0;
    // The id is read while the control is still in the dialog, since both removals need it. The
    // dialog drops the control first, then the GUI drops its record of the id; leaving out either
    // would put the two out of step.
    const int id = control->GetID();
    gui->dialog.RemoveControl(id);
    gui->ForgetControl(id);
    return 0;
}

// Arguments 1 and 2 are taken by the GUI and control names, so the coordinates start at 3, one
// later than in GUISetPosition.
int ControlSetPosition(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetLocation(args.Int(3), args.Int(4));
    return 0;
}

int ControlSetSize(lua_State* L) {
    const LuaArgs args(L);
    if (CDXUTControl* control = ControlAt(args)) control->SetSize(args.Int(3), args.Int(4));
    return 0;
}

int ControlGetPosition(lua_State* L) {
    const LuaArgs args(L);
    const CDXUTControl* control = ControlAt(args);
    // Nil rather than a pair of zeros marks a control that wasn't found, because (0, 0) is a valid
    // position.
    return control ? PushXY(L, control->GetX(), control->GetY()) : PushNil(L);
}

int ControlGetSize(lua_State* L) {
    const LuaArgs args(L);
    const CDXUTControl* control = ControlAt(args);
    return control ? PushXY(L, control->GetWidth(), control->GetHeight()) : PushNil(L);
}

}  // namespace

// Each function is wrapped in InToolkit, which keeps a control removed by an event handler
// allocated until the call returns. A new entry needs the same wrapper, or such a handler could
// free the control its function is still using.
std::vector<ScriptFunction> GUIFunctions() {
    return {
        {"AddButton", InToolkit<AddButton>},
        {"AddCheckBox", InToolkit<AddCheckBox>},
        {"AddComboBox", InToolkit<AddComboBox>},
        {"AddEditBox", InToolkit<AddEditBox>},
        {"AddListBox", InToolkit<AddListBox>},
        {"AddPicture", InToolkit<AddPicture>},
        {"AddRadioButton", InToolkit<AddRadioButton>},
        {"AddSlider", InToolkit<AddSlider>},
        {"AddStatic", InToolkit<AddStatic>},
        {"ControlGetPosition", InToolkit<ControlGetPosition>},
        {"ControlGetSize", InToolkit<ControlGetSize>},
        {"ControlRemove", InToolkit<ControlRemove>},
        {"ControlSetPosition", InToolkit<ControlSetPosition>},
        {"ControlSetSize", InToolkit<ControlSetSize>},
        {"GUIEnableKeyboardInput", InToolkit<GUIEnableKeyboardInput>},
        {"GUIEnableMouseInput", InToolkit<GUIEnableMouseInput>},
        {"GUIEnableNonUserEvents", InToolkit<GUIEnableNonUserEvents>},
        {"GUISetCaption", InToolkit<GUISetCaption>},
        {"GUISetCaptionHeight", InToolkit<GUISetCaptionHeight>},
        {"GUISetMinimized", InToolkit<GUISetMinimized>},
        {"GUISetPosition", InToolkit<GUISetPosition>},
        {"GUISetSize", InToolkit<GUISetSize>},
        {"GUISetVisible", InToolkit<GUISetVisible>},
        {"HideGUIs", InToolkit<HideGUIs>},
        {"NewGUI", InToolkit<NewGUI>},
        {"PopGUIs", InToolkit<PopGUIs>},
        {"PushGUIs", InToolkit<PushGUIs>},
    };
}
