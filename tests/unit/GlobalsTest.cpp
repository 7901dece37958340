/*
 * Checks the process-wide globals at both ends of their life, and the texture sizing that depends
 * on two of them. The shutdown test fills the pointers by hand and watches what is still set while
 * an object dies. The start-up test goes through a script host and asks the audio manager's
 * listener callback directly. The sizing test runs a table of cases under different device flags.
 */
#include "app/Globals.h"
#include "audio/AudioManager.h"
#include "scene/ResourceCache.h"
#include "script/LuaObject.h"
#include "script/LuaPlay.h"
#include "script/ScriptManager.h"
#include "tests/support/HostGlobals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(Shutdown, DeletesTheGameObjectBeforeTheRegistryAndNullsEveryPointer) {
    std::vector<std::string> record;
    struct Recording : LuaObject {
        explicit Recording(std::vector<std::string>* record) : record_(record) {}
        // Runs inside ShutdownGlobals, so the text it stores captures which pointers were still
        // set at that moment.
        ~Recording() override {
            record_->push_back(std::string("object: play ") + (ThePlay ? "alive" : "gone") + ", registry " +
                               (TheScriptManager ? "alive" : "gone"));
        }
        std::vector<std::string>* record_;
    };
    InitGlobals();
    // Set to something first, so that finding it empty after shutdown proves it was cleared.
    GameTitle = u"Game";
    TheScriptManager = new ScriptManager();
    ThePlay = new LuaPlay();
    TheScriptManager->Register(ThePlay);
    // Nothing else holds this object, so its single entry in the record also shows that shutdown
    // deletes what is registered, and does so once.
    TheScriptManager->Register(new Recording(&record));

    ShutdownGlobals();
    EXPECT_EQ(record, std::vector<std::string>{"object: play gone, registry alive"});
    EXPECT_EQ(ThePlay, nullptr);
    EXPECT_EQ(TheScriptManager, nullptr);
    EXPECT_TRUE(GameTitle.empty());
    ShutdownGlobals();  // an early-ended start-up is shut down by the same steps
}

// Start-up makes the audio manager and tells it where the listener of 3D cues stands: nowhere
// until a scene is active, then at that scene's camera centre.
TEST(StartUp, HearsThreeDCuesFromTheActiveScenesCamera) {
    const HostGlobals host{{{"Resources/main.lua", "field = NewScene('Field')"}}};
    ASSERT_NE(TheAudioManager, nullptr);
    ASSERT_TRUE(TheAudioManager->listener);
    EXPECT_EQ(TheAudioManager->listener(), std::nullopt);
    ASSERT_EQ(host.Run("MakeActiveScene(field) SetCameraPosition(120, -40)"), "");
    // The same callback now gives a position, so it must look up the scene on each call.
    const std::optional<Vector> listener = TheAudioManager->listener();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->x, 120);
    EXPECT_EQ(listener->y, -40);
}

struct FitCase {
    bool powerOfTwo;
    bool square;
    float width, height;
    float expectedWidth, expectedHeight;
};

TEST(FitTextureSize, FollowsTheDeviceLimits) {
    // With both limits 100 x 30 becomes 64 x 64; with the square limit alone 10 x 30 takes the
    // larger side, 30 x 30. Zero and negative sizes give 1, and 1e30 stops at 2^30.
    const FitCase cases[] = {
        {true, false, 1, 1.5f, 2, 1},  {true, false, 3, 100, 2, 64},           {true, false, 128, 129.7f, 128, 128},
        {true, true, 100, 30, 64, 64}, {false, false, 100.5f, 30, 100.5f, 30}, {false, true, 10, 30, 30, 30},
        {true, false, 0, -5, 1, 1},    {true, false, 1e30f, 2, 1 << 30, 2},
    };
    for (const FitCase& c : cases) {
        PowerOfTwoTexturesOnly = c.powerOfTwo;
        SquareTexturesOnly = c.square;
        const TextureSize size = FitTextureSize(c.width, c.height);
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << " x " << c.height;
    }
    // The flags are globals and would otherwise carry over into later tests in the same process.
    PowerOfTwoTexturesOnly = SquareTexturesOnly = false;
}

}  // namespace
