/*
 * Checks how cached sprite textures are made, shared, evicted and dropped. The FakeCache tests
 * swap the cache's maker for one that builds FakeResource objects, so loads and deletions end up
 * in a LoaderLog and no image file is read. The CutFrames tests work on plain images in memory and
 * compare pixels. The TextureResource tests go through real PNG files in a temporary game folder
 * and read stderr for the failure messages. Texture limits are globals, so a test that needs them
 * holds a guard object while it builds animations or cuts frames.
 */
#include "scene/ResourceCache.h"

#include "app/Callbacks.h"
#include "platform/Device.h"
#include "platform/Image.h"
#include "scene/SpriteAnimation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One failed load prints both lines, so a test that draws twice and still sees just this text has
// shown that the load ran once.
const std::string kFailureLines = "[bla] TEXTURE DID NOT LOAD!\n[bla] TEXTURE DID NOT LOAD!\n";

// Sets the global limits for one scope. The destructor puts both back to false and not to their
// earlier values, so two guards must not overlap.
class TextureLimits {
public:
    TextureLimits(bool powerOfTwo, bool square) {
        PowerOfTwoTexturesOnly = powerOfTwo;
        SquareTexturesOnly = square;
    }
    ~TextureLimits() { PowerOfTwoTexturesOnly = SquareTexturesOnly = false; }
};

// The height is that of the whole strip, not of one frame: 3 frames with height 300 are 100 rows
// each.
SpriteAnimation Animation(const std::string& name, int frames = 1, float width = 8, float height = 8) {
    return SpriteAnimation(SpriteDef{frames, width, height, 0, 0, {0}}, name, "S");
}

// Must spell the name exactly as SpriteAnimation builds it, backslashes included, because the
// cache is looked up by this string.
std::string FileOf(const std::string& name) { return "Resources\\Sprites\\S\\" + name + ".png"; }

// What the fake loader saw: loads per file, deletions in order, the size of the last resource made.
struct LoaderLog {
    std::map<std::string, int> loads;
    std::vector<std::string> deleted;
    float width = 0, height = 0;
    int frameCount = 0;
};

class FakeResource : public IResource {
public:
    // Keeps a reference to the log, which therefore has to outlive the resource: the destructor
    // still writes to it.
    FakeResource(std::string name, LoaderLog& log) : name_(std::move(name)), log_(log) {}
    // Eviction and clearing show up here, since the cache owns the resource and destroys it when
    // the entry goes.
    ~FakeResource() override { log_.deleted.push_back(name_); }
    bool Load() override {
        ++log_.loads[name_];
        return true;
    }
    // Ignores the index and returns this object's own texture, so equal pointers mean the same
    // resource.
    const platform::Texture* GetFrame(int) override { return &texture_; }
    std::string GetName() const override { return name_; }

private:
    static constexpr uint32_t kTexel = 0xFFFFFFFF;
    std::string name_;
    LoaderLog& log_;
    platform::Texture texture_{1, 1, &kTexel};
};

class FakeCache : public ::testing::Test {
protected:
    FakeCache() {
        // Runs on a cache miss. The sizes overwrite those of the previous resource, so a test
        // reads them right after the draw it is interested in.
        cache.makeResource = [this](const std::string& fileName, float width, float height, int frameCount) {
            log.width = width;
            log.height = height;
            log.frameCount = frameCount;
            return std::make_unique<FakeResource>(fileName, log);
        };
    }
    // Builds a new animation on each call. A repeated name can only hit the cache through its file
    // name, not through the animation object.
    const platform::Texture* Draw(const std::string& name) { return CachedFrame(cache, Animation(name), 0); }

    // Declared before the cache so that it is destroyed after it; the resources log their deletion
    // while the cache goes down.
    LoaderLog log;
    ResourceCache cache;
};

TEST_F(FakeCache, FullCacheEvictsTheLeastRecentlyUsedAndOnlyDrawingRefreshes) {
    // Fills the cache to its limit of 50 without evicting anything.
    for (int i = 0; i < 50; ++i) ASSERT_NE(Draw("a" + std::to_string(i)), nullptr);
    Draw("a0");  // held: made the most recent, not loaded again
    // A lookup leaves a1 the least recent.
    ASSERT_NE(cache.Find(FileOf("a1")), nullptr);
    // After the redraw of a0 the order from the oldest is a1, a2, up to a49, then a0. So a50
    // pushes out a1, and a51 pushes out a2.
    const platform::Texture* newest = Draw("a50");
    Draw("a51");

    EXPECT_EQ(log.deleted, (std::vector<std::string>{FileOf("a1"), FileOf("a2")}));
    EXPECT_EQ(cache.Find(FileOf("a1")), nullptr);
    EXPECT_NE(cache.Find(FileOf("a0")), nullptr);
    EXPECT_EQ(log.loads[FileOf("a0")], 1);
    EXPECT_EQ(cache.count, 50);
    // The count, the name map and the recency list describe the same entries and have to agree
    // after evictions.
    EXPECT_EQ(cache.byName.size(), 50u);
    EXPECT_EQ(cache.recency.size(), 50u);
    EXPECT_EQ(cache.recency.front(), cache.Find(FileOf("a51")));
    // The same pointer as at the first draw shows that a50 was neither evicted nor made again.
    EXPECT_EQ(cache.Acquire(cache.Find(FileOf("a50")), 0), newest);
}

TEST_F(FakeCache, DeviceLossEmptiesTheCacheAndTheNextDrawReloads) {
    const struct {
        const char* name;
        std::function<void()> callback;
    } cases[] = {{"lost", OnLostDevice}, {"destroyed", OnDestroyDevice}};
    // The device callbacks take no argument and reach the cache through this global.
    TheResourceCache = &cache;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys what the previous case left, the reloaded "a", and has to come before the log
        // is reset. The other way round, that deletion would be counted and the check below would
        // see 3 instead of 2.
        cache.Clear();
        log = {};
        Draw("a");
        Draw("b");
        c.callback();
        EXPECT_EQ(cache.count, 0);
        EXPECT_TRUE(cache.byName.empty());
        EXPECT_TRUE(cache.recency.empty());
        EXPECT_EQ(log.deleted.size(), 2u);
        EXPECT_NE(Draw("a"), nullptr);
        EXPECT_EQ(log.loads[FileOf("a")], 2);
    }
    // The fixture's cache ends with the test, and the global must not keep pointing at it.
    TheResourceCache = nullptr;
}

TEST_F(FakeCache, ResourceIsSizedFromTheAnimationsFittedStrip) {
    CachedFrame(cache, Animation("plain", 3, 100, 300), 0);
    EXPECT_EQ(log.width, 100);
    EXPECT_EQ(log.height, 300);
    EXPECT_EQ(log.frameCount, 3);

    // Has to exist before the animation is built, as the fitted size is worked out then: 100
    // becomes 64 and 300 becomes 256. The new name forces a miss; a hit would leave the earlier
    // sizes in the log.
    const TextureLimits limits(true, false);
    CachedFrame(cache, Animation("pow2", 3, 100, 300), 0);
    EXPECT_EQ(log.width, 64);
    EXPECT_EQ(log.height, 256);
    EXPECT_EQ(log.frameCount, 3);
}

// Rows and columns told apart, so a band taken from the wrong rows cannot pass.
platform::Image RowStrip(int width, int height) {
    platform::Image strip{width, height, {}};
    for (int y = 0; y < height; ++y) {
        // The column sits in the low byte and the row above it, so the width may not exceed 256.
        // Rows past 255 run on into red and stay distinct.
        for (int x = 0; x < width; ++x) strip.pixels.push_back(0xFF000000u | static_cast<uint32_t>(y) << 8 | x);
    }
    return strip;
}

TEST(CutFrames, BandsAreTruncatedRowsOfTheLoadedStripStretchedToTheFittedFrame) {
    // Rows from top up to but not including bottom. For 256 rows in 3 frames the edges are 85.33
    // and 170.67, cut to 85 and 170, so the last band has 86 rows and the others 85.
    struct Band {
        int top, bottom;
    };
    const struct {
        const char* name;
        bool powerOfTwo;
        int loadedWidth, loadedHeight;
        std::vector<Band> bands;
        int frameWidth, frameHeight;
    } cases[] = {
        {"no limits", false, 100, 300, {{0, 100}, {100, 200}, {200, 300}}, 100, 100},
        {"power of two", true, 64, 256, {{0, 85}, {85, 170}, {170, 256}}, 64, 64},
    };
    const platform::Image strip = RowStrip(100, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureLimits limits(c.powerOfTwo, false);
        const SpriteAnimation animation = Animation("Walk", 3, 100, 300);
        ASSERT_EQ(animation.textureWidth, c.loadedWidth);
        ASSERT_EQ(animation.textureHeight, c.loadedHeight);

        const std::vector<platform::Image> frames =
            CutFrames(strip, animation.textureWidth, animation.textureHeight, animation.frameCount);
        ASSERT_EQ(frames.size(), c.bands.size());
        // The strip is stretched to its loaded size first and cut afterwards. Cutting the original
        // rows first would blend different rows at the band edges.
        const platform::Image loaded = platform::Stretch(strip, c.loadedWidth, c.loadedHeight);
        for (size_t i = 0; i < frames.size(); ++i) {
            const Band band = c.bands[i];
            const platform::Image expected = platform::Stretch(
                platform::Cut(loaded, 0, band.top, c.loadedWidth, band.bottom - band.top), c.frameWidth, c.frameHeight);
            EXPECT_EQ(frames[i].width, c.frameWidth);
            EXPECT_EQ(frames[i].height, c.frameHeight);
            EXPECT_EQ(frames[i].pixels, expected.pixels) << "frame " << i;
        }
    }
    // Without limits nothing is resampled: frame 1 is rows 100-199 exactly.
    const std::vector<platform::Image> frames = CutFrames(strip, 100, 300, 3);
    ASSERT_EQ(frames.size(), 3u);
    // Row 100, column 0; the last pixel is row 199, column 99.
    EXPECT_EQ(frames[1].pixels.front(), 0xFF000000u | 100u << 8);
    EXPECT_EQ(frames[1].pixels.back(), 0xFF000000u | 199u << 8 | 99u);
}

TEST(CutFrames, UnusableSizesGiveNoFrames) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float width, height;
        int frames;
        bool square;
    } cases[] = {
        {nan, 300, 3, false},     {100, nan, 3, false},  {100, inf, 3, false},
        {-100, 300, 3, false},    {0.5f, 300, 3, false}, {100, 300, 0, false},
        {100, 300, -1, false},    {1e9f, 300, 3, false}, {100, 2, 3, false},  // a band under one row
        {16384, 16384, 1, false},                                             // too many pixels to hold
        {4096, 4096, 4096, true},  // every one-row band made a 4096 x 4096 texture
    };
    // The strip itself is valid, so an empty result can only come from the requested size or frame
    // count.
    const platform::Image strip = RowStrip(2, 2);
    for (const auto& c : cases) {
        const TextureLimits limits(false, c.square);
        EXPECT_TRUE(CutFrames(strip, c.width, c.height, c.frames).empty())
            << c.width << " x " << c.height << ", " << c.frames << " frames";
    }
}

TEST(TextureResource, MakesOneTexturePerFrameAndNoneOutsideThem) {
    // The readme entry is there so that the folder exists when the PNG is saved into it.
    const TempGame game(std::map<std::string, std::string>{{"Resources/Sprites/S/readme.txt", ""}});
    ASSERT_TRUE(platform::SavePng(RowStrip(100, 300), "Resources/Sprites/S/Walk.png"));
    TextureResource resource(FileOf("Walk"), 100, 300, 3);
    StderrCapture capture;
    ASSERT_TRUE(resource.Load());
    EXPECT_EQ(capture.Text(), "");
    for (int i = 0; i < 3; ++i) {
        const platform::Texture* frame = resource.GetFrame(i);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Width(), 100);
        EXPECT_EQ(frame->Height(), 100);
    }
    // The first index on either side of 0 to 2, then the extremes of int.
    for (int index : {-1, 3, INT_MIN, INT_MAX}) EXPECT_EQ(resource.GetFrame(index), nullptr) << index;
    EXPECT_EQ(resource.GetName(), FileOf("Walk"));
}

TEST(TextureResource, FailedImageShowsTwoBoxesAndStaysCachedWithoutFrames) {
    const platform::Image strip = RowStrip(8, 8);
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        bool writeStrip;
        float width;
    } cases[] = {
        {"missing file", {{"Resources/Sprites/S/readme.txt", ""}}, false, 8},
        {"not an image", {{"Resources/Sprites/S/Walk.png", "not a png"}}, false, 8},
        {"an image too large to hold",
         {{"Resources/Sprites/S/Walk.png", HandMadePng(1000000, 1000000, 8, 6, std::string(8, '\0'))}},
         false,
         8},
        {"unusable size", {{"Resources/Sprites/S/readme.txt", ""}}, true, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempGame game(c.files);
        if (c.writeStrip) ASSERT_TRUE(platform::SavePng(strip, "Resources/Sprites/S/Walk.png"));
        const SpriteAnimation animation = Animation("Walk", 1, c.width, 8);
        // Keeps its default maker, so these cases run the real loading path.
        ResourceCache cache;
        StderrCapture capture;
        EXPECT_EQ(CachedFrame(cache, animation, 0), nullptr);
        EXPECT_EQ(CachedFrame(cache, animation, 0), nullptr);  // not retried: no more boxes
        EXPECT_EQ(capture.Text(), kFailureLines);
        // A failed resource takes up a cache entry like any other, which is what stops the second
        // draw from loading again.
        EXPECT_EQ(cache.count, 1);
        EXPECT_NE(cache.Find(animation.textureFile), nullptr);
    }
}

}  // namespace
