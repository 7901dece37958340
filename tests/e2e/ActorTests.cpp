// Actors, props, stars and their sprites, driven through the script names games call.
#include "platform/Image.h"
#include "script/ScriptFunctions.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Prints its values on one line; numbers with three decimals so rounding cannot differ.
const char* const kShow = R"(
function fmt(...)
  local parts = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    parts[i] = type(v) == "number" and string.format("%.3f", v) or tostring(v)
  end
  return table.concat(parts, " ")
end
function show(label, ...) print(label .. ": " .. fmt(...)) end
nan = 0 / 0
)";

// Hero: "idle" (32 x 32, hotspot (16, 32)) comes first by name; "walk" has four 32 x 32 frames in
// a 32 x 128 strip with the hotspot (10, 30). The later lines must all be refused.
const char* const kHeroDefinition = R"(
AddAnimation("Hero", "walk", 4, 32, 128, 10, 30, 0.1)
AddAnimation("Hero", "idle", 1, 32, 32, 16, 32)
AddAnimation("Hero", "walk", 2, 64, 64, 0, 0, 1)
AddAnimation("Hero", "none", 0, 32, 32, 0, 0)
AddAnimation("Hero", "many", 5000, 32, 32, 0, 0)
AddAnimation("Hero", "nan", 1, nan, 32, 0, 0)
AddAnimation("Hero", "nandelay", 1, 32, 32, 0, 0, 0.1, nan)
AddAnimation("Empty", "none", 0, 32, 32, 0, 0)
AddAnimation(nil, "idle", 1, 32, 32, 0, 0)
)";

// A game with the hero's definition and images, main.lua after the print helpers, and any other files.
fs::path HeroGame(const std::string& main, std::map<std::string, std::string> files = {}) {
    files["Resources/main.lua"] = std::string(kShow) + main;
    files["Resources/Sprites/Hero/Hero.lua"] = std::string("nan = 0 / 0\n") + kHeroDefinition;
    const fs::path folder = MakeGame(files);
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(folder));
    EXPECT_TRUE(SaveSolidPng(folder / "Resources/Sprites/Hero/walk.png", 32, 128, 0xFFFFFFFF));
    EXPECT_TRUE(SaveSolidPng(folder / "Resources/Sprites/Hero/idle.png", 32, 32, 0xFFFFFFFF));
    // The fade quad asks for it at every render, so without it each run would show a box.
    EXPECT_TRUE(SaveSolidPng(folder / "Resources/Sprites/Overlay/default.png", 8, 8, 0xFFFFFFFF));
    return folder;
}

// The two boxes of unknown names, as lines on standard error.
const std::string kNoAnimation =
    "[Error] LuaGlue ScriptManager::SetAnimation(lua_State* L) : No animation exists with that name: ";
const std::string kNoSprite =
    "[Error] LuaGlue ScriptManager::SetSprite(lua_State* L) : No sprite exists with that name: ";

GameRun RunFrames(const fs::path& folder, int frames) {
    GameOptions options;
    options.frames = frames;
    return RunGame(folder, options);
}

void CleanUp(const fs::path& folder, const GameRun& run, bool failed) {
    fs::remove_all(folder);
    if (!failed) fs::remove_all(run.folder);
}

const char* const kStage = R"(
scene = NewScene("Stage")
NewLayer("Back", scene)
NewLayer("Front", scene)
MakeActiveScene(scene)
function Hero_Init(id) SetSprite(id, "Hero"); show("init", GetSprite(id), GetAnimation(id)) end
function Hero_Update(id, dt) end
)";

TEST(ActorSprite, PositionsAnimationsAndTurnsThroughTheHotspot) {
    const fs::path folder = HeroGame(std::string(kStage) + R"(
hero = NewActor("Hero", "hero", scene, "Back")
show("start", GetPosition(hero))
SetPosition(hero, 100, 50)
show("placed", GetPosition(hero))
show("last", GetLastPosition(hero))
SetAnimation(hero, "walk")
show("walk", GetAnimation(hero), GetPosition(hero))
SetFlip(hero, true)
SetFlip(hero, true)
show("flipped", GetFlip(hero), GetPosition(hero))
SetFlip(hero, false)
show("unflipped", GetFlip(hero), GetPosition(hero))
SetPosition(hero, 200, 100)
SetPosition(hero, nan, 5)
SetPosition(hero, 5, 1e300)
show("moved", GetPosition(hero))
show("last", GetLastPosition(hero))

for _, refused in ipairs({"none", "many", "nan", "nandelay"}) do SetAnimation(hero, refused) end
SetSprite(hero, "Empty")
SetAnimation(hero, nil)
SetSprite(hero, nil)
SetSprite(99999, "Nobody")
show("kept", GetSprite(hero), GetAnimation(hero))

SetSpriteRotate(hero, 0.5)
show("rotate 0.5", GetSpriteRotate(hero), GetSpriteHeading(hero))
SetSpriteRotate(hero, nan)
show("rotate nan", GetSpriteRotate(hero))
SetSpriteRotateByHeading(hero, 0, 1)
show("face down", GetSpriteRotate(hero), GetSpriteHeading(hero))
SetSpriteRotateByHeading(hero, -1, 0)
show("face left", GetSpriteRotate(hero), GetSpriteHeading(hero))
SetSpriteRotateByHeading(hero, 0, 0)
SetSpriteRotateByHeading(hero, nan, 1)
SetSpriteRotateByHeading(hero, math.huge, 0)
show("no direction", GetSpriteRotate(hero))
SetSpriteRotateDisabled(hero)
show("disabled", GetSpriteRotate(hero), GetSpriteHeading(hero))

SetTimeScale(hero, 2)
SetTimeScale(hero, nan)
show("time scale", GetTimeScale(hero))
SetVisible(hero, false)
show("visible", GetVisible(hero))
)");
    const GameRun run = RunFrames(folder, 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "init: Hero idle\n"
              "start: 16.000 32.000\n"
              "placed: 100.000 50.000\n"
              "last: 16.000 32.000\n"
              "walk: walk 94.000 48.000\n"
              "flipped: true 106.000 48.000\n"
              "unflipped: false 94.000 48.000\n"
              "moved: 200.000 100.000\n"
              "last: 94.000 48.000\n"
              "kept: Hero walk\n"
              "rotate 0.5: 0.500 1.000 0.000\n"
              "rotate nan: 0.500\n"
              "face down: 1.000 -0.000 1.000\n"
              "face left: -0.500 -1.000 0.000\n"
              "no direction: -0.500\n"
              "disabled: 0.000 -1.000 0.000\n"
              "time scale: 2.000\n"
              "visible: false\n");
    EXPECT_EQ(run.err, kNoAnimation + "none\n" + kNoAnimation + "many\n" + kNoAnimation + "nan\n" + kNoAnimation +
                           "nandelay\n" + kNoSprite + "Empty\n");
    CleanUp(folder, run, HasFailure());
}

// The cache loads a defined animation's image once; an undefined sprite or animation loads
// nothing and leaves no empty definition behind for SetSprite to find.
TEST(ActorSprite, CacheAnimationLoadsDefinedImagesOnly) {
    const fs::path folder =
        HeroGame(std::string(kStage) + R"(
hero = NewActor("Hero", "hero", scene, "Back")
print("cache the hero")
CacheAnimation("Hero", "walk")
CacheAnimation("Hero", "idle")
print("cache the ghost")
CacheAnimation("Ghost", "walk")
CacheAnimation("Ghost", "walk")
print("cache what is undefined")
CacheAnimation("Nobody", "walk")
CacheAnimation("Hero", "run")
CacheAnimation(nil, nil)
SetSprite(hero, "Nobody")
SetAnimation(hero, "run")
)",
                 {{"Resources/Sprites/Ghost/Ghost.lua", "AddAnimation(\"Ghost\", \"walk\", 1, 8, 8, 0, 0)\n"}});
    const GameRun run = RunFrames(folder, 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "init: Hero idle\ncache the hero\ncache the ghost\ncache what is undefined\n");
    // The ghost has no image: the resource and the cache each say so, once, and it is not retried.
    EXPECT_EQ(run.err, "[bla] TEXTURE DID NOT LOAD!\n[bla] TEXTURE DID NOT LOAD!\n" + kNoSprite + "Nobody\n" +
                           kNoAnimation + "run\n");
    CleanUp(folder, run, HasFailure());
}

// The tint reaches the drawn pixels: r, g and b keep their low 8 bits, and NaN changes nothing.
TEST(ActorSprite, SpriteColorTintsTheDrawnFrame) {
    const fs::path folder = HeroGame(std::string(kStage) + R"(
tints = {{300, 128, 0}, {-1, 256, 128.9, 255}, {nan, 0, 0}}
for i, tint in ipairs(tints) do
  local id = NewActor("Hero", "", scene, "Back")
  SetPosition(id, 16 + 40 * (i - 1), 32)  -- frames side by side from the view's centre
  SetSpriteColor(id, unpack(tint))
end
)");
    GameOptions options;
    options.frames = 1;
    options.env["PROSCENIUM_CAPTURE"] = "1:.";
    const GameRun run = RunGame(folder, options);
    EXPECT_EQ(run.exitCode, 0);
    const auto frame = platform::LoadImage((run.folder / "frame-1.png").string());
    ASSERT_TRUE(frame.has_value());
    const uint32_t expected[] = {0xFF2C8000, 0xFFFF0080, 0xFFFFFFFF};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int x = 416 + 40 * i, y = 316;  // the middle of each 32 x 32 frame on the screen
        EXPECT_EQ(frame->pixels[static_cast<size_t>(y) * frame->width + x] | 0xFF000000u, expected[i]);
    }
    CleanUp(folder, run, HasFailure());
}

// Every getter answers nil for an id that names nothing or the wrong kind of object; the prop
// functions take props only.
TEST(ActorSprite, UnknownIdsAndWrongKindsAreMisses) {
    const fs::path folder = HeroGame(std::string(kStage) + R"(
function Star_Init(id) end
hero = NewActor("Hero", "hero", scene, "Back")
star = NewStar("Star", "star")
process = NewGlobalProcess("", "")
getters = {"GetAnimation", "GetFlip", "GetLastPosition", "GetPosition", "GetSprite", "GetSpriteHeading",
           "GetSpriteRotate", "GetTimeScale", "GetVisible", "IsPropDynamic"}
misses = {{"unknown", 99999}, {"zero", 0}, {"negative", -1}, {"nan", nan}, {"the game", 1}, {"a scene", scene},
          {"a process", process}}
for _, miss in ipairs(misses) do
  local answers = 0
  for _, name in ipairs(getters) do
    if _G[name](miss[2]) ~= nil then answers = answers + 1; print(name .. " answered") end
  end
  print(miss[1] .. ": " .. answers)
end
MakePropDynamic(hero)
show("prop functions on an actor and a star", IsPropDynamic(hero), IsPropDynamic(star))
SetPosition(star, 7, 8)
show("a star is a sprite", GetPosition(star))
)");
    const GameRun run = RunFrames(folder, 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "init: Hero idle\n"
              "unknown: 0\nzero: 0\nnegative: 0\nnan: 0\nthe game: 0\na scene: 0\na process: 0\n"
              "prop functions on an actor and a star: nil nil\n"
              "a star is a sprite: 7.000 8.000\n");
    EXPECT_EQ(run.err, "");
    CleanUp(folder, run, HasFailure());
}

TEST(ActorCreation, AMissingSceneOrLayerCreatesNothing) {
    const fs::path folder = HeroGame(std::string(kStage) + R"(
function Thing_Init(id) print("init " .. GetType(id)) end
function Star_Init(id) end
process = NewGlobalProcess("", "")
first = NewStar("Star", "first")
show("missing layer", NewActor("Thing", "a", scene, "Middle"))
show("case differs", NewProp("Thing", "b", scene, "back"))
show("nil layer", NewActor("Thing", "c", scene, nil))
show("missing scene", NewActor("Thing", "d", 99999, "Back"))
show("not a scene", NewProp("Thing", "e", process, "Back"))
show("nan scene", NewActor("Thing", "f", nan, "Back"))
second = NewStar("Star", "second")
show("ids spent", second - first)
)");
    const GameRun run = RunFrames(folder, 1);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "missing layer: nil\ncase differs: nil\nnil layer: nil\nmissing scene: nil\nnot a scene: nil\n"
              "nan scene: nil\nids spent: 1.000\n");
    EXPECT_EQ(run.err, "");
    CleanUp(folder, run, HasFailure());
}

// A prop stands still until it is made dynamic; a star lives on after DestroyStar with its id
// and variables and still hears shouted cues.
TEST(ActorCreation, PropsWaitForMakePropDynamicAndStarsOutliveDestroyStar) {
    const fs::path folder = HeroGame(std::string(kStage) + R"(
function Crate_Init(id) SetSprite(id, "Hero") end
function Crate_Update(id, dt) print("crate update") end
function Star_Init(id) print("star init " .. GetType(id)) end
function Star_Ping(id, value) show("ping", GetType(id), value, GetNumber(id, "hp")) end
crate = NewProp("Crate", "crate", scene, "Front")
show("dynamic", IsPropDynamic(crate))
star = NewStar("Star", "lead")
SetNumber(star, "hp", 3)
ListenForCue(star, "Ping")
DestroyStar(star)
ShoutCue("Ping", 1)
function Driver_Init(id) end
function Driver_Update(id, dt)
  frame = (frame or 0) + 1
  print("frame " .. frame)
  if frame == 2 then MakePropDynamic(crate); show("dynamic", IsPropDynamic(crate)) end
  if frame == 3 then MakePropStatic(crate); ShoutCue("Ping", 2) end
end
NewGlobalProcess("Driver", "")
)");
    const GameRun run = RunFrames(folder, 4);
    EXPECT_EQ(run.exitCode, 0);
    // The global processes run before the active scene, so the prop is updated in the frame that
    // made it dynamic.
    EXPECT_EQ(run.out,
              "dynamic: false\n"
              "star init lead\n"
              "ping: lead 1.000 3.000\n"
              "frame 1\n"
              "frame 2\ndynamic: true\ncrate update\n"
              "frame 3\nping: lead 2.000 3.000\n"
              "frame 4\n");
    EXPECT_EQ(run.err, "");
    CleanUp(folder, run, HasFailure());
}

// An _Init may destroy what it is being created in; the creator still returns the id and the
// game goes on (run under the sanitizer build too).
TEST(ActorCreation, InitMayDestroyItsSceneItsLayerOrItself) {
    const fs::path folder = HeroGame(std::string(kStage) + R"(
function Self_Init(id) SetSprite(id, "Hero"); DestroyActor(id) end
function Self_Update(id, dt) end
function Layer_Init(id) SetSprite(id, "Hero"); DestroyLayer("Front", scene) end
function Scene_Init(id) SetSprite(id, "Hero"); DestroyScene(scene) end
show("self", type(NewActor("Self", "", scene, "Back")))
show("layer", type(NewProp("Layer", "", scene, "Front")))
show("after the layer", NewActor("Self", "", scene, "Front"))
show("scene", type(NewActor("Scene", "", scene, "Back")))
show("after the scene", NewActor("Self", "", scene, "Back"))
function Driver_Init(id) end
function Driver_Update(id, dt) print("frame") end
NewGlobalProcess("Driver", "")
)");
    const GameRun run = RunFrames(folder, 3);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "self: number\nlayer: number\nafter the layer: nil\nscene: number\nafter the scene: nil\n"
              "frame\nframe\nframe\n");
    EXPECT_EQ(run.err, "");
    CleanUp(folder, run, HasFailure());
}

// The family's functions called on real actors, props and stars with arguments no game should
// pass; the hostile-script test covers every function with ids that name no sprite.
TEST(ActorCreation, EveryFunctionSurvivesBadArgumentsOnRealSprites) {
    std::string names;
    for (const ScriptFunction& function : ActorFunctions()) names += "\"" + std::string(function.name) + "\", ";
    const fs::path folder = HeroGame(std::string(kStage) + "names = {" + names + "}\n" + R"(
function Star_Init(id) end
function Crate_Init(id) SetSprite(id, "Hero") end
function Crate_Update(id, dt) end
ids = {NewActor("Hero", "", scene, "Back"), NewProp("Crate", "", scene, "Front"), NewStar("Star", "")}
sets = {{}, {nan, nan, nan, nan, nan}, {1e308, -1e308, 1e308, -1e308, 1e308}, {math.huge, -math.huge},
        {"\0", "a\0b"}, {{}, function() end}, {true, false}, {0, 0, 0}, {-1, -2, -3, -4, -5},
        {"walk", 1, 2, 3, 4, 5, 6, 7, 8, 9}, {string.rep("x", 1000)}}
failures = 0
for _, name in ipairs(names) do
  for _, id in ipairs(ids) do
    for _, set in ipairs(sets) do
      local ok, message = pcall(_G[name], id, unpack(set, 1, table.maxn(set)))
      if not ok then failures = failures + 1; print(name .. ": " .. tostring(message)) end
    end
  end
end
print("failures " .. failures)
function Driver_Init(id) end
function Driver_Update(id, dt) print("frame") end
NewGlobalProcess("Driver", "")
)");
    const GameRun run = RunFrames(folder, 2);
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.out, "init: Hero idle\nfailures 0\nframe\nframe\n");
    CleanUp(folder, run, HasFailure());
}

}  // namespace
