#pragma once
// The scroll bar inside combo boxes and list boxes (never in a dialog's own list): a track between
// an up and a down arrow, and a thumb whose size and place show which part of the items is seen.
// Positions are item indices: the first item shown is `position`, `pageSize` items fit at once,
// and the items run from `start` to one before `end`. It takes no focus, handles no keys and
// reports no events; its owner reads the position.
#include "gui/CDXUTControl.h"

class CDXUTScrollBar : public CDXUTControl {
public:
    // Lines one wheel notch scrolls, the desktop's usual setting.
    static constexpr int kWheelScrollLines = 3;
    // The smallest thumb, in pixels.
    static constexpr int kMinThumbHeight = 8;

    explicit CDXUTScrollBar(CDXUTDialog* dialog);

    // Runs the repeat of a held arrow, then draws track, arrows and thumb; with nothing to scroll
    // it shows its disabled colours.
    void Render(float elapsedSeconds) override;
    // A change of the mouse capture ends a thumb drag.
    bool MsgProc(uint32_t msg, uint64_t wParam, int64_t lParam) override;
    bool HandleMouse(uint32_t msg, platform::Point point, uint64_t wParam, int64_t lParam) override;
    void UpdateRects() override;

    void SetTrackRange(int start, int end);
    int GetTrackPos() const { return position_; }
    int GetTrackStart() const { return start_; }
    int GetTrackEnd() const { return end_; }
    void SetPageSize(int pageSize);
    int GetPageSize() const { return pageSize_; }
    void Scroll(int delta);
    // Scrolls just far enough that the item (held to the range) is in view.
    void ShowItem(int index);

    const platform::Rect& GetThumbRect() const { return thumb_; }
    bool IsThumbShown() const { return showThumb_; }
    bool IsDragging() const { return drag_; }

private:
    enum class Arrow { Clear, UpClicked, DownClicked, UpHeld, DownHeld };

    // Keeps the position within the range, at the start when everything fits.
    void Cap();
    void UpdateThumbRect();
    bool PressArrow(bool up);
    void DragThumb(int pointY);
    void RepeatArrow();

    bool showThumb_ = true;
    bool drag_ = false;
    platform::Rect upButton_;
    platform::Rect downButton_;
    platform::Rect track_;
    platform::Rect thumb_;
    int position_ = 0;
    int pageSize_ = 1;
    int start_ = 0;
    int end_ = 1;
    platform::Point lastMouse_;
    Arrow arrow_ = Arrow::Clear;
    double arrowTime_ = 0;

    // One drag at a time in the whole program: the distance from the thumb's top to the pointer.
    static int thumbOffset_;
};
