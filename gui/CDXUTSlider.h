#pragma once
// Chooses a whole number between a minimum and a maximum with a button dragged along a track.
// Values are held to the range by raising them to the minimum and then lowering them to the
// maximum, so a minimum above the maximum leaves every value at the maximum. An empty range puts
// the button at the track's left end, and a slider of no width is not dragged.
#include "gui/CDXUTControl.h"

class CDXUTSlider : public CDXUTControl {
public:
    explicit CDXUTSlider(CDXUTDialog* dialog);

    void Render(float elapsedSeconds) override;
    // Home, End, the arrows and Page Up and Down; only while focused.
    bool HandleKeyboard(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    bool HandleMouse(uint32_t msg, platform::Point point, uint64_t wParam, int64_t lParam) override;
    bool CanHaveFocus() override { return visible_ && enabled_; }
    // In the bounding box or on the button, which reaches half its width past either end.
    bool ContainsPoint(platform::Point point) override;
    void UpdateRects() override;

    // Not as user input: a change reports under the non-user rule.
    void SetValue(int value) { SetValueInternal(value, false); }
    int GetValue() const { return value_; }
    // Holds the value to the new range; a change reports under the non-user rule.
    void SetRange(int min, int max);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    const platform::Rect& GetButtonRect() const { return buttonRect_; }
    bool IsPressed() const { return pressed_; }

private:
    // Held to the range; a new value moves the button and is reported.
    void SetValueInternal(int64_t value, bool fromInput);
    int64_t Held(int64_t value) const;
    void FocusOnPress();

    int value_ = 50;
    int min_ = 0;
    int max_ = 100;
    int dragOffset_ = 0;  // added to the pointer's x gives the button's place along the track
    int buttonX_ = 0;     // the button's centre, from the track's left end
    bool pressed_ = false;
    platform::Rect buttonRect_;
};
