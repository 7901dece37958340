#pragma once
// Textures made from images the way the GUI loads them: each side rounded up to a power of two,
// the image stretched over it (linear filter), and the image's own size kept beside the texture.
#include "platform/Device.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct LoadedTexture {
    std::unique_ptr<Texture> texture;
    int imageWidth = 0;
    int imageHeight = 0;
};

// A PNG (or another format SDL_image reads) from a native path.
std::optional<LoadedTexture> LoadTextureFile(const std::string& nativePath);
// A DDS image held in memory (DecodeDds).
std::optional<LoadedTexture> LoadTextureFromDds(const uint8_t* bytes, size_t size);

// The smallest power of two that is at least the side; 1 for a side below 2.
int PowerOfTwoAtLeast(int side);

}  // namespace platform
