#include "platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// ARGB8888 is a packed format: each pixel is one native word with alpha in bits 24-31, as Image keeps it.
Image ImageFromArgbSurface(SDL_Surface* surface) {
    Image image;
    image.width = surface->w;
    image.height = surface->h;
    image.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    SDL_LockSurface(surface);
    const auto* rows = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(&image.pixels[static_cast<size_t>(y) * surface->w], rows + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    }
    SDL_UnlockSurface(surface);
    return image;
}

// The two source samples that destination index i falls between, and the weight of the second;
// positions outside the image are clamped to its edge.
struct Tap {
    int lower;
    int upper;
    double weight;
};

std::vector<Tap> Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps(targetSize);
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double position = std::clamp((i + 0.5) * scale - 0.5, 0.0, sourceSize - 1.0);
        const int lower = static_cast<int>(position);
        taps[i] = {lower, std::min(lower + 1, sourceSize - 1), position - lower};
    }
    return taps;
}

double Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

uint32_t Blend(uint32_t topLeft, uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight, double fx, double fy) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double top = Channel(topLeft, shift) + (Channel(topRight, shift) - Channel(topLeft, shift)) * fx;
        const double bottom =
            Channel(bottomLeft, shift) + (Channel(bottomRight, shift) - Channel(bottomLeft, shift)) * fx;
        const double value = top + (bottom - top) * fy;
        result |= static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
    }
    return result;
}

}  // namespace

std::optional<Image> LoadImage(const std::string& nativePath) {
    SDL_Surface* loaded = IMG_Load(nativePath.c_str());
    if (!loaded) return std::nullopt;
    // The conversion makes pixels of formats without alpha opaque and colour-keyed pixels transparent.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    Image image = ImageFromArgbSurface(argb);
    SDL_FreeSurface(argb);
    return image;
}

bool SavePng(const Image& image, const std::string& nativePath) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        return false;
    }
    // The surface only reads the pixels; SDL's signature just is not const.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    const bool saved = IMG_SavePNG(surface, nativePath.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

Image Stretch(const Image& image, int width, int height) {
    Image result;
    result.width = std::max(width, 1);
    result.height = std::max(height, 1);
    result.pixels.assign(static_cast<size_t>(result.width) * static_cast<size_t>(result.height), 0);
    if (image.width <= 0 || image.height <= 0) return result;

    const std::vector<Tap> columns = Taps(image.width, result.width);
    const std::vector<Tap> rows = Taps(image.height, result.height);
    const auto source = [&](int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; };
    for (int y = 0; y < result.height; ++y) {
        const Tap& row = rows[y];
        for (int x = 0; x < result.width; ++x) {
            const Tap& column = columns[x];
            result.pixels[static_cast<size_t>(y) * result.width + x] =
                Blend(source(column.lower, row.lower), source(column.upper, row.lower), source(column.lower, row.upper),
                      source(column.upper, row.upper), column.weight, row.weight);
        }
    }
    return result;
}

Image Cut(const Image& image, int x, int y, int width, int height) {
    Image result;
    if (width <= 0 || height <= 0) return result;
    result.width = width;
    result.height = height;
    result.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // In 64 bits, so that a rectangle far outside the image cannot overflow its edges.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, image.width);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, image.height);
    if (left >= right || top >= bottom) return result;
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* from = &image.pixels[static_cast<size_t>(row * image.width + left)];
        std::copy(from, from + (right - left), &result.pixels[static_cast<size_t>((row - y) * width + (left - x))]);
    }
    return result;
}

}  // namespace platform
