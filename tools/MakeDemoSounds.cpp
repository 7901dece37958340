// Synthesises the demo game's sounds as WAV files and writes the bank builder's description beside
// them, so the demo's audio is all our own and can be made again at any time:
//   build/release/tools/make_demo_sounds examples/demo/AudioSource
//   build/release/tools/make_audio_banks examples/demo/AudioSource/banks.txt examples/demo/Resources/Audio
#include "tools/BankDescription.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

struct Note {
    double hertz;  // 0: a rest
    double seconds;
};

// Notes one after the other, each a soft-edged sine with a touch of its octave, mono 16-bit.
banks::Wave Melody(const std::vector<Note>& notes, int sampleRate, double volume) {
    banks::Wave wave;
    wave.sampleRate = sampleRate;
    for (const Note& note : notes) {
        const int frames = static_cast<int>(note.seconds * sampleRate);
        for (int i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / sampleRate;
            const double envelope = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / note.seconds);
            const double tone = std::sin(2 * kPi * note.hertz * t) + 0.3 * std::sin(4 * kPi * note.hertz * t);
            const double value = note.hertz > 0 ? volume * envelope * tone / 1.3 : 0;
            const auto sample = static_cast<int16_t>(std::lround(value * 32767));
            wave.samples.push_back(static_cast<uint8_t>(sample & 0xFF));
            wave.samples.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
        }
    }
    return wave;
}

const char* const kDescription = R"(# The demo's banks, built by: make_audio_banks banks.txt ../Resources/Audio
settings AudioMain
wavebank DemoWaves
wave music music.wav
wave pickup pickup.wav
soundbank DemoSounds
cue Music category Music volume -8
play DemoWaves music loop forever
cue Pickup volume -3
play DemoWaves pickup
marker 0 1
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_sounds <folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder, error);
    // A four-bar loop in C major, eighth notes at 120 beats a minute.
    const double c = 261.63, d = 293.66, e = 329.63, f = 349.23, g = 392.00, a = 440.00;
    std::vector<Note> tune;
    for (const double pitch : {c, e, g, e, f, a, g, e, d, f, e, c, d, g, c, 0.0}) tune.push_back({pitch, 0.25});
    const banks::Wave music = Melody(tune, 11025, 0.5);
    const banks::Wave pickup = Melody({{880, 0.06}, {1174.66, 0.06}, {1760, 0.18}}, 22050, 0.6);
    bool ok = banks::WriteFile(folder / "music.wav", banks::WavFile(music));
    ok = ok && banks::WriteFile(folder / "pickup.wav", banks::WavFile(pickup));
    ok = ok &&
         banks::WriteFile(folder / "banks.txt", banks::Bytes(kDescription, kDescription + std::strlen(kDescription)));
    if (!ok) return 1;
    std::printf("make_demo_sounds: wrote the demo's sounds and banks.txt under %s\n", folder.c_str());
    return 0;
}
