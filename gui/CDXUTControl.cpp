/*
 * Holds the state that controls share and gives them a guarded way back to their dialog. Moving or
 * sizing a control rebuilds the bounding box that mouse hit tests read. Events, mouse capture, key
 * state, time and font heights all go through the dialog, and each helper has a fallback for when
 * the dialog or its manager is absent.
 */
#include "gui/CDXUTControl.h"

#include "gui/CDXUTDialog.h"
#include "gui/CDXUTDialogResourceManager.h"
#include "platform/Font.h"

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
        // Setting index 3 on an empty list makes four elements, with 0 to 2 default-built. Growth
        // can move the elements, so a pointer from GetElement must not be kept across this call.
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

// Comparing the pointer at the stored index needs no search, but it relies on the dialog
// renumbering its controls after a removal. Once this control is unlinked, that place holds
// another control or none.
bool CDXUTControl::IsInDialog() const { return dialog_ && dialog_->GetControlAt(index_) == this; }

void CDXUTControl::ReportEvent(unsigned event, bool triggeredByUser) {
    if (IsInDialog()) dialog_->SendEvent(event, triggeredByUser, this);
}

void CDXUTControl::SetMouseCapture(bool captured) {
    const CDXUTDialogResourceManager* manager = dialog_ ? dialog_->GetManager() : nullptr;
    if (manager && manager->system.setMouseCapture) manager->system.setMouseCapture(captured);
}

bool CDXUTControl::IsKeyDown(int virtualKey) const {
    const CDXUTDialogResourceManager* manager = dialog_ ? dialog_->GetManager() : nullptr;
    return manager && manager->system.isKeyDown && manager->system.isKeyDown(virtualKey);
}

double CDXUTControl::Now() const {
    const CDXUTDialogResourceManager* manager = dialog_ ? dialog_->GetManager() : nullptr;
    return manager && manager->system.now ? manager->system.now() : 0.0;
}

int CDXUTControl::FontHeight(unsigned element) {
    const CDXUTElement* found = GetElement(element);
    const DXUTFontNode* node = found && dialog_ ? dialog_->GetFont(found->fontIndex) : nullptr;
    return node && node->font ? node->font->Height() : 0;
}

int CDXUTControl::PressableState(bool pressed) const {
    // Reads the flags directly where GetState calls the virtual getters, so overriding GetVisible
    // or GetEnabled does not change this result.
    if (!visible_) return DXUTState::Hidden;
    if (!enabled_) return DXUTState::Disabled;
    if (pressed) return DXUTState::Pressed;
    if (mouseOver_) return DXUTState::MouseOver;
    return hasFocus_ ? DXUTState::Focus : DXUTState::Normal;
}
