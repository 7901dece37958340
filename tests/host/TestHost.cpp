// The program as it ships, plus functions only tests may call: they post window messages and
// place the cursor, so input can be tested end to end. The product never registers these.
#include "app/Application.h"
#include "platform/Framework.h"
#include "platform/Messages.h"
#include "script/LuaArgs.h"
#include "script/ScriptFunctions.h"

#include <lua.hpp>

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

}  // namespace

int main(int argc, char** argv) {
    TestHostFunctions() = {
        {"TestPostMessage", TestPostMessage},
        {"TestSetCursorPos", TestSetCursorPos},
        {"TestSimulateDeviceReset", TestSimulateDeviceReset},
    };
    return RunApplication(argc, argv);
}
