// The dialog's frame and the four drawing primitives its controls draw with, and the default
// elements every new control takes.
#include "gui/CDXUTDialog.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "gui/DefaultElements.h"
#include "gui/DialogRenderer.h"
#include "platform/Font.h"

#include <algorithm>
#include <cmath>

namespace {

DialogRenderer* RendererOf(const CDXUTDialogResourceManager* manager) {
    return manager ? manager->GetRenderer() : nullptr;
}

// A colour whose alpha rounds to 0 would draw nothing that shows.
bool Invisible(uint32_t argb) { return (argb >> 24) == 0; }

}  // namespace

void CDXUTDialog::InitDefaultElements() {
    SetFont(0, u"Arial", 14, 400);
    for (const DefaultElementRow& row : default_elements::kRows) {
        const CDXUTElement element = MakeDefaultElement(row);
        SetDefaultElement(row.type, row.index, &element);
    }
}

HRESULT CDXUTDialog::OnRender(float elapsedSeconds) {
    if (!visible_ || minimized_) return S_OK;
    DialogRenderer* renderer = RendererOf(manager_);
    if (!renderer) return S_OK;
    const ToolkitCall call;
    renderer->Begin();
    // The focused control last, so that it lies on top.
    CDXUTControl* focus = FocusedHere();
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].get() != focus) controls_[i]->Render(elapsedSeconds);
    }
    if (focus) focus->Render(elapsedSeconds);
    renderer->End();
    return S_OK;
}

HRESULT CDXUTDialog::DrawSprite(const CDXUTElement* element, const platform::Rect* rect) {
    if (!element || !rect) return E_INVALIDARG;
    const uint32_t color = ArgbFromColor(element->textureColor.current);
    if (Invisible(color)) return S_OK;
    const DXUTTextureNode* node = GetTexture(element->textureIndex);
    DialogRenderer* renderer = RendererOf(manager_);
    if (!node || !node->texture || !renderer) return E_FAIL;
    // An empty texture rectangle would scale without bound, an empty target to nothing.
    if (platform::IsRectEmpty(element->textureRect) || platform::IsRectEmpty(*rect)) return S_OK;
    renderer->DrawSprite(*node->texture, element->textureRect, platform::OffsetRect(*rect, x_, y_), color);
    return S_OK;
}

HRESULT CDXUTDialog::DrawText(std::u16string_view text, const CDXUTElement* element, const platform::Rect* rect,
                              bool shadow, int count) {
    if (!element || !rect) return E_INVALIDARG;
    const DXUTColor& current = element->fontColor.current;
    const uint32_t color = ArgbFromColor(current);
    if (Invisible(color)) return S_OK;
    const DXUTFontNode* node = GetFont(element->fontIndex);
    DialogRenderer* renderer = RendererOf(manager_);
    if (!node || !node->font || !renderer) return E_FAIL;
    text = text.substr(0, text.find(u'\0'));
    if (count >= 0) text = text.substr(0, static_cast<size_t>(count));
    const platform::Rect screen = platform::OffsetRect(*rect, x_, y_);
    const unsigned format = element->textFormat | platform::dt::ExpandTabs;
    if (shadow) {
        const auto alpha = static_cast<uint32_t>(std::clamp(current.a * 255.0f, 0.0f, 255.0f));
        renderer->DrawText(*node->font, text, platform::OffsetRect(screen, 1, 1), format, alpha << 24);
    }
    renderer->DrawText(*node->font, text, screen, format, color);
    return S_OK;
}

// Front faces only: a rectangle turned inside out in one direction faces away and is not drawn; one
// turned in both directions faces front again.
HRESULT CDXUTDialog::DrawRect(const platform::Rect* rect, uint32_t color) {
    if (!rect) return E_INVALIDARG;
    DialogRenderer* renderer = RendererOf(manager_);
    if (!renderer) return E_FAIL;
    platform::Rect screen = platform::OffsetRect(*rect, x_, y_);
    if (screen.right < screen.left && screen.bottom < screen.top) {
        std::swap(screen.left, screen.right);
        std::swap(screen.top, screen.bottom);
    }
    if (!platform::IsRectEmpty(screen)) renderer->DrawRect(screen, color);
    return S_OK;
}

HRESULT CDXUTDialog::DrawPolyLine(const platform::Point* points, unsigned count, uint32_t color) {
    if (!points || count < 2) return S_OK;
    DialogRenderer* renderer = RendererOf(manager_);
    if (!renderer) return E_FAIL;
    points_.clear();
    for (unsigned i = 0; i < count; ++i) {
        points_.push_back({platform::SaturatedAdd(points[i].x, x_), platform::SaturatedAdd(points[i].y, y_)});
    }
    renderer->DrawPolyLine(points_.data(), points_.size(), color);
    return S_OK;
}
