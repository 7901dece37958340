#pragma once
// The bank builder's description: a small text file that names the settings, wave banks, waves
// (WAV files), sound banks and cues to build. One statement per line, words separated by spaces,
// '#' starts a comment; files are found beside the description.
//
//   settings AudioMain                 write AudioMain.xgs (Global, Default, Music and the 3D variables)
//   category Effects [parent Global] [volume -3]          another category (volume in dB)
//   variable Speed 0 -100 100 [readonly]                  a global variable: initial, min, max
//   wavebank Waves [streaming]         the wave bank the next waves go into (Waves.xwb)
//   wave beep beep.wav [loop START LENGTH]                a wave by name; loop points in frames
//   soundbank Sounds                   the sound bank the next cues go into (Sounds.xsb)
//   cue Beep [category Default] [volume 0]                a cue: one sound
//   play Waves beep [at MS] [loop COUNT|forever]          a wave the cue plays, on a track of its own
//        [pick ordered|orderedfromrandom|random|randomnorepeat|shuffle]   how it picks among its "or" waves
//   or Waves boop                                         another wave the last play picks from
//   pitch MS CENTS [repeat COUNT every MS]                the last play's pitch from that time on
//   volume MS DB [repeat COUNT every MS]                  the last play's volume from that time on
//   marker MS VALUE [repeat COUNT every MS]               a marker of the cue, shouted as "SMarker"
//   variant [category C] [volume DB] [weight W] [for FROM TO]   another sound the cue picks from; the
//                                                         play, or, pitch, volume and marker lines after
//                                                         it are its own. The cue line takes weight and
//                                                         for too, and "pick VARIABLE": the sound whose
//                                                         FROM TO range holds the variable's value plays;
//                                                         without it the pick is random by weight
#include "tools/BankBuilder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace banks {

struct Description {
    Settings settings = MinimalSettings();
    std::string settingsName;  // empty: no settings file is written
    std::vector<WaveBank> waveBanks;
    std::vector<std::vector<std::string>> waveNames;  // per wave bank, by wave index
    std::vector<SoundBank> soundBanks;
};

// `folder`: where the WAV files are read from. The error names the line.
std::optional<Description> ParseDescription(const std::string& text, const std::filesystem::path& folder,
                                            std::string* error);
// Writes <name>.xgs, <name>.xwb and <name>.xsb into `folder`.
bool WriteBanks(const Description& description, const std::filesystem::path& folder, std::string* error);
bool WriteFile(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace banks
