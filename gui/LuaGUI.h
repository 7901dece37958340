#pragma once
// A GUI of the scripts: a script object holding one dialog, whose controls are named within it.
// Its name is its script name (the prefix of <name>_Init and <name>_Update) and the prefix of the
// cues its controls raise: a click on the button Start of the GUI Menu shouts "MenuStartClick".
//
// Control ids are handed out 1, 2, 3 ... in creation order and never again. A second control of a
// name takes the name over; the earlier one keeps its id and so still raises its cues under that
// name. A control that is gone holds no entry: a game that makes and removes controls for ever
// keeps only those that live.
#include "gui/CDXUTDialog.h"
#include "script/LuaObject.h"

#include <map>
#include <optional>
#include <string>

class CDXUTDialogResourceManager;

class LuaGUI : public LuaObject {
public:
    // The dialog is bound to the shared resources and reports to OnGUIEvent.
    LuaGUI(std::string name, std::string type, CDXUTDialogResourceManager* resources);
    static bool IsKind(ObjectKind kind) { return kind == ObjectKind::GUI; }

    // Shouts the event as the cue <script><control name><kind>, with no values.
    static void OnGUIEvent(unsigned event, int controlId, CDXUTControl* control, void* userContext);

    // The id for a new control of that name, entered into both maps before the control is made;
    // 0 when the ids have run out, and then nothing is entered.
    int EnterControl(const std::string& name);
    // Drops the entries of a control that is gone: its id's, and its name's while that still
    // names it.
    void ForgetControl(int id);
    // The control the name is bound to: the first of the dialog with its id (untyped), or that
    // one only when it is of the type (typed). Null for a name not given or never bound, and for
    // a removed control.
    CDXUTControl* FindControl(const std::optional<std::string>& name) const;
    CDXUTControl* FindControl(const std::optional<std::string>& name, DXUTControlType type) const;

    int controlCount = 0;  // the last control id handed out
    CDXUTDialog dialog;
    std::map<int, std::string> controlNames;
    std::map<std::string, int> controlIds;

private:
    std::optional<int> IdOf(const std::optional<std::string>& name) const;
};

// The kind text of a control event ("Click", "CheckChange" ...); "" for a code no control reports.
const char* EventKindName(unsigned event);
