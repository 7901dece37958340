#pragma once
// The application framework: command line, window, device creation, main loop, timing and the
// framework's own key handling. One instance per process, so it is a set of free functions.
// Every call and every callback runs on the main thread.
#include "common/Screen.h"
#include "platform/Messages.h"
#include "platform/Rect.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the device offers; the acceptance callback reads it and records the texture limits.
struct DeviceCaps {
    bool postPixelShaderBlending = true;
    bool squareTexturesOnly = false;      // forced by PROSCENIUM_TEXTURE_LIMITS=square
    bool powerOfTwoTexturesOnly = false;  // forced by PROSCENIUM_TEXTURE_LIMITS=pow2
};

struct DeviceSettings {
    int width = kScreenWidth;
    int height = kScreenHeight;
    bool windowed = true;
    bool referenceRasterizer = false;
};

struct FrameworkCallbacks {
    std::function<void()> onCreateDevice;
    std::function<void()> onResetDevice;
    std::function<void()> onLostDevice;
    std::function<void()> onDestroyDevice;
    std::function<void(double timeSeconds, float dtSeconds)> onFrameMove;
    std::function<void(double timeSeconds, float dtSeconds)> onFrameRender;
    // Returns true when the message is consumed: the framework's own handling (Escape, Alt+Enter,
    // Pause, closing the window) is then skipped.
    std::function<bool(const Message&)> msgProc;
};

// The framework's options, written after '-' or '/', with an optional value after ':', case-insensitive.
struct CommandLine {
    bool windowed = true;
    int width = 0;  // 0: the size the program asks for
    int height = 0;
    std::optional<int> startX, startY;
    std::optional<double> constantFrameTime;  // seconds per frame instead of the timer
    int quitAfterFrame = 0;                   // 0: never
    bool noErrorMsgBoxes = false;
    bool automation = false;
    bool vsync = true;  // -forcevsync:0 turns it off
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);

void SetCallbacks(FrameworkCallbacks callbacks);
void SetCursorSettings(bool showCursorWhenFullScreen, bool clipCursorWhenFullScreen);

// Parses the command line and starts SDL's video.
void Init(int argc, char** argv);
const CommandLine& GetCommandLine();

// Creates the window; afterwards HasWindow() says whether one exists.
void CreateWindow(std::u16string_view title);
bool HasWindow();

// Creates the drawing device: the acceptance test, then the settings callback, then the device
// created and reset callbacks, all before it returns.
bool CreateDevice(int width, int height, bool windowed, const std::function<bool(const DeviceCaps&)>& accept,
                  const std::function<bool(DeviceSettings&)>& modifySettings);

// Dispatches pending messages, then moves and renders a frame and presents it, until the window has
// closed (the close button, CloseWindow, Escape, or -quitafterframe).
void MainLoop();
int GetExitCode();
// Releases the device through the lost and destroyed callbacks and closes the window.
void Shutdown(int exitCode);

// Passed to the window only when it differs from what the window shows.
void SetWindowText(std::u16string_view text);
std::u16string GetWindowText();

float GetFPS();
// Presenting waits for the display's vertical blank: with a device and a display, unless -forcevsync:0.
bool WaitsForVerticalSync();
double GetTime();
bool GetAutomation();
bool IsWindowed();
void ToggleFullScreen();
void DisplaySwitchingToREFWarning();

// Asks the window to close, as its close button does: posts the close message.
void CloseWindow();

// A display exists: modal boxes can be shown and the window can be seen.
bool HasDisplay();

// Finds a media file: the working directory first. The result is a native path.
std::optional<std::string> FindMediaFile(std::string_view name);

// The cursor in client coordinates of the logical 800 x 600 screen.
Point GetCursorPos();
void SetCursorPos(Point client);
void ShowCursor(bool show);  // an on/off switch

// The window's outer rectangle, its frame included, in client coordinates of the logical screen:
// (0, 0, 800, 600) for a window without a frame.
Rect GetWindowRect();
// Keeps the cursor inside the rectangle, an inverted one normalised; the positions read and set
// are held to it as well. nullopt frees the cursor, as Shutdown does.
void ClipCursor(std::optional<Rect> clip);

// Test hook: the device is lost and reset, as a real device loss would do it.
void SimulateDeviceLostAndReset();

}  // namespace platform
