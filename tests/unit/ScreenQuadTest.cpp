/*
 * Pins down how colour numbers become vertex colours and where a new quad's corners lie. ColorByte
 * wraps values round, while SetColor clamps them.
 */
#include "common/Color.h"
#include "scene/ScreenQuad.h"
#include "scene/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ScreenQuad, ColorArgumentsKeepTheLowByteOfTheirTruncation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is dropped and the low byte kept: 257.5 becomes 257, then 1, and -257 becomes
    // 255. Values that are not finite give 0.
    const struct {
        double value;
        int byte;
    } cases[] = {
        {0, 0},      {255, 255}, {255.9, 255},          {256, 0},  {257.5, 1}, {-1, 255}, {-0.9, 0}, {-256, 0},
        {-257, 255}, {511, 255}, {4294967296.0 + 7, 7}, {1e20, 0}, {nan, 0},   {inf, 0},  {-inf, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorByte(c.value), c.byte) << c.value;
}

TEST(ScreenQuad, SetColorTakesUnitValuesRoundedAndClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Scaled by 255 and rounded: 0.5 gives 127.5, then 128, and 0.002 gives 0.51, then 1.
    const struct {
        float value;
        uint32_t channel;
    } cases[] = {{0, 0}, {1, 255}, {255, 255}, {0.5f, 128}, {0.001f, 0}, {0.002f, 1}, {-3, 0}, {nan, 0}};
    for (const auto& c : cases) {
        ScreenQuad quad(800, 600);
        // The value goes in as red and alpha, with green 0 and blue 1, hence the fixed 0xFF in the
        // low byte.
        quad.SetColor(c.value, 0, 1, c.value);
        for (const platform::ScreenVertex& vertex : quad.vertices)
            EXPECT_EQ(vertex.color, c.channel << 24 | c.channel << 16 | 0xFF) << c.value;
        // The field keeps the value unclamped; NaN never equals itself and needs its own check.
        EXPECT_TRUE(quad.red == c.value || std::isnan(c.value));
    }
}

TEST(ScreenQuad, BuiltIdleHiddenBlackAndHalfAPixelOut) {
    const ScreenQuad quad(800, 600);
    EXPECT_EQ(quad.mode, ScreenQuadMode::Idle);
    EXPECT_TRUE(quad.hidden);
    EXPECT_EQ(quad.textureName, "default");
    // Each row is x, y, u, v.
    const float corners[4][4] = {
        {-0.5f, -0.5f, 0, 0}, {799.5f, -0.5f, 1, 0}, {799.5f, 599.5f, 1, 1}, {-0.5f, 599.5f, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        const platform::ScreenVertex& vertex = quad.vertices[i];
        EXPECT_EQ(vertex.x, corners[i][0]);
        EXPECT_EQ(vertex.y, corners[i][1]);
        EXPECT_EQ(vertex.u, corners[i][2]);
        EXPECT_EQ(vertex.v, corners[i][3]);
        EXPECT_EQ(vertex.color, 0xFF000000u);
    }
}

}  // namespace
