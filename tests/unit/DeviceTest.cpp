/*
 * Draws small shapes through the platform device, captures the frame and compares all 800 x 600
 * pixels with a short list of expected ones, so a stray pixel fails a test as surely as a missing
 * one. The drawing tests share one window and device, made before the first of them and shut down
 * after the last. Each clears the frame and sets the engine's render state before it draws,
 * because both outlive a test. The last suite runs without that device and checks that the same
 * calls then do nothing.
 */
#include "platform/Device.h"

#include "DeviceFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::PrimitiveType;
using platform::ScreenVertex;
using platform::Texture;
namespace device = platform::device;

using Pixels = std::map<std::pair<int, int>, uint32_t>;  // (x, y) -> ARGB

// Compares channel by channel, because the distance between whole values says little: 0x000000FF
// and 0x00000100 are neighbours as numbers, yet their blue differs by 255.
bool Close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(difference) > tolerance) return false;
    }
    return true;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Every pixel of the frame: the listed ones have their colour, all others the background.
void ExpectFrame(const Pixels& expected, uint32_t background, int tolerance = 0) {
    // A failed ASSERT leaves only this function; the calling test goes on.
    const device::FrameImage frame = device::CaptureFrame();
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    ASSERT_EQ(frame.pixels.size(), 800u * 600u);
    int failures = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const auto found = expected.find({x, y});
            const uint32_t want = found == expected.end() ? background : found->second;
            const uint32_t got = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            if (Close(got, want, tolerance)) continue;
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << Hex(got) << ", expected " << Hex(want);
            // Stops after eight wrong pixels, since a wrong background would otherwise report up
            // to 480,000 of them.
            if (++failures == 8) return;
        }
    }
}

// Puts the column in red and the row in green, so a swapped, shifted or mirrored texel shows in
// the failure text. Column 2, row 1 gives 0xFF90505A. Both arguments must stay in 0 to 3: 3 gives
// 0xD0, while 4 would give 0x110 and spill into the next channel. Alpha is full, so blending
// leaves the colour as it is.
uint32_t DistinctTexel(int column, int row) {
    return 0xFF000000u | static_cast<uint32_t>(0x10 + 0x40 * column) << 16 |
           static_cast<uint32_t>(0x10 + 0x40 * row) << 8 | 0x5A;
}

// Row by row from the top, the order in which Texture takes its texels.
std::vector<uint32_t> DistinctTexels(int width, int height) {
    std::vector<uint32_t> texels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) texels.push_back(DistinctTexel(column, row));
    }
    return texels;
}

// Gives the suite its own name; the device is made and shut down once for everything declared
// under it.
class Device : public DeviceFixture {};

TEST_F(Device, ClearFillsTheWholeFrameOpaque) {
    // The back buffer has no alpha channel, so the clear colour's alpha never shows.
    device::Clear(0x00123456);
    ExpectFrame({}, 0xFF123456);
}

TEST_F(Device, TexelsLandExactlyOnTheirPixelsAndNowhereElse) {
    device::Clear(0xFF000000);
    SetEngineState();
    const std::vector<uint32_t> texels = DistinctTexels(4, 4);
    const Texture texture(4, 4, texels.data());
    device::SetTexture(&texture);
    // The half pixel puts the edges between pixel centres: 9.5 to 13.5 covers the centres 10 to
    // 13. Centre 10 then samples at 0.5 / 4 = 0.125, the middle of the first texel, where rounding
    // cannot tip it into a neighbour.
    DrawQuad(10 - 0.5f, 20 - 0.5f, 14 - 0.5f, 24 - 0.5f, 0xFFFFFFFF);
    // The device was given the address of a local texture, so it is unbound before that local goes
    // out of scope.
    device::SetTexture(nullptr);

    Pixels expected;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) expected[{10 + column, 20 + row}] = DistinctTexel(column, row);
    }
    ExpectFrame(expected, 0xFF000000);
}

TEST_F(Device, TextureTimesVertexColourThenBlendedOverTheFrame) {
    struct Case {
        const char* name;
        uint32_t texel;
        uint32_t vertex;
        uint32_t clear;
        uint32_t expected;
        int tolerance;  // only where a blend's rounding may legitimately differ
    };
    // In the first case 0xFF * 0x80 / 0xFF leaves 0x80 in red and blue. In the second, alpha 0x80
    // is about 0.502, so red is 255 * 0.502 = 128 over a background without red, while blue stays
    // 255 because both sides have it full.
    const Case cases[] = {
        {"vertex colour halves the texel", 0xFFFF00FF, 0xFF808080, 0xFF000000, 0xFF800080, 0},
        {"vertex alpha blends over the clear colour", 0xFFFFFFFF, 0x80FFFFFF, 0xFF0000FF, 0xFF8080FF, 1},
        {"texel alpha blends as well", 0x80FF0000, 0xFFFFFFFF, 0xFF000000, 0xFF800000, 1},
        {"a transparent texel leaves the frame", 0x00FFFFFF, 0xFFFFFFFF, 0xFF123456, 0xFF123456, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device::Clear(c.clear);
        SetEngineState();
        const Texture texture(1, 1, &c.texel);
        device::SetTexture(&texture);
        DrawQuad(100 - 0.5f, 100 - 0.5f, 102 - 0.5f, 102 - 0.5f, c.vertex);
        device::SetTexture(nullptr);
        // The 2 x 2 quad covers columns and rows 100 and 101. The tolerance applies to the
        // background too.
        ExpectFrame(
            {{{100, 100}, c.expected}, {{101, 100}, c.expected}, {{100, 101}, c.expected}, {{101, 101}, c.expected}},
            c.clear | 0xFF000000, c.tolerance);
    }
}

TEST_F(Device, NearestFilteringMagnifiesTexelsIntoBlocks) {
    device::Clear(0xFF000000);
    SetEngineState();
    const std::vector<uint32_t> texels = DistinctTexels(2, 2);
    const Texture texture(2, 2, texels.data());
    device::SetTexture(&texture);
    DrawQuad(50 - 0.5f, 60 - 0.5f, 54 - 0.5f, 64 - 0.5f, 0xFFFFFFFF);
    device::SetTexture(nullptr);

    Pixels expected;
    for (int y = 0; y < 4; ++y) {
        // Four pixels over two texels: pixels 0 and 1 show texel 0, pixels 2 and 3 show texel 1.
        for (int x = 0; x < 4; ++x) expected[{50 + x, 60 + y}] = DistinctTexel(x / 2, y / 2);
    }
    ExpectFrame(expected, 0xFF000000);
}

// A 2 x 2 texture drawn into one pixel: nearest takes one texel, linear minification their mean;
// drawn larger it stays in blocks either way, and the filter is part of the saved drawing state.
TEST_F(Device, LinearMinificationAveragesTexelsAndMagnificationStaysNearest) {
    device::Clear(0xFF000000);
    SetEngineState();
    // A checkerboard, so that the mean, 127.5, is far from either colour a nearest lookup could
    // return.
    const uint32_t texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000};
    const Texture texture(2, 2, texels);
    device::SetTexture(&texture);
    DrawQuad(10 - 0.5f, 10 - 0.5f, 11 - 0.5f, 11 - 0.5f, 0xFFFFFFFF);
    // Saved while the filter is still the nearest one; putting it back later has to undo the
    // change to linear.
    const device::DrawState nearest = device::GetDrawState();
    device::SetMinFilter(platform::Filter::Linear);
    EXPECT_EQ(device::GetDrawState().minFilter, platform::Filter::Linear);
    DrawQuad(20 - 0.5f, 10 - 0.5f, 21 - 0.5f, 11 - 0.5f, 0xFFFFFFFF);
    // Two texels over four pixels is magnification, which the minification filter must not affect.
    DrawQuad(30 - 0.5f, 10 - 0.5f, 34 - 0.5f, 14 - 0.5f, 0xFFFFFFFF);
    device::SetDrawState(nearest);
    EXPECT_EQ(device::GetDrawState().minFilter, platform::Filter::Point);
    DrawQuad(40 - 0.5f, 10 - 0.5f, 41 - 0.5f, 11 - 0.5f, 0xFFFFFFFF);
    device::SetTexture(nullptr);

    const device::FrameImage frame = device::CaptureFrame();
    const auto at = [&](int x, int y) { return frame.pixels[static_cast<size_t>(y) * frame.width + x]; };
    // The only pixel centre lies exactly where the four texels meet, so nearest may pick either
    // colour.
    EXPECT_TRUE(at(10, 10) == 0xFF000000 || at(10, 10) == 0xFFFFFFFF) << Hex(at(10, 10));
    EXPECT_TRUE(Close(at(20, 10), 0xFF808080, 1)) << Hex(at(20, 10));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(30 + x, 10 + y), texels[(y / 2) * 2 + x / 2]) << x << "," << y;
    }
    // Drawn after the state was restored, this pixel has to repeat the choice made for the first
    // one.
    EXPECT_EQ(at(40, 10), at(10, 10));
}

TEST_F(Device, CoordinatesBeyondOneWrapAround) {
    device::Clear(0xFF000000);
    SetEngineState();
    const std::vector<uint32_t> texels = DistinctTexels(4, 4);
    const Texture texture(4, 4, texels.data());
    device::SetTexture(&texture);
    // Coordinates run from 0 to 2 over eight pixels, so the four texels repeat. Column 5 samples
    // at 5.5 / 8 * 2 = 1.375, which wraps to 0.375 and lands in texel 1, that is 5 % 4.
    DrawQuad(200 - 0.5f, 300 - 0.5f, 208 - 0.5f, 308 - 0.5f, 0xFFFFFFFF, 2, 2);
    device::SetTexture(nullptr);

    Pixels expected;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) expected[{200 + x, 300 + y}] = DistinctTexel(x % 4, y % 4);
    }
    ExpectFrame(expected, 0xFF000000);
}

TEST_F(Device, WithoutATextureTheVertexColourIsDrawn) {
    device::Clear(0xFF000000);
    SetEngineState();
    device::SetTexture(nullptr);
    // At the frame's corner the quad runs from -0.5 to 1.5 and from -0.5 to 0.5, which holds just
    // the centres (0, 0) and (1, 0).
    DrawQuad(0 - 0.5f, 0 - 0.5f, 2 - 0.5f, 1 - 0.5f, 0xFF336699);
    ExpectFrame({{{0, 0}, 0xFF336699}, {{1, 0}, 0xFF336699}}, 0xFF000000);
}

TEST_F(Device, FillReplacesTheTexels) {
    const uint32_t before[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    const uint32_t after[4] = {0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF808080};
    Texture texture(2, 2, before);
    // Fill takes as many texels as the texture was made with, in the same row order: after[1] is
    // to the right of after[0], after[2] below it.
    texture.Fill(after);
    device::Clear(0xFF000000);
    SetEngineState();
    device::SetTexture(&texture);
    DrawQuad(10 - 0.5f, 10 - 0.5f, 12 - 0.5f, 12 - 0.5f, 0xFFFFFFFF);
    device::SetTexture(nullptr);
    ExpectFrame({{{10, 10}, after[0]}, {{11, 10}, after[1]}, {{10, 11}, after[2]}, {{11, 11}, after[3]}}, 0xFF000000);
}

TEST_F(Device, PrimitiveCountsArePrimitivesNotVertices) {
    const uint32_t white = 0xFFFFFFFF;
    const auto at = [white](float x, float y) { return ScreenVertex{x, y, 0, 1, white, 0, 0}; };
    // The range excludes `to`, just as a drawn line leaves out its last pixel: from 10 to 14 it
    // covers 10, 11, 12 and 13.
    const auto row = [white](int y, int from, int to) {
        Pixels pixels;
        for (int x = from; x < to; ++x) pixels[{x, y}] = white;
        return pixels;
    };
    Pixels square;  // 4 x 4 at (10, 10)
    for (int y = 10; y < 14; ++y) {
        for (int x = 10; x < 14; ++x) square[{x, y}] = white;
    }
    struct Case {
        const char* name;
        PrimitiveType type;
        unsigned count;
        // One vertex more than the count uses: it would draw something if miscounted.
        std::vector<ScreenVertex> vertices;
        Pixels expected;
    };
    const float l = 9.5f, t = 9.5f, r = 13.5f, b = 13.5f;
    const Case cases[] = {
        {"points", PrimitiveType::PointList, 2, {at(5, 5), at(7, 5), at(9, 5)}, {{{5, 5}, white}, {{7, 5}, white}}},
        {"lines", PrimitiveType::LineList, 1, {at(10, 30), at(14, 30), at(20, 30)}, row(30, 10, 14)},
        {"line strip", PrimitiveType::LineStrip, 2, {at(10, 30), at(12, 30), at(14, 30), at(20, 30)}, row(30, 10, 14)},
        {"triangles",
         PrimitiveType::TriangleList,
         2,
         {at(l, t), at(r, t), at(r, b), at(l, t), at(r, b), at(l, b), at(40, 40)},
         square},
        {"strip", PrimitiveType::TriangleStrip, 2, {at(l, t), at(r, t), at(l, b), at(r, b), at(40, 40)}, square},
        {"fan", PrimitiveType::TriangleFan, 2, {at(l, t), at(r, t), at(r, b), at(l, b), at(40, 40)}, square},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device::Clear(0xFF000000);
        SetEngineState();
        device::SetTexture(nullptr);
        device::DrawPrimitive(c.type, c.count, c.vertices.data());
        ExpectFrame(c.expected, 0xFF000000);
    }
}

// A point sprite covers the pixel centres within size / 2 of its point, pixel centres lying on
// integer coordinates, with the texture's top row at the top.
TEST_F(Device, PointSpritesCoverTheirSquareWithTheWholeTexture) {
    device::Clear(0xFF000000);
    SetEngineState();
    const std::vector<uint32_t> texels = DistinctTexels(4, 4);
    const Texture texture(4, 4, texels.data());
    device::SetTexture(&texture);
    // Two sprites, so that each is seen to carry the whole texture. Around x = 10 a size of 4
    // spans 8 to 12 and covers 8, 9, 10 and 11: the centre on the right edge is left out.
    const platform::PointSprite sprites[] = {{10, 10, 4, 0xFFFFFFFF}, {30, 10, 4, 0xFFFFFFFF}};
    device::DrawPointSprites(sprites, 2);
    Pixels expected;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            expected[{8 + column, 8 + row}] = DistinctTexel(column, row);
            expected[{28 + column, 8 + row}] = DistinctTexel(column, row);
        }
    ExpectFrame(expected, 0xFF000000);
}

TEST_F(Device, PointSpriteSizesAreDrawnBetweenOneAndSixtyFourPixels) {
    struct Case {
        float size;
        int first, last;  // the covered rows and columns around the point (100, 100)
    };
    // Sizes are held to the range 1 to 64. Both 0.25 and -5 still draw one pixel, and 100 draws as
    // 64 does: from 100 - 32 = 68 up to, but not including, 132.
    const Case cases[] = {{1, 100, 100}, {0.25f, 100, 100}, {-5, 100, 100},
                          {3, 99, 101},  {64, 68, 131},     {100, 68, 131}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        device::Clear(0xFF000000);
        SetEngineState();
        device::SetTexture(nullptr);
        const platform::PointSprite sprite{100, 100, c.size, 0xFF00FF00};
        device::DrawPointSprites(&sprite, 1);
        Pixels expected;
        for (int y = c.first; y <= c.last; ++y)
            for (int x = c.first; x <= c.last; ++x) expected[{x, y}] = 0xFF00FF00;
        ExpectFrame(expected, 0xFF000000);
    }
}

// The colour is blended as a quad's is, and what is drawn after the sprites is drawn as before.
TEST_F(Device, PointSpritesBlendTheirColourAndLeaveTheStateAsItWas) {
    device::Clear(0xFF000000);
    SetEngineState();
    device::SetTexture(nullptr);
    const platform::PointSprite sprite{5, 5, 2, 0x80FF0000};
    device::DrawPointSprites(&sprite, 1);
    // An ordinary quad after the sprites: it would come out wrong if they left their own drawing
    // state behind.
    DrawQuad(19.5f, 19.5f, 21.5f, 20.5f, 0xFF0000FF);
    ExpectFrame({{{4, 4}, 0xFF800000},
                 {{5, 4}, 0xFF800000},
                 {{4, 5}, 0xFF800000},
                 {{5, 5}, 0xFF800000},
                 {{20, 20}, 0xFF0000FF},
                 {{21, 20}, 0xFF0000FF}},
                0xFF000000, 1);
}

TEST(DeviceAbsent, TexturesAndDrawingAreHarmless) {
    // The cases below mean something only while no device exists, so the test stops here if one
    // does.
    ASSERT_FALSE(device::Exists());
    const uint32_t texel = 0xFFFFFFFF;
    Texture texture(1, 1, &texel);
    EXPECT_EQ(texture.Handle(), 0u);
    // The size is kept even though there is no texture behind the handle of 0.
    EXPECT_EQ(texture.Width(), 1);
    texture.Fill(&texel);
    device::SetTexture(&texture);
    const ScreenVertex vertex;
    device::DrawPrimitive(PrimitiveType::PointList, 1, &vertex);
    const platform::PointSprite sprite;
    device::DrawPointSprites(&sprite, 1);
    device::Clear(0xFF000000);
    EXPECT_TRUE(device::CaptureFrame().pixels.empty());
}

}  // namespace
