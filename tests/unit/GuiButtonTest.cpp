// Buttons, check boxes and radio buttons: what each message sequence reports, the state it leaves,
// the group rule of radio buttons, and removal from inside an event.
#include "GuiFakes.h"
#include "gui/CDXUTButton.h"
#include "gui/CDXUTCheckBox.h"
#include "gui/CDXUTRadioButton.h"

#include <gtest/gtest.h>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;
using Events = std::vector<ReportedEvent>;

constexpr unsigned kClick = DXUTEvent::ButtonClicked;
constexpr unsigned kCheck = DXUTEvent::CheckBoxChanged;
constexpr unsigned kRadio = DXUTEvent::RadioButtonChanged;

// One message: a mouse message at a dialog point, or a key.
struct Step {
    uint32_t message;
    int x = 0;  // the key for key messages
    int y = 0;
};
Step Down(int x, int y) { return {msg::LButtonDown, x, y}; }
Step Up(int x, int y) { return {msg::LButtonUp, x, y}; }
Step DoubleClick(int x, int y) { return {msg::LButtonDblClk, x, y}; }
Step SpaceDown() { return {msg::KeyDown, vk::Space}; }
Step SpaceUp() { return {msg::KeyUp, vk::Space}; }

class Buttons : public ControlFixture {
protected:
    // Sends the steps in order and ignores whether they were taken, since the cases judge by the
    // reported events. Keys go straight to the dialog, while mouse steps go through the fixture's
    // helper.
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (step.message == msg::KeyDown || step.message == msg::KeyUp) {
                dialog.MsgProc(Key(step.message, step.x));
            } else {
                MouseAt(step.message, step.x, step.y);
            }
        }
    }
};

// The click is reported by the release and not by the press, so both halves have to hit the
// button. A held space sends several key-down messages but has one release, and therefore clicks
// once.
TEST_F(Buttons, AButtonClicksOnAReleaseOverItAfterAPressOnIt) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        size_t clicks;
    };
    // The button covers {10, 10, 110, 40}.
    const Case cases[] = {
        {"click", {Down(20, 20), Up(20, 20)}, 1},
        {"released outside", {Down(20, 20), Up(200, 20)}, 0},
        {"pressed outside", {Down(200, 20), Up(20, 20)}, 0},
        {"double click", {Down(20, 20), Up(20, 20), DoubleClick(20, 20), Up(20, 20)}, 2},
        {"space", {SpaceDown(), SpaceUp()}, 1},
        {"space held", {SpaceDown(), SpaceDown(), SpaceDown(), SpaceUp()}, 1},
        {"space up alone", {SpaceUp()}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDXUTButton* button = nullptr;
        ASSERT_EQ(dialog.AddButton(7, u"OK", 10, 10, 100, 30, &button), S_OK);
        dialog.RequestFocus(button);  // keys reach the focused control only
        Run(c.steps);
        // Builds as many copies of the one event as clicks are expected; 0 gives an empty list.
        EXPECT_EQ(TakeEvents(), Events(c.clicks, {kClick, 7}));
        EXPECT_FALSE(button->IsPressed());
        // The cases share one dialog, so each removes its button before the next adds another with
        // the same number at the same place.
        dialog.RemoveAllControls();
    }
}

// The release at 300, 300 misses the button but still goes to it, ending the press and the
// capture. Focus is given up as well, because without keyboard input it serves only the press.
TEST_F(Buttons, AReleaseEndsThePressAndTheCaptureAndWithoutKeyboardInputTheFocus) {
    CDXUTButton* button = nullptr;
    dialog.AddButton(1, u"OK", 10, 10, 100, 30, &button);
    EXPECT_TRUE(MouseAt(msg::LButtonDown, 20, 20));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), button);
    EXPECT_EQ(captureLog, (std::vector<bool>{true}));
    EXPECT_TRUE(MouseAt(msg::LButtonUp, 300, 300));  // the focused button takes the release anywhere
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
    EXPECT_EQ(captureLog.back(), false);
    EXPECT_FALSE(MouseAt(msg::LButtonUp, 20, 20));  // not pressed: not taken

    // With keyboard input on, the focus has a use after the click and stays.
    dialog.EnableKeyboardInput(true);
    Click(20, 20);
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), button);
}

TEST_F(Buttons, DisabledOrHiddenButtonsIgnoreClicksAndSpace) {
    CDXUTButton* button = nullptr;
    dialog.AddButton(1, u"OK", 10, 10, 100, 30, &button);
    // Focus is requested while the button is still enabled, so that the space key would reach it
    // and only its state can be the reason for refusing.
    dialog.RequestFocus(button);
    button->SetEnabled(false);
    EXPECT_FALSE(Click(20, 20));
    EXPECT_FALSE(KeyDown(vk::Space));
    button->SetEnabled(true);
    button->SetVisible(false);
    EXPECT_FALSE(Click(20, 20));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Buttons, ACheckBoxTogglesAndReportsProgramChangesOnlyWhenAsked) {
    CDXUTCheckBox* box = nullptr;
    dialog.AddCheckBox(3, u"Sound", 10, 10, 100, 20, true, &box);  // made checked: a change not by the user
    EXPECT_TRUE(box->GetChecked());
    EXPECT_TRUE(TakeEvents().empty());
    Click(50, 15);
    EXPECT_FALSE(box->GetChecked());
    dialog.RequestFocus(box);
    dialog.MsgProc(Key(msg::KeyDown, vk::Space));
    dialog.MsgProc(Key(msg::KeyUp, vk::Space));
    EXPECT_TRUE(box->GetChecked());
    // One event from the click and one from the space key. Both are the user's doing and are
    // reported without EnableNonUserEvents.
    EXPECT_EQ(TakeEvents(), (Events{{kCheck, 3}, {kCheck, 3}}));

    box->SetChecked(false);
    EXPECT_TRUE(TakeEvents().empty());
    dialog.EnableNonUserEvents(true);
    box->SetChecked(false);  // unchanged, still reported
    EXPECT_EQ(TakeEvents(), (Events{{kCheck, 3}}));
    // Making a box sets its state, and that counts as a change by the program even if the state is
    // unchecked.
    dialog.AddCheckBox(4, u"Music", 10, 40, 100, 20, false);
    EXPECT_EQ(TakeEvents(), (Events{{kCheck, 4}}));
}

// The box is as wide as the control is high: 20, so from 10 to 30. The text starts a quarter of
// that, 5, further at 35. Drawing adds the dialog's own position of 100, 50, which turns the box
// into {110, 60, 130, 80}.
TEST_F(Buttons, ACheckBoxHasItsBoxSquareAtTheLeftAndItsTextAQuarterBoxFurther) {
    CDXUTCheckBox* box = nullptr;
    dialog.AddCheckBox(1, u"Sound", 10, 10, 100, 20, false, &box);
    EXPECT_EQ(box->GetButtonRect(), (platform::Rect{10, 10, 30, 30}));
    EXPECT_EQ(box->GetTextRect(), (platform::Rect{35, 10, 110, 30}));
    calls.clear();
    dialog.OnRender(0.25f);
    // The box, the text with its shadow, and no check mark while unchecked and faded out.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[1].kind, DrawCall::Sprite);
    EXPECT_EQ(calls[1].rect, (platform::Rect{110, 60, 130, 80}));
    EXPECT_EQ(calls[3].text, u"Sound");
    EXPECT_EQ(calls[3].rect, (platform::Rect{135, 60, 210, 80}));
    // Ten seconds are enough for the check mark to fade out completely. Only after that is the
    // number of calls exact, which is why the first rendering asks for no more than a minimum.
    dialog.OnRender(10.0f);
    calls.clear();
    dialog.OnRender(0.25f);
    EXPECT_EQ(calls.size(), 5u);  // begin, box, shadow, text, end
    box->SetChecked(true);
    calls.clear();
    dialog.OnRender(0.25f);
    EXPECT_EQ(calls.size(), 6u);  // and the mark fading in
    // The mark is drawn after the text, so it is call 4, just before the end.
    EXPECT_EQ(calls[4].textureRect, (platform::Rect{27, 54, 54, 81}));
}

TEST_F(Buttons, APressedButtonDrawsBothLayersAndTheirTextsMovedByOneAndTwo) {
    CDXUTButton* button = nullptr;
    dialog.AddButton(1, u"Go", 10, 10, 100, 30, &button);
    MouseAt(msg::LButtonDown, 20, 20);
    calls.clear();
    dialog.OnRender(0.25f);
    ASSERT_EQ(calls.size(), 6u);
    // The button at {10, 10, 110, 40} lies at {110, 60, 210, 90} with the dialog's position added;
    // being pressed moves it 1 right and 2 down. Calls 1 to 4 are layer, text, layer, text,
    // between begin and end.
    const platform::Rect moved{111, 62, 211, 92};
    for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(calls[i].rect, moved) << i;
    EXPECT_EQ(calls[1].textureRect, (platform::Rect{0, 0, 136, 54}));
    EXPECT_EQ(calls[3].textureRect, (platform::Rect{136, 0, 252, 54}));
    EXPECT_EQ(calls[3].color, 0x3C000000u);  // the fill layer jumps to its pressed colour
    EXPECT_EQ(calls[2].text, u"Go");
    EXPECT_EQ(calls[4].text, u"Go");
}

class Radios : public ControlFixture {
protected:
    // The second dialog repeats the number 1 and the group 5 under the same manager, so that a
    // group rule reaching beyond its own dialog would show. Events from making the buttons are
    // thrown away at the end, and each test starts with an empty list.
    void SetUp() override {
        ControlFixture::SetUp();
        dialog.AddRadioButton(1, 5, u"Easy", 0, 0, 100, 20, true, &a);
        dialog.AddRadioButton(2, 5, u"Hard", 0, 30, 100, 20, false, &b);
        dialog.AddRadioButton(3, 6, u"Other group", 0, 60, 100, 20, true, &other);
        other_dialog.Init(&manager);
        other_dialog.SetCallback(RecordEvent, &events);
        other_dialog.EnableNonUserEvents(true);
        other_dialog.AddRadioButton(1, 5, u"Elsewhere", 0, 0, 100, 20, true, &elsewhere);
        dialog.EnableNonUserEvents(true);
        TakeEvents();
    }
    // Empties the second dialog first, before the base class takes down what the fixture provides.
    void TearDown() override {
        other_dialog.RemoveAllControls();
        ControlFixture::TearDown();
    }
    CDXUTRadioButton* a = nullptr;
    CDXUTRadioButton* b = nullptr;
    CDXUTRadioButton* other = nullptr;
    CDXUTRadioButton* elsewhere = nullptr;
    CDXUTDialog other_dialog;
};

TEST_F(Radios, AClickChecksOneButtonOfItsGroupInItsDialog) {
    // The point lies on the second button, which covers 30 to 50 from the top.
    Click(10, 35);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    EXPECT_TRUE(other->GetChecked());
    EXPECT_TRUE(elsewhere->GetChecked());
    // Each of the group reports its clearing (not by the user), then the clicked one.
    EXPECT_EQ(TakeEvents(), (Events{{kRadio, 1}, {kRadio, 2}, {kRadio, 2}}));

    Click(10, 35);  // already checked: cleared with the group, then checked again
    EXPECT_TRUE(b->GetChecked());
    EXPECT_EQ(TakeEvents(), (Events{{kRadio, 1}, {kRadio, 2}, {kRadio, 2}}));
    // The rule of the group holds whether or not program changes are reported: checking the first
    // button clears the second in silence.
    dialog.EnableNonUserEvents(false);
    a->SetChecked(true);
    EXPECT_TRUE(a->GetChecked());
    EXPECT_FALSE(b->GetChecked());
    EXPECT_TRUE(TakeEvents().empty());
}

// The new button already belongs to the group when its state is set. Each of the two rounds
// therefore clears 1, 2 and 4 and then checks 4, which makes eight events.
TEST_F(Radios, MakingARadioButtonSetsItsStateTwiceClearingTheGroup) {
    dialog.AddRadioButton(4, 5, u"Mad", 0, 90, 100, 20, true);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_EQ(
        TakeEvents(),
        (Events{
            {kRadio, 1}, {kRadio, 2}, {kRadio, 4}, {kRadio, 4}, {kRadio, 1}, {kRadio, 2}, {kRadio, 4}, {kRadio, 4}}));
}

TEST_F(Radios, HotkeysFocusWithKeyboardInputAndCheckTheButton) {
    b->SetHotkey('H');
    dialog.EnableKeyboardInput(true);
    EXPECT_TRUE(KeyDown('H'));
    EXPECT_TRUE(b->GetChecked());
    EXPECT_FALSE(a->GetChecked());
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), b);
    // Only the last event is looked at, because the clearing of the group reports first.
    EXPECT_EQ(TakeEvents().back(), (ReportedEvent{kRadio, 2}));
}

// Removes the control whose event arrives, each time.
struct Remover {
    CDXUTDialog* dialog;
    std::vector<ReportedEvent> events;
};
// Records the event before removing the control, so the list also shows the event during which a
// control went away.
void RemoveReporter(unsigned event, int id, CDXUTControl*, void* context) {
    auto* remover = static_cast<Remover*>(context);
    remover->events.push_back({event, id});
    remover->dialog->RemoveControl(id);
}

// Covers callbacks that remove controls while the dialog is still working on them. Without the
// removal the click would report three events, as in the test above; here the third is missing
// because its button is gone.
TEST_F(Radios, AButtonRemovedByItsOwnEventReportsNothingMore) {
    Remover remover{&dialog, {}};
    dialog.SetCallback(RemoveReporter, &remover);
    // The clearing of the group removes 1 and then 2, the clicked one, which then stays silent.
    Click(10, 35);
    EXPECT_EQ(remover.events, (Events{{kRadio, 1}, {kRadio, 2}}));
    EXPECT_EQ(dialog.GetControlCount(), 1u);
    EXPECT_EQ(dialog.GetControl(3), other);

    CDXUTButton* button = nullptr;
    dialog.AddButton(9, u"Bye", 0, 100, 50, 20, &button);
    Click(10, 105);
    // Asked by number, since the pointer no longer refers to a control once the click has removed
    // it.
    EXPECT_EQ(dialog.GetControl(9), nullptr);
    // A radio button removed by the first event of its making is not handed back.
    CDXUTRadioButton* made = a;
    // The pointer passed in is not null beforehand, so finding null afterwards shows that
    // AddRadioButton cleared it.
    dialog.AddRadioButton(10, 7, u"Gone", 0, 0, 10, 10, true, &made);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(dialog.GetControl(10), nullptr);
}

}  // namespace
