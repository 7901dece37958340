/*
 * Keeps a list of items with two indices into it: selected_, whose text the box shows, and
 * focused_, the row highlighted in the open list. Keyboard, wheel and hotkey input move both
 * together, while hovering moves focused_ alone until a click or Enter makes it the selection.
 * UpdateRects derives the areas for the box, drop button, list and scroll bar, and RenderRows then
 * gives each row that fits its rectangle. Mouse handling tests against those stored rectangles, so
 * a row can be hit only after a draw has placed it.
 */
#include "gui/CDXUTComboBox.h"

#include "gui/CDXUTDialog.h"
#include "gui/ControlText.h"

#include <algorithm>
#include <climits>

namespace msg = platform::msg;
namespace vk = platform::vk;

namespace {

constexpr size_t kMaxItemText = 255;
constexpr int kF4 = 0x73;

// The scroll bar's page is sized at the first draw of any combo box of the program.
bool pageSizedOnce = false;

// The truncation of factor x value, held to the int range.
int Scaled(double factor, int value) { return static_cast<int>(std::clamp(factor * value, -2e9, 2e9)); }

// Bit 30 of a key-down's lParam tells whether the key was already down before this message.
bool IsAutoRepeat(int64_t lParam) { return (lParam >> 30) & 1; }

}  // namespace

CDXUTComboBox::CDXUTComboBox(CDXUTDialog* dialog)
    : CDXUTButton(dialog, DXUTControlType::ComboBox), scrollBar_(dialog) {}

// The scroll bar is a member of this control, which also hands it messages, mouse input and draw
// calls itself.
HRESULT CDXUTComboBox::OnInit() { return dialog_->InitControl(&scrollBar_); }

void CDXUTComboBox::UpdateRects() {
    CDXUTButton::UpdateRects();
    buttonRect_ = boundingBox_;
    buttonRect_.left = platform::SaturatedSub(boundingBox_.right, platform::RectHeight(boundingBox_));
    textRect_ = boundingBox_;
    textRect_.right = buttonRect_.left;

    // Example: a box 200 x 20 at (0, 0) has its button from x = 180 and its text area from 0 to
    // 180. The list starts 18 down, overlapping the box slightly, and ends at 20 + 18 + 100 = 138;
    // its right edge is 180 - 16 = 164, where the scroll bar begins. The insets are 16 and 12, so
    // rows lie within x 16 to 148 and y 30 to 126.
    dropdownRect_ = platform::OffsetRect(textRect_, 0, Scaled(0.9, platform::RectHeight(textRect_)));
    dropdownRect_.bottom = platform::SaturatedAdd(dropdownRect_.bottom, dropHeight_);
    dropdownRect_.right = platform::SaturatedSub(dropdownRect_.right, scrollBarWidth_);
    const int insetX = Scaled(0.1, platform::RectWidth(dropdownRect_));
    const int insetY = Scaled(0.1, platform::RectHeight(dropdownRect_));
    dropdownTextRect_ = platform::InflateRect(dropdownRect_, -insetX, -insetY);

    scrollBar_.SetLocation(dropdownRect_.right, platform::SaturatedAdd(dropdownRect_.top, 2));
    scrollBar_.SetSize(scrollBarWidth_, platform::SaturatedSub(platform::RectHeight(dropdownRect_), 2));
    // The test guards the division; without a font the page size stays as it was. With 96 units of
    // row space and a font 16 high, a page is 6 rows.
    if (const int fontHeight = FontHeight(2); fontHeight != 0) {
        scrollBar_.SetPageSize(platform::RectHeight(dropdownTextRect_) / fontHeight);
        scrollBar_.ShowItem(selected_);
    }
}

HRESULT CDXUTComboBox::AddItem(std::u16string_view text, std::optional<std::string> data) {
    items_.push_back({CutControlText(text, kMaxItemText), std::move(data), {}, false});
    // The count is capped before the cast, since a size_t can exceed what an int holds.
    scrollBar_.SetTrackRange(0, static_cast<int>(std::min<size_t>(items_.size(), INT_MAX)));
    if (items_.size() == 1) {
        selected_ = focused_ = 0;
        ReportEvent(DXUTEvent::ComboBoxSelectionChanged, false);
    }
    return S_OK;
}

void CDXUTComboBox::RemoveAllItems() {
    items_.clear();
    scrollBar_.SetTrackRange(0, 1);
    // -1 stands for no selection; unlike the other changes of selection, this one reports no
    // event.
    selected_ = focused_ = -1;
}

void CDXUTComboBox::SetSelectedByIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
    selected_ = focused_ = index;
    ReportEvent(DXUTEvent::ComboBoxSelectionChanged, false);
}

void CDXUTComboBox::Close() { opened_ = false; }

void CDXUTComboBox::ClearFocusWithoutKeyboard() {
    // With keyboard input on, the focus stays here so that the keys keep working after the list
    // closes.
    if (!dialog_->IsKeyboardInputEnabled()) dialog_->ClearFocus();
}

bool CDXUTComboBox::Step(int delta) {
    // Computed in 64 bits so the sum cannot overflow. There is no wrap at the ends: from -1 a step
    // of +1 reaches item 0, while -1 gives -2 and is refused, and an empty list refuses both.
    const int64_t next = int64_t{focused_} + delta;
    if (next < 0 || next >= static_cast<int64_t>(items_.size())) return false;
    focused_ = static_cast<int>(next);
    selected_ = focused_;
    return true;
}

bool CDXUTComboBox::MsgProc(uint32_t message, uint64_t wParam, int64_t lParam) {
    return scrollBar_.MsgProc(message, wParam, lParam);
}

bool CDXUTComboBox::HandleKeyboard(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (!Usable() || message != msg::KeyDown) return false;
    switch (wParam) {
        case vk::Return:
            if (!opened_) return false;
            // The two differ after the mouse has hovered over another row, which moves focused_
            // alone.
            if (selected_ != focused_) {
                selected_ = focused_;
                ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
            }
            Close();
            ClearFocusWithoutKeyboard();
            return true;
        case kF4:
            // A held F4 toggles once, not on every repeat.
            if (IsAutoRepeat(lParam)) return true;
            opened_ = !opened_;
            if (!opened_) {
                // Closing with F4 reports the selection even if it did not change.
                ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
                ClearFocusWithoutKeyboard();
            }
            return true;
        case vk::Left:
        case vk::Up:
        case vk::Right:
        case vk::Down: {
            const int delta = wParam == vk::Left || wParam == vk::Up ? -1 : 1;
            // While the list is open the selection moves without an event. The key is consumed
            // even at either end of the list.
            if (Step(delta) && !opened_) ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
            return true;
        }
        default: return false;
    }
}

bool CDXUTComboBox::HandleMouse(uint32_t message, platform::Point point, uint64_t wParam, int64_t lParam) {
    if (!Usable()) return false;
    // The scroll bar is seen only while the list is open; closed, it takes no clicks. Releases
    // always reach it, so that a press held on it ends.
    if ((opened_ || message == msg::LButtonUp) && scrollBar_.HandleMouse(message, point, wParam, lParam)) return true;
    switch (message) {
        case msg::MouseMove:
            if (!opened_ || !platform::PtInRect(dropdownRect_, point)) return false;
            // Rows of the last draw; the last one that holds the point wins.
            for (size_t i = 0; i < items_.size(); ++i) {
                // Rows scrolled off the top keep the visible flag and rectangle of an earlier
                // draw. A row now shown in the same place has a higher index, so letting later
                // matches overwrite earlier ones picks it.
                if (items_[i].visible && platform::PtInRect(items_[i].activeRect, point))
                    focused_ = static_cast<int>(i);
            }
            return true;
        case msg::LButtonDown:
        case msg::LButtonDblClk: return HandlePress(point);
        case msg::LButtonUp:
            // The press ends wherever the button is released; only a release over the box is taken.
            if (!pressed_) return false;
            pressed_ = false;
            SetMouseCapture(false);
            return ContainsPoint(point);
        case msg::MouseWheel: {
            // The high word of wParam is the signed wheel distance, 120 to a notch: 240 gives 2
            // notches and scrolls an open list two notches' worth of lines towards its start. A
            // closed box moves by a single item however far the wheel turned.
            const int notches = platform::HighWordSigned(static_cast<int64_t>(wParam)) / 120;
            if (opened_) {
                scrollBar_.Scroll(-notches * CDXUTScrollBar::kWheelScrollLines);
            } else if (Step(notches > 0 ? -1 : 1)) {
                ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
            }
            return true;
        }
        default: return false;
    }
}

bool CDXUTComboBox::HandlePress(platform::Point point) {
    if (ContainsPoint(point)) {
        pressed_ = true;
        SetMouseCapture(true);
        if (!hasFocus_) {
            FocusOnPress();
            // If the request did not bring the focus, the press is consumed but the list is not
            // toggled.
            if (!hasFocus_) return true;
        }
        opened_ = !opened_;
        if (!opened_) ClearFocusWithoutKeyboard();
        return true;
    }
    if (opened_ && platform::PtInRect(dropdownRect_, point)) {
        // Rows of the last draw, from the first one shown; a click between rows changes nothing.
        for (size_t i = static_cast<size_t>(std::max(0, scrollBar_.GetTrackPos())); i < items_.size(); ++i) {
            if (!items_[i].visible || !platform::PtInRect(items_[i].activeRect, point)) continue;
            focused_ = selected_ = static_cast<int>(i);
            // Sent even when the row was already selected, and before Close, so a handler still
            // sees the list as open.
            ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
            Close();
            ClearFocusWithoutKeyboard();
            break;
        }
        return true;
    }
    if (opened_) {
        // A press elsewhere drops the hovered row and returns to the selection. The function then
        // returns false, leaving the press unconsumed.
        focused_ = selected_;
        ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
        Close();
    }
    pressed_ = false;
    ClearFocusWithoutKeyboard();
    return false;
}

void CDXUTComboBox::OnFocusOut() {
    CDXUTButton::OnFocusOut();
    Close();
}

void CDXUTComboBox::OnHotkey() {
    if (opened_ || selected_ == -1) return;
    FocusForHotkey();
    // Unlike Step, this wraps: with 3 items, index 2 goes to 0. The check for -1 above keeps the
    // cast to size_t valid.
    selected_ = static_cast<size_t>(selected_) + 1 >= items_.size() ? 0 : selected_ + 1;
    focused_ = selected_;
    ReportEvent(DXUTEvent::ComboBoxSelectionChanged, true);
}

void CDXUTComboBox::SetTextColor(uint32_t color) {
    // The focused row is drawn with element 3, so its text colour is not affected.
    for (const unsigned part : {0u, 2u}) {
        if (CDXUTElement* element = GetElement(part)) element->fontColor.states[DXUTState::Normal] = color;
    }
}

void CDXUTComboBox::Render(float elapsedSeconds) {
    if (!pageSizedOnce) {
        pageSizedOnce = true;
        const int fontHeight = FontHeight(2);
        const int height = platform::RectHeight(dropdownTextRect_);
        // Without a font the page falls back to the height itself, which avoids a division by
        // zero.
        scrollBar_.SetPageSize(fontHeight != 0 ? height / fontHeight : height);
    }
    if (opened_) scrollBar_.Render(elapsedSeconds);
    RenderRows(elapsedSeconds);

    // The drop button sinks while pressed and rises under the mouse.
    int state = PressableState(pressed_);
    // Pressed shifts the button by (1, 2), under the mouse by (-1, -2); any other state leaves it
    // in place.
    const int dx = state == DXUTState::Pressed ? 1 : state == DXUTState::MouseOver ? -1 : 0;
    const float rate = pressed_ ? 0.0f : 0.8f;
    if (CDXUTElement* button = GetElement(1)) {
        button->textureColor.Blend(state, elapsedSeconds, rate);
        const platform::Rect rect = platform::OffsetRect(buttonRect_, dx, 2 * dx);
        dialog_->DrawSprite(button, &rect);
    }
    // Set after the button is drawn, so an open list gives the pressed look to the box alone.
    if (opened_) state = DXUTState::Pressed;
    if (CDXUTElement* box = GetElement(0)) {
        box->textureColor.Blend(state, elapsedSeconds, rate);
        box->fontColor.Blend(state, elapsedSeconds, rate);
        dialog_->DrawSprite(box, &textRect_);
        if (selected_ >= 0 && static_cast<size_t>(selected_) < items_.size()) {
            dialog_->DrawText(items_[static_cast<size_t>(selected_)].text, box, &textRect_);
        }
    }
}

// The drop-down fades in when it opens and out when it closes; its rows are laid out on every draw,
// one font line each, and drawn while it is open.
void CDXUTComboBox::RenderRows(float elapsedSeconds) {
    CDXUTElement* list = GetElement(2);
    CDXUTElement* selection = GetElement(3);
    if (!list || !selection) return;
    const int state = opened_ ? DXUTState::Normal : DXUTState::Hidden;
    list->textureColor.Blend(state, elapsedSeconds);
    list->fontColor.Blend(state, elapsedSeconds);
    // Drawn while closed too, since otherwise the fade-out would not be seen.
    dialog_->DrawSprite(list, &dropdownRect_);
    // Copying the list's current colour makes the highlight bar fade in step with the list.
    selection->textureColor.current = list->textureColor.current;
    selection->fontColor.current = ColorFromArgb(selection->fontColor.states[DXUTState::Normal]);

    // No font, no rows (fonts are never 0 pixels tall).
    const int fontHeight = FontHeight(2);
    if (fontHeight == 0) return;
    int y = dropdownTextRect_.top;
    int64_t remaining = platform::RectHeight(dropdownTextRect_);
    for (size_t i = static_cast<size_t>(std::max(0, scrollBar_.GetTrackPos())); i < items_.size(); ++i) {
        DXUTComboBoxItem& item = items_[i];
        // Only whole rows are placed: 100 units with a 16 high font hold 6, and the seventh leaves
        // -12. From there the remainder stays negative, so every later row is marked hidden; 64
        // bits keep the repeated subtraction from overflowing on a long list.
        remaining -= fontHeight;
        if (remaining < 0) {
            item.visible = false;
            continue;
        }
        item.activeRect = {dropdownTextRect_.left, y, dropdownTextRect_.right, platform::SaturatedAdd(y, fontHeight)};
        y = item.activeRect.bottom;
        item.visible = true;
        // Placing rows before this test means a closed list already has rectangles for the first
        // click after it opens.
        if (!opened_) continue;
        if (static_cast<int>(i) == focused_) {
            // The bar spans the full list width and reaches 2 units above and below the row,
            // beyond the inset text area.
            const platform::Rect bar{dropdownRect_.left, platform::SaturatedSub(item.activeRect.top, 2),
                                     dropdownRect_.right, platform::SaturatedAdd(item.activeRect.bottom, 2)};
            dialog_->DrawSprite(selection, &bar);
            dialog_->DrawText(item.text, selection, &item.activeRect);
        } else {
            dialog_->DrawText(item.text, list, &item.activeRect);
        }
    }
}
