// The camera script functions, frame by frame: travelling waypoints, following, shaking, the
// constraint, the argument counts, screen points, and what a miss leaves alone.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The hero's hotspot stands at (300, 200) and its strip is 32 high, so a camera that follows it
// looks at (300, 184). Each frame the driver prints the camera centre as the previous frame left
// it (global processes run before the scene), and every arrival as it is shouted.
const char* const kPrelude = R"(
nan = 0 / 0
function fmt(...)
  local parts = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    parts[i] = type(v) == "number" and string.format("%g", v) or tostring(v)
  end
  return table.concat(parts, " ")
end
function show(label, ...) print(label .. ": " .. fmt(...)) end
function Hero_Init(id) SetSprite(id, "Hero"); SetAnimation(id, "idle") end
function Hero_Update(id, dt) end
function Driver_Init(id) end
function Driver_Update(id, dt)
  frame = (frame or 0) + 1
  show(frame, GetCameraPosition())
end
function Driver_CameraArrived(id, x, y) show("arrived", x, y) end
scene = NewScene("Stage")
NewLayer("Stage", scene)
hero = NewActor("Hero", "", scene, "Stage")
SetPosition(hero, 300, 200)
ListenForCue(NewGlobalProcess("Driver", ""), "CameraArrived")
MakeActiveScene(scene)
)";

struct CameraCase {
    const char* name;
    const char* calls;
    int frames;
    const char* expected;
};

// At 0.25 s a frame. A waypoint's position is worked out before the frame's time is added, and
// the frame that reaches a waypoint does not move on.
const CameraCase kCases[] = {
    {"CameraFollowLine travels and stops", "CameraFollowLine(scene, 1, 100, 50)", 6,
     "1: 0 0\n2: 0 0\n3: 25 12.5\n4: 50 25\n5: 75 37.5\narrived: 100 50\n6: 100 50\n"},
    {"CameraFollowLine with an actor follows it after arrival", "CameraFollowLine(scene, 0.25, 100, 50, hero)", 4,
     "1: 0 0\n2: 0 0\narrived: 100 50\n3: 100 50\n4: 300 184\n"},
    {"CameraFollowLine with a fifth argument that names no actor stops", "CameraFollowLine(scene, 0, 100, 50, scene)",
     3, "1: 0 0\narrived: 100 50\n2: 100 50\n3: 100 50\n"},
    {"CameraFollowLines with two triples travels both and stops", "CameraFollowLines(scene, 0.5, 100, 0, 0, 100, 100)",
     5, "1: 0 0\n2: 0 0\n3: 50 0\n4: 100 0\narrived: 100 100\n5: 100 100\n"},
    {"CameraFollowLines with one triple and an actor follows it", "CameraFollowLines(scene, 0, 100, 0, hero)", 3,
     "1: 0 0\narrived: 100 0\n2: 100 0\n3: 300 184\n"},
    {"CameraFollowLines with two left over makes a last waypoint at y 0", "CameraFollowLines(scene, 0, 100, 50, 0, 70)",
     3, "1: 0 0\n2: 100 50\narrived: 70 0\n3: 70 0\n"},
    {"CameraFollowLines without a waypoint arrives where it stands",
     "SetCameraPosition(10, 20); CameraFollowLines(scene)", 2, "1: 10 20\narrived: 10 20\n2: 10 20\n"},
    {"CameraFollowLines with only an actor arrives at once, then follows", "CameraFollowLines(scene, hero)", 3,
     "1: 0 0\narrived: 0 0\n2: 0 0\n3: 300 184\n"},
    {"CameraFollowActor follows a moving actor", "SetVelocity(hero, 100, 0); CameraFollowActor(scene, hero)", 3,
     "1: 0 0\n2: 325 184\n3: 350 184\n"},
    // Each shake waypoint takes two frames: one that starts the segment, one that reaches it.
    {"ShakeCamera while following shakes about the centre and follows again",
     "CameraFollowActor(scene, hero); ShakeCamera(scene)", 14,
     "1: 0 0\n2: 0 0\n3: 5 5\n4: 5 5\n5: 5 -5\n6: 5 -5\n7: -5 -6\n8: -5 -6\n9: 3 5\n10: 3 5\n11: -5 2\n12: -5 2\n"
     "arrived: 0 0\n13: 0 0\n14: 300 184\n"},
    {"ShakeCamera while travelling does nothing", "CameraFollowLine(scene, 0.25, 100, 0); ShakeCamera(scene)", 3,
     "1: 0 0\n2: 0 0\narrived: 100 0\n3: 100 0\n"},
    {"StopCamera ends the travel where it is", "CameraFollowLine(scene, 1, 100, 0); StopCamera(scene)", 3,
     "1: 0 0\n2: 0 0\n3: 0 0\n"},
    {"ConstrainCamera clamps from the next update; the arrival has the unclamped centre",
     "ConstrainCamera(scene, -50, -20, 50, 20); SetCameraPosition(scene, 100, -100); "
     "CameraFollowLine(scene, 0, -100, 100)",
     2, "1: 100 -100\narrived: -100 100\n2: -50 20\n"},
    {"ConstrainCamera holds a followed actor in the rectangle",
     "ConstrainCamera(scene, 0, 0, 250, 1000); CameraFollowActor(scene, hero)", 2, "1: 0 0\n2: 250 184\n"},
    {"SetCameraPosition takes two or three arguments and finite numbers",
     "SetCameraPosition(1, 2); SetCameraPosition(5); SetCameraPosition(scene, 7, 8, 9); SetCameraPosition(nan, 3); "
     "SetCameraPosition(scene, 1e300, 0); SetCameraPosition(99999, 3, 4); SetCameraPosition(hero, 3, 4)",
     1, "1: 1 2\n"},
    {"SetCameraPosition with three arguments moves the given scene only",
     "other = NewScene('Other'); SetCameraPosition(other, 7, 8); show('active', GetCameraPosition()); "
     "MakeActiveScene(other)",
     1, "active: 0 0\n1: 7 8\n"},
    {"misses change nothing",
     "CameraFollowLine(99999, 0, 5, 5); CameraFollowLine(hero, 0, 5, 5); CameraFollowActor(scene, 99999); "
     "CameraFollowActor(scene, scene); CameraFollowLine(scene, nan, 1, 1); CameraFollowLine(scene, 0, 1, 1e300); "
     "CameraFollowLines(scene, 0, 1, nan); CameraFollowLines(scene, 0, nan); ConstrainCamera(scene, nan, 0, 0, 0); "
     "ConstrainCamera(scene, -1e300, 0, 0, 0); ShakeCamera(99999); StopCamera(nil)",
     2, "1: 0 0\n2: 0 0\n"},
    {"ScreenToScene truncates the screen point and ignores parallax",
     "SetCameraPosition(100, 50); SetLayerSpeed('Stage', scene, 0.5); show('middle', ScreenToScene(400, 300)); "
     "show('truncated', ScreenToScene(10.9, -5.9)); show('nan', ScreenToScene(nan, 0)); "
     "show('missing', ScreenToScene(1)); MakeActiveScene(99999); "
     "show('no active scene', ScreenToScene(0, 0), GetCameraPosition())",
     1, "middle: 100 50\ntruncated: -290 -255\nnan: nil\nmissing: nil\nno active scene: nil nil\n1: nil\n"},
};

class CameraScript : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraScript, PrintsTheExpectedCentres) {
    const CameraCase& c = GetParam();
    const fs::path game =
        MakeGame({{"Resources/main.lua", std::string(kPrelude) + c.calls + "\n"},
                  {"Resources/Sprites/Hero/Hero.lua", "AddAnimation(\"Hero\", \"idle\", 1, 32, 32, 16, 32, 1)\n"}});
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Hero/idle.png", 32, 32, 0xFFFFFFFF));
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    // The fades' overlay, asked for by every scene drawn: without it each game reports it missing.
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 1, 1, 0xFFFFFFFF));
    GameOptions options;
    options.frames = c.frames;
    const GameRun run = RunGame(game, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, "");
    fs::remove_all(game);
    if (!HasFailure()) fs::remove_all(run.folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraScript, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CameraCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
