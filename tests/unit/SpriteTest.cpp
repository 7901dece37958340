/*
 * Moves, animates and draws a Sprite and compares its fields with numbers worked out by hand.
 * MakeShip gives a sprite whose hotspot (16, 30) stands at (100, 100); a test then changes fields,
 * calls Update or Render and reads back the sprite and its current animation. Tables build a new
 * sprite for each case, so nothing carries over between cases. PowerOfTwoTexturesOnly is a global,
 * so the test that turns it on turns it off again. The last test draws on a device and reads
 * pixels back.
 */
#include "common/Color.h"
#include "scene/Sprite.h"

#include "DeviceFixture.h"
#include "scene/Camera.h"
#include "scene/ResourceCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Width and height are those of the whole strip, with the frames stacked downward: 128 high with 4
// frames gives frames 32 high. The list holds a single delay, which serves all the frames.
SpriteDef Def(int frames, float width, float height, float hotspotX, float hotspotY, float delay) {
    return SpriteDef{frames, width, height, hotspotX, hotspotY, {delay}};
}

// Four 32 x 32 frames in a 32 x 128 strip, hotspot (16, 30), 0.1 s each.
const SpriteDefinitions kShip = {{"Ship", {{"fly", Def(4, 32, 128, 16, 30, 0.1f)}}}};

// Returns void because ASSERT_TRUE needs that; a failed assertion ends this helper but not the
// test that called it.
void MakeShip(Sprite& sprite) {
    ASSERT_TRUE(sprite.SetSprite("Ship", kShip));
    // Comes after SetSprite because the point given is where the hotspot goes: the top left corner
    // becomes 100 - 16 = 84 and 100 - 30 = 70.
    sprite.SetPositionXY(100, 100);
}

// Compares with a tolerance because the values come from float arithmetic: the sine of a float pi,
// for one, is not exactly zero.
void ExpectVector(Vector actual, Vector expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// The timer gains dt times the time scale, and an update takes at most one frame delay off it. At
// scale 2 with steps of 0.06 it goes 0.12, 0.14, 0.16 before the 0.1 is taken off, so each update
// advances a frame and 0.06 is left after the third.
TEST(SpriteUpdate, AnimationAdvancesAtMostOneFramePerUpdate) {
    struct Case {
        const char* name;
        float timeScale;
        std::vector<float> dts;
        int frame;
        float timer;
    };
    const Case cases[] = {
        {"a long dt advances one frame and keeps the rest", 1, {0.35f}, 1, 0.25f},
        {"the kept time drains one frame per update", 1, {0.35f, 0, 0, 0}, 3, 0.05f},
        {"wraps after the last frame", 1, {0.1f, 0.1f, 0.1f, 0.1f, 0.05f}, 0, 0.05f},
        {"time scale 0 freezes", 0, {0.35f, 0.35f}, 0, 0},
        {"time scale 1", 1, {0.06f, 0.06f, 0.06f}, 1, 0.08f},
        {"time scale 2 halves the time of each frame", 2, {0.06f, 0.06f, 0.06f}, 3, 0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        MakeShip(sprite);
        sprite.timeScale = c.timeScale;
        // An update with dt 0 still counts: 0.35 leaves 0.25 after the first update, then 0.15 and
        // 0.05 after two empty ones, and the fourth finds too little left to advance.
        for (const float dt : c.dts) sprite.Update(dt);
        EXPECT_EQ(sprite.frame, c.frame);
        EXPECT_NEAR(sprite.animationTimer, c.timer, 1e-5);
    }
}

// Friction and thrust change the velocity first, and the new velocity then moves the sprite. With
// friction 0.5 a speed of 100 drops to 50, so 0.1 s moves it 5 and not 10. Only the move is scaled
// by dt; friction and thrust apply in full at each update.
TEST(SpriteUpdate, VelocityFrictionAndThrust) {
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        const char* name;
        std::function<void(Sprite&)> setup;
        int updates;
        float dt;
        Vector velocity;
        Vector hotspot;  // starts at (100, 100)
    };
    const Case cases[] = {
        {"friction takes its share once per update, not per second",
         [](Sprite& s) {
             s.velocity = {100, 0, 0};
             s.friction = 0.5f;
             s.frictionOn = true;
         },
         1,
         0.1f,
         {50, 0, 0},
         {105, 100, 0}},
        {"friction waits until switched on",
         [](Sprite& s) {
             s.velocity = {100, 0, 0};
             s.friction = 0.5f;
         },
         1,
         0.1f,
         {100, 0, 0},
         {110, 100, 0}},
        {"acceleration without a thrust factor changes nothing",
         [](Sprite& s) {
             s.acceleration = {3, 4, 0};
             s.accelerateOnHeading = true;
         },
         1,
         0.5f,
         {0, 0, 0},
         {100, 100, 0}},
        {"each update adds acceleration times the factor",
         [](Sprite& s) {
             // The acceleration is left at its default, which points up the screen. Two updates
             // make the speed -2 and then -4, so at 0.5 s each the sprite moves 1 and then 2, from
             // 100 to 97.
             s.thrustFactor = 2;
             s.accelerateOnHeading = true;
         },
         2,
         0.5f,
         {0, -4, 0},
         {100, 97, 0}},
        {"the heading waits for rotation to be on",
         [](Sprite& s) {
             s.thrustFactor = 2;
             s.accelerateOnHeading = true;
             // The angle is set but rotationOn stays false, so the thrust still points up.
             s.SetRotation(kPi);
         },
         1,
         0.5f,
         {0, -2, 0},
         {100, 99, 0}},
        {"a half turn reverses the thrust",
         [](Sprite& s) {
             s.thrustFactor = 2;
             s.accelerateOnHeading = true;
             s.rotationOn = true;
             s.SetRotation(kPi);
         },
         1,
         0.5f,
         {0, 2, 0},
         {100, 101, 0}},
        {"a quarter turn heads right (clockwise on the screen), as a unit vector",
         [](Sprite& s) {
             // The length of 5 must not show in the result: the turned heading is brought to
             // length 1, and the factor alone gives the speed of 2.
             s.acceleration = {0, -5, 0};
             s.thrustFactor = 2;
             s.accelerateOnHeading = true;
             s.rotationOn = true;
             s.SetRotation(kPi / 2);
         },
         1,
         0.5f,
         {2, 0, 0},
         {101, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        MakeShip(sprite);
        // Runs after MakeShip, so each case changes a sprite that already has its animation and
        // its place at (100, 100).
        c.setup(sprite);
        for (int i = 0; i < c.updates; ++i) sprite.Update(c.dt);
        ExpectVector(sprite.velocity, c.velocity);
        ExpectVector(sprite.HotspotPosition(), c.hotspot);
    }
}

// Both definitions have a "walk", with different sizes, so the width of 20 and the path under A
// show that the one already loaded stays.
TEST(Sprite, SecondDefinitionAddsOnlyTheAnimationsItLacks) {
    const SpriteDefinitions definitions = {
        {"A", {{"idle", Def(1, 10, 10, 1, 2, 0.5f)}, {"walk", Def(2, 20, 40, 3, 4, 0.5f)}}},
        {"B", {{"jump", Def(1, 30, 30, 5, 6, 0.5f)}, {"walk", Def(4, 40, 80, 7, 8, 0.5f)}}},
    };
    Sprite sprite;
    ASSERT_TRUE(sprite.SetSprite("A", definitions));
    ASSERT_TRUE(sprite.SetAnimation("walk"));
    // None of these four values is the one expected after the next SetSprite, so each check below
    // proves a reset.
    sprite.frame = 1;
    sprite.timeScale = 3;
    sprite.flipped = true;
    sprite.animationTimer = 0.2f;

    ASSERT_TRUE(sprite.SetSprite("B", definitions));
    std::vector<std::string> names;
    // The map is walked in name order, so the expected list is sorted rather than in the order of
    // loading.
    for (const auto& entry : sprite.animations) names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "jump", "walk"}));
    EXPECT_EQ(sprite.animations.at("walk")->frameWidth, 20);
    EXPECT_EQ(sprite.animations.at("walk")->textureFile, "Resources\\Sprites\\A\\walk.png");
    EXPECT_EQ(sprite.animations.at("jump")->textureFile, "Resources\\Sprites\\B\\jump.png");
    EXPECT_EQ(sprite.GetSpriteName(), "B");
    // The first animation by name becomes the current one, even though "idle" came from A and the
    // sprite is now called B.
    EXPECT_EQ(sprite.GetAnimationName(), "idle");
    // CurrentAnimation gives the very object held in the map, not a copy of it.
    EXPECT_EQ(sprite.CurrentAnimation(), sprite.animations.at("idle").get());
    EXPECT_EQ(sprite.frame, 0);
    EXPECT_EQ(sprite.timeScale, 1);
    EXPECT_FALSE(sprite.flipped);
    EXPECT_EQ(sprite.animationTimer, 0);
    ExpectVector(sprite.hotspot, {1, 2, 0});
    // 40 is the strip height of "walk", chosen earlier through SetAnimation; "idle" is 10 high.
    EXPECT_EQ(sprite.textureHeight, 40) << "only SetAnimation chooses the texture size";

    // An unknown name is reported by the result and leaves the sprite's name and its animations as
    // they were.
    EXPECT_FALSE(sprite.SetSprite("C", definitions));
    EXPECT_EQ(sprite.GetSpriteName(), "B");
    EXPECT_EQ(sprite.animations.size(), 3u);
}

// Fitting rounds down to a power of two: 30 x 100 becomes 16 x 64, while the hotspot (15, 45) is
// not scaled with it.
TEST(Sprite, SetAnimationTakesTheFittedSizeAndHandsOnRotationAndScale) {
    PowerOfTwoTexturesOnly = true;
    const SpriteDefinitions definitions = {{"S", {{"a", Def(1, 8, 8, 0, 0, 1)}, {"b", Def(2, 30, 100, 15, 45, 1)}}}};
    Sprite sprite;
    const bool given = sprite.SetSprite("S", definitions);
    // Put back before the assertion, since a failed ASSERT_TRUE leaves the test at once and would
    // leave the flag on for later tests. It is also off by the time "b" is chosen, so the fitted
    // size must have been settled while SetSprite ran.
    PowerOfTwoTexturesOnly = false;
    ASSERT_TRUE(given);
    sprite.animationTimer = 0.05f;
    sprite.flipped = true;
    sprite.rotationOn = true;
    sprite.SetRotation(0.5f);
    sprite.scaleOn = true;
    sprite.scale = 2;

    // A missing name changes nothing, not even the flip that a successful change clears.
    EXPECT_FALSE(sprite.SetAnimation("missing"));
    EXPECT_EQ(sprite.GetAnimationName(), "a");
    EXPECT_TRUE(sprite.flipped);

    ASSERT_TRUE(sprite.SetAnimation("b"));
    const SpriteAnimation& b = *sprite.CurrentAnimation();
    EXPECT_EQ(sprite.textureWidth, 16);
    EXPECT_EQ(sprite.textureHeight, 64);
    ExpectVector(sprite.hotspot, {15, 45, 0});
    EXPECT_FALSE(sprite.flipped);
    EXPECT_EQ(sprite.animationTimer, 0.05f) << "the timer runs on";
    // The new animation has the angle and the scale as soon as SetAnimation returns, marked as
    // pending, with no Update or Render in between.
    EXPECT_TRUE(b.rotationPending);
    EXPECT_EQ(b.angle, 0.5f);
    EXPECT_TRUE(b.scalePending);
    EXPECT_EQ(b.scale, 2);
}

// lastPosition records where the hotspot was, not the top left corner: after the first move it
// reads (100, 100), while the corner had been (84, 70).
TEST(Sprite, SetPositionPlacesTheHotspotAndKeepsThePreviousOne) {
    Sprite sprite;
    MakeShip(sprite);
    ExpectVector(sprite.position, {84, 70, 0});
    sprite.SetPosition({10, 20, 5});
    ExpectVector(sprite.HotspotPosition(), {10, 20, 5});
    ExpectVector(sprite.lastPosition, {100, 100, 0});
    sprite.velocity = {8, 0, 0};
    // Half a second at speed 8 moves the hotspot from 10 to 14, and lastPosition takes the place
    // it had before this move.
    sprite.Update(0.5f);
    ExpectVector(sprite.HotspotPosition(), {14, 20, 5});
    ExpectVector(sprite.lastPosition, {10, 20, 5});
}

// One sprite was never given a definition; the other was given one whose frame counts are 0 and
// -3. Such entries are dropped while SetSprite still succeeds, so both end up with no current
// animation.
TEST(Sprite, WithoutAnAnimationItStillMovesButIsNeverCollected) {
    const SpriteDefinitions definitions = {
        {"Empty", {{"none", Def(0, 8, 8, 4, 4, 1)}, {"negative", Def(-3, 8, 8, 4, 4, 1)}}}};
    Sprite never;
    Sprite empty;
    ASSERT_TRUE(empty.SetSprite("Empty", definitions));
    EXPECT_TRUE(empty.animations.empty());
    EXPECT_FALSE(empty.SetAnimation("none"));
    const ViewRect view{-1000, -1000, 1000, 1000};
    for (Sprite* sprite : {&never, &empty}) {
        EXPECT_EQ(sprite->CurrentAnimation(), nullptr);
        EXPECT_EQ(sprite->GetAnimationName(), "");
        // With no animation the hotspot offset is zero, so position and hotspot coincide.
        ExpectVector(sprite->hotspot, {0, 0, 0});
        sprite->velocity = {10, 0, 0};
        sprite->Update(0.5f);
        ExpectVector(sprite->HotspotPosition(), {5, 0, 0});
        DrawList drawn;
        sprite->Render(drawn, view);
        EXPECT_TRUE(drawn.empty());
        // Nothing is compared after this call; the check is that it returns for a sprite with no
        // animation.
        sprite->DebugRender(DebugView{{}, 800, Camera().ViewOrigin(1, 1)});
    }
}

// The edges themselves do not count as overlap. At left -232 the frame ends at -232 + 32 = -200,
// just on the view's edge, and is left out; one pixel further right it is collected. The size that
// counts is one frame's: the whole strip of 128 at top -182 would reach down to -54, well inside.
TEST(SpriteRender, CollectsOnlyShownSpritesThatOverlapTheView) {
    struct Case {
        const char* name;
        float left, top;  // of the 32 x 32 frame
        bool visible;
        bool collected;
    };
    const ViewRect view{-200, -150, 600, 450};
    const Case cases[] = {
        {"inside", 100, 100, true, true},
        {"hidden", 100, 100, false, false},
        {"wholly outside", 1000, 1000, true, false},
        {"touching the left edge", -232, 100, true, false},
        {"a pixel over the left edge", -231, 100, true, true},
        {"touching the right edge", 600, 100, true, false},
        {"a pixel over the right edge", 599, 100, true, true},
        {"touching the top edge", 100, -182, true, false},
        {"a pixel over the top edge", 100, -181, true, true},
        {"touching the bottom edge", 100, 450, true, false},
        {"a pixel over the bottom edge", 100, 449, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        MakeShip(sprite);
        // Written directly to place the top left corner; SetPosition would place the hotspot
        // instead.
        sprite.position = {c.left, c.top, 0};
        sprite.visible = c.visible;
        DrawList drawn;
        sprite.Render(drawn, view);
        EXPECT_EQ(drawn.count(sprite.CurrentAnimation()), c.collected ? 1u : 0u);
        // The animation gets the position in each case, including those where the sprite is hidden
        // or outside and is not collected.
        ExpectVector(sprite.CurrentAnimation()->position, {c.left, c.top, 0});
    }
}

TEST(SpriteRender, HandsFrameFlipAndColourToTheAnimation) {
    Sprite sprite;
    MakeShip(sprite);
    sprite.frame = 2;
    sprite.flipped = true;
    // Four different values, so that two channels swapped on the way would show.
    sprite.color[0] = 10;
    sprite.color[1] = 20;
    sprite.color[2] = 30;
    sprite.color[3] = 40;
    DrawList drawn;
    sprite.Render(drawn, ViewRect{0, 0, 800, 600});
    const SpriteAnimation& shown = *sprite.CurrentAnimation();
    EXPECT_EQ(shown.frame, 2);
    EXPECT_TRUE(shown.flipped);
    // The first corner takes the right side of the texture, because the frame is flipped.
    EXPECT_EQ(shown.quad[0].u, 1);
    EXPECT_EQ(shown.quad[0].color, PackColor(10, 20, 30, 40));
}

class SpriteDebugDrawing : public DeviceFixture {};

// The marks sit at the hotspot on the layer's view origin (centre x parallax - half the view), and
// are drawn untextured whatever texture was set before.
TEST_F(SpriteDebugDrawing, MarksUseTheLayersOriginAndNoTexture) {
    namespace device = platform::device;
    const uint32_t background = 0xFF202020;
    const uint32_t black = 0xFF000000;
    // A black texel would darken the red marks if it were still applied to them.
    const platform::Texture texture(1, 1, &black);
    device::Clear(background);
    SetEngineState();
    // Set last, so that this texture is the current one when DebugRender starts.
    device::SetTexture(&texture);

    Sprite sprite;
    sprite.SetPositionXY(100, 100);
    Camera camera;
    camera.centre = {400, 300, 0};
    // The origin is 400 x 0.5 - 400 = -200 and 300 x 0.5 - 300 = -150, and taking it from the
    // hotspot (100, 100) gives (300, 250).
    sprite.DebugRender(
        DebugView{camera.centre, camera.viewWidth,
                  camera.ViewOrigin(0.5f, 0.5f)});  // origin (-200, -150): the cross centres on (300, 250)

    const device::FrameImage frame = device::CaptureFrame();
    ASSERT_EQ(frame.width, 800);
    // Pixels are stored row by row. The row is widened to size_t before it is multiplied by the
    // width.
    const auto pixel = [&](int x, int y) { return frame.pixels[static_cast<size_t>(y) * frame.width + x]; };
    EXPECT_EQ(pixel(300, 250), 0xFFFF0000u);
    EXPECT_EQ(pixel(298, 248), 0xFFFF0000u);
    EXPECT_EQ(pixel(302, 248), 0xFFFF0000u);
    // With a parallax of 1 the origin would be (0, 0) and the cross would land here, so this pixel
    // must stay untouched.
    EXPECT_EQ(pixel(100, 100), background);
}

}  // namespace
