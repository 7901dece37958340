// The first game of docs/guide.md, driven by posted arrow keys: it must run without a box, walk
// its hero through the gates under a following camera and count them in the screen's corner.
#include "tests/e2e/GameRun.h"

#include "platform/Image.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Right held from frame 1 to frame 20 (auto-repeats included), then Left from frame 20 to 24.
// A sprite-definition script runs before main.lua, so the game itself stays as it ships.
const char* const kKeyDriver = R"(
local frame = 0
function TestKeys_Init() end
function TestKeys_Update()
  frame = frame + 1
  if frame == 1 then TestPostMessage(0x100, 0x27, 0x014D0001) end
  if frame > 1 and frame < 20 then TestPostMessage(0x100, 0x27, 0x414D0001) end
  if frame == 20 then
    TestPostMessage(0x101, 0x27, 0xC14D0001)
    TestPostMessage(0x100, 0x25, 0x014B0001)
  end
  if frame == 24 then TestPostMessage(0x101, 0x25, 0xC14B0001) end
end
NewGlobalProcess("TestKeys", "")
)";

uint32_t PixelAt(const platform::Image& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x] | 0xFF000000u;
}

TEST(FirstGame, ArrowKeysWalkTheHeroThroughGatesUnderAFollowingCamera) {
    const fs::path folder = MakeGame({{"Resources/Sprites/TestKeys/TestKeys.lua", kKeyDriver}});
    fs::copy(fs::path(EXAMPLES_DIR) / "first-game", folder, fs::copy_options::recursive);
    GameOptions options;
    options.frames = 30;
    options.testHost = true;
    options.env["PROSCENIUM_CAPTURE"] = "3,22:.";
    const GameRun run = RunGame(folder, options);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // 40 units a frame from frame 3 to frame 20: gates 1 to 3 (x 240, 480, 720), each counted once
    // although its cue comes every frame the hero overlaps it; the walk back crosses no new gate.
    EXPECT_EQ(run.out,
              "First game: walk with the arrow keys\n"
              "through gate1, score 1\n"
              "through gate2, score 2\n"
              "through gate3, score 3\n");

    const auto before = platform::LoadImage((run.folder / "frame-3.png").string());
    const auto after = platform::LoadImage((run.folder / "frame-22.png").string());
    ASSERT_TRUE(before && after);
    // The hud layer ignores the camera: its third digit sits at screen x 40 to 56 and shows "0",
    // then "3", whose left column is dark in its second row (screen pixel 43, 15).
    EXPECT_EQ(PixelAt(*before, 43, 15), test_colors::kWhite);
    EXPECT_EQ(PixelAt(*after, 43, 15), test_colors::kBlack);
    // The hero walked 720 units and is still drawn in the middle: its shirt, the feet on screen
    // y 332 (the camera raised by half the 64-row strip).
    for (const auto* frame : {&*before, &*after}) EXPECT_EQ(PixelAt(*frame, 400, 318), 0xFF2878E6u);

    fs::remove_all(folder);
    if (!HasFailure()) fs::remove_all(run.folder);
}

}  // namespace
