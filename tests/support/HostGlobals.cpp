/*
 * Sets up the script globals around a temporary game folder, lets a test run Lua against them and
 * step frames, and takes them down again. The folder member is built before the constructor body,
 * so relative paths already resolve inside it when Init runs, and it is removed after the
 * destructor body has closed the globals and the device. Run, Global and Frame hold no state of
 * their own but work on the process-wide globals, so only one fixture can live at a time.
 */
#include "tests/support/HostGlobals.h"

#include "app/Globals.h"
#include "common/Screen.h"
#include "platform/Framework.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/InputManager.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"

#include <lua.hpp>

#include <cstdlib>

HostGlobals::HostGlobals(const std::map<std::string, std::string>& files) : HostGlobals(files, Options{}) {}

HostGlobals::HostGlobals(const std::map<std::string, std::string>& files, Options options)
    : game_(files), device_(options.withDevice) {
    if (device_) {
        // The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char name[] = "proscenium_host";
        char* argv[] = {name, nullptr};
        platform::Init(1, argv);
        platform::CreateWindow(u"host");
        platform::CreateDevice(kScreenWidth, kScreenHeight, true, nullptr, nullptr);
    }
    TheCueManager = new CueManager();
    TheInputManager = new InputManager();
    if (options.withResourceCache) TheResourceCache = new ResourceCache();
    TheScriptManager = new ScriptManager();
    if (options.playIsIdOne) LastObjectId = 0;
    ThePlay = new LuaPlay();
    TheScriptManager->Register(ThePlay);
    if (options.runScripts) TheScriptManager->Init();
}

HostGlobals::~HostGlobals() {
    // The textures go while the device still exists.
    ShutdownGlobals();
    if (device_) platform::Shutdown(0);
}

std::string HostGlobals::Run(const std::string& chunk) const {
    lua_State* L = TheScriptManager->luaState;
    if (!L) return "no Lua state";
    const int top = lua_gettop(L);
    std::string error;
    // The text is copied before lua_settop drops it from the stack; an error value that is neither
    // a string nor a number gives null and reads as "error".
    if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
    lua_settop(L, top);
    return error;
}

std::string HostGlobals::Global(const std::string& expression) const {
    lua_State* L = TheScriptManager->luaState;
    if (!L || luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0) return "error";
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

void HostGlobals::Frame(float dt) {
    if (ThePlay) ThePlay->Update(dt);
    FreeBuried();
    if (TheCueManager) TheCueManager->ApplyPendingIgnores();
}
