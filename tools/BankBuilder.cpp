/*
 * Builds XACT settings files, wave banks and sound banks in memory, and makes, writes and reads
 * PCM waves to fill them. The builders check their input first, then append fields through a
 * Writer and return the bytes, or nothing plus an error text. Settings and sound banks get offsets
 * patched in once their targets are placed, while a wave bank works its positions out beforehand.
 * A sound bank stores categories, variables and waves as indexes, so it fits only settings and
 * wave banks built from the same lists in the same order.
 */
#include "tools/BankBuilder.h"

#include "platform/XactFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace banks {
namespace {

using namespace platform::xact;
// BuildSettings refuses as many categories as this value or more, so a real index can never read
// as "no parent".
constexpr uint16_t kNoParent = kNoIndex;
constexpr uint32_t kStreamingAlignment = 2048;  // the sector size streaming reads in
constexpr uint32_t kMemoryAlignment = 4;

// Returns false so that a bool check can report and leave in one statement. The caller may pass a
// null error when it doesn't want the text.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// A growing little-endian buffer, put together byte by byte so the result doesn't depend on the
// host's byte order. The integer writers keep only the low bits that fit, so counts must be
// range-checked before they get here.
struct Writer {
    Bytes bytes;
    void U8(uint32_t value) { bytes.push_back(static_cast<uint8_t>(value)); }
    void U16(uint32_t value) {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void U64(uint64_t value) {
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    // Copies the float's bit pattern; a plain cast would convert the number to an integer instead.
    void F32(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        U8(0);
    }
    // Writes exactly size bytes, cutting the text to size - 1 so that a zero always ends it: in a
    // 64-byte field a 70-byte name keeps 63 bytes. The size must be at least 1, or size - 1 wraps
    // around.
    void Field(const std::string& text, size_t size) {
        Bytes field(size, 0);
        std::copy_n(text.begin(), std::min(text.size(), size - 1), field.begin());
        bytes.insert(bytes.end(), field.begin(), field.end());
    }
    void Zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
    // Pads with zeros to a multiple counted from the start of this buffer: with an alignment of 4,
    // size 6 grows to 8 and size 8 stays.
    void AlignTo(uint32_t alignment) {
        while (bytes.size() % alignment) U8(0);
    }
    uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
    // Overwrites bytes that were written earlier as a placeholder; it never grows the buffer, so
    // at + 4 must not pass its end.
    void PatchU32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void PatchU16(size_t at, uint32_t value) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    }
};

// The caller must have checked that four bytes are there. The top byte is widened before its shift
// because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t ReadU32(const Bytes& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}
uint16_t ReadU16(const Bytes& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }

// Bytes of one sample for every channel together: 16-bit stereo gives 2 * (16 / 8) = 4.
int FrameBytes(const Wave& wave) { return wave.channels * (wave.bitsPerSample / 8); }

// Packs the format in 32 bits: channels from bit 2, sample rate from bit 5, frame size from bit 23
// and the 16-bit flag in bit 31; the low two bits stay 0 for PCM. Stereo 16-bit at 44100 Hz gives
// 0x82158888. More than 7 channels or a rate of 2^18 or more would spill into the next field,
// which is why ReadWav refuses them.
uint32_t MiniFormat(const Wave& wave) {
    const uint32_t blockAlign = static_cast<uint32_t>(FrameBytes(wave));
    return (static_cast<uint32_t>(wave.channels) << 2) | (static_cast<uint32_t>(wave.sampleRate) << 5) |
           (blockAlign << 23) | (wave.bitsPerSample == 16 ? 1u << 31 : 0u);
}

// The first match wins. BuildSettings relies on that to find duplicates, since a repeated name
// yields the earlier index.
std::optional<uint16_t> IndexOf(const std::vector<Category>& categories, const std::string& name) {
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i].name == name) return static_cast<uint16_t>(i);
    return std::nullopt;
}

std::optional<uint16_t> VariableIndex(const Settings& settings, const std::string& name) {
    for (size_t i = 0; i < settings.variables.size(); ++i)
        if (settings.variables[i].name == name) return static_cast<uint16_t>(i);
    return std::nullopt;
}

// One track of a sound: its play event, the sound's markers on the first.
struct Track {
    // Null for a sound without plays, whose single track carries only markers.
    const PlayEvent* play = nullptr;
    // These point into the Sound being written, which must outlive the track.
    std::vector<const MarkerEvent*> markers;
};

void WriteEventHeader(Writer& out, uint32_t type, uint16_t atMs) {
    // The type takes the low 5 bits and the time the bits above: at 100 ms the time adds 100 << 5
    // = 3200. A 16-bit time needs 21 bits in all, so it can't overflow the field.
    out.U32(type | (static_cast<uint32_t>(atMs) << 5));
    out.U16(0);    // random time offset
    out.U8(0xFF);  // separator
}

// A play with one wave names it directly, while one with alternatives carries a table of waves to
// pick from. Every bank named must already be in bankIndex, as at() throws otherwise;
// BuildSoundBank registers them all before it writes any sound.
void WritePlay(Writer& out, const PlayEvent& play, const std::map<std::string, uint8_t>& bankIndex) {
    if (play.alternatives.empty()) {
        WriteEventHeader(out, kPlayWaveEvent, play.atMs);
        out.U8(0);  // flags
        out.U16(play.wave);
        out.U8(bankIndex.at(play.waveBank));
        out.U8(play.loopCount);
        out.U16(0);  // position
        out.U16(0);  // angle
        return;
    }
    WriteEventHeader(out, kPlayWaveVariationEvent, play.atMs);
    out.U8(0);  // flags
    out.U8(play.loopCount);
    out.U16(0);  // position
    out.U16(0);  // angle
    // The play's own wave counts too. CheckSound keeps the alternatives below 0xFFFF, so the sum
    // still fits 16 bits.
    out.U16(static_cast<uint32_t>(play.alternatives.size() + 1));
    out.U16(static_cast<uint32_t>(play.pick));
    out.U32(0);
    // The play's own wave goes first, so entry 0 is that wave and alternative n is entry n + 1.
    std::vector<WaveChoice> waves{{play.waveBank, play.wave}};
    waves.insert(waves.end(), play.alternatives.begin(), play.alternatives.end());
    for (const WaveChoice& wave : waves) {
        out.U16(wave.wave);
        out.U8(bankIndex.at(wave.waveBank));
        out.U8(0);  // weight range: every wave as likely
        out.U8(255);
    }
}

// A value set at a time: the equation form, "set to the value".
void WriteSetting(Writer& out, const SettingEvent& setting) {
    // Zero repeats means a one-off event, which has its own type and no repeat fields at the end.
    // Type and fields must change together, or the reader would take the next event from the wrong
    // byte.
    const bool repeating = setting.repeats > 0;
    const uint32_t type = setting.volume ? (repeating ? kVolumeRepeatingEvent : kVolumeEvent)
                                         : (repeating ? kPitchRepeatingEvent : kPitchEvent);
    WriteEventHeader(out, type, setting.atMs);
    out.U8(0);                                                      // not a ramp
    out.U8(0x04);                                                   // a value
    // A volume of -6 is stored as -600, while a pitch is stored as given.
    out.F32(setting.volume ? setting.value * 100 : setting.value);  // volumes in hundredths of a dB
    out.F32(0);
    out.Zeros(5);
    if (repeating) {
        out.U16(setting.repeats);
        out.U16(setting.intervalMs);
    }
}

void WriteMarker(Writer& out, const MarkerEvent& marker) {
    const bool repeating = marker.repeats > 0;
    WriteEventHeader(out, repeating ? kMarkerRepeatingEvent : kMarkerEvent, marker.atMs);
    out.U32(marker.value);
    if (repeating) {
        out.U16(marker.repeats);
        out.U16(marker.intervalMs);
    }
}

// Gathers the track's events as delayed writes, sorts them by time and only then emits them,
// because the bytes must go out in time order while the events come from separate lists.
void WriteEvents(Writer& out, const Track& track, const std::map<std::string, uint8_t>& bankIndex) {
    struct Timed {
        uint16_t atMs;
        std::function<void()> write;
    };
    std::vector<Timed> events;
    if (track.play) {
        const PlayEvent* play = track.play;
        // The pointer is captured by value because the local variable is gone by the time the
        // write runs. The events it points to belong to the sound and are still there.
        events.push_back({play->atMs, [&out, play, &bankIndex] { WritePlay(out, *play, bankIndex); }});
        for (const SettingEvent& setting : play->settings)
            events.push_back({setting.atMs, [&out, at = &setting] { WriteSetting(out, *at); }});
    }
    for (const MarkerEvent* marker : track.markers)
        events.push_back({marker->atMs, [&out, marker] { WriteMarker(out, *marker); }});
    // The sort must be stable: events at the same time keep the order they were added in, so a
    // play comes before its own settings, and those before the markers.
    std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.atMs < b.atMs; });
    // The count is a single byte; CheckSound has already limited each track to 255 events.
    out.U8(static_cast<uint32_t>(events.size()));
    for (const Timed& event : events) event.write();
}

// Writes the sound's header, one 9-byte record per play, then each track's events. The record's
// event offset and the sound's length aren't known until the events are written, so both start as
// 0 and are patched.
void WriteSound(Writer& out, const Sound& sound, uint16_t category, const std::map<std::string, uint8_t>& bankIndex) {
    std::vector<Track> tracks;
    for (const PlayEvent& play : sound.plays) tracks.push_back({&play, {}});
    // Markers need a track to sit on, so a sound without plays still gets one. This also makes
    // front() valid below.
    if (tracks.empty()) tracks.emplace_back();
    for (const MarkerEvent& marker : sound.markers) tracks.front().markers.push_back(&marker);

    const size_t start = out.bytes.size();
    out.U8(kComplexSound);
    out.U16(category);
    out.U8(sound.volume);
    out.U16(0);  // pitch
    out.U8(0);   // priority
    const size_t lengthAt = out.bytes.size();
    out.U16(0);
    out.U8(static_cast<uint32_t>(tracks.size()));
    std::vector<size_t> offsetAt;
    for (size_t i = 0; i < tracks.size(); ++i) {
        out.U8(180);  // track volume: unity
        offsetAt.push_back(out.bytes.size());
        out.U32(0);
        out.U16(0);  // no filter
        out.U16(0);
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        // The offset counts from the start of the whole file, not of the sound, so out must be the
        // sound bank's own Writer and not a temporary one.
        out.PatchU32(offsetAt[i], out.Size());
        WriteEvents(out, tracks[i], bankIndex);
    }
    out.PatchU16(lengthAt, static_cast<uint32_t>(out.bytes.size() - start));
}

// Waves are numbered from 0, so a bank of 3 accepts 0 to 2. The error names the cue, since sounds
// have no name to report.
bool CheckWave(const std::string& cue, const WaveChoice& wave, const std::map<std::string, size_t>& waveCounts,
               std::string* error) {
    const auto bank = waveCounts.find(wave.waveBank);
    if (bank == waveCounts.end()) return Fail(error, "cue " + cue + ": unknown wave bank " + wave.waveBank);
    if (wave.wave >= bank->second) return Fail(error, "cue " + cue + ": no such wave in " + wave.waveBank);
    return true;
}

// Checks everything WriteSound takes for granted: a known category, waves that exist, and counts
// that fit their fields.
bool CheckSound(const std::string& cue, const Sound& sound, const Settings& settings,
                const std::map<std::string, size_t>& waveCounts, std::string* error) {
    if (!IndexOf(settings.categories, sound.category))
        return Fail(error, "cue " + cue + ": unknown category " + sound.category);
    // WriteSound puts all the markers on the first track, so they count against the first play
    // only. With 60 markers, a first play with 200 settings makes 1 + 200 + 60 = 261 events and is
    // refused, while the same settings on a second play make 201 and pass.
    size_t firstTrackEvents = sound.markers.size();
    for (const PlayEvent& play : sound.plays) {
        if (!CheckWave(cue, {play.waveBank, play.wave}, waveCounts, error)) return false;
        for (const WaveChoice& wave : play.alternatives)
            if (!CheckWave(cue, wave, waveCounts, error)) return false;
        if (play.alternatives.size() >= 0xFFFF || 1 + play.settings.size() + firstTrackEvents > 255)
            return Fail(error, "cue " + cue + ": too many events");
        firstTrackEvents = 0;
    }
    // Without plays the loop never ran, so the markers are still to be checked here. The track
    // count is a single byte as well.
    if (firstTrackEvents > 255 || sound.plays.size() > 255) return Fail(error, "cue " + cue + ": too many events");
    return true;
}

// The sounds a cue picks from: its own, then its variants'.
std::vector<const Sound*> SoundsOf(const Cue& cue) {
    // The cue is itself a sound and always comes first. The pointers last only as long as the cue
    // and its variants vector stay unchanged.
    std::vector<const Sound*> sounds{&cue};
    for (const Sound& variant : cue.variants) sounds.push_back(&variant);
    return sounds;
}

bool CheckCue(const Cue& cue, const Settings& settings, const std::map<std::string, size_t>& waveCounts,
              std::string* error) {
    if (!CheckSound(cue.name, cue, settings, waveCounts, error)) return false;
    for (const Sound& variant : cue.variants)
        if (!CheckSound(cue.name, variant, settings, waveCounts, error)) return false;
    // The table also holds the cue's own sound, so its 16-bit entry count is one more than the
    // variants.
    if (cue.variants.size() >= 0xFFFF) return Fail(error, "cue " + cue.name + ": too many variants");
    // The way of picking matters only when there are variants, because a cue without them gets no
    // variation table. An unknown variable is therefore accepted there.
    if (!cue.variants.empty() && cue.pick == SoundPick::interactive && !VariableIndex(settings, cue.variable))
        return Fail(error, "cue " + cue.name + ": unknown variable " + cue.variable);
    // A wave table takes the first play of every sound, the cue's own included, so none of them
    // may lack one.
    const bool waveTable = cue.pick == SoundPick::waves || cue.pick == SoundPick::equalWaves;
    if (!cue.variants.empty() && waveTable)
        for (const Sound* sound : SoundsOf(cue))
            if (sound->plays.empty()) return Fail(error, "cue " + cue.name + ": a sound of its wave table has no wave");
    return true;
}

// Random picking, the one case that breaks out, uses the plain sound table.
uint32_t VariationKind(SoundPick pick) {
    switch (pick) {
        case SoundPick::interactive: return kInteractiveVariation;
        case SoundPick::waves: return kWaveVariation;
        case SoundPick::equalWaves: return kCompactWaveVariation;
        case SoundPick::random: break;
    }
    return kSoundVariation;
}

// u16 entry count, u16 kind << 3, u16 0, s16 variable; an entry per sound, or per sound's first
// wave (u16 wave, u8 bank, and by weight u8 min and max).
void WriteVariationTable(Writer& out, const Cue& cue, const std::vector<uint32_t>& soundOffsets,
                         const Settings& settings, const std::map<std::string, uint8_t>& bankIndex) {
    const bool interactive = cue.pick == SoundPick::interactive;
    const uint32_t kind = VariationKind(cue.pick);
    out.U16(static_cast<uint32_t>(soundOffsets.size()));
    out.U16(kind << 3);
    out.U16(0);
    out.U16(interactive ? *VariableIndex(settings, cue.variable) : kNoIndex);
    const std::vector<const Sound*> sounds = SoundsOf(cue);
    for (size_t i = 0; i < sounds.size(); ++i) {
        if (kind == kWaveVariation || kind == kCompactWaveVariation) {
            // Wave entries name the wave itself and not the sound's offset, so only the first
            // play's own wave is reached this way, without its settings or alternatives.
            out.U16(sounds[i]->plays[0].wave);
            out.U8(bankIndex.at(sounds[i]->plays[0].waveBank));
            if (kind == kWaveVariation) {
                out.U8(0);  // weight range
                out.U8(sounds[i]->weight);
            }
            continue;
        }
        out.U32(soundOffsets[i]);
        if (interactive) {
            // An interactive entry holds the range of the variable that selects this sound, in
            // place of a weight.
            out.F32(sounds[i]->from);
            out.F32(sounds[i]->to);
            out.U32(0);  // linger
        } else {
            out.U8(0);  // weight range
            out.U8(sounds[i]->weight);
        }
    }
}

}  // namespace

// Turns decibels into the one-byte volume scale: 0 dB gives 28240 * 10^(-8715 / 3969), about
// 179.9, so 180; -12 dB gives 90 and 6 dB gives 255. Louder values are clamped to 255, and a NaN
// counts as 0 dB.
uint8_t VolumeByte(double decibels) {
    if (std::isnan(decibels)) return 180;
    const double byte = 28240.0 * std::pow(10.0, (100.0 * decibels - 8715.0) / 3969.0);
    return static_cast<uint8_t>(std::clamp(std::lround(byte), 0L, 255L));
}

Settings MinimalSettings() {
    Settings settings;
    // Global must stay first, because BuildSettings accepts only parents defined before their
    // children.
    settings.categories = {{"Global", "", 180, 255}, {"Default", "Global", 180, 255}, {"Music", "Global", 180, 255}};
    settings.variables = {
        {"SpeedOfSound", 343.5f, 0, 1000000, false, false},
        {"Distance", 0, 0, 1000000, true, false},
        {"DopplerPitchScalar", 1, 0, 4, true, false},
        {"OrientationAngle", 0, -180, 180, true, false},
    };
    return settings;
}

// Writes a fixed header, then the category and variable records, then their names. The first pass
// resolves the parents, so bad input is refused before anything is written.
std::optional<Bytes> BuildSettings(const Settings& settings, std::string* error) {
    if (settings.categories.size() >= kNoParent || settings.variables.size() >= 0xFFFF) {
        Fail(error, "too many categories or variables");
        return std::nullopt;
    }
    std::vector<uint16_t> parents;
    for (size_t i = 0; i < settings.categories.size(); ++i) {
        const Category& category = settings.categories[i];
        // IndexOf gives the first holder of a name, so any other index than i means an earlier
        // category already has it.
        if (IndexOf(settings.categories, category.name) != i) {
            Fail(error, "category named twice: " + category.name);
            return std::nullopt;
        }
        if (category.parent.empty()) {
            parents.push_back(kNoParent);
            continue;
        }
        // A parent must come first, so the chain always ends at a root and never loops.
        const auto parent = IndexOf(settings.categories, category.parent);
        if (!parent || *parent >= i) {
            Fail(error, "category " + category.name + ": parent must be defined before it: " + category.parent);
            return std::nullopt;
        }
        parents.push_back(*parent);
    }
    const size_t categories = settings.categories.size(), variables = settings.variables.size();
    Writer out;
    out.bytes.assign({'X', 'G', 'S', 'F'});
    out.U16(kContentVersion);
    out.U16(kSettingsToolVersion);
    out.U16(0);
    out.U64(0);
    out.U8(3);  // Windows
    out.U16(static_cast<uint32_t>(categories));
    out.U16(static_cast<uint32_t>(variables));
    for (int i = 0; i < 5; ++i) out.U16(0);  // blob1, blob2, RPCs, DSP presets, DSP parameters
    // Space for eleven offsets, filled in at the end when the position of each section is known.
    const size_t offsetsAt = out.bytes.size();
    out.Zeros(11 * 4);

    const uint32_t categoriesAt = out.Size();
    for (size_t i = 0; i < categories; ++i) {
        const Category& category = settings.categories[i];
        out.U8(category.instanceLimit);
        out.U16(0);  // fade in
        out.U16(0);  // fade out
        out.U8(0);   // behaviour: fail the new instance
        out.U16(parents[i]);
        out.U8(category.volume);
        out.U8(1);  // visible
    }
    const uint32_t variablesAt = out.Size();
    for (const Variable& variable : settings.variables) {
        out.U8(0x01 | (variable.readOnly ? 0x02 : 0) | (variable.perCue ? 0x04 : 0));
        out.F32(variable.initial);
        out.F32(variable.min);
        out.F32(variable.max);
    }
    // Both blobs are empty, so each shares its position with the index after it. For
    // MinimalSettings the header takes 77 bytes, three categories 30 and four variables 52, which
    // puts blob1 and the category index at 159.
    const uint32_t blob1At = out.Size();
    const uint32_t categoryIndexAt = out.Size();
    out.Zeros(6 * categories);
    const uint32_t categoryNamesAt = out.Size();
    for (const Category& category : settings.categories) out.Text(category.name);
    const uint32_t blob2At = out.Size();
    const uint32_t variableIndexAt = out.Size();
    out.Zeros(6 * variables);
    const uint32_t variableNamesAt = out.Size();
    for (const Variable& variable : settings.variables) out.Text(variable.name);

    // The order here is the file's, not the one the sections were written in: both indexes come
    // before both name lists. The last three sections have a count of 0 and so no position.
    const uint32_t offsets[11] = {categoriesAt,
                                  variablesAt,
                                  blob1At,
                                  categoryIndexAt,
                                  blob2At,
                                  variableIndexAt,
                                  categoryNamesAt,
                                  variableNamesAt,
                                  0,
                                  0,
                                  0};
    for (int i = 0; i < 11; ++i) out.PatchU32(offsetsAt + 4 * i, offsets[i]);
    return out.bytes;
}

// Makes a sine at half of full scale, the same in every channel. The length is cut to whole
// frames: 100 ms at 44100 Hz is 4410. Samples are 16-bit, while bitsPerSample keeps the default of
// Wave, which has to agree.
Wave Tone(double hertz, int milliseconds, int channels, int sampleRate) {
    Wave wave;
    wave.channels = channels;
    wave.sampleRate = sampleRate;
    const int frames = sampleRate * milliseconds / 1000;
    Writer out;
    for (int frame = 0; frame < frames; ++frame) {
        const double value = 0.5 * std::sin(2 * 3.14159265358979323846 * hertz * frame / sampleRate);
        // Channels are interleaved, one sample of each per frame. The cast through int16_t gives
        // negative samples their two's complement bytes.
        for (int channel = 0; channel < channels; ++channel)
            out.U16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))));
    }
    wave.samples = std::move(out.bytes);
    return wave;
}

Bytes WavFile(const Wave& wave) {
    const uint32_t dataSize = static_cast<uint32_t>(wave.samples.size());
    Writer out;
    out.bytes.assign({'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes, so 400 bytes of
    // samples give 436 in a file of 444.
    out.U32(36 + dataSize);
    for (const char c : std::string("WAVEfmt ")) out.U8(static_cast<uint8_t>(c));
    out.U32(16);
    out.U16(1);  // PCM
    out.U16(static_cast<uint32_t>(wave.channels));
    out.U32(static_cast<uint32_t>(wave.sampleRate));
    out.U32(static_cast<uint32_t>(wave.sampleRate * FrameBytes(wave)));
    out.U16(static_cast<uint32_t>(FrameBytes(wave)));
    out.U16(static_cast<uint32_t>(wave.bitsPerSample));
    for (const char c : std::string("data")) out.U8(static_cast<uint8_t>(c));
    out.U32(dataSize);
    out.bytes.insert(out.bytes.end(), wave.samples.begin(), wave.samples.end());
    return out.bytes;
}

// Walks the chunks, keeps the format and the samples and steps over the others. If a chunk is
// repeated, the last one counts.
std::optional<Wave> ReadWav(const Bytes& file, std::string* error) {
    auto fail = [&](const std::string& text) -> std::optional<Wave> {
        Fail(error, text);
        return std::nullopt;
    };
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) || std::memcmp(file.data() + 8, "WAVE", 4))
        return fail("not a RIFF WAVE file");
    Wave wave;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = ReadU32(file, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction can't wrap, whereas
        // body + size could where size_t is 32 bits.
        if (size > file.size() - body) return fail("a chunk runs past the end of the file");
        if (!std::memcmp(file.data() + at, "fmt ", 4)) {
            if (size < 16) return fail("short format chunk");
            const uint16_t tag = ReadU16(file, body);
            wave.channels = ReadU16(file, body + 2);
            wave.sampleRate = static_cast<int>(ReadU32(file, body + 4));
            wave.bitsPerSample = ReadU16(file, body + 14);
            if (tag != 1 && tag != 0xFFFE) return fail("not PCM");
            haveFormat = true;
        } else if (!std::memcmp(file.data() + at, "data", 4)) {
            wave.samples.assign(file.begin() + body, file.begin() + body + size);
            haveData = true;
        }
        // Chunks start on even positions, so an odd size is followed by a pad byte that the size
        // doesn't count: a 5-byte chunk takes 8 + 5 + 1 bytes.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return fail("no format or no data chunk");
    // The ranges are checked after the loop so the chunks may come in either order. These limits
    // also match the field widths in MiniFormat, and they must precede the division by FrameBytes
    // below. A rate too big for int turns negative and fails here too.
    if (wave.channels < 1 || wave.channels > 7) return fail("1 to 7 channels only");
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) return fail("8 or 16 bits per sample only");
    if (wave.sampleRate < 1000 || wave.sampleRate >= (1 << 18)) return fail("sample rate out of range");
    // Drops a partial frame at the end: 10 bytes of 16-bit stereo become 8.
    wave.samples.resize(wave.samples.size() - wave.samples.size() % FrameBytes(wave));
    return wave;
}

// Collects the aligned samples in a buffer of their own first, so their offsets and total size are
// known when the header and entries are written.
std::optional<Bytes> BuildWaveBank(const WaveBank& bank, std::string* error) {
    if (bank.name.empty() || bank.name.size() >= kNameField) {
        Fail(error, "wave bank name must be 1 to 63 bytes: " + bank.name);
        return std::nullopt;
    }
    if (bank.waves.empty() || bank.waves.size() > 0x4000) {
        Fail(error, "a wave bank holds 1 to 16384 waves: " + bank.name);
        return std::nullopt;
    }
    const uint32_t alignment = bank.streaming ? kStreamingAlignment : kMemoryAlignment;
    const uint32_t count = static_cast<uint32_t>(bank.waves.size());
    const uint32_t metadataAt = kWaveBankHeader + kWaveBankData;
    Writer data;  // the wave-data segment, every wave aligned
    std::vector<uint32_t> offsets;
    for (const Wave& wave : bank.waves) {
        const size_t frames = wave.samples.size() / FrameBytes(wave);
        // The entry stores the frame count shifted left by 4, which leaves it 28 bits. The loop's
        // end is added in 64 bits, as a 32-bit sum could wrap and look valid. A loop length of 0
        // passes.
        if (frames == 0 || frames >= (1u << 28) || wave.loopStart + static_cast<uint64_t>(wave.loopLength) > frames) {
            Fail(error, "a wave is empty, too long, or loops past its end");
            return std::nullopt;
        }
        data.AlignTo(alignment);
        // Offsets count from the start of the wave data, not of the file. In a memory bank a
        // 6-byte wave at 0 puts the next one at 8.
        offsets.push_back(data.Size());
        data.bytes.insert(data.bytes.end(), wave.samples.begin(), wave.samples.end());
    }
    data.AlignTo(alignment);

    Writer out;
    out.bytes.assign({'W', 'B', 'N', 'D'});
    out.U32(kContentVersion);
    out.U32(kWaveBankHeaderVersion);
    out.U32(kWaveBankHeader);
    out.U32(kWaveBankData);
    out.U32(metadataAt);
    out.U32(24 * count);
    out.U32(0);  // seek tables
    out.U32(0);
    out.U32(0);  // entry names
    out.U32(0);
    uint32_t dataAt = metadataAt + 24 * count;
    // Rounds up to a multiple of the alignment: with 2048, a position of 392 becomes 2048 and 2048
    // stays. Aligned offsets inside the data are then aligned in the file as well.
    dataAt = (dataAt + alignment - 1) / alignment * alignment;
    out.U32(dataAt);
    out.U32(data.Size());

    out.U32(bank.streaming ? 1 : 0);
    out.U32(count);
    out.Field(bank.name, kNameField);
    out.U32(24);  // entry size
    out.U32(0);   // entry-name size
    out.U32(alignment);
    out.U32(0);  // compact format
    out.U64(0);  // build time

    for (size_t i = 0; i < bank.waves.size(); ++i) {
        const Wave& wave = bank.waves[i];
        const uint32_t frames = static_cast<uint32_t>(wave.samples.size() / FrameBytes(wave));
        out.U32(frames << 4);
        out.U32(MiniFormat(wave));
        out.U32(offsets[i]);
        out.U32(static_cast<uint32_t>(wave.samples.size()));
        out.U32(wave.loopStart);
        out.U32(wave.loopLength);
    }
    // Fills the gap up to the position given in the header. The header and entries written so far
    // must not pass dataAt, or the unsigned subtraction wraps; a new header field needs its size
    // constant raised too.
    out.Zeros(dataAt - out.Size());
    out.bytes.insert(out.bytes.end(), data.bytes.begin(), data.bytes.end());
    return out.bytes;
}

// Checks every cue and numbers the wave banks first, then writes sounds, cue records, variation
// tables and names in that order. Later parts store the offsets of earlier ones, and those not yet
// known are patched.
std::optional<Bytes> BuildSoundBank(const SoundBank& bank, const Settings& settings,
                                    const std::vector<WaveBank>& waveBanks, std::string* error) {
    if (bank.name.empty() || bank.name.size() >= kNameField) {
        Fail(error, "sound bank name must be 1 to 63 bytes: " + bank.name);
        return std::nullopt;
    }
    if (bank.cues.empty() || bank.cues.size() >= 0xFFFF) {
        Fail(error, "a sound bank holds 1 to 65534 cues: " + bank.name);
        return std::nullopt;
    }
    std::map<std::string, size_t> waveCounts;
    for (const WaveBank& waveBank : waveBanks) waveCounts[waveBank.name] = waveBank.waves.size();
    // Only the wave banks the cues use are named, in order of first use.
    std::map<std::string, uint8_t> bankIndex;
    std::vector<std::string> bankNames;
    std::map<std::string, int> cueNames;
    auto useBank = [&](const std::string& name) {
        // emplace adds nothing when the name is already there, so a bank keeps its first number
        // and is listed once.
        if (bankIndex.emplace(name, static_cast<uint8_t>(bankNames.size())).second) bankNames.push_back(name);
    };
    for (const Cue& cue : bank.cues) {
        if (!CheckCue(cue, settings, waveCounts, error)) return std::nullopt;
        if (cue.name.empty() || ++cueNames[cue.name] > 1) {
            Fail(error, "cue names must be given and unique: " + cue.name);
            return std::nullopt;
        }
        for (const Sound* sound : SoundsOf(cue))
            for (const PlayEvent& play : sound->plays) {
                useBank(play.waveBank);
                for (const WaveChoice& wave : play.alternatives) useBank(wave.waveBank);
            }
        // The index is one byte and may wrap while a single cue adds many banks, but the build
        // then stops here before any index is written.
        if (bankNames.size() > 255) {
            Fail(error, "a sound bank uses at most 255 wave banks");
            return std::nullopt;
        }
    }
    // Cues of one sound are simple cues; those with variants follow as complex cues.
    std::vector<const Cue*> cues;
    for (const Cue& cue : bank.cues)
        if (cue.variants.empty()) cues.push_back(&cue);
    const uint32_t simpleCount = static_cast<uint32_t>(cues.size());
    for (const Cue& cue : bank.cues)
        if (!cue.variants.empty()) cues.push_back(&cue);
    const uint32_t complexCount = static_cast<uint32_t>(cues.size()) - simpleCount;
    uint32_t soundCount = 0;
    for (const Cue* cue : cues) soundCount += static_cast<uint32_t>(SoundsOf(*cue).size());
    if (soundCount > 0xFFFF) {
        Fail(error, "a sound bank holds at most 65535 sounds");
        return std::nullopt;
    }

    Writer out;
    out.bytes.assign({'S', 'D', 'B', 'K'});
    out.U16(kContentVersion);
    out.U16(kSoundBankToolVersion);
    out.U16(0);  // CRC
    out.U64(0);  // time
    out.U8(1);   // Windows
    out.U16(simpleCount);
    out.U16(complexCount);
    out.U16(0);
    out.U16(0);  // cue hash entries
    out.U8(static_cast<uint32_t>(bankNames.size()));
    out.U16(soundCount);
    const size_t cueNameBytesAt = out.bytes.size();
    out.U16(0);
    out.U16(0);
    const size_t simpleCuesAt = out.bytes.size();
    // The offsets of cue records and variation tables start as absent and are patched only if the
    // bank has cues of that kind.
    out.U32(kAbsent);
    const size_t complexCuesAt = out.bytes.size();
    out.U32(kAbsent);
    const size_t cueNamesAt = out.bytes.size();
    out.U32(0);
    out.U32(0);
    const size_t variationsAt = out.bytes.size();
    out.U32(kAbsent);
    out.U32(kAbsent);           // transition tables
    // The wave-bank names must start exactly this many bytes in, right after the bank's own name,
    // so a field added to the header has to change the constant.
    out.U32(kSoundBankHeader);  // wave-bank names
    out.U32(kAbsent);           // cue hash
    out.U32(kAbsent);           // cue-name index
    const size_t soundsAt = out.bytes.size();
    out.U32(0);
    out.Field(bank.name, kNameField);

    for (const std::string& name : bankNames) out.Field(name, kNameField);
    out.PatchU32(soundsAt, out.Size());
    std::vector<std::vector<uint32_t>> soundOffsets;  // per cue, of each sound it picks from
    for (const Cue* cue : cues) {
        soundOffsets.emplace_back();
        for (const Sound* sound : SoundsOf(*cue)) {
            // Noted before the sound is written, since cue records and variation tables point at
            // its first byte.
            soundOffsets.back().push_back(out.Size());
            WriteSound(out, *sound, *IndexOf(settings.categories, sound->category), bankIndex);
        }
    }
    if (simpleCount > 0) out.PatchU32(simpleCuesAt, out.Size());
    for (uint32_t i = 0; i < simpleCount; ++i) {
        out.U8(kCueNamesASound);
        out.U32(soundOffsets[i][0]);
    }
    if (complexCount > 0) out.PatchU32(complexCuesAt, out.Size());
    // Where each complex cue's table offset sits. All the 15-byte cue records come before the
    // first table, so the offsets are filled in afterwards.
    std::vector<size_t> codeAt;
    for (uint32_t i = 0; i < complexCount; ++i) {
        out.U8(0);  // the code is a variation table's offset
        codeAt.push_back(out.bytes.size());
        out.U32(0);
        out.U32(kAbsent);  // no transitions
        out.U8(255);       // instance limit
        out.U16(0);        // fade in
        out.U16(0);        // fade out
        out.U8(0);         // behaviour
    }
    if (complexCount > 0) out.PatchU32(variationsAt, out.Size());
    for (uint32_t i = 0; i < complexCount; ++i) {
        out.PatchU32(codeAt[i], out.Size());
        WriteVariationTable(out, *cues[simpleCount + i], soundOffsets[simpleCount + i], settings, bankIndex);
    }
    const uint32_t namesAt = out.Size();
    out.PatchU32(cueNamesAt, namesAt);
    // Names follow the order of the cue records, simple cues first, so the two can be matched by
    // position.
    for (const Cue* cue : cues) out.Text(cue->name);
    // The size counts the zero after each name and is known only once they are written, so the
    // limit of its 16-bit field is checked last.
    const uint32_t nameBytes = out.Size() - namesAt;
    if (nameBytes > 0xFFFF) {
        Fail(error, "cue names take more than 65535 bytes");
        return std::nullopt;
    }
    out.PatchU16(cueNameBytesAt, nameBytes);
    return out.bytes;
}

}  // namespace banks
