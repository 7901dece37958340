// The list box: single and multiple selection by keys, clicks and drags, the rows of the last draw,
// scrolling, removal and sorting, and selection starts left behind by removed items.
#include "GuiFakes.h"
#include "gui/CDXUTListBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace msg = platform::msg;
namespace mk = platform::mk;
namespace vk = platform::vk;
using Events = std::vector<ReportedEvent>;

constexpr ReportedEvent kSelect{DXUTEvent::ListBoxSelection, 8};
constexpr ReportedEvent kEnd{DXUTEvent::ListBoxSelectionEnd, 8};
constexpr ReportedEvent kDouble{DXUTEvent::ListBoxItemDoubleClick, 8};

// A list box at {10, 10, 160, 64}: its text area {21, 16, 133, 58} holds three rows of the fake
// font's 14 pixels; the scroll bar is {144, 10, 160, 64}. Each 14 pixels more height hold a row more.
class List : public ControlFixture {
protected:
    void Make(int items, unsigned style = 0, int height = 54) {
        dialog.AddListBox(8, 10, 10, 150, height, style, &list);
        for (int i = 0; i < items; ++i) {
            list->AddItem(u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i)), "data " + std::to_string(i));
        }
        dialog.OnRender(0.25f);  // rows are found by the line height of the last draw
    }
    // A point on the row of item `i`, which must be on the page.
    int RowY(int i) const { return 16 + 14 * (i - list->GetScrollBar().GetTrackPos()) + 5; }
    void ClickItem(int i, uint64_t keys = 0) { Click(30, RowY(i), keys); }
    std::vector<bool> Flags() const {
        std::vector<bool> flags;
        for (size_t i = 0; i < list->GetSize(); ++i) flags.push_back(list->GetItem(i)->selected);
        return flags;
    }
    CDXUTListBox* list = nullptr;
};

TEST_F(List, KeysMoveASingleSelectionAndScrollToIt) {
    Make(5);
    ClickItem(0);
    TakeEvents();
    ASSERT_EQ(list->GetScrollBar().GetPageSize(), 3);
    struct Step {
        int key;
        int selected;
        int position;
        size_t events;
    };
    const Step steps[] = {
        {vk::End, 4, 2, 1},  {vk::Prior, 2, 2, 1}, {vk::Up, 1, 1, 1},   {vk::Next, 3, 1, 1},
        {vk::Home, 0, 0, 1}, {vk::Up, 0, 0, 0},    {vk::Left, 0, 0, 0}, {vk::Space, 0, 0, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        const bool taken = KeyDown(step.key);
        EXPECT_EQ(taken, step.key != vk::Left);
        EXPECT_EQ(list->GetSelectedIndex(), step.selected);
        EXPECT_EQ(list->GetScrollBar().GetTrackPos(), step.position);
        EXPECT_EQ(TakeEvents().size(), step.events);
    }
    KeyDown(vk::Space);
    EXPECT_EQ(TakeEvents(), (Events{kDouble}));
}

TEST_F(List, ShiftAndControlClicksBuildAMultipleSelection) {
    Make(5, CDXUTListBox::kMultiSelection, 54 + 2 * 14);
    ClickItem(1);
    ClickItem(3, mk::Shift);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true, true, false}));
    ClickItem(2, mk::Control);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(list->GetFirstSelectedIndex(), 1);
    // Control and Shift: the items up to the clicked one take the state of the selection start.
    ClickItem(0, mk::Control | mk::Shift);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    ClickItem(2);  // a plain click selects one item alone
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(list->GetSelectedItem()->text, u"item 2");
    EXPECT_EQ(list->GetSelectedItem()->data, "data 2");
    keysDown = {vk::Shift};
    KeyDown(vk::Down);
    KeyDown(vk::Down);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, true, true}));
}

TEST_F(List, ADragSelectsRowByRowAndTheReleaseGivesTheRangeTheStartsState) {
    Make(5, CDXUTListBox::kMultiSelection);
    MouseAt(msg::LButtonDown, 30, RowY(0));
    MouseAt(msg::MouseMove, 30, RowY(1));
    MouseAt(msg::MouseMove, 30, RowY(2));
    EXPECT_EQ(TakeEvents(), (Events{kSelect, kSelect, kSelect}));
    // While dragging, the rows passed over are drawn selected before their flags are set.
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false, false, false}));
    calls.clear();
    dialog.OnRender(0.25f);
    const auto bars = std::count_if(calls.begin(), calls.end(), [](const DrawCall& call) {
        return call.kind == DrawCall::Sprite && call.textureRect == platform::Rect{16, 166, 240, 183};
    });
    EXPECT_EQ(bars, 3);
    EXPECT_TRUE(MouseAt(msg::LButtonUp, 30, RowY(2)));
    EXPECT_EQ(TakeEvents(), (Events{kSelect, kEnd}));
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(List, DragsPastThePageScrollOneItemAtATime) {
    Make(10);
    MouseAt(msg::LButtonDown, 30, RowY(0));
    MouseAt(msg::MouseMove, 30, 100);  // below the page
    EXPECT_EQ(list->GetScrollBar().GetTrackPos(), 1);
    EXPECT_EQ(list->GetSelectedIndex(), 3);
    MouseAt(msg::MouseMove, 30, 100);
    EXPECT_EQ(list->GetSelectedIndex(), 4);
    MouseAt(msg::MouseMove, 30, -20);  // above it
    EXPECT_EQ(list->GetScrollBar().GetTrackPos(), 1);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(TakeEvents().size(), 4u);
    // A change of the mouse capture ends the drag.
    dialog.MsgProc({msg::CaptureChanged, 0, 0});
    MouseAt(msg::MouseMove, 30, 100);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
}

TEST_F(List, ADoubleClickReportsAfterTheFirstClickSelected) {
    Make(3);
    MouseAt(msg::LButtonDown, 30, RowY(1));
    MouseAt(msg::LButtonUp, 30, RowY(1));
    MouseAt(msg::LButtonDblClk, 30, RowY(1));
    MouseAt(msg::LButtonUp, 30, RowY(1));
    EXPECT_EQ(TakeEvents(), (Events{kSelect, kEnd, kDouble, kEnd}));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
}

TEST_F(List, RowsAreFoundOnlyWhereTheLastDrawPutThem) {
    dialog.AddListBox(8, 10, 10, 150, 54, 0, &list);
    list->AddItem(u"a");
    list->AddItem(u"b");
    EXPECT_TRUE(Click(30, 16 + 14 + 5));  // taken, but no row yet
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(TakeEvents(), Events{});
    calls.clear();
    dialog.OnRender(0.25f);
    // Background, then one text per row, each a font line tall, then the scroll bar.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[2].rect, (platform::Rect{121, 66, 233, 80}));
    EXPECT_EQ(calls[3].rect, (platform::Rect{121, 80, 233, 94}));
    Click(30, 16 + 14 + 5);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    Click(30, 16 + 28 + 5);  // the third row of the page holds no item: nothing
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(TakeEvents(), (Events{kSelect, kEnd, kEnd}));
    calls.clear();
    dialog.OnRender(0.25f);
    EXPECT_EQ(calls[3].kind, DrawCall::Sprite);  // the selected row's bar, across the selection area
    EXPECT_EQ(calls[3].rect, (platform::Rect{116, 80, 238, 94}));
    EXPECT_EQ(calls[4].text, u"b");
}

TEST_F(List, SelectItemReportsEveryTimeOnANonEmptyList) {
    dialog.AddListBox(8, 10, 10, 150, 54, 0, &list);
    list->SelectItem(0);
    EXPECT_TRUE(TakeEvents().empty());
    list->AddItem(u"a");
    list->AddItem(u"b");
    list->AddItem(u"c");
    list->SelectItem(9);
    list->SelectItem(2);
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    EXPECT_EQ(TakeEvents(), (Events{kSelect, kSelect}));
}

TEST_F(List, RemovingItemsKeepsTheSelectionWithinThem) {
    Make(3);
    list->SelectItem(2);
    list->RemoveItem(3);
    list->RemoveItem(-1);
    EXPECT_EQ(TakeEvents(), (Events{kSelect}));
    list->RemoveItem(2);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(TakeEvents(), (Events{kSelect}));

    // Emptied, the list keeps its index until the next mouse message finds it names no item.
    list->RemoveAllItems();
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(list->GetSelectedItem(), nullptr);
    EXPECT_FALSE(MouseAt(msg::LButtonDown, 30, RowY(0)));
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    MouseAt(msg::LButtonUp, 30, RowY(0));
    dialog.RequestFocus(list);
    EXPECT_TRUE(KeyDown(vk::Down));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(List, ASelectionStartLeftPastTheItemsActsAsTheLastItem) {
    Make(5, CDXUTListBox::kMultiSelection);
    KeyDown(vk::End);  // needs the focus
    dialog.RequestFocus(list);
    KeyDown(vk::End);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false, true}));
    list->RemoveItem(4);
    list->RemoveItem(3);
    dialog.OnRender(0.25f);
    keysDown = {vk::Shift};
    KeyDown(vk::Up);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, true, true}));
    keysDown.clear();
    list->RemoveItem(2);
    ClickItem(0, mk::Shift);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true}));
    ClickItem(0, mk::Control | mk::Shift);
    list->RemoveItem(1);
    EXPECT_TRUE(MouseAt(msg::LButtonUp, 30, RowY(0)));
    EXPECT_EQ(Flags(), (std::vector<bool>{true}));
}

TEST_F(List, TheScrollBarScrollsByClickAndWheelEvenWhenHidden) {
    Make(10);
    list->SetScrollBarVisible(false);
    calls.clear();
    dialog.OnRender(0.25f);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const DrawCall& call) {
        return call.textureRect == platform::Rect{196, 223, 218, 244};  // the down arrow
    }));
    EXPECT_TRUE(MouseAt(msg::LButtonDown, 150, 60));
    MouseAt(msg::LButtonUp, 150, 60);
    EXPECT_EQ(list->GetScrollBar().GetTrackPos(), 1);
    EXPECT_TRUE(Wheel(30, 30, -1));
    EXPECT_EQ(list->GetScrollBar().GetTrackPos(), 4);
    Wheel(30, 30, 2);
    EXPECT_EQ(list->GetScrollBar().GetTrackPos(), 0);
    list->SetScrollBarWidth(30);
    EXPECT_EQ(list->GetSelectionRect(), (platform::Rect{16, 16, 124, 58}));
    EXPECT_EQ(list->GetScrollBar().GetBoundingBox(), (platform::Rect{130, 10, 160, 64}));
}

TEST_F(List, AFocusedListTakesEveryReleaseAndEndsItsSelectionThere) {
    Make(3);
    ClickItem(1);
    TakeEvents();
    EXPECT_TRUE(MouseAt(msg::LButtonUp, 500, 400));
    EXPECT_EQ(TakeEvents(), (Events{kEnd}));
}

TEST_F(List, SortingOrdersByUnitValueAndKeepsTheSelectedNumber) {
    dialog.AddListBox(8, 10, 10, 150, 54, CDXUTListBox::kMultiSelection, &list);
    for (const char16_t* text : {u"b", u"B", u"a", u"ab"}) list->AddItem(text, std::string(1, char(text[0])));
    list->SelectItem(0);  // "b", flagged
    list->SortItems();
    std::vector<std::u16string> texts;
    for (size_t i = 0; i < list->GetSize(); ++i) texts.push_back(list->GetItem(i)->text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"B", u"a", u"ab", u"b"}));
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(list->GetFirstSelectedIndex(), 3);  // the flag went with its item
    EXPECT_EQ(list->GetItem(3)->data, "b");
    EXPECT_TRUE(CDXUTListBox::CompareItems({u"a"}, {u"ab"}));
    EXPECT_FALSE(CDXUTListBox::CompareItems({u"ab"}, {u"a"}));
    list->AddItem(std::u16string(300, u'x'));
    EXPECT_EQ(list->GetItem(4)->text.size(), 255u);
}

}  // namespace
