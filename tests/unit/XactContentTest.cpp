// The bank builder's files read back by the checks that guard the audio engine, and the damaged
// files those checks must refuse before the engine sees them.
#include "platform/XactContent.h"
#include "tools/BankBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace xact = platform::xact;

namespace {

// One set of settings, waves and sounds that the tests build into files in memory. The tests find
// cues by index and damage fields at fixed byte offsets, so a change to the order of the cues, or
// to what "Beep" holds, moves what they look at.
struct Content {
    banks::Settings settings = banks::MinimalSettings();
    // The second wave has two channels, which lets the reader's channel count be checked.
    banks::WaveBank waves{"Waves", false, {banks::Tone(440, 100), banks::Tone(660, 50, 2)}};
    banks::SoundBank sounds{"Sounds", {}};

    Content() {
        // The minimal settings already hold four variables, so TestVar gets index 4 and Fixed
        // index 5. The first index past the table is therefore 6.
        settings.variables.push_back({"TestVar", 0, -1000, 1000, false, false});
        settings.variables.push_back({"Fixed", 1, 0, 2, false, true});
        banks::Cue beep;
        beep.name = "Beep";
        beep.plays = {{"Waves", 0, 0, 0}};
        banks::Cue marked;
        marked.name = "Marked";
        marked.category = "Music";
        marked.plays = {{"Waves", 1, 0, 255}, {"Waves", 0, 20, 0}};
        // Given out of time order on purpose: the file must hold the marker at 30 ms before the
        // one at 100 ms.
        marked.markers = {{100, 7, 0, 0}, {30, 0xFFFFFFFF, 2, 40}};
        banks::Cue picked = beep;
        picked.name = "Picked";
        picked.pick = banks::SoundPick::interactive;
        picked.variable = "TestVar";
        picked.to = 1;
        // The copy is made before the assignment, so the variant has the fields set so far and no
        // variants of its own. Fields set on picked after this line would not reach it.
        picked.variants = {picked};
        picked.variants[0].plays[0].wave = 1;
        // Only the variant has a marker, so the two sounds disagree and the cue as a whole reports
        // none.
        picked.variants[0].markers = {{5, 3, 0, 0}};
        picked.variants[0].from = 1, picked.variants[0].to = 2;
        banks::Cue waveTable = beep;
        waveTable.name = "WaveTable";
        waveTable.pick = banks::SoundPick::waves;
        waveTable.variants = {beep};
        waveTable.variants[0].plays[0].wave = 1;
        // Takes over the variant with wave 1 from waveTable, so the two cues differ only in name
        // and in the way of picking.
        banks::Cue equalWaves = waveTable;
        equalWaves.name = "EqualWaves";
        equalWaves.pick = banks::SoundPick::equalWaves;
        sounds.cues = {beep, marked, picked, waveTable, equalWaves};
    }
    // The builders give an empty result for what they refuse, and these helpers take the value
    // without looking. The content above must therefore stay something the builders accept; a test
    // of a refusal calls the builder itself.
    banks::Bytes Settings() const { return *banks::BuildSettings(settings); }
    banks::Bytes WaveBank() const { return *banks::BuildWaveBank(waves); }
    // Needs the settings and the waves as well, because cues name their category, variable and
    // wave bank, and those names have to be resolved.
    banks::Bytes SoundBank() const { return *banks::BuildSoundBank(sounds, settings, {waves}); }
    xact::SettingsInfo SettingsInfo() const { return *xact::ReadSettings(Settings()); }
};

// Reads the offset of the variation tables from the sound bank's header, lowest byte first. Three
// bytes are enough for any offset below 16 MiB.
size_t VariationTable(const banks::Bytes& f) { return f[50] | (f[51] << 8) | (f[52] << 16); }

// A view and not a copy: the bytes must outlive it, and the size must not exceed theirs, since
// nothing here checks it.
std::span<const uint8_t> Prefix(const banks::Bytes& bytes, size_t size) { return {bytes.data(), size}; }

}  // namespace

// The settings are read first, because the sound bank's categories and variables are indices that
// can be checked only against them.
TEST(XactContent, TheBuildersFilesReadBackWithTheirNamesWavesAndMarkers) {
    const Content content;
    const auto settings = xact::ReadSettings(content.Settings());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->categories, (std::vector<std::string>{"Global", "Default", "Music"}));
    // Four from the minimal settings and the two that Content adds.
    ASSERT_EQ(settings->variables.size(), 6u);
    EXPECT_EQ(settings->variables[0].name, "SpeedOfSound");
    EXPECT_TRUE(settings->variables[0].Global());
    EXPECT_FALSE(settings->variables[1].Global());  // Distance: one per cue
    EXPECT_TRUE(settings->variables[5].ReadOnly());

    const banks::Bytes waveFile = content.WaveBank();
    const auto waves = xact::ReadWaveBank(waveFile, waveFile.size());
    ASSERT_TRUE(waves);
    EXPECT_EQ(waves->name, "Waves");
    EXPECT_FALSE(waves->streaming);
    ASSERT_EQ(waves->waves.size(), 2u);
    EXPECT_EQ(waves->waves[1].channels, 2);

    const auto sounds = xact::ReadSoundBank(content.SoundBank(), *settings);
    ASSERT_TRUE(sounds);
    EXPECT_EQ(sounds->waveBanks, std::vector<std::string>{"Waves"});
    ASSERT_EQ(sounds->cues.size(), 5u);
    EXPECT_EQ(sounds->cues[0].name, "Beep");
    EXPECT_EQ(sounds->cues[1].name, "Marked");
    EXPECT_FALSE(sounds->cues[0].playsNothing);
    // Cues of tables of waves load, and play nothing.
    for (const size_t index : {3, 4}) {
        EXPECT_EQ(sounds->cues[index].name, index == 3 ? "WaveTable" : "EqualWaves");
        EXPECT_TRUE(sounds->cues[index].picksAWave);
        EXPECT_TRUE(sounds->cues[index].playsNothing);
        // The tables do name waves, but a cue of this kind reports none of them.
        EXPECT_TRUE(sounds->cues[index].waves.empty());
    }
    // A cue picked by a variable: every wave it may play, and each sound's range and markers.
    const xact::CueInfo& picked = sounds->cues[2];
    EXPECT_EQ(picked.name, "Picked");
    ASSERT_EQ(picked.waves.size(), 2u);
    EXPECT_EQ(picked.waves[1].wave, 1);
    // The index of TestVar, which follows the four variables of the minimal settings.
    EXPECT_EQ(picked.pickVariable, 4);
    ASSERT_EQ(picked.choices.size(), 2u);
    EXPECT_EQ(picked.choices[1].from, 1.0f);
    EXPECT_EQ(picked.choices[1].to, 2.0f);
    ASSERT_EQ(picked.choices[1].markers.size(), 1u);
    EXPECT_EQ(picked.choices[1].markers[0].value, 3u);
    EXPECT_TRUE(picked.markers.empty());  // not the same in both
    EXPECT_FALSE(picked.playsNothing);
    ASSERT_EQ(sounds->cues[1].waves.size(), 2u);
    // Waves are listed in the order of the cue's plays, and "Marked" plays wave 1 first.
    EXPECT_EQ(sounds->cues[1].waves[0].wave, 1);
    ASSERT_EQ(sounds->cues[1].markers.size(), 2u);
    // Events are written in time order within a track.
    EXPECT_EQ(sounds->cues[1].markers[0].atMs, 30u);
    // The largest 32-bit value must come back whole, without being taken for a sign or for an
    // absent marker.
    EXPECT_EQ(sounds->cues[1].markers[0].value, 0xFFFFFFFFu);
    EXPECT_EQ(sounds->cues[1].markers[0].repeats, 2);
    EXPECT_EQ(sounds->cues[1].markers[0].intervalMs, 40);
    EXPECT_EQ(sounds->cues[1].markers[1].atMs, 100u);
}

// Reading goes in two steps: the first 148 bytes tell how long the head is, and the head then
// describes the waves. Two entries of 24 bytes make it 148 + 48 = 196 bytes.
TEST(XactContent, StreamingBanksAreReadFromTheirHeadAlone) {
    Content content;
    content.waves.streaming = true;
    const banks::Bytes file = content.WaveBank();
    const auto head = xact::WaveBankHeadSize(Prefix(file, 148));
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, 148u + 2 * 24);
    // The size of the whole file is passed apart from the bytes, so the place of the wave data can
    // be checked without loading it.
    const auto info = xact::ReadWaveBank(Prefix(file, *head), file.size());
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->streaming);
    // The wave data must lie within the file.
    EXPECT_FALSE(xact::ReadWaveBank(Prefix(file, *head), file.size() - 1));
}

// A file cut anywhere is refused: the engine would read past its end.
TEST(XactContent, EveryTruncationIsRefused) {
    const Content content;
    const banks::Bytes settings = content.Settings(), waves = content.WaveBank(), sounds = content.SoundBank();
    // Starts at 0, so an empty file is tried too, and stops one byte short of the full size, which
    // is the file that must be accepted.
    for (size_t size = 0; size < settings.size(); ++size)
        EXPECT_FALSE(xact::ReadSettings(Prefix(settings, size))) << "settings cut at " << size;
    // The cut size is passed as the file's size as well, so the reader sees a complete file that
    // is too short and not merely a head read ahead of the rest.
    for (size_t size = 0; size < waves.size(); ++size)
        EXPECT_FALSE(xact::ReadWaveBank(Prefix(waves, size), size)) << "wave bank cut at " << size;
    for (size_t size = 0; size < sounds.size(); ++size)
        EXPECT_FALSE(xact::ReadSoundBank(Prefix(sounds, size), content.SettingsInfo())) << "sound bank cut at " << size;
}

// Each entry changes one sound file in memory and expects its reader to refuse the result.
TEST(XactContent, DamagedFieldsAreRefused) {
    const Content content;
    enum Kind { settings, waves, sounds };
    struct Damage {
        const char* what;
        Kind kind;
        std::function<void(banks::Bytes&)> change;
    };
    // The offsets hold for the layout that Content gives. Categories start at 77 and take 10 bytes
    // each, so 77 + 10 + 6 is the parent of the second one; writing 1 there makes it its own
    // parent. Wave entries start at 148, right after the fixed part of the head. The first sound
    // starts at 138 + 64. Indices "past the table" are the first free ones where possible:
    // category 3 of three, variable 6 of six.
    const std::vector<Damage> damages = {
        {"settings: big-endian magic", settings, [](banks::Bytes& f) { std::swap(f[0], f[3]); }},
        {"settings: content version 47", settings, [](banks::Bytes& f) { f[4] = 47; }},
        {"settings: a category its own parent", settings,
         [](banks::Bytes& f) { f[77 + 10 + 6] = 1, f[77 + 10 + 7] = 0; }},
        {"settings: a parent past the table", settings, [](banks::Bytes& f) { f[77 + 10 + 6] = 9; }},
        {"wave bank: entry size 28", waves, [](banks::Bytes& f) { f[52 + 72] = 28; }},
        {"wave bank: compact entries", waves, [](banks::Bytes& f) { f[52 + 2] = 0x02; }},
        {"wave bank: play region past the data", waves, [](banks::Bytes& f) { f[148 + 12 + 3] = 0x7F; }},
        {"wave bank: no channels", waves, [](banks::Bytes& f) { f[148 + 4] &= ~0x1C; }},
        {"wave bank: duration longer than the data", waves, [](banks::Bytes& f) { f[148 + 3] = 0x7F; }},
        {"wave bank: WMA", waves, [](banks::Bytes& f) { f[148 + 4] |= 3; }},
        {"sound bank: big-endian magic", sounds, [](banks::Bytes& f) { std::swap(f[0], f[3]); }},
        {"sound bank: category past the settings", sounds, [](banks::Bytes& f) { f[138 + 64 + 1] = 3; }},
        {"sound bank: wave bank index past the names", sounds,
         [](banks::Bytes& f) {
             // The play-wave event of the first cue: sound (9) + track count (1) + track (9) +
             // event count (1) + event header (7) + flags (1) + wave index (2).
             f[138 + 64 + 9 + 1 + 9 + 1 + 7 + 1 + 2] = 1;
         }},
        {"sound bank: unknown event type", sounds, [](banks::Bytes& f) { f[138 + 64 + 9 + 1 + 9 + 1] = 2; }},
        {"sound bank: a cue code that is no sound's offset", sounds,
         [](banks::Bytes& f) {
             // The header gives the offset of the simple cues, lowest byte first. A cue starts
             // with a byte of flags and its sound's offset follows, so adding one to the next byte
             // points just past the start of a sound.
             const size_t simpleCues = f[34] | (f[35] << 8) | (f[36] << 16);
             ++f[simpleCues + 1];
         }},
        {"sound bank: a table's wave of a wave bank past the names", sounds,
         [](banks::Bytes& f) {
             // The table of waves follows the interactive one of two entries of 16 bytes.
             f[VariationTable(f) + 8 + 2 * 16 + 8 + 2] = 1;
         }},
        {"sound bank: an unknown variation kind", sounds, [](banks::Bytes& f) { f[VariationTable(f) + 2] = 2 << 3; }},
        {"sound bank: a variable past the settings", sounds, [](banks::Bytes& f) { f[VariationTable(f) + 6] = 6; }},
        {"sound bank: a variation that names no sound", sounds, [](banks::Bytes& f) { ++f[VariationTable(f) + 8]; }},
        {"sound bank: more cues than the engine counts", sounds, [](banks::Bytes& f) { f[19] = f[20] = 0xFF; }},
        {"sound bank: a cue that names a variation table", sounds,
         [](banks::Bytes& f) {
             const size_t simpleCues = f[34] | (f[35] << 8) | (f[36] << 16);
             // Clearing the flags makes the reader take the cue's offset for that of a variation
             // table.
             f[simpleCues] = 0;
         }},
    };
    for (const Damage& damage : damages) {
        const banks::Bytes sound = damage.kind == settings ? content.Settings()
                                   : damage.kind == waves  ? content.WaveBank()
                                                           : content.SoundBank();
        // The sound file is kept beside the changed one for the comparison below.
        banks::Bytes file = sound;
        damage.change(file);
        // A change that writes the value already there would leave the file readable and prove
        // nothing about the check, so it stops the test here.
        ASSERT_NE(file, sound) << damage.what;
        // The damaged file goes to the one reader of its kind; a sound bank is read against intact
        // settings, so that its own damage is what gets refused.
        const bool read = damage.kind == settings ? xact::ReadSettings(file).has_value()
                          : damage.kind == waves  ? xact::ReadWaveBank(file, file.size()).has_value()
                                                  : xact::ReadSoundBank(file, content.SettingsInfo()).has_value();
        EXPECT_FALSE(read) << damage.what;
    }
}

// The sounds are copied afresh from the content before each change, so each refusal has exactly
// one cause.
TEST(BankBuilder, RefusesWhatTheEngineCouldNotPlay) {
    const Content content;
    banks::SoundBank sounds = content.sounds;
    sounds.cues[0].category = "Nowhere";
    EXPECT_FALSE(banks::BuildSoundBank(sounds, content.settings, {content.waves}));
    sounds = content.sounds;
    // The bank has waves 0 and 1, so 2 is the first index past its end.
    sounds.cues[0].plays[0].wave = 2;
    EXPECT_FALSE(banks::BuildSoundBank(sounds, content.settings, {content.waves}));
    sounds = content.sounds;
    // Two cues would share a name.
    sounds.cues[1].name = "Beep";
    EXPECT_FALSE(banks::BuildSoundBank(sounds, content.settings, {content.waves}));
    sounds = content.sounds;
    sounds.cues[2].variable = "Nowhere";
    EXPECT_FALSE(banks::BuildSoundBank(sounds, content.settings, {content.waves}));
    sounds = content.sounds;
    // The check must reach down to the alternatives of a play inside a variant, not just the cue's
    // own plays.
    sounds.cues[2].variants[0].plays[0].alternatives = {{"Waves", 2}};
    EXPECT_FALSE(banks::BuildSoundBank(sounds, content.settings, {content.waves}));
    banks::Settings settings = content.settings;
    // "Child" names a parent that exists but comes after it in the list, and that is refused too.
    settings.categories.push_back({"Child", "Later", 180, 255});
    settings.categories.push_back({"Later", "", 180, 255});
    EXPECT_FALSE(banks::BuildSettings(settings));
}

// Uses two channels and a rate of 11025, so that neither can come back right merely by being a
// common default.
TEST(BankBuilder, WavFilesRoundTrip) {
    const banks::Wave tone = banks::Tone(440, 20, 2, 11025);
    const auto read = banks::ReadWav(banks::WavFile(tone));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->channels, 2);
    EXPECT_EQ(read->sampleRate, 11025);
    EXPECT_EQ(read->samples, tone.samples);
    // Four bytes hold the opening tag and nothing more, so the reader must stop before looking for
    // a size or a format.
    EXPECT_FALSE(banks::ReadWav({'R', 'I', 'F', 'F'}));
}

// 0 dB is byte 180. The far ends check that values off the scale stop at 0 and 255 instead of
// wrapping round within the byte.
TEST(BankBuilder, VolumeBytesFollowTheDecibelScale) {
    EXPECT_EQ(banks::VolumeByte(0), 180);
    EXPECT_EQ(banks::VolumeByte(-1000), 0);
    EXPECT_EQ(banks::VolumeByte(60), 255);
}
