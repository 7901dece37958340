/*
 * Draws sprites on a real device and compares the whole captured frame with pixels computed in the
 * test. The fixture writes a two-frame strip in which each texel has its own colour, so a wrong
 * band, flip, offset or turn shows up as a mismatch. Texels turns a frame into a map of expected
 * screen pixels, and ExpectFrame requires opaque black everywhere else. Some tests place and draw
 * one sprite directly, others go through DrawCollected, which also sorts, subtracts the origin and
 * applies pending transforms.
 */
#include "scene/DrawList.h"
#include "scene/SpriteAnimation.h"

#include "DeviceFixture.h"
#include "app/Callbacks.h"
#include "platform/Image.h"
#include "scene/ResourceCache.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSide = 4;  // frames of 4 x 4, two of them stacked in a 4 x 8 strip

using Pixels = std::map<std::pair<int, int>, uint32_t>;  // (x, y) -> ARGB

// Every texel of both frames distinct, opaque.
uint32_t Texel(int frame, int x, int y) {
    // The column sets red, the row sets green and the frame sets blue: frame 1, x 2, y 3 gives
    // 0xFF90D0C0. No texel is black, so none can be mistaken for the background.
    return 0xFF000000u | static_cast<uint32_t>(0x10 + 0x40 * x) << 16 | static_cast<uint32_t>(0x10 + 0x40 * y) << 8 |
           (frame == 0 ? 0x30u : 0xC0u);
}

// Frames are appended one below the other, so frame 1 is rows 4 to 7.
platform::Image Strip() {
    platform::Image strip{kSide, 2 * kSide, {}};
    for (int frame = 0; frame < 2; ++frame) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) strip.pixels.push_back(Texel(frame, x, y));
        }
    }
    return strip;
}

uint32_t Modulate(uint32_t texel, uint32_t vertex) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Multiplies channel by channel with 255 standing for one. Adding 127 before the division
        // rounds to nearest: 80 by 128 is 10240, which gives 40. A vertex channel of 255 leaves
        // the texel as it was.
        const uint32_t product = ((texel >> shift) & 0xFF) * ((vertex >> shift) & 0xFF);
        result |= ((product + 127) / 255) << shift;
    }
    return result;
}

bool Close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The casts to int let the difference go negative; unsigned subtraction would wrap to a
        // huge value.
        const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(difference) > tolerance) return false;
    }
    return true;
}

// The whole frame: the listed pixels have their colour, every other one is the black background.
void ExpectFrame(const Pixels& expected, int tolerance = 0) {
    const platform::device::FrameImage frame = platform::device::CaptureFrame();
    // Also guards the indexing below, since a failed ASSERT returns from this function.
    ASSERT_EQ(frame.pixels.size(), 800u * 600u);
    int failures = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const auto found = expected.find({x, y});
            const uint32_t want = found == expected.end() ? 0xFF000000u : found->second;
            const uint32_t got = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            if (Close(got, want, tolerance)) continue;
            char text[64];
            std::snprintf(text, sizeof text, "(%d, %d): %08X, expected %08X", x, y, got, want);
            ADD_FAILURE() << text;
            // Stops after eight reports, as one misplaced sprite or clear could otherwise produce
            // up to 480,000.
            if (++failures == 8) return;
        }
    }
}

// The texels of a frame, each at the pixel the mapping gives it.
Pixels Texels(int frame, uint32_t vertexColor, const std::function<std::pair<int, int>(int, int)>& place) {
    Pixels pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) pixels[place(x, y)] = Modulate(Texel(frame, x, y), vertexColor);
    }
    return pixels;
}

class SpriteAnimationDraw : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // checked here before the device is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(platform::SavePng(Strip(), "Resources/Sprites/Ship/Fly.png"));
        TheResourceCache = new ResourceCache();
        SetFrameRenderState();
        platform::device::Clear(0xFF000000);
    }
    void TearDown() override {
        // The textures go while the device still exists.
        delete TheResourceCache;
        // Cleared so that nothing reaches the deleted cache through the global.
        TheResourceCache = nullptr;
    }

    // The feet at (-0.5, -0.5) put the pivot on the frame's top-left pixel edge.
    static SpriteAnimation Fly(float feet = 0) {
        // The height given is that of both frames together, 8, which makes each frame 4 x 4.
        return SpriteAnimation(SpriteDef{2, kSide, 2 * kSide, feet, feet, {0}}, "Fly", "Ship");
    }
    static void DrawAt(SpriteAnimation& animation, float x, float y) {
        animation.position = {x, y, 0};
        // Draw uses the corners in the quad, so they have to be placed first.
        animation.PlaceQuad(x, y);
        animation.Draw();
    }

    // As a member it exists before SetUp saves the PNG into its folder, and it is removed only
    // after TearDown.
    const TempGame game{std::map<std::string, std::string>{{"Resources/Sprites/Ship/readme.txt", ""}}};
};

TEST_F(SpriteAnimationDraw, FrameLandsOnItsPixelsWithItsBandFlipAndColour) {
    const struct {
        const char* name;
        int frame;
        bool flipped;
        float color[4];
        int tolerance;
    } cases[] = {
        {"frame 0", 0, false, {255, 255, 255, 255}, 0},
        {"frame 1 is the second band", 1, false, {255, 255, 255, 255}, 0},
        {"flipped mirrors", 0, true, {255, 255, 255, 255}, 0},
        {"vertex colour removes channels", 1, false, {255, 0, 255, 255}, 0},
        {"vertex colour scales channels", 0, false, {128, 255, 64, 255}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ExpectFrame looks at the whole screen, so the sprite of the previous case has to be
        // wiped.
        platform::device::Clear(0xFF000000);
        SpriteAnimation animation = Fly();
        animation.frame = c.frame;
        animation.SetFlipped(c.flipped);
        animation.SetColor(c.color[0], c.color[1], c.color[2], c.color[3]);
        DrawAt(animation, 10, 20);
        ExpectFrame(Texels(c.frame, animation.quad[0].color,
                           [&](int x, int y) {
                               // When flipped, column 0 lands at x 13 and column 3 at x 10; the
                               // rows stay where they are.
                               return std::pair{10 + (c.flipped ? kSide - 1 - x : x), 20 + y};
                           }),
                    c.tolerance);
    }
}

TEST_F(SpriteAnimationDraw, MissingImageDrawsTheVertexColourAndDrawingGoesOn) {
    SpriteAnimation missing(SpriteDef{1, kSide, kSide, 0, 0, {0}}, "Gone", "Ship");
    missing.SetColor(0, 255, 0, 255);
    SpriteAnimation present = Fly();
    std::string boxes;
    {
        StderrCapture capture;
        // In the second round the missing sprite is drawn right after a textured one. A texture
        // still set from that draw would show in its flat green.
        for (int frame = 0; frame < 2; ++frame) {
            DrawAt(missing, 30, 40);
            DrawAt(present, 10, 20);
        }
        missing.frame = 5;  // beyond the frames of any image: still no texture
        DrawAt(missing, 30, 40);
        boxes = capture.Text();
    }
    // Five draws of the missing sprite print the messages of one load.
    EXPECT_EQ(boxes, "[bla] TEXTURE DID NOT LOAD!\n[bla] TEXTURE DID NOT LOAD!\n");
    Pixels expected = Texels(0, 0xFFFFFFFF, [](int x, int y) { return std::pair{10 + x, 20 + y}; });
    for (int y = 0; y < kSide; ++y) {
        // Without a texture the vertex colour arrives unchanged.
        for (int x = 0; x < kSide; ++x) expected[{30 + x, 40 + y}] = 0xFF00FF00;
    }
    ExpectFrame(expected);
}

TEST_F(SpriteAnimationDraw, CollectedSpritesDrawAtSceneMinusOriginByFootLine) {
    // back: foot line 220 + 1; front: 220 + 3, drawn over it though collected first.
    SpriteAnimation front(SpriteDef{2, kSide, 2 * kSide, 0, 3, {0}}, "Fly", "Ship");
    SpriteAnimation back(SpriteDef{2, kSide, 2 * kSide, 0, 1, {0}}, "Fly", "Ship");
    back.frame = 1;
    // With the origin at (100, 200) the front sprite lands at (10, 20) and the back one at (12,
    // 20).
    front.position = {110, 220, 7};
    back.position = {112, 220, 7};
    DrawList set;
    set.insert(&front);
    set.insert(&back);
    DrawCollected(set, 100, 200);

    // DrawCollected writes the screen position back into the sprite and sets z to 0, so the scene
    // position has to be set again before another draw.
    EXPECT_EQ(front.position, (Vector{10, 20, 0}));
    Pixels expected = Texels(1, 0xFFFFFFFF, [](int x, int y) { return std::pair{12 + x, 20 + y}; });
    // The sprites share columns 12 and 13. Writing the front one second lets it win there, as it
    // must on screen.
    for (const auto& [point, color] : Texels(0, 0xFFFFFFFF, [](int x, int y) { return std::pair{10 + x, 20 + y}; })) {
        expected[point] = color;
    }
    ExpectFrame(expected);
}

TEST_F(SpriteAnimationDraw, PendingScaleAndRotationTurnAboutTheFeet) {
    const struct {
        const char* name;
        bool scalePending, rotationPending;
        std::function<std::pair<int, int>(int, int)> place;
        int texelPixels;  // pixels per texel side
    } cases[] = {
        {"scale 2", true, false,
         [](int x, int y) {
             // The pivot is (9.5, 19.5), the quad's top-left corner, so that corner stays put and
             // each texel grows to the right and down into a 2 x 2 block.
             return std::pair{10 + 2 * x, 20 + 2 * y};
         },
         2},
        // Clockwise: the top row becomes the right column.
        {"quarter turn", false, true,
         [](int x, int y) {
             // Texel (0, 0) goes to (9, 20) and (3, 0) to (9, 23); the turned frame lies to the
             // left of the pivot, in columns 6 to 9.
             return std::pair{9 - y, 20 + x};
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::device::Clear(0xFF000000);
        SpriteAnimation animation = Fly(-0.5f);
        // Scale and angle are set in both cases; the pending flags alone decide which of them
        // takes effect.
        animation.scale = 2;
        animation.angle = kPi / 2;
        animation.scalePending = c.scalePending;
        animation.rotationPending = c.rotationPending;
        animation.position = {10, 20, 0};
        DrawList set{&animation};
        DrawCollected(set, 0, 0);
        Pixels expected;
        for (const auto& [point, color] : Texels(0, 0xFFFFFFFF, c.place)) {
            for (int dy = 0; dy < c.texelPixels; ++dy) {
                for (int dx = 0; dx < c.texelPixels; ++dx) expected[{point.first + dx, point.second + dy}] = color;
            }
        }
        ExpectFrame(expected);
    }
}

}  // namespace
