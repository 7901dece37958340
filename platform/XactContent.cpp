#include "platform/XactContent.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace platform::xact {
namespace {

constexpr uint32_t kAbsent = 0xFFFFFFFF;
constexpr size_t kNameField = 64;
constexpr size_t kWaveBankHeader = 52;
constexpr size_t kWaveBankData = 96;
constexpr size_t kWaveEntry = 24;
constexpr uint32_t kMaxWaves = 0xFFFE;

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

bool KnownContentVersion(uint32_t version) { return version >= 43 && version <= 46; }

// A bank name as read from its fixed field. The engine reads a name up to its NUL, on past the
// field when the name fills it, and so would find another bank by it or none.
bool EndsInField(const std::string& name) { return name.size() < kNameField; }

// Parents must lead to a root (0xFFFF) without a loop: the engine walks the chain unchecked.
bool CategoryTreeIsSound(const std::vector<uint16_t>& parents) {
    for (size_t start = 0; start < parents.size(); ++start) {
        size_t steps = 0;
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

// DSP presets and then their parameters; `sizes` gets each preset's parameter count. The engine's
// reverb takes its 22 parameters from the first preset.
bool ReadDspPresets(Reader& in, uint32_t count, std::vector<uint32_t>& sizes) {
    constexpr uint32_t kReverbParameters = 22;
    uint64_t parameters = 0;
    for (uint32_t i = 0; i < count; ++i) {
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
    if (!KnownContentVersion(content) || tool != 42 || (format != 3 && format != 7)) return std::nullopt;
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
        in.Skip(12);
        info.variables.push_back(variable);
    }
    std::vector<uint32_t> dspParameters;
    std::vector<uint32_t> presetSizes;
    if (!ReadRpcCurves(in, rpcs, variables, info.rpcCodes, dspParameters) || !ReadDspPresets(in, presets, presetSizes) ||
        !DspParametersExist(dspParameters, presetSizes))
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
    return static_cast<size_t>(entriesAt) + kWaveEntry * count;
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
    if (!KnownContentVersion(content) || headerVersion < 42 || headerVersion > 44) return std::nullopt;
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

// A sound's RPC lists, as the engine reads them: by their counts, whatever the block's length says.
// Per-track lists of a simple sound are refused: how many its one implied track has is unclear.
bool ReadSoundRpcs(Reader& in, uint32_t flags, bool complex, uint32_t tracks, std::vector<uint32_t>& codes) {
    in.Skip(2);
    if ((flags & 0x04) && !complex) return false;
    const uint32_t lists = ((flags & 0x02) ? 1 : 0) + ((flags & 0x04) ? tracks : 0);
    for (uint32_t list = 0; list < lists && in.Ok(); ++list)
        for (uint32_t count = in.U8(), i = 0; i < count; ++i) codes.push_back(in.U32());
    return in.Ok();
}

// Each cue keeps a copy of what its sound plays, and any number of cues may share one sound: a
// small file could make the copies fill the memory (65 535 cues of one sound of 65 025 waves take
// 17 GB). An item a sound lists takes at least four bytes of the file, so a quarter of its bytes
// lets every sound be copied once; a million items (12 MB) leave room for sharing in small banks.
class CopyBudget {
public:
    explicit CopyBudget(size_t fileSize) : left_(std::max<size_t>(fileSize / 4, 1 << 20)) {}
    bool Take(const CueInfo& sound) {
        const size_t items = sound.waves.size() + sound.markers.size() + sound.rpcCodes.size();
        if (items > left_) return false;
        left_ -= items;
        return true;
    }

private:
    size_t left_;
};

// One sound record, read as the engine reads it; its waves and markers are added to `cue`.
bool ReadSound(Reader& in, uint32_t content, size_t categoryCount, size_t waveBankCount, CueInfo& cue) {
    const uint32_t flags = in.U8(), category = in.U16();
    in.Skip(1 + 2 + 1 + 2);
    if (category >= categoryCount) return false;
    const bool complex = flags & 0x01;
    uint32_t tracks = 0;
    if (complex) {
        tracks = in.U8();
    } else {
        const uint16_t wave = static_cast<uint16_t>(in.U16());
        cue.waves.push_back({static_cast<uint8_t>(in.U8()), wave});
    }
    if ((flags & 0x0E) && !ReadSoundRpcs(in, flags, complex, tracks, cue.rpcCodes)) return false;
    if (flags & 0x10) {
        in.Skip(2);
        in.Skip(4 * in.U8());
    }
    in.Skip(tracks * (content == 43 ? 5 : 9));
    for (uint32_t track = 0; track < tracks; ++track) {
        const uint32_t events = in.U8();
        for (uint32_t event = 0; event < events && in.Ok(); ++event) {
            const uint32_t info = in.U32(), type = info & 0x1F, atMs = (info >> 5) & 0xFFFF;
            in.Skip(3);
            switch (type) {
                case 0: in.Skip(1); break;  // stop
                case 1: {                   // play wave
                    in.Skip(1);
                    const uint16_t wave = static_cast<uint16_t>(in.U16());
                    cue.waves.push_back({static_cast<uint8_t>(in.U8()), wave});
                    in.Skip(5);
                    break;
                }
                case 9: cue.markers.push_back({atMs, in.U32(), 0, 0}); break;
                case 18: {
                    MarkerInfo marker{atMs, in.U32(), 0, 0};
                    marker.repeats = static_cast<uint16_t>(in.U16());
                    marker.intervalMs = static_cast<uint16_t>(in.U16());
                    cue.markers.push_back(marker);
                    break;
                }
                default: return false;  // an event of unknown size: everything after it would be misread
            }
        }
    }
    for (const WaveRef& wave : cue.waves)
        if (wave.waveBank >= waveBankCount) return false;
    return in.Ok();
}

}  // namespace

std::optional<SoundBankInfo> ReadSoundBank(std::span<const uint8_t> file, size_t categoryCount) {
    if (!HasMagic(file, "SDBK")) return std::nullopt;
    Reader in(file, 4);
    const uint32_t content = in.U16(), tool = in.U16();
    in.Skip(2 + 8);
    const uint32_t platformByte = in.U8();
    const uint32_t simpleCues = in.U16(), complexCues = in.U16();
    in.Skip(2);
    const uint32_t hashCount = in.U16(), waveBanks = in.U8(), sounds = in.U16();
    in.Skip(4);
    in.Skip(4 * 3 + 4 + 4 * 3);
    const uint32_t hashAt = in.U32(), nameIndexAt = in.U32();
    in.Skip(4 + kNameField);
    // The names offset sits among the three cue offsets, read again here.
    const uint32_t namesAt = Reader(file, 42).U32();
    if (!in.Ok() || !KnownContentVersion(content) || tool != 43 || platformByte == 2 || platformByte > 3)
        return std::nullopt;

    SoundBankInfo info;
    for (uint32_t i = 0; i < waveBanks; ++i) info.waveBanks.push_back(in.Field(kNameField));
    if (!std::all_of(info.waveBanks.begin(), info.waveBanks.end(), EndsInField)) return std::nullopt;
    std::map<size_t, CueInfo> soundsAt;  // what each sound plays, by its offset
    for (uint32_t i = 0; i < sounds && in.Ok(); ++i) {
        CueInfo sound;
        const size_t at = in.At();
        if (!ReadSound(in, content, categoryCount, waveBanks, sound)) return std::nullopt;
        soundsAt.emplace(at, std::move(sound));
    }
    auto soundAt = [&](uint32_t code) -> const CueInfo* {
        const auto found = soundsAt.find(code);
        return found == soundsAt.end() ? nullptr : &found->second;
    };
    CopyBudget budget{file.size()};
    // A cue whose code is no sound's offset would stay silent and never stop; one without flag
    // 0x04 names a variation table.
    auto readCue = [&](bool complex) {
        const uint32_t flags = in.U8(), code = in.U32();
        uint32_t transition = kAbsent;
        if (complex) {
            transition = in.U32();
            in.Skip(1 + 2 + 2 + 1);
        }
        const CueInfo* sound = soundAt(code);
        if (!(flags & 0x04) || !sound || (transition != 0 && transition != kAbsent) || !budget.Take(*sound))
            return false;
        info.cues.push_back(*sound);
        return true;
    };
    for (uint32_t i = 0; i < simpleCues; ++i)
        if (!readCue(false)) return std::nullopt;
    for (uint32_t i = 0; i < complexCues; ++i)
        if (!readCue(true)) return std::nullopt;
    if (hashAt != kAbsent) in.Skip(2 * hashCount);
    if (nameIndexAt != kAbsent) in.Skip(6 * (simpleCues + complexCues));
    if (namesAt != kAbsent)
        for (CueInfo& cue : info.cues) cue.name = in.Text();
    if (!in.Ok()) return std::nullopt;
    return info;
}

}  // namespace platform::xact
