// N emitters of 1000 particles each at their steady state (as many born as die each frame, the
// pools nearly full): the emitters' update, and the submission of their point sprites, in
// milliseconds per frame.
// Run: build/release/bench/proscenium_bench --benchmark_filter='Particle'
#include "app/Callbacks.h"
#include "particles/ParticleEmitter.h"
#include "platform/Device.h"
#include "platform/Image.h"
#include "scene/Camera.h"
#include "tests/support/HostGlobals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

unsigned gSubmitted = 0;

// What the emitters hand over, counted: the submission without the device.
void Count(const platform::PointSprite*, unsigned count) { gSubmitted += count; }

// The host with the particle image (and the drawing device when asked for), and N emitters spread
// over the view, run for 3 s of game time so their pools are as full as they stay.
struct Fountains {
    Fountains(int emitters, bool withDevice)
        : host({}, HostGlobals::Options{.runScripts = false, .withDevice = withDevice}) {
        std::filesystem::create_directories("Resources/Sprites/Particle");
        const platform::Image dot{8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF)};
        platform::SavePng(dot, "Resources/Sprites/Particle/dot.png");
        if (withDevice) SetFrameRenderState();
        for (int i = 0; i < emitters; ++i) {
            auto emitter = std::make_unique<ParticleEmitter>(0, "e", "dot", 8, 8, 1000);
            emitter->position = {static_cast<float>(i % 10) * 80 - 360, static_cast<float>(i / 10 % 10) * 60 - 270, 0};
            emitter->rateMin = 700;  // lifetimes of 1 or 2 s: the pool fills and then stays nearly full
            emitter->rateMax = 800;
            emitter->lifetimeMin = 1;
            emitter->lifetimeMax = 3;
            emitter->sizeMin = 2;
            emitter->sizeMax = 9;
            emitter->velocityMin = {-60, -90, 0};
            emitter->velocityMax = {60, 0, 0};
            emitter->gravity = {0, 40, 0};
            emitter->colorMin = {100, 100, 100, 128};
            emitter->colorMax = {255, 255, 255, 255};
            emitter->particleFadeMode = ParticleFadeMode::FadeOut;
            all.push_back(std::move(emitter));
        }
        for (int frame = 0; frame < 180; ++frame) Update();
        camera.viewOrigin = {-400, -300, 0};
    }
    void Update() {
        for (auto& emitter : all) emitter->Update(kFrame);
    }
    void Render(PointSpriteDraw draw) {
        for (auto& emitter : all) emitter->Render(camera, draw);
    }
    double Live() const {
        double live = 0;
        for (const auto& emitter : all) live += emitter->pool.LiveCount();
        return live;
    }

    HostGlobals host;  // first made, last gone: the emitters' textures go while the device exists
    std::vector<std::unique_ptr<ParticleEmitter>> all;
    Camera camera;
};

double Milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// The update of every emitter, and the submission of its visible particles to a counter.
void ParticleFrame(benchmark::State& state) {
    Fountains fountains(static_cast<int>(state.range(0)), false);
    double update = 0, submit = 0, live = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fountains.Update();
        const auto updated = std::chrono::steady_clock::now();
        gSubmitted = 0;
        fountains.Render(Count);
        const auto submitted = std::chrono::steady_clock::now();
        update += Milliseconds(updated - start);
        submit += Milliseconds(submitted - updated);
        live += fountains.Live();
    }
    const auto average = benchmark::Counter::kAvgIterations;
    state.counters["update_ms"] = benchmark::Counter(update, average);
    state.counters["submit_ms"] = benchmark::Counter(submit, average);
    state.counters["live"] = benchmark::Counter(live, average);
    state.counters["sprites"] = gSubmitted;
}
BENCHMARK(ParticleFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The same sprites handed to the drawing device: one draw call per batch, timed up to the flush
// that hands the frame to the driver, so Mesa's vertex stage is in it but not its rasteriser.
void ParticleDraw(benchmark::State& state) {
    Fountains fountains(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        fountains.Render(platform::device::DrawPointSprites);
        platform::device::EndScene();
    }
    state.counters["live"] = fountains.Live();
}
BENCHMARK(ParticleDraw)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
