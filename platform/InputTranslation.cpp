/*
 * Turns one key event into the Windows-shaped messages a program would receive for it, and tells
 * double clicks from single presses. A key is first looked up by its position, then the layout may
 * replace its virtual key but not its scan code; the result decides between ordinary and system
 * messages, fills lParam and may add a control character. Key translation keeps no state, so the
 * caller supplies modifiers and Num Lock with each event. Only the double-click tracker remembers
 * anything, namely the last press.
 */
#include "platform/InputTranslation.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdlib>

namespace platform::input {
namespace {

// The extended flag tells apart keys that share a scan code: left and right Ctrl are both 0x1D,
// and Return and keypad Enter are both 0x1C.
struct PositionKey {
    SDL_Scancode usage;
    int virtualKey;
    int scanCode;
    bool extended;
};

// The keys that are read by position, with the virtual key a US layout gives them.
// clang-format off
constexpr PositionKey kPositionKeys[] = {
    {SDL_SCANCODE_A, 'A', 0x1E, false}, {SDL_SCANCODE_B, 'B', 0x30, false}, {SDL_SCANCODE_C, 'C', 0x2E, false},
    {SDL_SCANCODE_D, 'D', 0x20, false}, {SDL_SCANCODE_E, 'E', 0x12, false}, {SDL_SCANCODE_F, 'F', 0x21, false},
    {SDL_SCANCODE_G, 'G', 0x22, false}, {SDL_SCANCODE_H, 'H', 0x23, false}, {SDL_SCANCODE_I, 'I', 0x17, false},
    {SDL_SCANCODE_J, 'J', 0x24, false}, {SDL_SCANCODE_K, 'K', 0x25, false}, {SDL_SCANCODE_L, 'L', 0x26, false},
    {SDL_SCANCODE_M, 'M', 0x32, false}, {SDL_SCANCODE_N, 'N', 0x31, false}, {SDL_SCANCODE_O, 'O', 0x18, false},
    {SDL_SCANCODE_P, 'P', 0x19, false}, {SDL_SCANCODE_Q, 'Q', 0x10, false}, {SDL_SCANCODE_R, 'R', 0x13, false},
    {SDL_SCANCODE_S, 'S', 0x1F, false}, {SDL_SCANCODE_T, 'T', 0x14, false}, {SDL_SCANCODE_U, 'U', 0x16, false},
    {SDL_SCANCODE_V, 'V', 0x2F, false}, {SDL_SCANCODE_W, 'W', 0x11, false}, {SDL_SCANCODE_X, 'X', 0x2D, false},
    {SDL_SCANCODE_Y, 'Y', 0x15, false}, {SDL_SCANCODE_Z, 'Z', 0x2C, false},
    {SDL_SCANCODE_1, '1', 0x02, false}, {SDL_SCANCODE_2, '2', 0x03, false}, {SDL_SCANCODE_3, '3', 0x04, false},
    {SDL_SCANCODE_4, '4', 0x05, false}, {SDL_SCANCODE_5, '5', 0x06, false}, {SDL_SCANCODE_6, '6', 0x07, false},
    {SDL_SCANCODE_7, '7', 0x08, false}, {SDL_SCANCODE_8, '8', 0x09, false}, {SDL_SCANCODE_9, '9', 0x0A, false},
    {SDL_SCANCODE_0, '0', 0x0B, false},
    {SDL_SCANCODE_RETURN, vk::Return, 0x1C, false}, {SDL_SCANCODE_ESCAPE, vk::Escape, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, vk::Back, 0x0E, false}, {SDL_SCANCODE_TAB, vk::Tab, 0x0F, false},
    {SDL_SCANCODE_SPACE, vk::Space, 0x39, false}, {SDL_SCANCODE_MINUS, vk::OemMinus, 0x0C, false},
    {SDL_SCANCODE_EQUALS, vk::OemPlus, 0x0D, false}, {SDL_SCANCODE_LEFTBRACKET, vk::Oem4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, vk::Oem6, 0x1B, false}, {SDL_SCANCODE_BACKSLASH, vk::Oem5, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, vk::Oem5, 0x2B, false}, {SDL_SCANCODE_SEMICOLON, vk::Oem1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, vk::Oem7, 0x28, false}, {SDL_SCANCODE_GRAVE, vk::Oem3, 0x29, false},
    {SDL_SCANCODE_COMMA, vk::OemComma, 0x33, false}, {SDL_SCANCODE_PERIOD, vk::OemPeriod, 0x34, false},
    {SDL_SCANCODE_SLASH, vk::Oem2, 0x35, false}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, vk::Capital, 0x3A, false},
    {SDL_SCANCODE_F1, vk::F1, 0x3B, false}, {SDL_SCANCODE_F2, vk::F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, vk::F1 + 2, 0x3D, false}, {SDL_SCANCODE_F4, vk::F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, vk::F1 + 4, 0x3F, false}, {SDL_SCANCODE_F6, vk::F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, vk::F1 + 6, 0x41, false}, {SDL_SCANCODE_F8, vk::F1 + 7, 0x42, false},
    {SDL_SCANCODE_F9, vk::F1 + 8, 0x43, false}, {SDL_SCANCODE_F10, vk::F1 + 9, 0x44, false},
    {SDL_SCANCODE_F11, vk::F1 + 10, 0x57, false}, {SDL_SCANCODE_F12, vk::F1 + 11, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, vk::Snapshot, 0x37, true}, {SDL_SCANCODE_SCROLLLOCK, vk::Scroll, 0x46, false},
    {SDL_SCANCODE_PAUSE, vk::Pause, 0x45, false}, {SDL_SCANCODE_INSERT, vk::Insert, 0x52, true},
    {SDL_SCANCODE_HOME, vk::Home, 0x47, true}, {SDL_SCANCODE_PAGEUP, vk::Prior, 0x49, true},
    {SDL_SCANCODE_DELETE, vk::Delete, 0x53, true}, {SDL_SCANCODE_END, vk::End, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, vk::Next, 0x51, true}, {SDL_SCANCODE_RIGHT, vk::Right, 0x4D, true},
    {SDL_SCANCODE_LEFT, vk::Left, 0x4B, true}, {SDL_SCANCODE_DOWN, vk::Down, 0x50, true},
    {SDL_SCANCODE_UP, vk::Up, 0x48, true}, {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide, 0x35, true}, {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract, 0x4A, false}, {SDL_SCANCODE_KP_PLUS, vk::Add, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, vk::Return, 0x1C, true}, {SDL_SCANCODE_APPLICATION, vk::Apps, 0x5D, true},
    {SDL_SCANCODE_LCTRL, vk::Control, 0x1D, false}, {SDL_SCANCODE_LSHIFT, vk::Shift, 0x2A, false},
    {SDL_SCANCODE_LALT, vk::Menu, 0x38, false}, {SDL_SCANCODE_LGUI, vk::LWin, 0x5B, true},
    {SDL_SCANCODE_RCTRL, vk::Control, 0x1D, true}, {SDL_SCANCODE_RSHIFT, vk::Shift, 0x36, false},
    {SDL_SCANCODE_RALT, vk::Menu, 0x38, true}, {SDL_SCANCODE_RGUI, vk::RWin, 0x5C, true},
};
// clang-format on

struct KeypadKey {
    // These keys share scan codes with the navigation keys and are reported without the extended
    // flag. Keypad 7 without Num Lock therefore gives Home with 0x47 like the Home key, and only
    // the flag differs.
    SDL_Scancode usage;
    int numLockOn;
    int numLockOff;
    int scanCode;
};

constexpr int kClear = 0x0C;  // keypad 5 without Num Lock

// clang-format off
constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, vk::Numpad0, vk::Insert, 0x52},      {SDL_SCANCODE_KP_1, vk::Numpad0 + 1, vk::End, 0x4F},
    {SDL_SCANCODE_KP_2, vk::Numpad0 + 2, vk::Down, 0x50},    {SDL_SCANCODE_KP_3, vk::Numpad0 + 3, vk::Next, 0x51},
    {SDL_SCANCODE_KP_4, vk::Numpad0 + 4, vk::Left, 0x4B},    {SDL_SCANCODE_KP_5, vk::Numpad0 + 5, kClear, 0x4C},
    {SDL_SCANCODE_KP_6, vk::Numpad0 + 6, vk::Right, 0x4D},   {SDL_SCANCODE_KP_7, vk::Numpad0 + 7, vk::Home, 0x47},
    {SDL_SCANCODE_KP_8, vk::Numpad0 + 8, vk::Up, 0x48},      {SDL_SCANCODE_KP_9, vk::Numpad0 + 9, vk::Prior, 0x49},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal, vk::Delete, 0x53},
};
// clang-format on

// A layout that puts punctuation on a letter position (the comma where US has M) reports that
// punctuation's key, as Windows does.
int PunctuationKey(int32_t layoutKey) {
    // Zero means that the character has no punctuation key here, and the caller then keeps the key
    // of the position.
    switch (layoutKey) {
        case ';': return vk::Oem1;
        case '=': return vk::OemPlus;
        case ',': return vk::OemComma;
        case '-': return vk::OemMinus;
        case '.': return vk::OemPeriod;
        case '/': return vk::Oem2;
        case '`': return vk::Oem3;
        case '[': return vk::Oem4;
        case '\\': return vk::Oem5;
        case ']': return vk::Oem6;
        case '\'': return vk::Oem7;
        default: return 0;
    }
}

// The usage ids of the letters run without a gap from A to Z, so a range test is enough.
bool IsLetterPosition(int usage) { return usage >= SDL_SCANCODE_A && usage <= SDL_SCANCODE_Z; }

// Num Lock matters only for the keypad table. A position found nowhere gives a default KeyCode,
// whose virtual key 0 means that there is nothing to report.
KeyCode PositionKeyCode(int usage, bool numLock) {
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.usage == usage) return {numLock ? key.numLockOn : key.numLockOff, key.scanCode, false};
    }
    for (const PositionKey& key : kPositionKeys) {
        if (key.usage == usage) return {key.virtualKey, key.scanCode, key.extended};
    }
    // F13 to F24 are consecutive both as usage ids and as virtual keys, so the offset carries
    // over: F15 gives vk::F1 + 14. They get scan code 0.
    if (usage >= SDL_SCANCODE_F13 && usage <= SDL_SCANCODE_F24)
        return {vk::F1 + 12 + (usage - SDL_SCANCODE_F13), 0, false};
    return {};
}

// Returns 0 when the key types no control character. Ctrl changes what some keys type: Backspace
// gives 0x7F instead of 0x08, and Enter gives 0x0A instead of 0x0D.
int ControlCharacter(int virtualKey, bool ctrl, bool alt) {
    switch (virtualKey) {
        case vk::Back: return ctrl ? 0x7F : 0x08;
        case vk::Tab: return ctrl ? 0 : 0x09;
        case vk::Return: return ctrl ? 0x0A : 0x0D;
        case vk::Escape: return 0x1B;
        default: break;
    }
    // With Alt as well (AltGr arrives as Ctrl+Alt) the layout types a character of its own instead.
    if (ctrl && !alt && virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 1;
    return 0;
}

// lParam of key and character messages: repeat count 1, scan code, extended flag, Alt context,
// previous state and transition.
int64_t KeyLParam(const KeyCode& key, bool down, bool repeat, bool alt) {
    // Pressing the key at position A (scan code 0x1E) gives 0x001E0001, and releasing it gives
    // 0xC01E0001. The value is built in 64 bits, so bit 31 does not make it negative.
    int64_t lParam = 1 | (static_cast<int64_t>(key.scanCode & 0xFF) << 16);
    if (key.extended) lParam |= int64_t{1} << 24;
    if (alt) lParam |= int64_t{1} << 29;
    // Bit 30 says that the key was down before this message, which holds for an auto-repeat and
    // for a release.
    if (repeat || !down) lParam |= int64_t{1} << 30;
    if (!down) lParam |= int64_t{1} << 31;
    return lParam;
}

}  // namespace

// The position supplies the scan code and a fallback virtual key, and the layout then overrides
// the virtual key alone. On AZERTY the position of US Q types "a", so it reports 'A' with scan
// code 0x10.
KeyCode TranslateKey(int usage, int32_t layoutKey, bool numLock) {
    KeyCode key = PositionKeyCode(usage, numLock);
    // SDL's key codes for the keypad lie outside these character ranges, so a keypad digit keeps
    // the key that Num Lock chose.
    if (layoutKey >= 'a' && layoutKey <= 'z') {
        key.virtualKey = layoutKey - 'a' + 'A';
    } else if (layoutKey >= '0' && layoutKey <= '9') {
        key.virtualKey = layoutKey;
    } else if (IsLetterPosition(usage) && PunctuationKey(layoutKey) != 0) {
        key.virtualKey = PunctuationKey(layoutKey);
    }
    // Everything else keeps its position's key, so the digit row still gives digits on a layout
    // that types symbols there unshifted (AZERTY).
    return key;
}

// Returns no messages for an unknown key, and at most two otherwise. Ctrl+C going down gives
// KeyDown 'C' and then Char 3; Alt+Enter gives a single SysKeyDown.
std::vector<Message> KeyMessages(const KeyEvent& event) {
    const KeyCode key = TranslateKey(event.usage, event.layoutKey, event.numLock);
    // Print Screen reaches a window only as a key-up; the system takes its key-down.
    if (key.virtualKey == 0 || (key.virtualKey == vk::Snapshot && event.down)) return {};
    // vk::F1 + 9 is F10, which counts as a system key even without Alt. Alt itself is tested by
    // its key as well, because on its release the modifier state no longer includes it. Ctrl turns
    // all of this off, so AltGr combinations stay ordinary keys.
    const bool system = !event.ctrl && (event.alt || key.virtualKey == vk::F1 + 9 || key.virtualKey == vk::Menu);
    const int64_t lParam = KeyLParam(key, event.down, event.repeat, event.alt);
    uint32_t message = event.down ? msg::KeyDown : msg::KeyUp;
    if (system) message = event.down ? msg::SysKeyDown : msg::SysKeyUp;

    std::vector<Message> messages{{message, static_cast<uint64_t>(key.virtualKey), lParam}};
    // A release types nothing, and neither does a system key. Auto-repeated key-downs do pass, so
    // a held Backspace sends a character each time.
    if (event.down && !system) {
        if (const int character = ControlCharacter(key.virtualKey, event.ctrl, event.alt)) {
            messages.push_back({msg::Char, static_cast<uint64_t>(character), lParam});
        }
    }
    return messages;
}

// Compares the press with the previous one and then takes its place. Four quick presses on one
// spot give false, true, false, true.
bool DoubleClickTracker::Press(int button, uint32_t timeMs, int x, int y) {
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000010 is 272 ms. The limits are inclusive, so a press at x = 102 still pairs with one
    // at 100, but one at 103 does not.
    const bool doubleClick = armed_ && button == button_ && timeMs - timeMs_ <= kIntervalMs &&
                             std::abs(x - x_) <= kDistance && std::abs(y - y_) <= kDistance;
    // A press that is too late, too far away or of another button leaves the tracker armed and
    // counts as a new first press. Only a completed double click disarms it.
    armed_ = !doubleClick;
    button_ = button;
    timeMs_ = timeMs;
    x_ = x;
    y_ = y;
    return doubleClick;
}

}  // namespace platform::input
