#include "platform/Image.h"

#include "platform/Files.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

uint32_t BigEndian(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// A PNG begins with its signature and then its header chunk, 13 bytes long, whose first words are
// the width and the height: the size is known before the decoder allocates anything.
bool DeclaresAPngOfHoldableSize(std::FILE* file) {
    static const unsigned char kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    unsigned char header[sizeof kStart + 8];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (std::memcmp(header, kStart, sizeof kStart) != 0) return false;
    const uint32_t width = BigEndian(header + sizeof kStart);
    const uint32_t height = BigEndian(header + sizeof kStart + 4);
    return width >= 1 && width <= kMaxImageSide && height >= 1 && height <= kMaxImageSide &&
           uint64_t{width} * height <= uint64_t{kMaxImagePixels};
}

// The decoded pixels are blitted straight into the image's own, with no converted surface in
// between. The blit makes pixels of formats without alpha opaque; pixels of the colour key come out
// transparent with their colour kept, as SDL's surface conversion makes them (the decoded surface
// is changed for it: it is freed afterwards).
std::optional<Image> ArgbImageOf(SDL_Surface* decoded) {
    Image image{decoded->w, decoded->h, {}};
    image.pixels.resize(static_cast<size_t>(decoded->w) * static_cast<size_t>(decoded->h));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return std::nullopt;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(decoded, &key) == 0;
    SDL_Palette* palette = decoded->format->palette;
    if (keyed && palette && key < static_cast<Uint32>(palette->ncolors)) {
        SDL_Color transparent = palette->colors[key];
        transparent.a = SDL_ALPHA_TRANSPARENT;
        SDL_SetPaletteColors(palette, &transparent, static_cast<int>(key), 1);
    }
    SDL_SetColorKey(decoded, SDL_FALSE, 0);
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    const bool copied = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(target);
    if (!copied) return std::nullopt;
    if (keyed && !palette) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(key, decoded->format, &r, &g, &b);
        const uint32_t keyColor = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        for (uint32_t& pixel : image.pixels) {
            if ((pixel & 0xFFFFFF) == keyColor) pixel = keyColor;
        }
    }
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
    const OpenFile file = OpenRegularFile(nativePath);
    if (!file || !DeclaresAPngOfHoldableSize(file.get()) || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    SDL_RWops* source = SDL_RWFromFP(file.get(), SDL_FALSE);
    if (!source) return std::nullopt;
    SDL_Surface* decoded = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    if (!decoded) return std::nullopt;
    std::optional<Image> image = ArgbImageOf(decoded);
    SDL_FreeSurface(decoded);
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
