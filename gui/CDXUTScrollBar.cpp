#include "gui/CDXUTScrollBar.h"

#include "gui/CDXUTDialog.h"

#include <algorithm>
#include <climits>

namespace msg = platform::msg;

namespace {

// The first step of a held arrow waits a third of a second, the next ones a twentieth each.
constexpr double kFirstRepeatSeconds = 0.33;
constexpr double kRepeatSeconds = 0.05;

// a x b / c truncated toward zero, held to the int range: exact for any operands, so that bars of
// any size (a script may give negative ones) cannot overflow. c is not 0.
int MulDiv(int64_t a, int64_t b, int64_t c) {
    const __int128 quotient = static_cast<__int128>(a) * b / c;
    return static_cast<int>(std::clamp<__int128>(quotient, INT_MIN, INT_MAX));
}

}  // namespace

int CDXUTScrollBar::thumbOffset_ = 0;

CDXUTScrollBar::CDXUTScrollBar(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUTControlType::ScrollBar) {}

void CDXUTScrollBar::SetTrackRange(int start, int end) {
    start_ = start;
    end_ = end;
    Cap();
    UpdateThumbRect();
}

void CDXUTScrollBar::SetPageSize(int pageSize) {
    pageSize_ = pageSize;
    Cap();
    UpdateThumbRect();
}

void CDXUTScrollBar::Scroll(int delta) {
    position_ = platform::SaturatedAdd(position_, delta);
    Cap();
    UpdateThumbRect();
}

void CDXUTScrollBar::ShowItem(int index) {
    // Held to the last item, then to 0, so that an empty range cannot scroll before the first item.
    index = std::max(0, std::min(index, platform::SaturatedSub(end_, 1)));
    if (position_ > index) {
        position_ = index;
    } else if (int64_t{position_} + pageSize_ <= index) {
        position_ = platform::ClampToInt(int64_t{index} - pageSize_ + 1);
    }
    UpdateThumbRect();
}

void CDXUTScrollBar::Cap() {
    const int64_t span = int64_t{end_} - start_;
    if (position_ < start_ || span <= pageSize_) {
        position_ = start_;
    } else if (int64_t{position_} + pageSize_ > end_) {
        position_ = platform::ClampToInt(int64_t{end_} - pageSize_);
    }
}

void CDXUTScrollBar::UpdateThumbRect() {
    const int64_t span = int64_t{end_} - start_;
    if (span > pageSize_ && span > 0) {
        const int64_t trackHeight = platform::RectHeight(track_);
        const int thumbHeight = std::max(MulDiv(trackHeight, pageSize_, span), kMinThumbHeight);
        showThumb_ = true;
        thumb_.top = platform::ClampToInt(
            track_.top + int64_t{MulDiv(int64_t{position_} - start_, trackHeight - thumbHeight, span - pageSize_)});
        thumb_.bottom = platform::SaturatedAdd(thumb_.top, thumbHeight);
    } else {
        showThumb_ = false;
        thumb_.bottom = thumb_.top;
    }
}

void CDXUTScrollBar::UpdateRects() {
    CDXUTControl::UpdateRects();
    const int width = platform::RectWidth(boundingBox_);
    upButton_ = {boundingBox_.left, boundingBox_.top, boundingBox_.right,
                 platform::SaturatedAdd(boundingBox_.top, width)};
    downButton_ = {boundingBox_.left, platform::SaturatedSub(boundingBox_.bottom, width), boundingBox_.right,
                   boundingBox_.bottom};
    track_ = {upButton_.left, upButton_.bottom, downButton_.right, downButton_.top};
    thumb_.left = upButton_.left;
    thumb_.right = upButton_.right;
    UpdateThumbRect();
}

bool CDXUTScrollBar::MsgProc(uint32_t message, uint64_t, int64_t) {
    if (message == msg::CaptureChanged) drag_ = false;
    return false;
}

bool CDXUTScrollBar::HandleMouse(uint32_t message, platform::Point point, uint64_t, int64_t) {
    lastMouse_ = point;
    switch (message) {
        case msg::LButtonDown:
        case msg::LButtonDblClk: {
            if (platform::PtInRect(upButton_, point)) return PressArrow(true);
            if (platform::PtInRect(downButton_, point)) return PressArrow(false);
            if (platform::PtInRect(thumb_, point)) {
                SetMouseCapture(true);
                drag_ = true;
                thumbOffset_ = platform::SaturatedSub(point.y, thumb_.top);
                return true;
            }
            if (point.x < thumb_.left || point.x >= thumb_.right) return false;
            SetMouseCapture(true);
            // A click on the track beside the thumb turns a page, keeping one item in view.
            const int page = platform::SaturatedSub(pageSize_, 1);
            if (point.y >= track_.top && point.y < thumb_.top) {
                Scroll(-page);
                return true;
            }
            if (point.y >= thumb_.bottom && point.y < track_.bottom) {
                Scroll(page);
                return true;
            }
            return false;
        }
        case msg::LButtonUp:
            drag_ = false;
            SetMouseCapture(false);
            UpdateThumbRect();
            arrow_ = Arrow::Clear;
            return false;
        case msg::MouseMove:
            if (!drag_) return false;
            DragThumb(point.y);
            return true;
        default: return false;
    }
}

// One step at once; holding the arrow repeats it as the bar draws.
bool CDXUTScrollBar::PressArrow(bool up) {
    SetMouseCapture(true);
    if (up && position_ > start_) --position_;
    if (!up && int64_t{position_} + pageSize_ < end_) ++position_;
    UpdateThumbRect();
    arrow_ = up ? Arrow::UpClicked : Arrow::DownClicked;
    arrowTime_ = Now();
    return true;
}

// The thumb follows the pointer inside the track; the position is the item nearest to where it is.
void CDXUTScrollBar::DragThumb(int pointY) {
    const int height = platform::RectHeight(thumb_);
    thumb_.top = platform::SaturatedSub(pointY, thumbOffset_);
    thumb_.bottom = platform::SaturatedAdd(thumb_.top, height);
    if (thumb_.top < track_.top) {
        thumb_ = platform::OffsetRect(thumb_, 0, platform::SaturatedSub(track_.top, thumb_.top));
    } else if (thumb_.bottom > track_.bottom) {
        thumb_ = platform::OffsetRect(thumb_, 0, platform::SaturatedSub(track_.bottom, thumb_.bottom));
    }
    const int64_t maxFirst = int64_t{end_} - start_ - pageSize_;
    const int64_t maxThumb = int64_t{platform::RectHeight(track_)} - height;
    // The items shrank under the drag, or the thumb fills the track: nothing to follow.
    if (maxFirst > 0 && maxThumb > 0) {
        const int64_t along = int64_t{thumb_.top} - track_.top + maxThumb / (2 * maxFirst);
        position_ = platform::ClampToInt(start_ + int64_t{MulDiv(along, maxFirst, maxThumb)});
    }
    Cap();
}

void CDXUTScrollBar::RepeatArrow() {
    if (arrow_ == Arrow::Clear) return;
    const bool up = arrow_ == Arrow::UpClicked || arrow_ == Arrow::UpHeld;
    // A pointer that has left its arrow pauses the repeat.
    if (!platform::PtInRect(up ? upButton_ : downButton_, lastMouse_)) return;
    const bool held = arrow_ == Arrow::UpHeld || arrow_ == Arrow::DownHeld;
    const double now = Now();
    if (now - arrowTime_ <= (held ? kRepeatSeconds : kFirstRepeatSeconds)) return;
    Scroll(up ? -1 : 1);
    arrowTime_ = now;
    arrow_ = up ? Arrow::UpHeld : Arrow::DownHeld;
}

void CDXUTScrollBar::Render(float elapsedSeconds) {
    RepeatArrow();
    int state = DXUTState::Normal;
    if (!visible_) {
        state = DXUTState::Hidden;
    } else if (!enabled_ || !showThumb_) {
        state = DXUTState::Disabled;
    } else if (mouseOver_) {
        state = DXUTState::MouseOver;
    } else if (hasFocus_) {
        state = DXUTState::Focus;
    }
    const platform::Rect* parts[] = {&track_, &upButton_, &downButton_, &thumb_};
    for (unsigned part = 0; part < 4; ++part) {
        CDXUTElement* element = GetElement(part);
        if (!element) continue;
        element->textureColor.Blend(state, elapsedSeconds, 0.8f);
        dialog_->DrawSprite(element, parts[part]);
    }
}
