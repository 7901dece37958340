// The real engine on the dummy audio device: calls with indices, names and values the engine itself
// would crash on must be refused, and cues must play and end.
#include "platform/AudioEngine.h"
#include "tools/BankBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <unistd.h>

namespace {

using platform::kNoAudioIndex;

// Builds small banks in memory and starts a fresh engine for each test. The descriptions are
// members, so a test can load them in the order it needs: the wave bank and the sound bank are
// left to the tests, because several of them check what happens when one is absent.
class FAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.variables.push_back({"TestVar", 0, -1000, 1000, false, false});
        // Its value of 2 in the test below is within its range of 0 to 2, so the refusal there
        // comes from the last flag, the one that sets it apart from TestVar.
        settings_.variables.push_back({"Fixed", 1, 0, 2, false, true});
        banks::Cue beep;
        beep.name = "Beep";
        beep.plays = {{"Waves", 0, 0, 0}};
        banks::Cue stereo;
        stereo.name = "Stereo";
        stereo.plays = {{"Waves", 1, 0, 0}};
        banks::Cue elsewhere;
        elsewhere.name = "Elsewhere";
        elsewhere.plays = {{"Other", 0, 0, 0}};
        // The order gives the cue indices the tests use: 0 and 1 play from "Waves", and 2 plays
        // from "Other", which the cue tests never load.
        sounds_.cues = {beep, stereo, elsewhere};
        waveImage_ = *banks::BuildWaveBank(waves_);
        const auto settings = *banks::BuildSettings(settings_);
        // The engine must be initialized before its 3D part. If either assertion fails, the test
        // body is skipped and never runs on a half-started engine.
        ASSERT_TRUE(engine_->Initialize(settings));
        ASSERT_TRUE(engine_->Initialize3D());
    }

    platform::SoundBankId LoadSounds() {
        // Both wave banks are named so that every cue can be built, whether or not the engine has
        // them loaded. The image is gone when this returns while the bank stays in use, so the
        // engine can't depend on the caller's copy.
        const auto image = *banks::BuildSoundBank(sounds_, settings_, {waves_, other_});
        return engine_->CreateSoundBank(image);
    }

    // Drives the engine until the cue stops or the time runs out.
    bool StopsWithin(platform::CueId cue, double seconds) {
        const double deadline = engine_->Seconds() + seconds;
        while (engine_->Seconds() < deadline) {
            // A cue advances to its end only while the engine is given work, so a plain sleep
            // would not do. The short pause below keeps the loop from taking a whole processor.
            engine_->DoWork();
            if (engine_->IsCueStopped(cue)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    banks::Settings settings_ = banks::MinimalSettings();
    banks::WaveBank waves_{"Waves", false, {banks::Tone(440, 150), banks::Tone(550, 150, 2)}};
    banks::WaveBank other_{"Other", false, {banks::Tone(330, 150)}};
    banks::SoundBank sounds_{"Sounds", {}};
    banks::Bytes waveImage_;
    // Declared last and so destroyed first, while the wave image it was given still exists.
    std::unique_ptr<platform::AudioEngine> engine_ = platform::CreateAudioEngine();
};

TEST_F(FAudioEngineTest, ACuePlaysToItsEndAndIsThenStopped) {
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    EXPECT_EQ(engine_->GetCueIndex(bank, "Stereo"), 1);
    EXPECT_EQ(engine_->GetCueIndex(bank, "Nope"), kNoAudioIndex);
    for (const uint16_t index : {0, 1}) {
        const platform::CueId cue = engine_->PrepareCue(bank, index);
        ASSERT_NE(cue, 0u);
        // The position is applied between preparing and playing, so the cue is placed before its
        // first sound. The loop does this for a cue of each wave, the second of which has two
        // channels.
        EXPECT_TRUE(engine_->Apply3D(cue, {0, 0, 0}, {-100, 0, 0}));
        EXPECT_TRUE(engine_->PlayPreparedCue(cue));
        EXPECT_FALSE(engine_->IsCueStopped(cue));
        EXPECT_TRUE(StopsWithin(cue, 3.0)) << "cue " << index;
        engine_->DestroyCue(cue);
        EXPECT_TRUE(engine_->IsCueStopped(cue));  // gone counts as stopped
    }
    // This way of playing gives back no handle, only whether the cue started.
    EXPECT_TRUE(engine_->PlayCue(bank, 0));
}

TEST_F(FAudioEngineTest, CallsTheEngineWouldCrashOnAreRefused) {
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    // No wave bank loaded: the engine would crash at play.
    EXPECT_FALSE(engine_->PlayCue(bank, 0));
    // Preparing is refused as well, so no handle exists that could be played later without its
    // waves.
    EXPECT_EQ(engine_->PrepareCue(bank, 0), 0u);
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    // A cue of another wave bank: the engine would play it from the one it saw last.
    EXPECT_FALSE(engine_->PlayCue(bank, 2));
    // 3 is the first index past the three cues, and kNoAudioIndex is what a failed name lookup
    // returns, so a caller may pass such a result on unchecked.
    for (const uint16_t index : {uint16_t{3}, kNoAudioIndex}) {
        EXPECT_FALSE(engine_->PlayCue(bank, index));
        EXPECT_EQ(engine_->PrepareCue(bank, index), 0u);
        EXPECT_FALSE(engine_->StopCue(bank, index));
        EXPECT_TRUE(engine_->GetCueMarkers(bank, index).empty());
    }
    EXPECT_FALSE(engine_->PlayCue(bank + 1000, 0));
    EXPECT_FALSE(engine_->PlayPreparedCue(12345));
    EXPECT_FALSE(engine_->Apply3D(12345, {}, {}));
    // A second wave bank of the same name would leave the engine choosing between them.
    EXPECT_EQ(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    // A cue that can be prepared is needed here, so that the refusals below are due to the
    // coordinates alone. Each of the two positions gets one bad value.
    const platform::CueId cue = engine_->PrepareCue(bank, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(engine_->Apply3D(cue, {nan, 0, 0}, {}));
    EXPECT_FALSE(engine_->Apply3D(cue, {}, {std::numeric_limits<float>::infinity(), 0, 0}));
    engine_->DestroySoundBank(bank);
    // The bank's cues went with it.
    EXPECT_TRUE(engine_->IsCueStopped(cue));
    EXPECT_FALSE(engine_->PlayPreparedCue(cue));
    // The wave bank is still loaded, so this refusal is due to the stale sound bank id.
    EXPECT_FALSE(engine_->PlayCue(bank, 0));
}

// The engine destroys the cues playing from a wave bank along with it; no handle may outlive them.
TEST_F(FAudioEngineTest, UnloadingAWaveBankEndsTheCuesPlayingFromIt) {
    const platform::WaveBankId waves = engine_->CreateInMemoryWaveBank(waveImage_);
    const platform::SoundBankId bank = LoadSounds();
    const platform::CueId kept = engine_->PrepareCue(bank, 0);
    // One cue is held by a handle and the other is started without one, since unloading has to end
    // both kinds.
    ASSERT_TRUE(engine_->PlayPreparedCue(kept));
    ASSERT_TRUE(engine_->PlayCue(bank, 1));
    engine_->DoWork();
    engine_->DestroyWaveBank(waves);
    EXPECT_TRUE(engine_->IsCueStopped(kept));
    // The sound bank is still there, but its cues have lost their waves, so it goes back to
    // refusing them.
    EXPECT_FALSE(engine_->PlayCue(bank, 0));
    engine_->DoWork();
    // The name is free again after the unloading, so the same image that would be refused as a
    // duplicate is accepted. The sound bank then plays from it without being loaded anew.
    EXPECT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    EXPECT_TRUE(engine_->PlayCue(bank, 0));
}

TEST_F(FAudioEngineTest, VariablesAndCategoriesAreCheckedByNameKindAndValue) {
    const uint16_t test = engine_->GetGlobalVariableIndex("TestVar");
    ASSERT_NE(test, kNoAudioIndex);
    EXPECT_TRUE(engine_->SetGlobalVariable(test, 0.1f));
    EXPECT_EQ(engine_->GetGlobalVariable(test), 0.1f);
    EXPECT_TRUE(engine_->SetGlobalVariable(test, 5000));  // clamped to the variable's range
    EXPECT_EQ(engine_->GetGlobalVariable(test), 1000.0f);
    // Too large a value can be clamped, but NaN has no nearest bound, so it is refused.
    EXPECT_FALSE(engine_->SetGlobalVariable(test, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(engine_->SetGlobalVariable(engine_->GetGlobalVariableIndex("Fixed"), 2));
    // Per-cue variables are no global ones.
    EXPECT_EQ(engine_->GetGlobalVariableIndex("Distance"), kNoAudioIndex);
    EXPECT_EQ(engine_->GetGlobalVariableIndex("Nope"), kNoAudioIndex);
    EXPECT_FALSE(engine_->GetGlobalVariable(kNoAudioIndex));
    EXPECT_FALSE(engine_->SetGlobalVariable(kNoAudioIndex, 1));
    // The index belongs to a real variable, so checking the range alone would not be enough; the
    // kind has to be checked too.
    EXPECT_FALSE(engine_->GetGlobalVariable(1));  // Distance, by its index

    EXPECT_EQ(engine_->GetCategory("Music"), 2);
    EXPECT_TRUE(engine_->SetVolume(2, 0.5f));
    EXPECT_TRUE(engine_->SetVolume(2, 1e30f));  // held to the engine's largest volume
    EXPECT_FALSE(engine_->SetVolume(2, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(engine_->SetVolume(kNoAudioIndex, 1));
    // "Music" at 2 is the last category, so 3 is the first index out of range.
    EXPECT_FALSE(engine_->SetVolume(3, 1));
}

TEST_F(FAudioEngineTest, AStreamingBankIsReportedPrepared) {
    // Works on a copy, so the fixture's own description stays an in-memory bank.
    banks::WaveBank streaming = other_;
    streaming.streaming = true;
    // The process id keeps test processes that run at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("proscenium-stream-" + std::to_string(getpid()));
    {
        const auto image = *banks::BuildWaveBank(streaming);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    }
    const platform::WaveBankId bank = engine_->CreateStreamingWaveBank(path.string());
    ASSERT_NE(bank, 0u);
    // The bank becomes ready while the loop gives the engine work; the limit turns a bank that
    // never does into a failed check instead of a hang.
    const double deadline = engine_->Seconds() + 3;
    while (!engine_->IsWaveBankPrepared(bank) && engine_->Seconds() < deadline) engine_->DoWork();
    EXPECT_TRUE(engine_->IsWaveBankPrepared(bank));
    engine_->DestroyWaveBank(bank);
    EXPECT_FALSE(engine_->IsWaveBankPrepared(bank));
    EXPECT_EQ(engine_->CreateStreamingWaveBank("/nonexistent/bank.xwb"), 0u);
    std::filesystem::remove(path);
}

// Stands outside the fixture, whose setup demands that 3D starts and whose engine would hold the
// device.
TEST(FAudioEngine, WithoutSpeedOfSoundThereIsNo3D) {
    banks::Settings settings = banks::MinimalSettings();
    // Removes the variable that 3D needs and leaves the rest of the settings as they are, so the
    // engine itself still starts.
    settings.variables.erase(settings.variables.begin());
    {
        // One engine at a time: the dummy device opens once.
        const auto engine = platform::CreateAudioEngine();
        ASSERT_TRUE(engine->Initialize(*banks::BuildSettings(settings)));
        EXPECT_FALSE(engine->Initialize3D());
    }
    const auto none = platform::CreateAudioEngine();
    // Empty settings are accepted, but they bring no categories and no 3D, so even "Default" is
    // not found.
    ASSERT_TRUE(none->Initialize({}));
    EXPECT_FALSE(none->Initialize3D());
    EXPECT_EQ(none->GetCategory("Default"), kNoAudioIndex);
}

}  // namespace
