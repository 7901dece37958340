// Particle systems seen from outside: the emitter cues as listeners receive them, captured
// frames of particles at their sizes, an emitter whose followed actor is destroyed, a handler
// that destroys the layer under the update, and a simulated device reset.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace test_colors;

// After kFrameCounterLua: the scene "s" (id 3) with the layers "back" (parallax 0.5) and "main" is
// active, and the game object prints every emitter cue with the frame it came in.
const char* const kGame = R"(
s = NewScene("s")
NewLayer("back", s)
NewLayer("main", s)
SetLayerSpeed("back", s, 0.5)
MakeActiveScene(s)
for _, cue in ipairs({"ERFadeInComplete", "ERFadeOutComplete", "ERFlashComplete", "ParticleEmitterArrived"}) do
  _G["Play_" .. cue] = report(cue)
  ListenForCue(1, cue)
end
-- An emitter that makes ten still particles of one size and colour in its first update.
function Burst(ps, name, texture, x, y, size, r, g, b)
  NewParticleEmitter(ps, name, texture, 8, 8, 10)
  SetPEPos(ps, name, x, y)
  SetPEEmitRates(ps, name, 40, 40)
  SetPELifetimes(ps, name, 100, 100)
  SetPEParticleSizes(ps, name, size, size)
  SetPEColors(ps, name, r, g, b, 255, r, g, b, 255)
end
)";

CapturedRun RunParticles(const std::string& main, int frames, const std::vector<int>& capture = {},
                         bool testHost = false) {
    const fs::path game = MakeGame({{"Resources/main.lua", std::string(kFrameCounterLua) + kGame + main}});
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 4, 4, kWhite));
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Particle/white.png", 8, 8, kWhite));
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Particle/green.png", 8, 8, kGreen));
    return RunCapturing(game, frames, capture, testHost);
}

// Emitters are updated in name order; a fade of d seconds at a quarter second a frame completes in
// the frame after d has run. The system itself gets _Init and the cues it listens to, never _Update.
TEST(Particles, EmitterCuesReachListenersWithTheEmitterNameAndTheSystemId) {
    const CapturedRun captured = RunParticles(R"(
function Fx_Init(id) print("init " .. id) end
function Fx_Update(id, dt) print("update") end
function Fx_ERFlashComplete(id, name, system) print(frame .. " the system " .. id .. " heard " .. name .. " " .. system) end
ps = NewParticleSystem("Fx", "", s, "main", "fx")
ListenForCue(ps, "ERFlashComplete")
for _, name in ipairs({"path", "out", "in", "flash"}) do NewParticleEmitter(ps, name, "white", 8, 8, 10) end
SetPEEmitFadeIn(ps, "in", 0.5)
SetPEEmitFadeOut(ps, "out", 0.25)
SetPEEmitFlash(ps, "flash", 0.75)
SetPEFollowLine(ps, "path", 0.5, 10, 10)
)",
                                              5);
    EXPECT_EQ(captured.run.exitCode, 0);
    EXPECT_EQ(captured.run.err, "");
    EXPECT_EQ(captured.run.out,
              "init 4\n"
              "2 ERFadeOutComplete out 4\n"
              "3 ERFadeInComplete in 4\n"
              "3 ParticleEmitterArrived path 4\n"
              "4 ERFlashComplete flash 4\n"
              "4 the system 4 heard flash 4\n");
}

// With the camera at (100, 0) the main layer's view starts at (-300, -300) and the back layer's,
// at half speed, at (-350, -300). A point of size s covers the pixel centres from s/2 before it to
// just short of s/2 after it; 100 is drawn as 64.
TEST(Particles, ParticlesAreDrawnAtTheirSizeUpToSixtyFourPixelsOnTheirLayersView) {
    const CapturedRun captured = RunParticles(R"(
SetCameraPosition(s, 100, 0)
local small = NewParticleSystem("", "", s, "main", "small")
Burst(small, "e", "white", -100, -100, 10, 255, 0, 0)
local big = NewParticleSystem("", "", s, "main", "big")
Burst(big, "e", "white", 200, 0, 100, 0, 255, 0)
local far = NewParticleSystem("", "", s, "back", "far")
Burst(far, "e", "white", 0, 200, 20, 0, 0, 255)
)",
                                              2, {2});
    ASSERT_EQ(captured.run.exitCode, 0);
    EXPECT_EQ(captured.run.err, "");
    struct Pixel {
        int x, y;
        uint32_t color;
    };
    const Pixel expected[] = {
        {195, 195, kRed},   {204, 204, kRed},   {194, 200, kBlack}, {205, 200, kBlack},
        {200, 194, kBlack}, {200, 205, kBlack}, {468, 268, kGreen}, {531, 331, kGreen},
        {467, 300, kBlack}, {532, 300, kBlack}, {500, 267, kBlack}, {500, 332, kBlack},
        {340, 490, kBlue},  {359, 509, kBlue},  {339, 500, kBlack}, {360, 500, kBlack},
    };
    for (const Pixel& p : expected) EXPECT_EQ(PixelAt(captured, 2, p.x, p.y), p.color) << p.x << ", " << p.y;
}

// The actor moves 10 units a frame; destroyed in frame 3, before its layer moves it again, it
// leaves the emitter where frame 2 put it, and the emitter goes on emitting there.
TEST(Particles, AnEmitterWhoseActorIsDestroyedStaysWhereItLastFollowedIt) {
    const CapturedRun captured = RunParticles(R"(
AddAnimation("Box", "a", 1, 8, 8, 4, 8, 0)
actor = NewActor("", "", s, "main")
SetSprite(actor, "Box")
SetAnimation(actor, "a")
SetVisible(actor, false)
SetPosition(actor, 0, 0)
SetVelocity(actor, 40, 0)
ps = NewParticleSystem("", "", s, "main", "fx")
Burst(ps, "e", "white", 0, 0, 4, 255, 255, 255)
SetPEEmitRates(ps, "e", 4, 4)
SetPEFollowActor(ps, "e", actor, 0, 4)  -- half the 8-pixel strip above the hotspot, 4 below it
at = {[3] = function() DestroyActor(actor) end}
)",
                                              6, {6});
    ASSERT_EQ(captured.run.exitCode, 0);
    EXPECT_EQ(captured.run.err, "");
    EXPECT_EQ(PixelAt(captured, 6, 410, 300), kWhite);
    EXPECT_EQ(PixelAt(captured, 6, 420, 300), kWhite);
    EXPECT_EQ(PixelAt(captured, 6, 430, 300), kBlack);
}

// The handler retires the layer while its system's update stands on the emitter: the emitter's
// update finishes, the system's later emitter is not updated, and everything is freed at the
// frame's end (the sanitizer build checks the last part).
TEST(Particles, AHandlerMayDestroyTheLayerUnderTheUpdate) {
    const CapturedRun captured = RunParticles(R"(
ps = NewParticleSystem("", "", s, "main", "fx")
Burst(ps, "a", "white", 100, 0, 4, 255, 255, 255)
Burst(ps, "z", "white", 100, 0, 4, 255, 255, 255)
SetPEEmitFadeOut(ps, "a", 0)
SetPEEmitFadeIn(ps, "z", 0)
local other = NewParticleSystem("", "", s, "back", "other")
Burst(other, "e", "white", 0, 0, 4, 255, 255, 255)
function Play_ERFadeOutComplete(id, name, system)
  print(frame .. " " .. name .. " out")
  DestroyLayer("main", s)
  SetPEEmitRates(system, name, 1, 1)  -- the system is gone: nothing
end
at = {[3] = function() SetPEEmitFlash(other, "e", 0.25) end}
)",
                                              5, {5});
    ASSERT_EQ(captured.run.exitCode, 0);
    EXPECT_EQ(captured.run.err, "");
    EXPECT_EQ(captured.run.out, "1 a out\n4 ERFlashComplete e 5\n");
    EXPECT_EQ(PixelAt(captured, 5, 400, 300), kWhite);  // the back layer's particles
    EXPECT_EQ(PixelAt(captured, 5, 500, 300), kBlack);  // the main layer's went with it
}

// A reset drops every live particle and reloads each emitter's texture: one that fails ("missing"
// comes first by name) leaves the later ones working. Frame 1 shows the green texture, frame 2
// nothing (the reset and no emission), frame 3 the new particles with the reloaded texture.
TEST(Particles, ADeviceResetDropsLiveParticlesAndReloadsWhatItCan) {
    const CapturedRun captured = RunParticles(R"(
ps = NewParticleSystem("", "", s, "main", "fx")
Burst(ps, "a", "missing", -100, 0, 8, 255, 255, 255)
Burst(ps, "b", "green", 0, 0, 8, 255, 255, 255)
at = {
  [2] = function() TestSimulateDeviceReset(); SetPEEmitFadeDisabled(ps, "b", false) end,
  [3] = function() SetPEEmitFadeDisabled(ps, "b", true) end,
}
)",
                                              3, {1, 2, 3}, true);
    ASSERT_EQ(captured.run.exitCode, 0);
    const std::string box = "[Error] Particle Texture did not load properly!\n";
    EXPECT_EQ(captured.run.err, box + box);
    EXPECT_EQ(PixelAt(captured, 1, 400, 300), kGreen);
    EXPECT_EQ(PixelAt(captured, 2, 400, 300), kBlack);
    EXPECT_EQ(PixelAt(captured, 3, 400, 300), kGreen);
    EXPECT_EQ(PixelAt(captured, 3, 300, 300), kBlack);  // no buffer without its texture
}

}  // namespace
