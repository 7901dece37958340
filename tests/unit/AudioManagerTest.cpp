// The audio manager's own rules, over a fake engine whose cues stop when the test says so.
#include "audio/AudioManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::CueId;
using platform::kNoAudioIndex;

// Stands in for the audio engine and makes no sound: calls are noted in the public fields, which
// the tests read, and the answers come from fields the tests set. Ids count up from 1, so 0 stays
// free to mean failure.
class FakeEngine : public platform::AudioEngine {
public:
    bool Initialize(std::span<const uint8_t>) override { return true; }
    bool Initialize3D() override { return true; }
    // The clock moves here and nowhere else, by a step the test picks. With the default step of 0
    // it stands still, so no test depends on real time.
    void DoWork() override { now += workSeconds; }
    double Seconds() const override { return now; }
    // Both kinds of wave bank draw on one counter, which is therefore the number made so far as
    // well as the newest id.
    platform::WaveBankId CreateInMemoryWaveBank(std::span<const uint8_t>) override { return ++waveBanksMade; }
    platform::WaveBankId CreateStreamingWaveBank(const std::string&) override { return ++waveBanksMade; }
    bool IsWaveBankPrepared(platform::WaveBankId) override { return streamingPrepares; }
    void DestroyWaveBank(platform::WaveBankId bank) override { destroyedWaveBanks.insert(bank); }
    platform::SoundBankId CreateSoundBank(std::span<const uint8_t>) override {
        liveSoundBanks.insert(++soundBanksMade);
        return soundBanksMade;
    }
    // Cues prepared from the bank count as stopped from here on, which is how the manager can find
    // out that they are gone. Cues of other banks are left alone.
    void DestroySoundBank(platform::SoundBankId bank) override {
        liveSoundBanks.erase(bank);
        for (auto& [cue, owner] : cueBanks)
            if (owner == bank) stopped.insert(cue);
    }
    // A name outside the table gives kNoAudioIndex, which PlayCue and PrepareCue below refuse.
    uint16_t GetCueIndex(platform::SoundBankId, const std::string& name) override {
        const auto found = cueIndices.find(name);
        return found == cueIndices.end() ? kNoAudioIndex : found->second;
    }
    std::vector<platform::AudioMarker> GetCueMarkers(platform::SoundBankId, uint16_t) override { return {}; }
    bool PlayCue(platform::SoundBankId bank, uint16_t index) override {
        if (!liveSoundBanks.count(bank) || index == kNoAudioIndex) return false;
        plays.push_back(index);
        return true;
    }
    CueId PrepareCue(platform::SoundBankId bank, uint16_t index) override {
        if (!liveSoundBanks.count(bank) || index == kNoAudioIndex) return 0;
        // The owner is kept so that DestroySoundBank can stop this cue along with its bank.
        cueBanks[++cuesMade] = bank;
        return cuesMade;
    }
    bool PlayPreparedCue(CueId cue) override {
        keptPlays.push_back(cue);
        return true;
    }
    bool Apply3D(CueId cue, Vector listener, Vector emitter) override {
        // One listener is kept for all cues, but one emitter for each cue, so a test can tell a
        // cue that was placed again from one left alone.
        heardFrom = listener;
        placed[cue] = emitter;
        return true;
    }
    // A destroyed cue also counts as stopped, so asking about it afterwards gives a steady answer.
    bool IsCueStopped(CueId cue) override { return stopped.count(cue) || destroyed.count(cue); }
    bool IsCueEnding(CueId cue) override { return IsCueStopped(cue); }
    // The request is just noted. The cue goes on until the test puts it into `stopped`, which
    // leaves a gap between asking for silence and getting it.
    void StopPreparedCue(CueId cue) override { stoppedByHand.push_back(cue); }
    void DestroyCue(CueId cue) override { destroyed.insert(cue); }
    bool StopCue(platform::SoundBankId, uint16_t index) override {
        stops.push_back(index);
        return true;
    }
    // Taking the report clears it, so setting stopReported once is good for a single answer of
    // true.
    bool TakeCueStopReported() override { return std::exchange(stopReported, false); }
    // "Known" is the one variable there is, at index 0; the setter and getter below turn down
    // other indices.
    uint16_t GetGlobalVariableIndex(const std::string& name) override { return name == "Known" ? 0 : kNoAudioIndex; }
    bool SetGlobalVariable(uint16_t index, float value) override {
        if (index != 0) return false;
        known = value;
        return true;
    }
    std::optional<float> GetGlobalVariable(uint16_t index) override {
        return index == 0 ? std::optional<float>(known) : std::nullopt;
    }
    uint16_t GetCategory(const std::string&) override { return kNoAudioIndex; }
    bool SetVolume(uint16_t, float) override { return false; }

    double now = 0;
    double workSeconds = 0;
    bool streamingPrepares = true;
    bool stopReported = false;
    float known = 0;
    uint32_t waveBanksMade = 0, soundBanksMade = 0, cuesMade = 0;
    std::set<uint32_t> liveSoundBanks, destroyedWaveBanks, stopped, destroyed;
    std::map<CueId, platform::SoundBankId> cueBanks;
    // The tests often pass a bare 0 as the cue index, which is "Beep" here.
    std::map<std::string, uint16_t> cueIndices{{"Beep", 0}, {"Music", 1}, {"Other", 2}};
    // `plays` and `stops` hold cue indices from the fire-and-forget calls, while `keptPlays` and
    // `stoppedByHand` hold the ids of prepared cues.
    std::vector<uint16_t> plays, stops;
    std::vector<CueId> keptPlays, stoppedByHand;
    std::map<CueId, Vector> placed;
    Vector heardFrom;  // the listener of the last placement
};

// A game folder with the files the manager opens; their contents are the fake engine's business.
class AudioManagerTest : public ::testing::Test {
protected:
    // Leaves a started manager with one wave bank and one sound bank loaded, so the made counters
    // already stand at 1 when a test begins. "Stream" has a file but is not loaded.
    void SetUp() override {
        saved_ = fs::current_path();
        // The process id keeps test processes that run side by side out of each other's folders.
        folder_ = fs::temp_directory_path() / ("proscenium-audio-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "Resources/Audio");
        for (const char* file : {"AudioMain.xgs", "Waves.xwb", "Stream.xwb", "Sounds.xsb"})
            std::ofstream(folder_ / "Resources/Audio" / file) << "bank";
        fs::current_path(folder_);
        auto engine = std::make_unique<FakeEngine>();
        // The plain pointer is taken before ownership moves to the manager. It is good for as long
        // as manager_ lives.
        engine_ = engine.get();
        manager_ = std::make_unique<AudioManager>(std::move(engine));
        ASSERT_TRUE(manager_->Init());
        ASSERT_TRUE(manager_->LoadWaveBank("Waves"));
        ASSERT_TRUE(manager_->LoadSoundBank("Sounds"));
    }
    // The manager goes while its folder is still there, and the working directory moves back
    // before the folder is removed. This also runs when an assertion in SetUp fails.
    void TearDown() override {
        manager_.reset();
        fs::current_path(saved_);
        fs::remove_all(folder_);
    }

    size_t ActiveSlots() const {
        size_t active = 0;
        // Adds a bool as 0 or 1, since freed slots stay in the list and its size alone does not
        // tell how many are in use.
        for (const Audio3DCueSlot& slot : manager_->CueSlots()) active += slot.active;
        return active;
    }

    fs::path saved_, folder_;
    FakeEngine* engine_ = nullptr;
    std::unique_ptr<AudioManager> manager_;
};

// The slots keep pointers to the positions, so the array has to outlive the cues played from it.
TEST_F(AudioManagerTest, A3DSlotIsFreedOnlyWhenItsCueHasStoppedAndIsThenReused) {
    const Vector positions[6] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(manager_->Play3DCue("Sounds", 0, &positions[i]));
    ASSERT_EQ(manager_->CueSlots().size(), 5u);
    EXPECT_EQ(ActiveSlots(), 5u);
    // The engine reports stops that did not happen (it does on every 3D placement).
    engine_->stopReported = true;
    manager_->Update();
    EXPECT_EQ(ActiveSlots(), 5u);
    const CueId third = manager_->CueSlots()[2].cue;
    // Now one cue out of five has really stopped, so the same report must free that slot and leave
    // the other four.
    engine_->stopped.insert(third);
    engine_->stopReported = true;
    manager_->Update();
    EXPECT_EQ(ActiveSlots(), 4u);
    EXPECT_TRUE(engine_->destroyed.count(third)) << "a stopped 3D cue is destroyed";
    EXPECT_TRUE(manager_->Play3DCue("Sounds", 0, &positions[5]));
    // Still five slots: the new cue took the freed one at index 2 instead of adding a sixth.
    EXPECT_EQ(manager_->CueSlots().size(), 5u);
    EXPECT_TRUE(manager_->CueSlots()[2].active);
    EXPECT_EQ(manager_->CueSlots()[2].position, &positions[5]);

    // With 3D off the cue plays plainly, without a slot.
    manager_->Set3DAudioEnabled(false);
    EXPECT_TRUE(manager_->Play3DCue("Sounds", 0, &positions[0]));
    // The count is 1 because the six earlier cues were prepared ones, which do not show up in
    // `plays`.
    EXPECT_EQ(engine_->plays.size(), 1u);
    EXPECT_EQ(manager_->CueSlots().size(), 5u);
}

TEST_F(AudioManagerTest, ADetachedSlotKeepsItsOwnersLastPosition) {
    Vector owner{10, 20, 0};
    ASSERT_TRUE(manager_->Play3DCue("Sounds", 0, &owner));
    owner = {30, 40, 0};
    manager_->DetachPosition(&owner);
    // A change after the detach must not reach the slot, as the owner may be gone by then.
    owner = {999, 999, 0};
    const Audio3DCueSlot& slot = manager_->CueSlots()[0];
    EXPECT_EQ(slot.position, nullptr);
    EXPECT_EQ(slot.lastPosition.x, 10);  // the 3D update had not read the moved owner yet
}

// 3D cues are placed for the listener the manager is told of; without one (no active scene) a new
// cue is placed from the origin and playing ones are left where they are.
TEST_F(AudioManagerTest, ThreeDCuesArePlacedForTheListenerAndLeftAloneWithoutOne) {
    Vector owner{10, 0, 0};
    // An empty optional is how the callback says that there is no listener.
    manager_->listener = [] { return std::optional<Vector>(); };
    ASSERT_TRUE(manager_->Play3DCue("Sounds", 0, &owner));
    const platform::CueId cue = manager_->CueSlots()[0].cue;
    EXPECT_EQ(engine_->heardFrom.x, 0);
    owner.x = 20;
    manager_->Update();  // a placing frame, but no listener
    // Still 10, where the cue was placed when it started, although the owner has moved to 20.
    EXPECT_EQ(engine_->placed[cue].x, 10);

    manager_->listener = [] { return std::optional<Vector>(Vector{5, 6, 0}); };
    manager_->Update();
    // The update without a listener used up a placing frame, so the first of these two is a
    // skipped one and the second places the cue at 20, heard from 5, 6.
    manager_->Update();  // cues are placed every second frame
    EXPECT_EQ(engine_->placed[cue].x, 20);
    EXPECT_EQ(engine_->heardFrom.x, 5);
    EXPECT_EQ(engine_->heardFrom.y, 6);
}

TEST_F(AudioManagerTest, BackgroundMusicIsNotRestartedUnderTheSameName) {
    EXPECT_EQ(manager_->GetBGMusicName(), "");
    EXPECT_TRUE(manager_->PlayBGMusic("Sounds", "Music"));
    // Asking again for the same music succeeds but starts nothing, so a single prepared cue has
    // been played.
    EXPECT_TRUE(manager_->PlayBGMusic("Sounds", "Music"));
    ASSERT_EQ(engine_->keptPlays.size(), 1u);
    const CueId music = engine_->keptPlays[0];
    manager_->StopBGMusic();
    EXPECT_EQ(engine_->stoppedByHand, std::vector<CueId>{music});
    // The manager goes by the remembered name and not by whether the music still sounds: the call
    // reports success and the count below stays at 1.
    EXPECT_TRUE(manager_->PlayBGMusic("Sounds", "Music"));  // stopped, but the same name
    EXPECT_EQ(engine_->keptPlays.size(), 1u);
    EXPECT_EQ(manager_->GetBGMusicName(), "Music");
    EXPECT_TRUE(manager_->PlayBGMusic("Sounds", "Other"));
    EXPECT_EQ(engine_->keptPlays.size(), 2u);
    // One stop came from StopBGMusic and the second from the change to "Other".
    EXPECT_EQ(engine_->stoppedByHand.size(), 2u);
    EXPECT_EQ(manager_->GetBGMusicName(), "Other");
    // The old music is destroyed once it is silent.
    engine_->stopped.insert(music);
    // The fake keeps the cue and the report apart, so both are set before Update is asked to clean
    // up.
    engine_->stopReported = true;
    manager_->Update();
    EXPECT_TRUE(engine_->destroyed.count(music));
    // An unknown cue keeps the remembered name.
    EXPECT_FALSE(manager_->PlayBGMusic("Sounds", "Nope"));
    EXPECT_EQ(manager_->GetBGMusicName(), "Other");
}

TEST_F(AudioManagerTest, ABankOfALoadedNameIsNotLoadedAgain) {
    EXPECT_FALSE(manager_->LoadWaveBank("Waves"));
    // In-memory and streaming banks share their names: "Waves" is loaded in memory, so a streaming
    // bank cannot take it either.
    EXPECT_FALSE(manager_->LoadStreamingWaveBank("Waves"));
    EXPECT_FALSE(manager_->LoadSoundBank("Sounds"));
    // Both counters stand where SetUp left them, so the refusals came before the engine was asked
    // to make a bank.
    EXPECT_EQ(engine_->waveBanksMade, 1u);
    EXPECT_EQ(engine_->soundBanksMade, 1u);
    EXPECT_FALSE(manager_->LoadWaveBank("Missing"));
}

TEST_F(AudioManagerTest, AStreamingBankStaysThroughUnloadAndItsWaitIsBounded) {
    ASSERT_TRUE(manager_->LoadStreamingWaveBank("Stream"));
    manager_->UnloadWaveBank("Stream");
    EXPECT_TRUE(engine_->destroyedWaveBanks.empty());
    // The name is still taken, which shows that the unload left the streaming bank in the
    // manager's list too.
    EXPECT_FALSE(manager_->LoadWaveBank("Stream"));
    manager_->UnloadWaveBank("Waves");
    EXPECT_EQ(engine_->destroyedWaveBanks.size(), 1u);

    // Never prepared: the load gives up after its few seconds of engine work.
    manager_->UnloadWaveBank("Waves");
    engine_->streamingPrepares = false;
    // Each DoWork is now worth half a second, so ten calls reach the lower bound of 5.0 below and
    // thirteen, at 6.5, are the most that stay under 7.0. The test itself hardly takes any time.
    engine_->workSeconds = 0.5;
    EXPECT_FALSE(manager_->LoadStreamingWaveBank("Waves"));
    // The set holds distinct ids, so the second entry is the bank made by the load that gave up:
    // it is destroyed and not left behind.
    EXPECT_EQ(engine_->destroyedWaveBanks.size(), 2u);
    EXPECT_GE(engine_->now, 5.0);
    EXPECT_LT(engine_->now, 7.0);
}

TEST_F(AudioManagerTest, NothingPlaysAfterTheSoundBanksAreDestroyedUntilTheyAreLoadedAgain) {
    Vector where;
    ASSERT_TRUE(manager_->PlayBGMusic("Sounds", "Music"));
    ASSERT_TRUE(manager_->Play3DCue("Sounds", 0, &where));
    // The fake marks the cues of the bank as stopped here, both the music and the 3D one.
    manager_->DestroySoundBanks();
    EXPECT_FALSE(manager_->PlayCue("Sounds", 0));
    EXPECT_FALSE(manager_->Play3DCue("Sounds", 0, &where));
    EXPECT_EQ(manager_->GetCueIndex("Sounds", "Beep"), kNoAudioIndex);
    EXPECT_TRUE(manager_->StopCue("Sounds", 0));  // no bank: nothing to stop
    // The slot's cue went with its bank.
    manager_->Update();
    EXPECT_EQ(ActiveSlots(), 0u);
    // The music was forgotten with its bank: stopping it touches nothing.
    const size_t stopsBefore = engine_->stoppedByHand.size();
    manager_->StopBGMusic();
    EXPECT_EQ(engine_->stoppedByHand.size(), stopsBefore);
    // The name is free again after DestroySoundBanks, and the bank loaded now gets a new id from
    // the fake.
    ASSERT_TRUE(manager_->LoadSoundBank("Sounds"));
    EXPECT_TRUE(manager_->PlayCue("Sounds", 0));
}

TEST_F(AudioManagerTest, AnUnknownVariableReadsZeroAndTakesNothing) {
    manager_->SetGlobalVariable("Known", 2.5f);
    // 2.5 has an exact float value, so comparing for equality is fine.
    EXPECT_EQ(manager_->GetGlobalVariable("Known"), 2.5f);
    manager_->SetGlobalVariable("Unknown", 7);
    // The 7 was dropped, and the reader gets 0 where the engine's own answer is an empty optional.
    EXPECT_EQ(manager_->GetGlobalVariable("Unknown"), 0.0f);
    EXPECT_EQ(manager_->GetGlobalVariableIndex("Unknown"), kNoAudioIndex);
}

// Does without the fixture, whose SetUp would write the settings file and expect Init to succeed.
TEST(AudioManager, WithoutTheSettingsFileItDoesNotStart) {
    const fs::path saved = fs::current_path();
    const fs::path empty = fs::temp_directory_path() / ("proscenium-noaudio-" + std::to_string(getpid()));
    fs::create_directories(empty);
    fs::current_path(empty);
    AudioManager manager(std::make_unique<FakeEngine>());
    // The capture has to begin before Init to catch the box. Text() then puts standard error back,
    // so later output goes to its usual place.
    StderrCapture boxes;
    EXPECT_FALSE(manager.Init());
    EXPECT_EQ(boxes.Text(), "[ERROR] MISSING XACT AUDIO FILES!\n");
    // A manager that did not start must still take calls and turn them down.
    EXPECT_FALSE(manager.PlayCue("Sounds", 0));
    // Leaves the folder before it is removed, so later tests do not run in a deleted working
    // directory.
    fs::current_path(saved);
    fs::remove_all(empty);
}

}  // namespace
