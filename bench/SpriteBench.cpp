// N sprites of one 32 x 32 animation on one layer, as the bunnymark has them: the engine's update
// of the sprites alone, the update with one Lua loop calling SetPosition for every sprite, the
// update with an _Update of each actor's own, and the submission of the layer's drawing.
// Each reports microseconds per sprite ("us_per_sprite").
// Run: build/release/bench/proscenium_bench --benchmark_filter=Sprite
#include "app/Callbacks.h"
#include "platform/Device.h"
#include "platform/Framework.h"
#include "platform/Image.h"
#include "scene/LuaScene.h"
#include "tests/support/HostGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

namespace {

const char* const kMain = R"(
local gravity, width, height = 500, 768, 568
local ids, xs, ys, vxs, vys, count = {}, {}, {}, {}, {}, 0

-- script: "" for sprites that run no Lua, "Bunny" for an _Update of their own.
function Build(n, script)
  local scene = NewScene("Bunnies")
  MakeActiveScene(scene)
  NewLayer("Main", scene)
  SetCameraPosition(scene, 400, 300)
  count = n
  for i = 1, n do
    local id = NewActor(script, "", scene, "Main")
    SetSprite(id, "Bunny")
    SetAnimation(id, "a")
    ids[i], xs[i], ys[i] = id, Random() * width, Random() * height / 2
    vxs[i], vys[i] = Random() * 200 - 100, Random() * 100 - 50
    SetPosition(id, xs[i], ys[i])
  end
end

local function move(i, dt)
  local x, y, vx, vy = xs[i], ys[i], vxs[i], vys[i] + gravity * dt
  x, y = x + vx * dt, y + vy * dt
  if x < 0 then x, vx = 0, -vx elseif x > width then x, vx = width, -vx end
  if y > height then y, vy = height, -vy * 0.85 elseif y < 0 then y, vy = 0, 0 end
  xs[i], ys[i], vxs[i], vys[i] = x, y, vx, vy
  return x, y
end

function Mover_Init(id) end
function Mover_Update(id, dt)
  for i = 1, count do SetPosition(ids[i], move(i, dt)) end
end

-- Each actor moves itself; its index is its id less the first id.
function Bunny_Init(id) end
function Bunny_Update(id, dt)
  local i = id - ids[1] + 1
  SetPosition(id, move(i, dt))
end
)";

// The host, a 32 x 32 animation "Bunny", and the drawing device when asked for.
struct Bunnies {
    Bunnies(int count, const char* script, bool withDevice)
        : host(std::map<std::string, std::string>{{"Resources/main.lua", kMain},
                                                  {"Resources/Sprites/Bunny/Bunny.lua",
                                                   "AddAnimation('Bunny', 'a', 1, 32, 32, 0, 0, 1)"}},
               HostGlobals::Options{.withDevice = withDevice}) {
        platform::Image bunny{32, 32, {}};
        bunny.pixels.assign(32 * 32, 0xFFFFFFFF);
        platform::SavePng(bunny, "Resources/Sprites/Bunny/a.png");
        host.Run("Build(" + std::to_string(count) + ", '" + script + "')");
    }
    HostGlobals host;
};

void PerSprite(benchmark::State& state) {
    state.counters["us_per_sprite"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The frame move of sprites that run no Lua: animation, motion, the managers' walk.
void SpriteUpdate(benchmark::State& state) {
    Bunnies bunnies(static_cast<int>(state.range(0)), "", false);
    for (auto _ : state) HostGlobals::Frame(0.015625f);
    PerSprite(state);
}

// The bunnymark's update: one global process whose _Update moves every sprite in one Lua loop.
void SpriteUpdateLuaLoop(benchmark::State& state) {
    Bunnies bunnies(static_cast<int>(state.range(0)), "", false);
    bunnies.host.Run("NewGlobalProcess('Mover', '')");
    for (auto _ : state) HostGlobals::Frame(0.015625f);
    PerSprite(state);
}

// Every actor moves itself in an _Update of its own.
void SpriteUpdatePerActor(benchmark::State& state) {
    Bunnies bunnies(static_cast<int>(state.range(0)), "Bunny", false);
    for (auto _ : state) HostGlobals::Frame(0.015625f);
    PerSprite(state);
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The layer's render up to handing the batches to the driver: collection, the draw order, the
// quads, the batching and the driver's setup of the triangles, as the time of the thread that
// issues them (the rasteriser's own threads are not counted). The end of the scene, which waits
// for the frame before, is not timed.
void SpriteDrawSubmission(benchmark::State& state) {
    Bunnies bunnies(static_cast<int>(state.range(0)), "", true);
    SetFrameRenderState();
    for (auto _ : state) {
        const double start = ThreadSeconds();
        platform::device::BeginScene();
        platform::device::Clear(0xFF000000);
        ActiveScene()->Render();
        state.SetIterationTime(ThreadSeconds() - start);
        platform::device::EndScene();
    }
    PerSprite(state);
}

#define SPRITE_COUNTS Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)
BENCHMARK(SpriteUpdate)->SPRITE_COUNTS;
BENCHMARK(SpriteUpdateLuaLoop)->SPRITE_COUNTS;
BENCHMARK(SpriteUpdatePerActor)->SPRITE_COUNTS;
BENCHMARK(SpriteDrawSubmission)->SPRITE_COUNTS->UseManualTime();

}  // namespace
