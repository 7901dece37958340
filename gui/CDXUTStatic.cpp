#include "gui/CDXUTStatic.h"

#include "gui/CDXUTDialog.h"

namespace {

constexpr size_t kMaxText = 259;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

CDXUTStatic::CDXUTStatic(CDXUTDialog* dialog, DXUTControlType type) : CDXUTControl(dialog, type) {}

void CDXUTStatic::Render(float elapsedSeconds) {
    if (!visible_) return;
    CDXUTElement* element = GetElement(0);
    if (!element || !dialog_) return;
    element->fontColor.Blend(enabled_ ? DXUTState::Normal : DXUTState::Disabled, elapsedSeconds);
    dialog_->DrawText(text_, element, &boundingBox_, true);
}

void CDXUTStatic::SetText(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    if (text.size() > kMaxText) {
        text = text.substr(0, kMaxText);
        if (IsHighSurrogate(text.back())) text.remove_suffix(1);
    }
    text_ = std::u16string(text);
}
