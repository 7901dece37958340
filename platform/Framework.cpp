#include "platform/Framework.h"

#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/FrameworkInternal.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

namespace platform {
namespace {

using internal::kLogicalHeight;
using internal::kLogicalWidth;

struct Capture {
    std::set<long> frames;
    std::string folder;
};

struct FrameworkState {
    CommandLine commandLine;
    FrameworkCallbacks callbacks;
    bool showCursorWhenFullScreen = true;
    bool clipCursorWhenFullScreen = false;
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::u16string windowText;
    bool windowed = true;
    bool cursorWanted = true;
    bool cursorShown = true;  // SDL starts with the cursor shown
    bool closing = false;
    int exitCode = 0;
    Capture capture;
    std::optional<Rect> cursorClip;  // normalised

    uint64_t lastCounter = 0;
    double time = 0;
    bool timePaused = false;
    long frame = 0;
    // The frame rate is measured on the unpaused clock, which under -constantframetime is the
    // simulated one, so a headless run shows the same figures every time.
    double statsClock = 0;
    double statsSince = 0;
    int statsFrames = 0;
    float fps = 0;

    bool vsync = false;
    // Where the driver cannot wait for the vertical blank, the frame waits out the refresh period.
    std::chrono::steady_clock::duration refreshWait{};
    std::chrono::steady_clock::time_point nextPresent;
};

FrameworkState state;

std::string Lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void ApplyOption(CommandLine& line, const std::string& name, std::string_view value) {
    if (name == "windowed") {
        line.windowed = true;
    } else if (name == "fullscreen") {
        line.windowed = false;
    } else if (name == "width" || name == "height") {
        const auto size = ParseNumber<int>(value);
        if (size && *size > 0) (name == "width" ? line.width : line.height) = *size;
    } else if (name == "startx") {
        if (const auto x = ParseNumber<int>(value)) line.startX = x;
    } else if (name == "starty") {
        if (const auto y = ParseNumber<int>(value)) line.startY = y;
    } else if (name == "constantframetime") {
        const auto seconds = ParseNumber<double>(value);
        if (seconds && std::isfinite(*seconds) && *seconds >= 0) line.constantFrameTime = seconds;
    } else if (name == "quitafterframe") {
        const auto frame = ParseNumber<int>(value);
        if (frame && *frame >= 0) line.quitAfterFrame = *frame;
    } else if (name == "noerrormsgboxes") {
        line.noErrorMsgBoxes = true;
    } else if (name == "automation") {
        line.automation = true;
    } else if (name == "forcevsync") {
        const auto on = value.empty() ? std::optional<int>(1) : ParseNumber<int>(value);
        if (on) line.vsync = *on != 0;
    }
    // The device and statistics options (-adapter, -forceref, -nostats and the like) choose among
    // Direct3D devices and their statistics; with one GL device they change nothing.
}

Capture ParseCapture(const char* setting) {
    Capture capture;
    if (!setting) return capture;
    const std::string_view text(setting);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return capture;
    capture.folder = std::string(text.substr(colon + 1));
    std::string_view frames = text.substr(0, colon);
    while (!frames.empty()) {
        const size_t comma = std::min(frames.find(','), frames.size());
        if (const auto frame = ParseNumber<long>(frames.substr(0, comma))) capture.frames.insert(*frame);
        frames.remove_prefix(std::min(comma + 1, frames.size()));
    }
    return capture;
}

// Where the 800 x 600 logical screen lies in an area of the given size: as large as fits,
// centred, with bars on two sides when the proportions differ.
struct Box {
    int x = 0;
    int y = 0;
    int width = kLogicalWidth;
    int height = kLogicalHeight;
};

Box Letterbox(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Box box;
    if (static_cast<int64_t>(width) * kLogicalHeight > static_cast<int64_t>(height) * kLogicalWidth) {
        box.height = height;
        box.width = std::max(1, static_cast<int>(std::lround(height * double(kLogicalWidth) / kLogicalHeight)));
    } else {
        box.width = width;
        box.height = std::max(1, static_cast<int>(std::lround(width * double(kLogicalHeight) / kLogicalWidth)));
    }
    box.x = (width - box.width) / 2;
    box.y = (height - box.height) / 2;
    return box;
}

Box WindowBox() {
    int width = kLogicalWidth;
    int height = kLogicalHeight;
    if (state.window) SDL_GetWindowSize(state.window, &width, &height);
    return Letterbox(width, height);
}

Point LogicalToWindow(Point logical) {
    const Box box = WindowBox();
    return {box.x + static_cast<int>(std::floor((logical.x + 0.5) * box.width / kLogicalWidth)),
            box.y + static_cast<int>(std::floor((logical.y + 0.5) * box.height / kLogicalHeight))};
}

void UpdateViewport() {
    if (!state.window) return;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(state.window, &width, &height);
    const Box box = Letterbox(width, height);
    internal::SetViewport(box.x, height - box.y - box.height, box.width, box.height);
}

// Far beyond any desktop, and small enough that converting to window pixels cannot overflow.
constexpr int kFarPixels = 1 << 20;

// The point held to the cursor clip: the system cursor never leaves it, not even when placed.
Point HeldToClip(Point point) {
    if (!state.cursorClip) return point;
    const Rect& clip = *state.cursorClip;
    point.x = std::clamp(point.x, clip.left, std::max(clip.left, clip.right - 1));
    point.y = std::clamp(point.y, clip.top, std::max(clip.top, clip.bottom - 1));
    return point;
}

// SDL holds the real cursor only inside the window, so it gets the part of the clip that lies
// on the logical screen; the positions read and set are held to the whole clip all the same.
void ApplyCursorClip() {
    if (!state.window) return;
    if (!state.cursorClip) {
        SDL_SetWindowMouseRect(state.window, nullptr);
        return;
    }
    const Rect& clip = *state.cursorClip;
    const int left = std::clamp(clip.left, 0, kLogicalWidth - 1);
    const int top = std::clamp(clip.top, 0, kLogicalHeight - 1);
    const int right = std::clamp(clip.right - 1, left, kLogicalWidth - 1);
    const int bottom = std::clamp(clip.bottom - 1, top, kLogicalHeight - 1);
    const Point topLeft = LogicalToWindow({left, top});
    const Point bottomRight = LogicalToWindow({right, bottom});
    const SDL_Rect rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x + 1, bottomRight.y - topLeft.y + 1};
    SDL_SetWindowMouseRect(state.window, &rect);
}

void UpdateCursor() {
    if (!state.started) return;
    const bool show = state.cursorWanted && (state.windowed || state.showCursorWhenFullScreen);
    if (show == state.cursorShown) return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    state.cursorShown = show;
}

void ApplyWindowMode() {
    SDL_SetWindowFullscreen(state.window, state.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowGrab(state.window, !state.windowed && state.clipCursorWhenFullScreen ? SDL_TRUE : SDL_FALSE);
    UpdateCursor();
    UpdateViewport();
    // The window's pixels per logical pixel may have changed.
    ApplyCursorClip();
}

void Call(const std::function<void()>& callback) {
    if (callback) callback();
}

void Dispatch(const Message& message);

// What the framework does with a message that the program's message callback left alone.
void HandleByDefault(const Message& message) {
    const bool firstPress = (message.lParam & (int64_t{1} << 30)) == 0;
    if (message.msg == msg::Close) {
        state.closing = true;
    } else if (message.msg == msg::KeyDown && message.wParam == vk::Escape) {
        Dispatch({msg::Close, 0, 0});
    } else if (message.msg == msg::KeyDown && message.wParam == vk::Pause && firstPress) {
        state.timePaused = !state.timePaused;
    } else if (message.msg == msg::SysKeyDown && message.wParam == vk::Return && firstPress) {
        ToggleFullScreen();
    }
}

void Dispatch(const Message& message) {
    const bool consumed = state.callbacks.msgProc && state.callbacks.msgProc(message);
    if (!consumed) HandleByDefault(message);
}

// Messages posted while these are handled wait for the next round, so a callback that posts on
// every message cannot hold off the next frame.
void DispatchMessages() {
    internal::TranslatePendingEvents();
    internal::PollSockets();
    for (size_t pending = internal::PendingMessageCount(); pending > 0 && !state.closing; --pending) {
        Dispatch(internal::TakeMessage());
    }
}

float AdvanceTime() {
    const uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - state.lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    state.lastCounter = now;
    if (state.commandLine.constantFrameTime) elapsed = *state.commandLine.constantFrameTime;
    state.statsClock += elapsed;
    const double dt = state.timePaused ? 0.0 : elapsed;
    state.time += dt;
    return static_cast<float>(dt);
}

void UpdateFrameStats() {
    ++state.statsFrames;
    const double span = state.statsClock - state.statsSince;
    if (span < 1.0) return;
    state.fps = static_cast<float>(state.statsFrames / span);
    state.statsSince = state.statsClock;
    state.statsFrames = 0;
}

void CaptureFrameIfAsked() {
    if (state.capture.frames.count(state.frame) == 0 || !device::Exists()) return;
    device::FrameImage frame = device::CaptureFrame();
    const Image image{frame.width, frame.height, std::move(frame.pixels)};
    std::error_code error;
    std::filesystem::create_directories(state.capture.folder, error);
    const std::string path = state.capture.folder + "/frame-" + std::to_string(state.frame) + ".png";
    if (!SavePng(image, path)) std::fprintf(stderr, "Could not write the captured frame %s\n", path.c_str());
}

// Presents wait for the vertical blank with a display unless -forcevsync:0 says otherwise; headless
// runs never wait. Where the driver cannot set the swap interval (Xvfb's cannot), each frame waits
// out the display's refresh period instead, so a game does not spin at hundreds of frames a second.
void StartVerticalSync() {
    state.vsync = state.commandLine.vsync && HasDisplay();
    state.refreshWait = {};
    const bool swapWaits = SDL_GL_SetSwapInterval(state.vsync ? 1 : 0) == 0;
    if (!state.vsync || swapWaits) return;
    SDL_DisplayMode mode{};
    const bool known = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(state.window), &mode) == 0;
    const int rate = known && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    state.refreshWait =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    state.nextPresent = std::chrono::steady_clock::now();
}

// After a late frame the next one waits a whole period again rather than hurrying to catch up.
void WaitForRefresh() {
    if (state.refreshWait == std::chrono::steady_clock::duration::zero()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < state.nextPresent) std::this_thread::sleep_until(state.nextPresent);
    state.nextPresent = std::max(state.nextPresent, now) + state.refreshWait;
}

void RunFrame() {
    const float dt = AdvanceTime();
    UpdateViewport();
    if (state.callbacks.onFrameMove) state.callbacks.onFrameMove(state.time, dt);
    if (state.callbacks.onFrameRender) state.callbacks.onFrameRender(state.time, dt);
    ++state.frame;
    CaptureFrameIfAsked();
    WaitForRefresh();
    SDL_GL_SwapWindow(state.window);
    UpdateFrameStats();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (const std::string& arg : args) {
        if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) continue;
        const std::string_view body = std::string_view(arg).substr(1);
        const size_t colon = body.find(':');
        const std::string name = Lowercase(body.substr(0, colon));
        const std::string_view value = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
        ApplyOption(line, name, value);
    }
    return line;
}

void SetCallbacks(FrameworkCallbacks callbacks) { state.callbacks = std::move(callbacks); }

void SetCursorSettings(bool showCursorWhenFullScreen, bool clipCursorWhenFullScreen) {
    state.showCursorWhenFullScreen = showCursorWhenFullScreen;
    state.clipCursorWhenFullScreen = clipCursorWhenFullScreen;
    if (state.window) ApplyWindowMode();
}

void Init(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; argv && i < argc; ++i) {
        if (argv[i]) args.emplace_back(argv[i]);
    }
    state.commandLine = ParseCommandLine(args);
    state.capture = ParseCapture(std::getenv("PROSCENIUM_CAPTURE"));
    state.closing = false;
    state.exitCode = 0;
    state.time = 0;
    state.timePaused = false;
    state.frame = 0;
    state.statsClock = state.statsSince = 0;
    state.statsFrames = 0;
    state.fps = 0;
    if (!state.started) {
        // The window's close button arrives as its own event; a quit event then means a signal.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        state.started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
        if (!state.started) std::fprintf(stderr, "Could not start the video system: %s\n", SDL_GetError());
        // Video and the GL library stay loaded until the process ends: Mesa's driver, once unloaded,
        // leaves behind what it allocated at load time, once per window when tests make many.
        if (state.started) SDL_GL_LoadLibrary(nullptr);
    }
    internal::ResetInput();
}

const CommandLine& GetCommandLine() { return state.commandLine; }

void CreateWindow(std::u16string_view title) {
    state.windowText = std::u16string(title);
    if (!state.started || state.window) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const CommandLine& line = state.commandLine;
    const int x = line.startX.value_or(SDL_WINDOWPOS_CENTERED);
    const int y = line.startY.value_or(SDL_WINDOWPOS_CENTERED);
    const int width = line.width > 0 ? line.width : kLogicalWidth;
    const int height = line.height > 0 ? line.height : kLogicalHeight;
    state.window = SDL_CreateWindow(Utf16ToUtf8(title).c_str(), x, y, width, height, SDL_WINDOW_OPENGL);
    if (!state.window) {
        std::fprintf(stderr, "Could not create the window: %s\n", SDL_GetError());
        return;
    }
    state.windowed = true;
    SDL_StartTextInput();
}

bool HasWindow() { return state.window != nullptr; }

bool CreateDevice(int width, int height, bool windowed, const std::function<bool(const DeviceCaps&)>& accept,
                  const std::function<bool(DeviceSettings&)>& modifySettings) {
    if (!state.window || state.context) return state.context != nullptr;
    DeviceCaps caps;
    if (const char* limits = std::getenv("PROSCENIUM_TEXTURE_LIMITS")) {
        caps.squareTexturesOnly = std::strstr(limits, "square") != nullptr;
        caps.powerOfTwoTexturesOnly = std::strstr(limits, "pow2") != nullptr;
    }
    if (accept && !accept(caps)) return false;
    const CommandLine& line = state.commandLine;
    DeviceSettings settings{line.width > 0 ? line.width : width, line.height > 0 ? line.height : height,
                            windowed && line.windowed, false};
    if (modifySettings && !modifySettings(settings)) return false;

    SDL_SetWindowSize(state.window, std::max(settings.width, 1), std::max(settings.height, 1));
    state.windowed = settings.windowed;
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) {
        std::fprintf(stderr, "Could not create the OpenGL context: %s\n", SDL_GetError());
        return false;
    }
    StartVerticalSync();
    internal::DeviceCreated();
    ApplyWindowMode();
    Call(state.callbacks.onCreateDevice);
    Call(state.callbacks.onResetDevice);
    return true;
}

void MainLoop() {
    if (!state.window) return;
    state.lastCounter = SDL_GetPerformanceCounter();
    while (!state.closing) {
        DispatchMessages();
        if (state.closing) break;
        RunFrame();
        if (state.commandLine.quitAfterFrame > 0 && state.frame >= state.commandLine.quitAfterFrame) break;
    }
}

int GetExitCode() { return state.exitCode; }

void Shutdown(int exitCode) {
    state.exitCode = exitCode;
    if (state.context) {
        Call(state.callbacks.onLostDevice);
        Call(state.callbacks.onDestroyDevice);
        internal::DeviceDestroyed();
        SDL_GL_DeleteContext(state.context);
        state.context = nullptr;
        state.vsync = false;
        state.refreshWait = {};
    }
    ClipCursor(std::nullopt);
    if (state.window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
    }
}

void SetWindowText(std::u16string_view text) {
    if (text == state.windowText) return;
    state.windowText = std::u16string(text);
    if (state.window) SDL_SetWindowTitle(state.window, Utf16ToUtf8(text).c_str());
}

std::u16string GetWindowText() { return state.windowText; }

float GetFPS() { return state.fps; }
bool WaitsForVerticalSync() { return state.vsync; }
double GetTime() { return state.time; }
bool GetAutomation() { return state.commandLine.automation; }
bool IsWindowed() { return state.windowed; }

// A switch of the window mode counts as a device reset: the program's lost and reset callbacks
// run around it, so it rebuilds what it keeps on the device as after any reset.
void ToggleFullScreen() {
    if (!state.window) return;
    const bool device = state.context != nullptr;
    if (device) Call(state.callbacks.onLostDevice);
    state.windowed = !state.windowed;
    ApplyWindowMode();
    if (device) Call(state.callbacks.onResetDevice);
}

void DisplaySwitchingToREFWarning() {
    ShowMessageBox("Proscenium",
                   "Switching to the reference rasterizer, a software device that draws correctly but slowly.");
}

void CloseWindow() { PostMessage({msg::Close, 0, 0}); }

bool HasDisplay() {
    if (!state.window) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

std::optional<std::string> FindMediaFile(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (FileExists(name)) return NativePath(name);
    // Then beside the executable, where an installed program keeps its media.
    if (char* base = SDL_GetBasePath()) {
        const std::string candidate = std::string(base) + std::string(name);
        SDL_free(base);
        if (FileExists(candidate)) return NativePath(candidate);
    }
    return std::nullopt;
}

Point GetCursorPos() {
    if (!state.window) return {};
    int x = 0;
    int y = 0;
    if (SDL_GetMouseFocus() == state.window || !HasDisplay()) {
        SDL_GetMouseState(&x, &y);
    } else {
        // Outside the window the position keeps going, past the edges, in the window's coordinates.
        int windowX = 0;
        int windowY = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(state.window, &windowX, &windowY);
        x -= windowX;
        y -= windowY;
    }
    return HeldToClip(internal::WindowToLogical(x, y));
}

void SetCursorPos(Point client) {
    if (!state.window) return;
    const Point held = HeldToClip(client);
    const Point position =
        LogicalToWindow({std::clamp(held.x, -kFarPixels, kFarPixels), std::clamp(held.y, -kFarPixels, kFarPixels)});
    SDL_WarpMouseInWindow(state.window, position.x, position.y);
}

Rect GetWindowRect() {
    int width = kLogicalWidth;
    int height = kLogicalHeight;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (state.window) {
        SDL_GetWindowSize(state.window, &width, &height);
        // Drivers without a window frame (offscreen) fail and leave the borders 0.
        SDL_GetWindowBordersSize(state.window, &top, &left, &bottom, &right);
    }
    const Point topLeft = internal::WindowToLogical(-left, -top);
    const Point bottomRight = internal::WindowToLogical(width + right, height + bottom);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void ClipCursor(std::optional<Rect> clip) {
    if (clip) {
        if (clip->left > clip->right) std::swap(clip->left, clip->right);
        if (clip->top > clip->bottom) std::swap(clip->top, clip->bottom);
    }
    state.cursorClip = clip;
    ApplyCursorClip();
}

void ShowCursor(bool show) {
    state.cursorWanted = show;
    UpdateCursor();
}

void SimulateDeviceLostAndReset() {
    if (!state.context) return;
    Call(state.callbacks.onLostDevice);
    Call(state.callbacks.onResetDevice);
}

namespace internal {

uint32_t WindowId() { return state.window ? SDL_GetWindowID(state.window) : 0; }

Point WindowToLogical(int windowX, int windowY) {
    const Box box = WindowBox();
    return {static_cast<int>(std::floor((windowX - box.x) * double(kLogicalWidth) / box.width)),
            static_cast<int>(std::floor((windowY - box.y) * double(kLogicalHeight) / box.height))};
}

}  // namespace internal
}  // namespace platform
