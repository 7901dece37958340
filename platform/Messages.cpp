/*
 * Turns SDL events into Windows-style messages and tracks the key and mouse state those messages
 * imply. TranslatePendingEvents drains SDL's queue through Translate, whose helpers append to
 * state.queue; PostMessage appends to the same queue. TakeMessage removes the oldest message and
 * records its effect on the key tables before handing it over. So IsKeyDown and IsKeyToggled
 * follow the messages taken so far, not the ones still waiting. The mutex covers the queue alone;
 * the rest of the state belongs to the thread that translates and takes messages.
 */
#include "platform/Messages.h"

#include "platform/FrameworkInternal.h"
#include "platform/InputTranslation.h"
#include "platform/Text.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <mutex>

namespace platform {
namespace {

constexpr int kXButton1Key = 0x05;
constexpr int kXButton2Key = 0x06;

struct InputState {
    // Posting is the one entry that other threads (speech, sockets) may reach.
    std::mutex queueMutex;
    // The only member guarded by queueMutex.
    std::deque<Message> queue;
    // Indexed by virtual-key code, mouse buttons included, and changed as messages are taken.
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    uint32_t heldButtons = 0;  // mk:: flags of the buttons as the button events left them
    input::DoubleClickTracker clicks;
    // Set by TranslateKey and read by TranslateText, because SDL's text events carry no key data.
    int64_t lastKeyLParam = 1;  // characters carry the lParam of the key that typed them
    bool captured = false;
};

InputState state;

void Queue(const Message& message) {
    const std::lock_guard lock(state.queueMutex);
    state.queue.push_back(message);
}

// Overwrites the three lock entries with SDL's current state, since presses counted here miss
// changes made elsewhere. Other keys' toggles stay as they are.
void ReadLockKeys() {
    const SDL_Keymod mod = SDL_GetModState();
    state.toggled[vk::Capital] = (mod & KMOD_CAPS) != 0;
    state.toggled[vk::NumLock] = (mod & KMOD_NUM) != 0;
    state.toggled[vk::Scroll] = (mod & KMOD_SCROLL) != 0;
}

// Buttons come from heldButtons, modifiers from SDL at the moment of translation. Left button with
// Shift gives 0x0001 | 0x0004 = 0x0005.
uint32_t MouseKeyFlags() {
    const SDL_Keymod mod = SDL_GetModState();
    uint32_t flags = state.heldButtons;
    if (mod & KMOD_SHIFT) flags |= mk::Shift;
    if (mod & KMOD_CTRL) flags |= mk::Control;
    return flags;
}

// Coordinates left of or above the origin survive the packing: logical (-1, 5) becomes 0x0005FFFF,
// and LowWordSigned reads -1 back.
int64_t LogicalLParam(int windowX, int windowY) {
    const Point point = internal::WindowToLogical(windowX, windowY);
    return MakeLParam(point.x, point.y);
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    input::KeyEvent event;
    event.usage = key.keysym.scancode;
    event.layoutKey = key.keysym.sym;
    event.down = key.type == SDL_KEYDOWN;
    event.repeat = key.repeat != 0;
    event.alt = (key.keysym.mod & KMOD_ALT) != 0;
    event.ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    event.numLock = (key.keysym.mod & KMOD_NUM) != 0;
    const std::vector<Message> messages = input::KeyMessages(event);
    // Releases leave the value alone, so a character typed while another key comes up still
    // carries a press. KeyMessages may return nothing, hence the empty test before front().
    if (event.down && !messages.empty()) state.lastKeyLParam = messages.front().lParam;
    for (const Message& message : messages) Queue(message);
}

void TranslateText(const SDL_TextInputEvent& text) {
    // Alt with a key is a system key and types nothing; AltGr (right Alt) does type.
    const SDL_Keymod mod = SDL_GetModState();
    if ((mod & KMOD_LALT) && !(mod & KMOD_CTRL)) return;
    // A character beyond 16 bits becomes two Char messages, a surrogate pair: U+1F600 arrives as
    // 0xD83D, then 0xDE00.
    for (const char16_t unit : Utf8ToUtf16(text.text)) Queue({msg::Char, unit, state.lastKeyLParam});
}

struct ButtonMessages {
    uint32_t down = 0;
    uint32_t up = 0;
    uint32_t doubleClick = 0;
    uint32_t flag = 0;
    uint64_t xButton = 0;  // the high word of wParam for the X buttons
};

// The X buttons share their three messages and differ only in flag and xButton. An unknown button
// gives all zeros, which TranslateButton recognises by flag == 0.
ButtonMessages MessagesForButton(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return {msg::LButtonDown, msg::LButtonUp, msg::LButtonDblClk, mk::LButton, 0};
        case SDL_BUTTON_RIGHT: return {msg::RButtonDown, msg::RButtonUp, msg::RButtonDblClk, mk::RButton, 0};
        case SDL_BUTTON_MIDDLE: return {msg::MButtonDown, msg::MButtonUp, msg::MButtonDblClk, mk::MButton, 0};
        case SDL_BUTTON_X1: return {msg::XButtonDown, msg::XButtonUp, msg::XButtonDblClk, mk::XButton1, 1};
        case SDL_BUTTON_X2: return {msg::XButtonDown, msg::XButtonUp, msg::XButtonDblClk, mk::XButton2, 2};
        default: return {};
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
    const ButtonMessages messages = MessagesForButton(button.button);
    if (messages.flag == 0) return;
    uint32_t message = messages.up;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        // Updated before MouseKeyFlags reads it below, so a press includes its own button in
        // wParam and a release does not.
        state.heldButtons |= messages.flag;
        // A double click replaces the second down message: the sequence is down, up, double click,
        // up.
        const bool doubleClick = state.clicks.Press(button.button, button.timestamp, button.x, button.y);
        message = doubleClick ? messages.doubleClick : messages.down;
    } else {
        state.heldButtons &= ~messages.flag;
    }
    // X2 pressed alone gives (2 << 16) | 0x0040 = 0x00020040.
    Queue({message, (messages.xButton << 16) | MouseKeyFlags(), LogicalLParam(button.x, button.y)});
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel) {
    float notches = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    // Half a notch gives 60. The clamp keeps a huge scroll from wrapping round in the 16-bit word
    // and changing direction.
    const long delta = std::clamp(std::lround(notches * 120.0f), -32768L, 32767L);
    if (delta == 0) return;
    // Narrowed to 16 bits first, so that a negative delta does not spread its sign over the upper
    // bits of wParam: -120 becomes 0xFF88.
    const uint64_t high = static_cast<uint16_t>(static_cast<int16_t>(delta));
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    Queue({msg::MouseWheel, (high << 16) | MouseKeyFlags(), LogicalLParam(x, y)});
}

// Unlike ForOurWindow, this requires an exact window id, so 0 is not accepted.
void TranslateWindowEvent(const SDL_WindowEvent& window) {
    if (window.windowID != internal::WindowId()) return;
    switch (window.event) {
        case SDL_WINDOWEVENT_CLOSE: Queue({msg::Close, 0, 0}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The lock keys may have changed while another window had the keyboard.
            ReadLockKeys();
            Queue({msg::ActivateApp, 1, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Queue({msg::ActivateApp, 0, 0}); break;
        case SDL_WINDOWEVENT_MOVED: Queue({msg::Move, 0, MakeLParam(window.data1, window.data2)}); break;
        // SDL sends this for size changes made by the program as well as by the user. The size is
        // passed on as SDL gives it, without WindowToLogical.
        case SDL_WINDOWEVENT_SIZE_CHANGED: Queue({msg::Size, 0, MakeLParam(window.data1, window.data2)}); break;
        default: break;
    }
}

// SDL uses id 0 for input that arrives while no window has the focus.
bool ForOurWindow(uint32_t windowId) { return windowId == 0 || windowId == internal::WindowId(); }

void Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ForOurWindow(event.key.windowID)) TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (ForOurWindow(event.text.windowID)) TranslateText(event.text);
            break;
        case SDL_MOUSEMOTION:
            if (ForOurWindow(event.motion.windowID)) {
                Queue({msg::MouseMove, MouseKeyFlags(), LogicalLParam(event.motion.x, event.motion.y)});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ForOurWindow(event.button.windowID)) TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            if (ForOurWindow(event.wheel.windowID)) TranslateWheel(event.wheel);
            break;
        case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
        // Only a signal or the system asks to quit: closing the window sends its own event.
        case SDL_QUIT: Queue({msg::Close, 0, 0}); break;
        default: break;
    }
}

// A double click counts as a press, since it stands in for the down message.
void RecordButtonState(const Message& message) {
    switch (message.msg) {
        case msg::LButtonDown:
        case msg::LButtonDblClk: state.down[vk::LButton] = true; break;
        case msg::LButtonUp: state.down[vk::LButton] = false; break;
        case msg::RButtonDown:
        case msg::RButtonDblClk: state.down[vk::RButton] = true; break;
        case msg::RButtonUp: state.down[vk::RButton] = false; break;
        case msg::MButtonDown:
        case msg::MButtonDblClk: state.down[vk::MButton] = true; break;
        case msg::MButtonUp: state.down[vk::MButton] = false; break;
        case msg::XButtonDown:
        case msg::XButtonDblClk:
        case msg::XButtonUp: {
            const bool down = message.msg != msg::XButtonUp;
            // The high word tells the X buttons apart: wParam 0x00020040 gives 2, which is
            // kXButton2Key.
            const uint64_t which = (message.wParam >> 16) & 0xFFFF;
            if (which == 1) state.down[kXButton1Key] = down;
            if (which == 2) state.down[kXButton2Key] = down;
            break;
        }
        default: break;
    }
}

void RecordKeyState(const Message& message) {
    // The mask keeps posted messages with any wParam inside the 256-entry tables.
    const size_t key = message.wParam & 0xFF;
    switch (message.msg) {
        case msg::KeyDown:
        case msg::SysKeyDown:
            // A key toggles on each press, not on its auto-repeats.
            if (!state.down[key]) state.toggled[key] = !state.toggled[key];
            // Set after the toggle test, which takes an already set flag for an auto-repeat.
            state.down[key] = true;
            break;
        case msg::KeyUp:
        case msg::SysKeyUp: state.down[key] = false; break;
        default: RecordButtonState(message); break;
    }
}

bool ValidKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

}  // namespace

void PostMessage(const Message& message) { Queue(message); }

bool IsKeyDown(int virtualKey) { return ValidKey(virtualKey) && state.down[virtualKey]; }
bool IsKeyToggled(int virtualKey) { return ValidKey(virtualKey) && state.toggled[virtualKey]; }

void SetMouseCapture(bool captured) {
    // Repeated calls do nothing, so each release queues a single CaptureChanged.
    if (captured == state.captured) return;
    state.captured = captured;
    // Drivers without capture (offscreen) refuse; the messages then simply stop at the window edge.
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
    if (!captured) Queue({msg::CaptureChanged, 0, 0});
}

bool HasMouseCapture() { return state.captured; }

std::optional<std::u16string> GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::u16string result = Utf8ToUtf16(text);
    // SDL allocated the text and the caller must free it, after the conversion has read it.
    SDL_free(text);
    return result;
}

bool SetClipboardText(std::u16string_view text) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

namespace internal {

void ResetInput() {
    {
        const std::lock_guard lock(state.queueMutex);
        state.queue.clear();
    }
    state.down.fill(false);
    state.toggled.fill(false);
    // Must follow the fill, which would otherwise wipe the lock states just read.
    ReadLockKeys();
    state.heldButtons = 0;
    state.clicks.Reset();
    state.lastKeyLParam = 1;
    state.captured = false;
}

// Only fills the queue; one SDL event may yield no message, one or several.
void TranslatePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Translate(event);
}

// A snapshot: another thread may post as soon as the lock is released.
size_t PendingMessageCount() {
    const std::lock_guard lock(state.queueMutex);
    return state.queue.size();
}

// The queue must not be empty, so check PendingMessageCount first.
Message TakeMessage() {
    Message message;
    {
        const std::lock_guard lock(state.queueMutex);
        message = state.queue.front();
        state.queue.pop_front();
    }
    // Runs before the caller sees the message, so a KeyDown handler already finds its key down.
    RecordKeyState(message);
    return message;
}

}  // namespace internal
}  // namespace platform
