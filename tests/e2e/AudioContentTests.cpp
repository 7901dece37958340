// Content files the audio engine would crash on, hang on, play wrongly or read whole however large:
// each game ends on its own, without a signal and in little memory, its settings refused at
// start-up or its bank not loaded (its cue's marker never comes), or it plays (the marker comes).
// Large files are sparse and stay outside the game folder, linked from it.
#include "tests/e2e/GameRun.h"
#include "tests/support/AudioContentFixtures.h"
#include "tools/BankDescription.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using audio_fixtures::DspPreset;
using audio_fixtures::Rpc;

namespace {

constexpr const char* kStartUpFailed =
    "[ERROR] XACT MANAGER DID NOT INITIALIZE PROPERLY: PLEASE TRY UPDATING DIRECTX OR CONTACT THE DEVELOPERS!\n";
constexpr const char* kSettingsRefused =
    "Settings not used: damaged, or naming DSP parameters or curves FAudio would misuse\n";
constexpr long kMemoryBoundKb = 1 << 20;

// Loads the banks, plays cue C of sound bank S (in 3D with `3d`) and ends at its marker, or after
// a second and a half.
std::string MainScript(const std::string& loads, bool in3D = false) {
    return R"(
ListenForCue(1, "SMarker")
function Play_SMarker(id, value) print("SMarker " .. value) CloseGame() end
)" + loads + R"(
local star = NewStar("", "")
RegisterAudioCue(star, "S", "C")
)" + (in3D ? "Play3DAudioCue" : "PlayAudioCue") +
           R"((star, "C")
print("played")
local start = os.clock()
function P_Init(id) end
function P_Update(id) if os.clock() - start > 1.5 then CloseGame() end end
NewGlobalProcess("P", "")
)";
}

constexpr const char* kLoadInMemory = R"(LoadWaveBank("W") LoadSoundBank("S"))";

// A sound bank S whose cue C plays wave `wave` of `waveBank` and marks 10 ms.
banks::Bytes CueBank(const banks::WaveBank& waveBank, uint16_t wave = 0) {
    banks::Cue cue;
    cue.name = "C";
    cue.plays = {{waveBank.name, wave, 0, 0}};
    cue.markers = {{10, 1, 0, 0}};
    return *banks::BuildSoundBank({"S", {cue}}, banks::MinimalSettings(), {waveBank});
}

class AudioContent : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = MakeGame({});
        outside_ = source_.string() + "-large";
    }
    void TearDown() override {
        fs::remove_all(source_);
        fs::remove_all(outside_);
    }

    void Write(const std::string& file, const banks::Bytes& bytes) {
        fs::create_directories(source_ / "Resources/Audio");
        ASSERT_TRUE(banks::WriteFile(source_ / "Resources/Audio" / file, bytes));
    }

    // The file in the game is a link to a sparse copy of `bytes` of `size` bytes.
    void WriteSparse(const std::string& file, const banks::Bytes& bytes, uintmax_t size) {
        fs::create_directories(outside_);
        const fs::path large = outside_ / file;
        ASSERT_TRUE(banks::WriteFile(large, bytes));
        fs::resize_file(large, size);
        fs::create_directories(source_ / "Resources/Audio");
        fs::create_symlink(large, source_ / "Resources/Audio" / file);
    }

    // Runs the game with the main script and checks that it ended on its own, in bounded memory.
    GameRun Run(const std::string& script) {
        banks::WriteFile(source_ / "Resources/main.lua", banks::Bytes(script.begin(), script.end()));
        GameOptions options;
        options.frames = 1000000;
        options.frameTime = 0.0625;
        options.timeoutSeconds = 30;
        GameRun run = RunGame(source_, options);
        EXPECT_EQ(run.exitCode, 0) << "a signal or a hang";
        EXPECT_LT(run.peakResidentKb, kMemoryBoundKb);
        fs::remove_all(run.folder);
        return run;
    }

    fs::path source_;
    fs::path outside_;
    banks::WaveBank waves_{"W", false, {banks::Tone(440, 200)}};
};

TEST_F(AudioContent, SettingsTheEngineWouldMisuseEndTheStartUp) {
    struct Case {
        const char* what;
        std::vector<Rpc> rpcs;
        std::vector<DspPreset> presets;
    };
    const std::vector<Case> cases = {
        {"an RPC on DSP parameter 65 530 of a preset of 22", {{0, 0xFFFF, 2}}, {{22, 22}}},
        {"a preset that claims 65 535 parameters and holds 1", {}, {{0xFFFF, 1}}},
        {"a preset of fewer parameters than the reverb reads", {}, {{1, 1}}},
    };
    for (const Case& test : cases) {
        Write("AudioMain.xgs", audio_fixtures::SettingsWithDsp(banks::MinimalSettings(), test.rpcs, test.presets));
        const GameRun run = Run(MainScript(""));
        EXPECT_EQ(run.out, "") << test.what;
        EXPECT_EQ(run.err, std::string(kSettingsRefused) + kStartUpFailed) << test.what;
    }
    // The same with an RPC on the reverb's last parameter starts and plays.
    Write("AudioMain.xgs", audio_fixtures::SettingsWithDsp(banks::MinimalSettings(), {{0, 5 + 21, 2}}, {{22, 22}}));
    Write("W.xwb", *banks::BuildWaveBank(waves_));
    Write("S.xsb", CueBank(waves_));
    const GameRun plays = Run(MainScript(kLoadInMemory));
    EXPECT_EQ(plays.out, "played\nSMarker 1\n");
    EXPECT_EQ(plays.err, "");
}

TEST_F(AudioContent, ASettingsFileOf2GiBIsNotReadWhole) {
    WriteSparse("AudioMain.xgs", *banks::BuildSettings(banks::MinimalSettings()), uintmax_t{1} << 31);
    const GameRun run = Run(MainScript(""));
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("AudioMain.xgs not read: larger than 16777216 bytes\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(kStartUpFailed), std::string::npos) << run.err;
}

TEST_F(AudioContent, OversizedBanksAreNotLoaded) {
    ASSERT_TRUE(SaveAudioSettings(source_));
    // An in-memory wave bank whose size does not fit the engine's; a sound bank read whole.
    WriteSparse("W.xwb", *banks::BuildWaveBank(waves_), uintmax_t{1} << 32);
    Write("S.xsb", CueBank(waves_));
    const GameRun wave = Run(MainScript(kLoadInMemory));
    EXPECT_EQ(wave.out, "played\n");
    EXPECT_EQ(wave.err, "Wave bank not loaded: 2 GiB or more, past FAudio's in-memory length\n");
    fs::remove(source_ / "Resources/Audio/W.xwb");
    fs::remove(source_ / "Resources/Audio/S.xsb");
    Write("W.xwb", *banks::BuildWaveBank(waves_));
    WriteSparse("S.xsb", CueBank(waves_), uintmax_t{1} << 31);
    const GameRun sound = Run(MainScript(kLoadInMemory));
    EXPECT_EQ(sound.out, "played\n");
    EXPECT_NE(sound.err.find("S.xsb not read: larger than 67108864 bytes\n"), std::string::npos) << sound.err;
}

// A wave-bank name that fills its 64-byte field, in the wave bank and in the sound bank: the
// engine would read on past it and play the other bank's waves, or crash.
TEST_F(AudioContent, BankNamesThatFillTheirFieldAreRefused) {
    const std::string name(63, 'B');
    banks::WaveBank big{name, false, {banks::Tone(300, 200), banks::Tone(310, 200), banks::Tone(320, 200)}};
    banks::WaveBank small{"Small", false, {banks::Tone(1500, 200)}};
    ASSERT_TRUE(SaveAudioSettings(source_));
    Write("Small.xwb", *banks::BuildWaveBank(small));
    const std::string loads = R"(LoadWaveBank("Big") LoadWaveBank("Small") LoadSoundBank("S"))";
    for (const bool filled : {false, true})
        for (const uint16_t wave : {0, 2}) {
            banks::Bytes waveBank = *banks::BuildWaveBank(big), soundBank = CueBank(big, wave);
            if (filled) {
                ASSERT_TRUE(audio_fixtures::FillNameField(waveBank, name));
                ASSERT_TRUE(audio_fixtures::FillNameField(soundBank, name));
            }
            Write("Big.xwb", waveBank);
            Write("S.xsb", soundBank);
            EXPECT_EQ(Run(MainScript(loads)).out, filled ? "played\n" : "played\nSMarker 1\n")
                << "filled " << filled << ", wave " << wave;
        }
}

// ADPCM of fewer frames a second than one block holds gets no stream buffer: streaming it would
// hang the engine's thread. In memory it plays.
TEST_F(AudioContent, StreamedWavesWithoutAStreamBufferAreRefused) {
    ASSERT_TRUE(SaveAudioSettings(source_));
    const banks::WaveBank adpcm{"W", true, {audio_fixtures::AdpcmSilence(40)}};
    Write("S.xsb", CueBank(adpcm));
    struct Case {
        uint32_t rate;
        bool streaming;
        const char* out;
    };
    for (const Case& test : {Case{100, true, "played\n"}, Case{22050, true, "played\nSMarker 1\n"},
                             Case{100, false, "played\nSMarker 1\n"}}) {
        Write("W.xwb", audio_fixtures::AdpcmWaveBank("W", test.streaming, {test.rate}));
        const std::string loads = test.streaming ? R"(LoadStreamingWaveBank("W") LoadSoundBank("S"))" : kLoadInMemory;
        EXPECT_EQ(Run(MainScript(loads)).out, test.out) << test.rate << " Hz, streaming " << test.streaming;
    }
}

// The engine's 3D calculation crashes on 3, 5 and 6 channels: those cues play unplaced.
TEST_F(AudioContent, ThreeDCuesOfEveryChannelCountPlay) {
    ASSERT_TRUE(SaveAudioSettings(source_));
    for (const int channels : {3, 4, 5, 6, 7}) {
        const banks::WaveBank waves{"W", false, {banks::Tone(440, 200, channels)}};
        Write("W.xwb", *banks::BuildWaveBank(waves));
        Write("S.xsb", CueBank(waves));
        EXPECT_EQ(Run(MainScript(kLoadInMemory, true)).out, "played\nSMarker 1\n") << channels << " channels";
    }
}

}  // namespace
