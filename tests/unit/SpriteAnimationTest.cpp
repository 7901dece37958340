/*
 * Checks the arithmetic of SpriteAnimation and the draw order without drawing anything.
 * Construction turns a SpriteDef into delays, frame height and fitted texture size. PlaceQuad then
 * sets the four corners, and ApplyScale and ApplyRotation change those corners in place, so they
 * have to follow it in each frame. Colours are packed into the quad's vertices, and DrawList sorts
 * sprites by the line their feet stand on.
 */
#include "common/Color.h"
#include "scene/DrawList.h"
#include "scene/SpriteAnimation.h"

#include "scene/ResourceCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

class TextureLimits {
public:
    // Has to be alive when the animation is constructed, because the fitted size is computed
    // there. The destructor sets the global to false whatever it was before.
    explicit TextureLimits(bool powerOfTwo) { PowerOfTwoTexturesOnly = powerOfTwo; }
    ~TextureLimits() { PowerOfTwoTexturesOnly = false; }
};

TEST(SpriteAnimation, IsBuiltFromItsDefinition) {
    // The delay list always ends up as long as the frame count: short lists repeat their last
    // value, long ones are cut, and an empty one gives zeros. A frame count of zero or less
    // becomes 1, which also keeps the division for the frame height valid. Fitting changes only
    // the texture size: 100 x 300 becomes 64 x 256, while a frame stays 100 high.
    const struct {
        const char* name;
        SpriteDef definition;
        bool powerOfTwo;
        std::vector<float> delays;
        float frameHeight, textureWidth, textureHeight;
        int frameCount;
    } cases[] = {
        {"short delay list repeats its last",
         {4, 64, 256, 0, 0, {0.1f, 0.2f}},
         false,
         {0.1f, 0.2f, 0.2f, 0.2f},
         64,
         64,
         256,
         4},
        {"extra delays are dropped", {2, 10, 30, 0, 0, {0.5f, 0.25f, 1}}, false, {0.5f, 0.25f}, 15, 10, 30, 2},
        {"fitted size is the whole strip's", {3, 100, 300, 0, 0, {1}}, true, {1, 1, 1}, 100, 64, 256, 3},
        {"no delays", {2, 8, 8, 0, 0, {}}, false, {0, 0}, 4, 8, 8, 2},
        {"no frames counts as one", {0, 8, 8, 0, 0, {0.5f}}, false, {0.5f}, 8, 8, 8, 1},
        {"negative frames count as one", {-3, 8, 8, 0, 0, {}}, false, {0}, 8, 8, 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureLimits limits(c.powerOfTwo);
        const SpriteAnimation animation(c.definition, "Walk", "Ship");
        EXPECT_EQ(animation.delays, c.delays);
        EXPECT_EQ(animation.frameHeight, c.frameHeight);
        EXPECT_EQ(animation.textureWidth, c.textureWidth);
        EXPECT_EQ(animation.textureHeight, c.textureHeight);
        EXPECT_EQ(animation.frameCount, c.frameCount);
    }
}

TEST(SpriteAnimation, StartsUnflippedWhiteAtFrameZeroWithItsFileAndFeet) {
    const SpriteAnimation animation(SpriteDef{4, 64, 256, 16, 60, {0}}, "Walk", "Ship");
    EXPECT_EQ(animation.textureFile, "Resources\\Sprites\\Ship\\Walk.png");
    // The single hotspot is the feet point of the definition, stored as "CollisionHotspot".
    EXPECT_EQ(animation.hotspots.size(), 1u);
    EXPECT_EQ(animation.GetHotspot("CollisionHotspot", {}), (Vector{16, 60, 0}));
    // An unknown name returns the fallback passed in.
    EXPECT_EQ(animation.GetHotspot("Gun", {1, 2, 3}), (Vector{1, 2, 3}));
    EXPECT_EQ(animation.frame, 0);
    EXPECT_FALSE(animation.flipped);
    EXPECT_FALSE(animation.scalePending || animation.rotationPending);
    EXPECT_EQ(animation.scale, 1);
    EXPECT_EQ(animation.angle, 0);
    for (const platform::ScreenVertex& vertex : animation.quad) {
        // White leaves the texels unchanged when they are multiplied by the vertex colour.
        EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
        EXPECT_EQ(vertex.z, 0);
        EXPECT_EQ(vertex.rhw, 1);
    }
}

TEST(SpriteAnimation, QuadIsOneFrameOnPixelCentresAndFlipMirrorsIt) {
    // A 64 x 256 strip of 4 frames is a 64 x 64 quad.
    SpriteAnimation animation(SpriteDef{4, 64, 256, 0, 0, {0}}, "Walk", "Ship");
    animation.PlaceQuad(10, 20);
    // Clockwise from the top left. Each corner is half a pixel less than the position, so x runs
    // from 10 - 0.5 to 10 + 64 - 0.5.
    const float corners[4][2] = {{9.5f, 19.5f}, {73.5f, 19.5f}, {73.5f, 83.5f}, {9.5f, 83.5f}};
    // The coordinates span a full 0 to 1 for one frame and not a quarter of the strip, since each
    // frame has a texture of its own.
    const float unflipped[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float flipped[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(animation.quad[i].x, corners[i][0]) << i;
        EXPECT_EQ(animation.quad[i].y, corners[i][1]) << i;
        EXPECT_EQ(animation.quad[i].u, unflipped[i][0]) << i;
        EXPECT_EQ(animation.quad[i].v, unflipped[i][1]) << i;
    }
    // Flipping rewrites u on the quad already placed; v and the corners need no new PlaceQuad.
    animation.SetFlipped(true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(animation.quad[i].u, flipped[i][0]) << i;
        EXPECT_EQ(animation.quad[i].v, flipped[i][1]) << i;
    }
    animation.SetFlipped(false);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(animation.quad[i].u, unflipped[i][0]) << i;
}

TEST(SpriteAnimation, ColourPacksTruncatedLowEightBitsOfEachChannel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each value loses its fraction and then keeps its low eight bits, without clamping: 300 is
    // 0x12C and gives 2C, -1 gives FF, and -257.5 becomes -257 and also gives FF. NaN, the
    // infinities and 1e30 give 0. The packed order is alpha, red, green, blue.
    const struct {
        float r, g, b, a;
        uint32_t packed;
    } cases[] = {
        {300, -1, 128, 255, 0xFF2CFF80},       {256, 0, 0, 0, 0x00000000},
        {255.9f, 0.5f, -0.5f, -1, 0xFFFF0000}, {-255, -256, -257.5f, 511, 0xFF0100FF},
        {nan, inf, -inf, 1e30f, 0x00000000},   {16777215, 3e9f, -3e9f, 1, 0x01FF0000},
    };
    SpriteAnimation animation(SpriteDef{1, 8, 8, 0, 0, {0}}, "Walk", "Ship");
    for (const auto& c : cases) {
        EXPECT_EQ(PackColor(c.r, c.g, c.b, c.a), c.packed) << c.r << ", " << c.g << ", " << c.b << ", " << c.a;
    }
    animation.SetColor(300, -1, 128, 255);
    // The floats are kept as given; only the vertex colour is reduced to bytes.
    EXPECT_EQ(animation.color[0], 300);
    EXPECT_EQ(animation.color[1], -1);
    for (const platform::ScreenVertex& vertex : animation.quad) EXPECT_EQ(vertex.color, 0xFF2CFF80u);
}

TEST(SpriteAnimation, ScaleThenRotationPivotAboutTheFeet) {
    // Frame 32 x 64 at (100, 200) with its feet at (16, 60): the pivot is the screen point (116, 260).
    struct Corner {
        float x, y;
    };
    // For scale 2 the left edge is 116 + 2 * (99.5 - 116) = 83 and the top is 260 + 2 * (199.5 -
    // 260) = 139. A clockwise quarter turn sends an offset (dx, dy) from the pivot to (-dy, dx),
    // so (-16.5, -60.5) becomes (60.5, -16.5), which is the corner (176.5, 243.5).
    const struct {
        const char* name;
        float scale, angle;
        bool scalePending, rotationPending;
        Corner corners[4];
    } cases[] = {
        {"nothing pending",
         2,
         kPi / 2,
         false,
         false,
         {{99.5f, 199.5f}, {131.5f, 199.5f}, {131.5f, 263.5f}, {99.5f, 263.5f}}},
        {"scale doubles about the feet", 2, 0, true, false, {{83, 139}, {147, 139}, {147, 267}, {83, 267}}},
        {"quarter turn is clockwise",
         1,
         kPi / 2,
         false,
         true,
         {{176.5f, 243.5f}, {176.5f, 275.5f}, {112.5f, 275.5f}, {112.5f, 243.5f}}},
        {"scale comes before rotation", 2, kPi / 2, true, true, {{237, 227}, {237, 291}, {109, 291}, {109, 227}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteAnimation animation(SpriteDef{1, 32, 64, 16, 60, {0}}, "Walk", "Ship");
        animation.scale = c.scale;
        animation.angle = c.angle;
        animation.scalePending = c.scalePending;
        animation.rotationPending = c.rotationPending;
        animation.position = {100, 200, 0};
        // Placed afresh each frame, so the transforms never accumulate.
        for (int frame = 0; frame < 2; ++frame) {
            // Resets the corners from the position. Without this the second pass would scale a
            // quad that is already scaled.
            animation.PlaceQuad(100, 200);
            if (animation.scalePending) animation.ApplyScale();
            if (animation.rotationPending) animation.ApplyRotation();
        }
        for (int i = 0; i < 4; ++i) {
            // Compared with a tolerance because pi / 2 is not exact in float, and neither are the
            // results of the turn.
            EXPECT_NEAR(animation.quad[i].x, c.corners[i].x, 1e-4) << "corner " << i;
            EXPECT_NEAR(animation.quad[i].y, c.corners[i].y, 1e-4) << "corner " << i;
        }
    }
}

TEST(DrawOrder, SmallerFootLineFirstAndTiesKeepCollectionOrder) {
    // Foot line: position y + feet y.
    const struct {
        float y, feetY;
    } collected[] = {{50, 0}, {0, 10}, {40, 10}, {5, 5}, {-100, 1000}, {std::nanf(""), 0}};
    const std::vector<int> drawn = {5, 1, 3, 0, 2, 4};
    std::vector<SpriteAnimation> animations;
    for (const auto& c : collected) {
        animations.emplace_back(SpriteDef{1, 8, 8, 0, c.feetY, {0}}, "Walk", "Ship");
        animations.back().position.y = c.y;
    }
    DrawList set;
    // Pointers are taken only once the vector is full, since growing it would move the animations
    // and leave the list pointing at freed memory.
    for (SpriteAnimation& animation : animations) set.insert(&animation);
    set.Sort();
    std::vector<int> order;
    // The distance from the start of the vector recovers the index at which the sprite was
    // collected.
    for (const SpriteAnimation* animation : set) order.push_back(static_cast<int>(animation - animations.data()));
    EXPECT_EQ(order, drawn);
}

}  // namespace
