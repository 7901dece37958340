#pragma once
// A check box that belongs to a numbered group: checking it unchecks every other radio button of
// the same group in the same dialog.
#include "gui/CDXUTCheckBox.h"

class CDXUTRadioButton : public CDXUTCheckBox {
public:
    explicit CDXUTRadioButton(CDXUTDialog* dialog);

    void OnHotkey() override;

    unsigned GetButtonGroup() const { return group_; }
    void SetButtonGroup(unsigned group) { group_ = group; }
    // Not as user input; checking clears the group first.
    void SetChecked(bool checked) { SetCheckedInternal(checked, true, false); }
    // Checked with `clearGroup`: every radio button of the group, this one included, is unchecked
    // first, each reporting its change under the non-user rule.
    void SetCheckedInternal(bool checked, bool clearGroup, bool fromInput);

protected:
    // The group is cleared, then this one toggles, so it ends checked.
    void RunAction() override;

private:
    unsigned group_ = 0;
};
