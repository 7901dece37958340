// A captured frame of a game with two layers: the front layer over the back one whatever the
// foot lines, and within a layer the lower foot line over the higher one.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using namespace test_colors;

// 20 x 20 squares with their feet at the bottom-left corner.
const std::string kMain = R"(
function Square_Init(id) end
function Square_Update(id, dt) end
scene = NewScene("World")
NewLayer("front", scene)
NewLayer("back", scene)
SendLayerToBack("back", scene)
SetLayerSpeed("back", scene, 0.5)
local function square(kind, sprite, layer, x, y)
  local id = kind("Square", "", scene, layer)
  SetSprite(id, sprite)
  SetPosition(id, x, y)
end
-- On the back layer the red square's feet are lower, yet the front layer's green one covers it.
square(NewActor, "Red", "back", 0, 40)
square(NewProp, "Green", "front", 10, 30)
-- Within the front layer the blue prop's feet are lower than the green one's: blue on top.
square(NewProp, "Blue", "front", 20, 35)
MakeActiveScene(scene)
)";

struct Shot {
    int exitCode = -1;
    std::string err;
    std::optional<platform::Image> frame;
};

// Runs the three-square game, with `tail` appended to its main script, and captures frame 2.
Shot RunSquares(const std::string& tail) {
    std::map<std::string, std::string> files{{"Resources/main.lua", kMain + tail}};
    for (const char* sprite : {"Red", "Green", "Blue"})
        files[std::string("Resources/Sprites/") + sprite + "/" + sprite + ".lua"] =
            std::string("AddAnimation(\"") + sprite + "\", \"a\", 1, 20, 20, 0, 20, 1)\n";
    const fs::path game = MakeGame(files);
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Red/a.png", 20, 20, kRed));
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Green/a.png", 20, 20, kGreen));
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Blue/a.png", 20, 20, kBlue));
    // Asked for by the hidden fade quad at every render; without it the run would show a box.
    EXPECT_TRUE(SaveSolidPng(game / "Resources/Sprites/Overlay/default.png", 20, 20, kBlack));
    const fs::path shots = fs::temp_directory_path() / ("proscenium-layer-draw-" + std::to_string(getpid()));
    GameOptions options;
    options.frames = 2;
    options.env["PROSCENIUM_CAPTURE"] = "2:" + shots.string();
    const GameRun run = RunGame(game, options);
    Shot shot{run.exitCode, run.err, platform::LoadImage((shots / "frame-2.png").string())};
    fs::remove_all(shots);
    fs::remove_all(run.folder);
    fs::remove_all(game);
    return shot;
}

struct Pixel {
    int x, y;  // screen
    uint32_t color;
};

void ExpectPixels(const Shot& shot, std::initializer_list<Pixel> expected) {
    ASSERT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_EQ(shot.err, "");
    ASSERT_TRUE(shot.frame);
    for (const Pixel& pixel : expected)
        EXPECT_EQ(shot.frame->pixels[static_cast<size_t>(pixel.y) * shot.frame->width + pixel.x], pixel.color)
            << pixel.x << ", " << pixel.y;
}

TEST(LayerDraw, FrontLayerOverBackAndLowerFeetOverHigherOnes) {
    // Scene rectangles: red x 0-19, y 20-39; green x 10-29, y 10-29; blue x 20-39, y 15-34; the
    // scene point (0, 0) of every layer is the screen point (400, 300).
    ExpectPixels(RunSquares(""), {{405, 335, kRed},
                                  {415, 325, kGreen},
                                  {425, 325, kBlue},
                                  {425, 312, kGreen},
                                  {435, 332, kBlue},
                                  {399, 320, kBlack},
                                  {440, 320, kBlack}});
}

TEST(LayerDraw, EachLayerScrollsByItsOwnParallax) {
    // Camera centre (100, 50): the front layer's origin is (-300, -250), the back layer's at half
    // speed (-350, -275). Red (back) then starts at screen (350, 295), green (front) at (310, 260).
    ExpectPixels(RunSquares("SetCameraPosition(scene, 100, 50)\n"), {{350, 295, kRed},
                                                                     {349, 295, kBlack},
                                                                     {369, 314, kRed},
                                                                     {370, 314, kBlack},
                                                                     {310, 260, kGreen},
                                                                     {309, 260, kBlack},
                                                                     {319, 279, kGreen},
                                                                     {329, 279, kBlue},
                                                                     {339, 284, kBlue},
                                                                     {340, 284, kBlack}});
}

}  // namespace
