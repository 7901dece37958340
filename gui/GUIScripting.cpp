/*
 * Resolves arguments 1 and 2 to a GUI and its control, null where a step fails.
 */
#include "gui/GUIScripting.h"

#include "gui/GUIManager.h"

LuaGUI* GUIAt(const LuaArgs& args) { return TheGUIManager ? TheGUIManager->FindGUI(args.Name(1)) : nullptr; }

CDXUTControl* ControlAt(const LuaArgs& args) {
    LuaGUI* gui = GUIAt(args);
    return gui ? gui->FindControl(args.Name(2)) : nullptr;
}
