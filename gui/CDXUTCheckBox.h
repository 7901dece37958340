#pragma once
// A box with a check mark beside its text, toggled by a click or the space key.
#include "gui/CDXUTButton.h"

class CDXUTCheckBox : public CDXUTButton {
public:
    explicit CDXUTCheckBox(CDXUTDialog* dialog, DXUTControlType type = DXUTControlType::CheckBox);

    // The box (element 0) with the text beside it in a shadow, then the check mark (element 1),
    // which fades out when unchecked and in when checked.
    void Render(float elapsedSeconds) override;
    void OnHotkey() override;
    // In the bounding box or in the box square.
    bool ContainsPoint(platform::Point point) override;
    // The box is the square at the left end; the text starts a quarter of a box further right.
    void UpdateRects() override;

    bool GetChecked() const { return checked_; }
    // Not as user input: reports under the dialog's non-user rule, also when nothing changed.
    void SetChecked(bool checked) { SetCheckedInternal(checked, false); }
    void SetCheckedInternal(bool checked, bool fromInput);

    const platform::Rect& GetButtonRect() const { return buttonRect_; }
    const platform::Rect& GetTextRect() const { return textRect_; }

protected:
    void RunAction() override;

    bool checked_ = false;
    platform::Rect buttonRect_;
    platform::Rect textRect_;
};
