// The program as it ships, plus functions only tests may call: they post window messages and
// place the cursor, so input can be tested end to end. The product never registers these.
#include "app/Application.h"
#include "app/Callbacks.h"
#include "app/Globals.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTListBox.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTStatic.h"
#include "platform/Framework.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <string>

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

void RenderWithTestDialog(double time, float dt) {
    OnFrameRender(time, dt);
    if (testDialog) testDialog->OnRender(dt);
}

// The test dialog sees the window messages before the engine's handler does.
bool MsgProcWithTestDialog(const platform::Message& message) {
    if (testDialog && testDialog->MsgProc(message)) return true;
    return MsgProc(message);
}

// The one test dialog at (x, y); null when there is one already or no GUI resources.
CDXUTDialog* StartTestDialog(int x, int y) {
    if (testDialog || !TheDialogResourceManager) return nullptr;
    testDialog = std::make_unique<CDXUTDialog>();
    testDialog->Init(TheDialogResourceManager);
    testDialog->SetLocation(x, y);
    platform::FrameworkCallbacks callbacks = EngineCallbacks();
    callbacks.onFrameRender = RenderWithTestDialog;
    callbacks.msgProc = MsgProcWithTestDialog;
    platform::SetCallbacks(callbacks);
    return testDialog.get();
}

int TestShowDialog(lua_State* L) {
    const LuaArgs args(L);
    CDXUTDialog* dialog = StartTestDialog(args.Int(1), args.Int(2));
    if (!dialog) return 0;
    dialog->SetCaptionText(args.WideText(3));
    dialog->AddStatic(1, args.WideText(4), 10, 10, 200, 24);
    CDXUTPicture* picture = nullptr;
    dialog->AddPicture(2, 10, 40, 64, 64, &picture);
    dialog->SetTexture(1, args.WideText(5));
    picture->GetElement(0)->textureIndex = 1;
    picture->GetElement(0)->textureRect = {0, 0, 64, 64};
    return 0;
}

// A dialog with one focused edit box: (x, y, width, height). TestEditBoxState returns its text
// and the events it reported since the last call, as words: "EditChange", "String".
CDXUTEditBox* testEditBox = nullptr;
std::string testEditEvents;

void NoteEditEvent(unsigned event, int, CDXUTControl*, void*) {
    testEditEvents += event == DXUTEvent::EditBoxString ? "String " : "EditChange ";
}

int TestShowEditBox(lua_State* L) {
    const LuaArgs args(L);
    CDXUTDialog* dialog = StartTestDialog(0, 0);
    if (!dialog) return 0;
    dialog->SetCallback(NoteEditEvent, nullptr);
    dialog->AddEditBox(1, u"", args.Int(1), args.Int(2), args.Int(3), args.Int(4), &testEditBox);
    dialog->RequestFocus(testEditBox);
    return 0;
}

int TestEditBoxState(lua_State* L) {
    if (!testEditBox) return 0;
    PushText(L, platform::Utf16ToUtf8(testEditBox->GetText()));
    PushText(L, testEditEvents);
    testEditEvents.clear();
    return 2;
}

// A dialog with one control of each kind that prints every event it reports, "event 0x0101 1":
// (x, y).
void PrintEvent(unsigned event, int id, CDXUTControl*, void*) {
    std::printf("event 0x%04x %d\n", event, id);
    std::fflush(stdout);
}

int TestShowControls(lua_State* L) {
    const LuaArgs args(L);
    CDXUTDialog* dialog = StartTestDialog(args.Int(1), args.Int(2));
    if (!dialog) return 0;
    dialog->SetCallback(PrintEvent, nullptr);
    dialog->AddButton(1, u"Button", 10, 10, 100, 30);
    dialog->AddCheckBox(2, u"Check", 10, 50, 120, 20, false);
    dialog->AddRadioButton(3, 1, u"Radio A", 10, 80, 120, 20, true);
    dialog->AddRadioButton(4, 1, u"Radio B", 10, 110, 120, 20, false);
    CDXUTComboBox* combo = nullptr;
    dialog->AddComboBox(5, 200, 130, 150, 24, &combo);
    for (const char16_t* text : {u"Small", u"Medium", u"Large"}) combo->AddItem(text);
    dialog->AddSlider(6, 10, 140, 100, 20, 0, 100, 50);
    CDXUTListBox* list = nullptr;
    dialog->AddListBox(7, 200, 10, 150, 100, 0, &list);
    for (const char16_t* text : {u"North", u"East", u"South", u"West"}) list->AddItem(text);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TestHostFunctions() = {
        {"TestPostMessage", TestPostMessage},
        {"TestSetCursorPos", TestSetCursorPos},
        {"TestSimulateDeviceReset", TestSimulateDeviceReset},
        {"TestShowDialog", TestShowDialog},
        {"TestShowEditBox", TestShowEditBox},
        {"TestEditBoxState", TestEditBoxState},
        {"TestShowControls", TestShowControls},
    };
    return RunApplication(argc, argv);
}
