// A dialog of the GUI toolkit in the real program: its static text in "Arial" 14 inside its box
// and its picture at its place in a captured frame, before and after a device loss.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace test_colors;

uint32_t At(const platform::Image& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

TEST(Gui, ADialogShowsItsStaticTextAndPictureAtTheirPlaces) {
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
local scene = NewScene("World")
MakeActiveScene(scene)
TestShowDialog(200, 150, "Caption", "Hello, dialog", "Resources\\Gui\\Green.png")
frame = 0
function Pulse_Init(id) end
function Pulse_Update(id, dt)
  frame = frame + 1
  if frame == 2 then TestSimulateDeviceReset() end
end
NewGlobalProcess("Pulse", "")
)"}});
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Gui/Green.png", 64, 64, kGreen));
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    const std::filesystem::path shots = game / "shots";
    GameOptions options;
    options.frames = 3;
    options.testHost = true;
    options.env["PROSCENIUM_CAPTURE"] = "1,3:" + shots.string();
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    for (const char* name : {"frame-1.png", "frame-3.png"}) {
        SCOPED_TRACE(name);
        const std::optional<platform::Image> frame = platform::LoadImage((shots / name).string());
        ASSERT_TRUE(frame);
        // The picture fills exactly {210, 190, 274, 254}.
        for (int y = 189; y <= 254; ++y)
            for (int x = 209; x <= 274; ++x) {
                const bool inside = x >= 210 && x < 274 && y >= 190 && y < 254;
                ASSERT_EQ(At(*frame, x, y), inside ? kGreen : kBlack) << x << "," << y;
            }
        // The text lies in its box {210, 160, 410, 184} (its shadow one pixel beyond), centred.
        int left = 800, right = 0, top = 600, bottom = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                if (At(*frame, x, y) == kBlack || (x >= 210 && x < 274 && y >= 190 && y < 254)) continue;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        EXPECT_GE(left, 210);
        EXPECT_LE(right, 411);
        EXPECT_GE(top, 160);
        EXPECT_LE(bottom, 185);
        EXPECT_GT(right - left, 60);
        EXPECT_NEAR((left + right) / 2.0, 310, 4);
        // No caption is drawn above the dialog.
        EXPECT_EQ(At(*frame, 205, 145), kBlack);
    }
}

}  // namespace
