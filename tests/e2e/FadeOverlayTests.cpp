// Fades, flashes and overlays of a scene, seen through captured frames at exact frame times, and
// the cues that end them, counted by frame.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace test_colors;

// The game object prints each fade cue with the frame it came in (kFrameCounterLua); scenes made
// afterwards take ids from 3 on.
const std::string kFrameCounter = std::string(kFrameCounterLua) + R"(
for _, cue in ipairs({"FadeInComplete", "FadeOutComplete", "FlashComplete", "SceneChanged"}) do
  _G["Play_" .. cue] = report(cue)
  ListenForCue(1, cue)
end
)";

// The white overlay lies under the fade quad, so the quad's alpha shows as what it leaves of white.
const char* const kWhiteScene =
    "s = NewScene('s')\nMakeActiveScene(s)\nSetOverlay(s, 'white')\nOverlayEnabled(s, true)\n";

// Overlays "default" (white, as a game ships it), "white" and "red", each smaller than the view:
// they are stretched over all of it.
fs::path OverlayGame(const std::string& main) {
    const fs::path game = MakeGame({{"Resources/main.lua", kFrameCounter + main}});
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 4, 4, kWhite));
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/white.png", 8, 6, kWhite));
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/red.png", 16, 12, kRed));
    return game;
}

constexpr uint32_t Grey(uint32_t level) { return 0xFF000000 | level << 16 | level << 8 | level; }

struct FrameColors {
    const char* what;
    std::string main;
    std::string out;
    std::map<int, uint32_t> colors;  // by frame, the same at the centre and at both far corners
    int frames = 6;
};

void ExpectFrames(const FrameColors& c, bool testHost = false, const std::string& err = "") {
    SCOPED_TRACE(c.what);
    std::vector<int> frames;
    for (const auto& entry : c.colors) frames.push_back(entry.first);
    const CapturedRun captured = RunCapturing(OverlayGame(c.main), c.frames, frames, testHost);
    EXPECT_EQ(captured.run.exitCode, 0);
    EXPECT_EQ(captured.run.err, err);
    EXPECT_EQ(captured.run.out, c.out);
    for (const auto& [frame, color] : c.colors)
        for (const auto& [x, y] : {std::pair{400, 300}, std::pair{0, 0}, std::pair{799, 599}})
            EXPECT_EQ(PixelAt(captured, frame, x, y), color) << "frame " << frame << " at " << x << ", " << y;
}

TEST(Fades, AlphaStepsAndCompletionFramesAtAQuarterSecond) {
    const std::string white = kWhiteScene;
    const std::string changed = "0 SceneChanged 0 3\n";
    const FrameColors cases[] = {
        // Alpha 255, 191, 127, 63 over white, then hidden in the frame that shouts.
        {"fade in from black",
         white + "SceneFadeIn(s, 1)\n",
         changed + "5 FadeInComplete\n",
         {{1, Grey(0)}, {2, Grey(64)}, {3, Grey(128)}, {4, Grey(192)}, {5, kWhite}}},
        {"fade in from red with five arguments; 256 is 0",
         white + "SceneFadeIn(s, 1, 255, 0, 256)\n",
         changed + "5 FadeInComplete\n",
         {{1, kRed}, {2, 0xFFFF4040}, {5, kWhite}}},
        {"four arguments fade in from black",
         white + "SceneFadeIn(s, 1, 255, 0)\n",
         changed + "5 FadeInComplete\n",
         {{1, Grey(0)}, {2, Grey(64)}}},
        // Red, blue, green: (0, 255, 0) is blue. Alpha 0, 63, 127, 191, then 255 to stay.
        {"fade out to blue, then it stays",
         white + "SceneFadeOut(1, 0, 255, 0)\n",
         changed + "5 FadeOutComplete\n",
         {{1, kWhite}, {2, 0xFFC0C0FF}, {3, 0xFF8080FF}, {4, 0xFF4040FF}, {5, kBlue}, {6, kBlue}}},
        {"fade out to green, -1 being 255",
         white + "SceneFadeOut(1, 0, 0, -1)\n",
         changed + "5 FadeOutComplete\n",
         {{5, 0xFF00FF00}}},
        // Rising to the middle (0, 127, 255), falling after it (128), then transparent and hidden.
        {"flash",
         white + "SceneFlash(1, 0, 255, 0)\n",
         changed + "5 FlashComplete\n",
         {{1, kWhite}, {2, 0xFF8080FF}, {3, kBlue}, {4, 0xFF7F7FFF}, {5, kWhite}, {6, kWhite}}},
        {"a flash replaces a fade out that covers the view",
         white + "SceneFadeOut(0)\nat = {[2] = function() SceneFlash(0.5) end}\n",
         changed + "1 FadeOutComplete\n4 FlashComplete\n",
         {{1, kBlack}, {2, kWhite}, {3, kBlack}, {4, kWhite}}},
        {"a duration of 0 ends in the next update",
         white + "SceneFadeOut(0)\n",
         changed + "1 FadeOutComplete\n",
         {{1, kBlack}, {2, kBlack}}},
        {"a negative duration too", white + "SceneFlash(-3)\n", changed + "1 FlashComplete\n", {{1, kWhite}}},
        // Global processes run before the scene: the fade advances in the same frame.
        {"started by a global process",
         white + "at = {[2] = function() SceneFadeIn(s, 0.5) end}\n",
         changed + "4 FadeInComplete\n",
         {{1, kWhite}, {2, kBlack}, {3, Grey(128)}, {4, kWhite}}},
        // A scene process runs after the quads: shown at once with the black the quad was built
        // with, first advanced in the next frame.
        {"started by a scene process",
         white + "function Start_Init() end\nfunction Start_Update() if frame == 2 then SceneFadeIn(s, 0.5) end end\n"
                 "NewSceneProcess('Start', '', s)\n",
         changed + "5 FadeInComplete\n",
         {{2, kBlack}, {3, kBlack}, {4, Grey(128)}, {5, kWhite}}},
        // A dormant scene's fade does not advance; it runs once the scene is active.
        {"a fade on a dormant scene waits",
         white + "d = NewScene('d')\nSceneFadeIn(d, 0.25)\nat = {[3] = function() MakeActiveScene(d) end}\n",
         changed + "3 SceneChanged 3 4\n4 FadeInComplete\n",
         {{2, kWhite}, {3, kBlack}, {4, kBlack}}},
        // Without a scene, or with a scene id that names something else, nothing starts.
        {"misses start nothing",
         "SceneFadeOut(0)\nSceneFlash(0)\ns = NewScene('s')\nSceneFadeIn(2, 0)\nSceneFadeIn(99, 0)\nSceneFadeIn(nil, "
         "0)\n"
         "MakeActiveScene(2)\nSceneFadeOut(0)\nSceneFlash(0)\nMakeActiveScene(s)\nSceneFadeIn(s)\nSceneFadeIn(s, 0 / "
         "0)\n"
         "SceneFadeOut('x')\nSceneFlash(nil)\nOverlayEnabled(s, true)\n",
         "0 SceneChanged 0 2\n0 SceneChanged 2 3\n",
         {{1, kWhite}, {2, kWhite}}},
    };
    for (const FrameColors& c : cases) ExpectFrames(c);
}

TEST(Fades, OutThenSceneChangeInTheHandlerThenIn) {
    const std::string main = R"(
a = NewScene("a")
b = NewScene("b")
for _, scene in ipairs({a, b}) do SetOverlay(scene, "white") OverlayEnabled(scene, true) end
MakeActiveScene(a)
SceneFadeOut(0.5)
function Play_FadeOutComplete(id)
  print(frame .. " FadeOutComplete")
  MakeActiveScene(b)
  SceneFadeIn(b, 0.5)
end
)";
    // Frame 3 draws b at once, its quad shown with the opaque black it was built with; b's fade
    // advances from frame 4 on, at full alpha first.
    ExpectFrames({"fade out, switch, fade in",
                  main,
                  "0 SceneChanged 0 3\n3 FadeOutComplete\n3 SceneChanged 3 4\n6 FadeInComplete\n",
                  {{1, kWhite}, {2, Grey(128)}, {3, kBlack}, {4, kBlack}, {5, Grey(128)}, {6, kWhite}},
                  7});
}

TEST(Fades, SceneChangedCarriesThePreviousAndTheNewId) {
    const std::string main = R"(
a = NewScene("a")
b = NewScene("b")
MakeActiveScene(a)
MakeActiveScene(a)
MakeActiveScene(b)
MakeActiveScene(77)
MakeActiveScene(0 / 0)
print(GetActiveScene())
)";
    ExpectFrames({"ids",
                  main,
                  "0 SceneChanged 0 3\n0 SceneChanged 3 3\n0 SceneChanged 3 4\n0 SceneChanged 4 77\n"
                  "0 SceneChanged 77 0\n0\n",
                  {},
                  1});
}

TEST(Fades, ASceneThatLostItsNameStillFadesAndIsDestroyedWithoutTheNewName) {
    // The older "x" is active, reachable by id only; destroying it leaves the newer scene's name.
    const std::string main = R"(
old = NewScene("x")
new = NewScene("x")
print(SceneID("x") == new)
SetOverlay(old, "white")
OverlayEnabled(old, true)
MakeActiveScene(old)
SceneFadeIn(old, 0.25)
at = {[3] = function() DestroyScene(old) print(frame .. " " .. tostring(SceneID("x") == new) .. " " .. tostring(GetActiveScene() == old)) end}
)";
    ExpectFrames({"older scene",
                  main,
                  "true\n0 SceneChanged 0 3\n2 FadeInComplete\n3 true true\n",
                  {{1, kBlack}, {2, kWhite}, {3, kBlack}},
                  4});
}

TEST(Overlays, OnAndOffByPixel) {
    const std::string main = R"(
s = NewScene("s")
MakeActiveScene(s)
SetOverlay(s, "red")
OverlayEnabled(s, true)
at = {
  [2] = function() OverlayEnabled(s, false) end,
  [3] = function() OverlayEnabled(s, 1) end,
  [4] = function() OverlayEnabled(s) end,
  [5] = function() OverlayEnabled(s, true) SetOverlay(s, nil) SetOverlay(99, "white") OverlayEnabled(99, false) end,
}
)";
    ExpectFrames({"enabled, disabled, truthy, nil",
                  main,
                  "0 SceneChanged 0 3\n",
                  {{1, kRed}, {2, kBlack}, {3, kRed}, {4, kBlack}, {5, kRed}}});
    // Never given an overlay name, the scene shows "default" (white here), opaque.
    ExpectFrames({"default",
                  "s = NewScene('s')\nMakeActiveScene(s)\nOverlayEnabled(s, true)\n",
                  "0 SceneChanged 0 3\n",
                  {{1, kWhite}}});
}

TEST(Overlays, AMissingImageIsReportedOnceAndFadesStillRun) {
    // The overlay is asked for at the first render, enabled or not; its fades send their cues.
    const std::string main = R"(
s = NewScene("s")
MakeActiveScene(s)
SetOverlay(s, "ghost")
at = {[3] = function() OverlayEnabled(s, true) SceneFlash(0) end}
)";
    ExpectFrames({"ghost", main, "0 SceneChanged 0 3\n3 FlashComplete\n", {{3, kBlack}}}, false,
                 "[Error] Overlay not found!\n");
}

TEST(Overlays, SurviveASimulatedDeviceLoss) {
    // Lost and reset in frame 2 before the render: the red overlay comes back at its next draw. A
    // missing image is reported again after a loss, since the loss forgets it.
    const std::string main = R"(
s = NewScene("s")
MakeActiveScene(s)
SetOverlay(s, "red")
OverlayEnabled(s, true)
at = {
  [2] = function() TestSimulateDeviceReset() end,
  [3] = function() SetOverlay(s, "ghost") end,
  [4] = function() TestSimulateDeviceReset() end,
  [6] = function() SetOverlay(s, "red") SceneFadeOut(0.5) TestSimulateDeviceReset() end,
}
)";
    ExpectFrames({"device loss",
                  main,
                  "0 SceneChanged 0 3\n8 FadeOutComplete\n",
                  {{1, kRed}, {2, kRed}, {3, kBlack}, {5, kBlack}, {6, kRed}, {7, 0xFF800000}, {8, kBlack}},
                  8},
                 true, "[Error] Overlay not found!\n[Error] Overlay not found!\n");
}

TEST(Fades, ACompletionHandlerMayDestroyItsScene) {
    // Each handler destroys the scene whose quad shouted; nothing of that scene runs afterwards (its
    // process ticks no more), and the game goes on without an active scene. Run it under the
    // sanitizer build too: the scene's memory must outlive the shout.
    const std::string main = R"(
function Tick_Init() end
function Tick_Update() print(frame .. " tick") end
function destroy(name) return function() print(frame .. " " .. name) DestroyScene(GetActiveScene()) end end
function start(fade) return function()
  s = NewScene("s")
  NewSceneProcess("Tick", "", s)
  MakeActiveScene(s)
  fade(s)
end end
Play_FadeInComplete = destroy("FadeInComplete")
Play_FadeOutComplete = destroy("FadeOutComplete")
Play_FlashComplete = destroy("FlashComplete")
function Play_SceneChanged() end
-- The destroyed scene listens too, after the game object: it is no longer reached.
function _FadeInComplete() print(frame .. " scene heard it") end
at = {
  [1] = start(function(s) SceneFadeIn(s, 0.25) ListenForCue(s, "FadeInComplete") end),
  [3] = start(function() SceneFadeOut(0) end),
  [5] = start(function() SceneFlash(0) end),
}
)";
    ExpectFrames({"destroyed in handlers",
                  main,
                  "1 tick\n2 FadeInComplete\n3 FadeOutComplete\n5 FlashComplete\n",
                  {{2, kBlack}, {6, kBlack}},
                  7});
}

}  // namespace
