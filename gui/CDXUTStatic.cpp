/*
 * Keeps a label's text, cut to a fixed length when it is set, and draws it in the bounding box
 * with its element's font.
 */
#include "gui/CDXUTStatic.h"

#include "gui/CDXUTDialog.h"
#include "gui/ControlText.h"

namespace {

constexpr size_t kMaxText = 259;

}  // namespace

CDXUTStatic::CDXUTStatic(CDXUTDialog* dialog, DXUTControlType type) : CDXUTControl(dialog, type) {}

void CDXUTStatic::Render(float elapsedSeconds) {
    if (!visible_) return;
    CDXUTElement* element = GetElement(0);
    // Without an element or a dialog there is nothing to draw with.
    if (!element || !dialog_) return;
    element->fontColor.Blend(enabled_ ? DXUTState::Normal : DXUTState::Disabled, elapsedSeconds);
    dialog_->DrawText(text_, element, &boundingBox_, true);
}

void CDXUTStatic::SetText(std::u16string_view text) { text_ = CutControlText(text, kMaxText); }
