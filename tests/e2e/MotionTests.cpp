// Following segments, paths and objects frame by frame through the script names, the progress
// along a path, velocity and acceleration, and the two vector functions.
#include "script/ScriptFunctions.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Movers are actors and props without a sprite, so their hotspot is their position. The watcher
// sits on the front layer: it prints after the back layer's objects have moved in the frame.
const char* const kPrelude = R"(
nan = 0 / 0
function fmt(...)
  local parts = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    if v == 0 then v = 0 end  -- -0 prints as 0
    parts[i] = type(v) == "number" and string.format("%g", v) or tostring(v)
  end
  return table.concat(parts, " ")
end
function show(label, ...) print(label .. ": " .. fmt(...)) end
-- A call in the middle of an argument list gives one value: both coordinates as one text.
function xy(f, id) return fmt(f(id)) end
function Mover_Init(id) end
function Mover_Update(id, dt) end
function Watcher_Init(id) end
function Watcher_Update(id, dt)
  frame = (frame or 0) + 1
  watch(frame)
end
function Watcher_FollowLineEnd(id, arrived) print("end " .. names[arrived]) end
scene = NewScene("Stage")
NewLayer("Back", scene)
NewLayer("Front", scene)
MakeActiveScene(scene)
names = {}
function mover(name, new)
  local id = (new or NewActor)("Mover", "", scene, "Back")
  names[id] = name
  return id
end
ListenForCue(NewActor("Watcher", "", scene, "Front"), "FollowLineEnd")
)";

GameRun RunMotion(const std::string& main, int frames, double frameTime) {
    const fs::path game = MakeGame({{"Resources/main.lua", std::string(kPrelude) + main}});
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    // The fades' overlay, asked for by every scene drawn: without it each game reports it missing.
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 1, 1, 0xFF000000));
    GameOptions options;
    options.frames = frames;
    options.frameTime = frameTime;
    GameRun run = RunGame(game, options);
    fs::remove_all(game);
    return run;
}

void Finish(const GameRun& run, bool failed) {
    if (!failed) fs::remove_all(run.folder);
}

// 100.9 and -20.7 are truncated to a whole target. Props update before actors, so the prop's end
// is heard first; the actor lands on the point, the prop stays where the last step put it.
TEST(Following, FollowLineStepsAQuarterAFrameAndActorsLandOnThePoint) {
    const GameRun run = RunMotion(R"(
actor = mover("actor")
prop = mover("prop", NewProp)
MakePropDynamic(prop)
FollowLine(actor, 100.9, -20.7, 2)
FollowLine(prop, 100.9, -20.7, 2)
function watch(frame)
  show(frame .. " actor", xy(GetPosition, actor), GetLerpTime(actor), IsFollowing(actor))
  show(frame .. " prop", xy(GetPosition, prop), GetLerpTime(prop), IsFollowing(prop))
end
)",
                                  5, 0.5);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "1 actor: 0 0 0.25 true\n1 prop: 0 0 0.25 true\n"
              "2 actor: 25 -5 0.5 true\n2 prop: 25 -5 0.5 true\n"
              "3 actor: 50 -10 0.75 true\n3 prop: 50 -10 0.75 true\n"
              "end prop\nend actor\n"
              "4 actor: 100 -20 1 false\n4 prop: 75 -15 1 false\n"
              "5 actor: 100 -20 1 false\n5 prop: 75 -15 1 false\n");
    EXPECT_EQ(run.err, "");
    Finish(run, HasFailure());
}

// A path of two segments takes 3 s and ends once; the frame that reaches a point does not move
// on. FollowLines keeps fractions. A follower keeps the offset (10, -5) from its target's hotspot
// whatever its own velocity.
TEST(Following, PathsEndOnceAndFollowersKeepTheirOffset) {
    const GameRun run = RunMotion(R"(
path = mover("path")
exact = mover("exact")
follower = mover("follower")
FollowLines(path, 100, 0, 1, 100, 100, 2)
FollowLines(exact, 10.7, 20.2, 1)
SetVelocity(follower, 1000, 0)
Follow(follower, path, 10.9, -5.5)
function watch(frame)
  show(frame, xy(GetPosition, path), GetLerpTime(path), xy(GetPosition, exact), xy(GetPosition, follower),
       IsFollowing(follower))
end
)",
                                  7, 0.5);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "1: 0 0 0.5 0 0 10 -5 true\n"
              "end exact\n"
              "2: 100 0 0 10.7 20.2 110 -5 true\n"
              "3: 100 0 0.25 10.7 20.2 110 -5 true\n"
              "4: 100 25 0.5 10.7 20.2 110 20 true\n"
              "5: 100 50 0.75 10.7 20.2 110 45 true\n"
              "end path\n"
              "6: 100 100 nil 10.7 20.2 110 95 true\n"
              "7: 100 100 nil 10.7 20.2 110 95 true\n");
    EXPECT_EQ(run.err, "");
    Finish(run, HasFailure());
}

// Each row is one actor, set up before the first frame and shown after the second.
TEST(Following, EdgesOfDurationsPathsAndArguments) {
    const GameRun run = RunMotion(R"(
other = mover("other")
rows = {
  {"duration 0 lands at once", function(id) FollowLine(id, 30, 40, 0) end},
  {"a negative duration too", function(id) FollowLine(id, 30, 40, -1) end},
  {"a missing duration is 0", function(id) FollowLines(id, 30, 40) end},
  {"no coordinates end at once", function(id) FollowLines(id) end},
  {"a final pair reads its duration as 0", function(id) FollowLines(id, 30, 40, 0, 50, 60) end},
  {"a lone final value is dropped", function(id) FollowLines(id, 30, 40, 0, 50) end},
  {"never followed", function(id) end},
  {"stopped", function(id) FollowLine(id, 100, 0, 1); StopFollowing(id) end},
  {"replaced", function(id) FollowLine(id, 100, 0, 1); FollowLine(id, 0, 100, 1) end},
  {"an unknown target", function(id) Follow(id, 99999, 0, 0); Follow(id, scene, 0, 0) end},
  {"refused", function(id)
    FollowLine(id, nan, 0, 1); FollowLine(id, 0, 1e300, 1); FollowLine(id, 0, 0, nan)
    FollowLines(id, 1, 2, nan); FollowLines(id, 1, 2, 1, math.huge, 0, 1); Follow(id, other, nan, 0)
  end},
}
for _, row in ipairs(rows) do row.id = mover(row[1]); row[2](row.id) end
function watch(frame)
  if frame ~= 2 then return end
  for _, row in ipairs(rows) do show(row[1], xy(GetPosition, row.id), GetLerpTime(row.id), IsFollowing(row.id)) end
end
)",
                                  2, 0.25);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "end duration 0 lands at once\n"
              "end a negative duration too\n"
              "end a missing duration is 0\n"
              "end no coordinates end at once\n"
              "end a lone final value is dropped\n"
              "end a final pair reads its duration as 0\n"
              "duration 0 lands at once: 30 40 1 false\n"
              "a negative duration too: 30 40 1 false\n"
              "a missing duration is 0: 30 40 nil false\n"
              "no coordinates end at once: 0 0 nil false\n"
              "a final pair reads its duration as 0: 50 60 nil false\n"
              "a lone final value is dropped: 30 40 nil false\n"
              "never followed: 0 0 nil false\n"
              "stopped: 0 0 0 false\n"
              "replaced: 0 25 0.5 true\n"
              "an unknown target: 0 0 nil false\n"
              "refused: 0 0 nil false\n");
    EXPECT_EQ(run.err, "");
    Finish(run, HasFailure());
}

// The acceleration moves nothing without a thrust factor; the velocity is in units per second.
TEST(Motion, VelocityAndAccelerationReadBackAndMisses) {
    const GameRun run = RunMotion(R"(
id = mover("id")
show("defaults", xy(GetVelocity, id), xy(GetAcceleration, id))
SetVelocity(id, 4, -8)
SetAcceleration(id, 3, 4)
SetVelocity(id, nan, 0)
SetAcceleration(id, 0, 1e300)
show("set", xy(GetVelocity, id), xy(GetAcceleration, id))
process = NewGlobalProcess("", "")
for _, miss in ipairs({99999, scene, process, nan}) do
  SetVelocity(miss, 1, 1)
  show("miss", GetVelocity(miss), GetAcceleration(miss), IsFollowing(miss), GetLerpTime(miss))
end
function watch(frame) show(frame, GetPosition(id)) end
)",
                                  2, 0.25);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "defaults: 0 0 0 -1\n"
              "set: 4 -8 3 4\n"
              "miss: nil nil nil nil\nmiss: nil nil nil nil\nmiss: nil nil nil nil\nmiss: nil nil nil nil\n"
              "1: 1 -2\n2: 2 -4\n");
    EXPECT_EQ(run.err, "");
    Finish(run, HasFailure());
}

TEST(Motion, ReflectAndProjectOffASurface) {
    const GameRun run = RunMotion(R"(
rows = {
  {VectorReflect, 1, -1, 0, 1},       -- off a floor
  {VectorReflect, 2, 0, -1, 0},       -- off a wall, head on
  {VectorReflect, 1, 0, 0.6, 0.8},    -- a slope
  {VectorReflect, 3, 4, 0, 2},        -- a normal of length 2 is not normalised
  {ProjectVelocityOnSurfaceNormal, 3, 4, 0, 1},
  {ProjectVelocityOnSurfaceNormal, 1, 1, 1, 0},
  {ProjectVelocityOnSurfaceNormal, 3, 4, 0, 2},   -- scaled by the squared length
  {ProjectVelocityOnSurfaceNormal, 0, 5, -1, 1},
  {VectorReflect, nan, 0, 0, 1},
  {VectorReflect, 1, 2, 3},
  {ProjectVelocityOnSurfaceNormal, "a", 1, 0, 1},
  {ProjectVelocityOnSurfaceNormal, 1e300, 0, 0, 1},
}
for i, row in ipairs(rows) do show(i, row[1](unpack(row, 2, 5))) end
function watch(frame) end
)",
                                  1, 0.25);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "1: 1 1\n2: -2 0\n3: 0.28 -0.96\n4: 3 -28\n"
              "5: 3 0\n6: 0 1\n7: 12 0\n8: 5 5\n"
              "9: nil\n10: nil\n11: nil\n12: nil\n");
    EXPECT_EQ(run.err, "");
    Finish(run, HasFailure());
}

// The motion, camera and line functions called on a real stage with arguments no game should
// pass, then three frames stepping whatever state they left (run under the sanitizer build too).
TEST(Motion, EveryFunctionSurvivesBadArgumentsOnARealStage) {
    std::string names;
    for (const auto& family : {MotionFunctions(), CameraFunctions()})
        for (const ScriptFunction& function : family) names += "\"" + std::string(function.name) + "\", ";
    const GameRun run = RunMotion("functions = {" + names + R"("AddLayerLine", "ChangeLayerLine", "ChangeLayerLineEnd",
         "RemoveLayerLine", "ClearLines"}
function Star_Init(id) end
ids = {mover("actor"), mover("prop", NewProp), NewStar("Star", ""), scene, 99999}
MakePropDynamic(ids[2])
sets = {{}, {nan, nan, nan, nan, nan, nan, nan}, {1e308, -1e308, 1e308, -1e308, 1e308, -1e308, 1e308},
        {math.huge, -math.huge, 0, 0}, {3e38, -3e38, 1, 3e38, -3e38, 1}, {0, 0, 0, 0, 0, 0}, {-1, -2, -3, -4},
        {"\0", "a\0b"}, {{}, function() end}, {true, false}, {2^31, -2^31 - 1, 2^53}}
failures = 0
function call(name, ...)
  local ok, message = pcall(_G[name], ...)
  if not ok then failures = failures + 1; print(name .. ": " .. tostring(message)) end
end
for _, name in ipairs(functions) do
  for _, set in ipairs(sets) do
    local n = table.maxn(set)
    for _, id in ipairs(ids) do
      call(name, id, unpack(set, 1, n))
      call(name, id, ids[1], unpack(set, 1, n))
    end
    AddLayerLine(scene, "Back", "line", 1, 1, 1, 1, 1, 0, 0, 10, 10, 20, 20)
    call(name, scene, "Back", "line", unpack(set, 1, n))
  end
end
print("failures " .. failures)
function watch(frame) print("frame " .. frame) end
)",
                                  3, 0.25);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.out, "failures 0\nframe 1\nframe 2\nframe 3\n");
    EXPECT_EQ(run.err.substr(0, 2000), "");
    Finish(run, HasFailure());
}

}  // namespace
