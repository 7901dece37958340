// The hot paths of a playable world: the collision dispatch of one layer, and a whole frame of
// actors that each move in their own Lua _Update, split into update, collisions and render.
// Run: build/release/bench/proscenium_bench --benchmark_filter='Collision|Frame'
#include "app/Callbacks.h"
#include "platform/Device.h"
#include "platform/Framework.h"
#include "platform/Image.h"
#include "regions/Region.h"
#include "scene/Layer.h"
#include "scene/LuaActor.h"
#include "scene/LuaScene.h"
#include "scene/ResourceCache.h"
#include "script/CueManager.h"
#include "script/Graveyard.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

namespace {

const char* const kMain = R"(
hits = 0
function Mover_Init(id) end
function Mover_Update(id, dt) local x, y = GetPosition(id); SetPosition(id, x + 1, y) end
function Mover_ActorCollision(id, other, number, x, y, nx, ny) hits = hits + 1 end
)";

const SpriteDefinitions kDot = {{"Dot", {{"a", SpriteDef{1, 8, 8, 4, 8, {1}}}}}};

// A game folder, the script host, one active scene with one layer; the drawing device on demand.
struct World {
    explicit World(bool withDevice)
        : host(std::map<std::string, std::string>{{"Resources/main.lua", kMain},
                                                  {"Resources/Sprites/Dot/readme.txt", ""}},
               HostGlobals::Options{.withDevice = withDevice}) {
        platform::Image dot{8, 8, {}};
        dot.pixels.assign(64, 0xFFFFFFFF);
        platform::SavePng(dot, "Resources/Sprites/Dot/a.png");
        scene = new LuaScene;
        TheScriptManager->Register(scene);
        ThePlay->activeScene = scene->id;
        layer = scene->AddLayer("main");
    }

    // An actor with a 10 x 10 region, its hotspot somewhere in a square of `side` units.
    int AddActor(float x, float y, bool listening) {
        auto* actor = new LuaActor("Mover", "");
        TheScriptManager->Register(actor);
        layer->actors.ids.insert(actor->id);
        actor->SetSprite("Dot", kDot);
        actor->SetPositionXY(x, y);
        actor->region = new Region("Boundary", "Boundary", actor->id, 0);
        for (const Vector point : {Vector{-5, -5, 0}, Vector{5, -5, 0}, Vector{5, 5, 0}, Vector{-5, 5, 0}})
            actor->region->AddPoint(point);
        actor->region->active = true;
        actor->region->Move(actor->HotspotPosition());
        if (listening) TheCueManager->ListenForCue("ActorCollision", actor->id);
        return actor->id;
    }

    // Spread so that an actor overlaps a neighbour now and then, as in a game.
    void Populate(int count, int listeners) {
        const float side = 12.0f * static_cast<float>(std::sqrt(static_cast<double>(count))) * 2;
        std::srand(7);
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(std::rand() % 32768) / 32768.0f * side;
            const float y = static_cast<float>(std::rand() % 32768) / 32768.0f * side;
            AddActor(x, y, i < listeners);
        }
    }

    HostGlobals host;
    LuaScene* scene = nullptr;
    Layer* layer = nullptr;
};

double Milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// N listening actors against N more on the same layer: each listener is tested against 2N - 1.
void CollisionDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(false);
    world.Populate(2 * n, n);
    for (auto _ : state) world.layer->Update(0.016f);
    state.counters["pairs/frame"] = static_cast<double>(n) * (2 * n - 1);
}
BENCHMARK(CollisionDispatch)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One frame of N moving actors, a tenth of them listening: the managers' update with every
// _Update, the collision passes, and the layer's drawing, each in milliseconds per frame.
void WholeFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(true);
    world.Populate(n, n / 10);
    double update = 0, collisions = 0, render = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        world.layer->props.Update(0.016f);
        world.layer->actors.Update(0.016f);
        const auto moved = std::chrono::steady_clock::now();
        world.layer->Update(0.016f);
        const auto collided = std::chrono::steady_clock::now();
        platform::device::BeginScene();
        platform::device::Clear(0xFF000000);
        world.scene->Render();
        platform::device::EndScene();
        const auto drawn = std::chrono::steady_clock::now();
        FreeBuried();
        TheCueManager->ApplyPendingIgnores();
        update += Milliseconds(moved - start);
        collisions += Milliseconds(collided - moved);
        render += Milliseconds(drawn - collided);
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["update_ms"] = benchmark::Counter(update, average);
    state.counters["collisions_ms"] = benchmark::Counter(collisions, average);
    state.counters["render_ms"] = benchmark::Counter(render, average);
}
BENCHMARK(WholeFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
