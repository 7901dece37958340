// GUIs made by scripts in the real program: a static text and a picture at their places in
// captured frames, typing into an edit box, and a menu of every kind of control driven by posted
// messages.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace test_colors;

uint32_t At(const platform::Image& image, int x, int y) {
    return image.pixels[static_cast<size_t>(y) * image.width + x];
}

// Runs a game that posts messages through the test host, with the overlay image and the audio
// settings start-up needs; what it printed, after a clean end.
std::string RunPostingGame(const std::filesystem::path& game, int frames) {
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    EXPECT_TRUE(SaveAudioSettings(game));
    GameOptions options;
    options.frames = frames;
    options.testHost = true;
    const GameRun run = RunGame(game, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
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
    std::string typed;
    for (int i = 0; i < 13; ++i) typed += "EditChange ";
    EXPECT_EQ(RunPostingGame(game, 4), "Hello, |" + typed + "\nHello, w\xC3\xB6rld|EditChange String \n");
}

// A menu GUI with one control of each kind, driven by posted mouse and key messages: every
// control event reaches the GUI as the cue <gui><control><kind>, with the values the getters read
// back, and the frame after the combo box opened shows its list with the row under the pointer
// highlighted beside the list box's selected item, in the built-in skin.
TEST(Gui, AMenuReportsEveryControlEventAsACueAndShowsTheOpenComboAndTheSelection) {
    // The GUI at (50, 50). Rows are 14 pixels: the list's first row starts at screen y 66, the
    // combo's open list's at 213.
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
local scene = NewScene("World")
MakeActiveScene(scene)
local function Joined(...) return table.concat({...}, " ") end
local reads = {
  StartClick = function() return "" end,
  SoundCheckChange = function() return tostring(CheckBoxGetChecked("Menu", "Sound")) end,
  EasyRadioChange = function() return tostring(RadioButtonGetChecked("Menu", "Easy")) end,
  HardRadioChange = function()
    return tostring(RadioButtonGetChecked("Menu", "Easy")) .. " " .. tostring(RadioButtonGetChecked("Menu", "Hard"))
  end,
  VolumeSliderChange = function() return SliderGetValue("Menu", "Volume") end,
  LevelListSelect = function() return Joined(GetListBoxSelected("Menu", "Level")) end,
  LevelListSelectEnd = function() return Joined(GetListBoxSelected("Menu", "Level")) end,
  SizeComboChange = function() return Joined(ComboBoxGetSelected("Menu", "Size")) end,
  NameEditChange = function() return EditBoxGetText("Menu", "Name") end,
  NameString = function() return EditBoxGetText("Menu", "Name") end,
}
function Menu_Init(id)
  for event, read in pairs(reads) do
    ListenForCue(id, "Menu" .. event)
    _G["Menu_Menu" .. event] = function(self) print("Menu" .. event .. " " .. read()) end
  end
end
function Menu_Update(id, dt) end
NewGUI("Menu", "menu")
GUISetPosition("Menu", 50, 50)
AddButton("Menu", "Start", 10, 10, 100, 30, "Start")
AddCheckBox("Menu", "Sound", 10, 50, 120, 20, false, "Sound")
AddRadioButton("Menu", "Easy", 1, 10, 80, 120, 20, true, "Easy")
AddRadioButton("Menu", "Hard", 1, 10, 110, 120, 20, false, "Hard")
AddComboBox("Menu", "Size", 200, 130, 150, 24)
ComboBoxAddLine("Menu", "Size", "Small")
ComboBoxAddLine("Menu", "Size", "Medium")
ComboBoxAddLine("Menu", "Size", "Large", "L")
AddSlider("Menu", "Volume", 10, 140, 100, 20, 0, 100, 50)
AddListBox("Menu", "Level", 200, 10, 150, 100, false)
for _, text in ipairs({"North", "East", "South", "West"}) do ListBoxAddLine("Menu", "Level", text) end
AddEditBox("Menu", "Name", 10, 170, 150, 30, "")
local function Click(x, y)
  local at = x + y * 65536
  TestPostMessage(0x0201, 1, at)
  TestPostMessage(0x0202, 0, at)
end
local function Type(key, char)
  TestPostMessage(0x0100, key, 1)
  TestPostMessage(0x0102, char, 1)
  TestPostMessage(0x0101, key, 1)
end
frame = 0
function Driver_Init(id) end
function Driver_Update(id, dt)
  frame = frame + 1
  if frame == 1 then
    SetMCEnabled(true)  -- dialogs take mouse messages only with the software cursor on
    Click(70, 70)     -- the button
    Click(65, 105)    -- the check box
    Click(65, 165)    -- radio button Hard
    Click(150, 200)   -- the slider's track, right of its button
    Click(280, 85)    -- the list's second row
    TestPostMessage(0x0100, 0x28, 1)  -- Down: the third row
  elseif frame == 2 then
    Click(300, 190)   -- opens the combo box
  elseif frame == 3 then
    TestPostMessage(0x0200, 0, 290 + 234 * 65536)  -- over the open list's second row
  elseif frame == 4 then
    Click(290, 248)   -- its third row
  elseif frame == 5 then
    Click(100, 235)   -- into the edit box
    Type(0x41, 65)
    Type(0x4C, 108)
    Type(0x0D, 13)
  end
end
NewGlobalProcess("Driver", "")
)"}});
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    ASSERT_TRUE(SaveAudioSettings(game));  // start-up ends without them
    const std::filesystem::path shots = game / "shots";
    GameOptions options;
    options.frames = 7;
    options.testHost = true;
    options.env["PROSCENIUM_CAPTURE"] = "4:" + shots.string();
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    EXPECT_EQ(run.out,
              "MenuStartClick \n"
              "MenuSoundCheckChange true\n"
              "MenuHardRadioChange false true\n"  // the clearing of Easy is not the user's doing
              "MenuVolumeSliderChange 51\n"       // one step along the track
              "MenuVolumeSliderChange 51\n"       // and the release
              "MenuLevelListSelect 1 East\n"
              "MenuLevelListSelectEnd 1 East\n"
              "MenuLevelListSelect 2 South\n"    // Down
              "MenuSizeComboChange 2 Large L\n"  // the item's data comes third
              "MenuNameEditChange A\n"
              "MenuNameEditChange Al\n"
              "MenuNameString Al\n");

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

namespace {

using namespace test_colors;

// A keyboard-driven menu of one GUI: Tab, Shift+Tab and the arrow keys walk round its two
// buttons with no stop on nothing, and Space clicks the one that has the focus.
TEST(Gui, TabShiftTabAndTheArrowsWalkRoundAOneGuiMenu) {
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
MakeActiveScene(NewScene("World"))
function Menu_Init() end
function Menu_Update() end
NewGUI("Menu", "")
GUIEnableKeyboardInput("Menu", true)
for i, name in ipairs({"New", "Quit"}) do
  AddButton("Menu", name, 10, i * 40, 100, 30, name)
  ListenForCue(1, "Menu" .. name .. "Click")
  _G["Play_Menu" .. name .. "Click"] = function() io.write(name, " ") end
end
local KeyDown, KeyUp, Shift, Tab, Space = 0x100, 0x101, 0x10, 0x09, 0x20
local function Press(key)
  TestPostMessage(KeyDown, key, 1)
  TestPostMessage(KeyUp, key, 1)
end
local function Click(key) Press(key) Press(Space) end
function Driver_Init() end
function Driver_Update()
  Click(Tab) Click(Tab) Click(Tab)
  TestPostMessage(KeyDown, Shift, 1) Click(Tab) Click(Tab) TestPostMessage(KeyUp, Shift, 1)
  Click(0x28) Click(0x28) Click(0x26) Click(0x26) Click(0x27) Click(0x25)
  Driver_Update = function() end
end
NewGlobalProcess("Driver", "")
)"}});
    EXPECT_EQ(RunPostingGame(game, 3), "New Quit New Quit New Quit New Quit New Quit New ");
}

// Alpha is made first and Zed over it at the same place, each with a button Ok at the same spot
// and a rectangle drawn from its _Update: Zed covers Alpha, yet a click reaches Alpha's button
// first, by name. A hidden or minimized GUI takes no messages, and a hidden one still draws what
// its _Update draws.
TEST(Gui, GuisAreDrawnInCreationOrderAndOfferedMessagesInNameOrder) {
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
MakeActiveScene(NewScene("World"))
function Alpha_Init() end
function Zed_Init() end
function Alpha_Update() GUIDrawRect("Alpha", 0, 0, 50, 50, 255, 0, 0) end
function Zed_Update() GUIDrawRect("Zed", 0, 25, 50, 75, 0, 0, 255) end
for _, name in ipairs({"Alpha", "Zed"}) do
  NewGUI(name, "")
  GUISetPosition(name, 100, 100)
  AddButton(name, "Ok", 100, 0, 100, 30, name)
  ListenForCue(1, name .. "OkClick")
  _G["Play_" .. name .. "OkClick"] = function() print(frame .. " " .. name .. "OkClick") end
end
local function Click(x, y)
  TestPostMessage(0x0201, 1, x + y * 65536)
  TestPostMessage(0x0202, 0, x + y * 65536)
end
frame = 0
function Driver_Init() end
function Driver_Update()
  frame = frame + 1
  if frame == 1 then SetMCEnabled(true) end
  if frame == 2 then GUISetVisible("Alpha", false) end
  if frame == 3 then GUISetVisible("Alpha", true) GUISetMinimized("Alpha", true) end
  if frame == 4 then GUISetMinimized("Alpha", false) end
  Click(250, 115)
end
NewGlobalProcess("Driver", "")
)"}});
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    ASSERT_TRUE(SaveAudioSettings(game));  // start-up ends without them
    const CapturedRun captured = RunCapturing(game, 5, {1, 2}, true);
    ASSERT_EQ(captured.run.exitCode, 0) << captured.run.err;
    EXPECT_EQ(captured.run.err, "");
    EXPECT_EQ(captured.run.out, "1 AlphaOkClick\n2 ZedOkClick\n3 ZedOkClick\n4 AlphaOkClick\n");
    for (const int frame : {1, 2}) {
        EXPECT_EQ(PixelAt(captured, frame, 110, 110), kRed) << frame;
        EXPECT_EQ(PixelAt(captured, frame, 140, 110), kBlue) << frame;
        EXPECT_EQ(PixelAt(captured, frame, 160, 110), kBlue) << frame;
        EXPECT_EQ(PixelAt(captured, frame, 180, 110), kBlack) << frame;
    }
}

// Three GUIs with a button each, Two hidden: push and hide, push again, pop twice, pop an empty
// stack, and hide after the name Three was made again, which leaves the earlier Three shown.
TEST(Gui, PushHideAndPopSaveAndRestoreWhichGuisAreShown) {
    const std::filesystem::path game = MakeGame({{"Resources/main.lua", R"(
MakeActiveScene(NewScene("World"))
for i, name in ipairs({"One", "Two", "Three"}) do
  _G[name .. "_Init"] = function() end
  _G[name .. "_Update"] = function() end
  NewGUI(name, "")
  GUISetPosition(name, i * 100, 100)
  AddButton(name, "b", 0, 0, 60, 30, "")
end
GUISetVisible("Two", false)
frame = 0
function Driver_Init() end
function Driver_Update()
  frame = frame + 1
  if frame == 2 then PushGUIs() HideGUIs() end
  if frame == 3 then PushGUIs() GUISetVisible("Two", true) end
  if frame == 4 then PopGUIs() end
  if frame == 5 then PopGUIs() end
  if frame == 6 then PopGUIs() NewGUI("Three", "") HideGUIs() end
end
NewGlobalProcess("Driver", "")
)"}});
    ASSERT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 8, 8, kBlack));
    ASSERT_TRUE(SaveAudioSettings(game));  // start-up ends without them
    const CapturedRun captured = RunCapturing(game, 6, {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(captured.run.exitCode, 0) << captured.run.err;
    const auto shown = [&](int frame) {
        std::string which;
        for (int i = 1; i <= 3; ++i) which += PixelAt(captured, frame, i * 100 + 5, 105) != kBlack ? '1' : '0';
        return which;
    };
    const std::vector<std::string> expected = {"101", "000", "010", "000", "101", "001"};
    for (int frame = 1; frame <= 6; ++frame) EXPECT_EQ(shown(frame), expected[frame - 1]) << frame;
}

}  // namespace
