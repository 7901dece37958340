/*
 * Keeps a dialog's list of controls, hands each window message to the control it concerns and
 * passes the controls' events to one callback. A message goes to the focused control first, then
 * by its kind to the hotkeys and focus cycling or to the controls under the mouse. The focus is
 * one pointer shared by the dialogs, so it can move from one dialog to the next in the manager's
 * order. Event callbacks may add or remove controls while a message is still being handled; a
 * removed control therefore stays in memory until the outermost guarded call ends, and loops find
 * their place in the list again after each control they call.
 */
#include "gui/CDXUTDialog.h"

#include "gui/CDXUTButton.h"
#include "gui/CDXUTCheckBox.h"
#include "gui/CDXUTComboBox.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "gui/CDXUTEditBox.h"
#include "gui/CDXUTListBox.h"
#include "gui/CDXUTPicture.h"
#include "gui/CDXUTRadioButton.h"
#include "gui/CDXUTSlider.h"
#include "gui/CDXUTStatic.h"

#include <algorithm>
#include <new>

namespace msg = platform::msg;
namespace vk = platform::vk;

namespace {

// Controls removed while a toolkit call runs, freed when the outermost one ends.
int toolkitDepth = 0;
// The list is built on first use. It is shared by the dialogs, as is the depth count, because a
// call into one dialog can remove controls of another.
std::vector<std::unique_ptr<CDXUTControl>>& RemovedControls() {
    static std::vector<std::unique_ptr<CDXUTControl>> removed;
    return removed;
}

// Bounds the walk in OnCycleFocus. With nothing focused and one dialog whose controls all refuse
// the focus, the walk meets neither a focused control nor a wrap between dialogs, and would circle
// without end.
constexpr int kMaxFocusSteps = 65535;
// In UTF-16 units.
constexpr size_t kMaxCaption = 255;

// Relies on the mouse codes forming one unbroken run with both ends included.
bool IsMouseMessage(uint32_t message) { return message >= msg::MouseMove && message <= msg::XButtonDblClk; }

// Other keyboard messages, such as typed characters, are not routed as keys: they reach the
// focused control through its MsgProc alone.
bool IsKeyMessage(uint32_t message) {
    return message == msg::KeyDown || message == msg::KeyUp || message == msg::SysKeyDown || message == msg::SysKeyUp;
}

// Makes a control of the kind for the dialog and adds it; null, with the failure in `result`,
// when that failed.
template <class Control, class... Extra>
Control* AddKind(CDXUTDialog& dialog, HRESULT& result, int id, int x, int y, int width, int height, Extra... extra) {
    auto control = std::make_unique<Control>(&dialog, extra...);
    // Taken before the move empties `control`. It stays good when AddControl succeeds, since the
    // dialog then owns the object; on failure the object is already destroyed, which is why null
    // goes back.
    Control* added = control.get();
    result = dialog.AddControl(std::move(control), id, x, y, width, height);
    return FAILED(result) ? nullptr : added;
}

// Hands the made control back, unless its making failed or an event of it removed it again.
template <class Control>
void HandBack(Control* added, Control** created) {
    // A caller that wants no pointer passes null. After a failure the Add methods that still come
    // here set the caller's pointer to null, while those that return earlier leave it as it was.
    if (created) *created = added && added->IsInDialog() ? added : nullptr;
}

}  // namespace

// Static, so at most one control holds the focus across the dialogs. It owns nothing: removing a
// control has to reset it, or it would point at freed memory.
CDXUTControl* CDXUTDialog::focused_ = nullptr;

// Calls nest when an event callback calls back into a dialog, so this is a count and not a flag.
CDXUTDialog::ToolkitCall::ToolkitCall() { ++toolkitDepth; }

CDXUTDialog::ToolkitCall::~ToolkitCall() {
    // Leaving a nested call, say from depth 2 to 1, frees nothing, because the outer call may
    // still hold a pointer to a removed control. Going from 1 to 0 empties the list.
    if (--toolkitDepth > 0) return;
    // Freeing runs destructors, which may not be toolkit calls: take the list first.
    std::vector<std::unique_ptr<CDXUTControl>> removed;
    removed.swap(RemovedControls());
}

CDXUTDialog::CDXUTDialog() = default;

// Removing the controls also drops the shared focus if it lies here, and unregistering keeps the
// manager from holding a pointer to a dead dialog.
CDXUTDialog::~CDXUTDialog() {
    RemoveAllControls();
    if (manager_) manager_->UnregisterDialog(this);
}

// A null manager is accepted and ends the set-up there: SetFont and SetTexture then fail, and
// GetFont and GetTexture return null.
void CDXUTDialog::Init(CDXUTDialogResourceManager* manager) {
    manager_ = manager;
    if (!manager_) return;
    manager_->RegisterDialog(this);
    // Slot 0 is the built-in texture's. A repeated Init fills it again and leaves the slots above
    // it alone.
    if (textureSlots_.empty()) textureSlots_.push_back(-1);
    textureSlots_[0] = manager_->AddBuiltInTexture();
    InitDefaultElements();
}

// The context is handed back untouched as the callback's last argument. A null callback silences
// the dialog.
void CDXUTDialog::SetCallback(EventCallback callback, void* userContext) {
    callback_ = callback;
    userContext_ = userContext;
}

HRESULT CDXUTDialog::SetFont(unsigned index, std::u16string_view face, long height, long weight) {
    if (!manager_) return E_FAIL;
    // Slots skipped on the way are -1: setting index 3 with one slot present makes four, with 1
    // and 2 at -1. The index is widened before the addition so that, with a 64-bit size_t, the
    // largest unsigned value does not wrap to 0.
    if (fontSlots_.size() <= index) fontSlots_.resize(size_t{index} + 1, -1);
    fontSlots_[index] = manager_->AddFont(face, height, weight);
    return S_OK;
}

HRESULT CDXUTDialog::SetTexture(unsigned index, std::u16string_view fileName) {
    if (!manager_) return E_FAIL;
    try {
        // Growing comes before AddTexture, so an index too large for memory fails with neither the
        // slots nor the manager changed.
        if (textureSlots_.size() <= index) textureSlots_.resize(size_t{index} + 1, -1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    textureSlots_[index] = manager_->AddTexture(fileName);
    return S_OK;
}

DXUTFontNode* CDXUTDialog::GetFont(unsigned index) const {
    if (!manager_ || index >= fontSlots_.size()) return nullptr;
    return manager_->GetFontNode(fontSlots_[index]);
}

DXUTTextureNode* CDXUTDialog::GetTexture(unsigned index) const {
    if (!manager_ || index >= textureSlots_.size()) return nullptr;
    return manager_->GetTextureNode(textureSlots_[index]);
}

// Replaces the record with the same kind and index, or appends one. Controls take copies when they
// are added, so a change here reaches later controls and not those already in the dialog.
HRESULT CDXUTDialog::SetDefaultElement(DXUTControlType type, unsigned index, const CDXUTElement* element) {
    if (!element) return E_INVALIDARG;
    for (DefaultElement& record : defaultElements_) {
        if (record.type == type && record.index == index) {
            record.element = *element;
            return S_OK;
        }
    }
    defaultElements_.push_back({type, index, *element});
    return S_OK;
}

// The pointer leads into the vector of records: a later SetDefaultElement that appends one may
// move them and leave it dangling.
const CDXUTElement* CDXUTDialog::GetDefaultElement(DXUTControlType type, unsigned index) const {
    for (const DefaultElement& record : defaultElements_) {
        if (record.type == type && record.index == index) return &record.element;
    }
    return nullptr;
}

HRESULT CDXUTDialog::InitControl(CDXUTControl* control) {
    if (!control) return E_INVALIDARG;
    // The place the control will have once AddControl appends it: with three controls present, 3.
    // Nothing may be added or removed between this and the append, or the index would be off.
    control->index_ = static_cast<unsigned>(controls_.size());
    for (const DefaultElement& record : defaultElements_) {
        if (record.type == control->GetType()) control->SetElement(record.index, &record.element);
    }
    // Runs after the default elements are copied in, so a control's own set-up can build on them
    // or replace them.
    return control->OnInit();
}

// Takes ownership in every outcome: when initialising or appending fails, the control is destroyed
// on return and the list is unchanged. A null control is reported as lack of memory.
HRESULT CDXUTDialog::AddControl(std::unique_ptr<CDXUTControl> control, int id, int x, int y, int width, int height) {
    if (!control) return E_OUTOFMEMORY;
    CDXUTControl* added = control.get();
    const HRESULT result = InitControl(added);
    if (FAILED(result)) return result;
    try {
        controls_.push_back(std::move(control));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The id, position and size come after OnInit, which therefore sees the values the control was
    // constructed with.
    added->SetID(id);
    added->SetLocation(x, y);
    added->SetSize(width, height);
    return S_OK;
}

HRESULT CDXUTDialog::AddStatic(int id, std::u16string_view text, int x, int y, int width, int height,
                               CDXUTStatic** created) {
    HRESULT result = S_OK;
    CDXUTStatic* added = AddKind<CDXUTStatic>(*this, result, id, x, y, width, height);
    if (!added) return result;
    added->SetText(text);
    HandBack(added, created);
    return S_OK;
}

HRESULT CDXUTDialog::AddPicture(int id, int x, int y, int width, int height, CDXUTPicture** created) {
    HRESULT result = S_OK;
    CDXUTPicture* added = AddKind<CDXUTPicture>(*this, result, id, x, y, width, height);
    HandBack(added, created);
    return result;
}

HRESULT CDXUTDialog::AddButton(int id, std::u16string_view text, int x, int y, int width, int height,
                               CDXUTButton** created) {
    HRESULT result = S_OK;
    CDXUTButton* added = AddKind<CDXUTButton>(*this, result, id, x, y, width, height);
    if (!added) return result;
    added->SetText(text);
    HandBack(added, created);
    return S_OK;
}

HRESULT CDXUTDialog::AddCheckBox(int id, std::u16string_view text, int x, int y, int width, int height, bool checked,
                                 CDXUTCheckBox** created) {
    // Setting the checked state can report an event whose callback removes the new control. This
    // guard keeps the object alive until HandBack has asked whether it is still in the dialog;
    // AddRadioButton and AddSlider hold one for the same reason.
    const ToolkitCall call;
    HRESULT result = S_OK;
    CDXUTCheckBox* added = AddKind<CDXUTCheckBox>(*this, result, id, x, y, width, height);
    if (!added) return result;
    added->SetText(text);
    added->SetCheckedInternal(checked, false);
    HandBack(added, created);
    return S_OK;
}

HRESULT CDXUTDialog::AddRadioButton(int id, unsigned group, std::u16string_view text, int x, int y, int width,
                                    int height, bool checked, CDXUTRadioButton** created) {
    const ToolkitCall call;
    auto control = std::make_unique<CDXUTRadioButton>(this);
    CDXUTRadioButton* added = control.get();
    // The reason AddKind is not used: the group is in place before the control joins the list,
    // where ClearRadioButtonGroup picks radio buttons by it.
    added->SetButtonGroup(group);
    const HRESULT result = AddControl(std::move(control), id, x, y, width, height);
    if (FAILED(result)) return result;
    added->SetText(text);
    added->SetCheckedInternal(checked, true, false);
    added->SetCheckedInternal(checked, true, false);
    HandBack(added, created);
    return S_OK;
}

HRESULT CDXUTDialog::AddComboBox(int id, int x, int y, int width, int height, CDXUTComboBox** created) {
    HRESULT result = S_OK;
    CDXUTComboBox* added = AddKind<CDXUTComboBox>(*this, result, id, x, y, width, height);
    HandBack(added, created);
    return result;
}

HRESULT CDXUTDialog::AddSlider(int id, int x, int y, int width, int height, int min, int max, int value,
                               CDXUTSlider** created) {
    const ToolkitCall call;
    HRESULT result = S_OK;
    CDXUTSlider* added = AddKind<CDXUTSlider>(*this, result, id, x, y, width, height);
    if (!added) return result;
    added->SetRange(min, max);
    added->SetValue(value);
    added->UpdateRects();
    HandBack(added, created);
    return S_OK;
}

HRESULT CDXUTDialog::AddListBox(int id, int x, int y, int width, int height, unsigned style, CDXUTListBox** created) {
    HRESULT result = S_OK;
    CDXUTListBox* added = AddKind<CDXUTListBox>(*this, result, id, x, y, width, height, style);
    HandBack(added, created);
    return result;
}

HRESULT CDXUTDialog::AddEditBox(int id, std::u16string_view text, int x, int y, int width, int height,
                                CDXUTEditBox** created) {
    HRESULT result = S_OK;
    CDXUTEditBox* added = AddKind<CDXUTEditBox>(*this, result, id, x, y, width, height);
    if (!added) return result;
    // An empty text makes no call, leaving the box as it was constructed.
    if (!text.empty()) added->SetText(text);
    HandBack(added, created);
    return S_OK;
}

// Ids are not checked for duplicates when controls are added; the earliest added control with the
// id wins.
CDXUTControl* CDXUTDialog::GetControl(int id) const {
    for (const auto& control : controls_) {
        if (control->GetID() == id) return control.get();
    }
    return nullptr;
}

// The kind must match exactly: asking for a Button passes over a check box, although its class
// derives from the button's.
CDXUTControl* CDXUTDialog::GetControl(int id, DXUTControlType type) const {
    for (const auto& control : controls_) {
        if (control->GetID() == id && control->GetType() == type) return control.get();
    }
    return nullptr;
}

CDXUTControl* CDXUTDialog::GetControlAt(size_t index) const {
    return index < controls_.size() ? controls_[index].get() : nullptr;
}

// Outside a toolkit call nothing stores the control, so it is freed when this parameter goes out
// of scope.
void CDXUTDialog::Retire(std::unique_ptr<CDXUTControl> control) {
    if (toolkitDepth > 0) RemovedControls().push_back(std::move(control));
}

// Stepping the focus starts from index_, so it must equal the place in the list. After removing
// place 1 of four, the controls at 2 and 3 become 1 and 2.
void CDXUTDialog::Reindex(size_t from) {
    for (size_t i = from; i < controls_.size(); ++i) controls_[i]->index_ = static_cast<unsigned>(i);
}

void CDXUTDialog::RemoveControl(int id) {
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->GetID() != id) continue;
        // Takes the focus from whichever control has it, even one in another dialog, and releases
        // the mouse capture.
        ClearFocus();
        std::unique_ptr<CDXUTControl> removed = std::move(controls_[i]);
        controls_.erase(controls_.begin() + static_cast<ptrdiff_t>(i));
        Reindex(i);
        // Dropped without OnMouseLeave, since the control is on its way out.
        if (mouseOver_ == removed.get()) mouseOver_ = nullptr;
        Retire(std::move(removed));
        return;
    }
}

void CDXUTDialog::RemoveAllControls() {
    // Unlike RemoveControl, this sends no OnFocusOut, and a focus held in another dialog stays.
    if (focused_ && focused_->GetDialog() == this) focused_ = nullptr;
    mouseOver_ = nullptr;
    std::vector<std::unique_ptr<CDXUTControl>> removed;
    // The dialog's list is empty before the first control is freed, so a destructor finds no
    // half-removed neighbours in it.
    removed.swap(controls_);
    for (auto& control : removed) Retire(std::move(control));
}

void CDXUTDialog::SetCaptionText(std::u16string_view text) { caption_ = std::u16string(text.substr(0, kMaxCaption)); }

CDXUTControl* CDXUTDialog::FocusedHere() const {
    return focused_ && focused_->GetDialog() == this ? focused_ : nullptr;
}

// Returns true when the message was consumed. The order matters: a focused control may stop a
// message of any kind before the dialog interprets it.
bool CDXUTDialog::MsgProc(const platform::Message& message) {
    const ToolkitCall call;
    if (!visible_) return false;
    const uint32_t code = message.msg;
    // Under automation, a left press or key press turns on keyboard input in the registered
    // dialogs. It stands before the minimized test, so a minimized dialog does this too, while a
    // hidden one does not.
    if (manager_ && manager_->system.automation && manager_->system.automation() &&
        (code == msg::LButtonDown || code == msg::LButtonDblClk || code == msg::KeyDown)) {
        for (CDXUTDialog* dialog : manager_->GetDialogs()) dialog->EnableKeyboardInput(true);
    }
    if (minimized_) return false;
    if (CDXUTControl* focus = FocusedHere(); focus && focus->GetEnabled()) {
        if (focus->MsgProc(code, message.wParam, message.lParam)) return true;
    }
    if (code == msg::Move || code == msg::Size) {
        // A point off the controls laid out from 0 upward, so the one under the mouse gets its
        // leave call. The next mouse move finds the right one again.
        OnMouseMove({-1, -1});
        return false;
    }
    if (code == msg::ActivateApp) {
        // Asked afresh, because the control's MsgProc above may have moved the focus. focused_
        // itself is kept while the application is inactive, so coming back restores the same
        // control.
        if (CDXUTControl* focus = FocusedHere(); focus && focus->GetEnabled()) {
            if (message.wParam != 0) {
                focus->OnFocusIn();
            } else {
                focus->OnFocusOut();
            }
        }
        return false;
    }
    if (IsKeyMessage(code)) return HandleKeyMessage(message);
    if (IsMouseMessage(code)) return HandleMouseMessage(message);
    return false;
}

bool CDXUTDialog::HandleKeyMessage(const platform::Message& message) {
    if (CDXUTControl* focus = FocusedHere(); focus && focus->GetEnabled()) {
        if (focus->HandleKeyboard(message.msg, message.wParam, message.lParam)) return true;
    }
    if (message.msg != msg::KeyDown) return false;
    // A hotkey of 0 is no hotkey.
    const bool typing = focused_ && focused_->GetType() == DXUTControlType::EditBox;
    // The edit box may be in another dialog: typing there must not set off hotkeys here.
    if (!typing && message.wParam != 0) {
        for (const auto& control : controls_) {
            // The first match in list order takes the key. Returning at once also means the loop
            // does not go on over a list that OnHotkey may have changed.
            if (control->GetHotkey() == message.wParam) {
                control->OnHotkey();
                return true;
            }
        }
    }
    // With keyboard input off, hotkeys still work; Tab and the arrows do not.
    if (!keyboardInput_) return false;
    switch (message.wParam) {
        case vk::Tab: {
            const bool shift = manager_ && manager_->system.isKeyDown && manager_->system.isKeyDown(vk::Shift);
            return OnCycleFocus(!shift);
        }
        case vk::Left:
        // The arrows move an existing focus but do not start one; Tab does both.
        case vk::Up: return focused_ ? OnCycleFocus(false) : false;
        case vk::Right:
        case vk::Down: return focused_ ? OnCycleFocus(true) : false;
        default: return false;
    }
}

// Gives the next index to visit. In A, B, C with B at 1: if B's handler removes A, B is found at 0
// and the answer is 1, C. If B removed itself, the answer is again 1, where C now stands.
size_t CDXUTDialog::IndexAfter(const CDXUTControl* control, size_t at) const {
    if (at < controls_.size() && controls_[at].get() == control) return at + 1;
    // The list changed under the call: go on behind the control where it stands now, or, when it
    // was removed, from its old place, which the controls behind it have moved into.
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].get() == control) return i + 1;
    }
    return std::min(at, controls_.size());
}

bool CDXUTDialog::SoftwareCursorOn() const {
    return manager_ && manager_->system.softwareCursorOn && manager_->system.softwareCursorOn();
}

bool CDXUTDialog::HandleMouseMessage(const platform::Message& message) {
    if (!SoftwareCursorOn() || !mouseInput_) return false;
    // From window to dialog coordinates: x 120 in a dialog at 100 becomes 20. The words are read
    // as signed, since a captured mouse can report points left of or above the window.
    const platform::Point point{platform::SaturatedSub(platform::LowWordSigned(message.lParam), x_),
                                platform::SaturatedSub(platform::HighWordSigned(message.lParam), y_)};
    // Asked whatever the point, so that a button being held still gets the release when the mouse
    // has left it.
    if (CDXUTControl* focus = FocusedHere(); focus && focus->GetEnabled()) {
        if (focus->HandleMouse(message.msg, point, message.wParam, message.lParam)) return true;
    }
    for (size_t i = 0; i < controls_.size();) {
        CDXUTControl* control = controls_[i].get();
        if (control->ContainsPoint(point) && control->GetEnabled()) {
            // A removed control waits to be freed until this call ends, so it may still be read.
            const bool handled = control->HandleMouse(message.msg, point, message.wParam, message.lParam);
            // A picture does not stop the message, so controls later in the list at the same point
            // still get it.
            if (handled && control->GetType() != DXUTControlType::Picture) return true;
        }
        i = IndexAfter(control, i);
    }
    // A left press that no control consumed takes the focus away from this dialog.
    if (message.msg == msg::LButtonDown) {
        if (CDXUTControl* focus = FocusedHere()) {
            focus->OnFocusOut();
            focused_ = nullptr;
        }
        return false;
    }
    // Reached when no control consumed the move; otherwise the mouse-over control stays as it was.
    if (message.msg == msg::MouseMove) OnMouseMove(point);
    return false;
}

void CDXUTDialog::OnMouseMove(platform::Point point) {
    // Without the software cursor nothing counts as under the mouse, so a control still marked
    // gets its leave call.
    CDXUTControl* under = SoftwareCursorOn() ? GetControlAtPoint(point) : nullptr;
    if (under == mouseOver_) return;
    if (mouseOver_) mouseOver_->OnMouseLeave();
    mouseOver_ = under;
    if (under) under->OnMouseEnter();
}

// Where controls overlap, the one added first wins.
CDXUTControl* CDXUTDialog::GetControlAtPoint(platform::Point point) const {
    for (const auto& control : controls_) {
        if (control->ContainsPoint(point) && control->GetEnabled() && control->GetVisible()) return control.get();
    }
    return nullptr;
}

// While OnFocusOut and OnFocusIn run, focused_ still names the old control; OnCycleFocus sets it
// before OnFocusIn.
void CDXUTDialog::RequestFocus(CDXUTControl* control) {
    if (!control || focused_ == control || !control->CanHaveFocus()) return;
    if (focused_) focused_->OnFocusOut();
    control->OnFocusIn();
    focused_ = control;
}

void CDXUTDialog::ClearFocus() {
    if (focused_) {
        focused_->OnFocusOut();
        focused_ = nullptr;
    }
    // Done even when nothing was focused.
    if (manager_ && manager_->system.setMouseCapture) manager_->system.setMouseCapture(false);
}

// Registration order of the dialogs that two controls belong to.
bool CDXUTDialog::DialogComesBefore(const CDXUTControl* a, const CDXUTControl* b) {
    const CDXUTDialogResourceManager* manager = b->GetDialog()->manager_;
    // Without a manager there is no order, so no wrap is seen. Two controls of one dialog compare
    // as false both ways.
    if (!manager) return false;
    return manager->IndexOfDialog(a->GetDialog()) < manager->IndexOfDialog(b->GetDialog());
}

// Takes dialogs D0 with A and B, and D1 with C, the focus on C: going forward, the next control is
// A, whose dialog comes before D1, so the focus is cleared. The next Tab finds nothing focused and
// starts at A again. True means the key is used up, even if the focus did not move.
bool CDXUTDialog::OnCycleFocus(bool forward) {
    CDXUTControl* candidate = nullptr;
    if (!focused_) {
        if (!manager_) return true;
        const std::vector<CDXUTDialog*>& dialogs = manager_->GetDialogs();
        const auto hasControls = [](const CDXUTDialog* dialog) { return !dialog->controls_.empty(); };
        if (forward) {
            const auto found = std::find_if(dialogs.begin(), dialogs.end(), hasControls);
            if (found == dialogs.end()) return true;
            candidate = (*found)->controls_.front().get();
        } else {
            const auto found = std::find_if(dialogs.rbegin(), dialogs.rend(), hasControls);
            if (found == dialogs.rend()) return true;
            candidate = (*found)->controls_.back().get();
        }
    } else if (focused_->GetDialog() != this) {
        // The dialog that holds the focus is the one to move it.
        return false;
    } else {
        candidate = forward ? GetNextControl(focused_) : GetPrevControl(focused_);
    }
    const CDXUTControl* previous = focused_;
    for (int step = 0; step < kMaxFocusSteps && candidate; ++step) {
        // Coming round within one dialog is no wrap; stepping from the last registered dialog
        // back to the first (going backward, the other way) is, and leaves no control focused.
        if (previous &&
            (forward ? DialogComesBefore(candidate, previous) : DialogComesBefore(previous, candidate))) {
            if (focused_) focused_->OnFocusOut();
            focused_ = nullptr;
            return true;
        }
        // Back at the start: no other control could take the focus, so it stays.
        if (candidate == focused_) return true;
        if (candidate->GetDialog()->keyboardInput_ && candidate->CanHaveFocus()) {
            if (focused_) focused_->OnFocusOut();
            focused_ = candidate;
            candidate->OnFocusIn();
            return true;
        }
        previous = candidate;
        candidate = forward ? GetNextControl(candidate) : GetPrevControl(candidate);
    }
    return false;
}

CDXUTControl* CDXUTDialog::GetNextControl(CDXUTControl* control) {
    if (!control || !control->GetDialog()) return nullptr;
    CDXUTDialog* dialog = control->GetDialog();
    const size_t next = size_t{control->GetIndex()} + 1;
    if (next < dialog->controls_.size()) return dialog->controls_[next].get();
    // Stands in for the manager's list, so one loop serves both cases. It is a named local because
    // `dialogs` may refer to it.
    const std::vector<CDXUTDialog*> own{dialog};
    const std::vector<CDXUTDialog*>& dialogs = dialog->manager_ ? dialog->manager_->GetDialogs() : own;
    const int at = std::max(0, dialog->manager_ ? dialog->manager_->IndexOfDialog(dialog) : 0);
    // The last step lands on the starting dialog itself: with three dialogs and a start at 2, the
    // order is 0, 1, 2. A lone dialog thus wraps to its own first control.
    for (size_t step = 1; step <= dialogs.size(); ++step) {
        const CDXUTDialog* other = dialogs[(static_cast<size_t>(at) + step) % dialogs.size()];
        if (!other->controls_.empty()) return other->controls_.front().get();
    }
    return nullptr;
}

CDXUTControl* CDXUTDialog::GetPrevControl(CDXUTControl* control) {
    if (!control || !control->GetDialog()) return nullptr;
    CDXUTDialog* dialog = control->GetDialog();
    if (control->GetIndex() > 0 && control->GetIndex() <= dialog->controls_.size()) {
        return dialog->controls_[control->GetIndex() - 1].get();
    }
    const std::vector<CDXUTDialog*> own{dialog};
    const std::vector<CDXUTDialog*>& dialogs = dialog->manager_ ? dialog->manager_->GetDialogs() : own;
    const int at = std::max(0, dialog->manager_ ? dialog->manager_->IndexOfDialog(dialog) : 0);
    for (size_t step = 1; step <= dialogs.size(); ++step) {
        // Twice the size is added so that the unsigned subtraction cannot fall below zero: from 0
        // of three, step 1 gives 5 % 3 = 2 and step 3 gives 0.
        const size_t index = (static_cast<size_t>(at) + dialogs.size() * 2 - step) % dialogs.size();
        const CDXUTDialog* other = dialogs[index];
        if (!other->controls_.empty()) return other->controls_.back().get();
    }
    return nullptr;
}

void CDXUTDialog::ClearRadioButtonGroup(unsigned group) {
    const ToolkitCall call;
    for (size_t i = 0; i < controls_.size();) {
        CDXUTControl* control = controls_[i].get();
        auto* radio = dynamic_cast<CDXUTRadioButton*>(control);
        if (radio && radio->GetButtonGroup() == group) radio->SetCheckedInternal(false, false, false);
        // IndexAfter keeps the walk right should unchecking a button change the list.
        i = IndexAfter(control, i);
    }
}

// Events not caused by the user pass only while nonUserEvents_ is on. If the callback removes the
// control, it lives until the outermost guard ends; when that is the one here, it is gone on
// return, so a caller that touches the control afterwards needs its own ToolkitCall.
void CDXUTDialog::SendEvent(unsigned event, bool triggeredByUser, CDXUTControl* control) {
    if (!callback_ || (!triggeredByUser && !nonUserEvents_)) return;
    const ToolkitCall call;
    callback_(event, control ? control->GetID() : 0, control, userContext_);
}
