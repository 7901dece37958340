#include "gui/CDXUTRadioButton.h"

#include "gui/CDXUTDialog.h"

CDXUTRadioButton::CDXUTRadioButton(CDXUTDialog* dialog) : CDXUTCheckBox(dialog, DXUTControlType::RadioButton) {}

void CDXUTRadioButton::OnHotkey() {
    FocusForHotkey();
    SetCheckedInternal(true, true, true);
}

void CDXUTRadioButton::SetCheckedInternal(bool checked, bool clearGroup, bool fromInput) {
    // The group's events run scripts, which may remove this button: it stays readable until the
    // outermost toolkit call ends.
    const CDXUTDialog::ToolkitCall call;
    if (checked && clearGroup) dialog_->ClearRadioButtonGroup(group_);
    checked_ = checked;
    ReportEvent(DXUTEvent::RadioButtonChanged, fromInput);
}

void CDXUTRadioButton::RunAction() {
    const CDXUTDialog::ToolkitCall call;
    dialog_->ClearRadioButtonGroup(group_);
    checked_ = !checked_;
    ReportEvent(DXUTEvent::RadioButtonChanged, true);
}
