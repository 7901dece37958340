#include "gui/CDXUTEditBox.h"

#include "gui/CDXUTDialog.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "platform/Font.h"
#include "platform/Messages.h"

#include <algorithm>

namespace msg = platform::msg;
namespace vk = platform::vk;
using platform::SaturatedAdd;
using platform::SaturatedSub;

namespace {

// What the border pieces blend by; they always show the normal state.
constexpr float kBlendRate = 0.7f;

constexpr char16_t kSelectAll = 0x01;  // Ctrl+A
constexpr char16_t kCopy = 0x03;       // Ctrl+C
constexpr char16_t kBackspace = 0x08;
constexpr char16_t kEnter = 0x0D;
constexpr char16_t kPaste = 0x16;            // Ctrl+V
constexpr char16_t kCut = 0x18;              // Ctrl+X
constexpr char16_t kRecordSeparator = 0x1E;  // the first control character that is typed

// UTF-16 stores a character above U+FFFF as two units, a high one followed by a low one: U+1F600
// is 0xD83D 0xDE00.
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

CDXUTEditBox::CDXUTEditBox(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUTControlType::EditBox) {
    const GUISystem* system = System();
    // Milliseconds become the seconds that Now() is compared in: 500 gives 0.5. A box without a
    // dialog or manager falls back to the platform's constant.
    blinkPeriod_ = (system ? system->caretBlinkTimeMs : platform::kCaretBlinkTimeMs) * 0.001;
    lastBlink_ = Now();
}

const GUISystem* CDXUTEditBox::System() const {
    return dialog_ && dialog_->GetManager() ? &dialog_->GetManager()->system : nullptr;
}

void CDXUTEditBox::OnFocusIn() {
    CDXUTControl::OnFocusIn();
    ResetCaretBlink();
}

// Starts a full period with the caret shown, so that it stays visible while the user types or
// moves it.
void CDXUTEditBox::ResetCaretBlink() {
    caretOn_ = true;
    lastBlink_ = Now();
}

void CDXUTEditBox::UpdateRects() {
    CDXUTControl::UpdateRects();
    const platform::Rect& box = boundingBox_;
    const platform::Rect text = platform::InflateRect(box, -border_, -border_);
    // Piece 0 is the text area, the others are the corners and edges row by row. The order is
    // fixed by Render, which draws piece i with element i. A box 200 by 32 at the origin with a
    // border of 6 has the text area (6, 6, 194, 26); a spacing of 4 then makes textRect_ (10, 10,
    // 190, 22).
    renderRects_ = {text,
                    platform::Rect{box.left, box.top, text.left, text.top},
                    {text.left, box.top, text.right, text.top},
                    {text.right, box.top, box.right, text.top},
                    {box.left, text.top, text.left, text.bottom},
                    {text.right, text.top, box.right, text.bottom},
                    {box.left, text.bottom, text.left, box.bottom},
                    {text.left, text.bottom, text.right, box.bottom},
                    {text.right, text.bottom, box.right, box.bottom}};
    textRect_ = platform::InflateRect(text, -spacing_, -spacing_);
}

// Sends no change event; those come from user input alone.
void CDXUTEditBox::SetText(std::u16string_view text) {
    buffer_.SetText(text);
    // Reset before the caret is placed, so that scrolling starts from the beginning of the new
    // text and goes right only if its end does not fit.
    firstVisible_ = 0;
    PlaceCaret(buffer_.GetTextSize());
    selStart_ = caret_;
}

void CDXUTEditBox::ClearText() {
    buffer_.Clear();
    firstVisible_ = 0;
    PlaceCaret(0);
    selStart_ = 0;
}

int CDXUTEditBox::Clamp(int index) const { return std::clamp(index, 0, buffer_.GetTextSize()); }

// The x of the leading edge of the character at the position, or of its trailing edge, counted
// from the start of the text and not from the box.
int CDXUTEditBox::XOf(int position, bool trailing) {
    int x = 0;
    buffer_.CPtoX(Clamp(position), trailing, &x);
    return x;
}

// The text is measured in the font it is drawn with, whatever happened to the font slot since.
void CDXUTEditBox::UseElementFont() {
    const CDXUTElement* element = GetElement(0);
    if (dialog_ && element) buffer_.SetFontNode(dialog_->GetFont(element->fontIndex));
}

// Moves the caret alone: selStart_ stays behind, which is how a selection grows. Callers that want
// none must set selStart_ to caret_ afterwards, not to the position they passed, which may have
// been clamped.
void CDXUTEditBox::PlaceCaret(int position) {
    UseElementFont();
    caret_ = Clamp(position);
    // The text may have become shorter since the last scroll.
    firstVisible_ = Clamp(firstVisible_);
    const int firstX = XOf(firstVisible_);
    const int x = XOf(caret_);
    // The character at the caret has to fit whole, as the overwrite block covers it; at the end of
    // the text there is none, so the leading edge serves.
    const int x2 = caret_ == buffer_.GetTextSize() ? x : XOf(caret_, true);
    const int width = platform::RectWidth(textRect_);
    if (x < firstX) {
        firstVisible_ = caret_;  // scroll left
    } else if (x2 > SaturatedAdd(firstX, width)) {
        // Scroll right just enough: the first character that starts at or right of the new left.
        const int newLeft = SaturatedSub(x2, width);
        // With characters 8 wide, a width of 100 and the caret on character 16 (128 to 136),
        // newLeft is 36. That falls in character 4, which starts at 32 and would be cut, so
        // character 5 at 40 becomes the first and the view spans 40 to 140.
        int first = 0;
        bool trailing = false;
        if (FAILED(buffer_.XtoCP(newLeft, &first, &trailing))) return;
        if (XOf(first) < newLeft) first = buffer_.NextCharPos(first);
        firstVisible_ = first;
    }
}

bool CDXUTEditBox::PlaceCaretAt(int x) {
    UseElementFont();
    int position = 0;
    bool trailing = false;
    // From dialog to text coordinates: with textRect_.left at 10 and the first visible character
    // at 40, a click at 30 means 60 in the text.
    const int textX = SaturatedAdd(SaturatedSub(x, textRect_.left), XOf(firstVisible_));
    if (FAILED(buffer_.XtoCP(textX, &position, &trailing))) return false;
    // A hit on the trailing half of a character puts the caret behind it.
    PlaceCaret(trailing && position < buffer_.GetTextSize() ? buffer_.NextCharPos(position) : position);
    return true;
}

void CDXUTEditBox::MoveCaret(int position, bool extend) {
    PlaceCaret(position);
    if (!extend) selStart_ = caret_;
}

void CDXUTEditBox::DeleteSelectionText() {
    const int first = std::min(Clamp(caret_), Clamp(selStart_));
    const int last = std::max(Clamp(caret_), Clamp(selStart_));
    // Both ends are taken before this call because it overwrites caret_: with caret_ 7 and
    // selStart_ 3 the caret lands on 3, and last still holds 7.
    PlaceCaret(first);
    selStart_ = caret_;
    buffer_.RemoveRange(first, last);
}

void CDXUTEditBox::CopyToClipboard() {
    const GUISystem* system = System();
    // Without a selection the clipboard keeps what it has.
    if (!HasSelection() || !system || !system->setClipboardText) return;
    const int first = std::min(Clamp(caret_), Clamp(selStart_));
    const int last = std::max(Clamp(caret_), Clamp(selStart_));
    const std::u16string_view text = buffer_.GetText();
    system->setClipboardText(text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first)));
}

void CDXUTEditBox::PasteFromClipboard() {
    DeleteSelectionText();
    const GUISystem* system = System();
    if (!system || !system->getClipboardText) return;
    const std::optional<std::u16string> clipboard = system->getClipboardText();
    if (!clipboard) return;
    // Stops at the first NUL, as DrawText would show nothing behind it; without one, find returns
    // npos and the whole text is taken.
    const std::u16string_view text = std::u16string_view(*clipboard).substr(0, clipboard->find(u'\0'));
    if (buffer_.InsertString(caret_, text)) PlaceCaret(caret_ + static_cast<int>(text.size()));
    selStart_ = caret_;
}

bool CDXUTEditBox::MsgProc(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (!enabled_ || !visible_) return false;
    if (HandleKeyboard(message, wParam, lParam)) return true;
    // Key releases end here, and so do Tab, Escape and Insert, for which HandleKeyboard returns
    // false.
    if (message == msg::KeyDown || message == msg::KeyUp) {
        ResetCaretBlink();
        return true;
    }
    if (message != msg::Char) return false;
    Report(HandleChar(static_cast<char16_t>(wParam & 0xFFFF)));
    return true;
}

// Events go last, once the box is done with the message: the handler is a script, which may
// remove the box.
void CDXUTEditBox::Report(unsigned event) {
    if (event != 0 && dialog_) dialog_->SendEvent(event, true, this);
}

unsigned CDXUTEditBox::HandleChar(char16_t unit) {
    switch (unit) {
        case kSelectAll:
            if (!HasSelection()) {
                selStart_ = 0;
                PlaceCaret(buffer_.GetTextSize());
            }
            return 0;
        case kCopy: CopyToClipboard(); return 0;
        case kCut:
            CopyToClipboard();
            DeleteSelectionText();
            return DXUTEvent::EditBoxChange;
        case kPaste: PasteFromClipboard(); return DXUTEvent::EditBoxChange;
        case kBackspace: return Backspace() ? DXUTEvent::EditBoxChange : 0;
        case kEnter: return DXUTEvent::EditBoxString;
        default: break;
    }
    // NUL would hide all text after it, so it is refused with the control characters the box has
    // no use for; 0x1E, 0x1F and DEL (Ctrl+Backspace) are typed like any other character.
    if (unit < kRecordSeparator) return 0;
    TypeChar(unit);
    return DXUTEvent::EditBoxChange;
}

// In overwrite mode the character takes the place of the one at the caret, except the second unit
// of a pair being typed, which joins the first.
void CDXUTEditBox::TypeChar(char16_t unit) {
    if (HasSelection()) DeleteSelectionText();
    // Typing U+1F600 over "xy" in overwrite mode: 0xD83D replaces x, then 0xDE00 must be inserted,
    // or it would replace y too.
    const bool completesPair = IsLowSurrogate(unit) && IsHighSurrogate(buffer_.GetChar(caret_ - 1));
    const bool overwrite = !insertMode_ && caret_ < buffer_.GetTextSize() && !completesPair;
    // At the end of the text there is nothing to replace, so overwrite mode inserts as well. The
    // caret advances only when the buffer took the character.
    if (overwrite ? buffer_.ReplaceChar(caret_, unit) : buffer_.InsertChar(caret_, unit)) {
        PlaceCaret(caret_ + 1);
        selStart_ = caret_;
    }
    ResetCaretBlink();
}

// Returns whether there was something to delete, so that HandleChar sends no change event at the
// start of the text.
bool CDXUTEditBox::Backspace() {
    ResetCaretBlink();
    if (HasSelection()) {
        DeleteSelectionText();
        return true;
    }
    if (caret_ == 0) return false;
    // The caret steps back first; the character to remove is then the one at the caret, as with
    // the Delete key.
    PlaceCaret(buffer_.PriorCharPos(caret_));
    selStart_ = caret_;
    buffer_.RemoveChar(caret_);
    return true;
}

bool CDXUTEditBox::HandleKeyboard(uint32_t message, uint64_t wParam, int64_t) {
    if (!enabled_ || !visible_ || message != msg::KeyDown) return false;
    UseElementFont();
    const bool shift = IsKeyDown(vk::Shift);
    const bool control = IsKeyDown(vk::Control);
    // Starts at the caret, so the caret stays put if the buffer's word search leaves the target
    // alone.
    int target = caret_;
    switch (wParam) {
        case vk::Tab:
        case vk::Escape: return false;
        case vk::Up:
        case vk::Down: return true;
        case vk::Home: MoveCaret(0, shift); break;
        case vk::End: MoveCaret(buffer_.GetTextSize(), shift); break;
        case vk::Left:
            if (control) {
                buffer_.GetPriorItemPos(caret_, &target);
            } else {
                target = buffer_.PriorCharPos(caret_);
            }
            MoveCaret(target, shift);
            break;
        case vk::Right:
            if (control) {
                buffer_.GetNextItemPos(caret_, &target);
            } else {
                target = buffer_.NextCharPos(caret_);
            }
            MoveCaret(target, shift);
            break;
        case vk::Insert:
            // Control is tested first, so Ctrl+Shift+Insert copies.
            if (control) {
                CopyToClipboard();
            } else if (shift) {
                PasteFromClipboard();
            } else {
                insertMode_ = !insertMode_;
            }
            ResetCaretBlink();
            return false;
        case vk::Delete: {
            bool removed = HasSelection();
            if (removed) {
                DeleteSelectionText();
            } else {
                removed = buffer_.RemoveChar(caret_);
            }
            ResetCaretBlink();
            // Comes after all work on the box: neither this method nor MsgProc touches a member
            // once the event is out.
            if (removed) Report(DXUTEvent::EditBoxChange);
            return true;
        }
        // Other keys are taken too; the text they type arrives separately as Char messages.
        default: return true;
    }
    ResetCaretBlink();
    return true;
}

bool CDXUTEditBox::HandleMouse(uint32_t message, platform::Point point, uint64_t, int64_t) {
    if (!enabled_ || !visible_) return false;
    switch (message) {
        case msg::LButtonDown:
        case msg::LButtonDblClk:
            if (!hasFocus_ && CDXUTDialog::GetFocusedControl() != this && dialog_) dialog_->RequestFocus(this);
            if (!ContainsPoint(point)) return false;
            mouseDrag_ = true;
            SetMouseCapture(true);
            // Fixes the anchor of a drag: MouseMove then moves the caret alone, which stretches
            // the selection from here. Capture keeps the moves coming when the pointer leaves the
            // box.
            if (PlaceCaretAt(point.x)) selStart_ = caret_;
            ResetCaretBlink();
            return true;
        case msg::LButtonUp:
            SetMouseCapture(false);
            mouseDrag_ = false;
            ResetCaretBlink();
            return true;
        case msg::MouseMove:
            if (mouseDrag_) PlaceCaretAt(point.x);
            return false;
        default: return false;
    }
}

void CDXUTEditBox::Render(float elapsedSeconds) {
    if (!visible_ || !dialog_) return;
    PlaceCaret(caret_);  // scrolls by the font the text is drawn in
    for (unsigned i = 0; i < renderRects_.size(); ++i) {
        CDXUTElement* element = GetElement(i);
        if (!element) continue;
        element->textureColor.Blend(DXUTState::Normal, elapsedSeconds, kBlendRate);
        dialog_->DrawSprite(element, &renderRects_[i]);
    }
    const int firstX = XOf(firstVisible_);
    DrawTextAndSelection(firstX);
    const double now = Now();
    // Toggles at most once a frame and counts the next period from now, so a long pause causes no
    // burst of catching up.
    if (now - lastBlink_ >= blinkPeriod_) {
        caretOn_ = !caretOn_;
        lastBlink_ = now;
    }
    if (hasFocus_ && caretOn_) DrawCaret(firstX);
}

// The text is drawn as one line, so that line breaks it holds take no room, as they are measured,
// instead of pushing what follows them out of the box.
void CDXUTEditBox::DrawTextAndSelection(int firstX) {
    const CDXUTElement* element = GetElement(0);
    if (!element) return;
    // Added to a text x this gives the dialog x: with the left edge at 10 and firstX 40 it is -30,
    // so a character at 60 is drawn at 30.
    const int shift = SaturatedSub(textRect_.left, firstX);
    const int caretX = XOf(caret_);
    const int selectionX = HasSelection() ? XOf(selStart_) : caretX;
    // Clipped to the text area, since either end of the selection may be scrolled out of view.
    const platform::Rect selection =
        platform::IntersectRect({SaturatedAdd(std::min(caretX, selectionX), shift), textRect_.top,
                                 SaturatedAdd(std::max(caretX, selectionX), shift), textRect_.bottom},
                                textRect_);
    if (HasSelection()) dialog_->DrawRect(&selection, selBkColor_);

    // A copy, so that the format and colours set here do not change the control's own element.
    CDXUTElement text = *element;
    text.textFormat |= platform::dt::SingleLine;
    text.fontColor.current = ColorFromArgb(textColor_);
    const std::u16string_view all = buffer_.GetText();
    const int first = Clamp(firstVisible_);
    dialog_->DrawText(all.substr(static_cast<size_t>(first)), &text, &textRect_);
    if (!HasSelection()) return;
    // The selected part is drawn again over the plain text, starting no earlier than the first
    // visible character: with first 5 and a selection from 2 to 8, start is 5 and count 3.
    const int start = std::max(first, std::min(Clamp(caret_), Clamp(selStart_)));
    const int count = std::max(Clamp(caret_), Clamp(selStart_)) - start;
    // A selection wholly left of the view gives a negative count, for instance 3 - 5 = -2, which
    // DrawText would take as no limit and draw the whole rest.
    if (count <= 0) return;
    text.fontColor.current = ColorFromArgb(selTextColor_);
    dialog_->DrawText(all.substr(static_cast<size_t>(start)), &text, &selection, false, count);
}

// A bar two pixels wide on the caret's leading edge, or in overwrite mode a block over the
// character at the caret.
void CDXUTEditBox::DrawCaret(int firstX) {
    const int shift = SaturatedSub(textRect_.left, firstX);
    const int caretX = SaturatedAdd(XOf(caret_), shift);
    platform::Rect caret{SaturatedSub(caretX, 1), textRect_.top, SaturatedAdd(caretX, 1), textRect_.bottom};
    // The block reaches to the trailing edge: for a character from 50 to 58 it spans 49 to 58,
    // while the insert bar spans 49 to 51.
    if (!insertMode_) caret.right = SaturatedAdd(XOf(caret_, true), shift);
    dialog_->DrawRect(&caret, caretColor_);
}
