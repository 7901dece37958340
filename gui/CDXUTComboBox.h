#pragma once
// A box that shows one selected text and opens a drop-down list of items below it, scrolled by an
// embedded scroll bar. Clicks in the open list hit the rows where the last draw put them.
#include "gui/CDXUTButton.h"
#include "gui/CDXUTScrollBar.h"

#include <optional>
#include <string>
#include <vector>

struct DXUTComboBoxItem {
    std::u16string text;              // at most 255 units
    std::optional<std::string> data;  // the script's string, owned by the item
    platform::Rect activeRect;        // its row in the drop-down when last drawn
    bool visible = false;             // whether the last draw gave it a row
};

class CDXUTComboBox : public CDXUTButton {
public:
    explicit CDXUTComboBox(CDXUTDialog* dialog);

    // Gives the scroll bar its default elements.
    HRESULT OnInit() override;
    void Render(float elapsedSeconds) override;
    // A change of the mouse capture ends a thumb drag of the scroll bar.
    bool MsgProc(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    // Enter, F4 and the arrows; only while focused.
    bool HandleKeyboard(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    bool HandleMouse(uint32_t msg, platform::Point point, uint64_t wParam, int64_t lParam) override;
    // Losing the focus closes the drop-down.
    void OnFocusOut() override;
    void OnHotkey() override;
    // The normal text colour of the box and of the drop-down.
    void SetTextColor(uint32_t color) override;
    void UpdateRects() override;

    // The first item becomes the selected one and reports it under the non-user rule.
    HRESULT AddItem(std::u16string_view text, std::optional<std::string> data = std::nullopt);
    void RemoveAllItems();
    // An index outside the items changes nothing; otherwise it is selected and reported under the
    // non-user rule, also when it was selected already.
    void SetSelectedByIndex(int index);

    int GetSelectedIndex() const { return selected_; }
    int GetFocusedIndex() const { return focused_; }
    size_t GetNumItems() const { return items_.size(); }
    // Null past the items.
    const DXUTComboBoxItem* GetItem(size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }
    bool IsOpened() const { return opened_; }
    CDXUTScrollBar& GetScrollBar() { return scrollBar_; }
    const platform::Rect& GetTextRect() const { return textRect_; }
    const platform::Rect& GetButtonRect() const { return buttonRect_; }
    const platform::Rect& GetDropdownRect() const { return dropdownRect_; }
    const platform::Rect& GetDropdownTextRect() const { return dropdownTextRect_; }

private:
    bool HandlePress(platform::Point point);
    // Moves the focused item by one and selects it; false when it cannot move that way.
    bool Step(int delta);
    void Close();
    void ClearFocusWithoutKeyboard();
    void RenderRows(float elapsedSeconds);

    int selected_ = -1;
    int focused_ = -1;
    int dropHeight_ = 100;
    CDXUTScrollBar scrollBar_;
    int scrollBarWidth_ = 16;
    bool opened_ = false;
    platform::Rect textRect_;
    platform::Rect buttonRect_;
    platform::Rect dropdownRect_;
    platform::Rect dropdownTextRect_;
    std::vector<DXUTComboBoxItem> items_;
};
