#pragma once
// The one-line text entry: a caret, a selection, insert and overwrite modes, word-wise caret moves,
// copy, cut and paste through the clipboard, a blinking caret, and horizontal scrolling of text
// wider than the box. The text lives in a CUniBuffer. Typing and Enter are reported through the
// dialog: EditBoxChange for every typed character (also one that did not fit), a Backspace or
// Delete that removed something, a cut (Ctrl+X) and a paste with Ctrl+V (also of nothing);
// EditBoxString for Enter. Shift+Insert pastes without an event.
//
// Elements: 0 the text area (also the font and format of the text), 1 to 8 the border pieces
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
//
// While it has the focus it consumes every key message, so no key reaches the dialog's hotkeys or
// focus cycling, and every left-button release in its dialog. The caret and the selection never
// stand inside a surrogate pair.
#include "gui/CDXUTControl.h"
#include "gui/CUniBuffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct GUISystem;

class CDXUTEditBox : public CDXUTControl {
public:
    explicit CDXUTEditBox(CDXUTDialog* dialog);

    void Render(float elapsedSeconds) override;
    bool MsgProc(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    bool HandleKeyboard(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    bool HandleMouse(uint32_t msg, platform::Point point, uint64_t wParam, int64_t lParam) override;
    bool CanHaveFocus() override { return visible_ && enabled_; }
    void OnFocusIn() override;
    // The colour of the unselected text.
    void SetTextColor(uint32_t color) override { textColor_ = color; }
    void UpdateRects() override;

    // Replaces the text (refused whole when longer than the buffer takes), shows it from its start
    // and puts the caret at its end, with nothing selected. No event.
    void SetText(std::u16string_view text);
    const std::u16string& GetText() const { return buffer_.GetText(); }
    // Empties the text; caret and selection at 0. No event.
    void ClearText();

    // Moves the caret and scrolls the text just enough for the caret's character to show.
    void PlaceCaret(int position);
    void DeleteSelectionText();
    // Copies the selection; a clipboard that cannot be written is left alone.
    void CopyToClipboard();
    // Replaces the selection by the clipboard's text; a clipboard that cannot be read only deletes
    // the selection.
    void PasteFromClipboard();
    // The caret shows from now for one blink period.
    void ResetCaretBlink();
    void SetCaretColor(uint32_t color) { caretColor_ = color; }

    int GetCaret() const { return caret_; }
    int GetSelectionStart() const { return selStart_; }
    int GetFirstVisible() const { return firstVisible_; }
    bool IsInsertMode() const { return insertMode_; }
    bool IsCaretOn() const { return caretOn_; }
    const platform::Rect& GetTextRect() const { return textRect_; }

private:
    // The event the character causes, 0 for none.
    unsigned HandleChar(char16_t unit);
    void TypeChar(char16_t unit);
    // True when something was removed.
    bool Backspace();
    void Report(unsigned event);
    // The caret at the character boundary under a dialog-relative x; false when no hit can be had.
    bool PlaceCaretAt(int x);
    // Moves the caret; without Shift the selection collapses to it.
    void MoveCaret(int position, bool extend);
    bool HasSelection() const { return caret_ != selStart_; }
    // The index held to the text, for every index that is kept across changes of the text.
    int Clamp(int index) const;
    int XOf(int position, bool trailing = false);
    void UseElementFont();
    const GUISystem* System() const;
    void DrawTextAndSelection(int firstX);
    void DrawCaret(int firstX);

    CUniBuffer buffer_{2};
    int border_ = 5;
    int spacing_ = 4;
    platform::Rect textRect_;
    std::array<platform::Rect, 9> renderRects_{};
    double blinkPeriod_ = 0;
    double lastBlink_ = 0;
    bool caretOn_ = true;
    int caret_ = 0;
    bool insertMode_ = true;
    int selStart_ = 0;
    int firstVisible_ = 0;
    uint32_t textColor_ = 0xFF101010;
    uint32_t selTextColor_ = 0xFFFFFFFF;
    uint32_t selBkColor_ = 0xFF28325C;
    uint32_t caretColor_ = 0xFF000000;
    bool mouseDrag_ = false;
};
