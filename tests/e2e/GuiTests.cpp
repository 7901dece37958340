// A dialog of the GUI toolkit in the real program: its static text in "Arial" 14 inside its box
// and its picture at its place in a captured frame, before and after a device loss.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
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

// Key and character messages as the platform posts them type into a focused edit box; Shift+Ctrl+Left
// selects the last word, Ctrl+X cuts it, Ctrl+V pastes it back through the program's clipboard,
// Enter reports the string.
TEST(Gui, AnEditBoxTakesTypingSelectionCutAndPaste) {
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
local KeyDown, KeyUp, Char = 0x100, 0x101, 0x102
local function Press(key, char)
  TestPostMessage(KeyDown, key, 1)
  if char then TestPostMessage(Char, char, 1) end
  TestPostMessage(KeyUp, key, 1)
end
local function Show()
  local text, events = TestEditBoxState()
  print(text .. "|" .. events)
end
MakeActiveScene(NewScene("World"))
frame = 0
function Typist_Init(id) end
function Typist_Update(id, dt)
  frame = frame + 1
  if frame == 1 then
    TestShowEditBox(100, 100, 300, 34)
    for _, unit in ipairs({72, 101, 108, 108, 111, 44, 32, 119, 0xF6, 114, 108, 100}) do
      local key = unit
      if unit >= 97 and unit <= 122 then key = unit - 32 elseif unit == 44 then key = 0xBC elseif unit == 0xF6 then key = 0xC0 end
      Press(key, unit)
    end
    TestPostMessage(KeyDown, 0x10, 1)
    TestPostMessage(KeyDown, 0x11, 1)
    Press(0x25)
    Press(0x58, 0x18)
    TestPostMessage(KeyUp, 0x11, 1)
    TestPostMessage(KeyUp, 0x10, 1)
  elseif frame == 2 then
    Show()
    TestPostMessage(KeyDown, 0x11, 1)
    Press(0x56, 0x16)
    TestPostMessage(KeyUp, 0x11, 1)
    Press(0x0D, 0x0D)
  elseif frame == 3 then
    Show()
  end
end
NewGlobalProcess("Typist", "")
)"}});
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    ASSERT_TRUE(SaveAudioSettings(game));  // start-up ends without them
    GameOptions options;
    options.frames = 4;
    options.testHost = true;
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string typed;
    for (int i = 0; i < 13; ++i) typed += "EditChange ";
    EXPECT_EQ(run.out, "Hello, |" + typed + "\nHello, w\xC3\xB6rld|EditChange String \n");
}

}  // namespace

namespace {

// Posted messages reach a dialog with one control of each kind: each reports its events in order,
// and the frame after the combo box opened shows its list with the row under the pointer
// highlighted beside the list box's selected item.
TEST(Gui, EveryControlReportsItsEventsAndTheOpenComboAndTheSelectionShow) {
    // The dialog at (50, 50); the controls' places are in tests/host/TestHost.cpp. Rows are 14
    // pixels: the list's first row starts at screen y 66, the combo's open list's at 213.
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
local scene = NewScene("World")
MakeActiveScene(scene)
TestShowControls(50, 50)
local function Click(x, y)
  local at = x + y * 65536
  TestPostMessage(0x0201, 1, at)
  TestPostMessage(0x0202, 0, at)
end
frame = 0
function Driver_Init(id) end
function Driver_Update(id, dt)
  frame = frame + 1
  if frame == 1 then
    SetMCEnabled(true)  -- dialogs take mouse messages only with the software cursor on
    Click(70, 70)     -- the button
    Click(65, 105)    -- the check box
    Click(65, 165)    -- radio button B
    Click(150, 200)   -- the slider's track, right of its button
    Click(280, 85)    -- the list's second row
    TestPostMessage(0x0100, 0x28, 1)  -- Down: the third row
  elseif frame == 2 then
    Click(300, 190)   -- opens the combo box
  elseif frame == 3 then
    TestPostMessage(0x0200, 0, 290 + 234 * 65536)  -- over the open list's second row
  elseif frame == 4 then
    Click(290, 248)   -- its third row
  end
end
NewGlobalProcess("Driver", "")
)"}});
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    ASSERT_TRUE(SaveAudioSettings(game));  // start-up ends without them
    const std::filesystem::path shots = game / "shots";
    GameOptions options;
    options.frames = 6;
    options.testHost = true;
    options.env["PROSCENIUM_CAPTURE"] = "4:" + shots.string();
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::string events;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("event ", 0) == 0) events += line.substr(6) + "\n";
    }
    EXPECT_EQ(events,
              "0x0101 1\n"    // clicked
              "0x0401 2\n"    // checked
              "0x0301 4\n"    // B chosen (A's clearing is not the user's doing)
              "0x0501 6\n"    // one step along the track
              "0x0501 6\n"    // and the release
              "0x0702 7\n"    // the second row selected
              "0x0703 7\n"    // the selection ended
              "0x0702 7\n"    // Down
              "0x0201 5\n");  // the combo's third item chosen

    const std::optional<platform::Image> frame = platform::LoadImage((shots / "frame-4.png").string());
    ASSERT_TRUE(frame);
    const auto bluish = [](uint32_t c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return b > r + 60 && b > g + 30;
    };
    const auto light = [](uint32_t c) {
        return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
    };
    // The open list: pale below its rows, the second row under its selection bar, not the first.
    EXPECT_TRUE(light(At(*frame, 300, 318))) << std::hex << At(*frame, 300, 318);
    EXPECT_TRUE(bluish(At(*frame, 255, 234))) << std::hex << At(*frame, 255, 234);
    EXPECT_FALSE(bluish(At(*frame, 255, 220))) << std::hex << At(*frame, 255, 220);
    // The list box: its third row selected, its first not.
    EXPECT_TRUE(bluish(At(*frame, 258, 101))) << std::hex << At(*frame, 258, 101);
    EXPECT_TRUE(light(At(*frame, 258, 73))) << std::hex << At(*frame, 258, 73);
}

}  // namespace
