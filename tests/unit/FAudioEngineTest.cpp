// The real engine on the dummy audio device: calls with indices, names and values the engine itself
// would crash on must be refused, and cues must play and end.
#include "platform/AudioEngine.h"
#include "tools/BankBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include <unistd.h>

namespace {

using platform::kNoAudioIndex;

// Each test gets a fresh fixture, and so an engine of its own, with the settings already loaded
// but no banks. Tests change sounds_ before LoadSounds, which builds the bank from its current
// contents. A later change to settings_ needs a new engine.
class FAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // After the name come the initial value, the lowest and highest value, then whether the
        // variable is per cue and whether it is read-only.
        settings_.variables.push_back({"TestVar", 0, -1000, 1000, false, false});
        // Global but read-only: setting it must fail even for values inside its range.
        settings_.variables.push_back({"Fixed", 1, 0, 2, false, true});
        // Per cue, with the initial value 3 that picks a sound in the tests of varied cues.
        settings_.variables.push_back({"Own", 3, 0, 10, true, false});
        banks::Cue beep;
        beep.name = "Beep";
        beep.plays = {{"Waves", 0, 0, 0}};
        banks::Cue stereo;
        stereo.name = "Stereo";
        stereo.plays = {{"Waves", 1, 0, 0}};
        // Its wave is in the bank "Other", which SetUp does not load, so this cue stays unplayable
        // until a test loads that bank.
        banks::Cue elsewhere;
        elsewhere.name = "Elsewhere";
        elsewhere.plays = {{"Other", 0, 0, 0}};
        sounds_.cues = {beep, stereo, elsewhere};
        waveImage_ = *banks::BuildWaveBank(waves_);
        const auto settings = *banks::BuildSettings(settings_);
        // A fatal failure here makes the framework skip the test body, so tests may rely on an
        // engine that started with 3D sound ready.
        ASSERT_TRUE(engine_->Initialize(settings));
        ASSERT_TRUE(engine_->Initialize3D());
    }

    // Returns 0 if the engine refuses the bank, which callers check themselves. It does not load
    // wave banks: the builder needs their descriptions, but the engine must get them separately
    // before a cue can play.
    platform::SoundBankId LoadSounds() {
        const auto image = *banks::BuildSoundBank(sounds_, settings_, {waves_, other_});
        return engine_->CreateSoundBank(image);
    }

    // Drives the engine until the cue stops or the time runs out.
    bool StopsWithin(platform::CueId cue, double seconds) {
        // Measured on the engine's own clock. A cue that never ends makes this return false after
        // the given time, so the test fails and does not hang.
        const double deadline = engine_->Seconds() + seconds;
        while (engine_->Seconds() < deadline) {
            engine_->DoWork();
            if (engine_->IsCueStopped(cue)) return true;
            // Gives the audio thread time to move on between two rounds of work.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    banks::Settings settings_ = banks::MinimalSettings();
    banks::WaveBank waves_{"Waves", false, {banks::Tone(440, 150), banks::Tone(550, 150, 2)}};
    banks::WaveBank other_{"Other", false, {banks::Tone(330, 150)}};
    banks::SoundBank sounds_{"Sounds", {}};
    banks::Bytes waveImage_;
    // Declared last and so destroyed first, while the banks' bytes and descriptions above still
    // exist.
    std::unique_ptr<platform::AudioEngine> engine_ = platform::CreateAudioEngine();
};

TEST_F(FAudioEngineTest, ACuePlaysToItsEndAndIsThenStopped) {
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    // Cues are numbered in the order they stand in sounds_.cues, so "Beep" is 0, "Stereo" 1 and
    // "Elsewhere" 2.
    EXPECT_EQ(engine_->GetCueIndex(bank, "Stereo"), 1);
    EXPECT_EQ(engine_->GetCueIndex(bank, "Nope"), kNoAudioIndex);
    // Both a one-channel and a two-channel wave go through 3D placing and play to their end.
    for (const uint16_t index : {0, 1}) {
        const platform::CueId cue = engine_->PrepareCue(bank, index);
        ASSERT_NE(cue, 0u);
        EXPECT_TRUE(engine_->Apply3D(cue, {0, 0, 0}, {-100, 0, 0}));
        EXPECT_TRUE(engine_->PlayPreparedCue(cue));
        // Checked before any work is done, so the cue cannot have ended yet.
        EXPECT_FALSE(engine_->IsCueStopped(cue));
        EXPECT_TRUE(StopsWithin(cue, 3.0)) << "cue " << index;
        engine_->DestroyCue(cue);
        EXPECT_TRUE(engine_->IsCueStopped(cue));  // gone counts as stopped
    }
    // Starts a cue without a handle; it may still be playing when the fixture destroys the engine.
    EXPECT_TRUE(engine_->PlayCue(bank, 0));
}

TEST_F(FAudioEngineTest, CallsTheEngineWouldCrashOnAreRefused) {
    // The sound bank loads although its wave banks are not there; the refusal comes when a cue is
    // prepared or played.
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    // No wave bank loaded: the engine would crash at play.
    EXPECT_FALSE(engine_->PlayCue(bank, 0));
    EXPECT_EQ(engine_->PrepareCue(bank, 0), 0u);
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    // A cue of another wave bank: the engine would play it from the one it saw last.
    EXPECT_FALSE(engine_->PlayCue(bank, 2));
    // One past the last of the three cues, and the value that GetCueIndex returns for an unknown
    // name.
    for (const uint16_t index : {uint16_t{3}, kNoAudioIndex}) {
        EXPECT_FALSE(engine_->PlayCue(bank, index));
        EXPECT_EQ(engine_->PrepareCue(bank, index), 0u);
        EXPECT_FALSE(engine_->StopCue(bank, index));
        EXPECT_TRUE(engine_->GetCueMarkers(bank, index).empty());
    }
    // Ids that were never handed out must be refused and not looked up blindly.
    EXPECT_FALSE(engine_->PlayCue(bank + 1000, 0));
    EXPECT_FALSE(engine_->PlayPreparedCue(12345));
    EXPECT_FALSE(engine_->Apply3D(12345, {}, {}));
    // A second wave bank of the same name would leave the engine choosing between them.
    EXPECT_EQ(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    // A properly prepared cue, so the two refusals below can come from the coordinates alone.
    const platform::CueId cue = engine_->PrepareCue(bank, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(engine_->Apply3D(cue, {nan, 0, 0}, {}));
    EXPECT_FALSE(engine_->Apply3D(cue, {}, {std::numeric_limits<float>::infinity(), 0, 0}));
    engine_->DestroySoundBank(bank);
    // The bank's cues went with it.
    EXPECT_TRUE(engine_->IsCueStopped(cue));
    // The test still holds the id, but it no longer names a cue.
    EXPECT_FALSE(engine_->PlayPreparedCue(cue));
    EXPECT_FALSE(engine_->PlayCue(bank, 0));
}

// The engine destroys the cues playing from a wave bank along with it; no handle may outlive them.
TEST_F(FAudioEngineTest, UnloadingAWaveBankEndsTheCuesPlayingFromIt) {
    const platform::WaveBankId waves = engine_->CreateInMemoryWaveBank(waveImage_);
    const platform::SoundBankId bank = LoadSounds();
    // One cue is held by a handle and the next is started without one, so unloading has to deal
    // with both kinds.
    const platform::CueId kept = engine_->PrepareCue(bank, 0);
    ASSERT_TRUE(engine_->PlayPreparedCue(kept));
    ASSERT_TRUE(engine_->PlayCue(bank, 1));
    engine_->DoWork();
    engine_->DestroyWaveBank(waves);
    // Holds at once, without another round of work. A handle that still pointed at the destroyed
    // cue would fail here or in the DoWork below.
    EXPECT_TRUE(engine_->IsCueStopped(kept));
    EXPECT_FALSE(engine_->PlayCue(bank, 0));
    engine_->DoWork();
    // The name is free again once the first bank is gone; while it was loaded, a second bank of
    // that name would be refused.
    EXPECT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    // The sound bank was not reloaded: it finds the new wave bank under the same name.
    EXPECT_TRUE(engine_->PlayCue(bank, 0));
}

TEST_F(FAudioEngineTest, VariablesAndCategoriesAreCheckedByNameKindAndValue) {
    const uint16_t test = engine_->GetGlobalVariableIndex("TestVar");
    ASSERT_NE(test, kNoAudioIndex);
    EXPECT_TRUE(engine_->SetGlobalVariable(test, 0.1f));
    EXPECT_EQ(engine_->GetGlobalVariable(test), 0.1f);
    EXPECT_TRUE(engine_->SetGlobalVariable(test, 5000));  // clamped to the variable's range
    EXPECT_EQ(engine_->GetGlobalVariable(test), 1000.0f);
    // A NaN cannot be held to a range, as comparisons with it are false, so it is refused where
    // 5000 was clamped.
    EXPECT_FALSE(engine_->SetGlobalVariable(test, std::numeric_limits<float>::quiet_NaN()));
    // The value 2 lies inside the variable's range of 0 to 2, so the refusal is due to its being
    // read-only.
    EXPECT_FALSE(engine_->SetGlobalVariable(engine_->GetGlobalVariableIndex("Fixed"), 2));
    // Per-cue variables are no global ones.
    EXPECT_EQ(engine_->GetGlobalVariableIndex("Distance"), kNoAudioIndex);
    EXPECT_EQ(engine_->GetGlobalVariableIndex("Nope"), kNoAudioIndex);
    // The getter returns an optional, and an empty one means there is no such global variable.
    EXPECT_FALSE(engine_->GetGlobalVariable(kNoAudioIndex));
    EXPECT_FALSE(engine_->SetGlobalVariable(kNoAudioIndex, 1));
    // The index does exist in the settings, so a range check alone would let it through; the kind
    // of variable must be checked too.
    EXPECT_FALSE(engine_->GetGlobalVariable(1));  // Distance, by its index

    EXPECT_EQ(engine_->GetCategory("Music"), 2);
    EXPECT_TRUE(engine_->SetVolume(2, 0.5f));
    EXPECT_TRUE(engine_->SetVolume(2, 1e30f));  // held to the engine's largest volume
    EXPECT_FALSE(engine_->SetVolume(2, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(engine_->SetVolume(kNoAudioIndex, 1));
    // "Music" is category 2 and there is no category 3, so a real index just past the last must
    // fail like the not-found value.
    EXPECT_FALSE(engine_->SetVolume(3, 1));
}

// A sound with one wave from the bank "Waves". Its weight and its range of variable values keep
// their defaults, for the caller to set where the pick needs them.
banks::Sound SoundOf(uint16_t wave, std::vector<banks::MarkerEvent> markers = {}) {
    banks::Sound sound;
    sound.plays = {{"Waves", wave, 0, 0}};
    sound.markers = std::move(markers);
    return sound;
}

std::vector<uint32_t> MarkerValues(const std::vector<platform::AudioMarker>& markers) {
    std::vector<uint32_t> values;
    // Keeps the values in order and drops the times. A repeating marker gives one entry, not one
    // for each repeat.
    for (const platform::AudioMarker& marker : markers) values.push_back(marker.value);
    return values;
}

// Each kind of variation and every event type the builder writes, in a bank beside a plain cue:
// it loads, plays to its end on the engine (a cue of a table of waves plays nothing), gives its
// markers, and the plain cue still plays. The banks then go in either order.
TEST_F(FAudioEngineTest, VariedCuesLoadAndPlayBesideAPlainOne) {
    struct Case {
        const char* what;
        // Changes a cue that already plays wave 0 of "Waves". The cue's own fields describe its
        // first sound, and the variants add the others.
        std::function<void(banks::Cue&)> vary;
        // The markers known before the cue plays. Where the pick is left to chance or to placing,
        // these are the ones that all its sounds share.
        std::vector<uint32_t> markers;
        bool plays = true;
    };
    const std::vector<Case> cases = {
        {"sounds picked at random by weight, the same marker in each",
         [](banks::Cue& cue) {
             // Both variants carry the same marker, so 7 is reported whichever sound is picked.
             cue.markers = {{20, 7, 0, 0}};
             cue.weight = 10;
             cue.variants = {SoundOf(1, {{20, 7, 0, 0}}), SoundOf(0, {{20, 7, 0, 0}})};
         },
         {7}},
        {"sounds picked at random, with markers of their own",
         [](banks::Cue& cue) {
             // The first sound has no marker and the variant has 8. Which one will play is
             // unknown, so none is reported.
             cue.variants = {SoundOf(1, {{20, 8, 0, 0}})};
         },
         {}},
        {"sounds picked by a global variable",
         [](banks::Cue& cue) {
             cue.pick = banks::SoundPick::interactive;
             cue.variable = "TestVar";
             // TestVar starts at 0, a value that both ranges hold, since they meet there.
             cue.from = -1000, cue.to = 0;
             cue.variants = {SoundOf(1)};
             cue.variants[0].from = 0, cue.variants[0].to = 1000;
         },
         {}},
        {"sounds picked by a per-cue variable, at its initial value",
         [](banks::Cue& cue) {
             cue.pick = banks::SoundPick::interactive;
             cue.variable = "Own";
             // Own starts at 3, outside 0 to 2 and inside 2 to 5, so the second sound is picked
             // and its marker 2 reported.
             cue.from = 0, cue.to = 2;
             cue.markers = {{20, 1, 0, 0}};
             cue.variants = {SoundOf(1, {{20, 2, 0, 0}})};
             cue.variants[0].from = 2, cue.variants[0].to = 5;
         },
         {2}},
        {"sounds picked by a variable 3D placing sets",
         [](banks::Cue& cue) {
             cue.pick = banks::SoundPick::interactive;
             cue.variable = "Distance";
             cue.to = 10;
             // Until the cue is placed its distance is not settled, and the two sounds share no
             // marker, so none is reported.
             cue.markers = {{20, 1, 0, 0}};
             cue.variants = {SoundOf(1, {{20, 2, 0, 0}})};
         },
         {}},
        {"a table of waves by weight",
         [](banks::Cue& cue) {
             cue.pick = banks::SoundPick::waves;
             cue.variants = {SoundOf(1)};
         },
         {},
         false},
        {"a table of waves, each as likely",
         [](banks::Cue& cue) {
             cue.pick = banks::SoundPick::equalWaves;
             cue.variants = {SoundOf(0)};
             // Makes the table mix waves of two wave banks.
             cue.variants[0].plays[0].waveBank = "Other";
         },
         {},
         false},
        {"waves picked in order, at random, shuffled",
         [](banks::Cue& cue) {
             cue.plays[0].alternatives = {{"Waves", 1}, {"Other", 0}};
             cue.plays[0].pick = banks::WavePick::shuffle;
             // Copies the first play with its alternatives, after which only the way of picking is
             // changed. The three plays end up as shuffle, ordered and random.
             cue.plays.push_back(cue.plays[0]);
             cue.plays[1].pick = banks::WavePick::ordered;
             cue.plays.push_back(cue.plays[0]);
             cue.plays[2].pick = banks::WavePick::random;
         },
         {}},
        {"pitch and volume, once and repeating",
         [](banks::Cue& cue) {
             // The last two numbers are zero in the entries that happen once; the other two
             // repeat.
             cue.plays[0].settings = {
                 {false, 10, 1200, 0, 0}, {true, 20, -6, 0, 0}, {false, 30, -100, 3, 10}, {true, 40, -3, 2, 20}};
         },
         {}},
        {"markers, once and repeating",
         [](banks::Cue& cue) {
             cue.markers = {{0, 1, 0, 0}, {10, 2, 3, 20}};
         },
         {1, 2}},
    };
    const auto otherImage = *banks::BuildWaveBank(other_);
    // Copied out first, since each round overwrites sounds_.cues.
    const banks::Cue beep = sounds_.cues[0];
    for (const Case& test : cases) {
        // Both banks are loaded anew each round. That works because the round before destroyed
        // them; a bank whose name is still in use is refused.
        const platform::WaveBankId waves = engine_->CreateInMemoryWaveBank(waveImage_);
        const platform::WaveBankId other = engine_->CreateInMemoryWaveBank(otherImage);
        ASSERT_TRUE(waves && other) << test.what;
        banks::Cue varied;
        varied.name = "Varied";
        varied.plays = {{"Waves", 0, 0, 0}};
        test.vary(varied);
        // The varied cue stands first, so misreading its length would also spoil the plain cue
        // behind it.
        sounds_.cues = {varied, beep};
        std::string error;
        const auto image = banks::BuildSoundBank(sounds_, settings_, {waves_, other_}, &error);
        ASSERT_TRUE(image) << test.what << ": " << error;
        const platform::SoundBankId bank = engine_->CreateSoundBank(*image);
        ASSERT_NE(bank, 0u) << test.what;
        const uint16_t index = engine_->GetCueIndex(bank, "Varied");
        ASSERT_NE(index, kNoAudioIndex) << test.what;
        EXPECT_EQ(MarkerValues(engine_->GetCueMarkers(bank, index)), test.markers) << test.what;
        // Three plays give the random, ordered and shuffled picks a chance to reach different
        // sounds and waves.
        for (int play = 0; play < 3; ++play) {
            const platform::CueId cue = engine_->PrepareCue(bank, index);
            // A cue of a table of waves loads and is found by name, but it can be neither prepared
            // nor played.
            if (!test.plays) {
                EXPECT_EQ(cue, 0u) << test.what;
                EXPECT_FALSE(engine_->PlayCue(bank, index)) << test.what;
                continue;
            }
            ASSERT_TRUE(engine_->PlayPreparedCue(cue)) << test.what;
            EXPECT_TRUE(StopsWithin(cue, 3.0)) << test.what;
            engine_->DestroyCue(cue);
        }
        // Shows that the varied cue left the engine and the bank in order.
        const platform::CueId plain = engine_->PrepareCue(bank, engine_->GetCueIndex(bank, "Beep"));
        ASSERT_TRUE(engine_->PlayPreparedCue(plain)) << test.what;
        EXPECT_TRUE(StopsWithin(plain, 3.0)) << test.what;
        // The place of the case in the list decides the order: even ones unload the wave banks
        // first, odd ones the sound bank. The loop variable must stay a reference, since its
        // address is used to work out the index.
        const bool soundsFirst = (&test - cases.data()) % 2 == 1;
        if (soundsFirst) engine_->DestroySoundBank(bank);
        engine_->DestroyWaveBank(waves);
        engine_->DestroyWaveBank(other);
        if (!soundsFirst) engine_->DestroySoundBank(bank);
    }
}

// The engine crashes on a sound without a track, or with a track without exactly one wave, and
// when a wave bank goes after a cue of a table of waves has played from it. The engine shuts down
// with the banks loaded.
TEST_F(FAudioEngineTest, ACueWithoutAWaveLoadsAndPlaysNothing) {
    banks::Cue silent;
    silent.name = "Silent";
    // A copy of the silent cue, so it has a marker but still no wave.
    banks::Cue marked = silent;
    marked.name = "OnlyMarkers";
    marked.markers = {{0, 1, 0, 0}};
    banks::Cue waveTable = sounds_.cues[0];
    waveTable.name = "WaveTable";
    waveTable.pick = banks::SoundPick::waves;
    waveTable.variants = {SoundOf(1)};
    // The right side is copied in full before the assignment replaces the list, so sounds_.cues[0]
    // is still "Beep" here.
    sounds_.cues = {silent, marked, waveTable, sounds_.cues[0]};
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    for (const char* name : {"Silent", "OnlyMarkers", "WaveTable"}) {
        const uint16_t index = engine_->GetCueIndex(bank, name);
        // The cue is in the bank, so what is refused below is playing it and not finding it.
        ASSERT_NE(index, kNoAudioIndex);
        EXPECT_FALSE(engine_->PlayCue(bank, index)) << name;
        EXPECT_EQ(engine_->PrepareCue(bank, index), 0u) << name;
    }
    // Lets the engine run after the refusals, so that anything wrongly started would show before
    // the plain cue plays.
    for (int i = 0; i < 5; ++i) engine_->DoWork();
    const platform::CueId beep = engine_->PrepareCue(bank, engine_->GetCueIndex(bank, "Beep"));
    ASSERT_TRUE(engine_->PlayPreparedCue(beep));
    EXPECT_TRUE(StopsWithin(beep, 3.0));
}

// The engine would play nothing and never end the cue. The first sound whose range holds the
// value plays, with its markers: a global variable's value as set, a per-cue one's initial value
// from the settings (not held to its range).
TEST_F(FAudioEngineTest, ACuePickedByAValueThatNoSoundIsForPlaysNothing) {
    // The ranges are 5 to 10 (marker 5), 10 to 20 (marker 6) and 140 to 160 (marker 7). The value
    // 10 fits the first two and the first wins, giving 5. The values 0 and 30 fit none. The value
    // 150 is above the per-cue variables' limit of 100 but inside TestVar's range, and gives 7 for
    // both.
    const std::vector<std::pair<float, std::vector<uint32_t>>> cases = {
        {0, {}}, {7, {5}}, {10, {5}}, {15, {6}}, {150, {7}}, {30, {}}};
    banks::Cue picked = sounds_.cues[0];
    picked.pick = banks::SoundPick::interactive;
    picked.from = 5, picked.to = 10;
    picked.markers = {{0, 5, 0, 0}};
    picked.variants = {SoundOf(1, {{0, 6, 0, 0}}), SoundOf(0, {{0, 7, 0, 0}})};
    picked.variants[0].from = 10, picked.variants[0].to = 20;
    picked.variants[1].from = 140, picked.variants[1].to = 160;
    sounds_.cues.clear();
    for (size_t i = 0; i < cases.size(); ++i) {
        // A per-cue variable is tried at its initial value, which is fixed in the settings, so
        // each value needs a variable and a cue of its own.
        const std::string own = "Own" + std::to_string(i);
        settings_.variables.push_back({own, cases[i].first, 0, 100, true, false});
        picked.name = own, picked.variable = own;
        sounds_.cues.push_back(picked);
    }
    // One cue is enough for the global variable, since the loop below can set it.
    picked.name = "Global", picked.variable = "TestVar";
    sounds_.cues.push_back(picked);
    // The variables were added after SetUp had loaded the settings, so a new engine must read
    // them. The assignment destroys the old engine before the new one is initialized, so two never
    // hold the audio device together.
    engine_ = platform::CreateAudioEngine();
    ASSERT_TRUE(engine_->Initialize(*banks::BuildSettings(settings_)));
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [value, markers] = cases[i];
        // Set before the markers are asked for, because they follow the variable's value at that
        // moment.
        ASSERT_TRUE(engine_->SetGlobalVariable(engine_->GetGlobalVariableIndex("TestVar"), value));
        for (const std::string name : {"Own" + std::to_string(i), std::string("Global")}) {
            const uint16_t index = engine_->GetCueIndex(bank, name);
            EXPECT_EQ(MarkerValues(engine_->GetCueMarkers(bank, index)), markers) << name << " at " << value;
            const platform::CueId cue = engine_->PrepareCue(bank, index);
            // Preparing succeeds even when no sound fits; the refusal comes when the cue is
            // played.
            ASSERT_NE(cue, 0u) << name;
            const bool played = engine_->PlayPreparedCue(cue);
            EXPECT_EQ(played, !markers.empty()) << name << " at " << value;
            if (played) EXPECT_TRUE(StopsWithin(cue, 3.0)) << name << " at " << value;
            engine_->DestroyCue(cue);
            if (markers.empty()) EXPECT_FALSE(engine_->PlayCue(bank, index)) << name << " at " << value;
        }
    }
}

// Placing sets the cue's Distance before it plays: the pick goes by that, and its markers are
// those all its sounds have.
TEST_F(FAudioEngineTest, ACuePickedByDistancePicksByThePlacedDistance) {
    banks::Cue near = sounds_.cues[0];
    near.name = "Near";
    near.pick = banks::SoundPick::interactive;
    near.variable = "Distance";
    near.to = 1;
    near.markers = {{0, 5, 0, 0}};
    // Both sounds carry marker 5, so it can be reported before the distance is known.
    near.variants = {SoundOf(0, {{0, 5, 0, 0}})};
    near.variants[0].from = 4, near.variants[0].to = 6;
    sounds_.cues = {near};
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    const platform::SoundBankId bank = LoadSounds();
    ASSERT_NE(bank, 0u);
    EXPECT_EQ(MarkerValues(engine_->GetCueMarkers(bank, 0)), std::vector<uint32_t>{5});
    // Distance 5 falls in the second sound's 4 to 6, and 0.5 in the first sound's range, which
    // ends at 1. Distance 3 lies in the gap between them, so nothing may play.
    for (const auto& [distance, plays] : {std::pair{5.0f, true}, {0.5f, true}, {3.0f, false}}) {
        const platform::CueId cue = engine_->PrepareCue(bank, 0);
        ASSERT_NE(cue, 0u);
        // Must come before playing, since playing is when the sound is picked.
        ASSERT_TRUE(engine_->Apply3D(cue, {0, 0, 0}, {distance, 0, 0})) << distance;
        const bool played = engine_->PlayPreparedCue(cue);
        EXPECT_EQ(played, plays) << distance;
        if (played) EXPECT_TRUE(StopsWithin(cue, 3.0)) << distance;
        engine_->DestroyCue(cue);
    }
}

// A sound bank written byte by byte, with what the builder does not write: the wave bank
// "Waves", a sound whose one track holds `events` (bytes after the count), a plain sound, and the
// complex cues "M" and "N" playing them; M with a transition table of `transitions` entries.
class RawSoundBank {
public:
    // Writes a header of 138 bytes, then the wave-bank name, two sounds, two cues, the optional
    // transition table and the cue names. Each offset in the header is filled in once the part it
    // points to has its place. Starting from assign lets one object build several banks.
    banks::Bytes Build(const std::vector<banks::Bytes>& events, uint32_t transitions) {
        bytes_.assign(138, 0);
        // Put writes the lowest byte first, so the file begins with the letters S, D, B, K in that
        // order.
        Put(0, 'S' | 'D' << 8 | 'B' << 16 | uint32_t{'K'} << 24, 4);
        Put(4, 46, 2);
        Put(6, 43, 2);
        Put(18, 1, 1);  // Windows
        Put(21, 2, 2);  // complex cues
        Put(27, 1, 1);  // wave banks
        Put(28, 2, 2);  // sounds
        // All bits set marks a table the bank does not have. The one at 54 is overwritten below
        // when there are transitions.
        for (const size_t at : {34, 50, 54, 62, 66}) Put(at, 0xFFFFFFFF, 4);
        Put(58, 138, 4);  // wave-bank names
        for (const char c : std::string("Waves")) bytes_.push_back(static_cast<uint8_t>(c));
        // The name fills a field of 64 bytes padded with zeros, so the first sound starts at 202.
        bytes_.resize(138 + 64);
        Put(70, Size(), 4);
        const uint32_t marked = Size();
        Sound(events);
        const uint32_t plain = Size();
        Sound({Play(0)});
        Put(38, Size(), 4);
        // A cue begins with one byte of flags and four of sound offset, so its transition field is
        // 5 bytes in. The place is noted before the cue is appended.
        const size_t transitionAt = Size() + 5;
        // Zero only holds the place; the table follows both cues, so its offset is not known yet.
        Cue(marked, transitions ? 0 : 0xFFFFFFFF);
        Cue(plain, 0xFFFFFFFF);
        if (transitions) {
            Put(transitionAt, Size(), 4);
            Put(54, Size(), 4);
            // The count, then 26 bytes per entry: 4 for the sound, 16 for the marker ranges and 6
            // for the fades and flags. Two entries make 4 + 52 = 56 bytes.
            Append(transitions, 4);
            for (uint32_t i = 0; i < transitions; ++i) {
                Append(0xFFFFFFFF, 4);                                 // to any sound
                for (int field = 0; field < 4; ++field) Append(0, 4);  // marker ranges
                Append(100, 2);                                        // fade in, fade out, flags
                Append(100, 2);
                Append(0, 2);
            }
        }
        Put(42, Size(), 4);
        for (const char c : {'M', '\0', 'N', '\0'}) bytes_.push_back(static_cast<uint8_t>(c));
        // The length of the names in bytes: two letters, each with its closing zero.
        Put(30, 4, 2);
        return bytes_;
    }

    // The type takes the low 5 bits and the time the bits above, spread over the first bytes. Type
    // 0 at 100 gives 100 << 5 = 3200, stored as 0x80 and 12. Just 11 bits of the time are stored,
    // so it must stay below 2048, and the type below 32.
    static banks::Bytes Event(uint32_t type, uint16_t atMs, const banks::Bytes& payload) {
        banks::Bytes event(7 + payload.size(), 0);
        event[0] = static_cast<uint8_t>(type | (atMs << 5));
        event[1] = static_cast<uint8_t>(atMs >> 3);
        event[6] = 0xFF;  // separator
        std::copy(payload.begin(), payload.end(), event.begin() + 7);
        return event;
    }
    // The wave index is stored in one byte, so it must be below 256. The event is 7 + 9 = 16 bytes
    // long.
    static banks::Bytes Play(uint16_t wave) {
        return Event(1, 0, {0, static_cast<uint8_t>(wave), 0, 0, 0, 0, 0, 0, 0});
    }

private:
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }
    // Overwrites bytes that must already be there, lowest byte first. Append makes the room and
    // then comes here.
    void Put(size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void Append(uint32_t value, int count) {
        bytes_.resize(bytes_.size() + count);
        Put(bytes_.size() - count, value, count);
    }
    // Appends 10 bytes of sound, 9 of track and the event count in one byte, then the events. With
    // a single play event that is 20 + 16 = 36 bytes.
    void Sound(const std::vector<banks::Bytes>& events) {
        const size_t start = bytes_.size();
        for (const uint32_t byte : {1u, 1u, 0u, 180u, 0u, 0u, 0u, 0u, 0u, 1u})
            bytes_.push_back(static_cast<uint8_t>(byte));
        for (const uint32_t byte : {180u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) bytes_.push_back(static_cast<uint8_t>(byte));
        bytes_.push_back(static_cast<uint8_t>(events.size()));
        for (const banks::Bytes& event : events) bytes_.insert(bytes_.end(), event.begin(), event.end());
        // The length is known only now, so it goes over the two zero bytes written for it at the
        // start of the sound.
        Put(start + 7, static_cast<uint32_t>(bytes_.size() - start), 2);
    }
    // Appends 15 bytes. Build counts on the transition field following the flags and the sound
    // offset.
    void Cue(uint32_t sound, uint32_t transition) {
        Append(0x04, 1);
        Append(sound, 4);
        Append(transition, 4);
        Append(255, 1);
        Append(0, 4);  // fades
        Append(0, 1);
    }
    banks::Bytes bytes_;
};

// A track of each event type the builder does not write, each with one play event.
std::vector<std::pair<const char*, std::vector<banks::Bytes>>> RawEventCases() {
    using Raw = RawSoundBank;
    const banks::Bytes effect(24, 0);  // pitch, volume, filter ranges and flags
    auto join = [](std::initializer_list<banks::Bytes> parts) {
        banks::Bytes all;
        for (const banks::Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const banks::Bytes wave = {0, 0, 0, 0, 0, 0};  // flags, loop, position, angle
    // Two entries of five bytes each follow the first eight bytes, so the count in front must stay
    // 2.
    const banks::Bytes twoWaves = {2, 0, 2, 0,   0, 0, 0, 0, 0,
                                   0, 0, 0, 255, 1, 0, 0, 0, 255};                      // count, pick, 4, entries
    // The bytes 0, 0, 0x80, 0x3F are the float 1.0, and 0xF4, 1 is 500, both lowest byte first.
    const banks::Bytes ramp = {1, 0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0xF4, 1};   // flags, 3 floats, duration
    const banks::Bytes equation = {0, 4, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // flags, eq flags, 2 floats, 5
    // Two 16-bit numbers, 3 and 10.
    const banks::Bytes repeats = {3, 0, 10, 0};
    // Tracks whose tested event plays no wave also get Play(0), since a sound whose track has no
    // wave is refused at play. The two events with an effect variation play waves themselves and
    // stand alone.
    return {
        {"a stop of the track", {Raw::Play(0), Raw::Event(0, 100, banks::Bytes(1, 0))}},
        {"a wave with an effect variation", {Raw::Event(4, 0, join({{0, 1, 0, 0}, {0, 0, 0, 0, 0}, effect}))}},
        {"waves with an effect variation", {Raw::Event(6, 0, join({wave, effect, twoWaves}))}},
        {"a pitch ramp", {Raw::Play(0), Raw::Event(7, 10, ramp)}},
        {"a repeating pitch ramp", {Raw::Play(0), Raw::Event(16, 10, ramp)}},
        {"a repeating volume equation", {Raw::Play(0), Raw::Event(17, 10, join({equation, repeats}))}},
        {"a marker and a repeating one",
         {Raw::Play(0), Raw::Event(9, 10, {1, 0, 0, 0}), Raw::Event(18, 20, {2, 0, 0, 0, 1, 0, 10, 0})}},
    };
}

// One track with a play event and every other event type.
std::vector<banks::Bytes> OneTrackOfEveryEvent() {
    const auto cases = RawEventCases();
    // Picked by its place in the list above, so that order must be kept. Its event is the one that
    // plays waves in the combined track.
    std::vector<banks::Bytes> track = cases[2].second;  // waves with an effect variation
    // Adds the remaining events but leaves out the types that play a wave, 1, 3, 4 and 6, because
    // a track must have exactly one. The type is in the low five bits of the event's first byte.
    for (const auto& [what, events] : cases)
        for (const banks::Bytes& event : events)
            if (const uint8_t type = event[0] & 0x1F; type != 1 && type != 3 && type != 4 && type != 6)
                track.push_back(event);
    return track;
}

// The events and tables the builder does not write, read as the engine reads them: were either
// reader to take another size for any of them, the cue after it would not be found or not end.
TEST_F(FAudioEngineTest, EveryEventTypeAndTransitionTablesReadAsTheEngineReadsThem) {
    const auto cases = RawEventCases();
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    // Each event type is tried without a transition table and with one of two entries.
    for (uint32_t transitions : {0u, 2u})
        for (const auto& [what, events] : cases) {
            const platform::SoundBankId bank = engine_->CreateSoundBank(RawSoundBank().Build(events, transitions));
            ASSERT_NE(bank, 0u) << what;
            // "M" holds the tested events. "N" comes behind it in the bank, so it plays properly
            // only if everything before it was read at its right size.
            for (const char* name : {"M", "N"}) {
                const platform::CueId cue = engine_->PrepareCue(bank, engine_->GetCueIndex(bank, name));
                ASSERT_TRUE(engine_->PlayPreparedCue(cue)) << what << ", cue " << name;
                EXPECT_TRUE(StopsWithin(cue, 3.0)) << what << ", cue " << name << ", transitions " << transitions;
                engine_->DestroyCue(cue);
            }
            engine_->DestroySoundBank(bank);
        }
}

// Cut short anywhere, or with any byte's bit flipped, a bank of varied cues, and one of every
// event type and transition tables, is refused or loads and plays on the engine without harm
// (the sanitizer build sees what the engine reads).
TEST_F(FAudioEngineTest, DamagedVariedBanksAreRefusedOrPlayHarmlessly) {
    banks::Cue random;
    random.name = "Random";
    random.plays = {{"Waves", 0, 0, 0}};
    random.markers = {{10, 1, 2, 10}};
    random.variants = {SoundOf(1, {{10, 1, 2, 10}})};
    // The cues below are copies of an earlier one with some fields changed, so they keep its
    // repeating marker and second sound.
    banks::Cue interactive = random;
    interactive.name = "Interactive";
    interactive.pick = banks::SoundPick::interactive;
    interactive.variable = "TestVar";
    interactive.to = 10;
    interactive.variants[0].from = -10;
    banks::Cue tracks;
    tracks.name = "Tracks";
    tracks.plays = {{"Waves", 0, 0, 0, {{"Waves", 1}}, banks::WavePick::ordered, {{false, 5, 100, 2, 10}}},
                    {"Waves", 1, 10, 0, {}, banks::WavePick::random, {{true, 5, -3, 0, 0}}}};
    banks::Cue waveTable = random;
    waveTable.name = "WaveTable";
    waveTable.pick = banks::SoundPick::waves;
    banks::Cue equalWaves = waveTable;
    equalWaves.name = "EqualWaves";
    equalWaves.pick = banks::SoundPick::equalWaves;
    // The plain cue goes last, taken from the old list before it is replaced.
    sounds_.cues = {random, interactive, tracks, waveTable, equalWaves, sounds_.cues[0]};
    const auto varied = *banks::BuildSoundBank(sounds_, settings_, {waves_});
    ASSERT_NE(engine_->CreateInMemoryWaveBank(waveImage_), 0u);
    auto tryBank = [&](const banks::Bytes& file) {
        const platform::SoundBankId bank = engine_->CreateSoundBank(file);
        // Refusal is one of the two accepted results.
        if (!bank) return;
        std::vector<platform::CueId> cues;
        // Counts the cues of the built bank for both images. The raw bank has just two, so the
        // further indices also try the check against its end.
        for (uint16_t index = 0; index < sounds_.cues.size(); ++index) {
            // The results are ignored on purpose: a damaged cue may be refused or may play, and
            // the test is that nothing crashes. Each cue is started both without a handle and
            // through one.
            engine_->PlayCue(bank, index);
            cues.push_back(engine_->PrepareCue(bank, index));
            engine_->PlayPreparedCue(cues.back());
        }
        // The engine's mixing thread updates the cues too.
        engine_->DoWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine_->DoWork();
        // Destroys the cues and the bank each time, so that thousands of tries do not pile up in
        // the engine.
        for (const platform::CueId cue : cues) engine_->DestroyCue(cue);
        engine_->DestroySoundBank(bank);
    };
    for (const banks::Bytes& image : {varied, RawSoundBank().Build(OneTrackOfEveryEvent(), 2)}) {
        // The undamaged image must load. Otherwise each damaged copy might be refused for the same
        // reason and the loops would prove nothing.
        ASSERT_NE(engine_->CreateSoundBank(image), 0u);
        // Tries each length from empty up to one byte short of the whole.
        for (size_t size = 0; size < image.size(); ++size) tryBank({image.begin(), image.begin() + size});
        for (size_t at = 0; at < image.size(); ++at)
            for (int bit = 0; bit < 8; ++bit) {
                // A fresh copy for each bit, so exactly one bit differs from the good image.
                banks::Bytes file = image;
                file[at] ^= static_cast<uint8_t>(1 << bit);
                tryBank(file);
            }
    }
}

TEST_F(FAudioEngineTest, AStreamingBankIsReportedPrepared) {
    banks::WaveBank streaming = other_;
    streaming.streaming = true;
    // The process id keeps test runs at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("proscenium-stream-" + std::to_string(getpid()));
    {
        const auto image = *banks::BuildWaveBank(streaming);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the engine opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
    }
    const platform::WaveBankId bank = engine_->CreateStreamingWaveBank(path.string());
    ASSERT_NE(bank, 0u);
    // Preparation happens while the engine works, so it is driven until the bank is ready, for at
    // most 3 seconds.
    const double deadline = engine_->Seconds() + 3;
    while (!engine_->IsWaveBankPrepared(bank) && engine_->Seconds() < deadline) engine_->DoWork();
    EXPECT_TRUE(engine_->IsWaveBankPrepared(bank));
    engine_->DestroyWaveBank(bank);
    // The id of a destroyed bank reads as not prepared.
    EXPECT_FALSE(engine_->IsWaveBankPrepared(bank));
    EXPECT_EQ(engine_->CreateStreamingWaveBank("/nonexistent/bank.xwb"), 0u);
    // Removed after the bank is destroyed, when the engine no longer needs to read from it.
    std::filesystem::remove(path);
}

// Does not use the fixture, whose SetUp starts an engine and requires 3D sound to work.
TEST(FAudioEngine, WithoutSpeedOfSoundThereIsNo3D) {
    banks::Settings settings = banks::MinimalSettings();
    // Relies on the speed of sound being the first variable in the minimal settings; if that order
    // changes, this removes the wrong one.
    settings.variables.erase(settings.variables.begin());
    {
        // One engine at a time: the dummy device opens once.
        const auto engine = platform::CreateAudioEngine();
        ASSERT_TRUE(engine->Initialize(*banks::BuildSettings(settings)));
        EXPECT_FALSE(engine->Initialize3D());
    }
    const auto none = platform::CreateAudioEngine();
    // Empty settings are accepted, but then there is neither 3D sound nor any category to find.
    ASSERT_TRUE(none->Initialize({}));
    EXPECT_FALSE(none->Initialize3D());
    EXPECT_EQ(none->GetCategory("Default"), kNoAudioIndex);
}

}  // namespace
