#pragma once
// Readers of the audio engine's three content files: global settings (.xgs), wave banks (.xwb) and
// sound banks (.xsb). The engine checks no size and no index of these files: a truncated bank, an
// index past a table or a record it cannot parse crashes it or plays garbage. So every file is read
// here first, exactly as the engine will read it, and refused unless every read stays inside the
// file and every index inside its table. What is kept is what the runtime checks later calls
// against: names, counts, which waves each cue plays, and each cue's markers.
//
// Only little-endian files are accepted (the engine's big-endian path rewrites sample data in place).
#include "platform/XactFormat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::xact {

struct VariableInfo {
    std::string name;
    uint8_t flags = 0;  // 0x01 public, 0x02 read-only, 0x04 one per cue
    float initial = 0;  // what each new cue's own copy starts at, even outside the range
    bool Global() const { return (flags & 0x04) == 0; }
    bool ReadOnly() const { return (flags & 0x02) != 0; }
};

struct SettingsInfo {
    std::vector<std::string> categories;  // by index
    std::vector<VariableInfo> variables;  // by index, global and per-cue together
    // The byte offsets of the RPCs and DSP presets: sounds name them by these.
    std::vector<uint32_t> rpcCodes;
    std::vector<uint32_t> dspPresetCodes;
};
std::optional<SettingsInfo> ReadSettings(std::span<const uint8_t> file);

struct WaveInfo {
    uint8_t channels = 0;
    // What the engine reads of the wave at a time when it streams it: about a second, in whole
    // blocks. A wave of fewer frames a second than one block holds gets none, and never plays out.
    uint32_t streamBufferBytes = 0;
};

struct WaveBankInfo {
    std::string name;  // sound banks find the bank by this name, not by its file name
    bool streaming = false;
    std::vector<WaveInfo> waves;
};
// How many leading bytes of a wave bank ReadWaveBank needs to see all of its entries; nothing when
// `head` (at least the first 148 bytes) is no wave bank or its entries end past the first 16 MiB.
std::optional<size_t> WaveBankHeadSize(std::span<const uint8_t> head);
// `head` is the start of the file, at least WaveBankHeadSize bytes of it (the whole file for an
// in-memory bank); `fileSize` its full size, which the wave data must fit in.
std::optional<WaveBankInfo> ReadWaveBank(std::span<const uint8_t> head, uint64_t fileSize);

struct WaveRef {
    uint8_t waveBank = 0;  // index into SoundBankInfo::waveBanks
    uint16_t wave = 0;
};

struct MarkerInfo {
    uint32_t atMs = 0;
    uint32_t value = 0;
    uint16_t repeats = 0;  // further shouts after the first; 0xFFFF: while the cue plays
    uint16_t intervalMs = 0;
    bool operator==(const MarkerInfo&) const = default;
};

struct CueInfo {
    std::string name;
    std::vector<WaveRef> waves;  // every wave it may play, of every sound it may pick
    // Of its sound; of a cue that picks one of several sounds, those that all of them have.
    std::vector<MarkerInfo> markers;
    // A cue that picks its sound by a variable's value (global, or the cue's own): the first sound
    // whose range holds the value at the play plays, and its markers are those sent.
    struct Choice {
        float from = 0;
        float to = 0;
        std::vector<MarkerInfo> markers;
    };
    uint16_t pickVariable = kNoIndex;
    std::vector<Choice> choices;
    // It has no wave to play, or a sound the engine cannot play: a sound without tracks, or a
    // track without exactly one play-wave event. It loads and plays nothing.
    bool playsNothing = false;
    // It picks a wave of a variation table, not a sound, and plays nothing: once such a cue has
    // played, the engine crashes when the wave bank goes.
    bool picksAWave = false;
};

struct SoundBankInfo {
    std::vector<std::string> waveBanks;  // the wave-bank names the cues' waves refer to
    std::vector<CueInfo> cues;           // by cue index
};
// `settings`: the loaded settings, whose categories, variables, RPCs and DSP presets the sounds
// and variation tables must name. A refused bank's reason and the byte it was found at go to
// `refusal`.
std::optional<SoundBankInfo> ReadSoundBank(std::span<const uint8_t> file, const SettingsInfo& settings,
                                           std::string* refusal = nullptr);

}  // namespace platform::xact
