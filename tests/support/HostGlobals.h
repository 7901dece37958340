#pragma once
// The script host as start-up builds it, for the unit tests and the benchmarks: a game folder of
// the given files (and, unless given, the minimal audio settings and a white "default" overlay)
// becomes the working directory; start-up's own code makes the services (CreateServices) and runs
// the sprite definitions and main.lua (RunStartScripts). All of it goes again with the fixture,
// through ShutdownGlobals. The mouse cursor and the GUI manager, made before start-up in the
// program, are left to the tests.
#include "tests/support/TestSupport.h"

#include <map>
#include <string>

class HostGlobals {
public:
    struct Options {
        bool runScripts = true;    // the script functions, the sprite definitions, main.lua
        bool playIsIdOne = false;  // the ids start again, so the game object is 1 as in the program
        bool withDevice = false;   // a headless window and drawing device (textures), closed after the globals
    };
    explicit HostGlobals(const std::map<std::string, std::string>& files);
    HostGlobals(const std::map<std::string, std::string>& files, Options options);
    ~HostGlobals();
    HostGlobals(const HostGlobals&) = delete;
    HostGlobals& operator=(const HostGlobals&) = delete;

    // Runs a chunk of Lua; "" on success, the error text otherwise.
    std::string Run(const std::string& chunk) const;
    // tostring(expression), or "error" when it fails.
    std::string Global(const std::string& expression) const;
    // The frame move's update of the game (UpdateGame): the update, the safe point, the audio
    // work and markers, the pending ignores.
    static void Frame(float dt);

private:
    TempGame game_;
    bool device_ = false;
};
