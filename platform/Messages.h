#pragma once
// Window messages in the shape the engine and its GUI code were written against: the standard
// Windows numeric codes for msg, wParam and lParam. The SDL layer translates its events into these,
// and tests post the same values, so nothing above platform/ needs to know where a message came from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Message {
    uint32_t msg = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

namespace msg {
constexpr uint32_t Move = 0x0003;
constexpr uint32_t Size = 0x0005;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t ActivateApp = 0x001C;  // wParam: 1 when the application becomes active
constexpr uint32_t KeyDown = 0x0100;      // also on every auto-repeat
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;        // wParam: one UTF-16 code unit
constexpr uint32_t SysKeyDown = 0x0104;  // instead of KeyDown while Alt is held without Ctrl, and for F10
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDblClk = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDblClk = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDblClk = 0x0209;
// wParam high word: signed delta, 120 per notch; lParam: client coordinates, as for the other mouse
// messages (not screen coordinates), so dialogs hit-test the wheel where the pointer is
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t XButtonDown = 0x020B;
constexpr uint32_t XButtonUp = 0x020C;
constexpr uint32_t XButtonDblClk = 0x020D;
constexpr uint32_t CaptureChanged = 0x0215;
constexpr uint32_t Socket = 0x0405;  // posted: wParam socket, lParam low word event, high word error
constexpr uint32_t Speech = 0x0406;  // posted: both parameters 0
}  // namespace msg

// Mouse-key flags carried in the low word of wParam of mouse messages.
namespace mk {
constexpr uint32_t LButton = 0x0001;
constexpr uint32_t RButton = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t MButton = 0x0010;
constexpr uint32_t XButton1 = 0x0020;
constexpr uint32_t XButton2 = 0x0040;
}  // namespace mk

// Virtual-key codes: the numbers scripts pass to AddKey and receive with "KeyDown".
namespace vk {
constexpr int LButton = 0x01, RButton = 0x02, MButton = 0x04;
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr int Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20;
constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr int LWin = 0x5B, RWin = 0x5C, Apps = 0x5D;
constexpr int Numpad0 = 0x60;  // to 0x69
constexpr int Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
constexpr int F1 = 0x70;  // to F12 = 0x7B
constexpr int NumLock = 0x90, Scroll = 0x91;
constexpr int Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE;
constexpr int Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE;
}  // namespace vk

// lParam of mouse messages: client x and y as signed 16-bit words.
constexpr int64_t MakeLParam(int low, int high) {
    return static_cast<int64_t>(
        static_cast<uint32_t>((static_cast<uint32_t>(high & 0xFFFF) << 16) | static_cast<uint32_t>(low & 0xFFFF)));
}
constexpr int LowWordSigned(int64_t value) { return static_cast<int16_t>(value & 0xFFFF); }
constexpr int HighWordSigned(int64_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

// Appends a message to the queue that the main loop hands to the message callback, in order, before
// the next frame. Safe to call from the message callback itself.
void PostMessage(const Message& message);

// Key state as GetKeyState reports it: down is the high bit, toggled (Caps Lock, Num Lock) the low bit.
bool IsKeyDown(int virtualKey);
bool IsKeyToggled(int virtualKey);

// Mouse capture keeps mouse messages coming to the window while a button is held outside it.
void SetMouseCapture(bool captured);
bool HasMouseCapture();

// The clipboard holds UTF-16 text. It needs the video system: with a display it is the desktop's,
// with the offscreen driver one private to the program; before the video system runs there is
// none, and both report failure (nullopt, false).
std::optional<std::u16string> GetClipboardText();
bool SetClipboardText(std::u16string_view text);

// Milliseconds between the caret's toggles: the usual desktop setting, which no portable service
// reads.
constexpr unsigned kCaretBlinkTimeMs = 530;

}  // namespace platform
