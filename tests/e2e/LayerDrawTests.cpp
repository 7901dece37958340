// A captured frame of a game with two layers: the front layer over the back one whatever the
// foot lines, and within a layer the lower foot line over the higher one.
#include "platform/Image.h"
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kBlack = 0xFF000000;

// 20 x 20 squares with their feet at the bottom-left corner. The camera stays at (0, 0), so the
// scene point (0, 0) of every layer is the screen point (400, 300).
const char* const kMain = R"(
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

void SaveSquare(const fs::path& file, uint32_t color) {
    platform::Image image{20, 20, {}};
    image.pixels.assign(400, color);
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(platform::SavePng(image, file.string()));
}

TEST(LayerDraw, FrontLayerOverBackAndLowerFeetOverHigherOnes) {
    std::map<std::string, std::string> files{{"Resources/main.lua", kMain}};
    for (const char* sprite : {"Red", "Green", "Blue"})
        files[std::string("Resources/Sprites/") + sprite + "/" + sprite + ".lua"] =
            std::string("AddAnimation(\"") + sprite + "\", \"a\", 1, 20, 20, 0, 20, 1)\n";
    const fs::path game = MakeGame(files);
    SaveSquare(game / "Resources/Sprites/Red/a.png", kRed);
    SaveSquare(game / "Resources/Sprites/Green/a.png", kGreen);
    SaveSquare(game / "Resources/Sprites/Blue/a.png", kBlue);
    // Asked for by the hidden fade quad at every render; without it the run would show a box.
    SaveSquare(game / "Resources/Sprites/Overlay/default.png", kBlack);
    const fs::path shots = fs::temp_directory_path() / ("proscenium-layer-draw-" + std::to_string(getpid()));
    GameOptions options;
    options.frames = 2;
    options.env["PROSCENIUM_CAPTURE"] = "2:" + shots.string();
    const GameRun run = RunGame(game, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto frame = platform::LoadImage((shots / "frame-2.png").string());
    ASSERT_TRUE(frame);
    const auto at = [&](int x, int y) { return frame->pixels[static_cast<size_t>(300 + y) * frame->width + 400 + x]; };
    // Scene rectangles: red x 0-19, y 20-39; green x 10-29, y 10-29; blue x 20-39, y 15-34.
    const struct {
        int x, y;
        uint32_t color;
    } expected[] = {
        {5, 35, kRed}, {15, 25, kGreen}, {25, 25, kBlue}, {25, 12, kGreen}, {35, 32, kBlue}, {-1, 20, kBlack}, {40, 20, kBlack},
    };
    for (const auto& pixel : expected) EXPECT_EQ(at(pixel.x, pixel.y), pixel.color) << pixel.x << ", " << pixel.y;
    fs::remove_all(shots);
    fs::remove_all(run.folder);
    fs::remove_all(game);
}

}  // namespace
