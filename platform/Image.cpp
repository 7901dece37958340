/*
 * Turns PNG and DDS data into ARGB word images, writes them back out, and resamples or cuts them
 * on the CPU. A PNG passes a header check before SDL_image decodes it, and its surface is then
 * blitted into the image's own vector; DDS is read and written here word by word, without SDL.
 * Failure comes back as an empty optional, false or an empty vector. The functions share no state,
 * but the pixel loops rely on the vector holding width times height words.
 */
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

// PNG stores its numbers with the highest byte first: 00 00 02 80 reads as 640. Each byte is
// widened before its shift, as 0x80 or more shifted by 24 would not fit a signed int.
uint32_t BigEndian(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// A PNG begins with its signature and then its header chunk, 13 bytes long, whose first words are
// the width and the height: the size is known before the decoder allocates anything.
bool DeclaresAPngOfHoldableSize(std::FILE* file) {
    static const unsigned char kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // The 16 fixed bytes and then the two 4-byte sizes, 24 in all. The file position is left
    // behind them, so the caller has to rewind before decoding.
    unsigned char header[sizeof kStart + 8];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
    if (std::memcmp(header, kStart, sizeof kStart) != 0) return false;
    const uint32_t width = BigEndian(header + sizeof kStart);
    const uint32_t height = BigEndian(header + sizeof kStart + 4);
    // Both limits are needed: 16384 x 1024 is exactly the 2^24 pixels allowed, while 16384 x 16384
    // passes the side limit and fails this one. The product is taken in 64 bits so that it cannot
    // wrap.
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
    // The target surface borrows the vector's memory, so the vector must not be resized until the
    // surface is freed. Freeing it leaves the pixels alone.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return std::nullopt;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(decoded, &key) == 0;
    SDL_Palette* palette = decoded->format->palette;
    // In a paletted image the key is an index, not a colour. Clearing the alpha of that one entry
    // keeps another entry of the same colour opaque, which a comparison of colours after the blit
    // could not do.
    if (keyed && palette && key < static_cast<Uint32>(palette->ncolors)) {
        SDL_Color transparent = palette->colors[key];
        transparent.a = SDL_ALPHA_TRANSPARENT;
        SDL_SetPaletteColors(palette, &transparent, static_cast<int>(key), 1);
    }
    // With the key still set, the blit would skip the keyed pixels and their colour would be lost.
    SDL_SetColorKey(decoded, SDL_FALSE, 0);
    // Blending would mix the source with the zeroed target and darken translucent pixels; without
    // it the four channels are copied as they are.
    SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
    const bool copied = SDL_BlitSurface(decoded, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(target);
    if (!copied) return std::nullopt;
    // Without a palette the key is a pixel value in the decoded format. It is turned into RGB and
    // looked for in the converted pixels, whatever their alpha; storing the bare RGB value clears
    // the alpha byte.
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

// Works along one axis and lines up pixel centres, not corners. From 2 samples to 4 the positions
// are -0.25, 0.25, 0.75 and 1.25; the first is clamped to 0 and the last to 1, where both samples
// are the edge pixel and the weight is 0. Both sizes must be at least 1.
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

// Mixes the two pairs horizontally, then the results vertically, for each byte separately. Alpha
// is treated like a colour, so the colour of a transparent neighbour still counts. Halfway between
// 0 and 255 is 127.5, which rounds to 128.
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
    // The header check has moved the file position, and SDL reads from wherever the FILE stands,
    // hence the seek back to the start.
    if (!file || !DeclaresAPngOfHoldableSize(file.get()) || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return std::nullopt;
    }
    // SDL_FALSE leaves the FILE open when the wrapper is closed; it still belongs to the OpenFile
    // above.
    SDL_RWops* source = SDL_RWFromFP(file.get(), SDL_FALSE);
    if (!source) return std::nullopt;
    SDL_Surface* decoded = IMG_LoadPNG_RW(source);
    // Closed before the result is tested, so that a failed decode does not leak the wrapper.
    SDL_RWclose(source);
    if (!decoded) return std::nullopt;
    std::optional<Image> image = ArgbImageOf(decoded);
    SDL_FreeSurface(decoded);
    return image;
}

bool SavePng(const Image& image, const std::string& nativePath) {
    // SDL trusts the given size and pitch, so a vector shorter than width times height would be
    // read past its end.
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

// A size below 1 is raised to 1, and a source without area gives a transparent black image of the
// requested size. The taps depend on one axis only, so they are worked out once per column and
// once per row instead of per pixel.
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

// A size of zero or less gives an empty 0 x 0 image; otherwise the result has the requested size
// even where nothing overlaps. Cutting 5 columns from x = -3 copies source columns 0 and 1 to
// columns 3 and 4 and leaves the first three transparent.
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
    // Without an overlap there is no first pixel to point at, so this must come before the
    // indexing below.
    if (left >= right || top >= bottom) return result;
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* from = &image.pixels[static_cast<size_t>(row * image.width + left)];
        std::copy(from, from + (right - left), &result.pixels[static_cast<size_t>((row - y) * width + (left - x))]);
    }
    return result;
}

namespace {

constexpr uint32_t kDdsMagic = 0x20534444;  // "DDS "
// The 4-byte magic and the 124-byte header; the pixels start right after.
constexpr size_t kDdsHeaderSize = 128;
constexpr uint32_t kDdsFlags = 0x1007;   // caps, height, width, pixel format
constexpr uint32_t kDdsRgbAlpha = 0x41;  // RGB with an alpha mask
constexpr uint32_t kDdsRgb = 0x40;
constexpr uint32_t kDdsCaps = 0x1002;  // texture with alpha

// DDS words have the lowest byte first; putting them together by hand gives the same result on any
// host. The caller makes sure that four bytes are there.
uint32_t ReadWord(const uint8_t* bytes, size_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

void WriteWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The channel's value scaled to 8 bits; a channel without a mask reads as `missing`.
uint32_t MaskedChannel(uint32_t pixel, uint32_t mask, uint32_t missing) {
    // Also keeps the search for the lowest set bit from running forever and the division from
    // dividing by zero.
    if (mask == 0) return missing;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const uint32_t maximum = mask >> shift;
    const uint32_t value = (pixel & mask) >> shift;
    // Adding half the maximum rounds to the nearest value. With the mask 0xF800 the maximum is 31,
    // and a value of 16 gives (4080 + 15) / 31 = 132; an 8-bit channel comes out unchanged. A wide
    // mask would overflow the product in 32 bits.
    return static_cast<uint32_t>((uint64_t{value} * 255 + maximum / 2) / maximum);
}

}  // namespace

std::optional<Image> DecodeDds(const uint8_t* bytes, size_t size) {
    // The size is tested first, since the header reads after it do no bounds checks.
    if (!bytes || size < kDdsHeaderSize || ReadWord(bytes, 0) != kDdsMagic || ReadWord(bytes, 4) != 124) {
        return std::nullopt;
    }
    const uint32_t height = ReadWord(bytes, 12);
    const uint32_t width = ReadWord(bytes, 16);
    const uint32_t formatFlags = ReadWord(bytes, 80);
    const uint32_t bits = ReadWord(bytes, 88);
    if ((formatFlags & kDdsRgb) == 0 || bits != 32 || width == 0 || height == 0 || width > 16384 || height > 16384) {
        return std::nullopt;
    }
    const uint64_t pixelCount = uint64_t{width} * height;
    // The subtraction cannot wrap because the size is at least 128 by now. Bytes beyond the top
    // surface, such as mipmaps, are allowed and ignored.
    if (size - kDdsHeaderSize < pixelCount * 4) return std::nullopt;
    const uint32_t red = ReadWord(bytes, 92);
    const uint32_t green = ReadWord(bytes, 96);
    const uint32_t blue = ReadWord(bytes, 100);
    // Without the alpha flag the mask field is ignored, and the zero mask makes each pixel opaque
    // below.
    const uint32_t alpha = (formatFlags & 0x1) ? ReadWord(bytes, 104) : 0;
    Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint32_t pixel = ReadWord(bytes, kDdsHeaderSize + 4 * i);
        image.pixels[i] = MaskedChannel(pixel, alpha, 255) << 24 | MaskedChannel(pixel, red, 0) << 16 |
                          MaskedChannel(pixel, green, 0) << 8 | MaskedChannel(pixel, blue, 0);
    }
    return image;
}

std::vector<uint8_t> EncodeDds(const Image& image) {
    const size_t pixelCount = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0);
    if (pixelCount == 0 || image.pixels.size() != pixelCount) return {};
    // Zero-filled, so header fields that are not written below read as zero.
    std::vector<uint8_t> bytes(kDdsHeaderSize + 4 * pixelCount, 0);
    WriteWord(bytes, 0, kDdsMagic);
    WriteWord(bytes, 4, 124);
    WriteWord(bytes, 8, kDdsFlags);
    WriteWord(bytes, 12, static_cast<uint32_t>(image.height));
    WriteWord(bytes, 16, static_cast<uint32_t>(image.width));
    WriteWord(bytes, 76, 32);  // pixel format size
    WriteWord(bytes, 80, kDdsRgbAlpha);
    WriteWord(bytes, 88, 32);
    WriteWord(bytes, 92, 0x000000FF);
    WriteWord(bytes, 96, 0x0000FF00);
    WriteWord(bytes, 100, 0x00FF0000);
    WriteWord(bytes, 104, 0xFF000000);
    WriteWord(bytes, 108, kDdsCaps);
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint32_t argb = image.pixels[i];
        // Alpha and green stay in place while red and blue swap: 0x80FF2010 becomes 0x801020FF,
        // stored as FF 20 10 80. This has to agree with the four masks written above.
        const uint32_t abgr = (argb & 0xFF00FF00) | (argb >> 16 & 0xFF) | (argb & 0xFF) << 16;
        WriteWord(bytes, kDdsHeaderSize + 4 * i, abgr);
    }
    return bytes;
}

}  // namespace platform
