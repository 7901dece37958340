#pragma once
// The numbers of the audio engine's three content files (.xgs, .xwb, .xsb) that both their
// reader (platform/XactContent) and their writer (tools/BankBuilder) use: versions, fixed sizes,
// event types and variation kinds, as FAudio's parser reads them.
#include <cstddef>
#include <cstdint>

namespace platform::xact {

constexpr uint16_t kContentVersion = 46;  // written; 43 to 46 are read
constexpr uint16_t kOldestContentVersion = 43;
constexpr uint16_t kSettingsToolVersion = 42;
constexpr uint16_t kSoundBankToolVersion = 43;
constexpr uint32_t kWaveBankHeaderVersion = 44;  // written; 42 to 44 are read
constexpr uint32_t kOldestWaveBankHeaderVersion = 42;

constexpr uint16_t kNoIndex = 0xFFFF;     // no such entry; a root category's parent
constexpr uint32_t kAbsent = 0xFFFFFFFF;  // a table offset of a table that is not there
constexpr size_t kNameField = 64;         // bank names, NUL-padded
constexpr size_t kWaveBankHeader = 52;
constexpr size_t kWaveBankData = 96;
constexpr size_t kWaveEntry = 24;
constexpr size_t kSoundBankHeader = 138;

// Sound flags and cue flags.
constexpr uint32_t kComplexSound = 0x01;
constexpr uint32_t kCueNamesASound = 0x04;  // else the cue's code is a variation table's offset

// Event types of a sound's tracks.
enum EventType : uint32_t {
    kStopEvent = 0,
    kPlayWaveEvent = 1,
    kPlayWaveVariationEvent = 3,        // one of several waves
    kPlayWaveEffectEvent = 4,           // with random pitch, volume and filter
    kPlayWaveVariationEffectEvent = 6,  // both
    kPitchEvent = 7,
    kVolumeEvent = 8,
    kMarkerEvent = 9,
    kPitchRepeatingEvent = 16,
    kVolumeRepeatingEvent = 17,
    kMarkerRepeatingEvent = 18,
};

// Kinds of a cue's variation table: what its entries name and how they are weighted.
enum VariationKind : uint32_t {
    kWaveVariation = 0,         // waves, byte weights
    kSoundVariation = 1,        // sounds, byte weights
    kInteractiveVariation = 3,  // sounds, each for a range of a variable's values
    kCompactWaveVariation = 4,  // waves, equal weights
};

}  // namespace platform::xact
