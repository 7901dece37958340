#pragma once
// A textured rectangle for images. Its colours fade toward its state: a picture made invisible is
// still drawn while it fades out and one shown again fades in. It takes no focus and handles no
// message, but contains the points of its box, so it can be the mouse-over control.
#include "gui/CDXUTControl.h"

class CDXUTPicture : public CDXUTControl {
public:
    explicit CDXUTPicture(CDXUTDialog* dialog);

    void Render(float elapsedSeconds) override;

    // Stored for the scripts; the drawing does not read it.
    void SetFadeEnabled(bool enabled) { fadeEnabled_ = enabled; }
    bool GetFadeEnabled() const { return fadeEnabled_; }

private:
    bool fadeEnabled_ = true;
};
