#pragma once
// Audio content the bank builder does not write, made from its files by patching them: settings
// with RPC curves and DSP presets, ADPCM waves, and bank names that fill their 64-byte field.
#include "tools/BankBuilder.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_fixtures {

struct Rpc {
    uint16_t variable = 0;
    uint16_t parameter = 0;  // 0-4 a sound's own parameters; 5 and up DSP parameter (parameter - 5)
    uint8_t points = 2;
};

struct DspPreset {
    uint16_t claimed = 22;  // the parameter count the preset states
    uint16_t written = 22;  // the parameters the file holds for it
};

inline void PutU16(banks::Bytes& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutU32(banks::Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetU32(const banks::Bytes& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

inline void PutF32(banks::Bytes& bytes, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// The builder's settings with RPC curves and DSP presets put where they belong, after the
// variables. The header offsets are left as they were: the engine reads the file in order.
inline banks::Bytes SettingsWithDsp(const banks::Settings& settings, const std::vector<Rpc>& rpcs,
                                    const std::vector<DspPreset>& presets) {
    banks::Bytes file = *banks::BuildSettings(settings);
    banks::Bytes added;
    for (const Rpc& rpc : rpcs) {
        added.insert(added.end(), {static_cast<uint8_t>(rpc.variable), static_cast<uint8_t>(rpc.variable >> 8),
                                   rpc.points, static_cast<uint8_t>(rpc.parameter),
                                   static_cast<uint8_t>(rpc.parameter >> 8)});
        for (uint8_t point = 0; point < rpc.points; ++point) {
            PutF32(added, point);
            PutF32(added, 0.5f);
            added.push_back(0);  // linear
        }
    }
    uint32_t parameters = 0;
    for (const DspPreset& preset : presets)
        added.insert(added.end(), {0, static_cast<uint8_t>(preset.claimed), static_cast<uint8_t>(preset.claimed >> 8),
                                   0, 0});
    for (const DspPreset& preset : presets)
        for (uint16_t i = 0; i < preset.written; ++i, ++parameters) {
            added.push_back(0);
            for (const float value : {1.0f, 0.0f, 100.0f}) PutF32(added, value);
            added.insert(added.end(), {0, 0});
        }
    const size_t at = 77 + 10 * settings.categories.size() + 13 * settings.variables.size();
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    PutU16(file, 27, static_cast<uint32_t>(rpcs.size()));
    PutU16(file, 29, static_cast<uint32_t>(presets.size()));
    PutU16(file, 31, parameters);
    return file;
}

// Where a wave bank's entries start.
inline size_t EntriesAt(const banks::Bytes& waveBank) { return GetU32(waveBank, 20); }

constexpr uint32_t kAdpcmBlockAlign = 70;  // mono: 128 frames a block
constexpr uint32_t kAdpcmFramesPerBlock = 128;

// A PCM wave of whole 70-byte blocks of silence (16-bit, mono) to be made ADPCM by MakeAdpcm.
inline banks::Wave AdpcmSilence(uint32_t blocks) {
    banks::Wave wave;
    wave.samples.assign(blocks * kAdpcmBlockAlign, 0);
    return wave;
}

// Makes a wave written from AdpcmSilence mono ADPCM at the given rate.
inline void MakeAdpcm(banks::Bytes& waveBank, size_t wave, uint32_t rate) {
    const size_t entry = EntriesAt(waveBank) + 24 * wave;
    const uint32_t blocks = GetU32(waveBank, entry + 12) / kAdpcmBlockAlign;
    PutU32(waveBank, entry, (blocks * kAdpcmFramesPerBlock) << 4);
    PutU32(waveBank, entry + 4, 2 | 1 << 2 | rate << 5 | (kAdpcmBlockAlign - 22) << 23);
}

// A wave bank of mono ADPCM waves of silence, one at each rate.
inline banks::Bytes AdpcmWaveBank(const std::string& name, bool streaming, const std::vector<uint32_t>& rates) {
    banks::WaveBank bank{name, streaming, std::vector<banks::Wave>(rates.size(), AdpcmSilence(40))};
    banks::Bytes file = *banks::BuildWaveBank(bank);
    for (size_t i = 0; i < rates.size(); ++i) MakeAdpcm(file, i, rates[i]);
    return file;
}

// A sound bank of one complex sound with `flags` added to its sound and `block` (its RPC block)
// put after its track count, every offset behind it moved along.
inline banks::Bytes WithSoundBlock(const banks::Bytes& soundBank, uint8_t flags, const banks::Bytes& block) {
    banks::Bytes file = soundBank;
    const uint32_t sound = GetU32(file, 70), at = sound + 10, moved = static_cast<uint32_t>(block.size());
    const uint32_t tracks = file[sound + 9];
    file[sound] |= flags;
    file.insert(file.begin() + at, block.begin(), block.end());
    for (const size_t offset : {34, 38, 42, 50, 54, 58, 62, 66}) {
        const uint32_t value = GetU32(file, offset);
        if (value != 0xFFFFFFFF && value > sound) PutU32(file, offset, value + moved);
    }
    for (uint32_t track = 0; track < tracks; ++track) {
        const size_t eventsAt = at + moved + 9 * track + 1;
        PutU32(file, eventsAt, GetU32(file, eventsAt) + moved);
    }
    return file;
}

// Overwrites the NUL after a 63-byte name, wherever it stands in the file, so the name fills its
// 64-byte field. False when the name is not there.
inline bool FillNameField(banks::Bytes& file, const std::string& name63) {
    const std::string field = name63 + '\0';
    for (size_t at = 0; at + field.size() <= file.size(); ++at)
        if (std::memcmp(file.data() + at, field.data(), field.size()) == 0) {
            file[at + name63.size()] = static_cast<uint8_t>(name63.back());
            return true;
        }
    return false;
}

}  // namespace audio_fixtures
