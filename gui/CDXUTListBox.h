#pragma once
// A scrollable list of text items, of which one (single selection) or several (multiple
// selection, style bit 0) can be selected with the mouse and the keyboard. Rows are one font line
// tall, laid out from the first item the scroll bar shows; clicks find rows by the line height of
// the last draw. The list owns each item's data string.
#include "gui/CDXUTControl.h"
#include "gui/CDXUTScrollBar.h"

#include <optional>
#include <string>
#include <vector>

struct DXUTListBoxItem {
    std::u16string text;              // at most 255 units
    std::optional<std::string> data;  // the script's string, owned by the item
    bool selected = false;            // its own flag, used by multiple selection
};

class CDXUTListBox : public CDXUTControl {
public:
    static constexpr unsigned kMultiSelection = 1;

    CDXUTListBox(CDXUTDialog* dialog, unsigned style);

    // Gives the scroll bar its default elements.
    HRESULT OnInit() override;
    void Render(float elapsedSeconds) override;
    // A change of the mouse capture ends a drag, the list's and its scroll bar's.
    bool MsgProc(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    // The arrows, Page Up and Down, Home and End move the selection; Space reports a double click.
    bool HandleKeyboard(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    bool HandleMouse(uint32_t msg, platform::Point point, uint64_t wParam, int64_t lParam) override;
    bool CanHaveFocus() override { return visible_ && enabled_; }
    void UpdateRects() override;

    // No event.
    HRESULT AddItem(std::u16string_view text, std::optional<std::string> data = std::nullopt);
    // An index outside the items changes nothing; otherwise the item goes, the selection is kept
    // within the items and a selection change is reported.
    void RemoveItem(int index);
    // No event; the selected index stays as it was until the next mouse message.
    void RemoveAllItems();
    // On an empty list nothing; otherwise the index, held to the items, is selected and scrolled to,
    // and a selection change is reported, also when it was selected already.
    void SelectItem(int index);
    // Ascending by text, UTF-16 unit by unit; the selected index keeps its number.
    void SortItems();
    // a's text before b's, compared by unit value, a prefix first.
    static bool CompareItems(const DXUTListBoxItem& a, const DXUTListBoxItem& b) { return a.text < b.text; }

    // Multiple selection: the first flagged item; single selection: the selected item; -1 for none.
    int GetFirstSelectedIndex() const;
    const DXUTListBoxItem* GetSelectedItem() const;
    // The selected index as kept: it may lie past the items after RemoveAllItems.
    int GetSelectedIndex() const { return selected_; }
    size_t GetSize() const { return items_.size(); }
    const DXUTListBoxItem* GetItem(size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }
    unsigned GetStyle() const { return style_; }
    int GetScrollBarWidth() const { return scrollBarWidth_; }
    void SetScrollBarWidth(int width);
    bool GetScrollBarVisible() const { return scrollBarVisible_; }
    // Hidden, the scroll bar is not drawn but its area still scrolls the list.
    void SetScrollBarVisible(bool visible) { scrollBarVisible_ = visible; }
    CDXUTScrollBar& GetScrollBar() { return scrollBar_; }
    const platform::Rect& GetSelectionRect() const { return selectionRect_; }
    const platform::Rect& GetTextRect() const { return textRect_; }

private:
    bool Multiple() const { return (style_ & kMultiSelection) != 0; }
    // The selection start held to the items (at least one): items removed under it leave it behind.
    int Anchor() const;
    // The row under y by the line height of the last draw; none before the first draw.
    std::optional<int64_t> RowAt(int y) const;
    bool OnPage(int64_t row) const;
    bool HandlePress(platform::Point point, uint64_t wParam, bool doubleClick);
    void SelectByClick(uint64_t wParam);
    bool HandleRelease();
    void HandleDrag(platform::Point point);
    bool MoveSelection(int64_t to);
    // The items from one index to another (either way round, both included) get the flag.
    void FlagRange(int64_t from, int64_t to, bool flag);
    bool DrawnSelected(size_t index) const;

    platform::Rect textRect_;
    platform::Rect selectionRect_;
    CDXUTScrollBar scrollBar_;
    int scrollBarWidth_ = 16;
    int border_ = 6;
    int margin_ = 5;
    int textHeight_ = 0;
    unsigned style_;
    int selected_ = -1;
    int selectionStart_ = 0;
    bool drag_ = false;
    bool scrollBarVisible_ = true;
    std::vector<DXUTListBoxItem> items_;
};
