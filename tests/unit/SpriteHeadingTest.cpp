/*
 * Checks how a sprite turns: FaceDirection derives a rotation from a vector, Rotate sets one, and
 * Heading returns the unit vector that results. Angles run clockwise from straight up with y
 * growing downwards, so rotation r has the heading (sin r, -cos r). A rotation of 0 counts as
 * switched off, which leaves the last heading standing. The last test covers flipping, which
 * mirrors the hotspot within the frame.
 */
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SpriteHeading, FaceDirectionTurnsTheHeadingAlongTheVector) {
    struct Case {
        double dx, dy;
        // For (3, -3), up and to the right, the angle is an eighth of a turn, kPi / 4.
        double rotation;
        bool on;
    };
    const Case cases[] = {
        {0, 1, kPi, true},        // facing down
        {-1, 0, -kPi / 2, true},  // facing left
        {1, 0, kPi / 2, true},
        {3, -3, kPi / 4, true},
        {0, -5, 0, false},                  // straight up is no rotation: switched off
        {1e300, 1e300, 3 * kPi / 4, true},  // squares would overflow
        {1e-300, 0, kPi / 2, true},         // squares would underflow to 0 / 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.dx << ", " << c.dy << ")");
        Sprite sprite;
        sprite.FaceDirection(c.dx, c.dy);
        EXPECT_NEAR(sprite.rotation, c.rotation, 1e-6);
        EXPECT_EQ(sprite.rotationOn, c.on);
        // Switching off does not refresh the heading, so it is compared only while rotation is on.
        if (c.on) {
            const Vector heading = sprite.Heading();
            EXPECT_NEAR(heading.x, std::sin(c.rotation), 1e-6);
            EXPECT_NEAR(heading.y, -std::cos(c.rotation), 1e-6);
        }
    }
}

// Scripts print the heading: an unturned sprite faces (0, -1), not (-0, -1).
TEST(SpriteHeading, AnUnturnedSpriteFacesUpWithAPositiveZero) {
    const Vector heading = Sprite().Heading();
    EXPECT_EQ(heading.y, -1);
    EXPECT_EQ(heading.x, 0);
    // -0.0 compares equal to 0, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(heading.x));
}

TEST(SpriteHeading, VectorsWithoutADirectionLeaveTheRotation) {
    // Zero, NaN and infinite vectors are ignored, so the earlier 0.25 stays and rotation remains
    // on.
    const double vectors[][2] = {{0, 0}, {-0.0, 0}, {kNaN, 1}, {1, kNaN}, {kInf, 0}, {0, -kInf}};
    for (const auto& v : vectors) {
        SCOPED_TRACE(testing::Message() << "(" << v[0] << ", " << v[1] << ")");
        Sprite sprite;
        sprite.Rotate(0.25f);
        sprite.FaceDirection(v[0], v[1]);
        EXPECT_FLOAT_EQ(sprite.rotation, 0.25f);
        EXPECT_TRUE(sprite.rotationOn);
    }
}

TEST(SpriteHeading, RotatingToZeroSwitchesOffAndKeepsTheLastHeading) {
    Sprite sprite;
    sprite.Rotate(static_cast<float>(kPi / 2));
    ASSERT_TRUE(sprite.rotationOn);
    sprite.Rotate(0);
    EXPECT_FALSE(sprite.rotationOn);
    EXPECT_EQ(sprite.rotation, 0);
    // The rotation is 0 again, yet the heading still points right from the quarter turn.
    EXPECT_NEAR(sprite.Heading().x, 1, 1e-6);
    EXPECT_NEAR(sprite.Heading().y, 0, 1e-6);
}

TEST(SpriteHeading, FlipMirrorsTheHotspotOncePerChange) {
    const SpriteDefinitions definitions = {{"Hero", {{"walk", SpriteDef{1, 40, 40, 10, 30, {0.1f}}}}}};
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSprite("Hero", definitions));
    ASSERT_TRUE(sprite.SetAnimation("walk"));
    sprite.SetPositionXY(100, 100);  // top-left (90, 70)
    sprite.SetFlip(true);
    // Repeating the same value must change nothing; a second mirroring would bring the hotspot
    // back to 10.
    sprite.SetFlip(true);
    EXPECT_EQ(sprite.hotspot.x, 30);  // textureWidth 40 - 10, mirrored once
    // The left edge stays at 90, so the hotspot moves on the screen to 90 + 30.
    EXPECT_EQ(sprite.HotspotPosition().x, 120);
    EXPECT_EQ(sprite.position.x, 90);  // the frame stays where it was
    sprite.SetFlip(false);
    EXPECT_EQ(sprite.hotspot.x, 10);
}

}  // namespace
