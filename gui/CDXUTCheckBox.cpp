/*
 * Adds a checked_ flag to the button's press handling and draws it as a mark over a square. A
 * completed press and the hotkey both flip the flag through SetCheckedInternal, which stores it
 * and reports the change. UpdateRects splits the bounding box into the square and the text area
 * that Render draws into.
 */
#include "gui/CDXUTCheckBox.h"

#include "gui/CDXUTDialog.h"

#include <algorithm>

CDXUTCheckBox::CDXUTCheckBox(CDXUTDialog* dialog, DXUTControlType type) : CDXUTButton(dialog, type) {}

void CDXUTCheckBox::Render(float elapsedSeconds) {
    const int state = PressableState(pressed_);
    const float rate = pressed_ ? 0.0f : 0.8f;
    if (CDXUTElement* box = GetElement(0)) {
        box->textureColor.Blend(state, elapsedSeconds, rate);
        box->fontColor.Blend(state, elapsedSeconds, rate);
        dialog_->DrawSprite(box, &buttonRect_);
        dialog_->DrawText(text_, box, &textRect_, true);
    }
    if (CDXUTElement* mark = GetElement(1)) {
        mark->textureColor.Blend(checked_ ? state : DXUTState::Hidden, elapsedSeconds, rate);
        dialog_->DrawSprite(mark, &buttonRect_);
    }
}

void CDXUTCheckBox::OnHotkey() {
    FocusForHotkey();
    SetCheckedInternal(!checked_, true);
}

bool CDXUTCheckBox::ContainsPoint(platform::Point point) {
    return platform::PtInRect(boundingBox_, point) || platform::PtInRect(buttonRect_, point);
}

void CDXUTCheckBox::UpdateRects() {
    CDXUTButton::UpdateRects();
    buttonRect_ = boundingBox_;
    buttonRect_.right = platform::SaturatedAdd(boundingBox_.left, platform::RectHeight(boundingBox_));
    textRect_ = boundingBox_;
    // For a box 200 wide and 20 high at x = 10, the square spans 10 to 30, the indent is 25 and
    // the text starts at 35.
    const double indent = 1.25 * platform::RectWidth(buttonRect_);
    textRect_.left = platform::SaturatedAdd(textRect_.left, static_cast<int>(std::clamp(indent, -2e9, 2e9)));
}

void CDXUTCheckBox::SetCheckedInternal(bool checked, bool fromInput) {
    // Stored before the report, so a handler that calls GetChecked reads the new value.
    checked_ = checked;
    ReportEvent(DXUTEvent::CheckBoxChanged, fromInput);
}

void CDXUTCheckBox::RunAction() { SetCheckedInternal(!checked_, true); }
