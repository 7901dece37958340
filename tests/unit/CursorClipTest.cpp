/*
 * Starts the platform without a real display, clips the cursor to a rectangle and reads back where
 * it ends up after being moved. Window ties start-up and shutdown to a scope, so a test can run
 * the platform twice in a row. MovedTo does the move and the read, and the tests compare its
 * result with the clamped point or, once the clip is gone, with the point asked for.
 */
#include "platform/Framework.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A headless window of the given size, shut down when it goes.
struct Window {
    explicit Window(const std::string& width = "800", const std::string& height = "600") {
        std::string name = "unit_tests", w = "-width:" + width, h = "-height:" + height;
        // The closing null is not part of the count of 3, as in the arguments of main.
        char* argv[] = {name.data(), w.data(), h.data(), nullptr};
        platform::SetCallbacks({});
        platform::Init(3, argv);
        platform::CreateWindow(u"Cursor clip test");
    }
    ~Window() { platform::Shutdown(0); }
};

std::pair<int, int> MovedTo(platform::Point point) {
    platform::SetCursorPos(point);
    const platform::Point cursor = platform::GetCursorPos();
    return {cursor.x, cursor.y};
}

TEST(CursorClip, HoldsTheCursorInsideTheNormalisedRectangleUntilFreed) {
    using Moves = std::vector<std::pair<platform::Point, std::pair<int, int>>>;
    // Right and bottom are exclusive; an inverted rectangle means the same one.
    const Moves clipped = {{{10, 10}, {300, 200}}, {{700, 550}, {399, 499}}, {{350, 300}, {350, 300}}};
    // Both sizes must give a window of 800 by 600, and the same cursor results.
    for (const auto& [width, height] : {std::pair{"800", "600"}, std::pair{"1600", "1200"}}) {
        SCOPED_TRACE(std::string(width) + " x " + height);
        const Window window(width, height);
        EXPECT_EQ(platform::GetWindowRect().right, 800);
        EXPECT_EQ(platform::GetWindowRect().bottom, 600);
        for (const platform::Rect clip : {platform::Rect{300, 200, 400, 500}, platform::Rect{400, 500, 300, 200}}) {
            platform::ClipCursor(clip);
            // With right 400 and bottom 500 exclusive, (700, 550) is held at (399, 499), while
            // (350, 300) lies inside and stays.
            for (const auto& [to, expected] : clipped) EXPECT_EQ(MovedTo(to), expected) << to.x << ", " << to.y;
        }
        platform::ClipCursor(std::nullopt);
        EXPECT_EQ(MovedTo({10, 10}), std::pair(10, 10));
    }
}

TEST(CursorClip, EndsWithTheProgram) {
    {
        const Window window;
        // The clip is still set when the scope ends, so Shutdown has to drop it.
        platform::ClipCursor(platform::Rect{300, 200, 400, 500});
    }
    const Window window;
    // A clip left over from the first window would give (300, 200) here.
    EXPECT_EQ(MovedTo({10, 10}), std::pair(10, 10));
}

}  // namespace
