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

struct PlayEvent {
    std::string waveBank;  // by its bank name
    uint16_t wave = 0;     // index in that bank
    uint16_t atMs = 0;
    uint8_t loopCount = 0;  // 255 loops forever
};

struct MarkerEvent {
    uint16_t atMs = 0;
    uint32_t value = 0;
    uint16_t repeats = 0;  // more shouts after the first, every intervalMs
    uint16_t intervalMs = 0;
};

// One cue plays one sound: a track per play event, the markers on the first track.
struct Cue {
    std::string name;
    std::string category = "Default";
    uint8_t volume = 180;
    std::vector<PlayEvent> plays;
    std::vector<MarkerEvent> markers;
};

struct SoundBank {
    std::string name;
    std::vector<Cue> cues;
};
// `settings` gives the categories the cues name; `waveBanks` the wave counts that play events
// must stay within. Nothing for an unknown category, wave bank or wave.
std::optional<Bytes> BuildSoundBank(const SoundBank& bank, const Settings& settings,
                                    const std::vector<WaveBank>& waveBanks, std::string* error = nullptr);

// The volume byte for a gain in decibels, clamped to the byte's range (-inf .. +6 dB).
uint8_t VolumeByte(double decibels);

}  // namespace banks
