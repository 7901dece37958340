/*
 * Checks the overlay cache: a 3 x 2 image must come back at the 800 x 600 view size, and a missing
 * and a broken file must each give null. Failures stay in the cache beside the loaded textures, so
 * later requests for them are silent. A device reset keeps the names and loads them again, while a
 * loss empties the cache and leaves loading to the next request.
 */
#include "platform/Device.h"
#include "platform/Image.h"
#include "scene/OverlayManager.h"

#include "DeviceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class Overlays : public DeviceFixture {};

// A failed ASSERT_TRUE in here only leaves this helper; the calling test goes on.
void SaveImage(const std::string& gamePath, int width, int height) {
    platform::Image image{width, height, {}};
    image.pixels.assign(static_cast<size_t>(width) * height, 0xFF336699);
    ASSERT_TRUE(platform::SavePng(image, gamePath));
}

TEST_F(Overlays, AnyImageIsStretchedOverTheViewAndAFailureIsReportedOncePerDevice) {
    const TempGame game(std::map<std::string, std::string>{{"Resources/Sprites/Overlay/bad.png", "not an image"}});
    SaveImage("Resources/Sprites/Overlay/tiny.png", 3, 2);
    OverlayManager overlays;

    const platform::Texture* tiny = overlays.GetOverlay("tiny");
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->Width(), 800);
    EXPECT_EQ(tiny->Height(), 600);
    EXPECT_EQ(overlays.GetOverlay("tiny"), tiny);

    {
        StderrCapture capture;
        for (int ask = 0; ask < 3; ++ask) {
            EXPECT_EQ(overlays.GetOverlay("ghost"), nullptr);
            EXPECT_EQ(overlays.GetOverlay("bad"), nullptr);
        }
        EXPECT_EQ(capture.Text(), "[Error] Overlay not found!\n[Error] Overlay did not load properly!\n");
    }
    {
        // A reset loads every entry again, in name order: the failures are tried, and reported, once more.
        StderrCapture capture;
        overlays.OnResetDevice();
        EXPECT_EQ(capture.Text(), "[Error] Overlay did not load properly!\n[Error] Overlay not found!\n");
        // The three entries are "bad", "ghost" and "tiny": failed names count too.
        ASSERT_EQ(overlays.textures.size(), 3u);
        ASSERT_NE(overlays.GetOverlay("tiny"), nullptr);
        EXPECT_EQ(overlays.GetOverlay("tiny")->Width(), 800);
    }
    {
        // A loss forgets everything; each name comes back at its next request.
        overlays.OnLostDevice();
        EXPECT_TRUE(overlays.textures.empty());
        StderrCapture capture;
        EXPECT_EQ(overlays.GetOverlay("ghost"), nullptr);
        EXPECT_NE(overlays.GetOverlay("tiny"), nullptr);
        EXPECT_EQ(capture.Text(), "[Error] Overlay not found!\n");
    }
}

}  // namespace
