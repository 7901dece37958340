/*
 * Fades element 0 toward the state's colours at rate 0.8, slower than the default 0.7, then draws
 * it over the control's box.
 */
#include "gui/CDXUTPicture.h"

#include "gui/CDXUTDialog.h"

CDXUTPicture::CDXUTPicture(CDXUTDialog* dialog) : CDXUTControl(dialog, DXUTControlType::Picture) {}

void CDXUTPicture::Render(float elapsedSeconds) {
    CDXUTElement* element = GetElement(0);
    if (!element || !dialog_) return;
    const int state = GetState();
    element->textureColor.Blend(state, elapsedSeconds, 0.8f);
    element->fontColor.Blend(state, elapsedSeconds, 0.8f);
    dialog_->DrawSprite(element, &boundingBox_);
}
