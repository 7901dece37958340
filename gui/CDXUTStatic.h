#pragma once
// A text label. It never contains a point, so it is never under the mouse, never gets mouse
// messages and never blocks them. The button family builds on its text.
#include "gui/CDXUTControl.h"

#include <string>
#include <string_view>

class CDXUTStatic : public CDXUTControl {
public:
    explicit CDXUTStatic(CDXUTDialog* dialog, DXUTControlType type = DXUTControlType::Static);

    // Draws element 0's font in its normal colour, or disabled; a hidden static draws nothing.
    void Render(float elapsedSeconds) override;
    bool ContainsPoint(platform::Point) override { return false; }

    // At most 259 UTF-16 units are kept (one fewer when that would split a surrogate pair).
    void SetText(std::u16string_view text);
    const std::u16string& GetText() const { return text_; }

protected:
    std::u16string text_;
};
