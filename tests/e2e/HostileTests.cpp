// Every registered script function called with arguments no game should pass: nothing, nil,
// wrong types, NaN, huge numbers, unknown ids, texts with zero bytes. The program must live.
#include "script/ScriptFunctions.h"
#include "tests/e2e/GameRun.h"
#include "tools/BankDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// NetInit is left out: started, the network functions would take the hostile names and ports to
// the network. Here they run unstarted; NetTests attack them started, in a private network.
std::string NameList() {
    // The result is the inside of a Lua table constructor, one quoted name and a comma per row.
    // Lua accepts the comma after the last entry, so no row needs special handling. Names go in
    // unescaped, so one holding a quote or a backslash would break the script.
    std::string list;
    // The names come from the program's own registration list, so a newly registered function is
    // attacked without any change here. One that ends the run or reaches outside the machine has
    // to be excluded below.
    for (const ScriptFunction& function : AllScriptFunctions()) {
        const std::string name = function.name;
        // CloseGame would end the run before the functions after it were tried. The script calls
        // it itself in frame 2, once the count of failures is printed.
        if (name != "CloseGame" && name != "NetInit") list += "  \"" + name + "\",\n";
    }
    return list;
}

// Banks named as the hostile texts are ("x", "name"), loaded, with cues registered on an actor and
// playing, so the calls reach loaded banks, playing cues and a sprite's registered names.
const char* const kAudioPrelude = R"(
LoadWaveBank("x") LoadSoundBank("x") LoadSoundBank("name")
local scene = NewScene("hostile")
NewLayer("l", scene)
MakeActiveScene(scene)
hero = NewActor("", "", scene, "l")
RegisterAudioCue(hero, "x", "name")
RegisterAudioCue(hero, "name", "value")
Play3DAudioCue(hero, "name")
PlayAudioCue(hero, "value")
PlayBGMusic("x", "y")
)";

// Writes the three files kAudioPrelude loads: wave bank x and the sound banks x and name. It has
// to run before the game starts, because the prelude is at the top of main.lua.
void WriteAudioBanks(const std::filesystem::path& game) {
    const banks::Settings settings = banks::MinimalSettings();
    const banks::WaveBank waves{"x", false, {banks::Tone(440, 2000)}};
    banks::SoundBank sounds{"x", {}};
    // These cue names are the ones the script passes: name and value are registered on the actor,
    // y is the background music, z and w come from the set {"x", "y", "z", "w"}, and Cue leads one
    // of the sets made for each id.
    for (const char* name : {"name", "value", "y", "z", "w", "Cue"}) {
        banks::Cue cue;
        cue.name = name;
        // The x here has to match the name given to the wave bank above, which holds a single
        // wave.
        cue.plays = {{"x", 0, 0, 255}};
        cue.markers = {{0, 1, 0xFFFF, 10}};
        sounds.cues.push_back(cue);
    }
    const auto audio = game / "Resources/Audio";
    std::filesystem::create_directories(audio);
    EXPECT_TRUE(banks::WriteFile(audio / "x.xwb", *banks::BuildWaveBank(waves)));
    EXPECT_TRUE(banks::WriteFile(audio / "x.xsb", *banks::BuildSoundBank(sounds, settings, {waves})));
    // The same cues are built again under a second file name, so they can be reached whether a
    // call passes x or name as the bank.
    EXPECT_TRUE(banks::WriteFile(audio / "name.xsb", *banks::BuildSoundBank(sounds, settings, {waves})));
}

// CallEverything runs every listed function under pcall, so a Lua error is counted and printed
// while a crash ends the process. It runs three times: at top level, inside guiButton_Update and
// in Hostile_Update's first frame. There are 24 fixed argument sets and five more per id, so the
// last pass, with six ids and nine GUI names, makes 24 + 5 * 15 = 99 calls per function. drawnOnce
// is set before its pass starts, so that pass cannot begin again from within itself.
const char* const kCalls = R"(
local nan = 0 / 0
local function argsets(ids)
  local sets = {
    {}, {nil}, {"x"}, {nan}, {1e308}, {-1e308}, {math.huge}, {-math.huge}, {2^31}, {-2^31 - 1}, {99999},
    {0}, {-1}, {1, nil, nil}, {1, "name", nan}, {1, "name", "value"}, {"x", "y", "z", "w"},
    {nan, nan, nan, nan, nan, nan, nan, nan}, {1e308, -1e308, 1e308, -1e308, 1e308, -1e308},
    {{}, function() end, coroutine.create(function() end)}, {"\0abc", "a\0b", "\0"}, {true, false, true},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
    {string.rep("long", 10000), string.rep("name", 10000)},
  }
  for _, id in ipairs(ids) do
    sets[#sets + 1] = {id}
    sets[#sets + 1] = {id, "name", "value", 1, 2}
    sets[#sets + 1] = {id, nan, nan, nan}
    sets[#sets + 1] = {"Cue", id, nan, {}, "x"}
    sets[#sets + 1] = {"", "", id}
  end
  return sets
end
failures = 0
function CallEverything(ids)
  for _, name in ipairs(names) do
    ArmGUIs()
    for _, args in ipairs(argsets(ids)) do
      local ok, message = pcall(_G[name], unpack(args, 1, table.maxn(args)))
      if not ok then failures = failures + 1; print("raised: " .. name .. ": " .. tostring(message)) end
    end
  end
end
function Hostile_Update(id, dt)
  frame = (frame or 0) + 1
  print("frame " .. frame)
  if frame == 1 then CallEverything(WithGUIs({1, victim, system, NewGlobalProcess("Victim", ""), hero, 12345})) end
  if frame == 2 then print("failures " .. failures); CloseGame() end
end
function Victim_Update(id, dt) end
victim = NewGlobalProcess("Victim", "")
-- A particle system with an emitter named "name", on the active scene, so that the emitter
-- functions reach an emitter and the frames update and draw what the calls left of it.
arena = NewScene("arena")
NewLayer("name", arena)
MakeActiveScene(arena)
system = NewParticleSystem("", "", arena, "name", "name")
NewParticleEmitter(system, "name", "p", 8, 8, 100)
SetPEEmitRates(system, "name", 100, 200)
SetPELifetimes(system, "name", 1, 3)
-- GUIs with a live control of every kind: named "name" in the GUIs named after their kind (which
-- the id lists pass), "y" in the GUI "x", "" in the GUI "" and "name" in the GUI "1", so that the
-- sets of arguments reach them. Each is made anew before every function, since the calls remove,
-- rebind and restyle them, and changes by scripts report their events.
local adders = {
  Button = function(g, c) AddButton(g, c, 0, 0, 100, 30, "b") end,
  Static = function(g, c) AddStatic(g, c, 0, 40, 100, 20, "s") end,
  CheckBox = function(g, c) AddCheckBox(g, c, 0, 70, 100, 20, true, "c") end,
  Radio = function(g, c) AddRadioButton(g, c, 1, 0, 100, 100, 20, true, "r") end,
  Combo = function(g, c)
    AddComboBox(g, c, 0, 130, 100, 24)
    ComboBoxAddLine(g, c, "a", "data")
    ComboBoxAddLine(g, c, "b")
  end,
  Slider = function(g, c) AddSlider(g, c, 0, 160, 100, 20, 0, 100, 50) end,
  Edit = function(g, c) AddEditBox(g, c, 0, 190, 100, 30, "e") end,
  List = function(g, c)
    AddListBox(g, c, 0, 230, 100, 60, true)
    ListBoxAddLine(g, c, "a", "data")
    ListBoxAddLine(g, c, "b")
  end,
  Picture = function(g, c) AddPicture(g, c, 0, 300, 50, 50) end,
}
local armed = {{"x", "y", adders.List}, {"", "", adders.Edit}, {"1", "name", adders.Combo}}
guiNames = {}
for kind, add in pairs(adders) do
  armed[#armed + 1] = {"gui" .. kind, "name", add}
  guiNames[#guiNames + 1] = "gui" .. kind
end
for _, entry in ipairs(armed) do
  _G[entry[1] .. "_Init"] = function() end
  _G[entry[1] .. "_Update"] = function() end
  NewGUI(entry[1], "")
  GUIRegisterTexture(entry[1], "value", "missing.png")
  GUIEnableNonUserEvents(entry[1], true)
end
function ArmGUIs()
  for _, entry in ipairs(armed) do
    ControlRemove(entry[1], entry[2])
    entry[3](entry[1], entry[2])
  end
end
function WithGUIs(ids)
  for _, name in ipairs(guiNames) do ids[#ids + 1] = name end
  return ids
end
-- Once from inside the drawing of the GUIs, where the drawing functions draw.
function guiButton_Update(id, dt)
  if frame == 1 and not drawnOnce then drawnOnce = true; CallEverything(WithGUIs({})) end
end
RegisterPEAudioCue(system, "name", "x", "name")
PlayPE3DAudioCue(system, "name", "name")
CallEverything(WithGUIs({1, victim, system, hero}))
-- The driver is made after the top-level calls, which kill and rename every process they reach.
NewGlobalProcess("Hostile", "")
print("top level done")
)";

TEST(HostileScript, EveryFunctionSurvivesBadArguments) {
    // The order matters: CallEverything reads the global names, and kCalls passes on the hero that
    // the prelude creates.
    const std::string main = "names = {\n" + NameList() + "}\n" + kAudioPrelude + kCalls;
    const auto folder = MakeGame({{"Resources/main.lua", main}});
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(folder));
    WriteAudioBanks(folder);
    GameOptions options;
    // The script closes the game in its second frame, so this is only an upper bound. If CloseGame
    // did nothing, a line "frame 3" would appear and fail the output check.
    options.frames = 20;
    // Three passes over the whole function list, with 69 to 99 calls for each function, need far
    // longer than an ordinary run.
    options.timeoutSeconds = 600;
    const GameRun run = RunGame(folder, options);
    // Bad arguments may well be reported on stderr, so its content is not checked, only shown on
    // failure and cut to 4000 characters.
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 4000);
    // The exact match also shows that each pass got to its end. A raised error adds its own
    // "raised:" line and changes the final count, and a crash loses the lines after it.
    EXPECT_EQ(run.out, "top level done\nframe 1\nframe 2\nfailures 0\n");
    std::filesystem::remove_all(folder);
    // After a failure the run's folder stays for inspection, while the game folder can be made
    // again from the strings above.
    if (!HasFailure()) std::filesystem::remove_all(run.folder);
}

}  // namespace
