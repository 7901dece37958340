// Settings files and wave banks that the engine would crash on, hang on or misread, and damaged
// copies of sound ones: whatever the checks pass must load and play on the real engine (dummy
// device). In-memory banks are handed over in front of an inaccessible page, so any read of the
// engine past their end faults.
#include "platform/AudioEngine.h"
#include "platform/XactContent.h"
#include "tests/support/AudioContentFixtures.h"
#include "tools/BankBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace xact = platform::xact;
using audio_fixtures::DspPreset;
using audio_fixtures::Rpc;

// Bytes that end where an inaccessible page begins.
class GuardedBytes {
public:
    explicit GuardedBytes(const banks::Bytes& bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t pages = (bytes.size() + page - 1) / page + 1;
        size_ = pages * page;
        base_ = static_cast<uint8_t*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + size_ - page, page, PROT_NONE);
        data_ = base_ + size_ - page - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        span_ = {data_, bytes.size()};
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { munmap(base_, size_); }
    std::span<const uint8_t> Span() const { return span_; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::span<const uint8_t> span_;
};

void Work(platform::AudioEngine& engine, int passes) {
    for (int i = 0; i < passes; ++i) {
        engine.DoWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Starts an engine on the settings and lets its own thread apply them for a moment; one engine
// at a time, as the dummy device opens once.
bool StartsAndRuns(std::span<const uint8_t> settings) {
    const auto engine = platform::CreateAudioEngine();
    if (!engine->Initialize(settings)) return false;
    Work(*engine, 5);
    return true;
}

// Every way of damaging a file one step: cut it anywhere, or at one of `positions` flip a low or
// a high bit, or write all ones or zeros over 1, 2 or 4 bytes (huge and empty counts, sizes and
// offsets).
void ForEachDamage(const banks::Bytes& sound, const std::vector<size_t>& positions,
                   const std::function<void(const banks::Bytes&, const std::string&)>& use) {
    for (size_t size = 0; size < sound.size(); ++size)
        use(banks::Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(size)),
            "cut at " + std::to_string(size));
    for (const size_t at : positions) {
        for (const uint8_t bit : {0x01, 0x80}) {
            banks::Bytes file = sound;
            file[at] ^= bit;
            use(file, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
        for (const size_t width : {1, 2, 4})
            for (const uint8_t fill : {0x00, 0xFF}) {
                if (at + width > sound.size()) continue;
                banks::Bytes file = sound;
                std::memset(file.data() + at, fill, width);
                if (file != sound)
                    use(file, std::to_string(width) + " bytes of " + std::to_string(fill) + " at " + std::to_string(at));
            }
    }
}

std::vector<size_t> Range(size_t from, size_t to) {
    std::vector<size_t> positions;
    for (size_t at = from; at < to; ++at) positions.push_back(at);
    return positions;
}

TEST(AudioContentLimits, DspPresetsAndTheirRpcsAreCheckedAsTheEngineUsesThem) {
    const banks::Settings settings = banks::MinimalSettings();
    struct Case {
        const char* what;
        std::vector<Rpc> rpcs;
        std::vector<DspPreset> presets;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"an RPC on the last DSP parameter of the reverb", {{0, 5 + 21, 2}}, {{22, 22}}, true},
        {"an RPC on a sound's volume, no presets", {{0, 0, 1}}, {}, true},
        {"a second preset of one parameter", {{0, 5 + 0, 2}}, {{22, 22}, {1, 1}}, true},
        {"an RPC on a DSP parameter past the reverb's", {{0, 5 + 22, 2}}, {{22, 22}}, false},
        {"an RPC on DSP parameter 65 530", {{0, 0xFFFF, 2}}, {{22, 22}}, false},
        {"an RPC past the second preset's parameters", {{0, 5 + 1, 2}}, {{22, 22}, {1, 1}}, false},
        {"a first preset of fewer parameters than the reverb takes", {}, {{21, 21}}, false},
        {"a preset that claims more parameters than the file holds", {}, {{0xFFFF, 1}}, false},
        {"an RPC curve of no points", {{0, 5 + 3, 0}}, {{22, 22}}, false},
        {"an RPC on a variable past the table", {{4, 0, 2}}, {}, false},
    };
    for (const Case& test : cases) {
        const banks::Bytes file = audio_fixtures::SettingsWithDsp(settings, test.rpcs, test.presets);
        const auto info = xact::ReadSettings(file);
        EXPECT_EQ(info.has_value(), test.accepted) << test.what;
        if (info) EXPECT_EQ(info->variables.size(), 4u) << test.what;
        if (test.accepted) EXPECT_TRUE(StartsAndRuns(GuardedBytes(file).Span())) << test.what;
    }
}

TEST(AudioContentLimits, DamagedSettingsThatPassTheChecksRunOnTheEngine) {
    const banks::Bytes sound =
        audio_fixtures::SettingsWithDsp(banks::MinimalSettings(), {{0, 5 + 3, 2}, {3, 1, 1}}, {{22, 22}});
    ASSERT_TRUE(xact::ReadSettings(sound));
    // The fields that are no value or name: the header's versions, format and counts, each
    // category's limit, behaviour and parent, each variable's flags, the RPC records but their
    // points' values, the presets and the first parameter's type.
    std::vector<size_t> fields = Range(4, 33);
    for (size_t category = 77; category < 77 + 3 * 10; category += 10)
        for (const size_t at : {0, 5, 6, 7}) fields.push_back(category + at);
    for (size_t variable = 107; variable < 107 + 4 * 13; variable += 13) fields.push_back(variable);
    for (const size_t rpc : {159, 159 + 23})
        for (const size_t at : {0, 1, 2, 3, 4, 13, 22}) fields.push_back(rpc + at);
    for (const size_t at : Range(159 + 23 + 14, 159 + 23 + 14 + 6)) fields.push_back(at);
    size_t accepted = 0;
    ForEachDamage(sound, fields, [&](const banks::Bytes& file, const std::string& what) {
        if (!xact::ReadSettings(file)) return;
        ++accepted;
        EXPECT_TRUE(StartsAndRuns(GuardedBytes(file).Span())) << what;
    });
    EXPECT_GT(accepted, 0u);
}

// Sounds name RPC curves by their offsets in the settings; the engine reads the lists by their
// counts, not by the block's length, and crashes at play on an offset that is no curve's.
TEST(AudioContentLimits, TheRpcCurvesASoundNamesMustExist) {
    const banks::Settings settings = banks::MinimalSettings();
    const banks::Bytes curves = audio_fixtures::SettingsWithDsp(settings, {{0, 0, 2}, {0, 1, 1}}, {});
    const uint32_t first = 159, second = 159 + 5 + 18;
    const banks::WaveBank waves{"Waves", false, {banks::Tone(440, 50)}};
    banks::Cue cue;
    cue.name = "C";
    cue.plays = {{"Waves", 0, 0, 0}};
    const banks::Bytes plain = *banks::BuildSoundBank({"S", {cue}}, settings, {waves});
    auto list = [](std::vector<uint32_t> codes) {
        banks::Bytes bytes{static_cast<uint8_t>(codes.size())};
        for (const uint32_t code : codes)
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(code >> (8 * i)));
        return bytes;
    };
    auto block = [](uint16_t length, std::vector<banks::Bytes> lists) {
        banks::Bytes bytes{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
        for (const banks::Bytes& part : lists) bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    struct Case {
        const char* what;
        uint8_t flags;
        banks::Bytes block;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"a sound curve", 0x02, block(7, {list({first})}), true},
        {"sound and track curves", 0x06, block(16, {list({first, second}), list({second})}), true},
        {"a block that only opens", 0x08, block(2, {}), true},
        {"a length the engine does not heed", 0x02, block(99, {list({first})}), true},
        {"an offset that is no curve's", 0x02, block(7, {list({first + 1})}), false},
        {"a track curve that is none", 0x04, block(7, {list({12345})}), false},
        {"bytes past the lists, counted in the length", 0x02, block(11, {list({first}), {0xFF, 0xFF, 0xFF, 0xFF}}),
         false},
    };
    const auto engine = platform::CreateAudioEngine();
    ASSERT_TRUE(engine->Initialize(curves));
    const banks::Bytes waveImage = *banks::BuildWaveBank(waves);
    ASSERT_NE(engine->CreateInMemoryWaveBank(waveImage), 0u);
    for (const Case& test : cases) {
        const platform::SoundBankId bank = engine->CreateSoundBank(audio_fixtures::WithSoundBlock(plain, test.flags, test.block));
        EXPECT_EQ(bank != 0, test.plays) << test.what;
        if (!bank) continue;
        EXPECT_TRUE(engine->PlayCue(bank, 0)) << test.what;
        Work(*engine, 10);
        engine->DestroySoundBank(bank);
    }
}

// The engine reads an in-memory bank through a stream of a signed 32-bit length: 2^32 bytes reach it
// as 0 and crash it.
TEST(AudioContentLimits, InMemoryBanksMustFitTheEnginesStream) {
    const banks::Bytes bank = *banks::BuildWaveBank({"Waves", false, {banks::Tone(440, 50)}});
    const size_t mapped = size_t{1} << 32;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    std::memcpy(memory, bank.data(), bank.size());
    {
        const auto engine = platform::CreateAudioEngine();
        ASSERT_TRUE(engine->Initialize(*banks::BuildSettings(banks::MinimalSettings())));
        const auto* bytes = static_cast<const uint8_t*>(memory);
        for (const size_t size : {size_t{1} << 31, mapped})
            EXPECT_EQ(engine->CreateInMemoryWaveBank({bytes, size}), 0u) << size;
        EXPECT_NE(engine->CreateInMemoryWaveBank({bytes, (size_t{1} << 31) - 1}), 0u);
    }
    munmap(memory, mapped);
}

// A streaming bank is read up to the end of its entries, which the file places: entries moved
// 3.75 GiB into a sparse file must be refused before they are read, not read into memory.
TEST(AudioContentLimits, StreamingBanksWhoseEntriesLieFarInAreRefusedUnread) {
    banks::Bytes bank = *banks::BuildWaveBank({"Waves", true, {banks::Tone(440, 50)}});
    const size_t entriesAt = audio_fixtures::EntriesAt(bank);
    const uint32_t farAt = 0xF0000000;
    const banks::Bytes entries(bank.begin() + static_cast<std::ptrdiff_t>(entriesAt),
                               bank.begin() + static_cast<std::ptrdiff_t>(entriesAt + 24));
    audio_fixtures::PutU32(bank, 20, farAt);
    const auto path = std::filesystem::temp_directory_path() / ("proscenium-far-" + std::to_string(getpid()));
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
        out.seekp(farAt);
        out.write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(entries.size()));
    }
    const auto engine = platform::CreateAudioEngine();
    ASSERT_TRUE(engine->Initialize(*banks::BuildSettings(banks::MinimalSettings())));
    EXPECT_EQ(engine->CreateStreamingWaveBank(path.string()), 0u);
    std::filesystem::remove(path);
}

// Every cue keeps a copy of what its sound plays, and the copies are bounded: 65 535 cues sharing
// a sound of 255 waves (16 million copies from a file of 330 KB) are refused, as a sound of 255
// tracks of 255 waves each, shared so, would take 17 GB.
TEST(AudioContentLimits, CuesSharingOneSoundAreBoundedInWhatTheyCopy) {
    const banks::Settings settings = banks::MinimalSettings();
    const banks::WaveBank waves{"Waves", false, {banks::Tone(440, 10)}};
    banks::Cue cue;
    cue.name = "C";
    cue.plays.assign(255, {"Waves", 0, 0, 0});
    const banks::Bytes one = *banks::BuildSoundBank({"S", {cue}}, settings, {waves});
    auto sharing = [&](uint32_t cues) {
        // The cue repeated, the names left out (their table would have to match the cues).
        const uint32_t cuesAt = audio_fixtures::GetU32(one, 34);
        banks::Bytes file(one.begin(), one.begin() + cuesAt);
        for (uint32_t i = 0; i < cues; ++i) file.insert(file.end(), one.begin() + cuesAt, one.begin() + cuesAt + 5);
        audio_fixtures::PutU16(file, 19, cues);
        audio_fixtures::PutU32(file, 42, 0xFFFFFFFF);
        return file;
    };
    const auto known = *xact::ReadSettings(*banks::BuildSettings(settings));
    const auto few = xact::ReadSoundBank(sharing(100), known);
    ASSERT_TRUE(few);
    EXPECT_EQ(few->cues.size(), 100u);
    EXPECT_EQ(few->cues[99].waves.size(), 255u);
    EXPECT_FALSE(xact::ReadSoundBank(sharing(0xFFFF), known));
}

// The waves the damaged wave banks hold, and a sound bank with a cue for each.
struct PlayedWaves {
    banks::Settings settings = banks::MinimalSettings();
    banks::WaveBank waves{"Waves", false, {banks::Tone(440, 40), banks::Tone(550, 30, 2), banks::Tone(660, 20, 1)}};
    banks::Bytes soundBank;

    PlayedWaves() {
        waves.waves[2].bitsPerSample = 8;
        waves.waves[2].samples.assign(waves.waves[2].samples.size() / 2, 128);
        banks::SoundBank sounds{"Sounds", {}};
        for (uint16_t wave = 0; wave < 4; ++wave) {
            banks::Cue cue;
            cue.name = "W" + std::to_string(wave);
            cue.plays = {{"Waves", wave, 0, 0}};
            sounds.cues.push_back(cue);
        }
        banks::WaveBank four = waves;
        four.waves.push_back(audio_fixtures::AdpcmSilence(4));
        soundBank = *banks::BuildSoundBank(sounds, settings, {four});
    }

    // The builder's bank with its fourth wave made ADPCM.
    banks::Bytes WaveBank(bool streaming) const {
        banks::WaveBank bank = waves;
        bank.streaming = streaming;
        bank.waves.push_back(audio_fixtures::AdpcmSilence(4));
        banks::Bytes file = *banks::BuildWaveBank(bank);
        audio_fixtures::MakeAdpcm(file, 3, 22050);
        return file;
    }
};

class DamagedWaveBanks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine_->Initialize(*banks::BuildSettings(content_.settings)));
        sounds_ = engine_->CreateSoundBank(content_.soundBank);
        ASSERT_NE(sounds_, 0u);
    }

    // Plays every wave of the loaded bank for a moment; false when no cue would play.
    bool PlaysAll(int passes) {
        bool played = false;
        for (uint16_t cue = 0; cue < 4; ++cue) played = engine_->PlayCue(sounds_, cue) || played;
        Work(*engine_, passes);
        return played;
    }

    PlayedWaves content_;
    std::unique_ptr<platform::AudioEngine> engine_ = platform::CreateAudioEngine();
    platform::SoundBankId sounds_ = 0;
};

TEST_F(DamagedWaveBanks, TheSoundBanksPlayEveryWave) {
    for (const bool streaming : {false, true}) {
        const banks::Bytes file = content_.WaveBank(streaming);
        const auto info = xact::ReadWaveBank(file, file.size());
        ASSERT_TRUE(info) << streaming;
        ASSERT_EQ(info->waves.size(), 4u);
    }
    const GuardedBytes image(content_.WaveBank(false));
    const platform::WaveBankId bank = engine_->CreateInMemoryWaveBank(image.Span());
    ASSERT_NE(bank, 0u);
    EXPECT_TRUE(PlaysAll(10));
    engine_->DestroyWaveBank(bank);
}

TEST_F(DamagedWaveBanks, InMemoryOnesThatPassTheChecksPlay) {
    const banks::Bytes sound = content_.WaveBank(false);
    size_t accepted = 0;
    ForEachDamage(sound, Range(0, audio_fixtures::EntriesAt(sound) + 4 * 24), [&](const banks::Bytes& file, const std::string&) {
        const GuardedBytes image(file);
        const platform::WaveBankId bank = engine_->CreateInMemoryWaveBank(image.Span());
        if (!bank) return;
        ++accepted;
        PlaysAll(2);
        engine_->DestroyWaveBank(bank);
    });
    EXPECT_GT(accepted, 0u);
}

TEST_F(DamagedWaveBanks, StreamingOnesThatPassTheChecksPlay) {
    const banks::Bytes sound = content_.WaveBank(true);
    const auto path = std::filesystem::temp_directory_path() / ("proscenium-damaged-" + std::to_string(getpid()));
    size_t accepted = 0;
    ForEachDamage(sound, Range(0, audio_fixtures::EntriesAt(sound) + 4 * 24), [&](const banks::Bytes& file, const std::string& what) {
        if (!xact::WaveBankHeadSize(file) && file.size() >= 148) return;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                     static_cast<std::streamsize>(file.size()));
        const platform::WaveBankId bank = engine_->CreateStreamingWaveBank(path.string());
        if (!bank) return;
        ++accepted;
        const double deadline = engine_->Seconds() + 2;
        while (!engine_->IsWaveBankPrepared(bank) && engine_->Seconds() < deadline) Work(*engine_, 1);
        EXPECT_TRUE(engine_->IsWaveBankPrepared(bank)) << what;
        PlaysAll(2);
        engine_->DestroyWaveBank(bank);
    });
    EXPECT_GT(accepted, 0u);
    std::filesystem::remove(path);
}

}  // namespace
