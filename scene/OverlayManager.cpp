#include "scene/OverlayManager.h"

#include "platform/Device.h"
#include "platform/Framework.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"

#include <optional>

OverlayManager* TheOverlayManager = nullptr;

OverlayManager::OverlayManager() = default;

OverlayManager::~OverlayManager() = default;

const platform::Texture* OverlayManager::GetOverlay(const std::string& name) {
    // A failed load stays in as null, so a missing image is not tried (and reported) every frame.
    if (const auto held = textures.find(name); held != textures.end()) return held->second.get();
    const auto added = textures.emplace(name, nullptr).first;
    added->second = LoadOverlay(name);
    return added->second.get();
}

void OverlayManager::OnLostDevice() { textures.clear(); }

void OverlayManager::OnResetDevice() {
    for (auto& [name, texture] : textures) {
        // Released before the new one exists, so the two are never held at once.
        texture.reset();
        texture = LoadOverlay(name);
    }
}

std::unique_ptr<platform::Texture> OverlayManager::LoadOverlay(const std::string& name) const {
    const std::optional<std::string> path = platform::FindMediaFile("Resources\\Sprites\\Overlay\\" + name + ".png");
    if (!path) {
        platform::ShowMessageBox("Error", "Overlay not found!");
        return nullptr;
    }
    const std::optional<platform::Image> image = platform::LoadImage(*path);
    if (!image || image->width < 1 || image->height < 1) {
        platform::ShowMessageBox("Error", "Overlay did not load properly!");
        return nullptr;
    }
    const platform::Image stretched = platform::Stretch(*image, width, height);
    return std::make_unique<platform::Texture>(stretched.width, stretched.height, stretched.pixels.data());
}
