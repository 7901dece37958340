#pragma once
// What the three GUI families share. Every GUI function names the GUI by argument 1 and, where it
// works on a control, the control by argument 2. An unknown GUI, a name that names no control of
// it (or a removed one), or a control of another kind than the function handles, makes a setter
// do nothing and a getter return nil; no lookup enters anything anywhere.
#include "gui/CDXUTDialog.h"
#include "gui/LuaGUI.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

// The GUI named by argument 1, or null.
LuaGUI* GUIAt(const LuaArgs& args);
// The control named by argument 2 in that GUI, whatever its kind, or null.
CDXUTControl* ControlAt(const LuaArgs& args);

// The control named by argument 2 when it is of the type T is made for, or null.
template <typename T>
T* ControlAt(const LuaArgs& args, DXUTControlType type) {
    LuaGUI* gui = GUIAt(args);
    return gui ? static_cast<T*>(gui->FindControl(args.Name(2), type)) : nullptr;
}

// A GUI script function runs inside a toolkit call: a control that the handlers of the events it
// causes remove stays allocated until it returns, so the control it works on is never freed
// under it.
template <int (*Function)(lua_State*)>
int InToolkit(lua_State* L) {
    const CDXUTDialog::ToolkitCall call;
    return Guarded<Function>(L);
}
