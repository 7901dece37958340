/*
 * Turns drags, track presses, wheel turns and keys into a value held to the range, and draws a
 * button that shows it. Input and SetValue meet in SetValueInternal, which stores the value,
 * rebuilds the rectangles and then reports, so the button has already moved when the event goes
 * out. A press records an offset that mouse moves add to the pointer's x until the release ends
 * the drag. Hit tests and drags read buttonRect_ and buttonX_, so UpdateRects must follow a change
 * of value or range.
 */
#include "gui/CDXUTSlider.h"

#include "gui/CDXUTDialog.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace msg = platform::msg;
namespace vk = platform::vk;

namespace {

// Clamped before the cast, because converting a double outside the int range is undefined.
int ClampToInt(double value) { return static_cast<int>(std::clamp(value, double{INT_MIN}, double{INT_MAX})); }

}  // namespace

CDXUTSlider::CDXUTSlider(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUTControlType::Slider) {}

bool CDXUTSlider::ContainsPoint(platform::Point point) {
    return platform::PtInRect(boundingBox_, point) || platform::PtInRect(buttonRect_, point);
}

void CDXUTSlider::UpdateRects() {
    CDXUTControl::UpdateRects();
    // The button is a square as tall as the box, first centred on the track's left end and then
    // moved along by buttonX_.
    const int height = platform::RectHeight(boundingBox_);
    buttonRect_ = {boundingBox_.left, boundingBox_.top, platform::SaturatedAdd(boundingBox_.left, height),
                   boundingBox_.bottom};
    buttonRect_ = platform::OffsetRect(buttonRect_, -(platform::RectWidth(buttonRect_) / 2), 0);
    const double range = static_cast<double>(max_) - min_;
    // Doubles keep the range and the product from overflowing. With a range of 0 to 100, a value
    // of 50 and a width of 200, buttonX_ is 50 x 200 / 100 = 100.
    buttonX_ =
        range == 0
            ? 0
            : ClampToInt(std::trunc((static_cast<double>(value_) - min_) * platform::RectWidth(boundingBox_) / range));
    buttonRect_ = platform::OffsetRect(buttonRect_, buttonX_, 0);
}

// Not std::clamp, which is undefined when the minimum exceeds the maximum. With 10 and 5, a value
// of 7 rises to 10 and then drops to 5.
int64_t CDXUTSlider::Held(int64_t value) const { return std::min<int64_t>(std::max<int64_t>(value, min_), max_); }

// Takes 64 bits so that callers can step past either end of the int range before the value is
// held. An unchanged value reports nothing.
void CDXUTSlider::SetValueInternal(int64_t value, bool fromInput) {
    const int held = static_cast<int>(Held(value));
    if (held == value_) return;
    value_ = held;
    UpdateRects();
    ReportEvent(DXUTEvent::SliderValueChanged, fromInput);
}

void CDXUTSlider::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    const int held = static_cast<int>(Held(value_));
    const bool changed = held != value_;
    value_ = held;
    // The button's place depends on the range even when the value stays.
    UpdateRects();
    if (changed) ReportEvent(DXUTEvent::SliderValueChanged, false);
}

bool CDXUTSlider::HandleKeyboard(uint32_t message, uint64_t wParam, int64_t) {
    if (!visible_ || !enabled_ || message != msg::KeyDown) return false;
    // A page is a tenth of the range but at least 10: 50 for 0 to 500, and still 10 for 0 to 20.
    const int64_t step = std::max<int64_t>(10, (int64_t{max_} - min_) / 10);
    int64_t value = value_;
    switch (wParam) {
        case vk::Home: value = min_; break;
        case vk::End: value = max_; break;
        case vk::Left:
        case vk::Down: value -= 1; break;
        case vk::Right:
        case vk::Up: value += 1; break;
        case vk::Next: value -= step; break;
        case vk::Prior: value += step; break;
        default: return false;
    }
    // The key counts as handled even when the value is already at its end.
    SetValueInternal(value, true);
    return true;
}

void CDXUTSlider::FocusOnPress() {
    if (!hasFocus_ && CDXUTDialog::GetFocusedControl() != this) dialog_->RequestFocus(this);
}

bool CDXUTSlider::HandleMouse(uint32_t message, platform::Point point, uint64_t wParam, int64_t) {
    if (!visible_ || !enabled_) return false;
    switch (message) {
        case msg::LButtonDown:
        case msg::LButtonDblClk: {
            // Tested before the box, since the button overlaps the track and also sticks out past
            // it.
            if (platform::PtInRect(buttonRect_, point)) {
                pressed_ = true;
                SetMouseCapture(true);
                // Keeps the grabbed spot under the pointer: with buttonX_ 100 and the pointer at
                // 130 the offset is -30, so a move to 140 gives 110.
                dragOffset_ = platform::SaturatedSub(buttonX_, point.x);
                FocusOnPress();
                return true;
            }
            if (!platform::PtInRect(boundingBox_, point)) return false;
            // A drag that starts on the track puts the button under the pointer, wherever the
            // slider stands in the dialog.
            dragOffset_ = platform::SaturatedSub(0, boundingBox_.left);
            pressed_ = true;
            FocusOnPress();
            const int64_t centre = int64_t{buttonX_} + x_;
            if (point.x == centre) return false;
            // The press itself moves the value by one toward the pointer; only a later mouse move
            // brings it all the way.
            SetValueInternal(int64_t{value_} + (point.x > centre ? 1 : -1), true);
            return true;
        }
        case msg::LButtonUp:
            if (!pressed_) return false;
            pressed_ = false;
            SetMouseCapture(false);
            // Reported even when the value did not change, so the end of a press can be noticed.
            ReportEvent(DXUTEvent::SliderValueChanged, true);
            return true;
        case msg::MouseMove: {
            if (!pressed_) return false;
            const int width = platform::RectWidth(boundingBox_);
            if (width == 0) return true;
            const double along = static_cast<double>(point.x) + dragOffset_;
            // The half makes truncation round to the nearest number for values from zero up: over
            // 0 to 100 and a width of 200, 101 along gives 50.5 + 0.5 = 51.
            const double value = static_cast<double>(min_) + (static_cast<double>(max_) - min_) / width * along + 0.5;
            SetValueInternal(ClampToInt(std::trunc(value)), true);
            return true;
        }
        case msg::MouseWheel: {
            // Integer division drops a turn short of 120, and a positive count lowers the value.
            const int notches = platform::HighWordSigned(static_cast<int64_t>(wParam)) / 120;
            SetValueInternal(int64_t{value_} - notches, true);
            return true;
        }
        default: return false;
    }
}

void CDXUTSlider::Render(float elapsedSeconds) {
    const int state = PressableState(pressed_);
    const float rate = pressed_ ? 0.0f : 0.8f;
    // The track is drawn first so that the button lies on top.
    if (CDXUTElement* track = GetElement(0)) {
        track->textureColor.Blend(state, elapsedSeconds, rate);
        dialog_->DrawSprite(track, &boundingBox_);
    }
    if (CDXUTElement* button = GetElement(1)) {
        button->textureColor.Blend(state, elapsedSeconds, rate);
        dialog_->DrawSprite(button, &buttonRect_);
    }
}
