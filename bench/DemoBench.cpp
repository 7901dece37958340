// A whole frame of the demo game as the program runs it: the frame move (global processes, the
// active scene's layers with their collision passes, the camera) and the frame render.
// Run: build/release/bench/proscenium_bench --benchmark_filter=DemoFrame
#include "app/Application.h"
#include "app/Callbacks.h"
#include "app/Globals.h"
#include "platform/Framework.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr float kFrameSeconds = 0.015625f;
// Past the title and the camera's travel: the hero walks the level by itself from here on.
constexpr int kWarmUpFrames = 400;

double Milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// The demo folder of this source tree, so the benchmark runs the content the README shows.
std::filesystem::path DemoFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" / "demo";
}

bool StartDemo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    InitGlobals();
    platform::SetCallbacks(EngineCallbacks());
    char name[] = "proscenium_bench";
    char quiet[] = "-noerrormsgboxes";
    char* argv[] = {name, quiet, nullptr};
    return InitApp(2, argv);
}

void DemoFrame(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(DemoFolder());
    if (StartDemo()) {
        double time = 0;
        for (int frame = 0; frame < kWarmUpFrames; ++frame, time += kFrameSeconds) {
            OnFrameMove(time, kFrameSeconds);
            OnFrameRender(time, kFrameSeconds);
        }
        double update = 0, render = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            OnFrameMove(time, kFrameSeconds);
            const auto moved = std::chrono::steady_clock::now();
            OnFrameRender(time, kFrameSeconds);
            const auto drawn = std::chrono::steady_clock::now();
            time += kFrameSeconds;
            update += Milliseconds(moved - start);
            render += Milliseconds(drawn - moved);
        }
        const auto average = benchmark::Counter::kAvgIterations;
        state.counters["update_ms"] = benchmark::Counter(update, average);
        state.counters["render_ms"] = benchmark::Counter(render, average);
    } else {
        state.SkipWithError("the demo did not start");
    }
    platform::Shutdown(0);
    ShutdownGlobals();
    std::filesystem::current_path(previous);
}
// A fixed count, so the demo starts once: a second start in one process would hand the game object
// another id than 1, and the demo's cue subscriptions on id 1 would miss it.
BENCHMARK(DemoFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
