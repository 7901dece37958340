/*
 * Keeps the items, the selected index and the selection start in step with a scroll bar that holds
 * the scroll position. Mouse messages pass the scroll bar first, and what it leaves becomes a
 * press, drag or release on a row. RowAt turns a y into an item index with the line height that
 * Render stores, so a draw with items has to come before clicks can find a row. In multiple
 * selection a drag moves only the selected index; DrawnSelected shows the range meanwhile and
 * HandleRelease writes it into the items' flags.
 */
#include "gui/CDXUTListBox.h"

#include "gui/CDXUTDialog.h"
#include "gui/ControlText.h"

#include <algorithm>
#include <climits>

namespace msg = platform::msg;
namespace vk = platform::vk;

namespace {

constexpr size_t kMaxItemText = 255;

// The scroll bar's page is sized at the first draw of any list box of the program.
bool pageSizedOnce = false;

// Held to INT_MAX because indices and the scroll range are ints.
int CountOf(const std::vector<DXUTListBoxItem>& items) {
    return static_cast<int>(std::min<size_t>(items.size(), INT_MAX));
}

}  // namespace

CDXUTListBox::CDXUTListBox(CDXUTDialog* dialog, unsigned style)
    : CDXUTControl(dialog, DXUTControlType::ListBox), scrollBar_(dialog), style_(style) {}

HRESULT CDXUTListBox::OnInit() { return dialog_->InitControl(&scrollBar_); }

void CDXUTListBox::UpdateRects() {
    CDXUTControl::UpdateRects();
    selectionRect_ = boundingBox_;
    // With the default sizes a box from 0,0 to 200,100 gives a selection rectangle of 6,6 to
    // 178,94 and a text rectangle of 11,6 to 173,94.
    selectionRect_.right = platform::SaturatedSub(selectionRect_.right, scrollBarWidth_);
    selectionRect_ = platform::InflateRect(selectionRect_, -border_, -border_);
    textRect_ = platform::InflateRect(selectionRect_, -margin_, 0);
    scrollBar_.SetLocation(platform::SaturatedSub(boundingBox_.right, scrollBarWidth_), boundingBox_.top);
    scrollBar_.SetSize(scrollBarWidth_, height_);
    // Without a font height there is nothing to divide by, and the page keeps its size.
    if (const int fontHeight = FontHeight(0); fontHeight != 0) {
        scrollBar_.SetPageSize(platform::RectHeight(textRect_) / fontHeight);
        scrollBar_.ShowItem(selected_);
    }
}

void CDXUTListBox::SetScrollBarWidth(int width) {
    scrollBarWidth_ = width;
    UpdateRects();
}

HRESULT CDXUTListBox::AddItem(std::u16string_view text, std::optional<std::string> data) {
    items_.push_back({CutControlText(text, kMaxItemText), std::move(data), false});
    scrollBar_.SetTrackRange(0, CountOf(items_));
    return S_OK;
}

void CDXUTListBox::RemoveItem(int index) {
    if (index < 0 || index >= CountOf(items_)) return;
    items_.erase(items_.begin() + index);
    scrollBar_.SetTrackRange(0, CountOf(items_));
    // Removing the last of three items while it is selected takes the index from 2 to 1; removing
    // the only item gives -1, nothing selected.
    if (selected_ >= CountOf(items_)) selected_ = CountOf(items_) - 1;
    ReportEvent(DXUTEvent::ListBoxSelection, true);
}

void CDXUTListBox::RemoveAllItems() {
    items_.clear();
    scrollBar_.SetTrackRange(0, 1);
}

void CDXUTListBox::SelectItem(int index) {
    if (items_.empty()) return;
    // The clamp needs an upper bound of at least 0, which the check for an empty list ensures.
    index = std::clamp(index, 0, CountOf(items_) - 1);
    if (index != selected_) {
        selected_ = index;
        // The other items keep their flags, so in multiple selection this adds to what is
        // selected.
        if (Multiple()) items_[static_cast<size_t>(selected_)].selected = true;
        selectionStart_ = selected_;
        scrollBar_.ShowItem(selected_);
    }
    ReportEvent(DXUTEvent::ListBoxSelection, true);
}

// Items with equal text may change places, as std::sort is not stable. Data and flags move with
// their item.
void CDXUTListBox::SortItems() { std::sort(items_.begin(), items_.end(), CompareItems); }

int CDXUTListBox::GetFirstSelectedIndex() const {
    // The range check turns an index left over from removed items into -1, so GetSelectedItem
    // cannot index past the end.
    if (!Multiple()) return selected_ >= 0 && selected_ < CountOf(items_) ? selected_ : -1;
    const auto found = std::find_if(items_.begin(), items_.end(), [](const auto& item) { return item.selected; });
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

const DXUTListBoxItem* CDXUTListBox::GetSelectedItem() const {
    const int index = GetFirstSelectedIndex();
    return index < 0 ? nullptr : &items_[static_cast<size_t>(index)];
}

// An empty list gives 0, which is no valid index then: a caller that reads the item at the anchor
// must know that there is one.
int CDXUTListBox::Anchor() const { return std::clamp(selectionStart_, 0, std::max(0, CountOf(items_) - 1)); }

std::optional<int64_t> CDXUTListBox::RowAt(int y) const {
    if (textHeight_ == 0) return std::nullopt;
    // With a text top of 6, a line height of 20 and a track position of 3, y = 50 gives 3 + 44 /
    // 20 = row 5. The result may lie outside the items, so OnPage has to confirm it before it is
    // used as an index.
    return scrollBar_.GetTrackPos() + (int64_t{y} - textRect_.top) / textHeight_;
}

bool CDXUTListBox::OnPage(int64_t row) const {
    const int64_t position = scrollBar_.GetTrackPos();
    // With position 3, a page of 10 and 8 items, rows 3 to 7 pass; the blank rows below them do
    // not.
    return row >= position && row < CountOf(items_) && row < position + scrollBar_.GetPageSize();
}

void CDXUTListBox::FlagRange(int64_t from, int64_t to, bool flag) {
    // Both ends are held to the items; on an empty list last is -1 and the loop does not run.
    const int64_t last = std::min<int64_t>(std::max(from, to), CountOf(items_) - 1);
    for (int64_t i = std::max<int64_t>(std::min(from, to), 0); i <= last; ++i) {
        items_[static_cast<size_t>(i)].selected = flag;
    }
}

bool CDXUTListBox::MsgProc(uint32_t message, uint64_t wParam, int64_t lParam) {
    // The window never takes the capture from itself, so every change of capture is a loss.
    if (message == msg::CaptureChanged) drag_ = false;
    return scrollBar_.MsgProc(message, wParam, lParam);
}

// Needs at least one item, or the clamp's bounds would be reversed. The target is 64 bits wide so
// that an index plus a page cannot overflow before it is clamped.
bool CDXUTListBox::MoveSelection(int64_t to) {
    const int previous = selected_;
    selected_ = static_cast<int>(std::clamp<int64_t>(to, 0, CountOf(items_) - 1));
    if (selected_ == previous) return false;
    if (Multiple()) {
        for (DXUTListBoxItem& item : items_) item.selected = false;
        // With Shift the selection start stays where it is, so repeated moves grow or shrink one
        // range: start 2 and a move from 4 to 5 flags items 2 to 5 and clears the rest.
        if (IsKeyDown(vk::Shift)) {
            FlagRange(Anchor(), selected_, true);
        } else {
            items_[static_cast<size_t>(selected_)].selected = true;
            selectionStart_ = selected_;
        }
    } else {
        selectionStart_ = selected_;
    }
    scrollBar_.ShowItem(selected_);
    return true;
}

bool CDXUTListBox::HandleKeyboard(uint32_t message, uint64_t wParam, int64_t) {
    if (!visible_ || !enabled_ || message != msg::KeyDown) return false;
    // One row less than the page, so Page Down from the first row shown reaches the last one
    // shown: with a page of 10, from 4 to 13.
    const int64_t page = int64_t{scrollBar_.GetPageSize()} - 1;
    int64_t to = selected_;
    switch (wParam) {
        case vk::Up: to -= 1; break;
        case vk::Down: to += 1; break;
        case vk::Next: to += page; break;
        case vk::Prior: to -= page; break;
        case vk::Home: to = 0; break;
        case vk::End: to = CountOf(items_) - 1; break;
        case vk::Space: ReportEvent(DXUTEvent::ListBoxItemDoubleClick, true); return true;
        default: return false;
    }
    // The key counts as handled even with nothing to move, and MoveSelection is kept from an empty
    // list.
    if (items_.empty()) return true;
    if (MoveSelection(to)) ReportEvent(DXUTEvent::ListBoxSelection, true);
    return true;
}

bool CDXUTListBox::HandleMouse(uint32_t message, platform::Point point, uint64_t wParam, int64_t lParam) {
    if (!visible_ || !enabled_) return false;
    // Comes before the scroll bar's turn, so a press on the bar also asks for the focus for the
    // list.
    if (message == msg::LButtonDown && !hasFocus_ && CDXUTDialog::GetFocusedControl() != this) {
        dialog_->RequestFocus(this);
    }
    if (scrollBar_.HandleMouse(message, point, wParam, lParam)) return true;
    // Items removed under the selection leave nothing selected.
    if (selected_ >= CountOf(items_)) selected_ = -1;
    switch (message) {
        case msg::LButtonDown: return HandlePress(point, wParam, false);
        case msg::LButtonDblClk: return HandlePress(point, wParam, true);
        case msg::LButtonUp: return HandleRelease();
        case msg::MouseMove:
            if (drag_) HandleDrag(point);
            return false;
        case msg::MouseWheel: {
            // One wheel notch is 120 units: a delta of 240 gives 2 notches, and the minus sign
            // turns that into a scroll toward the first item.
            const int notches = platform::HighWordSigned(static_cast<int64_t>(wParam)) / 120;
            scrollBar_.Scroll(-notches * CDXUTScrollBar::kWheelScrollLines);
            return true;
        }
        default: return false;
    }
}

bool CDXUTListBox::HandlePress(platform::Point point, uint64_t wParam, bool doubleClick) {
    if (items_.empty() || !platform::PtInRect(selectionRect_, point)) return false;
    const std::optional<int64_t> row = RowAt(point.y);
    // A press on the blank area below the last item is consumed but leaves the selection alone.
    if (!row || !OnPage(*row)) return true;
    // Done before the double-click branch, so a double click also starts a drag, which the next
    // release ends.
    SetMouseCapture(true);
    drag_ = true;
    if (doubleClick) {
        ReportEvent(DXUTEvent::ListBoxItemDoubleClick, true);
        return true;
    }
    selected_ = static_cast<int>(*row);
    // With Shift the earlier start remains as the fixed end of the range; any other press starts a
    // new range here.
    if (!(wParam & platform::mk::Shift)) selectionStart_ = selected_;
    if (Multiple()) SelectByClick(wParam);
    ReportEvent(DXUTEvent::ListBoxSelection, true);
    return true;
}

// Control toggles the clicked item, Shift selects the range from the selection start, both
// extend the start's state up to the clicked item; a plain click selects the clicked item alone.
void CDXUTListBox::SelectByClick(uint64_t wParam) {
    const bool shift = (wParam & platform::mk::Shift) != 0;
    const bool control = (wParam & platform::mk::Control) != 0;
    const int anchor = Anchor();
    DXUTListBoxItem& clicked = items_[static_cast<size_t>(selected_)];
    if (control && !shift) {
        clicked.selected = !clicked.selected;
    } else if (shift && !control) {
        for (DXUTListBoxItem& item : items_) item.selected = false;
        FlagRange(anchor, selected_, true);
    } else if (shift && control) {
        // The range takes the start's state, set or cleared, while the clicked item ends up
        // selected either way.
        FlagRange(anchor, selected_, items_[static_cast<size_t>(anchor)].selected);
        clicked.selected = true;
        // The index returns to the start so that the release finds an empty range. Left on the
        // clicked item, HandleRelease would overwrite that item's flag with the start's state.
        selected_ = anchor;
    } else {
        for (DXUTListBoxItem& item : items_) item.selected = false;
        clicked.selected = true;
    }
}

// Every release ends a drag; the items the drag passed take the state of the item it started on.
bool CDXUTListBox::HandleRelease() {
    SetMouseCapture(false);
    drag_ = false;
    // HandleMouse has already turned an index past the items into -1, so beyond this check the
    // list has an item for the anchor.
    if (selected_ == -1) return true;
    const int anchor = Anchor();
    // The start keeps its own state, so the range may include it.
    FlagRange(anchor, selected_, items_[static_cast<size_t>(anchor)].selected);
    // When the ends differ, flags may just have changed, so the event comes after they are written
    // and its handlers read the final state.
    if (anchor != selected_) ReportEvent(DXUTEvent::ListBoxSelection, true);
    ReportEvent(DXUTEvent::ListBoxSelectionEnd, true);
    return true;
}

// A move reports only when it moves the selection: the dialog offers a move over the focused
// list twice (as the focused control, then as a control under the pointer), and a pointer
// moving within a row changes nothing.
void CDXUTListBox::HandleDrag(platform::Point point) {
    const std::optional<int64_t> row = RowAt(point.y);
    if (!row) return;
    const int previous = selected_;
    const int64_t position = scrollBar_.GetTrackPos();
    const int64_t page = scrollBar_.GetPageSize();
    if (OnPage(*row)) {
        selected_ = static_cast<int>(*row);
    } else if (*row < position) {
        // Scrolls first and reads the position afterwards, so the row that came into view is
        // selected: a drag above position 3 selects item 2.
        scrollBar_.Scroll(-1);
        selected_ = scrollBar_.GetTrackPos();
    } else if (*row >= position + page) {
        scrollBar_.Scroll(1);
        // The last row of the scrolled page, or the last item if that comes first: position 4, a
        // page of 10 and 12 items give min(12, 14) - 1 = 11.
        selected_ = static_cast<int>(std::min<int64_t>(CountOf(items_), int64_t{scrollBar_.GetTrackPos()} + page) - 1);
    }
    // A row of the page past the last item changes nothing.
    if (selected_ != previous) ReportEvent(DXUTEvent::ListBoxSelection, true);
}

// While dragging, the items between the selection start and the selected one show the start's state.
bool CDXUTListBox::DrawnSelected(size_t index) const {
    if (!Multiple()) return static_cast<int64_t>(index) == selected_;
    const int64_t i = static_cast<int64_t>(index);
    const int anchor = Anchor();
    // With start 2 and selected index 5, items 3 to 5 show item 2's state, and item 2 shows its
    // own flag. No flag is written here, so items that the drag leaves again return to their own
    // look.
    if (drag_ && ((i >= selected_ && i < anchor) || (i <= selected_ && i > anchor))) {
        return items_[static_cast<size_t>(anchor)].selected;
    }
    return items_[index].selected;
}

void CDXUTListBox::Render(float elapsedSeconds) {
    if (!visible_) return;
    CDXUTElement* normal = GetElement(0);
    CDXUTElement* chosen = GetElement(1);
    if (!normal || !chosen) return;
    // A list box always shows its normal colours.
    for (CDXUTElement* element : {normal, chosen}) {
        element->textureColor.Blend(DXUTState::Normal, elapsedSeconds);
        element->fontColor.Blend(DXUTState::Normal, elapsedSeconds);
    }
    dialog_->DrawSprite(normal, &boundingBox_);
    if (!items_.empty()) {
        // Kept for RowAt, so clicks are matched to the rows as they were last drawn.
        textHeight_ = FontHeight(0);
        if (!pageSizedOnce) {
            pageSizedOnce = true;
            const int height = platform::RectHeight(textRect_);
            scrollBar_.SetPageSize(textHeight_ != 0 ? height / textHeight_ : height);
        }
        platform::Rect row = textRect_;
        row.bottom = platform::SaturatedAdd(row.top, textHeight_);
        // Stops before a row that would not fit whole: a text rectangle 88 high with 20 high lines
        // shows 4 rows, the same count that UpdateRects sets as the page.
        for (size_t i = static_cast<size_t>(std::max(0, scrollBar_.GetTrackPos()));
             i < items_.size() && row.bottom <= textRect_.bottom; ++i) {
            if (DrawnSelected(i)) {
                // The bar fills the wider selection rectangle, while the text keeps its margin
                // inside it.
                const platform::Rect bar{selectionRect_.left, row.top, selectionRect_.right, row.bottom};
                dialog_->DrawSprite(chosen, &bar);
                dialog_->DrawText(items_[i].text, chosen, &row);
            } else {
                dialog_->DrawText(items_[i].text, normal, &row);
            }
            row = platform::OffsetRect(row, 0, textHeight_);
        }
    }
    if (scrollBarVisible_) scrollBar_.Render(elapsedSeconds);
}
