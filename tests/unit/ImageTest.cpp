/*
 * Checks the PNG round trip, what the loader refuses, and the scaling and cropping of 32-bit ARGB
 * images stored row by row, top row first. The file tests first lay out a temporary folder and
 * then save and load by bare file name, so the TempGame object has to stay alive while they run.
 * The scaling and cropping tests use small in-memory images whose expected pixels can be worked
 * out by hand. Where an image results, one helper compares both sides and the pixels.
 */
#include "platform/Image.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using platform::Image;
using platform::kMaxImageSide;

// 2 x 1, 8-bit RGB without alpha: 112233, 445566.
const std::string RgbPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02"
    "\x00\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x10\x54\x32\x76\x09\x4d\x03\x00"
    "\x03\xbf\x01\x66\x7d\x8c\xe2\x63\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    72);

// Wide enough that rows and columns cannot be swapped unnoticed.
const Image Sample{3, 2, {0xFF112233, 0x80FF0000, 0x00000000, 0x7F00FF80, 0x01020304, 0x00ABCDEF}};

void ExpectImage(const Image& image, int width, int height, const std::vector<uint32_t>& pixels) {
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.pixels, pixels);
}

TEST(Image, SavedPngLoadsBackWithTheSameArgb) {
    const TempGame game({{"rgb.png", RgbPng}, {"text.png", "not an image"}});
    ASSERT_TRUE(platform::SavePng(Sample, "sample.png"));
    const auto loaded = platform::LoadImage("sample.png");
    ASSERT_TRUE(loaded);
    ExpectImage(*loaded, Sample.width, Sample.height, Sample.pixels);

    const auto rgb = platform::LoadImage("rgb.png");
    ASSERT_TRUE(rgb);
    // The file has no alpha channel, so its pixels come back opaque, with alpha 0xFF.
    ExpectImage(*rgb, 2, 1, {0xFF112233, 0xFF445566});

    EXPECT_FALSE(platform::LoadImage("text.png"));
    EXPECT_FALSE(platform::LoadImage("missing.png"));
    EXPECT_FALSE(platform::SavePng(Image{}, "empty.png"));
}

// A 2 x 1 palette image of a key colour and another, whose key entry is transparent.
TEST(Image, ColourKeyedPixelsComeOutTransparentWithTheirColourKept) {
    const std::string palette = PngChunk("PLTE", std::string("\xFF\x00\x00\x00\xFF\x00", 6));
    // One alpha byte covers palette entry 0 alone; entry 1 has none and stays opaque, hence
    // 0x00FF0000 beside 0xFF00FF00.
    const std::string paletteKey = PngChunk("tRNS", std::string(1, '\0'));
    // For an RGB image the key is a single colour of three 16-bit samples, high byte first, so
    // 112233 is written 0011 0022 0033. The explicit lengths matter: a plain literal would end at
    // its first zero byte.
    const std::string rgbKey = PngChunk("tRNS", std::string("\0\x11\0\x22\0\x33", 6));
    const TempGame game({
        {"palette.png", HandMadePng(2, 1, 8, 3, std::string("\0\0\x01", 3), palette + paletteKey)},
        {"rgb.png", HandMadePng(2, 1, 8, 2, std::string("\0\x11\x22\x33\x44\x55\x66", 7), rgbKey)},
    });
    const auto keyed = platform::LoadImage("palette.png");
    ASSERT_TRUE(keyed);
    ExpectImage(*keyed, 2, 1, {0x00FF0000, 0xFF00FF00});
    const auto rgb = platform::LoadImage("rgb.png");
    ASSERT_TRUE(rgb);
    ExpectImage(*rgb, 2, 1, {0x00112233, 0xFF445566});
}

// Each is refused before a pixel is allocated; the complete files beyond the limits would decode.
TEST(Image, OnlyRegularPngFilesWithinTheLimitsLoad) {
    // Eight bytes are far too few rows, which is enough for files refused by the width and height
    // in their header. 4097 x 4096 is 16,781,312 pixels, 4096 more than 4096 squared.
    const std::string fewRows(8, '\0');
    // The same bitmap goes in under both extensions, so a check of the file name alone would let
    // bitmap.png through.
    const std::string bmp =
        std::string("BM\x3E\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x18\0", 30) +
        std::string(24, '\0') + std::string("\x33\x22\x11\x66\x55\x44\0\0", 8);
    // The cut at byte 20 falls inside the IHDR chunk, just after the width; the cut at byte 50
    // falls inside the IDAT data. A file placed below it makes folder.png a directory.
    const TempGame game({
        {"huge.png", HandMadePng(1000000, 1000000, 8, 6, fewRows)},
        {"too many pixels.png", HandMadePng(4097, 4096, 8, 6, fewRows)},
        {"no width.png", HandMadePng(0, 1, 8, 6, fewRows)},
        {"bitmap.png", bmp},
        {"bitmap.bmp", bmp},
        {"cut in the header.png", RgbPng.substr(0, 20)},
        {"cut in the data.png", RgbPng.substr(0, 50)},
        {"folder.png/inside.txt", ""},
    });
    // SavePng does not apply the loader's side limit, so it can produce whole, valid files one
    // pixel too long.
    ASSERT_TRUE(platform::SavePng(Image{kMaxImageSide + 1, 1, std::vector<uint32_t>(kMaxImageSide + 1)}, "wide.png"));
    ASSERT_TRUE(platform::SavePng(Image{1, kMaxImageSide + 1, std::vector<uint32_t>(kMaxImageSide + 1)}, "tall.png"));
    ASSERT_TRUE(platform::SavePng(Image{kMaxImageSide, 1, std::vector<uint32_t>(kMaxImageSide)}, "widest.png"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that did not
    // rule it out would hang here.
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    for (const char* name : {"huge.png", "too many pixels.png", "no width.png", "wide.png", "tall.png", "bitmap.png",
                             "bitmap.bmp", "cut in the header.png", "cut in the data.png", "folder.png", "fifo.png"}) {
        EXPECT_FALSE(platform::LoadImage(name)) << name;
    }
    // The side limit is inclusive.
    EXPECT_TRUE(platform::LoadImage("widest.png"));
}

TEST(Stretch, InterpolatesEveryChannelBetweenPixelCentres) {
    const Image row{2, 1, {0x00FF0010, 0xC8000090}};
    const Image column{1, 2, row.pixels};
    // Halving puts the first new centre at 0.5 * 2 - 0.5 = 0.5, midway between 0 and 0x64 (100),
    // which gives 50 = 0x32.
    const Image grey{4, 1, {0x00000000, 0x64646464, 0xC8C8C8C8, 0x64646464}};
    // Shrunk to one pixel, all four count equally: (0 + 100 + 200 + 40) / 4 = 85 = 0x55.
    const Image square{2, 2, {0x00000000, 0x64646464, 0xC8C8C8C8, 0x28282828}};
    // New pixel i samples at (i + 0.5) * 2 / 4 - 0.5, so -0.25, 0.25, 0.75 and 1.25, with the
    // outer two held to the edge pixels. At 0.25 alpha is 200 / 4 = 50 = 0x32 and red 255 * 0.75 =
    // 191 = 0xBF. Red is not weighted by alpha, although the first pixel is fully transparent.
    const std::vector<uint32_t> rowUp{0x00FF0010, 0x32BF0030, 0x96400070, 0xC8000090};
    const struct {
        const char* name;
        // Brace initialization keeps the temporary Image{} bound here alive as long as the array.
        const Image& source;
        int width, height;
        Image expected;
    } cases[] = {
        {"identity", Sample, 3, 2, Sample},
        {"2x wide", row, 4, 1, {4, 1, rowUp}},
        {"2x high", column, 1, 4, {1, 4, rowUp}},
        {"half wide", grey, 2, 1, {2, 1, {0x32323232, 0x96969696}}},
        {"to one pixel", square, 1, 1, {1, 1, {0x55555555}}},
        {"below one pixel", square, 0, -3, {1, 1, {0x55555555}}},
        {"from nothing", Image{}, 2, 1, {2, 1, {0, 0}}},
    };
    // Target sizes below one count as one, and an empty source gives transparent pixels at the
    // requested size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectImage(platform::Stretch(c.source, c.width, c.height), c.expected.width, c.expected.height,
                    c.expected.pixels);
    }
}

TEST(Cut, FillsWhatLiesOutsideWithTransparentBlack) {
    const Image numbers{3, 2, {1, 2, 3, 4, 5, 6}};
    const struct {
        const char* name;
        int x, y, width, height;
        Image expected;
    } cases[] = {
        {"inside", 1, 0, 2, 2, {2, 2, {2, 3, 5, 6}}},
        {"whole", 0, 0, 3, 2, numbers},
        {"partly outside", -1, 1, 3, 2, {3, 2, {0, 4, 5, 0, 0, 0}}},
        {"fully outside", 5, 5, 2, 1, {2, 1, {0, 0}}},
        {"far outside", INT_MAX, INT_MIN, 2, 1, {2, 1, {0, 0}}},
        {"zero width", 0, 0, 0, 2, {}},
        {"negative size", 1, 1, -1, -1, {}},
    };
    // For x = -1, y = 1 the first row reads columns -1, 0, 1 of the last source row: 0, 4, 5.
    // INT_MAX as x makes a plain x + 1 overflow, so the bounds test cannot rely on it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectImage(platform::Cut(numbers, c.x, c.y, c.width, c.height), c.expected.width, c.expected.height,
                    c.expected.pixels);
    }
}

}  // namespace
