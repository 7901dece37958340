// The demo game the README runs: it must play through its title and level headless, with no
// error box, and its frames must show the title with its menu first and the level later.
#include "tests/e2e/GameRun.h"

#include "platform/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> BoxLines(const std::string& err) {
    std::vector<std::string> boxes;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '[') boxes.push_back(line);
    return boxes;
}

struct Channels {
    int red, green, blue;
};

std::optional<Channels> PixelOf(const fs::path& png, int x, int y) {
    const std::optional<platform::Image> image = platform::LoadImage(png.string());
    if (!image || x >= image->width || y >= image->height) return std::nullopt;
    const uint32_t argb = image->pixels[static_cast<size_t>(y) * image->width + x];
    return Channels{static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                    static_cast<int>(argb & 0xFF)};
}

TEST(Demo, PlaysTitleAndLevelHeadlessWithoutAnErrorBox) {
    GameOptions options;
    options.frames = 600;
    options.frameTime = 0.015625;
    options.timeoutSeconds = 600;  // the sanitizer build draws slowly
    options.env["PROSCENIUM_CAPTURE"] = "96,560:captured";
    const GameRun run = RunGame(fs::path(EXAMPLES_DIR) / "demo", options);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(BoxLines(run.err), std::vector<std::string>{}) << run.err;
    // The run gets as far as the level: the music on, the camera on the hero, gems picked up with
    // their chime, the guard met and its patrol restarted at the end of its path.
    for (const char* progress :
         {"music: Music", "the pickup chime sounds (marker 1)", "scene 2 -> 3 (level)", "the camera reached the hero",
          "picked up a gem", "the guard caught the hero", "the guard starts its beat again"})
        EXPECT_NE(run.out.find(progress), std::string::npos) << progress << "\n" << run.out;

    // The same point of the screen: the title's red curtain, later the level's blue sky.
    const std::optional<Channels> title = PixelOf(run.folder / "captured" / "frame-96.png", 400, 40);
    const std::optional<Channels> level = PixelOf(run.folder / "captured" / "frame-560.png", 400, 40);
    ASSERT_TRUE(title && level);
    EXPECT_GT(title->red, title->blue + 50);
    EXPECT_GT(level->blue, level->red + 50);
    // The title's menu lies on its panel at the bottom, gone in the level.
    const std::optional<Channels> menu = PixelOf(run.folder / "captured" / "frame-96.png", 600, 500);
    const std::optional<Channels> later = PixelOf(run.folder / "captured" / "frame-560.png", 600, 500);
    ASSERT_TRUE(menu && later);
    EXPECT_EQ(menu->red * 65536 + menu->green * 256 + menu->blue, 60 * 65536 + 12 * 256 + 16);
    EXPECT_NE(later->red * 65536 + later->green * 256 + later->blue, 60 * 65536 + 12 * 256 + 16);
    fs::remove_all(run.folder);
}

// Fades and flashes tint the overlay "default": any picture in it would show through every flash
// of the level, so the picture of the title is an overlay of its own.
TEST(Demo, FlashesTintAPlainWhiteImageAndTheTitleHasItsOwnOverlay) {
    const fs::path overlays = fs::path(EXAMPLES_DIR) / "demo" / "Resources" / "Sprites" / "Overlay";
    const std::optional<platform::Image> fade = platform::LoadImage((overlays / "default.png").string());
    ASSERT_TRUE(fade);
    for (const uint32_t argb : fade->pixels) ASSERT_EQ(argb, 0xFFFFFFFFu);
    EXPECT_TRUE(platform::LoadImage((overlays / "title.png").string()));
}

}  // namespace
