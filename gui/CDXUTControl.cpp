#include "gui/CDXUTControl.h"

#include <new>

CDXUTControl::CDXUTControl(CDXUTDialog* dialog, DXUTControlType type) : dialog_(dialog), type_(type) {}

void CDXUTControl::Refresh() {
    mouseOver_ = false;
    hasFocus_ = false;
    for (CDXUTElement& element : elements_) element.Refresh();
}

int CDXUTControl::GetState() {
    if (!GetVisible()) return DXUTState::Hidden;
    if (!GetEnabled()) return DXUTState::Disabled;
    if (mouseOver_) return DXUTState::MouseOver;
    return DXUTState::Normal;
}

void CDXUTControl::SetTextColor(uint32_t color) {
    if (CDXUTElement* element = GetElement(0)) element->fontColor.states[DXUTState::Normal] = color;
}

void CDXUTControl::UpdateRects() { boundingBox_ = platform::RectAt(x_, y_, width_, height_); }

HRESULT CDXUTControl::SetElement(unsigned index, const CDXUTElement* element) {
    if (!element) return E_INVALIDARG;
    try {
        if (elements_.size() <= index) elements_.resize(size_t{index} + 1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    elements_[index] = *element;
    return S_OK;
}

CDXUTElement* CDXUTControl::GetElement(unsigned index) {
    return index < elements_.size() ? &elements_[index] : nullptr;
}

void CDXUTControl::SetLocation(int x, int y) {
    x_ = x;
    y_ = y;
    UpdateRects();
}

void CDXUTControl::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    UpdateRects();
}
