#pragma once
// Images decoded, stretched and cut on the CPU; the device receives finished frames.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// ARGB words (alpha bits 24-31), rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The largest image held: beyond these a strip or its frames could not be held (the side limit is
// also the largest texture the device takes).
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t{1} << 24;

// Decodes a PNG file from a native path. Nothing comes back for a file that is not a regular file,
// not a PNG, damaged, or declares a size beyond the limits above; the size is read from the header
// before any pixel is allocated.
std::optional<Image> LoadImage(const std::string& nativePath);
bool SavePng(const Image& image, const std::string& nativePath);

// DDS: uncompressed RGB or RGBA pixels of 32 bits described by channel masks; only the top
// surface is read. Nothing for anything else or a truncated file.
std::optional<Image> DecodeDds(const uint8_t* bytes, size_t size);
// A 128-byte header and 32-bit pixels with red in the lowest byte, then green, blue, and alpha in
// the highest; no mipmaps.
std::vector<uint8_t> EncodeDds(const Image& image);

// Resamples with a linear filter to the given size (at least 1 x 1).
Image Stretch(const Image& image, int width, int height);
// Copies a rectangle; whatever lies outside the image comes out transparent black.
Image Cut(const Image& image, int x, int y, int width, int height);

}  // namespace platform
