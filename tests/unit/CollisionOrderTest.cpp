// The collision passes with their broad phase deliver exactly the cues of the plain double loop, in
// the same order with the same values, in randomly made worlds whose sprites move, turn and scale
// and whose handlers move, turn, replace, destroy and create while the passes run.
#include "scene/BroadPhase.h"
#include "scene/LayerCollisions.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Actors that listen write each cue and its arguments to the log, then carry out one randomly
// picked action on the world. World building and handlers draw from the one generator that Build
// seeds, so two runs agree only while the cues come in the same order. A cue that is lost, added
// or swapped shifts the later draws, and the logs drift apart from there on instead of differing
// in one line. The two empty actions make it more likely that a cue leaves the world alone.
const char* const kWorld = R"(
log = {}
local function note(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  log[#log + 1] = table.concat(parts, " ")
end

local scene, actors, props = nil, {}, {}

local function shape(id, size)
  local s = size or Random(4, 14)
  NewSpriteRegion(id, Random(0, 9), Random(-3, 3), Random(-3, 3), -s, -s, s, -s, s + Random(0, 6), s, -s, s)
end

local function newActor(listening)
  local id = NewActor("Thing", "actor", scene, "L")
  SetPosition(id, Random(0, 300), Random(0, 300))
  SetVelocity(id, Random(-80, 80), Random(-80, 80))
  shape(id)
  if listening then ListenForCue(id, "ActorCollision"); ListenForCue(id, "PropCollision") end
  actors[#actors + 1] = id
  return id
end

local function anyOf(list) return list[Random(1, #list)] end

-- What a handler may do to the world while the pass goes on.
local actions = {
  function(id, other) end,
  function(id, other) end,
  function(id, other) SetPosition(other, Random(0, 300), Random(0, 300)) end,
  function(id, other) SetPosition(id, Random(0, 300), Random(0, 300)) end,
  function(id, other) SetSpriteRotate(anyOf(actors), Random() * 2) end,
  function(id, other) SetSpriteScale(anyOf(actors), 0.5 + Random()) end,
  function(id, other) shape(anyOf(actors), Random(2, 30)) end,
  function(id, other) DestroyActor(anyOf(actors)) end,
  function(id, other) DestroyProp(anyOf(props)) end,
  function(id, other) newActor(Random(0, 1) == 1) end,
  function(id, other) SetSpriteRegionActive(anyOf(props), Random(0, 1) == 1) end,
  function(id, other) IgnoreCue(id, "ActorCollision") end,
}

function Thing_Init(id) end
function Thing_Update(id, dt) end
function Thing_ActorCollision(id, ...)
  note("A", id, ...)
  actions[Random(1, #actions)](id, (...))
end
function Thing_PropCollision(id, ...)
  note("P", id, ...)
  actions[Random(1, #actions)](id, (...))
end

function Build(seed)
  RandomSeed(seed)
  scene = NewScene("S")
  MakeActiveScene(scene)
  NewLayer("L", scene)
  for i = 1, 30 do newActor(Random(0, 2) > 0) end
  for i = 1, 15 do
    local id = NewProp("Thing", "prop", scene, "L")
    SetPosition(id, Random(0, 300), Random(0, 300))
    shape(id)
    SetSpriteRegionActive(id, Random(0, 3) > 0)
    props[#props + 1] = id
  end
end
)";

// The log of the cues one world delivers in `frames` frames.
std::string RunWorld(int seed, bool broadPhase, int frames) {
    // The switch is shared by the whole process, so it is set before the world is built and put
    // back on before returning; otherwise a run with the plain loop would leave it off for later
    // tests.
    SetCollisionBroadPhase(broadPhase);
    HostGlobals host({{"Resources/main.lua", kWorld}}, {.playIsIdOne = true});
    // An EXPECT and not an ASSERT, because a fatal assertion can only return from a function that
    // returns void. Run gives an empty string when the script had no error.
    EXPECT_EQ(host.Run("Build(" + std::to_string(seed) + ")"), "");
    // The step of 0.0625 is 1/16, which a float holds exactly.
    for (int frame = 0; frame < frames; ++frame) HostGlobals::Frame(0.0625f);
    SetCollisionBroadPhase(true);
    return host.Global("table.concat(log, '\\n')");
}

TEST(CollisionOrder, TheBroadPhaseDeliversWhatThePlainLoopDelivers) {
    size_t cues = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const std::string plain = RunWorld(seed, false, 12);
        const std::string broad = RunWorld(seed, true, 12);
        // Plain strings are compared, so order, arguments and their printed form must all agree.
        // The first seed that differs ends the test, and the trace above names it.
        ASSERT_EQ(broad, plain);
        // The newlines stand between entries, so a log of n cues adds n - 1 and an empty log adds
        // 0. The total is therefore slightly low, which only makes the check below stricter.
        cues += static_cast<size_t>(std::count(plain.begin(), plain.end(), '\n'));
    }
    EXPECT_GT(cues, 3000u);  // the worlds collide enough for the comparison to mean something
}

// Boxes of every size, far away, degenerate and not finite, against the plain test of each pair.
TEST(BroadPhase, FindsEveryBoxThatOverlapsTheQueryAndNoOther) {
    // A fixed seed repeats the same boxes on every run with the same standard library, so a
    // failing round can be replayed.
    std::mt19937 random(7);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Values 0 to 4 give one special kind each, and 5 to 7 fall to the default, so about three
    // boxes in eight are ordinary ones. Queries come from the same source, so special queries meet
    // special boxes too.
    const auto box = [&]() -> BroadBox {
        switch (random() % 8) {
            case 0: return {uniform(-1e30f, 0), uniform(-1e30f, 0), uniform(0, 1e30f), uniform(0, 1e30f)};  // huge
            case 1: {
                // Near 1e20 neighbouring floats lie about 1e13 apart, so the sizes have to be this
                // large to survive the addition; a width of 60 would vanish and leave a point.
                const float x = uniform(1e20f, 1e21f), y = uniform(-1e21f, -1e20f);  // far away
                return {x, y, x + uniform(0, 1e19f), y + uniform(0, 1e19f)};
            }
            case 2: return {5, 5, 5, 5};                // a point
            case 3: return {std::nanf(""), 0, 10, 10};  // not finite
            case 4: return {-inf, -inf, inf, inf};
            default: {
                const float x = uniform(-500, 500), y = uniform(-500, 500);
                return {x, y, x + uniform(0, 60), y + uniform(0, 60)};
            }
        }
    };
    // Edges are inclusive: boxes that merely touch overlap, and the point at (5, 5) overlaps
    // itself. A comparison with NaN is false, so a box with a NaN edge overlaps nothing, not even
    // the infinite box.
    const auto overlap = [](const BroadBox& a, const BroadBox& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    };
    // The grid and the result vector are kept across rounds, so boxes left from an earlier Build
    // or indices left from an earlier Query would show up as extra results.
    BroadPhase grid;
    std::vector<uint32_t> found;
    for (int round = 0; round < 40; ++round) {
        // The count runs from 0 to 299, so an empty grid is a possible input.
        std::vector<BroadBox> boxes(random() % 300);
        for (BroadBox& b : boxes) b = box();
        grid.Build(boxes);
        for (int query = 0; query < 50; ++query) {
            const BroadBox q = box();
            std::vector<uint32_t> expected;
            // Indices are gathered in ascending order and the vectors are compared whole, so Query
            // must return them sorted and without duplicates.
            for (uint32_t i = 0; i < boxes.size(); ++i)
                if (overlap(q, boxes[i])) expected.push_back(i);
            grid.Query(q, found);
            ASSERT_EQ(found, expected) << "round " << round << " query " << query;
        }
    }
}

}  // namespace
