// GUIs in the real program: its static text in "Arial" 14 inside its box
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
function Panel_Init(id) end
function Panel_Update(id, dt) end
NewGUI("Panel", "")
GUISetPosition("Panel", 200, 150)
GUISetCaption("Panel", "Caption")
AddStatic("Panel", "Label", 10, 10, 200, 24, "Hello, dialog")
AddPicture("Panel", "Image", 10, 40, 64, 64)
GUIRegisterTexture("Panel", "green", "Resources\\Gui\\Green.png")
SetPictureTexture("Panel", "Image", "green")
frame = 0
function Pulse_Init(id) end
function Pulse_Update(id, dt)
  frame = frame + 1
  if frame == 2 then TestSimulateDeviceReset() end
end
NewGlobalProcess("Pulse", "")
)"}});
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
events = ""
function Play_FormNameEditChange() events = events .. "EditChange " end
function Play_FormNameString() events = events .. "String " end
ListenForCue(1, "FormNameEditChange")
ListenForCue(1, "FormNameString")
local function Show()
  print(EditBoxGetText("Form", "Name") .. "|" .. events)
  events = ""
end
MakeActiveScene(NewScene("World"))
function Form_Init(id) end
function Form_Update(id, dt) end
NewGUI("Form", "")
frame = 0
function Typist_Init(id) end
function Typist_Update(id, dt)
  frame = frame + 1
  if frame == 1 then
    AddEditBox("Form", "Name", 100, 100, 300, 34, "")
    ControlFocus("Form", "Name")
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
