/*
 * Turns mouse and Space input into a press held in pressed_, and a completed press into one call
 * of the virtual RunAction, which here reports a click. The press and its release arrive as
 * separate messages, so pressed_ and the mouse capture carry the state between them. Render reads
 * the same flag to choose colours and fade rate. A derived control can replace RunAction alone and
 * keep this press handling.
 */
#include "gui/CDXUTButton.h"

#include "gui/CDXUTDialog.h"

namespace msg = platform::msg;
namespace vk = platform::vk;

CDXUTButton::CDXUTButton(CDXUTDialog* dialog, DXUTControlType type) : CDXUTStatic(dialog, type) {}

void CDXUTButton::Render(float elapsedSeconds) {
    const int state = PressableState(pressed_);
    const bool down = state == DXUTState::Pressed;
    const int dx = down ? 1 : 0, dy = down ? 2 : 0;
    // A pressed button jumps to its colours at once; otherwise they fade.
    const float rate = pressed_ ? 0.0f : 0.8f;
    const platform::Rect rect = platform::OffsetRect(boundingBox_, dx, dy);
    for (unsigned layer = 0; layer < 2; ++layer) {
        CDXUTElement* element = GetElement(layer);
        if (!element) continue;
        element->textureColor.Blend(state, elapsedSeconds, rate);
        element->fontColor.Blend(state, elapsedSeconds, rate);
        dialog_->DrawSprite(element, &rect);
        dialog_->DrawText(text_, element, &rect);
    }
}

bool CDXUTButton::HandleKeyboard(uint32_t message, uint64_t wParam, int64_t) {
    if (!Usable() || wParam != vk::Space) return false;
    if (message == msg::KeyDown) {
        pressed_ = true;
        return true;
    }
    if (message != msg::KeyUp) return false;
    if (pressed_) {
        // Cleared before the action runs, so a handler of the event finds the button already up.
        pressed_ = false;
        RunAction();
    }
    return true;
}

bool CDXUTButton::HandleMouse(uint32_t message, platform::Point point, uint64_t, int64_t) {
    if (!Usable()) return false;
    if (message == msg::LButtonDown || message == msg::LButtonDblClk) {
        if (!ContainsPoint(point)) return false;
        pressed_ = true;
        SetMouseCapture(true);
        FocusOnPress();
        return true;
    }
    if (message != msg::LButtonUp || !pressed_) return false;
    pressed_ = false;
    SetMouseCapture(false);
    // The type test leaves out controls built on this class, such as the check box, which keep the
    // focus after a click.
    if (type_ == DXUTControlType::Button && !dialog_->IsKeyboardInputEnabled()) dialog_->ClearFocus();
    if (ContainsPoint(point)) RunAction();
    return true;
}

void CDXUTButton::OnHotkey() {
    FocusForHotkey();
    // Bypasses pressed_ and RunAction, so a derived control with another action has to override
    // this as well.
    ReportEvent(DXUTEvent::ButtonClicked, true);
}

void CDXUTButton::RunAction() { ReportEvent(DXUTEvent::ButtonClicked, true); }

void CDXUTButton::FocusForHotkey() {
    if (dialog_->IsKeyboardInputEnabled() && CDXUTDialog::GetFocusedControl() != this) dialog_->RequestFocus(this);
}

void CDXUTButton::FocusOnPress() {
    if (!hasFocus_ && CDXUTDialog::GetFocusedControl() != this) dialog_->RequestFocus(this);
}
