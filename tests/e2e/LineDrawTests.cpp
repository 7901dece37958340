// The lines of a layer in captured frames: where they land with the camera moved and a layer's
// parallax, their colours, what changing and removing them does, that they cover the layer's
// sprites, and that the layer order decides which line is on top.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace test_colors;

// The camera looks at (200, 100). On "near" (parallax 1) a scene point shows at itself + (200, 200);
// on "far" (parallax 0.5) at itself + (300, 250); "A" and "B" are like "near".
const char* const kMain = R"(
nan = 0 / 0
function Square_Init(id) SetSprite(id, "Square") end
function Square_Update(id, dt) end
scene = NewScene("World")
for _, name in ipairs({"near", "far", "cleared", "A", "B"}) do NewLayer(name, scene) end
SendLayerToBack("far", scene)
SetLayerSpeed("far", scene, 0.5)
MakeActiveScene(scene)
SetCameraPosition(200, 100)

AddLayerLine(scene, "near", "red", 1, 0, 0, 1, 1, 0, 0, 100, 0)
AddLayerLine(scene, "near", "red", 0, 0, 1, 1, 1, 0, 10, 100, 10)           -- the name is taken
AddLayerLine(scene, "near", "clamped", 2, -1, 0.5, 1, 1, 0, 20, 100, 20)
AddLayerLine(scene, "near", "three", 1, 1, 1, 1, 1, 0, 40, 100, 40, 100, 140)
AddLayerLine(scene, "near", "one", 1, 1, 1, 1, 1, 0, 60, 100)               -- one point: 100 is unpaired
AddLayerLine(scene, "near", "one", 1, 1, 1, 1, 1, 0, 60, 100, 60)
ChangeLayerLineEnd(scene, "near", "one", 100, 60)
AddLayerLine(scene, "near", "empty", 1, 1, 1, 1, 1)
ChangeLayerLineEnd(scene, "near", "empty", 100, 60)
ChangeLayerLine(scene, "near", "empty", 0, 60, 100, 60)
AddLayerLine(scene, "near", "moved", 0, 1, 1, 1, 1, 0, 80, 10, 80)
ChangeLayerLineEnd(scene, "near", "moved", 100, 80)
ChangeLayerLineEnd(scene, "near", "moved", nan, 80)
AddLayerLine(scene, "near", "changed", 1, 1, 0, 1, 1, 0, 0, 0, 0)
ChangeLayerLine(scene, "near", "changed", 0, 100, 100, 100, 5, 5, 7, 7)     -- pairs beyond the two points
AddLayerLine(scene, "near", "partial", 1, 0, 1, 1, 1, 0, 120, 100, 120)
ChangeLayerLine(scene, "near", "partial", -50, 120)                         -- the first point only
AddLayerLine(scene, "near", "removed", 1, 1, 1, 1, 1, 0, 140, 100, 140)
RemoveLayerLine(scene, "near", "removed")
AddLayerLine(scene, "near", "nan", 1, 1, 1, nan, 1, 0, 180, 100, 180)
AddLayerLine(scene, "near", "huge", 1, 1, 1, 1, 1, 0, 190, 1e300, 190)
AddLayerLine(scene, "cleared", "gone", 1, 1, 1, 1, 1, 0, 160, 100, 160)
ClearLines(scene, "cleared")
AddLayerLine(scene, "far", "vertical", 0, 1, 0, 1, 1, 200, 0, 200, 100)
AddLayerLine(scene, "far", "horizontal", 0, 1, 0, 1, 1, 300, 200, 400, 200)

-- A blue square with its top-left corner at (300, 0) under a white line of its own layer.
SetPosition(NewActor("Square", "", scene, "near"), 300, 20)
AddLayerLine(scene, "near", "over", 1, 1, 1, 1, 1, 290, 10, 330, 10)

-- Crossing lines on A and B: B is in front, then A, then B again.
AddLayerLine(scene, "A", "h", 1, 0, 0, 1, 1, 300, 300, 400, 300)
AddLayerLine(scene, "B", "v", 0, 1, 0, 1, 1, 350, 250, 350, 350)
function Driver_Init(id) end
function Driver_Update(id, dt)
  frame = (frame or 0) + 1
  if frame == 2 then BringLayerToFront(scene, "A") end
  if frame == 3 then SendLayerToBack("A", scene) end
end
NewGlobalProcess("Driver", "")
)";

// One screen position with the colour expected there in each captured frame.
struct Pixel {
    int x, y;
    // Packed as 0xAARRGGBB: the line with red 2, green -1 and blue 0.5 is expected as 0xFFFF0080,
    // since 0.5 * 255 = 127.5 rounds up to 0x80.
    uint32_t color;
    // Printed when the pixel differs, as the coordinates alone would not tell which rule of the
    // lines was broken.
    const char* what;
};

// The main script adds its lines at load time, and its Driver then changes only the order of the
// layers. One table of pixels therefore holds for all three frames, and just the crossing of A and
// B is checked frame by frame.
TEST(LineDraw, LinesLandOnTheLayersViewWithTheirColoursOverTheSprites) {
    // The sprite's origin is its bottom-left corner, (0, 20), so an actor placed at (300, 20)
    // covers scene y 0 to 19 and shows at screen (500, 200) to (519, 219).
    const fs::path game =
        MakeGame({{"Resources/main.lua", kMain},
                  {"Resources/Sprites/Square/Square.lua", "AddAnimation(\"Square\", \"a\", 1, 20, 20, 0, 20, 1)\n"}});
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Square/a.png", 20, 20, kBlue));
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    // The fades' overlay, asked for by every scene drawn: without it the game reports it missing.
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 20, 20, kBlack));
    GameOptions options;
    options.frames = 3;
    // The part after the colon is the folder for the frames. The dot means the run's own folder,
    // which is where the loop below looks for them.
    options.env["PROSCENIUM_CAPTURE"] = "1,2,3:.";
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The script also adds lines that are refused, such as a taken name, a NaN colour and a
    // coordinate of 1e300. An empty stderr shows that these are dropped without a message.
    EXPECT_EQ(run.err, "");
    // A screen position is the scene point plus the screen centre (400, 300) minus the camera
    // times the layer's speed. For the far layer that is 400 - 200 * 0.5 = 300 and 300 - 100 * 0.5
    // = 250, so its vertical line at scene x 200 shows at x 500, from y 250 to 350. The black
    // entries beside a line pin down its width and its ends.
    const Pixel expected[] = {
        {250, 200, kRed, "a line on its row"},
        {250, 199, kBlack, "one pixel wide: above"},
        {250, 201, kBlack, "one pixel wide: below"},
        {200, 200, kRed, "the first point"},
        {199, 200, kBlack, "before the first point"},
        {301, 200, kBlack, "after the second point"},
        {250, 210, kBlack, "a second line under a taken name is not added"},
        {250, 220, 0xFFFF0080, "colours beyond 0 and 1 are clamped, 0.5 rounds up"},
        {250, 240, kWhite, "a three-point line draws its first segment"},
        {300, 290, kBlack, "but not its second"},
        {250, 260, kBlack, "a one-point line is not drawn, nor replaced"},
        {260, 280, kCyan, "ChangeLayerLineEnd moved the end; NaN did not"},
        {250, 300, kYellow, "ChangeLayerLine wrote both points"},
        {175, 320, 0xFFFF00FF, "ChangeLayerLine with one pair moved the first point"},
        {305, 320, kBlack, "and kept the second"},
        {250, 340, kBlack, "a removed line"},
        {250, 360, kBlack, "a cleared layer"},
        {250, 380, kBlack, "a NaN colour adds no line"},
        {250, 390, kBlack, "a coordinate beyond the floats adds no line"},
        {500, 300, kGreen, "parallax 0.5 in x"},
        {499, 300, kBlack, "parallax 0.5 in x: left"},
        {501, 300, kBlack, "parallax 0.5 in x: right"},
        {650, 450, kGreen, "parallax 0.5 in y"},
        {650, 449, kBlack, "parallax 0.5 in y: above"},
        {510, 205, kBlue, "the square"},
        {510, 210, kWhite, "its layer's line over it"},
    };
    // The crossing of A's red line and B's green one, frame by frame.
    const uint32_t crossing[] = {kGreen, kRed, kGreen};
    // Frames count from 1, as in the capture list and the Driver, hence the - 1 when crossing is
    // indexed. The Driver's change in frame 2 is expected in the capture of frame 2 itself.
    for (int frameNumber = 1; frameNumber <= 3; ++frameNumber) {
        SCOPED_TRACE(frameNumber);
        const fs::path shot = run.folder / ("frame-" + std::to_string(frameNumber) + ".png");
        const auto frame = platform::LoadImage(shot.string());
        // The lambda below dereferences frame, so a missing image has to end the test here. This
        // also skips the removal of the folders at the end.
        ASSERT_TRUE(frame);
        // Pixels are stored row by row from the top. There is no bounds check, so each position
        // asked for must lie inside the frame.
        const auto at = [&](int x, int y) { return frame->pixels[static_cast<size_t>(y) * frame->width + x]; };
        // EXPECT rather than ASSERT, so one run lists every wrong pixel of every frame.
        for (const Pixel& pixel : expected) EXPECT_EQ(at(pixel.x, pixel.y), pixel.color) << pixel.what;
        // The lines meet at scene (350, 300), which is screen (550, 500). B was made after A and
        // starts in front, A is brought to the front in frame 2 and sent to the back in frame 3:
        // green, red, green.
        EXPECT_EQ(at(550, 500), crossing[frameNumber - 1]) << "the crossing";
        // Thirty pixels left of the crossing only A's line passes, so its colour must not depend
        // on the order. The check below does the same for B, thirty pixels above.
        EXPECT_EQ(at(520, 500), kRed) << "A's line";
        EXPECT_EQ(at(550, 470), kGreen) << "B's line";
    }
    fs::remove_all(game);
    // The captured frames are in this folder, so it is kept when a pixel check has failed.
    if (!HasFailure()) fs::remove_all(run.folder);
}

}  // namespace
