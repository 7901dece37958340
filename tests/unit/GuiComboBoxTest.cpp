// The combo box and the scroll bar: opening and selecting by mouse, keys and wheel, the rows the
// last draw laid out, and the scroll bar's thumb, arrows, drag and repeat.
#include "GuiFakes.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTScrollBar.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;
using Events = std::vector<ReportedEvent>;

constexpr unsigned kChange = DXUTEvent::ComboBoxSelectionChanged;
constexpr int kF4 = 0x73;

// A combo box at {10, 10, 210, 40} with the given items; the fake font's rows are 14 pixels.
class Combo : public ControlFixture {
protected:
    void Make(int items) {
        dialog.AddComboBox(4, 10, 10, 200, 30, &combo);
        for (int i = 0; i < items; ++i) combo->AddItem(u"item " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        TakeEvents();
    }
    // The top of row `i` of the open drop-down, from the last draw.
    platform::Point RowPoint(size_t i) {
        const platform::Rect& row = combo->GetItem(i)->activeRect;
        return {row.left + 5, row.top + 3};
    }
    CDXUTComboBox* combo = nullptr;
};

TEST_F(Combo, TheFirstItemIsSelectedAndReportedOnlyAsAProgramChange) {
    dialog.AddComboBox(4, 10, 10, 200, 30, &combo);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    combo->AddItem(u"one", std::string("data"));
    EXPECT_EQ(combo->GetSelectedIndex(), 0);
    EXPECT_TRUE(TakeEvents().empty());
    combo->RemoveAllItems();
    dialog.EnableNonUserEvents(true);
    combo->AddItem(u"one");
    combo->AddItem(u"two");
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 4}}));
    combo->SetSelectedByIndex(1);
    combo->SetSelectedByIndex(1);
    combo->SetSelectedByIndex(2);
    combo->SetSelectedByIndex(-1);
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 4}, {kChange, 4}}));
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_EQ(combo->GetItem(0)->data, std::nullopt);
}

TEST_F(Combo, KeysMoveTheSelectionOpenAndClose) {
    Make(3);
    dialog.RequestFocus(combo);
    struct Step {
        int key;
        int64_t lParam;
        int selected;
        bool opened;
        size_t events;
    };
    const Step steps[] = {
        {vk::Down, 1, 1, false, 1},   {vk::Down, 1, 2, false, 1},
        {vk::Down, 1, 2, false, 0},                                               // the last item: no move, no event
        {kF4, 1, 2, true, 0},         {kF4, 1 | (int64_t{1} << 30), 2, true, 0},  // a held F4 does not toggle again
        {vk::Up, 1, 1, true, 0},                                                  // moves silently while open
        {vk::Return, 1, 1, false, 0},                                             // nothing new to select: no event
        {vk::Return, 1, 1, false, 0},  // closed and no longer focused: nothing
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        dialog.MsgProc({msg::KeyDown, static_cast<uint64_t>(step.key), step.lParam});
        EXPECT_EQ(combo->GetSelectedIndex(), step.selected);
        EXPECT_EQ(combo->IsOpened(), step.opened);
        EXPECT_EQ(TakeEvents().size(), step.events);
    }
    // Enter closed the box and, with keyboard input off, took the focus away.
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
    dialog.RequestFocus(combo);
    KeyDown(kF4);
    KeyDown(kF4);  // closing with F4 reports the selection
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 4}}));
}

TEST_F(Combo, AClickOpensTheListAndAClickOnARowOfTheLastDrawSelectsIt) {
    Make(3);
    Click(50, 20);
    EXPECT_TRUE(combo->IsOpened());
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), combo);
    // Before any draw the rows have no place: a click in the list hits nothing and keeps it open.
    const platform::Rect list = combo->GetDropdownTextRect();
    EXPECT_TRUE(MouseAt(msg::LButtonDown, list.left + 5, list.top + 20));
    MouseAt(msg::LButtonUp, list.left + 5, list.top + 20);
    EXPECT_TRUE(combo->IsOpened());
    EXPECT_TRUE(TakeEvents().empty());

    dialog.OnRender(0.25f);
    // Rows are one font line each, from the top of the list's text area.
    for (size_t i = 0; i < 3; ++i) {
        const platform::Rect& row = combo->GetItem(i)->activeRect;
        EXPECT_EQ(row.top, list.top + 14 * static_cast<int>(i));
        EXPECT_EQ(platform::RectHeight(row), 14);
    }
    const platform::Point second = RowPoint(2);
    MouseAt(msg::MouseMove, second.x, second.y);
    EXPECT_EQ(combo->GetFocusedIndex(), 2);
    EXPECT_TRUE(MouseAt(msg::LButtonDown, second.x, second.y));
    MouseAt(msg::LButtonUp, second.x, second.y);
    EXPECT_EQ(combo->GetSelectedIndex(), 2);
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 4}}));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);

    // Open again and click elsewhere: closed, the highlight back on the selection, reported.
    Click(50, 20);
    MouseAt(msg::MouseMove, RowPoint(0).x, RowPoint(0).y);
    EXPECT_FALSE(Click(500, 500));
    EXPECT_FALSE(combo->IsOpened());
    EXPECT_EQ(combo->GetFocusedIndex(), 2);
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 4}}));
}

TEST_F(Combo, TheOpenListDrawsTheHighlightedRowWithItsBarTwoPixelsBeyondTheRow) {
    Make(3);
    Click(50, 20);
    dialog.OnRender(0.25f);
    calls.clear();
    dialog.OnRender(0.25f);
    const platform::Rect& row = combo->GetItem(0)->activeRect;
    const platform::Rect& list = combo->GetDropdownRect();
    const platform::Rect bar = platform::OffsetRect({list.left, row.top - 2, list.right, row.bottom + 2}, 100, 50);
    const auto found = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& call) {
        return call.kind == DrawCall::Sprite && call.textureRect == platform::Rect{12, 163, 239, 183};
    });
    ASSERT_NE(found, calls.end());
    EXPECT_EQ(found->rect, bar);
    EXPECT_EQ((found + 1)->text, u"item 0");
    EXPECT_EQ((found + 1)->rect, platform::OffsetRect(row, 100, 50));
    // The box shows the selected text.
    EXPECT_EQ(calls[calls.size() - 2].text, u"item 0");
}

TEST_F(Combo, TheWheelStepsAClosedBoxAndScrollsAnOpenOne) {
    Make(12);
    Wheel(50, 20, -1);
    Wheel(50, 20, -1);
    Wheel(50, 20, 1);
    EXPECT_EQ(combo->GetSelectedIndex(), 1);
    EXPECT_EQ(TakeEvents().size(), 3u);
    Click(50, 20);
    // The list's text area is 130 - 2 x 13 = 104 pixels tall: 7 rows. A notch scrolls three.
    EXPECT_EQ(combo->GetScrollBar().GetPageSize(), 7);
    Wheel(50, 20, -1);
    EXPECT_EQ(combo->GetScrollBar().GetTrackPos(), 3);
    Wheel(50, 20, -5);
    EXPECT_EQ(combo->GetScrollBar().GetTrackPos(), 5);  // no further than the last page
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Combo, AClosedBoxTakesNoClicksOnItsHiddenScrollBarAndAReleaseAnywhereEndsThePress) {
    Make(20);
    dialog.EnableKeyboardInput(true);  // the box keeps the focus while closed
    Click(50, 20);
    Click(50, 20);
    ASSERT_FALSE(combo->IsOpened());
    ASSERT_EQ(CDXUTDialog::GetFocusedControl(), combo);
    const platform::Rect& bar = combo->GetScrollBar().GetBoundingBox();
    EXPECT_FALSE(MouseAt(msg::LButtonDown, bar.left + 2, bar.bottom - 4));
    EXPECT_EQ(combo->GetScrollBar().GetTrackPos(), 0);

    MouseAt(msg::LButtonDown, 50, 20);
    EXPECT_TRUE(combo->IsPressed());
    EXPECT_FALSE(MouseAt(msg::LButtonUp, 400, 400));
    EXPECT_FALSE(combo->IsPressed());
    EXPECT_EQ(captureLog.back(), false);
}

TEST_F(Combo, ABoxWithoutItemsShowsNoText) {
    Make(2);
    combo->RemoveAllItems();
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    EXPECT_EQ(combo->GetFocusedIndex(), -1);
    calls.clear();
    dialog.OnRender(0.25f);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const DrawCall& c) { return c.kind == DrawCall::Text; }));
    dialog.RequestFocus(combo);
    EXPECT_TRUE(KeyDown(vk::Down));
    Wheel(50, 20, 1);
    EXPECT_TRUE(TakeEvents().empty());
}

// A scroll bar of 16 x 72 pixels at (0, 0): arrows of 16, a track of 40.
class ScrollBar : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        dialog.Init(&manager);
        dialog.InitControl(&bar);
        bar.SetLocation(0, 0);
        bar.SetSize(16, 72);
    }
    bool Send(uint32_t message, int x, int y) { return bar.HandleMouse(message, {x, y}, 0, 0); }
    CDXUTDialog dialog;
    CDXUTScrollBar bar{&dialog};
};

TEST_F(ScrollBar, TheThumbShowsThePageAndIsAtLeastEightPixels) {
    bar.SetTrackRange(0, 100);
    bar.SetPageSize(10);
    EXPECT_TRUE(bar.IsThumbShown());
    EXPECT_EQ(bar.GetThumbRect(), (platform::Rect{0, 16, 16, 24}));  // 40 x 10 / 100 = 4, raised to 8
    bar.Scroll(1000);
    EXPECT_EQ(bar.GetTrackPos(), 90);
    EXPECT_EQ(bar.GetThumbRect().bottom, 56);
    bar.SetTrackRange(0, 20);  // half of it shown: a 20-pixel thumb
    EXPECT_EQ(bar.GetTrackPos(), 10);
    EXPECT_EQ(bar.GetThumbRect(), (platform::Rect{0, 36, 16, 56}));

    // Everything fits: no thumb, the start, and the disabled colours.
    bar.SetTrackRange(0, 10);
    EXPECT_FALSE(bar.IsThumbShown());
    EXPECT_EQ(bar.GetTrackPos(), 0);
    calls.clear();
    bar.Render(10.0f);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].color, 0xFFC8C8C8u);  // the track
}

TEST_F(ScrollBar, ArrowsStepOnceThenRepeatAfterAThirdOfASecondThenEveryTwentieth) {
    bar.SetTrackRange(0, 100);
    bar.SetPageSize(10);
    EXPECT_TRUE(Send(msg::LButtonDown, 8, 65));  // the down arrow
    EXPECT_EQ(bar.GetTrackPos(), 1);
    struct Frame {
        double time;
        int position;
    };
    for (const Frame& frame :
         {Frame{0.25, 1}, Frame{0.34, 2}, Frame{0.375, 2}, Frame{0.40, 3}, Frame{0.4375, 3}, Frame{0.46, 4}}) {
        now = frame.time;
        bar.Render(0.03f);
        EXPECT_EQ(bar.GetTrackPos(), frame.position) << frame.time;
    }
    Send(msg::MouseMove, 8, 30);  // off the arrow: paused
    now = 2;
    bar.Render(0.03f);
    EXPECT_EQ(bar.GetTrackPos(), 4);
    Send(msg::LButtonUp, 8, 30);
    Send(msg::MouseMove, 8, 65);
    now = 3;
    bar.Render(0.03f);
    EXPECT_EQ(bar.GetTrackPos(), 4);
}

TEST_F(ScrollBar, TheTrackTurnsPagesAndTheThumbDragsToTheNearestItem) {
    bar.SetTrackRange(0, 20);
    bar.SetPageSize(10);  // thumb {16, 36}
    EXPECT_TRUE(Send(msg::LButtonDown, 8, 45));
    EXPECT_EQ(bar.GetTrackPos(), 9);
    EXPECT_TRUE(Send(msg::LButtonDown, 8, 20));
    EXPECT_EQ(bar.GetTrackPos(), 0);

    EXPECT_TRUE(Send(msg::LButtonDown, 8, 20));  // on the thumb, 4 below its top
    EXPECT_TRUE(bar.IsDragging());
    EXPECT_TRUE(Send(msg::MouseMove, 8, 30));
    EXPECT_EQ(bar.GetTrackPos(), 5);  // thumb top 26: 10 of 20 pixels, half the way
    EXPECT_TRUE(Send(msg::MouseMove, 8, 300));
    EXPECT_EQ(bar.GetTrackPos(), 10);
    EXPECT_EQ(bar.GetThumbRect(), (platform::Rect{0, 36, 16, 56}));  // held inside the track
    // The items shrink under the drag: the position stays within the range, nothing divides by 0.
    bar.SetTrackRange(0, 10);
    EXPECT_TRUE(Send(msg::MouseMove, 8, 40));
    EXPECT_EQ(bar.GetTrackPos(), 0);
    EXPECT_FALSE(bar.MsgProc(msg::CaptureChanged, 0, 0));
    EXPECT_FALSE(bar.IsDragging());
    EXPECT_FALSE(Send(msg::MouseMove, 8, 40));
}

TEST_F(ScrollBar, ShowItemScrollsJustFarEnough) {
    bar.SetTrackRange(0, 10);
    bar.SetPageSize(3);
    struct Case {
        int index;
        int position;
    };
    for (const Case c : {Case{5, 3}, Case{4, 3}, Case{1, 1}, Case{99, 7}, Case{-5, 0}}) {
        bar.ShowItem(c.index);
        EXPECT_EQ(bar.GetTrackPos(), c.position) << c.index;
    }
    bar.SetTrackRange(0, 0);
    bar.ShowItem(5);
    EXPECT_EQ(bar.GetTrackPos(), 0);  // never before the first item
}

}  // namespace
