/*
 * Brings the program's globals up over a temporary game folder and takes them down again in
 * reverse. The folder is completed first, then the optional device, then the services and the
 * start scripts, because the later steps use what the earlier ones made. Run and Global then work
 * on the script manager's Lua state that this leaves behind.
 */
#include "tests/support/HostGlobals.h"

#include "app/Application.h"
#include "app/Callbacks.h"
#include "app/Globals.h"
#include "common/Screen.h"
#include "platform/Framework.h"
#include "platform/Image.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"
#include "tools/BankBuilder.h"

#include <lua.hpp>

#include <cstdlib>
#include <filesystem>

namespace {

// Start-up ends without the audio settings, so a game that brings none gets the minimal ones.
std::map<std::string, std::string> WithAudioSettings(std::map<std::string, std::string> files) {
    const std::string path = "Resources/Audio/AudioMain.xgs";
    if (files.count(path) == 0) {
        // When the settings cannot be built, the map stays without the file and start-up sees a
        // game that has none.
        const auto settings = banks::BuildSettings(banks::MinimalSettings());
        if (settings) files[path] = std::string(settings->begin(), settings->end());
    }
    return files;
}

// Every game ships a plain white overlay for its fades; without one the first scene drawn shows a box.
void AddDefaultOverlay(const std::filesystem::path& game) {
    const std::filesystem::path path = game / "Resources/Sprites/Overlay/default.png";
    // An overlay among the given files wins, so this must come after the game folder has been
    // written.
    if (std::filesystem::exists(path)) return;
    std::filesystem::create_directories(path.parent_path());
    platform::SavePng({1, 1, {0xFFFFFFFF}}, path.string());
}

}  // namespace

HostGlobals::HostGlobals(const std::map<std::string, std::string>& files) : HostGlobals(files, Options{}) {}

HostGlobals::HostGlobals(const std::map<std::string, std::string>& files, Options options)
    : game_(WithAudioSettings(files)), device_(options.withDevice) {
    AddDefaultOverlay(game_.Folder());
    if (device_) {
        // The last argument of 0 keeps a video driver already set in the environment. SDL reads
        // the variable as it starts, so it has to be set before Init.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char name[] = "proscenium_host";
        char* argv[] = {name, nullptr};
        platform::Init(1, argv);
        platform::CreateWindow(u"host");
        platform::CreateDevice(kScreenWidth, kScreenHeight, true, nullptr, nullptr);
    }
    // The reset comes before CreateServices so that objects made there already count from the new
    // start.
    if (options.playIsIdOne) LastObjectId = 0;
    if (CreateServices() && options.runScripts) RunStartScripts();
}

// The members are destroyed after this body, so the game folder is still the working directory
// while the globals shut down.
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
    // The message belongs to Lua, so it is copied before the stack is cut back. An error value
    // that is neither string nor number gives a null pointer and becomes "error".
    if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error";
    lua_settop(L, top);
    return error;
}

std::string HostGlobals::Global(const std::string& expression) const {
    lua_State* L = TheScriptManager->luaState;
    // The wrapping lets a test ask for a plain expression: "1 + 1" runs as "return tostring(1 +
    // 1)" and gives "2", and an unset global gives "nil".
    if (!L || luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0) return "error";
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

void HostGlobals::Frame(float dt) { UpdateGame(dt); }
