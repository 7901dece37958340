#pragma once
// The script host as start-up builds it, for the unit tests and the benchmarks: a game folder of
// the given files becomes the working directory; the globals are made in start-up's order (the
// cue manager, the input manager, the texture cache, the registry, the game object); the sprite
// definitions and main.lua run. All of it goes again with the fixture, through ShutdownGlobals.
#include "tests/support/TestSupport.h"

#include <map>
#include <string>

class HostGlobals {
public:
    struct Options {
        bool runScripts = true;          // Init: the script functions, the sprite definitions, main.lua
        bool playIsIdOne = false;        // the ids start again, so the game object is 1 as in the program
        bool withResourceCache = false;  // texture loading; needs a drawing device for its textures
        bool withDevice = false;         // a headless window and drawing device, closed after the globals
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
    // The frame move's update with its safe point and the pending ignores, in OnFrameMove's order.
    static void Frame(float dt);

private:
    TempGame game_;
    bool device_ = false;
};
