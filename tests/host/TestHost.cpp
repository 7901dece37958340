// The program as it ships, plus functions only tests may call: they post window messages and
// place the cursor, so input can be tested end to end. The product never registers these.
#include "app/Application.h"
#include "app/Callbacks.h"
#include "app/Globals.h"
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTStatic.h"
#include "platform/Framework.h"
#include "platform/Messages.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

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

void RenderWithTestDialog(double time, float dt) {
    OnFrameRender(time, dt);
    if (testDialog) testDialog->OnRender(dt);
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
    platform::FrameworkCallbacks callbacks = EngineCallbacks();
    callbacks.onFrameRender = RenderWithTestDialog;
    platform::SetCallbacks(callbacks);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TestHostFunctions() = {
        {"TestPostMessage", TestPostMessage},
        {"TestSetCursorPos", TestSetCursorPos},
        {"TestSimulateDeviceReset", TestSimulateDeviceReset},
        {"TestShowDialog", TestShowDialog},
    };
    return RunApplication(argc, argv);
}
