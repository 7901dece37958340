#include "platform/XactContent.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace platform::xact {
namespace {

constexpr uint32_t kMaxWaves = 0xFFFE;
// Where a wave bank's entries may end: its header, its bank data and every entry fit many times.
constexpr size_t kMaxWaveBankHead = size_t{16} << 20;

// Every read is checked against the end; after the first miss the reader stays failed and reads 0.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes, size_t at = 0) : bytes_(bytes), at_(at) {
        if (at > bytes.size()) ok_ = false;
    }
    bool Ok() const { return ok_; }
    size_t At() const { return at_; }
    bool Skip(size_t count) {
        if (!ok_ || count > bytes_.size() - at_) return ok_ = false;
        at_ += count;
        return true;
    }
    uint32_t U8() { return Take(1); }
    uint32_t U16() { return Take(2); }
    uint32_t U32() { return Take(4); }
    float F32() {
        const uint32_t bits = Take(4);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A NUL-terminated text; fails when the file ends first.
    std::string Text() {
        if (!ok_) return {};
        const auto* start = bytes_.data() + at_;
        const void* end = std::memchr(start, 0, bytes_.size() - at_);
        if (!end) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(end) - start);
        at_ += text.size() + 1;
        return text;
    }
    // A fixed field, up to its first NUL.
    std::string Field(size_t size) {
        if (!ok_ || size > bytes_.size() - at_) {
            ok_ = false;
            return {};
        }
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + at_);
        at_ += size;
        return std::string(start, strnlen(start, size));
    }

private:
    uint32_t Take(size_t count) {
        if (!ok_ || count > bytes_.size() - at_) {
            ok_ = false;
            return 0;
        }
        uint32_t value = 0;
        // Lowest byte first: the bytes 34 12 read as 0x1234, whatever the machine's own byte
        // order.
        for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
        at_ += count;
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

bool HasMagic(std::span<const uint8_t> bytes, const char* magic) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), magic, 4) == 0;
}

bool KnownContentVersion(uint32_t version) { return version >= kOldestContentVersion && version <= kContentVersion; }

// A bank name as read from its fixed field. The engine reads a name up to its NUL, on past the
// field when the name fills it, and so would find another bank by it or none.
bool EndsInField(const std::string& name) { return name.size() < kNameField; }

// Parents must lead to a root (0xFFFF) without a loop: the engine walks the chain unchecked.
bool CategoryTreeIsSound(const std::vector<uint16_t>& parents) {
    for (size_t start = 0; start < parents.size(); ++start) {
        size_t steps = 0;
        // A chain without a loop visits each category at most once, so more steps than categories
        // prove a loop. Two categories naming each other fail on the third step. The range test
        // comes first and protects the parents[at] that follows.
        for (uint32_t at = parents[start]; at != kNoIndex; at = parents[at])
            if (at >= parents.size() || ++steps > parents.size()) return false;
    }
    return true;
}

// RPC curves. An RPC whose parameter is past the sound's own ones (volume, pitch, reverb send,
// filter frequency and Q) sets that DSP parameter, counted from 0, in every preset; `dspParameters`
// gets those indices. The engine reads a curve's first point whatever its count.
bool ReadRpcCurves(Reader& in, uint32_t count, uint32_t variables, std::vector<uint32_t>& codes,
                   std::vector<uint32_t>& dspParameters) {
    constexpr uint32_t kSoundParameters = 5;
    for (uint32_t i = 0; i < count; ++i) {
        codes.push_back(static_cast<uint32_t>(in.At()));
        const uint32_t variable = in.U16(), points = in.U8(), parameter = in.U16();
        if (variable >= variables || points == 0) return false;
        if (parameter >= kSoundParameters) dspParameters.push_back(parameter - kSoundParameters);
        in.Skip(9 * points);
    }
    return in.Ok();
}

// DSP presets and then their parameters; `codes` gets each preset's offset, `sizes` its parameter
// count. The engine's reverb takes its 22 parameters from the first preset.
bool ReadDspPresets(Reader& in, uint32_t count, std::vector<uint32_t>& codes, std::vector<uint32_t>& sizes) {
    constexpr uint32_t kReverbParameters = 22;
    uint64_t parameters = 0;
    for (uint32_t i = 0; i < count; ++i) {
        codes.push_back(static_cast<uint32_t>(in.At()));
        in.Skip(1);
        sizes.push_back(in.U16());
        in.Skip(2);
        parameters += sizes.back();
    }
    if (count > 0 && sizes[0] < kReverbParameters) return false;
    in.Skip(15 * parameters);
    return in.Ok();
}

bool DspParametersExist(const std::vector<uint32_t>& parameters, const std::vector<uint32_t>& presetSizes) {
    for (const uint32_t parameter : parameters)
        for (const uint32_t size : presetSizes)
            if (parameter >= size) return false;
    return true;
}

}  // namespace

std::optional<SettingsInfo> ReadSettings(std::span<const uint8_t> file) {
    if (!HasMagic(file, "XGSF")) return std::nullopt;
    Reader in(file, 4);
    const uint32_t content = in.U16(), tool = in.U16();
    in.Skip(2 + 8);
    const uint32_t format = in.U8();
    if (!KnownContentVersion(content) || tool != kSettingsToolVersion || (format != 3 && format != 7))
        return std::nullopt;
    const uint32_t categories = in.U16(), variables = in.U16(), blob1 = in.U16(), blob2 = in.U16();
    const uint32_t rpcs = in.U16(), presets = in.U16();
    // The engine takes each preset's own parameter count, not the total here.
    in.Skip(2 + 11 * 4);

    SettingsInfo info;
    std::vector<uint16_t> parents;
    for (uint32_t i = 0; i < categories; ++i) {
        in.Skip(1 + 2 + 2 + 1);
        parents.push_back(static_cast<uint16_t>(in.U16()));
        in.Skip(2);
    }
    for (uint32_t i = 0; i < variables; ++i) {
        VariableInfo variable;
        variable.flags = static_cast<uint8_t>(in.U8());
        variable.initial = in.F32();
        in.Skip(8);  // its range
        info.variables.push_back(variable);
    }
    std::vector<uint32_t> dspParameters;
    std::vector<uint32_t> presetSizes;
    if (!ReadRpcCurves(in, rpcs, variables, info.rpcCodes, dspParameters) ||
        !ReadDspPresets(in, presets, info.dspPresetCodes, presetSizes) || !DspParametersExist(dspParameters, presetSizes))
        return std::nullopt;
    in.Skip(2 * blob1 + 6 * categories);
    for (uint32_t i = 0; i < categories; ++i) info.categories.push_back(in.Text());
    in.Skip(2 * blob2 + 6 * variables);
    for (auto& variable : info.variables) variable.name = in.Text();
    if (!in.Ok() || !CategoryTreeIsSound(parents)) return std::nullopt;
    return info;
}

std::optional<size_t> WaveBankHeadSize(std::span<const uint8_t> head) {
    if (!HasMagic(head, "WBND")) return std::nullopt;
    Reader in(head, 12);
    const uint32_t dataAt = in.U32();
    in.Skip(4);
    const uint32_t entriesAt = in.U32();
    Reader data(head, dataAt);
    data.Skip(4);
    const uint32_t count = data.U32();
    if (!in.Ok() || !data.Ok() || count == 0 || count > kMaxWaves) return std::nullopt;
    // A streaming bank is read up to here, which the file places: bounded, so that a few bytes
    // cannot make the reader take gigabytes.
    const size_t size = static_cast<size_t>(entriesAt) + kWaveEntry * count;
    if (size > kMaxWaveBankHead) return std::nullopt;
    return size;
}

std::optional<WaveBankInfo> ReadWaveBank(std::span<const uint8_t> head, uint64_t fileSize) {
    const auto headSize = WaveBankHeadSize(head);
    if (!headSize || *headSize > head.size() || head.size() > fileSize) return std::nullopt;
    Reader in(head, 4);
    const uint32_t content = in.U32(), headerVersion = in.U32();
    uint32_t offsets[5] = {}, lengths[5] = {};
    for (int i = 0; i < 5; ++i) {
        offsets[i] = in.U32();
        lengths[i] = in.U32();
    }
    if (!KnownContentVersion(content) || headerVersion < kOldestWaveBankHeaderVersion ||
        headerVersion > kWaveBankHeaderVersion)
        return std::nullopt;
    for (int i = 0; i < 5; ++i)
        if (static_cast<uint64_t>(offsets[i]) + lengths[i] > fileSize) return std::nullopt;
    if (lengths[0] < kWaveBankData) return std::nullopt;

    Reader data(head, offsets[0]);
    const uint32_t flags = data.U32(), count = data.U32();
    WaveBankInfo info;
    info.name = data.Field(kNameField);
    const uint32_t entrySize = data.U32();
    data.Skip(4);
    const uint32_t alignment = data.U32();
    // Compact entries and seek tables belong to formats this runtime does not play.
    if (!data.Ok() || entrySize != kWaveEntry || (flags & 0x000A0000) || alignment == 0 || info.name.empty() ||
        !EndsInField(info.name))
        return std::nullopt;
    if ((flags & 0x00010000) && static_cast<uint64_t>(lengths[3]) < kNameField * count) return std::nullopt;
    if (static_cast<uint64_t>(lengths[1]) < kWaveEntry * count) return std::nullopt;
    info.streaming = (flags & 1) != 0;

    Reader entries(head, offsets[1]);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t frames = entries.U32() >> 4, format = entries.U32();
        const uint32_t playAt = entries.U32(), playLength = entries.U32();
        const uint32_t loopStart = entries.U32(), loopLength = entries.U32();
        const uint32_t tag = format & 3, channels = (format >> 2) & 7, rate = (format >> 5) & 0x3FFFF;
        const uint32_t alignField = (format >> 23) & 0xFF, sixteenBit = format >> 31;
        if (!entries.Ok() || channels == 0 || rate == 0) return std::nullopt;
        if (static_cast<uint64_t>(playAt) + playLength > lengths[4]) return std::nullopt;
        uint64_t playable = 0;  // frames the play region holds
        WaveInfo wave{static_cast<uint8_t>(channels), 0};
        if (tag == 0) {
            const uint32_t blockAlign = channels * (sixteenBit ? 2 : 1);
            playable = playLength / blockAlign;
            wave.streamBufferBytes = rate * blockAlign;
        } else if (tag == 2 && channels <= 2) {
            const uint32_t blockAlign = (alignField + 22) * channels;
            const uint32_t framesPerBlock = (blockAlign - 7 * channels) * 8 / (4 * channels) + 2;
            playable = static_cast<uint64_t>(playLength / blockAlign) * framesPerBlock;
            wave.streamBufferBytes = rate / framesPerBlock * blockAlign;
        } else {
            return std::nullopt;
        }
        if (frames == 0 || frames > playable || static_cast<uint64_t>(loopStart) + loopLength > frames)
            return std::nullopt;
        info.waves.push_back(wave);
    }
    return info;
}

namespace {

// A sound record as the engine keeps it: its start (cues and variation tables name it by that),
// what it plays and whether the engine can play it.
struct Sound {
    size_t at = 0;
    std::vector<WaveRef> waves;
    std::vector<MarkerInfo> markers;
    bool playable = true;
};

struct CueRecord {
    size_t at = 0;
    uint32_t flags = 0;
    uint32_t code = 0;
};

struct VariationTable {
    size_t at = 0;
    std::vector<const Sound*> sounds;  // one per entry
    uint16_t pickVariable = kNoIndex;  // an interactive table's variable
    std::vector<std::pair<float, float>> ranges;
    bool picksAWave = false;  // its entries are waves, not sounds
};

// Reads a sound bank field by field in the engine's order, refusing at the first field the
// engine would misread, index past its table or play unchecked.
class SoundBankReader {
public:
    SoundBankReader(std::span<const uint8_t> file, const SettingsInfo& settings)
        : file_(file), settings_(settings), in_(file), copyBudget_(std::max<size_t>(file.size() / 4, 1 << 20)) {}

    bool Read() {
        if (!HasMagic(file_, "SDBK")) return Refuse("not a sound bank", 0);
        in_.Skip(4);
        const uint32_t content = in_.U16(), tool = in_.U16();
        in_.Skip(2 + 8);
        const uint32_t platformByte = in_.U8();
        const uint32_t simpleCues = in_.U16(), complexCues = in_.U16();
        in_.Skip(2);
        const uint32_t hashCount = in_.U16(), waveBanks = in_.U8(), sounds = in_.U16();
        in_.Skip(4);
        in_.Skip(4 * 3 + 4 + 4 * 3);
        const uint32_t hashAt = in_.U32(), nameIndexAt = in_.U32();
        in_.Skip(4 + kNameField);
        // The names offset sits among the three cue offsets, read again here.
        const uint32_t namesAt = Reader(file_, 42).U32();
        if (!in_.Ok()) return Refuse("the header is cut short", 0);
        if (!KnownContentVersion(content) || tool != kSoundBankToolVersion || platformByte == 2 || platformByte > 3)
            return Refuse("unknown content version, tool version or platform", 4);
        // The engine keeps the number of cues in 16 bits.
        if (simpleCues + complexCues > kNoIndex) return Refuse("more than 65535 cues", 19);
        content_ = content;

        for (uint32_t i = 0; i < waveBanks; ++i) {
            const size_t at = in_.At();
            info_.waveBanks.push_back(in_.Field(kNameField));
            if (!EndsInField(info_.waveBanks.back())) return Refuse("a wave-bank name fills its field", at);
        }
        sounds_.reserve(sounds);
        for (uint32_t i = 0; i < sounds; ++i)
            if (!ReadSound()) return false;
        std::vector<CueRecord> cues;
        uint32_t variations = 0, transitions = 0;
        for (uint32_t i = 0; i < simpleCues + complexCues; ++i) {
            const bool complex = i >= simpleCues;
            CueRecord cue{in_.At(), in_.U8(), in_.U32()};
            if (complex) {
                const uint32_t transition = in_.U32();
                in_.Skip(1 + 2 + 2 + 1);
                if (!(cue.flags & kCueNamesASound)) ++variations;
                if (transition != 0 && transition != kAbsent) ++transitions;
            }
            cues.push_back(cue);
        }
        if (!in_.Ok()) return Refuse("the cues are cut short", in_.At());
        for (uint32_t i = 0; i < variations; ++i)
            if (!ReadVariationTable()) return false;
        // The engine reads the transition tables but plays every cue without its transitions.
        for (uint32_t i = 0; i < transitions; ++i) {
            const size_t at = in_.At();
            if (!in_.Skip(static_cast<size_t>(in_.U32()) * 26)) return Refuse("a transition table is cut short", at);
        }
        for (const CueRecord& cue : cues)
            if (!AddCue(cue)) return false;
        if (hashAt != kAbsent) in_.Skip(2 * hashCount);
        if (nameIndexAt != kAbsent) in_.Skip(6 * (simpleCues + complexCues));
        if (namesAt != kAbsent)
            for (CueInfo& cue : info_.cues) cue.name = in_.Text();
        if (!in_.Ok()) return Refuse("the cue names are cut short", in_.At());
        return true;
    }

    SoundBankInfo Take() { return std::move(info_); }
    const std::string& Refusal() const { return refusal_; }

private:
    bool Refuse(const std::string& why, size_t at) {
        refusal_ = why + " (at byte " + std::to_string(at) + ")";
        return false;
    }

    // Codes naming the settings' RPCs or DSP presets; the engine follows them unchecked.
    bool ReadCodes(const std::vector<uint32_t>& known, const char* what) {
        const size_t at = in_.At();
        const uint32_t count = in_.U8();
        for (uint32_t i = 0; i < count; ++i)
            if (std::find(known.begin(), known.end(), in_.U32()) == known.end() && in_.Ok())
                return Refuse(std::string("a sound names an unknown ") + what, at);
        return true;
    }

    bool ReadWaveRef(Sound& sound, size_t at) {
        const uint16_t wave = static_cast<uint16_t>(in_.U16());
        const uint32_t bank = in_.U8();
        if (bank >= info_.waveBanks.size() && in_.Ok())
            return Refuse("wave-bank index " + std::to_string(bank) + " of " + std::to_string(info_.waveBanks.size()),
                          at);
        sound.waves.push_back({static_cast<uint8_t>(bank), wave});
        return true;
    }

    // A play-wave event's waves: one, or a variation of several (u16 wave, u8 bank, u8 min and
    // max weight each), which must hold at least one.
    bool ReadWaveVariation(Sound& sound, size_t at) {
        const uint32_t count = in_.U16();
        in_.Skip(2 + 4);  // how it picks; unknown
        if (count == 0) sound.playable = false;
        for (uint32_t i = 0; i < count && in_.Ok(); ++i) {
            if (!ReadWaveRef(sound, at)) return false;
            in_.Skip(2);
        }
        return true;
    }

    // One event of a track; `plays` counts the track's play-wave events.
    bool ReadEvent(Sound& sound, uint32_t& plays) {
        const size_t at = in_.At();
        const uint32_t info = in_.U32(), type = info & 0x1F, atMs = (info >> 5) & 0xFFFF;
        in_.Skip(3);
        constexpr size_t kWaveFields = 1 + 1 + 2 + 2;          // flags, loop count, position, angle
        constexpr size_t kEffect = 2 + 2 + 1 + 1 + 4 * 4 + 2;  // pitch, volume, filter ranges; flags
        switch (type) {
            case kStopEvent: in_.Skip(1); break;
            case kPlayWaveEvent:
            case kPlayWaveEffectEvent:
                ++plays;
                in_.Skip(1);
                if (!ReadWaveRef(sound, at)) return false;
                in_.Skip(1 + 2 + 2 + (type == kPlayWaveEffectEvent ? kEffect : 0));
                break;
            case kPlayWaveVariationEvent:
            case kPlayWaveVariationEffectEvent:
                ++plays;
                in_.Skip(kWaveFields + (type == kPlayWaveVariationEffectEvent ? kEffect : 0));
                if (!ReadWaveVariation(sound, at)) return false;
                break;
            case kPitchEvent:
            case kVolumeEvent:
            case kPitchRepeatingEvent:
            case kVolumeRepeatingEvent: {
                const bool ramp = in_.U8() & 0x01;
                in_.Skip(ramp ? 4 + 4 + 4 + 2 : 1 + 4 + 4 + 5);
                if (!ramp && (type == kPitchRepeatingEvent || type == kVolumeRepeatingEvent)) in_.Skip(2 + 2);
                break;
            }
            case kMarkerEvent: sound.markers.push_back({atMs, in_.U32(), 0, 0}); break;
            case kMarkerRepeatingEvent: {
                MarkerInfo marker{atMs, in_.U32(), 0, 0};
                marker.repeats = static_cast<uint16_t>(in_.U16());
                marker.intervalMs = static_cast<uint16_t>(in_.U16());
                sound.markers.push_back(marker);
                break;
            }
            default:  // of unknown size: everything after it would be misread
                return Refuse("unknown event type " + std::to_string(type), at);
        }
        return true;
    }

    bool ReadSound() {
        Sound sound;
        sound.at = in_.At();
        const uint32_t flags = in_.U8(), category = in_.U16();
        in_.Skip(1 + 2 + 1 + 2);
        if (category >= settings_.categories.size() && in_.Ok())
            return Refuse("a sound's category " + std::to_string(category) + " is not in the settings", sound.at);
        const bool complex = flags & kComplexSound;
        uint32_t tracks = 1;
        if (complex) {
            tracks = in_.U8();
        } else if (!ReadWaveRef(sound, sound.at)) {
            return false;
        }
        // The block's length is not what the engine goes by: it reads the lists the flags name.
        if (flags & 0x0E) {
            in_.Skip(2);
            if ((flags & 0x02) && !ReadCodes(settings_.rpcCodes, "RPC")) return false;
            if (flags & 0x04)
                for (uint32_t track = 0; track < tracks; ++track)
                    if (!ReadCodes(settings_.rpcCodes, "RPC")) return false;
        }
        if (flags & 0x10) {
            in_.Skip(2);
            if (!ReadCodes(settings_.dspPresetCodes, "DSP preset")) return false;
        }
        if (complex) {
            in_.Skip(tracks * (content_ == 43 ? 5 : 9));
            // Without a track, or with a track that has no wave or two, the engine crashes.
            sound.playable = tracks > 0;
            for (uint32_t track = 0; track < tracks && in_.Ok(); ++track) {
                const uint32_t events = in_.U8();
                uint32_t plays = 0;
                for (uint32_t event = 0; event < events && in_.Ok(); ++event)
                    if (!ReadEvent(sound, plays)) return false;
                if (plays != 1) sound.playable = false;
            }
        }
        if (!in_.Ok()) return Refuse("a sound is cut short", sound.at);
        soundIndex_.emplace(sound.at, sounds_.size());
        sounds_.push_back(std::move(sound));
        return true;
    }

    const Sound* SoundAt(uint32_t code) const {
        const auto found = soundIndex_.find(code);
        return found == soundIndex_.end() ? nullptr : &sounds_[found->second];
    }

    // A table of waves: u16 wave and u8 bank each, and u8 min and max weight but in the compact
    // kind. Its cues play nothing: once one has played, the engine crashes when its wave bank goes.
    bool ReadWaveTable(VariationTable& table, uint32_t count, uint32_t kind) {
        table.picksAWave = true;
        Sound checked;  // the waves are checked, not kept: the cue plays none of them
        for (uint32_t i = 0; i < count && in_.Ok(); ++i) {
            if (!ReadWaveRef(checked, in_.At())) return false;
            if (kind == kWaveVariation) in_.Skip(1 + 1);
        }
        if (!in_.Ok()) return Refuse("a variation table is cut short", table.at);
        tableIndex_.emplace(table.at, tables_.size());
        tables_.push_back(std::move(table));
        return true;
    }

    // u16 entry count, u16 kind << 3, u16 unknown, s16 variable, then the entries of its kind.
    bool ReadVariationTable() {
        VariationTable table;
        table.at = in_.At();
        const uint32_t count = in_.U16(), kind = (in_.U16() >> 3) & 0x07;
        in_.Skip(2);
        const uint32_t variable = in_.U16();
        if (kind == kWaveVariation || kind == kCompactWaveVariation) return ReadWaveTable(table, count, kind);
        if (kind != kSoundVariation && kind != kInteractiveVariation)
            return Refuse("unknown variation table kind " + std::to_string(kind), table.at);
        if (kind == kInteractiveVariation && variable >= settings_.variables.size() && in_.Ok())
            return Refuse("a variation table's variable " + std::to_string(variable) + " is not in the settings",
                          table.at);
        if (kind == kInteractiveVariation && in_.Ok())
            table.pickVariable = static_cast<uint16_t>(variable);
        for (uint32_t i = 0; i < count && in_.Ok(); ++i) {
            const size_t at = in_.At();
            const Sound* sound = SoundAt(in_.U32());
            if (kind == kSoundVariation) {
                in_.Skip(1 + 1);  // weights
            } else {
                const float from = in_.F32(), to = in_.F32();
                table.ranges.emplace_back(from, to);
                in_.Skip(4);  // linger
            }
            if (!sound && in_.Ok()) return Refuse("a variation names no sound", at);
            table.sounds.push_back(sound);
        }
        if (!in_.Ok()) return Refuse("a variation table is cut short", table.at);
        tableIndex_.emplace(table.at, tables_.size());
        tables_.push_back(std::move(table));
        return true;
    }

    // Each cue keeps a copy of what its sounds play, and any number of cues may share a sound or a
    // variation table: a small file could make the copies fill the memory (65 535 cues of one sound
    // of 255 tracks of 255 waves take 17 GB). An item a sound lists takes at least four bytes of the
    // file, so a quarter of its bytes lets every sound be copied once; a bank below 4 MiB may copy
    // a million items (12 MB) instead, room for sharing in small banks.
    bool WithinCopyBudget(const std::vector<const Sound*>& sounds) {
        size_t items = 0;
        for (const Sound* sound : sounds) items += sound->waves.size() + 2 * sound->markers.size();
        if (items > copyBudget_) return false;
        copyBudget_ -= items;
        return true;
    }

    // A cue whose code names no sound or table would stay silent and never stop.
    bool AddCue(const CueRecord& record) {
        CueInfo cue;
        std::vector<const Sound*> sounds;
        if (record.flags & kCueNamesASound) {
            const Sound* sound = SoundAt(record.code);
            if (!sound) return Refuse("a cue names no sound", record.at);
            sounds.push_back(sound);
        } else {
            const auto found = tableIndex_.find(record.code);
            if (found == tableIndex_.end()) return Refuse("a cue names no variation table", record.at);
            const VariationTable* table = &tables_[found->second];
            sounds = table->sounds;
            cue.pickVariable = table->pickVariable;
            cue.picksAWave = table->picksAWave;
            if (cue.pickVariable != kNoIndex)
                for (size_t i = 0; i < sounds.size(); ++i)
                    cue.choices.push_back({table->ranges[i].first, table->ranges[i].second, sounds[i]->markers});
        }
        if (!WithinCopyBudget(sounds)) return Refuse("the cues copy more of their sounds than the file holds", record.at);
        cue.playsNothing = sounds.empty();
        for (const Sound* sound : sounds) {
            cue.waves.insert(cue.waves.end(), sound->waves.begin(), sound->waves.end());
            cue.playsNothing = cue.playsNothing || !sound->playable;
        }
        if (!sounds.empty() && std::all_of(sounds.begin(), sounds.end(),
                                           [&](const Sound* sound) { return sound->markers == sounds[0]->markers; }))
            cue.markers = sounds[0]->markers;
        info_.cues.push_back(std::move(cue));
        return true;
    }

    std::span<const uint8_t> file_;
    const SettingsInfo& settings_;
    Reader in_;
    uint32_t content_ = kContentVersion;
    SoundBankInfo info_;
    std::vector<Sound> sounds_;
    std::unordered_map<uint32_t, size_t> soundIndex_;  // by the sound's offset
    std::vector<VariationTable> tables_;
    std::unordered_map<size_t, size_t> tableIndex_;  // by the table's offset
    size_t copyBudget_;
    std::string refusal_;
};

}  // namespace

std::optional<SoundBankInfo> ReadSoundBank(std::span<const uint8_t> file, const SettingsInfo& settings,
                                           std::string* refusal) {
    SoundBankReader reader(file, settings);
    if (reader.Read()) return reader.Take();
    if (refusal) *refusal = reader.Refusal();
    return std::nullopt;
}

}  // namespace platform::xact
