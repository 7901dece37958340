// The edit box on the fake backend: typing, caret moves by character and word, selection by Shift
// and by dragging, deletion, the clipboard, the length limit, Enter and the change events, the
// scrolling of long text, and what it draws.
#include "GuiFakes.h"
#include "gui/CDXUTEditBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;

constexpr unsigned kChange = DXUTEvent::EditBoxChange;
constexpr unsigned kString = DXUTEvent::EditBoxString;
// One character outside the 16-bit range, held as the two UTF-16 units 0xD83D and 0xDE00. Indices
// in the box count units, so stepping over it moves the caret by two.
const std::u16string kPair = u"\U0001F600";

// One thing the user does: a run of typed characters, or a key pressed with modifiers.
struct Step {
    // Sent before the key, one unit per Char message.
    std::u16string chars;
    // Zero means the step presses no key.
    int key = 0;
    bool shift = false;
    bool ctrl = false;
};
Step T(std::u16string chars) { return {std::move(chars)}; }
Step K(int key) { return {u"", key}; }
Step ShiftK(int key) { return {u"", key, true}; }
Step CtrlK(int key) { return {u"", key, false, true}; }
Step ShiftCtrlK(int key) { return {u"", key, true, true}; }
// A control character typed with Ctrl held, as Ctrl+letter types it.
Step CtrlChar(char letter) { return {std::u16string(1, static_cast<char16_t>(letter - 'A' + 1)), 0, false, true}; }

// The dialog at (100, 50), the box at (10, 10) in it, 100 x 30: its text rectangle is
// {19, 19, 101, 31} in the dialog, 82 pixels wide; every character of the fake font is 8 wide.
class EditBoxes : public GuiFixture {
protected:
    // In dialog coordinates. Drawing is recorded on the screen, so tests that check rectangles add
    // the dialog's own 100.
    static constexpr int kTextLeft = 19;

    void SetUp() override {
        GuiFixture::SetUp();
        // Reads the member at each call, so a test moves time on by assigning to now.
        manager.system.now = [this] { return now; };
        manager.system.caretBlinkTimeMs = 500;
        manager.system.getClipboardText = [this] { return clipboard; };
        // While clipboard is nullopt the write is refused and the member stays nullopt. That lets
        // a test tell a clipboard that cannot be opened from one that is merely empty.
        manager.system.setClipboardText = [this](std::u16string_view text) {
            if (!clipboard) return false;
            clipboard = std::u16string(text);
            return true;
        };
        dialog.Init(&manager);
        dialog.SetLocation(100, 50);
        // Records event codes alone, in the order they arrive, so tests compare whole sequences
        // and not just totals.
        dialog.SetCallback([](unsigned event, int, CDXUTControl*,
                              void* context) { static_cast<EditBoxes*>(context)->events.push_back(event); },
                           this);
        dialog.AddEditBox(1, u"", 10, 10, 100, 30, &box);
        // Keyboard messages reach a control through the focus, so without this the typing steps
        // would not arrive at the box.
        dialog.RequestFocus(box);
    }

    // Returns the dialog's answer, which tells whether the message was taken.
    bool Send(uint32_t message, uint64_t wParam) { return dialog.MsgProc({message, wParam, 1}); }

    // Plays one step: modifiers go down, the characters are sent, then the key goes down and up.
    // Shift and Ctrl are set as key state in keysDown and are not sent as messages of their own.
    void Do(const Step& step) {
        if (step.shift) keysDown.insert(vk::Shift);
        if (step.ctrl) keysDown.insert(vk::Control);
        // A surrogate pair goes out as two messages, high half first, and each one counts as a
        // change. Typing "a", the pair and "b" therefore reports four changes.
        for (const char16_t unit : step.chars) Send(msg::Char, unit);
        if (step.key != 0) {
            Send(msg::KeyDown, static_cast<uint64_t>(step.key));
            Send(msg::KeyUp, static_cast<uint64_t>(step.key));
        }
        // Releases the modifiers, so they cannot leak into the next step.
        keysDown.clear();
    }

    // Takes any mouse message, not just button presses. The height is fixed at 20 in the dialog,
    // inside the text rectangle's 19 to 31.
    bool Click(uint32_t message, int dialogX) { return dialog.MsgProc(Mouse(message, 100 + dialogX, 50 + 20)); }
    // The dialog x of the n-th character of unscrolled text.
    static int XAt(int n) { return kTextLeft + 8 * n; }

    // Clears the record first, so the result holds the calls of this one frame.
    std::vector<DrawCall> Draw(float elapsed = 0.0625f) {
        calls.clear();
        dialog.OnRender(elapsed);
        return calls;
    }

    CDXUTDialog dialog;
    CDXUTEditBox* box = nullptr;
    // In seconds, while the blink time above is in milliseconds: 0.5 here is one full blink
    // period.
    double now = 0;
    std::optional<std::u16string> clipboard = u"";  // nullopt: the clipboard cannot be opened
    std::vector<unsigned> events;
};

std::vector<unsigned> Changes(size_t count) { return std::vector<unsigned>(count, kChange); }

// Takes the first list by value, so the caller's list stays as it was.
std::vector<unsigned> Plus(std::vector<unsigned> events, std::vector<unsigned> more) {
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

TEST_F(EditBoxes, KeysAndCharactersEditTheText) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::u16string text;
        int caret;
        // The fixed end of the selection. It equals the caret when nothing is selected; otherwise
        // the selected text lies between the two, in either order.
        int selectionStart;
        // Counts from the first step, so the typing that prepares a case is included.
        std::vector<unsigned> events;
    };
    // Each typed unit gives one change, and replacing a selection gives one and not two: "abc",
    // Home, Shift+End, "x" is 3 + 1 = 4. Caret moves, selecting and keys that alter nothing add
    // none, so "Delete at the end" stays at the 3 from typing.
    const Case cases[] = {
        {"typing", {T(u"abc")}, u"abc", 3, 3, Changes(3)},
        {"Shift+End selects and a typed character replaces the selection",
         {T(u"abc"), K(vk::Home), ShiftK(vk::End), T(u"x")},
         u"x",
         1,
         1,
         Changes(4)},
        {"with insert off a character overwrites the one at the caret",
         {T(u"abc"), K(vk::Left), K(vk::Left), K(vk::Insert), T(u"z")},
         u"azc",
         2,
         2,
         Changes(4)},
        {"overwrite at the end appends", {T(u"ab"), K(vk::Insert), T(u"c")}, u"abc", 3, 3, Changes(3)},
        {"Backspace at 0 without a selection changes and reports nothing",
         {T(u"ab"), K(vk::Home), T(u"\b")},
         u"ab",
         0,
         0,
         Changes(2)},
        {"Backspace removes the character before the caret",
         {T(u"abc"), K(vk::Left), T(u"\b")},
         u"ac",
         1,
         1,
         Changes(4)},
        {"Backspace removes the selection",
         {T(u"abcd"), ShiftK(vk::Left), ShiftK(vk::Left), T(u"\b")},
         u"ab",
         2,
         2,
         Changes(5)},
        {"Delete removes the character at the caret", {T(u"abc"), K(vk::Home), K(vk::Delete)}, u"bc", 0, 0, Changes(4)},
        {"Delete at the end reports nothing", {T(u"abc"), K(vk::Delete)}, u"abc", 3, 3, Changes(3)},
        {"Ctrl+A without a selection selects all", {T(u"abc"), K(vk::Home), CtrlChar('A')}, u"abc", 3, 0, Changes(3)},
        {"Ctrl+A with a selection does nothing",
         {T(u"abc"), ShiftK(vk::Left), CtrlChar('A')},
         u"abc",
         2,
         3,
         Changes(3)},
        {"a move without Shift ends the selection",
         {T(u"abc"), ShiftK(vk::Home), K(vk::Right)},
         u"abc",
         1,
         1,
         Changes(3)},
        {"Up and Down do nothing", {T(u"abc"), ShiftK(vk::Left), K(vk::Up), K(vk::Down)}, u"abc", 2, 3, Changes(3)},
        {"Ctrl+Left from inside a word goes to its start",
         {T(u"hello world"), K(vk::Left), CtrlK(vk::Left)},
         u"hello world",
         6,
         6,
         Changes(11)},
        {"Ctrl+Left at 0 stays", {T(u"hello"), K(vk::Home), CtrlK(vk::Left)}, u"hello", 0, 0, Changes(5)},
        {"Ctrl+Right goes to the next word, then the end",
         {T(u"hello world"), K(vk::Home), CtrlK(vk::Right), CtrlK(vk::Right)},
         u"hello world",
         11,
         11,
         Changes(11)},
        {"Shift+Ctrl+Right selects a word",
         {T(u"ab cd"), K(vk::Home), ShiftCtrlK(vk::Right)},
         u"ab cd",
         3,
         0,
         Changes(5)},
        {"Enter reports the string and keeps the text", {T(u"ab\r")}, u"ab", 2, 2, Plus(Changes(2), {kString})},
        {"NUL and the control characters the box does not use are ignored",
         {T(u"a"), T(std::u16string{0x00, 0x02, 0x04, 0x07, 0x09, 0x0A, 0x0C, 0x0E, 0x15, 0x17, 0x19, 0x1B, 0x1D})},
         u"a",
         1,
         1,
         Changes(1)},
        {"0x1E, 0x1F and DEL (Ctrl+Backspace) are typed like any character",
         {T(u"a"), T(std::u16string{0x1E, 0x1F, 0x7F})},
         std::u16string{u'a', 0x1E, 0x1F, 0x7F},
         4,
         4,
         Changes(4)},
        {"a typed pair is one character to the caret and to Backspace",
         {T(u"a" + kPair + u"b"), K(vk::Home), K(vk::Right), K(vk::Right), T(u"\b")},
         u"ab",
         1,
         1,
         Changes(5)},
        {"Left and Delete step over a pair",
         {T(kPair + u"b"), K(vk::Left), K(vk::Left), K(vk::Delete)},
         u"b",
         0,
         0,
         Changes(4)},
        {"overwriting with a pair replaces one character",
         {T(u"abc"), K(vk::Home), K(vk::Insert), T(kPair)},
         kPair + u"bc",
         2,
         2,
         Changes(5)},
        {"overwriting a pair replaces both of its units",
         {T(kPair + u"b"), K(vk::Home), K(vk::Insert), T(u"z")},
         u"zb",
         1,
         1,
         Changes(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->ClearText();
        // The cases share one box and some leave it in overwrite mode. Insert is a toggle, so it
        // is pressed only when the mode is off; pressing it blindly would switch insert off for
        // the others.
        if (!box->IsInsertMode()) Do(K(vk::Insert));
        // Cleared after the box is reset, so that nothing reported by the reset is counted in the
        // case.
        events.clear();
        for (const Step& step : c.steps) Do(step);
        EXPECT_EQ(box->GetText(), c.text);
        EXPECT_EQ(box->GetCaret(), c.caret);
        EXPECT_EQ(box->GetSelectionStart(), c.selectionStart);
        EXPECT_EQ(events, c.events);
    }
}

// Copying reports no event, cutting and Ctrl+V report one change each, and Shift+Insert pastes
// silently. The cases pin down that difference between the two ways to paste.
TEST_F(EditBoxes, TheClipboardCopiesCutsAndPastes) {
    struct Case {
        const char* name;
        std::optional<std::u16string> clipboardBefore;
        std::vector<Step> steps;
        std::u16string text;
        std::optional<std::u16string> clipboardAfter;
        std::vector<unsigned> events;  // after the typing
    };
    // The start text has 12 units with the caret at the end, so Shift+Ctrl+Left selects units 7 to
    // 12, the last word. In the final case the cut leaves "Hello, ", the next Shift+Ctrl+Left
    // selects ", " and the paste removes it without adding anything, which gives "Hello" and two
    // changes.
    const Case cases[] = {
        {"Ctrl+C copies the selection",
         u"",
         {ShiftCtrlK(vk::Left), CtrlChar('C')},
         u"Hello, w\u00f6rld",
         u"w\u00f6rld",
         {}},
        {"Ctrl+C without a selection leaves the clipboard",
         u"kept",
         {CtrlChar('C')},
         u"Hello, w\u00f6rld",
         u"kept",
         {}},
        {"Ctrl+Insert copies",
         u"",
         {ShiftK(vk::Home), CtrlK(vk::Insert)},
         u"Hello, w\u00f6rld",
         u"Hello, w\u00f6rld",
         {}},
        {"Ctrl+X cuts", u"", {ShiftCtrlK(vk::Left), CtrlChar('X')}, u"Hello, ", u"w\u00f6rld", {kChange}},
        {"Ctrl+V pastes over the selection",
         u"there",
         {ShiftCtrlK(vk::Left), CtrlChar('V')},
         u"Hello, there",
         u"there",
         {kChange}},
        {"Ctrl+V of nothing still reports", u"", {CtrlChar('V')}, u"Hello, w\u00f6rld", u"", {kChange}},
        {"Shift+Insert pastes without an event", u"!", {ShiftK(vk::Insert)}, u"Hello, w\u00f6rld!", u"!", {}},
        {"a paste stops at a NUL",
         std::u16string(u"ab\0cd", 5),
         {CtrlChar('V')},
         u"Hello, w\u00f6rldab",
         std::u16string(u"ab\0cd", 5),
         {kChange}},
        {"pasted line breaks are kept", u"1\r\n2", {CtrlChar('V')}, u"Hello, w\u00f6rld1\r\n2", u"1\r\n2", {kChange}},
        {"a clipboard that cannot be opened copies nothing",
         std::nullopt,
         {ShiftK(vk::Home), CtrlChar('C')},
         u"Hello, w\u00f6rld",
         std::nullopt,
         {}},
        {"and cut and paste only delete the selection",
         std::nullopt,
         {ShiftCtrlK(vk::Left), CtrlChar('X'), ShiftCtrlK(vk::Left), CtrlChar('V')},
         u"Hello",
         std::nullopt,
         {kChange, kChange}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the caret at the end of the text, where the cases expect to start.
        box->SetText(u"Hello, w\u00f6rld");
        clipboard = c.clipboardBefore;
        events.clear();
        for (const Step& step : c.steps) Do(step);
        EXPECT_EQ(box->GetText(), c.text);
        // Compares optionals, so nullopt matches nullopt alone and an empty clipboard would not
        // pass for it.
        EXPECT_EQ(clipboard, c.clipboardAfter);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(EditBoxes, TextPastItsLimitIsRefusedButTypingStillReports) {
    // Leaves room for exactly one more unit.
    box->SetText(std::u16string(CUniBuffer::kMaxTextSize - 1, u'a'));
    clipboard = u"xy";
    Do(CtrlChar('V'));                      // one unit too many: nothing goes in
    Do(T(std::u16string{0xD83D, 0xDE00}));  // no room for a pair, nor for its second half
    EXPECT_EQ(box->GetText().size(), size_t{CUniBuffer::kMaxTextSize - 1});
    // "b" takes the last free unit and "c" is refused.
    Do(T(u"bc"));
    EXPECT_EQ(box->GetText().size(), size_t{CUniBuffer::kMaxTextSize});
    EXPECT_EQ(box->GetText().back(), u'b');
    // One change for the paste, two for the halves of the pair and two for "b" and "c", although
    // just one of these five attempts altered the text.
    EXPECT_EQ(events, Changes(5));
    // The refused text leaves the old one and the caret at the limit. It is not cut down to fit,
    // which would have ended the text in "z".
    box->SetText(std::u16string(CUniBuffer::kMaxTextSize + 1, u'z'));  // refused whole
    EXPECT_EQ(box->GetText().back(), u'b');
    EXPECT_EQ(box->GetCaret(), CUniBuffer::kMaxTextSize);
}

TEST_F(EditBoxes, ClicksPlaceTheCaretAtTheNearerEdgeAndDragsSelect) {
    box->SetText(u"ab" + kPair + u"cd");  // units: a b high low c d
    struct Case {
        int x;
        int caret;
    };
    // The pair is drawn 8 pixels wide like any other character, so the cells start at 0, 8, 16, 24
    // and 32. Pixel 3 is nearer the left edge of "a" and gives 0, pixel 4 gives 1. On the pair,
    // pixel 18 gives 2 and pixel 21 gives 4, never 3. Clicks left of the text give 0 and clicks
    // past its end give 6.
    for (const Case& c : {Case{XAt(0) - 6, 0}, Case{XAt(0) + 3, 0}, Case{XAt(0) + 4, 1}, Case{XAt(1) + 7, 2},
                          Case{XAt(2) + 2, 2}, Case{XAt(2) + 5, 4}, Case{XAt(4) + 6, 6}, Case{95, 6}}) {
        EXPECT_TRUE(Click(msg::LButtonDown, c.x));
        EXPECT_EQ(box->GetCaret(), c.caret) << c.x;
        EXPECT_EQ(box->GetSelectionStart(), c.caret);
        EXPECT_TRUE(Click(msg::LButtonUp, c.x));
    }
    // The clicks above have filled the log, and the check below is for one drag alone.
    captureLog.clear();
    Click(msg::LButtonDown, XAt(1));
    // The move returns false and still moves the caret. It lands 25 pixels into the text, the left
    // half of "c", so the caret goes to 4 while the selection stays anchored at 1.
    EXPECT_FALSE(Click(msg::MouseMove, XAt(3) + 1));  // on "c", which the pair puts at 24 pixels
    EXPECT_EQ(box->GetCaret(), 4);
    EXPECT_EQ(box->GetSelectionStart(), 1);
    EXPECT_TRUE(dialog.MsgProc(Mouse(msg::LButtonUp, 0, 0)));  // anywhere: the focused box takes it
    Click(msg::MouseMove, XAt(6));                             // no longer dragging
    EXPECT_EQ(box->GetCaret(), 4);
    // One drag takes the mouse capture once and gives it back once.
    EXPECT_EQ(captureLog, (std::vector<bool>{true, false}));
    // Nothing was cleared from events in this test, so this covers SetText as well as clicking and
    // dragging.
    EXPECT_TRUE(events.empty());
}

TEST_F(EditBoxes, AClickTakesTheFocusAndAClickElsewhereGivesItUp) {
    box->SetText(u"abc");
    // The fixture gives the box the focus, so it is taken away first to show that the click brings
    // it back.
    dialog.ClearFocus();
    EXPECT_TRUE(Click(msg::LButtonDown, XAt(1)));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), box);
    EXPECT_EQ(box->GetCaret(), 1);
    Click(msg::LButtonUp, XAt(1));
    // At 300 in the dialog there is no control, so the click is not taken, yet it still drops the
    // focus.
    EXPECT_FALSE(dialog.MsgProc(Mouse(msg::LButtonDown, 100 + 300, 50 + 20)));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
    EXPECT_FALSE(box->HasFocus());
}

TEST_F(EditBoxes, WhileFocusedItTakesEveryKeySoTabAndEscapeDoNotLeaveIt) {
    dialog.EnableKeyboardInput(true);
    // Gives Tab another control to go to, so the focus staying put is a real result.
    AddProbe(dialog, "other", 2, {0, 100, 50, 120});
    for (const int key : {vk::Tab, vk::Escape}) {
        // Asked directly, HandleKeyboard declines the key, and yet the same key sent through the
        // dialog counts as taken. The box must therefore claim it at another stage of its message
        // handling.
        EXPECT_FALSE(box->HandleKeyboard(msg::KeyDown, static_cast<uint64_t>(key), 1));
        EXPECT_TRUE(Send(msg::KeyDown, static_cast<uint64_t>(key)));
        EXPECT_TRUE(Send(msg::KeyUp, static_cast<uint64_t>(key)));
    }
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), box);
    // System keys are the exception: the focused box leaves them alone.
    EXPECT_FALSE(Send(msg::SysKeyDown, vk::Menu));
    box->SetEnabled(false);
    // Calls the box directly, past the dialog, to show that the disabled box itself refuses input.
    EXPECT_FALSE(box->MsgProc(msg::Char, 'a', 1));
    EXPECT_EQ(box->GetText(), u"");
}

TEST_F(EditBoxes, LongTextScrollsJustEnoughToShowTheCaret) {
    box->SetText(u"abcdefghijklmnopqrst");  // 160 pixels in 82
    EXPECT_EQ(box->GetFirstVisible(), 10);  // the last ten characters fill 80 pixels
    Do(K(vk::Home));
    EXPECT_EQ(box->GetFirstVisible(), 0);
    // Nine steps put the caret at 9, whose character covers pixels 72 to 80 of the 82 available.
    // The tenth step would need 80 to 88.
    for (int i = 0; i < 9; ++i) Do(K(vk::Right));
    EXPECT_EQ(box->GetFirstVisible(), 0);  // the caret's character ends at 80 pixels: inside
    Do(K(vk::Right));
    EXPECT_EQ(box->GetFirstVisible(), 1);  // it would end at 88: one character scrolls out
    Do(K(vk::End));
    const std::vector<DrawCall> drawn = Draw();
    bool found = false;
    // The text call holds the visible slice alone. After End that is the last ten characters, as
    // it was right after SetText.
    for (const DrawCall& call : drawn) found = found || (call.kind == DrawCall::Text && call.text == u"klmnopqrst");
    EXPECT_TRUE(found);
    // A click at the left edge of the text lands on the first visible character.
    Click(msg::LButtonDown, kTextLeft + 1);
    EXPECT_EQ(box->GetCaret(), 10);
}

TEST_F(EditBoxes, ItDrawsBordersTextSelectionAndABlinkingCaret) {
    box->SetText(u"abcdef");
    Do(K(vk::Left));
    Do(K(vk::Left));
    Do(ShiftK(vk::Left));
    Do(ShiftK(vk::Left));
    Do(ShiftK(vk::Left));  // caret 1, selection from 4
    box->SetCaretColor(0xFFFF0000);
    // The text's left edge on the screen. The vertical 69 to 81 below is the text rectangle's 19
    // to 31 plus the dialog's 50.
    const int left = 100 + kTextLeft;
    std::vector<DrawCall> drawn = Draw();
    std::vector<DrawCall> rects;
    std::vector<DrawCall> texts;
    int sprites = 0;
    for (const DrawCall& call : drawn) {
        if (call.kind == DrawCall::Rect) rects.push_back(call);
        if (call.kind == DrawCall::Text) texts.push_back(call);
        if (call.kind == DrawCall::Sprite) ++sprites;
    }
    EXPECT_EQ(sprites, 9);
    ASSERT_EQ(rects.size(), 2u);
    // The selection from 1 to 4 covers pixels 8 to 32. It is recorded ahead of the caret, so the
    // order of the two rectangles matters here.
    EXPECT_EQ(rects[0].rect, (platform::Rect{left + 8, 69, left + 32, 81}));
    EXPECT_EQ(rects[0].color, 0xFF28325Cu);
    // The insert caret is two pixels wide, one on each side of the boundary at 8.
    EXPECT_EQ(rects[1].rect, (platform::Rect{left + 7, 69, left + 9, 81}));
    EXPECT_EQ(rects[1].color, 0xFFFF0000u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"abcdef");
    EXPECT_EQ(texts[0].rect, (platform::Rect{left, 69, left + 82, 81}));
    EXPECT_EQ(texts[0].color, 0xFF101010u);
    EXPECT_EQ(texts[0].format, platform::dt::SingleLine | platform::dt::ExpandTabs);
    // The whole text is drawn first in its normal colour, then the selected part again in white
    // inside the selection rectangle.
    EXPECT_EQ(texts[1].text, u"bcd");
    EXPECT_EQ(texts[1].rect, rects[0].rect);
    EXPECT_EQ(texts[1].color, 0xFFFFFFFFu);

    // The caret goes off after the blink period and shows again at the next key.
    now = 0.5;
    drawn = Draw();
    // The one rectangle left is the selection.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const DrawCall& c) { return c.kind == DrawCall::Rect; }), 1);
    Do(K(vk::Insert));  // overwrite mode: a block over the character at the caret
    drawn = Draw();
    // End is the last call of a frame, so the one before it is the caret, which is drawn on top of
    // the text. The block spans the cell of "b", 8 to 16, and one pixel more on the left.
    ASSERT_EQ(drawn[drawn.size() - 2].kind, DrawCall::Rect);
    EXPECT_EQ(drawn[drawn.size() - 2].rect, (platform::Rect{left + 7, 69, left + 16, 81}));
    dialog.ClearFocus();
    drawn = Draw();
    // Without the focus the caret is gone, while the selection is still drawn.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const DrawCall& c) { return c.kind == DrawCall::Rect; }), 1);
    box->SetVisible(false);
    EXPECT_EQ(Draw().size(), 2u);  // Begin and End only
}

TEST_F(EditBoxes, AScriptThatRemovesTheBoxInItsEventHandlerEndsNothingBadly) {
    // Removes the control from inside its own event, so the box must not touch its members once
    // the callback returns. This replaces the fixture's callback, so nothing is recorded in events
    // here.
    dialog.SetCallback([](unsigned, int id, CDXUTControl* control, void*) { control->GetDialog()->RemoveControl(id); },
                       nullptr);
    EXPECT_TRUE(Send(msg::Char, 'a'));
    // Asks the dialog by id, since box must not be used once the control is removed.
    EXPECT_EQ(dialog.GetControl(1), nullptr);
    EXPECT_FALSE(Send(msg::Char, 'b'));
}

// Whatever the user does, every index stays inside the text and off the middle of a pair.
TEST_F(EditBoxes, RandomEditingKeepsEveryIndexInsideTheText) {
    // A fixed seed repeats the same run, so a failure can be reproduced.
    std::mt19937 random(14);
    // Characters are picked one unit at a time, so the halves of the pair also arrive alone or in
    // the wrong order.
    const std::u16string alphabet = u"ab \u00f6\t\r\n" + kPair;
    const int keys[] = {vk::Left, vk::Right, vk::Home, vk::End, vk::Delete, vk::Insert, vk::Up};
    const char controls[] = {'A', 'C', 'X', 'V', 'H'};  // Ctrl+H is Backspace
    for (int i = 0; i < 3000; ++i) {
        // Out of eight: three parts typing, two keys, and one each for Ctrl characters, the mouse
        // and drawing.
        const int what = static_cast<int>(random() % 8);
        if (what < 3) {
            Do(T(std::u16string(1, alphabet[random() % alphabet.size()])));
        } else if (what < 5) {
            Step step = K(keys[random() % std::size(keys)]);
            step.shift = random() % 2 == 0;
            step.ctrl = random() % 3 == 0;
            Do(step);
        } else if (what == 5) {
            Do(CtrlChar(controls[random() % std::size(controls)]));
        } else if (what == 6) {
            // No button release is ever sent, so later moves go on dragging, mixed with typing and
            // deletion. The x values 10 to 109 span the whole width of the box.
            Click(random() % 2 ? msg::LButtonDown : msg::MouseMove, 10 + static_cast<int>(random() % 100));
        } else {
            Draw();
        }
        const std::u16string& text = box->GetText();
        const int length = static_cast<int>(text.size());
        for (const int index : {box->GetCaret(), box->GetSelectionStart(), box->GetFirstVisible()}) {
            ASSERT_GE(index, 0);
            ASSERT_LE(index, length);
            // Neither end of the text can split a pair, and leaving them out keeps both reads
            // within the text. Only a high half followed by a low half counts as a pair, since
            // lone halves may be typed.
            if (index > 0 && index < length) {
                ASSERT_FALSE(text[index - 1] >= 0xD800 && text[index - 1] <= 0xDBFF && text[index] >= 0xDC00 &&
                             text[index] <= 0xDFFF)
                    << "inside a pair at " << index;
            }
        }
        ASSERT_EQ(text.find(u'\0'), std::u16string::npos);
    }
}

}  // namespace
