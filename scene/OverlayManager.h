#pragma once
// Full-screen overlay images for the screen quads, kept by short name. The overlay named N is the
// file Resources\Sprites\Overlay\<N>.png, found through the media search and stretched to
// 800 x 600 whatever its size. An image is loaded at its first use; a failed one is remembered as
// missing, and reported once, until the device is lost. Main thread only.
#include "common/Screen.h"

#include <map>
#include <memory>
#include <string>

namespace platform {
class Texture;
}

class OverlayManager {
public:
    OverlayManager();
    ~OverlayManager();
    OverlayManager(const OverlayManager&) = delete;
    OverlayManager& operator=(const OverlayManager&) = delete;

    // Null when the image is missing or failed to load; the first request loads it.
    const platform::Texture* GetOverlay(const std::string& name);
    // Drops every texture and every entry: each overlay is loaded again at its next use.
    void OnLostDevice();
    // Loads again every entry still present, releasing what it held first.
    void OnResetDevice();

    const int width = kScreenWidth;
    const int height = kScreenHeight;
    std::map<std::string, std::unique_ptr<platform::Texture>> textures;  // null: the load failed

private:
    // Shows the "Error" box and gives null when the file is missing or does not load.
    std::unique_ptr<platform::Texture> LoadOverlay(const std::string& name) const;
};

extern OverlayManager* TheOverlayManager;  // null before start-up and after shutdown
