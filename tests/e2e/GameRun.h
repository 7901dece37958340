#pragma once
// Runs the real binary headless on a copy of a game folder and collects what it wrote.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;        // -1: killed by a signal or timed out
    std::string out;          // standard output
    std::string err;          // standard error: the box lines
    std::filesystem::path folder;  // the copy the game ran in (kept for captured frames)
};

struct GameOptions {
    int frames = 5;
    double frameTime = 0.25;
    std::vector<std::string> extraArgs;
    std::map<std::string, std::string> env;  // added to SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy
    int timeoutSeconds = 120;
    bool testHost = false;  // the program with the test-only script functions
};

// Copies `gameFolder` to a fresh temporary folder and runs the program there.
GameRun RunGame(const std::filesystem::path& gameFolder, const GameOptions& options);

// A temporary game folder holding the given files (relative path -> contents).
std::filesystem::path MakeGame(const std::map<std::string, std::string>& files);
