/*
 * Sends messages to a CDXUTDialog full of probe controls and checks the order in which the probes
 * are called. Each probe writes its calls to a shared log and takes a message only when its flags
 * say so, so a log shows both who was offered a message and where the offer ended. The focus is
 * shared by all dialogs registered with one manager, while the control under the pointer belongs
 * to its dialog. The later tests cover events, controls removed while a message is being handled,
 * lookup, drawing order and the caption.
 */
#include "gui/CDXUTDialog.h"

#include "GuiFakes.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTStatic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;
using Log = std::vector<std::string>;

class Dialog : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        dialog.Init(&manager);
        // Away from the origin, so that client and dialog coordinates differ: a click at (130, 80)
        // is (30, 30) inside the dialog.
        dialog.SetLocation(100, 50);
    }
    void TearDown() override {
        // The probes log their own destruction, so they go while what the base fixture set up is
        // still there.
        dialog.RemoveAllControls();
        GuiFixture::TearDown();
    }

    // Clears the log first, so it holds only what this one message caused. Tests that call MsgProc
    // directly keep the earlier entries.
    bool Send(const platform::Message& message) {
        log.clear();
        return dialog.MsgProc(message);
    }

    CDXUTDialog dialog;
};

// The point (30, 30) lies in A, B and D but not in C, and D is disabled, so only A and B may
// appear in the logs.
TEST_F(Dialog, AMouseMessageGoesToTheFocusedControlThenToEveryEnabledControlUnderThePoint) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 50, 50});
    ProbeControl* b = AddProbe(dialog, "B", 2, {20, 20, 80, 80});
    AddProbe(dialog, "C", 3, {200, 200, 250, 250});
    ProbeControl* disabled = AddProbe(dialog, "D", 4, {0, 0, 100, 100});
    disabled->SetEnabled(false);
    dialog.RequestFocus(a);

    // Nobody takes it: every control under the point is offered the press (the focused one a
    // second time in the walk), and a press nobody took ends the focus.
    EXPECT_FALSE(Send(Mouse(msg::LButtonDown, 130, 80)));
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.HandleMouse", "A.HandleMouse", "B.HandleMouse", "A.FocusOut"}));
    EXPECT_EQ(b->lastPoint, (platform::Point{30, 30}));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);

    // The first control that takes it ends the walk.
    dialog.RequestFocus(a);
    a->takesMouse = true;
    // A is offered the press as the focused control and takes it there, so the walk over the
    // controls never starts and A keeps the focus.
    EXPECT_TRUE(Send(Mouse(msg::LButtonDown, 130, 80)));
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.HandleMouse"}));
    a->takesMouse = false;
    b->takesMouse = true;
    // B takes the message in the walk, so A still has the focus for the press that follows.
    EXPECT_TRUE(Send(Mouse(msg::LButtonUp, 130, 80)));
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.HandleMouse", "A.HandleMouse", "B.HandleMouse"}));

    // A focused control that takes the message first keeps it from everyone else.
    a->takesMessages = true;
    EXPECT_TRUE(Send(Mouse(msg::LButtonDown, 130, 80)));
    EXPECT_EQ(log, (Log{"A.MsgProc"}));
}

TEST_F(Dialog, APictureNeverConsumesAMouseMessage) {
    ProbeControl* picture = AddProbe(dialog, "P", 1, {0, 0, 100, 100}, DXUTControlType::Picture);
    ProbeControl* button = AddProbe(dialog, "B", 2, {0, 0, 100, 100});
    // The picture says it took the message, yet B is still offered it and the result depends on B
    // alone.
    picture->takesMouse = true;
    EXPECT_FALSE(Send(Mouse(msg::LButtonDown, 110, 60)));
    EXPECT_EQ(log, (Log{"P.HandleMouse", "B.HandleMouse"}));
    button->takesMouse = true;
    EXPECT_TRUE(Send(Mouse(msg::LButtonDown, 110, 60)));
    EXPECT_EQ(log, (Log{"P.HandleMouse", "B.HandleMouse"}));
}

TEST_F(Dialog, TheWheelIsHitTestedAtItsClientPoint) {
    ProbeControl* probe = AddProbe(dialog, "A", 1, {10, 10, 20, 20});
    probe->takesMouse = true;
    // One wheel notch is 120, carried in the high word as in the Windows message.
    const uint64_t notchUp = uint64_t{120} << 16;
    EXPECT_TRUE(Send(Mouse(msg::MouseWheel, 115, 65, notchUp)));
    // 115 - 100 and 65 - 50 both give 15, inside the probe.
    EXPECT_EQ(probe->lastPoint, (platform::Point{15, 15}));
    EXPECT_FALSE(Send(Mouse(msg::MouseWheel, 300, 300, notchUp)));
}

TEST_F(Dialog, MouseMessagesNeedTheSoftwareCursorAndMouseInputKeysDoNot) {
    ProbeControl* probe = AddProbe(dialog, "A", 1, {0, 0, 100, 100});
    probe->takesMouse = true;
    probe->takesKeys = true;
    EXPECT_TRUE(Send(Mouse(msg::MouseMove, 110, 60)));
    dialog.OnMouseMove({10, 10});
    ASSERT_EQ(dialog.GetMouseOverControl(), probe);

    cursorOn = false;
    EXPECT_FALSE(Send(Mouse(msg::LButtonDown, 110, 60)));
    EXPECT_TRUE(log.empty());
    // With the cursor off the pointer counts as being over nothing, whatever point is passed, so
    // the control it was over is told that it left.
    dialog.OnMouseMove({10, 10});
    EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
    EXPECT_EQ(log, (Log{"A.Leave"}));
    dialog.RequestFocus(probe);
    // The same dialog still takes keys while the cursor is off.
    EXPECT_TRUE(Send(Key(msg::KeyDown, 'A')));

    cursorOn = true;
    dialog.EnableMouseInput(false);
    EXPECT_FALSE(Send(Mouse(msg::LButtonDown, 110, 60)));
    // The focused control still sees the raw message, but it is not offered as mouse input, and
    // the press does not end the focus.
    EXPECT_EQ(log, (Log{"A.MsgProc"}));
}

TEST_F(Dialog, AHiddenOrMinimizedDialogNeitherDrawsNorTakesMessages) {
    ProbeControl* probe = AddProbe(dialog, "A", 1, {0, 0, 100, 100});
    probe->takesMouse = true;
    for (const bool minimized : {false, true}) {
        // One flag sets up both cases: false gives a hidden dialog that is not minimized, true a
        // visible one that is.
        dialog.SetVisible(minimized);
        dialog.SetMinimized(minimized);
        calls.clear();
        EXPECT_FALSE(Send(Mouse(msg::LButtonDown, 110, 60)));
        EXPECT_EQ(dialog.OnRender(0.25f), S_OK);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(Dialog, MouseOverFollowsThePointerOverEnabledVisibleControlsButNeverAStatic) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 50, 50});
    ProbeControl* b = AddProbe(dialog, "B", 2, {40, 0, 100, 50});
    dialog.AddStatic(3, u"label", 0, 60, 100, 40);
    log.clear();
    dialog.OnMouseMove({45, 10});  // both contain it: the first in list order
    // Moving within the same control must not enter it a second time.
    dialog.OnMouseMove({46, 10});
    dialog.OnMouseMove({70, 10});
    EXPECT_EQ(log, (Log{"A.Enter", "A.Leave", "B.Enter"}));
    EXPECT_EQ(b->GetState(), DXUTState::MouseOver);
    dialog.OnMouseMove({50, 80});  // the static
    EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
    // A hidden control is passed over, so the point it used to cover belongs to nobody.
    a->SetVisible(false);
    dialog.OnMouseMove({10, 10});
    EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
    dialog.OnMouseMove({70, 10});
    log.clear();
    EXPECT_FALSE(Send({msg::Size, 0, 0}));  // the window changed: the pointer is nowhere
    EXPECT_EQ(log, (Log{"B.Leave"}));
}

TEST_F(Dialog, KeysGoToTheFocusedControlThenToHotkeys) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 10, 10});
    ProbeControl* b = AddProbe(dialog, "B", 2, {0, 20, 10, 30});
    b->SetHotkey('H');
    dialog.RequestFocus(a);
    EXPECT_TRUE(Send(Key(msg::KeyDown, 'H')));
    // The focused control refuses the key twice, once as a message and once as keyboard input,
    // before the hotkeys are searched.
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.HandleKeyboard", "B.Hotkey"}));
    // Only key downs have hotkeys; a hotkey of 0 is no hotkey.
    EXPECT_FALSE(Send(Key(msg::KeyUp, 'H')));
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.HandleKeyboard"}));
    EXPECT_FALSE(Send(Key(msg::KeyDown, 0)));
    // A has no hotkey, so a key code of 0 must not match it by accident.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.Hotkey"), 0);
    a->takesKeys = true;
    EXPECT_TRUE(Send(Key(msg::KeyDown, 'H')));
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.HandleKeyboard"}));
}

TEST_F(Dialog, HotkeysWaitWhileAnEditBoxHasTheFocus) {
    ProbeControl* edit = AddProbe(dialog, "E", 1, {0, 0, 10, 10}, DXUTControlType::EditBox);
    ProbeControl* button = AddProbe(dialog, "B", 2, {0, 20, 10, 30});
    button->SetHotkey('H');
    dialog.RequestFocus(edit);
    // Otherwise typing an H into the box would also press the button.
    EXPECT_FALSE(Send(Key(msg::KeyDown, 'H')));
    EXPECT_EQ(log, (Log{"E.MsgProc", "E.HandleKeyboard"}));
}

TEST_F(Dialog, TabMovesTheFocusThroughEveryDialogAndPastTheLastControlToNone) {
    CDXUTDialog second;
    second.Init(&manager);
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 10, 10});
    ProbeControl* skipped = AddProbe(dialog, "S", 2, {0, 0, 10, 10});
    ProbeControl* b = AddProbe(dialog, "B", 3, {0, 0, 10, 10});
    ProbeControl* c = AddProbe(second, "C", 1, {0, 0, 10, 10});
    // S stands between A and B in the list and must never receive the focus.
    skipped->focusable = false;

    EXPECT_FALSE(dialog.MsgProc(Key(msg::KeyDown, vk::Tab)));  // keyboard input is off by default
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
    dialog.EnableKeyboardInput(true);
    second.EnableKeyboardInput(true);
    // Sends Tab to the given dialog and returns whoever has the focus afterwards. The dialog
    // matters: one that does not hold the focused control leaves the focus alone.
    const auto tab = [&](CDXUTDialog& from) {
        from.MsgProc(Key(msg::KeyDown, vk::Tab));
        return CDXUTDialog::GetFocusedControl();
    };
    // Forward the order is A, B, C and then nobody, with S passed over and the second dialog
    // following the first.
    EXPECT_EQ(tab(dialog), a);
    EXPECT_EQ(tab(dialog), b);
    EXPECT_EQ(tab(dialog), c);
    EXPECT_FALSE(dialog.MsgProc(Key(msg::KeyDown, vk::Tab)));  // the focus is in the other dialog
    EXPECT_EQ(tab(second), nullptr);                           // past the last control
    EXPECT_FALSE(c->HasFocus());

    keysDown = {vk::Shift};
    EXPECT_EQ(tab(dialog), c);  // backward from nothing: the last control of the last dialog
    EXPECT_EQ(tab(second), b);
    keysDown.clear();
    // Arrows move the focus only while some control has it.
    EXPECT_TRUE(dialog.MsgProc(Key(msg::KeyDown, vk::Left)));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), a);
    dialog.ClearFocus();
    EXPECT_FALSE(dialog.MsgProc(Key(msg::KeyDown, vk::Right)));
    EXPECT_EQ(captureLog.back(), false);
    // This dialog ends with the test body, before the fixture's TearDown, so its controls are
    // removed here.
    second.RemoveAllControls();
}

// Within one dialog the walk comes round to its first (last) control with no stop on nothing:
// only leaving the last registered dialog for the first one is a wrap.
TEST_F(Dialog, TabShiftTabAndTheArrowsComeRoundWithinOneDialog) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 10, 10});
    ProbeControl* b = AddProbe(dialog, "B", 2, {0, 0, 10, 10});
    dialog.EnableKeyboardInput(true);
    // Always sends to the first dialog, so it can move the focus only when that dialog holds it
    // or, for Tab, when nobody does.
    const auto press = [&](int key) {
        dialog.MsgProc(Key(msg::KeyDown, key));
        return CDXUTDialog::GetFocusedControl();
    };
    EXPECT_EQ(press(vk::Tab), a);
    EXPECT_EQ(press(vk::Tab), b);
    EXPECT_EQ(press(vk::Tab), a);
    // Up and Left go backward, Down and Right forward. With two controls either direction reaches
    // the other one, so the keys are mixed with Tab to show that they share one order.
    EXPECT_EQ(press(vk::Up), b);
    EXPECT_EQ(press(vk::Down), a);
    EXPECT_EQ(press(vk::Left), b);
    EXPECT_EQ(press(vk::Right), a);
    keysDown = {vk::Shift};
    EXPECT_EQ(press(vk::Tab), b);
    EXPECT_EQ(press(vk::Tab), a);
    keysDown.clear();

    // A later dialog without controls is passed over, and nothing is a wrap that stays here.
    CDXUTDialog empty;
    empty.Init(&manager);
    empty.EnableKeyboardInput(true);
    EXPECT_EQ(press(vk::Right), b);
    EXPECT_EQ(press(vk::Right), a);

    // With a second dialog holding controls, there is one stop on nothing after its last control
    // going forward, and before the first dialog's first control going backward.
    ProbeControl* c = AddProbe(empty, "C", 1, {0, 0, 10, 10});
    EXPECT_EQ(press(vk::Right), b);
    EXPECT_EQ(press(vk::Right), c);
    // C has the focus now, so the key has to go to its own dialog.
    empty.MsgProc(Key(msg::KeyDown, vk::Down));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
    EXPECT_EQ(press(vk::Tab), a);
    // Backward from the very first control is a wrap as well, so it stops on nothing before it
    // reaches C.
    EXPECT_EQ(press(vk::Up), nullptr);
    // With nothing focused the arrows do nothing, so Shift and Tab are needed to go on backward.
    keysDown = {vk::Shift};
    EXPECT_EQ(press(vk::Tab), c);
    keysDown.clear();
    empty.RemoveAllControls();
}

TEST_F(Dialog, AutomationSwitchesKeyboardInputOnInEveryDialog) {
    CDXUTDialog second;
    second.Init(&manager);
    automation = true;
    // A key release is not enough; only a key press switches keyboard input on, and then for both
    // dialogs of the manager.
    dialog.MsgProc(Key(msg::KeyUp, 'A'));
    EXPECT_FALSE(second.IsKeyboardInputEnabled());
    dialog.MsgProc(Key(msg::KeyDown, 'A'));
    EXPECT_TRUE(dialog.IsKeyboardInputEnabled());
    EXPECT_TRUE(second.IsKeyboardInputEnabled());
}

TEST_F(Dialog, FocusChangesOnlyForControlsThatCanHaveIt) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 10, 10});
    ProbeControl* closed = AddProbe(dialog, "N", 2, {0, 0, 10, 10});
    closed->focusable = false;
    dialog.ClearFocus();  // nothing focused: nothing to tell
    dialog.RequestFocus(nullptr);
    dialog.RequestFocus(closed);
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
    dialog.RequestFocus(a);
    log.clear();
    // Asking again for the focus a control already has tells it nothing.
    dialog.RequestFocus(a);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a->HasFocus());
    // A first parameter of 0 means that the application is being deactivated. The focused control
    // sees the message and then loses the focus.
    EXPECT_FALSE(Send({msg::ActivateApp, 0, 0}));
    EXPECT_EQ(log, (Log{"A.MsgProc", "A.FocusOut"}));
}

struct EventRecord {
    unsigned event;
    int id;
};

// The context is the pointer given to SetCallback, so the vector must outlive every event sent.
void Record(unsigned event, int id, CDXUTControl*, void* context) {
    static_cast<std::vector<EventRecord>*>(context)->push_back({event, id});
}

TEST_F(Dialog, EventsReachTheCallbackByUserAlwaysAndOtherwiseOnlyWhenAsked) {
    ProbeControl* a = AddProbe(dialog, "A", 7, {0, 0, 10, 10});
    dialog.SendEvent(DXUTEvent::ButtonClicked, true, a);  // no callback yet: nothing
    std::vector<EventRecord> events;
    dialog.SetCallback(Record, &events);
    dialog.SendEvent(DXUTEvent::ButtonClicked, true, a);
    dialog.SendEvent(DXUTEvent::CheckBoxChanged, false, a);
    dialog.EnableNonUserEvents(true);
    dialog.SendEvent(DXUTEvent::CheckBoxChanged, false, a);
    // Four events were sent. The first found no callback, and the one not raised by the user was
    // dropped until such events were enabled.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, DXUTEvent::ButtonClicked);
    EXPECT_EQ(events[0].id, 7);
    EXPECT_EQ(events[1].event, DXUTEvent::CheckBoxChanged);
}

// What the callback below needs: the dialog, the ids to remove and the log to look into. It
// reports back through freedDuringEvent.
struct Removal {
    CDXUTDialog* dialog;
    std::vector<int> ids;
    const Log* log;
    bool freedDuringEvent = false;
};

void RemoveControls(unsigned, int, CDXUTControl*, void* context) {
    auto* removal = static_cast<Removal*>(context);
    for (const int id : removal->ids) removal->dialog->RemoveControl(id);
    // Looked up while A's own handler is still running, when freeing A would leave that handler
    // with a dead object.
    removal->freedDuringEvent = std::count(removal->log->begin(), removal->log->end(), "A.Destroyed") != 0;
}

TEST_F(Dialog, AControlRemovedInItsOwnEventIsUnlinkedAtOnceAndFreedAfterTheCall) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 100, 100});
    AddProbe(dialog, "B", 2, {0, 0, 100, 100});
    ProbeControl* c = AddProbe(dialog, "C", 3, {0, 0, 100, 100});
    dialog.RequestFocus(c);
    dialog.OnMouseMove({10, 10});
    ASSERT_EQ(dialog.GetMouseOverControl(), a);
    Removal removal{&dialog, {1, 2}, &log};
    dialog.SetCallback(RemoveControls, &removal);
    // A reports an event from its handler, and the event removes A and B; the walk goes on to C.
    a->onMouse = [this](ProbeControl& self) { dialog.SendEvent(DXUTEvent::ButtonClicked, true, &self); };
    EXPECT_FALSE(Send(Mouse(msg::LButtonDown, 110, 60)));
    EXPECT_FALSE(removal.freedDuringEvent);
    // C is called first as the focused control. A's event then unlinks A and B, which clears the
    // focus, so C.FocusOut comes in the middle. B is no longer in the list and gets no call, C
    // gets its turn in the walk, and the two removed controls are freed only at the end.
    EXPECT_EQ(log, (Log{"C.MsgProc", "C.HandleMouse", "A.HandleMouse", "C.FocusOut", "C.HandleMouse", "A.Destroyed",
                        "B.Destroyed"}));
    ASSERT_EQ(dialog.GetControlCount(), 1u);
    EXPECT_EQ(dialog.GetControlAt(0), c);
    // The controls left are renumbered: C moves from index 2 to 0.
    EXPECT_EQ(c->GetIndex(), 0u);
    EXPECT_EQ(dialog.GetMouseOverControl(), nullptr);
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
}

TEST_F(Dialog, RemovingAControlClearsTheFocusWhereverItIs) {
    CDXUTDialog second;
    second.Init(&manager);
    AddProbe(dialog, "A", 1, {0, 0, 10, 10});
    ProbeControl* other = AddProbe(second, "O", 1, {0, 0, 10, 10});
    // The focused control belongs to the second dialog although the first was asked, because the
    // focus is shared.
    dialog.RequestFocus(other);
    // An unknown id removes nothing, so the focus stays too.
    dialog.RemoveControl(99);
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), other);
    log.clear();
    dialog.RemoveControl(1);  // outside a toolkit call: freed at once
    // O loses the focus although it was neither removed nor in the dialog that lost a control.
    EXPECT_EQ(log, (Log{"O.FocusOut", "A.Destroyed"}));
    EXPECT_EQ(dialog.GetControlCount(), 0u);
    // Removing all of a dialog's controls forgets its focus without telling the control.
    dialog.RequestFocus(other);
    log.clear();
    second.RemoveAllControls();
    EXPECT_EQ(log, (Log{"O.Destroyed"}));
    EXPECT_EQ(CDXUTDialog::GetFocusedControl(), nullptr);
}

TEST_F(Dialog, ControlsAreFoundByIdAndByIdAndType) {
    // Both controls have id 5. A lookup by id alone returns the first in the list, the check box,
    // while a lookup by type passes over it to the static.
    AddProbe(dialog, "B", 5, {0, 0, 10, 10}, DXUTControlType::CheckBox);
    CDXUTStatic* label = nullptr;
    dialog.AddStatic(5, u"text", 0, 0, 10, 10, &label);
    EXPECT_EQ(dialog.GetControl(5, DXUTControlType::Button), nullptr);
    EXPECT_EQ(dialog.GetControl(5, DXUTControlType::Static), label);
    EXPECT_EQ(dialog.GetControl(5)->GetType(), DXUTControlType::CheckBox);
    EXPECT_EQ(dialog.GetControl(6), nullptr);
    EXPECT_EQ(label->GetIndex(), 1u);
}

TEST_F(Dialog, TheFocusedControlIsDrawnLast) {
    ProbeControl* a = AddProbe(dialog, "A", 1, {0, 0, 10, 10});
    AddProbe(dialog, "B", 2, {0, 0, 10, 10});
    dialog.RequestFocus(a);
    log.clear();
    calls.clear();
    dialog.OnRender(0.25f);
    // A was added first, yet it is drawn after B, so the focused control ends up on top where
    // controls overlap.
    EXPECT_EQ(log, (Log{"B.Render", "A.Render"}));
    // The probes draw nothing themselves, which leaves only the pair of calls that opens and
    // closes the dialog's drawing.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.front().kind, DrawCall::Begin);
    EXPECT_EQ(calls.back().kind, DrawCall::End);
}

TEST_F(Dialog, CaptionTextKeepsAtMost255Units) {
    dialog.SetCaptionText(std::u16string(300, u'c'));
    // Longer text is cut, not refused: of 300 units the first 255 remain.
    EXPECT_EQ(dialog.GetCaptionText().size(), 255u);
    EXPECT_EQ(dialog.GetCaptionHeight(), 18);
}

}  // namespace
