#pragma once
// The pure part of turning keyboard and mouse input into Windows-shaped messages, kept apart from
// the event loop so that tests can drive it with plain numbers.
// Keys are named by the USB HID usage id of their position on the keyboard (SDL's scancodes are
// these ids) and by the key code the current layout gives that position (SDL's key codes: the
// character for printable keys, lowercase for letters).
#include "platform/Messages.h"

#include <cstdint>
#include <vector>

namespace platform::input {

struct KeyCode {
    int virtualKey = 0;  // 0: a key the messages do not report
    int scanCode = 0;    // the PC (set 1) scan code of the position
    bool extended = false;
};

// Letters and digits follow the layout, so 'A' is where the layout puts it; the other keys follow
// their position. The keypad gives digits with Num Lock on and navigation keys with it off.
KeyCode TranslateKey(int usage, int32_t layoutKey, bool numLock);

struct KeyEvent {
    int usage = 0;
    int32_t layoutKey = 0;
    bool down = true;
    bool repeat = false;  // an auto-repeated key-down
    bool alt = false;     // modifier state including this key's own change
    bool ctrl = false;
    bool numLock = false;
};

// The messages for one key event, in order: the key message, then for keys that type a control
// character (Backspace, Tab, Enter, Escape, Ctrl+letter) its character message. Printable
// characters come from text input instead.
std::vector<Message> KeyMessages(const KeyEvent& event);

// A second press of the same button soon enough and close enough to the first is a double click;
// the press after a double click starts over.
class DoubleClickTracker {
public:
    static constexpr uint32_t kIntervalMs = 500;
    static constexpr int kDistance = 2;  // in each direction: a 4-pixel box around the first press

    // True when this press is the second of a double click.
    bool Press(int button, uint32_t timeMs, int x, int y);
    void Reset() { armed_ = false; }

private:
    bool armed_ = false;
    int button_ = 0;
    uint32_t timeMs_ = 0;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace platform::input
