#pragma once
// Runs the real binary headless on a copy of a game folder and collects what it wrote.
#include "platform/Image.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct GameRun {
    int exitCode = -1;             // -1: killed by a signal or timed out
    std::string out;               // standard output
    std::string err;               // standard error: the box lines
    std::filesystem::path folder;  // the copy the game ran in (kept for captured frames)
    long peakResidentKb = 0;       // the program's peak resident memory
};

struct GameOptions {
    int frames = 5;
    double frameTime = 0.25;
    std::vector<std::string> extraArgs;
    std::map<std::string, std::string> env;  // added to SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy
    std::vector<std::string> fifos;          // relative paths made FIFOs in the copy: whoever opens one waits
    int timeoutSeconds = 120;
    bool testHost = false;  // the program with the test-only script functions
    // A command line the program runs under: the program and its arguments are appended to it.
    std::vector<std::string> wrapper;
};

// Copies `gameFolder` (links as links) to a fresh temporary folder and runs the program there.
GameRun RunGame(const std::filesystem::path& gameFolder, const GameOptions& options);

// A run with the frames of the given numbers captured (PROSCENIUM_CAPTURE) and loaded. The game
// folder, its copy and the shots are removed afterwards.
struct CapturedRun {
    GameRun run;
    std::map<int, platform::Image> frames;
};
CapturedRun RunCapturing(const std::filesystem::path& game, int frames, const std::vector<int>& capture,
                         bool testHost = false);
// 0 when the frame was not captured.
uint32_t PixelAt(const CapturedRun& captured, int frame, int x, int y);

// Lua that a game's main script can start with: a global process (id 2) counts the frames and
// runs `at[n]` in frame n, before the active scene, and `report(name)` makes a cue handler that
// prints the frame, the cue's name and its values.
extern const char* const kFrameCounterLua;

// A game running in the background, for tests that run several at once.
struct StartedGame {
    int pid = -1;
    std::filesystem::path folder;  // the copy it runs in
    std::chrono::steady_clock::time_point deadline;
};
// As RunGame, but returns once the program has started.
StartedGame StartGame(const std::filesystem::path& gameFolder, const GameOptions& options);
// What the game has written to standard output so far. A script that wants its lines seen while
// it runs makes its output line-buffered: io.stdout:setvbuf("line").
std::string OutputSoFar(const StartedGame& game);
// Waits until the output holds `text`; false when the game ended or `seconds` passed first.
bool WaitForOutput(const StartedGame& game, const std::string& text, int seconds = 30);
// Waits for the game to end (killing it at its deadline) and collects what it wrote.
GameRun WaitForGame(const StartedGame& game);

// A temporary game folder holding the given files (relative path -> contents).
std::filesystem::path MakeGame(const std::map<std::string, std::string>& files);

// Writes the minimal audio settings file, Resources/Audio/AudioMain.xgs, made by the bank builder:
// a game without it does not start.
bool SaveAudioSettings(const std::filesystem::path& game);

// Writes a PNG of one ARGB colour, making its folders; false when it could not be written.
bool SaveSolidPng(const std::filesystem::path& file, int width, int height, uint32_t color);

// The colours test images and expected pixels are made of.
namespace test_colors {
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kCyan = 0xFF00FFFF;
}  // namespace test_colors
