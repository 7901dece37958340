#pragma once
// A push button: pressed with the left mouse button or the space key, it reports a click when
// released over itself. The check box, the radio button and the combo box build on it.
#include "gui/CDXUTStatic.h"

class CDXUTButton : public CDXUTStatic {
public:
    explicit CDXUTButton(CDXUTDialog* dialog, DXUTControlType type = DXUTControlType::Button);

    // Layers 0 (background) and 1 (fill) over the box, each with the text in its own colour;
    // pressed, both move by (+1, +2).
    void Render(float elapsedSeconds) override;
    // Space down presses, Space up after a press runs the action; every Space up is consumed.
    bool HandleKeyboard(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    // A left press inside presses and captures the mouse; the release ends the press and runs the
    // action when it is over the control.
    bool HandleMouse(uint32_t msg, platform::Point point, uint64_t wParam, int64_t lParam) override;
    bool CanHaveFocus() override { return visible_ && enabled_; }
    void OnHotkey() override;
    // The bounding box: unlike a static, a button is under the mouse.
    bool ContainsPoint(platform::Point point) override { return platform::PtInRect(boundingBox_, point); }

    bool IsPressed() const { return pressed_; }

protected:
    // What a completed press does: a button reports its click.
    virtual void RunAction();
    // With the dialog's keyboard input on, a hotkey moves the focus here first.
    void FocusForHotkey();
    void FocusOnPress();
    bool Usable() const { return visible_ && enabled_; }

    bool pressed_ = false;
};
