/*
 * Drives a Camera frame by frame and checks its centre, its mode and the arrival cue it shouts.
 * The fixture subscribes a Lua-backed watcher whose script handler appends each arrival to a Lua
 * table, which the tests read back as one string. The movement tests start a follow, a waypoint
 * list or a shake, then call Update a known number of times, since a result depends on the number
 * of updates as well as on the time. The clamp and conversion tests use a bare Camera.
 */
#include "scene/Camera.h"

#include "scene/LuaActor.h"
#include "scene/LuaScene.h"
#include "scene/Sprite.h"
#include "script/CueManager.h"
#include "script/LuaObject.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The listener records every arrival; it destroys the object named by `doomed` when one is set.
const char* const kMain = R"(
arrivals = {}
function Watcher_CameraArrived(id, x, y)
  arrivals[#arrivals + 1] = x .. "," .. y
  if doomed then DestroyNow(doomed) end
end
)";

// A strip of four 32 x 32 frames: its texture height (128) is not the frame height.
const SpriteDefinitions kHero = {{"Hero", {{"stand", SpriteDef{4, 32, 128, 16, 30, {1}}}}}};

// Lets the script destroy an object in the middle of a cue. It pushes no results, hence the 0.
int DestroyNow(lua_State* L) {
    TheScriptManager->Destroy(static_cast<int>(lua_tonumber(L, 1)));
    return 0;
}

struct Centre {
    float x, y;
};

class CameraTest : public testing::Test {
protected:
    CameraTest() {
        TheScriptManager->RegisterFunction(DestroyNow, "DestroyNow");
        TheScriptManager->Register(&watcher_);
        TheCueManager->ListenForCue("CameraArrived", watcher_.id);
    }
    // The watcher is a member and not on the heap, so the registry has to let go of it without
    // deleting it.
    ~CameraTest() override { TheScriptManager->Forget(watcher_.id); }

    // Owned by the registry; its hotspot at (x, y).
    LuaActor* NewHero(float x, float y) {
        auto* hero = new LuaActor("", "");
        TheScriptManager->Register(hero);
        hero->SetSprite("Hero", kHero);
        hero->SetAnimation("stand");
        hero->SetPositionXY(x, y);
        return hero;
    }

    std::string Arrivals() { return host_.Global("table.concat(arrivals, ' ')"); }

    // One update per expected centre.
    void ExpectCentres(float dt, const std::vector<Centre>& centres) {
        for (size_t i = 0; i < centres.size(); ++i) {
            camera_.Update(dt);
            EXPECT_FLOAT_EQ(camera_.centre.x, centres[i].x) << "update " << i + 1;
            EXPECT_FLOAT_EQ(camera_.centre.y, centres[i].y) << "update " << i + 1;
        }
    }

    // Declared first, so it is built before the watcher and the camera and outlives both.
    HostGlobals host_{{{"Resources/main.lua", kMain}}};
    LuaObject watcher_{"Watcher", ""};
    Camera camera_;
};

TEST_F(CameraTest, FollowsTheHotspotRaisedByHalfTheTextureHeight) {
    LuaActor* hero = NewHero(200, 300);
    // Following sets x and y only: a hotspot at y = 300 gives 300 - 128 / 2 = 236, and z must stay
    // 7.
    camera_.centre.z = 7;
    camera_.Follow(hero->id);
    ExpectCentres(0.25f, {{200, 236}});
    hero->SetPositionXY(250, 310);
    ExpectCentres(0.25f, {{250, 246}});
    EXPECT_EQ(camera_.centre.z, 7);
    EXPECT_EQ(Arrivals(), "");
}

TEST_F(CameraTest, WaypointsLagOneFrameBehindTheClockAndPauseOnEachPoint) {
    camera_.FollowLines({{100, 0, 0, 1}, {100, 100, 0, 0.5f}}, 0);
    // Each segment spends its first update at its starting point. The first shows 0, then gains 25
    // per update and reaches 100 on the fifth; the second shows its start again, then y = 50, and
    // ends on the eighth update, the one that shouts.
    ExpectCentres(0.25f, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}, {100, 0}, {100, 50}});
    EXPECT_EQ(camera_.mode, CameraMode::Waypoints);
    EXPECT_EQ(Arrivals(), "");
    ExpectCentres(0.25f, {{100, 100}});
    EXPECT_EQ(camera_.mode, CameraMode::None);
    EXPECT_EQ(Arrivals(), "100,100");
}

TEST_F(CameraTest, ZeroNegativeAndNaNDurationsAreReachedOnTheNextUpdate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // None of these durations is above zero, so each point costs a single update, and only the
    // last one counts as an arrival.
    camera_.FollowLines({{10, 20, 0, 0}, {30, 40, 0, -1}, {50, 60, 0, nan}}, 0);
    ExpectCentres(0.25f, {{10, 20}, {30, 40}, {50, 60}});
    EXPECT_EQ(Arrivals(), "50,60");
}

TEST_F(CameraTest, AnEmptyWaypointListArrivesAtOnce) {
    LuaActor* hero = NewHero(200, 300);
    camera_.centre = {7, 8, 0};
    camera_.FollowLines({}, 0);
    ExpectCentres(0.25f, {{7, 8}});
    EXPECT_EQ(camera_.mode, CameraMode::None);
    // The second argument is the object to follow afterwards, 0 being nobody. Following begins one
    // update after the arrival, so the centre is still 7,8 on the first update.
    camera_.FollowLines({}, hero->id);
    ExpectCentres(0.25f, {{7, 8}, {200, 236}});
    EXPECT_EQ(camera_.mode, CameraMode::FollowObject);
    EXPECT_EQ(Arrivals(), "7,8 7,8");
}

// With a frame time over 0.01 s each shake point takes two updates: one that starts the segment at
// the previous point, one that jumps to the point.
TEST_F(CameraTest, ShakeReturnsToWhatItInterrupted) {
    // Six points around the centre at the time of the shake, by offset: +5,+5, then +5,-5, then
    // -5,-6, then +3,+5, then -5,+2, and last 0,0.
    const std::vector<Centre> shake = {{200, 236}, {205, 241}, {205, 241}, {205, 231}, {205, 231}, {195, 230},
                                       {195, 230}, {203, 241}, {203, 241}, {195, 238}, {195, 238}, {200, 236}};
    LuaActor* hero = NewHero(200, 300);
    camera_.Follow(hero->id);
    camera_.Update(0.0625f);
    camera_.Shake();
    camera_.Shake();  // already travelling: ignored
    EXPECT_EQ(camera_.waypoints.size(), 6u);
    ExpectCentres(0.0625f, shake);
    EXPECT_EQ(Arrivals(), "200,236");
    EXPECT_EQ(camera_.mode, CameraMode::FollowObject);
    hero->SetPositionXY(300, 400);
    ExpectCentres(0.0625f, {{300, 336}});

    // Stopped, the camera still remembers whom to follow after a shake.
    camera_.Stop();
    hero->SetPositionXY(200, 300);
    camera_.Update(0.0625f);
    EXPECT_EQ(camera_.centre.x, 300);
    camera_.Shake();
    // Twelve updates play the shake around the old centre, and the thirteenth is the first to
    // follow the hero again.
    for (size_t i = 0; i < shake.size() + 1; ++i) camera_.Update(0.0625f);
    EXPECT_EQ(camera_.mode, CameraMode::FollowObject);
    EXPECT_FLOAT_EQ(camera_.centre.x, 200);
    EXPECT_FLOAT_EQ(camera_.centre.y, 236);
}

TEST(CameraClamp, AppliesFromTheNextUpdateAndTheMinimumWins) {
    struct Case {
        const char* name;
        float minX, minY, maxX, maxY;
        Vector centre;
        Vector clamped;
    };
    // In the last case the result is as if the maximum were applied first: x = 50 is cut to 20,
    // then raised to 80.
    const Case cases[] = {
        {"inside", 0, 0, 100, 50, {30, 20, 0}, {30, 20, 0}},
        {"beyond both maxima", 0, 0, 100, 50, {150, 90, 0}, {100, 50, 0}},
        {"below both minima, z left alone", 0, 0, 100, 50, {-5, -20, 1000}, {0, 0, 1000}},
        {"minimum above maximum", 80, 10, 20, 5, {50, 7, 0}, {80, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.constrained = true;
        camera.minX = c.minX;
        camera.minY = c.minY;
        camera.maxX = c.maxX;
        camera.maxY = c.maxY;
        camera.centre = c.centre;
        EXPECT_EQ(camera.centre, c.centre);
        camera.Update(0.25f);
        EXPECT_EQ(camera.centre, c.clamped);
    }
}

TEST_F(CameraTest, ArrivalIsShoutedWithTheCentreBeforeTheClamp) {
    camera_.constrained = true;
    camera_.maxX = 50;
    camera_.maxY = 50;
    camera_.FollowLines({{100, 80, 0, 0}}, 0);
    camera_.Update(0.25f);
    EXPECT_EQ(camera_.centre, (Vector{50, 50, 0}));
    EXPECT_EQ(Arrivals(), "100,80");
}

TEST_F(CameraTest, FollowingStopsWhereItWasWhenTheObjectIsGone) {
    LuaActor* hero = NewHero(200, 300);
    camera_.Follow(hero->id);
    camera_.Update(0.25f);
    TheScriptManager->Destroy(hero->id);
    camera_.Update(0.25f);
    EXPECT_EQ(camera_.mode, CameraMode::None);
    EXPECT_EQ(camera_.centre, (Vector{200, 236, 0}));

    camera_.Follow(watcher_.id);  // registered, but not a sprite
    camera_.Update(0.25f);
    EXPECT_EQ(camera_.mode, CameraMode::None);
    EXPECT_EQ(camera_.centre, (Vector{200, 236, 0}));
}

// Run under the address sanitizer this shows that the update touches nothing after the shout.
TEST_F(CameraTest, AnArrivalListenerMayDestroyTheSceneHoldingTheCamera) {
    auto* scene = new LuaScene;
    TheScriptManager->Register(scene);
    const int sceneId = scene->id;
    ASSERT_EQ(luaL_dostring(TheScriptManager->luaState, ("doomed = " + std::to_string(sceneId)).c_str()), 0);
    // With limits on, a clamp is due in the same update as the shout, so doing it after the shout
    // would touch a freed camera.
    scene->camera.constrained = true;
    scene->camera.FollowLines({{1, 2, 0, 0}}, 0);
    scene->Update(0.25f);
    EXPECT_EQ(TheScriptManager->Find(sceneId), nullptr);
    EXPECT_EQ(Arrivals(), "1,2");
}

TEST(CameraConversions, ScreenToWorldIgnoresParallaxAndTheViewOriginUsesIt) {
    Camera camera;
    camera.centre = {1000, 50, 9};
    // The view is 800 x 600 around the centre: 1000 - 400 + 10 = 610 and 50 - 300 + 20 = -230. The
    // view origin scales the centre first: 1000 * 0.5 - 400 = 100 and 50 * 2 - 300 = -200.
    EXPECT_EQ(camera.ScreenToWorld(10, 20), (Vector{610, -230, 0}));
    EXPECT_EQ(camera.ViewOrigin(0.5f, 2), (Vector{100, -200, 0}));
}

}  // namespace
