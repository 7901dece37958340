// The program as it ships, plus functions only tests may call: they post window messages and
// place the cursor, so input can be tested end to end. The product never registers these.
#include "app/Application.h"
#include "app/Callbacks.h"
#include "app/Globals.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTListBox.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTStatic.h"
#include "platform/Framework.h"
#include "platform/Messages.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

#include <cstdio>
#include <memory>

namespace {

int TestPostMessage(lua_State* L) {
    const LuaArgs args(L);
    platform::PostMessage({static_cast<uint32_t>(args.Number(1)), static_cast<uint64_t>(args.Number(2)),
                           static_cast<int64_t>(args.Number(3))});
    return 0;
}

int TestSetCursorPos(lua_State* L) {
    const LuaArgs args(L);
    platform::SetCursorPos({args.Int(1), args.Int(2)});
    return 0;
}

int TestSimulateDeviceReset(lua_State*) {
    platform::SimulateDeviceLostAndReset();
    return 0;
}

// A dialog of the GUI toolkit on the shared resources, drawn over each frame, until the script
// functions of the GUIs arrive: (x, y, caption, static text, picture file).
std::unique_ptr<CDXUTDialog> testDialog;

// A dialog with one control of each kind that prints every event it reports, "event 0x0101 1",
// and takes the window's messages before the engine: (x, y).
std::unique_ptr<CDXUTDialog> controlsDialog;

void RenderWithTestDialog(double time, float dt) {
    OnFrameRender(time, dt);
    if (testDialog) testDialog->OnRender(dt);
    if (controlsDialog) controlsDialog->OnRender(dt);
}

bool MsgProcWithTestDialog(const platform::Message& message) {
    if (controlsDialog && controlsDialog->MsgProc(message)) return true;
    return MsgProc(message);
}

void InstallTestDialogCallbacks() {
    platform::FrameworkCallbacks callbacks = EngineCallbacks();
    callbacks.onFrameRender = RenderWithTestDialog;
    callbacks.msgProc = MsgProcWithTestDialog;
    platform::SetCallbacks(callbacks);
}

void PrintEvent(unsigned event, int id, CDXUTControl*, void*) {
    std::printf("event 0x%04x %d\n", event, id);
    std::fflush(stdout);
}

int TestShowDialog(lua_State* L) {
    const LuaArgs args(L);
    if (testDialog || !TheDialogResourceManager) return 0;
    testDialog = std::make_unique<CDXUTDialog>();
    testDialog->Init(TheDialogResourceManager);
    testDialog->SetLocation(args.Int(1), args.Int(2));
    testDialog->SetCaptionText(args.WideText(3));
    testDialog->AddStatic(1, args.WideText(4), 10, 10, 200, 24);
    CDXUTPicture* picture = nullptr;
    testDialog->AddPicture(2, 10, 40, 64, 64, &picture);
    testDialog->SetTexture(1, args.WideText(5));
    picture->GetElement(0)->textureIndex = 1;
    picture->GetElement(0)->textureRect = {0, 0, 64, 64};
    InstallTestDialogCallbacks();
    return 0;
}

int TestShowControls(lua_State* L) {
    const LuaArgs args(L);
    if (controlsDialog || !TheDialogResourceManager) return 0;
    controlsDialog = std::make_unique<CDXUTDialog>();
    CDXUTDialog& dialog = *controlsDialog;
    dialog.Init(TheDialogResourceManager);
    dialog.SetLocation(args.Int(1), args.Int(2));
    dialog.SetCallback(PrintEvent, nullptr);
    dialog.AddButton(1, u"Button", 10, 10, 100, 30);
    dialog.AddCheckBox(2, u"Check", 10, 50, 120, 20, false);
    dialog.AddRadioButton(3, 1, u"Radio A", 10, 80, 120, 20, true);
    dialog.AddRadioButton(4, 1, u"Radio B", 10, 110, 120, 20, false);
    CDXUTComboBox* combo = nullptr;
    dialog.AddComboBox(5, 200, 130, 150, 24, &combo);
    for (const char16_t* text : {u"Small", u"Medium", u"Large"}) combo->AddItem(text);
    dialog.AddSlider(6, 10, 140, 100, 20, 0, 100, 50);
    CDXUTListBox* list = nullptr;
    dialog.AddListBox(7, 200, 10, 150, 100, 0, &list);
    for (const char16_t* text : {u"North", u"East", u"South", u"West"}) list->AddItem(text);
    InstallTestDialogCallbacks();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TestHostFunctions() = {
        {"TestPostMessage", TestPostMessage},
        {"TestSetCursorPos", TestSetCursorPos},
        {"TestSimulateDeviceReset", TestSimulateDeviceReset},
        {"TestShowDialog", TestShowDialog},
        {"TestShowControls", TestShowControls},
    };
    return RunApplication(argc, argv);
}
