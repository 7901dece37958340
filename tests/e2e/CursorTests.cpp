// The software mouse cursor, frame by frame in captured frames: drawn last over the scene at its
// hot point, tinted, moved by SetMCPos and by the system cursor, held to a lock rectangle, and
// giving the mouse cues only while it is enabled.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace test_colors;

// "default": four 8 x 8 frames, the top one white, the others blue, hot point (2, 3); it never
// leaves its top frame however long it is shown. "busy": one yellow 4 x 4 frame, hot point (0, 0).
const char* const kCursorDefinition = R"(
AddAnimation("MouseCursor", "default", 4, 8, 32, 2, 3, 0.25)
AddAnimation("MouseCursor", "busy", 1, 4, 4, 0, 0, 1)
)";

// A green 100 x 100 block on screen x 350-449, y 250-349, under the cursor's first positions.
const char* const kMain = R"(
function Block_Init(id) end
function Block_Update(id, dt) end
local scene = NewScene("World")
NewLayer("front", scene)
local block = NewActor("Block", "", scene, "front")
SetSprite(block, "Block")
SetPosition(block, 0, 0)
MakeActiveScene(scene)
local function show() local x, y = GetMCPos() print(frame .. ": " .. x .. " " .. y) end
frame = 0
function Driver_Init(id) end
function Driver_Update(id, dt)
  frame = frame + 1
  if frame == 1 then SetMCEnabled(true) SetMCPos(400, 300)
  elseif frame == 2 then SetMCColor(255, 0, 0)
  elseif frame == 3 then SetMCColor(255, 0, 0, 128)
  elseif frame == 4 then SetMCColor(255, 255, 255) SetMCPos(100, 50)
  elseif frame == 5 then show() SetMCLocked(true, -100, 200, 300, -400) TestSetCursorPos(10, 10)
  elseif frame == 6 then show() SetMCPos(700, 550) show()
  elseif frame == 7 then show() SetMCLocked(true) TestSetCursorPos(0, 0)
  elseif frame == 8 then show() SetMCLocked(true, -500, 500, 0, 0) TestSetCursorPos(10, 10)
  elseif frame == 9 then show() SetMCLocked(false) TestSetCursorPos(0, 0)
  elseif frame == 10 then show()
  elseif frame == 11 then RegisterMCAnimations("busy", "Missing", nil) SetMCPos(200, 200)
  elseif frame == 12 then SetMCAnimation("busy") SetMCAnimation("Missing")
  elseif frame == 13 then TestSimulateDeviceReset()
  elseif frame == 14 then SetMCEnabled(false)
  end
end
NewGlobalProcess("Driver", "")
)";

void SaveImage(const fs::path& file, int width, int height, uint32_t (*color)(int y)) {
    platform::Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(color(y));
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(platform::SavePng(image, file.string()));
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

struct Pixel {
    int frame, x, y;
    uint32_t color;
};

TEST(MouseCursor, DrawnLastTintedMovedAndHeldToTheLockRectangle) {
    const fs::path game = MakeGame({
        {"Resources/main.lua", kMain},
        {"Resources/Sprites/Block/Block.lua", "AddAnimation(\"Block\", \"a\", 1, 100, 100, 50, 50, 1)\n"},
        {"Resources/Sprites/MouseCursor/MouseCursor.lua", kCursorDefinition},
    });
    SaveImage(game / "Resources/Sprites/Block/a.png", 100, 100, [](int) { return kGreen; });
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    SaveImage(game / "Resources/Sprites/MouseCursor/default.png", 8, 32, [](int y) { return y < 8 ? kWhite : kBlue; });
    SaveImage(game / "Resources/Sprites/MouseCursor/busy.png", 4, 4, [](int) { return kYellow; });
    const fs::path shots = fs::temp_directory_path() / ("proscenium-cursor-" + std::to_string(getpid()));
    GameOptions options;
    options.frames = 14;
    options.testHost = true;
    options.env["PROSCENIUM_CAPTURE"] = "1,2,3,4,6,7,11,12,13,14:" + shots.string();
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // No cursor box: "Missing" has no definition and is passed over; every image loads, also
    // after the reset. (The scene's missing fade overlay has boxes of its own.)
    EXPECT_EQ(run.err.find("MOUSE"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Lua Error"), std::string::npos) << run.err;
    // The lock (300, 200)-(400, 500) holds the system cursor and SetMCPos's move of it, though the
    // drawn cursor goes where SetMCPos says until the next frame reads the system cursor back.
    // The frame alone shrinks the window by 5, 25, 5, 5; an inverted rectangle is turned round.
    EXPECT_EQ(run.out, "5: 100 50\n6: 300 200\n6: 700 550\n7: 399 499\n8: 5 25\n9: 10 100\n10: 0 0\n");

    const uint32_t halfRedOverGreen = 0xFF807F00;
    const Pixel expected[] = {
        // The top frame's 8 x 8 over the block, its hot point (2, 3) on (400, 300); the blue
        // frames below it never show.
        {1, 398, 297, kWhite},
        {1, 405, 304, kWhite},
        {1, 397, 300, kGreen},
        {1, 406, 300, kGreen},
        {1, 400, 296, kGreen},
        {1, 400, 305, kGreen},
        {2, 401, 300, kRed},
        {3, 401, 300, halfRedOverGreen},
        {4, 98, 47, kWhite},
        {4, 105, 54, kWhite},
        {4, 97, 47, kBlack},
        {4, 401, 300, kGreen},
        {6, 698, 547, kWhite},
        {6, 298, 197, kBlack},
        {7, 397, 496, kWhite},
        {7, 404, 503, kWhite},
        {7, 698, 547, kBlack},
        // "busy", registered last, gives every animation its hot point (0, 0).
        {11, 200, 200, kWhite},
        {11, 207, 207, kWhite},
        {11, 199, 199, kBlack},
        // Selecting keeps the quad until the next move: the busy image on the default's 8 x 8.
        {12, 207, 207, kYellow},
        // Moved by the frame: 4 x 4; still loaded after the device reset.
        {13, 200, 200, kYellow},
        {13, 203, 203, kYellow},
        {13, 204, 204, kBlack},
        {14, 200, 200, kBlack},
    };
    std::map<int, platform::Image> frames;
    for (const Pixel& pixel : expected) {
        if (!frames.count(pixel.frame)) {
            const auto image =
                platform::LoadImage((shots / ("frame-" + std::to_string(pixel.frame) + ".png")).string());
            ASSERT_TRUE(image) << "frame " << pixel.frame;
            frames[pixel.frame] = *image;
        }
        const platform::Image& frame = frames[pixel.frame];
        const uint32_t actual = frame.pixels[static_cast<size_t>(pixel.y) * frame.width + pixel.x];
        EXPECT_TRUE(Near(actual, pixel.color)) << "frame " << pixel.frame << " at " << pixel.x << ", " << pixel.y
                                               << ": " << std::hex << actual << " instead of " << pixel.color;
    }
    fs::remove_all(shots);
    if (!HasFailure()) fs::remove_all(run.folder);
    fs::remove_all(game);
}

// Posted clicks and wheel turns: nothing while the cursor is disabled (as start-up leaves it),
// then the cues with the cursor's position and the notches.
TEST(MouseCursor, MouseCuesOnlyWhileEnabled) {
    const fs::path game = MakeGame({{"Resources/main.lua", R"(
for _, cue in ipairs({"LMBDown", "LMBUp", "WheelUp", "WheelDown"}) do
  ListenForCue(1, cue)
  _G["Play_" .. cue] = function(id, a, b) print(cue .. " " .. a .. (b and " " .. b or "")) end
end
local function click() TestPostMessage(0x201, 1, 0) TestPostMessage(0x202, 0, 0) end
local function wheel() TestPostMessage(0x20A, 120 * 65536, 0) TestPostMessage(0x20A, 0xFF10 * 65536, 0) end
frame = 0
function Clicker_Init(id) end
function Clicker_Update(id, dt)
  frame = frame + 1
  print("frame " .. frame)
  if frame == 1 then TestSetCursorPos(120, 80) click() wheel()
  elseif frame == 2 then SetMCEnabled(true) click() wheel()
  end
end
NewGlobalProcess("Clicker", "")
)"}});
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    GameOptions options;
    options.frames = 3;
    options.testHost = true;
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "frame 1\nframe 2\nLMBDown 120 80\nLMBUp 120 80\nWheelUp 1\nWheelDown -2\nframe 3\n");
    if (!HasFailure()) fs::remove_all(run.folder);
    fs::remove_all(game);
}

}  // namespace
