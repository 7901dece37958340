#pragma once
// Writes the three audio content files the runtime's engine reads: global settings (.xgs), wave
// banks (.xwb) and sound banks (.xsb), little-endian, content version 46, in the layout FAudio's
// reader expects. Every index written is checked here, since the engine checks none of them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace banks {

using Bytes = std::vector<uint8_t>;

struct Category {
    std::string name;
    std::string parent;    // "" for a root category
    uint8_t volume = 180;  // 180 is unity gain
    uint8_t instanceLimit = 255;
};

struct Variable {
    std::string name;
    float initial = 0;
    float min = 0;
    float max = 0;
    bool perCue = false;  // found only by a cue's own lookup (the 3D variables)
    bool readOnly = false;
};

// Global, Default and Music, and the variables 3D positioning needs (SpeedOfSound, Distance,
// DopplerPitchScalar, OrientationAngle). The engine does not start 3D without SpeedOfSound.
struct Settings {
    std::vector<Category> categories;
    std::vector<Variable> variables;
};
Settings MinimalSettings();
// Nothing when a parent is unknown, a name repeats or a count does not fit the format.
std::optional<Bytes> BuildSettings(const Settings& settings, std::string* error = nullptr);

// Little-endian signed 16-bit or unsigned 8-bit PCM.
struct Wave {
    int channels = 1;
    int sampleRate = 22050;
    int bitsPerSample = 16;
    Bytes samples;            // interleaved frames
    uint32_t loopStart = 0;   // frames
    uint32_t loopLength = 0;  // frames; 0 with a looping event loops the whole wave
};
// A sine tone at half of full scale, 16-bit, the same in every channel.
Wave Tone(double hertz, int milliseconds, int channels = 1, int sampleRate = 22050);
// The wave as a RIFF WAVE file.
Bytes WavFile(const Wave& wave);
// A RIFF WAVE file holding PCM of 8 or 16 bits, 1 to 7 channels; nothing for anything else.
std::optional<Wave> ReadWav(const Bytes& file, std::string* error = nullptr);

struct WaveBank {
    std::string name;  // what sound banks find the bank by, at most 63 bytes
    bool streaming = false;
    std::vector<Wave> waves;
};
std::optional<Bytes> BuildWaveBank(const WaveBank& bank, std::string* error = nullptr);

struct WaveChoice {
    std::string waveBank;  // by its bank name
    uint16_t wave = 0;     // index in that bank
};

// How a play event with alternatives picks its wave at each play.
enum class WavePick : uint16_t { ordered = 0, orderedFromRandom = 1, random = 2, randomNoRepeat = 3, shuffle = 4 };

// A pitch (in cents) or volume (in dB) that the event's wave takes at `atMs`, and again
// `repeats` more times every `intervalMs`.
struct SettingEvent {
    bool volume = false;
    uint16_t atMs = 0;
    float value = 0;
    uint16_t repeats = 0;
    uint16_t intervalMs = 0;
};

struct PlayEvent {
    std::string waveBank;  // by its bank name
    uint16_t wave = 0;     // index in that bank
    uint16_t atMs = 0;
    uint8_t loopCount = 0;  // 255 loops forever
    // Further waves the event picks from, with the first, each as likely (a track variation).
    std::vector<WaveChoice> alternatives;
    WavePick pick = WavePick::random;
    std::vector<SettingEvent> settings;  // on this event's track
};

struct MarkerEvent {
    uint16_t atMs = 0;
    uint32_t value = 0;
    uint16_t repeats = 0;  // more shouts after the first, every intervalMs
    uint16_t intervalMs = 0;
};

// A sound: a track per play event, the markers on the first track.
struct Sound {
    std::string category = "Default";
    uint8_t volume = 180;
    std::vector<PlayEvent> plays;
    std::vector<MarkerEvent> markers;
    uint8_t weight = 255;  // in a random pick: how likely, against the other sounds' weights
    float from = 0;        // in an interactive pick: the values of the variable it plays for
    float to = 0;
};

// How a cue with variants picks its sound at each play. `waves` and `equalWaves` write a table of
// waves instead, the first wave of each sound (by weight, or each as likely): the engine plays the
// picked wave without its sound.
enum class SoundPick { random, interactive, waves, equalWaves };

// A cue plays its own sound, or, with variants, picks one of its own and theirs (a variation
// table). An interactive pick takes the sound whose range holds the variable's value.
struct Cue : Sound {
    std::string name;
    std::vector<Sound> variants;
    SoundPick pick = SoundPick::random;
    std::string variable;  // an interactive pick's variable, global or per cue
};

struct SoundBank {
    std::string name;
    std::vector<Cue> cues;
};
// `settings` gives the categories and variables the cues name; `waveBanks` the wave counts that
// play events must stay within. Nothing for an unknown category, variable, wave bank or wave. Cues
// with variants come after the others in the cue order.
std::optional<Bytes> BuildSoundBank(const SoundBank& bank, const Settings& settings,
                                    const std::vector<WaveBank>& waveBanks, std::string* error = nullptr);

// The volume byte for a gain in decibels, clamped to the byte's range (-inf .. +6 dB).
uint8_t VolumeByte(double decibels);

}  // namespace banks
