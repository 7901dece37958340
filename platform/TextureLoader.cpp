/*
 * Turns an image from a file or from memory into a texture whose sides are powers of two. Both
 * loaders decode first, return nothing when that fails, and otherwise share MakeTexture, which
 * checks the size and stretches only when a side has to grow.
 */
#include "platform/TextureLoader.h"

#include "platform/Image.h"

namespace platform {
namespace {

constexpr int kMaxSide = 8192;

std::optional<LoadedTexture> MakeTexture(const Image& image) {
    // Checked before rounding up: 8192 is itself a power of two, so no texture side can exceed it.
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide || image.height > kMaxSide) {
        return std::nullopt;
    }
    const int width = PowerOfTwoAtLeast(image.width);
    const int height = PowerOfTwoAtLeast(image.height);
    LoadedTexture loaded;
    loaded.imageWidth = image.width;
    loaded.imageHeight = image.height;
    if (width == image.width && height == image.height) {
        loaded.texture = std::make_unique<Texture>(width, height, image.pixels.data());
    } else {
        const Image stretched = Stretch(image, width, height);
        loaded.texture = std::make_unique<Texture>(width, height, stretched.pixels.data());
    }
    return loaded;
}

}  // namespace

// A side of 300 gives 512. The cap at 2^30 stops the doubling before it would overflow an int.
int PowerOfTwoAtLeast(int side) {
    int power = 1;
    while (power < side && power < (1 << 30)) power *= 2;
    return power;
}

std::optional<LoadedTexture> LoadTextureFile(const std::string& nativePath) {
    const std::optional<Image> image = LoadImage(nativePath);
    if (!image) return std::nullopt;
    return MakeTexture(*image);
}

std::optional<LoadedTexture> LoadTextureFromDds(const uint8_t* bytes, size_t size) {
    const std::optional<Image> image = DecodeDds(bytes, size);
    if (!image) return std::nullopt;
    return MakeTexture(*image);
}

}  // namespace platform
