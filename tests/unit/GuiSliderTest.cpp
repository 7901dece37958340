// The slider: keys, track clicks, drags and the wheel, wherever the slider stands in its dialog,
// and ranges that are empty, inverted or as wide as int.
#include "GuiFakes.h"
#include "gui/CDXUTSlider.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;
using Events = std::vector<ReportedEvent>;

constexpr unsigned kChange = DXUTEvent::SliderValueChanged;

class Slider : public ControlFixture {
protected:
    CDXUTSlider* Make(int x, int width, int min, int max, int value) {
        CDXUTSlider* slider = nullptr;
        dialog.AddSlider(5, x, 10, width, 20, min, max, value, &slider);
        dialog.RequestFocus(slider);
        TakeEvents();
        return slider;
    }
};

TEST_F(Slider, PageKeysStepByATenthOfTheRangeButAtLeastTen) {
    struct Case {
        int max;
        int afterPageUp;
    };
    for (const Case c : {Case{100, 10}, Case{1000, 100}, Case{5, 5}}) {
        CDXUTSlider* slider = Make(0, 100, 0, c.max, 0);
        EXPECT_TRUE(KeyDown(vk::Prior));
        EXPECT_EQ(slider->GetValue(), c.afterPageUp) << c.max;
        KeyDown(vk::Next);
        EXPECT_EQ(slider->GetValue(), 0);
        EXPECT_EQ(TakeEvents(), (Events{{kChange, 5}, {kChange, 5}}));
        dialog.RemoveAllControls();
    }
}

TEST_F(Slider, KeysMoveByOneAndToTheEnds) {
    CDXUTSlider* slider = Make(0, 100, 0, 100, 50);
    struct Step {
        int key;
        int value;
    };
    for (const Step step : {Step{vk::Left, 49}, Step{vk::Up, 50}, Step{vk::Right, 51}, Step{vk::Down, 50},
                            Step{vk::End, 100}, Step{vk::Up, 100}, Step{vk::Home, 0}}) {
        EXPECT_TRUE(KeyDown(step.key));
        EXPECT_EQ(slider->GetValue(), step.value) << step.key;
    }
    EXPECT_EQ(TakeEvents().size(), 6u);  // the unchanged value at the end reports nothing
    EXPECT_FALSE(KeyDown('A'));
}

// The slider's track is {x, 10, x + 100, 30} in the dialog, its range 0 to 100.
TEST_F(Slider, ADragAfterATrackClickFollowsThePointerWhereverTheSliderStands) {
    for (const int x : {0, 200}) {
        SCOPED_TRACE(x);
        CDXUTSlider* slider = Make(x, 100, 0, 100, 50);
        EXPECT_TRUE(MouseAt(msg::LButtonDown, x + 80, 20));  // right of the button: one step
        EXPECT_EQ(slider->GetValue(), 51);
        EXPECT_TRUE(MouseAt(msg::MouseMove, x + 75, 20));
        EXPECT_EQ(slider->GetValue(), 75);
        EXPECT_TRUE(MouseAt(msg::MouseMove, x + 5000, 20));
        EXPECT_EQ(slider->GetValue(), 100);
        EXPECT_TRUE(MouseAt(msg::LButtonUp, x + 5000, 20));
        EXPECT_FALSE(MouseAt(msg::MouseMove, x + 10, 20));
        EXPECT_EQ(TakeEvents(), (Events(4, {kChange, 5})));
        dialog.RemoveAllControls();
    }
}

TEST_F(Slider, TheButtonDragsByThePointersMovementAndEveryReleaseReports) {
    CDXUTSlider* slider = Make(200, 100, 0, 100, 50);
    EXPECT_EQ(slider->GetButtonRect(), (platform::Rect{240, 10, 260, 30}));
    EXPECT_TRUE(MouseAt(msg::LButtonDown, 256, 20));  // on the button, right of its centre
    EXPECT_EQ(slider->GetValue(), 50);
    EXPECT_EQ(captureLog.back(), true);
    MouseAt(msg::MouseMove, 281, 20);
    EXPECT_EQ(slider->GetValue(), 75);
    EXPECT_EQ(slider->GetButtonRect(), (platform::Rect{265, 10, 285, 30}));
    MouseAt(msg::LButtonUp, 281, 20);
    EXPECT_EQ(captureLog.back(), false);
    MouseAt(msg::LButtonDown, 275, 20);  // on the button again: no step
    MouseAt(msg::LButtonUp, 275, 20);
    EXPECT_EQ(TakeEvents(), (Events(3, {kChange, 5})));
}

TEST_F(Slider, TheWheelRolledAwayLowersTheValue) {
    CDXUTSlider* slider = Make(0, 100, 0, 100, 50);
    EXPECT_TRUE(Wheel(50, 20, 1));
    EXPECT_EQ(slider->GetValue(), 49);
    Wheel(50, 20, -3);
    EXPECT_EQ(slider->GetValue(), 52);
}

TEST_F(Slider, ProgramChangesReportOnlyWhenAskedAndOnlyWhenTheValueMoves) {
    CDXUTSlider* slider = Make(0, 100, 0, 100, 50);
    dialog.EnableNonUserEvents(true);
    slider->SetRange(0, 10);
    EXPECT_EQ(slider->GetValue(), 10);
    slider->SetRange(0, 20);  // the value stays, the button moves to its place in the new range
    EXPECT_EQ(slider->GetButtonRect().left, 40);
    slider->SetValue(150);
    slider->SetValue(150);
    EXPECT_EQ(slider->GetValue(), 20);
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 5}, {kChange, 5}}));
    dialog.AddSlider(6, 0, 40, 100, 20, 0, 100, 30);  // range unchanged, value 50 -> 30
    EXPECT_EQ(TakeEvents(), (Events{{kChange, 6}}));
}

TEST_F(Slider, EmptyInvertedAndWidestRangesAndNoWidthAreOrdinary) {
    // An empty range: the button at the left end, and dragging keeps the value.
    CDXUTSlider* slider = Make(0, 100, 5, 5, 5);
    EXPECT_EQ(slider->GetButtonRect().left, -10);
    MouseAt(msg::LButtonDown, 80, 20);
    MouseAt(msg::MouseMove, 90, 20);
    EXPECT_EQ(slider->GetValue(), 5);
    MouseAt(msg::LButtonUp, 90, 20);
    dialog.RemoveAllControls();

    // A minimum above the maximum: every value becomes the maximum.
    slider = Make(0, 100, 10, 0, 7);
    EXPECT_EQ(slider->GetValue(), 0);
    for (const int key : {vk::Home, vk::Prior, vk::Right, vk::Next}) {
        KeyDown(key);
        EXPECT_EQ(slider->GetValue(), 0) << key;
    }
    MouseAt(msg::LButtonDown, 10, 20);
    MouseAt(msg::MouseMove, 50, 20);
    EXPECT_EQ(slider->GetValue(), 0);
    MouseAt(msg::LButtonUp, 50, 20);
    dialog.RemoveAllControls();

    // The widest range: steps past either end of int stay at the end.
    slider = Make(0, 100, INT_MIN, INT_MAX, INT_MAX);
    KeyDown(vk::Prior);
    KeyDown(vk::Up);
    EXPECT_EQ(slider->GetValue(), INT_MAX);
    KeyDown(vk::Home);
    KeyDown(vk::Next);
    KeyDown(vk::Left);
    Wheel(50, 20, 100);
    EXPECT_EQ(slider->GetValue(), INT_MIN);
    MouseAt(msg::LButtonDown, 90, 20);
    MouseAt(msg::MouseMove, 30000, 20);
    EXPECT_EQ(slider->GetValue(), INT_MAX);
    MouseAt(msg::LButtonUp, 30000, 20);
    dialog.RemoveAllControls();

    // No width: nothing to drag along.
    slider = Make(0, 0, 0, 100, 50);
    MouseAt(msg::LButtonDown, 0, 20);
    MouseAt(msg::MouseMove, 60, 20);
    EXPECT_EQ(slider->GetValue(), 50);
}

}  // namespace
