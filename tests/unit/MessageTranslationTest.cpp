/*
 * Checks the translation of keyboard and mouse input into Windows-style messages, using tables of
 * cases and no window or device. A key position, the layout's key code and the modifier state go
 * in; a virtual key, a scan code and then whole messages with packed lParam bits come out. The key
 * tests pass everything a result depends on in one call, while the double-click test feeds a
 * series of presses to a tracker that remembers earlier ones.
 */
#include "platform/InputTranslation.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::Message;
using platform::input::DoubleClickTracker;
using platform::input::KeyEvent;
using platform::input::KeyMessages;
using platform::input::TranslateKey;
namespace msg = platform::msg;
namespace vk = platform::vk;

// Key positions as USB HID usage ids.
enum Usage {
    // The letters run on from here in alphabetical order, which the cases use to reach others:
    // UsageA + 21 is V and UsageA + 24 is Y.
    UsageA = 4,
    UsageM = 16,
    UsageQ = 20,
    Usage1 = 30,
    // The digit row runs from 1 to 9 and ends with 0, so 0 has the highest usage of the ten.
    Usage0 = 39,
    UsageEnter = 40,
    UsageEscape = 41,
    UsageBackspace = 42,
    UsageTab = 43,
    UsageSpace = 44,
    UsageMinus = 45,
    UsageEquals = 46,
    UsageLeftBracket = 47,
    UsageRightBracket = 48,
    UsageBackslash = 49,
    UsageSemicolon = 51,
    UsageApostrophe = 52,
    UsageGrave = 53,
    UsageComma = 54,
    UsagePeriod = 55,
    UsageSlash = 56,
    UsageCapsLock = 57,
    UsageF1 = 58,
    // The function keys are consecutive, so F10 is UsageF1 + 9 = 67. Their scan codes are not: F10
    // is 0x44 but F11 is 0x57.
    UsageF10 = 67,
    UsageF11 = 68,
    UsageF12 = 69,
    UsagePrintScreen = 70,
    UsagePause = 72,
    UsageInsert = 73,
    UsageHome = 74,
    UsagePageUp = 75,
    // The tables pair Delete once with 0x7F and once with an unprintable code, and expect
    // vk::Delete from both.
    UsageDelete = 76,
    UsageEnd = 77,
    UsagePageDown = 78,
    UsageRight = 79,
    UsageLeft = 80,
    UsageDown = 81,
    UsageUp = 82,
    UsageNumLock = 83,
    UsageKeypadDivide = 84,
    UsageKeypadMultiply = 85,
    UsageKeypadMinus = 86,
    UsageKeypadPlus = 87,
    UsageKeypadEnter = 88,
    UsageKeypad1 = 89,
    UsageKeypad5 = 93,
    UsageKeypad7 = 95,
    // As in the digit row, keypad 0 follows 9: keypad 1 is 89, keypad 9 is 97 and 0 is 98.
    UsageKeypad0 = 98,
    UsageKeypadPeriod = 99,
    UsageApplication = 101,
    // The four left modifiers come first and the right ones in the same order, so a right one is
    // its left one plus 4.
    UsageLeftCtrl = 224,
    UsageLeftShift = 225,
    UsageLeftAlt = 226,
    UsageLeftGui = 227,
    UsageRightCtrl = 228,
    UsageRightShift = 229,
    UsageRightAlt = 230,
    UsageRightGui = 231,
};

// The layout's key code for a key that types nothing: its position with bit 30 set.
int32_t Unprintable(int usage) { return usage | (1 << 30); }

// Walks through the translation of one key at a time. Two sources feed the result: the physical
// position fixes the scan code and the extended flag, while the layout's character picks the
// virtual key for letters and punctuation.
TEST(KeyTranslation, VirtualKeysScanCodesAndExtendedFlags) {
    struct Case {
        const char* name;
        // The scan code follows this position whatever is printed on the key: position Q gives
        // 0x10 even where the layout types an a there.
        int usage;
        // For letters and punctuation this outranks the position, so 'a' on position Q gives 'A'.
        // The digit row is the exception: position 1 typing '&' still gives '1'.
        int32_t layoutKey;
        // Matters for the keypad digits and period: keypad 7 is Numpad0 + 7 with Num Lock and Home
        // without, with scan code 0x47 both times.
        bool numLock;
        // Left and right Shift, Ctrl and Alt share one virtual key, so the sides can be told apart
        // just by scan code or extended flag. The two Windows keys have one each.
        int virtualKey;
        int scanCode;
        // Separates keys with the same scan code: 0x1C is Enter, or keypad Enter when extended,
        // and 0x47 is keypad 7, or the Home key when extended. Pause and Num Lock share 0x45 in
        // the same way.
        bool extended;
    };
    // clang-format off
    const Case cases[] = {
        {"letter", UsageA, 'a', false, 'A', 0x1E, false},
        {"letter where AZERTY puts it: by the layout, scan code by position", UsageQ, 'a', false, 'A', 0x10, false},
        {"letter on a US punctuation position (AZERTY M)", UsageSemicolon, 'm', false, 'M', 0x27, false},
        {"punctuation on a US letter position (AZERTY comma)", UsageM, ',', false, vk::OemComma, 0x32, false},
        {"digit row typing a symbol (AZERTY) is still a digit", Usage1, '&', false, '1', 0x02, false},
        {"digit", Usage0, '0', false, '0', 0x0B, false},
        {"Enter", UsageEnter, '\r', false, vk::Return, 0x1C, false},
        {"keypad Enter is Return, extended", UsageKeypadEnter, Unprintable(UsageKeypadEnter), false, vk::Return, 0x1C, true},
        {"Escape", UsageEscape, 0x1B, false, vk::Escape, 0x01, false},
        {"Backspace", UsageBackspace, 0x08, false, vk::Back, 0x0E, false},
        {"Tab", UsageTab, '\t', false, vk::Tab, 0x0F, false},
        {"Space", UsageSpace, ' ', false, vk::Space, 0x39, false},
        {"; (OEM_1)", UsageSemicolon, ';', false, vk::Oem1, 0x27, false},
        {"= (OEM_PLUS)", UsageEquals, '=', false, vk::OemPlus, 0x0D, false},
        {", (OEM_COMMA)", UsageComma, ',', false, vk::OemComma, 0x33, false},
        {"- (OEM_MINUS)", UsageMinus, '-', false, vk::OemMinus, 0x0C, false},
        {". (OEM_PERIOD)", UsagePeriod, '.', false, vk::OemPeriod, 0x34, false},
        {"/ (OEM_2)", UsageSlash, '/', false, vk::Oem2, 0x35, false},
        {"` (OEM_3)", UsageGrave, '`', false, vk::Oem3, 0x29, false},
        {"[ (OEM_4)", UsageLeftBracket, '[', false, vk::Oem4, 0x1A, false},
        {"\\ (OEM_5)", UsageBackslash, '\\', false, vk::Oem5, 0x2B, false},
        {"] (OEM_6)", UsageRightBracket, ']', false, vk::Oem6, 0x1B, false},
        {"' (OEM_7)", UsageApostrophe, '\'', false, vk::Oem7, 0x28, false},
        {"Caps Lock", UsageCapsLock, Unprintable(UsageCapsLock), false, vk::Capital, 0x3A, false},
        {"F1", UsageF1, Unprintable(UsageF1), false, vk::F1, 0x3B, false},
        {"F10", UsageF10, Unprintable(UsageF10), false, 0x79, 0x44, false},
        {"F11", UsageF11, Unprintable(UsageF11), false, 0x7A, 0x57, false},
        {"F12", UsageF12, Unprintable(UsageF12), false, 0x7B, 0x58, false},
        {"Print Screen", UsagePrintScreen, Unprintable(UsagePrintScreen), false, vk::Snapshot, 0x37, true},
        {"Pause", UsagePause, Unprintable(UsagePause), false, vk::Pause, 0x45, false},
        {"Insert", UsageInsert, Unprintable(UsageInsert), false, vk::Insert, 0x52, true},
        {"Delete", UsageDelete, 0x7F, false, vk::Delete, 0x53, true},
        {"Home", UsageHome, Unprintable(UsageHome), false, vk::Home, 0x47, true},
        {"End", UsageEnd, Unprintable(UsageEnd), false, vk::End, 0x4F, true},
        {"Page Up", UsagePageUp, Unprintable(UsagePageUp), false, vk::Prior, 0x49, true},
        {"Page Down", UsagePageDown, Unprintable(UsagePageDown), false, vk::Next, 0x51, true},
        {"Left", UsageLeft, Unprintable(UsageLeft), false, vk::Left, 0x4B, true},
        {"Up", UsageUp, Unprintable(UsageUp), false, vk::Up, 0x48, true},
        {"Right", UsageRight, Unprintable(UsageRight), false, vk::Right, 0x4D, true},
        {"Down", UsageDown, Unprintable(UsageDown), false, vk::Down, 0x50, true},
        {"Num Lock", UsageNumLock, Unprintable(UsageNumLock), false, vk::NumLock, 0x45, true},
        {"keypad /", UsageKeypadDivide, Unprintable(UsageKeypadDivide), false, vk::Divide, 0x35, true},
        {"keypad *", UsageKeypadMultiply, Unprintable(UsageKeypadMultiply), false, vk::Multiply, 0x37, false},
        {"keypad -", UsageKeypadMinus, Unprintable(UsageKeypadMinus), false, vk::Subtract, 0x4A, false},
        {"keypad +", UsageKeypadPlus, Unprintable(UsageKeypadPlus), false, vk::Add, 0x4E, false},
        {"keypad 7 with Num Lock", UsageKeypad7, Unprintable(UsageKeypad7), true, vk::Numpad0 + 7, 0x47, false},
        {"keypad 7 without Num Lock: Home, not extended", UsageKeypad7, Unprintable(UsageKeypad7), false, vk::Home, 0x47, false},
        {"keypad 1 without Num Lock", UsageKeypad1, Unprintable(UsageKeypad1), false, vk::End, 0x4F, false},
        {"keypad 5 without Num Lock: Clear", UsageKeypad5, Unprintable(UsageKeypad5), false, 0x0C, 0x4C, false},
        {"keypad 0 with Num Lock", UsageKeypad0, Unprintable(UsageKeypad0), true, vk::Numpad0, 0x52, false},
        {"keypad . with Num Lock", UsageKeypadPeriod, Unprintable(UsageKeypadPeriod), true, vk::Decimal, 0x53, false},
        {"keypad . without Num Lock", UsageKeypadPeriod, Unprintable(UsageKeypadPeriod), false, vk::Delete, 0x53, false},
        {"left Shift", UsageLeftShift, Unprintable(UsageLeftShift), false, vk::Shift, 0x2A, false},
        {"right Shift: the same virtual key", UsageRightShift, Unprintable(UsageRightShift), false, vk::Shift, 0x36, false},
        {"left Ctrl", UsageLeftCtrl, Unprintable(UsageLeftCtrl), false, vk::Control, 0x1D, false},
        {"right Ctrl", UsageRightCtrl, Unprintable(UsageRightCtrl), false, vk::Control, 0x1D, true},
        {"left Alt", UsageLeftAlt, Unprintable(UsageLeftAlt), false, vk::Menu, 0x38, false},
        {"right Alt", UsageRightAlt, Unprintable(UsageRightAlt), false, vk::Menu, 0x38, true},
        {"left Windows", UsageLeftGui, Unprintable(UsageLeftGui), false, vk::LWin, 0x5B, true},
        {"right Windows", UsageRightGui, Unprintable(UsageRightGui), false, vk::RWin, 0x5C, true},
        {"Menu key", UsageApplication, Unprintable(UsageApplication), false, vk::Apps, 0x5D, true},
        {"a key without a virtual key", 0, 0, false, 0, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = TranslateKey(c.usage, c.layoutKey, c.numLock);
        // An unknown usage must give zero, zero and false here, which KeyMessages turns into no
        // message at all.
        EXPECT_EQ(key.virtualKey, c.virtualKey);
        EXPECT_EQ(key.scanCode, c.scanCode);
        EXPECT_EQ(key.extended, c.extended);
    }
}

// Writes messages as hex text, so one string comparison covers their number, order and contents,
// and a failure shows the values directly.
std::string Describe(const std::vector<Message>& messages) {
    std::string text;
    for (const Message& m : messages) {
        // The longest line is 8 + 1 + 16 + 1 + 16 + 2 characters plus the terminator, 45 bytes, so
        // it fits.
        char line[64];
        // The widths are minimums: bits above the low 32 of lParam would show as extra digits and
        // fail the comparison rather than be cut off.
        std::snprintf(line, sizeof line, "%04X %02llX %08llX; ", m.msg, static_cast<unsigned long long>(m.wParam),
                      static_cast<unsigned long long>(m.lParam));
        text += line;
    }
    return text;
}

// Checks the messages made from one key event. lParam packs a repeat count of 1 in the low word,
// the scan code from bit 16, then bit 24 for extended, 29 for Alt held, 30 for previously down and
// 31 for release. Releasing A with Alt held thus gives 0x80000000 + 0x40000000 + 0x20000000 +
// 0x001E0000 + 1 = 0xE01E0001.
TEST(KeyMessages, KeyAndSystemKeyMessagesWithTheirControlCharacters) {
    struct Case {
        const char* name;
        // Alt makes a system key unless Ctrl is down too; with both, the message is KeyDown but
        // bit 29 stays set. Alt and F10 are system keys by themselves, so releasing Alt gives
        // SysKeyUp although alt is already false and bit 29 clear.
        KeyEvent event;  // usage, layout key, down, repeat, alt, ctrl, numLock
        // A Char follows KeyDown, with the same lParam, for presses that type a control character,
        // repeats included; a plain letter yields KeyDown alone. Ctrl with a letter types the
        // letter's code minus 64: 'A' gives 65 - 64 = 1, 'V' gives 22 = 0x16. Print Screen is
        // lopsided: its press gives nothing, its release a KeyUp.
        std::vector<Message> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"press", {UsageA, 'a', true, false, false, false, false}, {{msg::KeyDown, 'A', 0x001E0001}}},
        {"auto-repeat: previous state set", {UsageA, 'a', true, true, false, false, false},
         {{msg::KeyDown, 'A', 0x401E0001}}},
        {"release: previous state and transition", {UsageA, 'a', false, false, false, false, false},
         {{msg::KeyUp, 'A', 0xC01E0001}}},
        {"with Alt: a system key in Alt context", {UsageA, 'a', true, false, true, false, false},
         {{msg::SysKeyDown, 'A', 0x201E0001}}},
        {"Alt released after a combination", {UsageA, 'a', false, false, true, false, false},
         {{msg::SysKeyUp, 'A', 0xE01E0001}}},
        {"Alt itself", {UsageLeftAlt, Unprintable(UsageLeftAlt), true, false, true, false, false},
         {{msg::SysKeyDown, vk::Menu, 0x20380001}}},
        {"Alt itself released", {UsageLeftAlt, Unprintable(UsageLeftAlt), false, false, false, false, false},
         {{msg::SysKeyUp, vk::Menu, 0xC0380001}}},
        {"F10 without Alt", {UsageF10, Unprintable(UsageF10), true, false, false, false, false},
         {{msg::SysKeyDown, 0x79, 0x00440001}}},
        {"Ctrl+Alt (AltGr) is no system key and types no control character",
         {UsageQ, 'q', true, false, true, true, false}, {{msg::KeyDown, 'Q', 0x20100001}}},
        {"Alt+Enter", {UsageEnter, '\r', true, false, true, false, false},
         {{msg::SysKeyDown, vk::Return, 0x201C0001}}},
        {"Ctrl+A types 1", {UsageA, 'a', true, false, false, true, false},
         {{msg::KeyDown, 'A', 0x001E0001}, {msg::Char, 1, 0x001E0001}}},
        {"Ctrl+Z types 26 on a QWERTZ position", {UsageA + 24, 'z', true, false, false, true, false},
         {{msg::KeyDown, 'Z', 0x00150001}, {msg::Char, 26, 0x00150001}}},
        {"Backspace", {UsageBackspace, 0x08, true, false, false, false, false},
         {{msg::KeyDown, vk::Back, 0x000E0001}, {msg::Char, 0x08, 0x000E0001}}},
        {"Backspace repeating types again", {UsageBackspace, 0x08, true, true, false, false, false},
         {{msg::KeyDown, vk::Back, 0x400E0001}, {msg::Char, 0x08, 0x400E0001}}},
        {"Tab", {UsageTab, '\t', true, false, false, false, false},
         {{msg::KeyDown, vk::Tab, 0x000F0001}, {msg::Char, 0x09, 0x000F0001}}},
        {"Enter", {UsageEnter, '\r', true, false, false, false, false},
         {{msg::KeyDown, vk::Return, 0x001C0001}, {msg::Char, 0x0D, 0x001C0001}}},
        {"keypad Enter", {UsageKeypadEnter, Unprintable(UsageKeypadEnter), true, false, false, false, false},
         {{msg::KeyDown, vk::Return, 0x011C0001}, {msg::Char, 0x0D, 0x011C0001}}},
        {"Ctrl+V repeating types 22 again", {UsageA + 21, 'v', true, true, false, true, false},
         {{msg::KeyDown, 'V', 0x402F0001}, {msg::Char, 0x16, 0x402F0001}}},
        {"Ctrl+Backspace types DEL", {UsageBackspace, 0x08, true, false, false, true, false},
         {{msg::KeyDown, vk::Back, 0x000E0001}, {msg::Char, 0x7F, 0x000E0001}}},
        {"Ctrl+Enter types a line feed", {UsageEnter, '\r', true, false, false, true, false},
         {{msg::KeyDown, vk::Return, 0x001C0001}, {msg::Char, 0x0A, 0x001C0001}}},
        {"Delete types nothing", {UsageDelete, Unprintable(UsageDelete), true, false, false, false, false},
         {{msg::KeyDown, vk::Delete, 0x01530001}}},
        {"Insert types nothing", {UsageInsert, Unprintable(UsageInsert), true, false, false, false, false},
         {{msg::KeyDown, vk::Insert, 0x01520001}}},
        {"Escape", {UsageEscape, 0x1B, true, false, false, false, false},
         {{msg::KeyDown, vk::Escape, 0x00010001}, {msg::Char, 0x1B, 0x00010001}}},
        {"a released key types nothing", {UsageBackspace, 0x08, false, false, false, false, false},
         {{msg::KeyUp, vk::Back, 0xC00E0001}}},
        {"Print Screen press reaches no window", {UsagePrintScreen, Unprintable(UsagePrintScreen), true, false, false,
                                                  false, false}, {}},
        {"Print Screen release", {UsagePrintScreen, Unprintable(UsagePrintScreen), false, false, false, false, false},
         {{msg::KeyUp, vk::Snapshot, 0xC1370001}}},
        {"an unknown key", {0, 0, true, false, false, false, false}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(KeyMessages(c.event)), Describe(c.expected));
    }
}

// Checks which presses count as the second of a double click: the same button, at most 500 ms
// later and at most 2 pixels away on each axis. A press that completes a pair uses it up, so the
// third starts over; one that fails becomes the first of a new pair.
TEST(DoubleClick, SecondPressOfTheSameButtonSoonAndNearby) {
    struct Press {
        int button;
        // Milliseconds that may wrap past 32 bits, so the gap has to be taken in unsigned
        // arithmetic: 0x00000010 - 0xFFFFFF00 is 0x110, or 272 ms, well within the limit.
        uint32_t timeMs;
        int x;
        int y;
        // The expected answer for this press. The first press of a case is false, even at time 0,
        // because a fresh tracker has nothing to pair it with.
        bool doubleClick;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    };
    // clang-format off
    const Case cases[] = {
        {"a second press", {{1, 1000, 10, 10, false}, {1, 1100, 10, 10, true}}},
        {"500 ms is still a double click", {{1, 1000, 10, 10, false}, {1, 1500, 10, 10, true}}},
        {"501 ms is not", {{1, 1000, 10, 10, false}, {1, 1501, 10, 10, false}}},
        {"2 pixels away in each direction", {{1, 0, 10, 10, false}, {1, 10, 12, 8, true}}},
        {"3 pixels away across", {{1, 0, 10, 10, false}, {1, 10, 13, 10, false}}},
        {"3 pixels away down", {{1, 0, 10, 10, false}, {1, 10, 10, 7, false}}},
        {"another button", {{1, 0, 10, 10, false}, {3, 10, 10, 10, false}}},
        {"a third press starts over, a fourth doubles again",
         {{1, 0, 10, 10, false}, {1, 10, 10, 10, true}, {1, 20, 10, 10, false}, {1, 30, 10, 10, true}}},
        {"a press too far away becomes the first of a new pair",
         {{1, 0, 10, 10, false}, {1, 10, 50, 50, false}, {1, 20, 51, 51, true}}},
        {"the tick counter wrapping", {{1, 0xFFFFFF00u, 10, 10, false}, {1, 0x00000010u, 10, 10, true}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tracker keeps the previous press, so each case needs its own; a shared one could
        // pair a case's first press with the last press of the case before.
        DoubleClickTracker tracker;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& press = c.presses[i];
            EXPECT_EQ(tracker.Press(press.button, press.timeMs, press.x, press.y), press.doubleClick) << "press " << i;
        }
    }
}

TEST(MessageWords, LParamCarriesSignedClientCoordinates) {
    // x goes in the low word and y in the high word. -5 has to be cut to 16 bits, 0xFFFB, or its
    // sign bits would overwrite y; 700 is 0x02BC, giving 0x02BCFFFB.
    const int64_t lParam = platform::MakeLParam(-5, 700);
    // The word must be widened as a signed 16-bit value: read unsigned, 0xFFFB would be 65531
    // instead of -5.
    EXPECT_EQ(platform::LowWordSigned(lParam), -5);
    EXPECT_EQ(platform::HighWordSigned(lParam), 700);
    EXPECT_EQ(lParam, 0x02BCFFFB);
}

}  // namespace
