/*
 * Turns the text of a bank description into a Description, then writes the built banks as files.
 * ParseDescription cuts the text into lines and words and hands each non-empty line to one Parser,
 * which appends to the Description it was given. Most statements attach to whatever was added last
 * (wave bank, sound bank, cue, variant or play), so the order of lines carries meaning and a name
 * must be declared above its use in a play. Parsing stops at the first bad line with an error
 * text. WriteBanks then runs the builders on the finished Description and stops at the first one
 * that fails.
 */
#include "tools/BankDescription.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace banks {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& line) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts inside a word
    // too: "beep#2" becomes "beep", so no name can hold one.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    // Extraction skips any whitespace, including the '\r' that a line with a Windows ending may
    // keep. A blank or comment line gives an empty list, which ParseDescription must skip.
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be a number: for "12ms" stod stops after 2 of 4 characters, so the word is
// refused. stod throws on text that is no number or is out of range, and it accepts "inf" and
// "nan", which isfinite turns away.
std::optional<double> Number(const std::string& word) {
    try {
        size_t used = 0;
        const double value = std::stod(word, &used);
        if (used == word.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

// Goes through Number, so "1e3" counts as 1000 while "2.5" and "-1" give nothing. The range is
// tested before the cast because converting an out-of-range double to an integer is undefined. A
// double holds each 32-bit value exactly, so nothing is rounded even at the largest max.
std::optional<uint32_t> Whole(const std::string& word, uint32_t max) {
    const auto value = Number(word);
    if (!value || *value < 0 || *value > max || std::floor(*value) != *value) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

// Reads the statements one by one into the description; each returns an error text or "".
class Parser {
public:
    // Keeps a reference to the description, which must outlive the parser; the folder is held by
    // value.
    Parser(Description& out, fs::path folder) : out_(out), folder_(std::move(folder)) {}

    // Needs at least one word. The word counts tested here are what let the handlers index w[1],
    // w[2] and so on without checking again; a known keyword with a wrong count falls through to
    // the last branch.
    std::string Statement(const std::vector<std::string>& w) {
        const std::string& keyword = w[0];
        if (keyword == "settings" && w.size() == 2) {
            out_.settingsName = w[1];
        } else if (keyword == "category" && w.size() >= 2) {
            return Category(w);
        } else if (keyword == "variable" && (w.size() == 5 || (w.size() == 6 && w[5] == "readonly"))) {
            const auto initial = Number(w[2]), min = Number(w[3]), max = Number(w[4]);
            if (!initial || !min || !max || *min > *max) return "variable: initial, min, max";
            // The false is perCue: variables from a description are global. Six words can only
            // mean that the last one was "readonly".
            out_.settings.variables.push_back({w[1], static_cast<float>(*initial), static_cast<float>(*min),
                                               static_cast<float>(*max), false, w.size() == 6});
        } else if (keyword == "wavebank" && (w.size() == 2 || (w.size() == 3 && w[2] == "streaming"))) {
            out_.waveBanks.push_back({w[1], w.size() == 3, {}});
            // waveNames runs parallel to waveBanks, so a new bank needs its empty name list at
            // once. FindWave uses one index for both.
            out_.waveNames.emplace_back();
        } else if (keyword == "wave" && (w.size() == 3 || w.size() == 6)) {
            return Wave(w);
        } else if (keyword == "soundbank" && w.size() == 2) {
            out_.soundBanks.push_back({w[1], {}});
        } else if (keyword == "cue" && w.size() >= 2) {
            return Cue(w);
        } else if (keyword == "variant") {
            return Variant(w);
        } else if (keyword == "play" && w.size() >= 3) {
            return Play(w);
        } else if (keyword == "or" && w.size() == 3) {
            return Or(w);
        } else if ((keyword == "pitch" || keyword == "volume") && (w.size() == 3 || w.size() == 7)) {
            return Setting(w);
        } else if (keyword == "marker" && (w.size() == 3 || w.size() == 7)) {
            return Marker(w);
        } else {
            return "unknown statement or wrong number of words";
        }
        return "";
    }

private:
    // The options after the name: `key` with a text, and volume with decibels, in any order.
    static bool KeyAndVolume(const std::vector<std::string>& w, const std::string& key, std::string& text,
                             uint8_t& volume) {
        // Keyword, name and whole key/value pairs make an even count: "category Effects volume -3"
        // has 4 words. An odd count means a key without its value.
        if (w.size() % 2) return false;
        for (size_t i = 2; i + 1 < w.size(); i += 2) {
            if (w[i] == key) {
                text = w[i + 1];
            } else if (w[i] == "volume" && Number(w[i + 1])) {
                volume = VolumeByte(*Number(w[i + 1]));
            } else {
                return false;
            }
        }
        return true;
    }

    std::string Category(const std::vector<std::string>& w) {
        // Inside Parser the methods Category, Wave and Cue hide the types of the same names, hence
        // the banks:: prefix. The parent starts as "Global" and a word is never empty, so a
        // description cannot add another root category.
        banks::Category category{w[1], "Global", 180, 255};
        if (!KeyAndVolume(w, "parent", category.parent, category.volume)) return "category: parent NAME, volume DB";
        out_.settings.categories.push_back(category);
        return "";
    }

    std::string Wave(const std::vector<std::string>& w) {
        if (out_.waveBanks.empty()) return "wave before any wavebank";
        std::ifstream in(folder_ / w[2], std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto wave = ReadWav(file, &error);
        // Tested before ReadWav's own result, so a file that did not open is reported as
        // unreadable and not as a bad WAV. An empty file that did open leaves the stream good and
        // gets ReadWav's message.
        if (!in.good() && file.empty()) return "cannot read " + w[2];
        if (!wave) return w[2] + ": " + error;
        if (w.size() == 6) {
            const auto start = Whole(w[4], 0x0FFFFFFF), length = Whole(w[5], 0x0FFFFFFF);
            if (w[3] != "loop" || !start || !length) return "wave: loop START LENGTH";
            wave->loopStart = *start;
            wave->loopLength = *length;
        }
        // Wave and name are added together, only after all checks, so a name's position stays the
        // wave's index in the bank.
        out_.waveBanks.back().waves.push_back(std::move(*wave));
        out_.waveNames.back().push_back(w[1]);
        return "";
    }

    // The options of a cue or variant line after its first `first` words, in any order.
    static bool SoundOptions(const std::vector<std::string>& w, size_t first, banks::Sound& sound, banks::Cue* cue) {
        for (size_t i = first; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) return false;
            const std::string& key = w[i];
            if (key == "category") {
                sound.category = w[i + 1];
            } else if (key == "volume" && Number(w[i + 1])) {
                sound.volume = VolumeByte(*Number(w[i + 1]));
            } else if (key == "weight" && Whole(w[i + 1], 255) && *Whole(w[i + 1], 255) > 0) {
                sound.weight = static_cast<uint8_t>(*Whole(w[i + 1], 255));
            } else if (key == "for" && i + 2 < w.size() && Number(w[i + 1]) && Number(w[i + 2])) {
                sound.from = static_cast<float>(*Number(w[i + 1]));
                sound.to = static_cast<float>(*Number(w[i + 2]));
                // "for" takes two values, so it steps once more than the other keys. In "cue Beep
                // for 0 10 volume -3", i goes from 2 to 3 here and the loop's step brings it to 5,
                // the word "volume".
                ++i;
            } else if (key == "pick" && cue) {
                // Only a cue line can get here, since Variant passes a null cue and its "pick" is
                // refused. Without this key the cue keeps its random pick.
                cue->pick = SoundPick::interactive;
                cue->variable = w[i + 1];
            } else {
                return false;
            }
        }
        return true;
    }

    std::string Cue(const std::vector<std::string>& w) {
        if (out_.soundBanks.empty()) return "cue before any soundbank";
        banks::Cue cue;
        cue.name = w[1];
        // A Cue is itself a Sound, so it is passed twice: as the sound that takes the common
        // options and as the cue that takes "pick".
        if (!SoundOptions(w, 2, cue, &cue))
            return "cue: category NAME, volume DB, weight 1-255, for FROM TO, pick VARIABLE";
        out_.soundBanks.back().cues.push_back(cue);
        return "";
    }

    std::string Variant(const std::vector<std::string>& w) {
        banks::Cue* cue = LastCue();
        if (!cue) return "variant before any cue";
        banks::Sound variant;
        if (!SoundOptions(w, 1, variant, nullptr))
            return "variant: category NAME, volume DB, weight 1-255, for FROM TO";
        cue->variants.push_back(variant);
        return "";
    }

    // Looks only in the last sound bank, so a new soundbank line leaves no current cue. The
    // pointer leads into a vector that later cues may reallocate, so it is looked up for each
    // statement and not stored.
    banks::Cue* LastCue() {
        if (out_.soundBanks.empty() || out_.soundBanks.back().cues.empty()) return nullptr;
        return &out_.soundBanks.back().cues.back();
    }

    // The sound the next play and marker lines go to: the last variant's, or the cue's own.
    banks::Sound* LastSound() {
        banks::Cue* cue = LastCue();
        if (!cue) return nullptr;
        // Once a cue has a variant, its own sound can no longer be reached: its play and marker
        // lines must come before the first variant line.
        return cue->variants.empty() ? cue : &cue->variants.back();
    }

    PlayEvent* LastPlay() {
        banks::Sound* sound = LastSound();
        return sound && !sound->plays.empty() ? &sound->plays.back() : nullptr;
    }

    // Turns names into the index that the sound bank stores. It searches what has been read so
    // far, and the first match wins when a name repeats.
    std::optional<WaveChoice> FindWave(const std::string& bankName, const std::string& waveName) const {
        size_t bank = 0;
        while (bank < out_.waveBanks.size() && out_.waveBanks[bank].name != bankName) ++bank;
        if (bank == out_.waveBanks.size()) return std::nullopt;
        const auto& names = out_.waveNames[bank];
        size_t wave = 0;
        while (wave < names.size() && names[wave] != waveName) ++wave;
        if (wave == names.size()) return std::nullopt;
        return WaveChoice{bankName, static_cast<uint16_t>(wave)};
    }

    std::string Play(const std::vector<std::string>& w) {
        banks::Sound* sound = LastSound();
        if (!sound) return "play before any cue";
        const auto wave = FindWave(w[1], w[2]);
        if (!wave) return "play: no wave " + w[2] + " in a wave bank " + w[1];
        PlayEvent play;
        play.waveBank = wave->waveBank;
        play.wave = wave->wave;
        const std::map<std::string, WavePick> picks = {{"ordered", WavePick::ordered},
                                                       {"orderedfromrandom", WavePick::orderedFromRandom},
                                                       {"random", WavePick::random},
                                                       {"randomnorepeat", WavePick::randomNoRepeat},
                                                       {"shuffle", WavePick::shuffle}};
        const char* usage =
            "play: at MS, loop COUNT|forever, pick ordered|orderedfromrandom|random|randomnorepeat|shuffle";
        // Options start after "play BANK WAVE" and come in pairs; when one repeats, the last
        // counts.
        for (size_t i = 3; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) return usage;
            if (w[i] == "at" && Whole(w[i + 1], 0xFFFF)) {
                play.atMs = static_cast<uint16_t>(*Whole(w[i + 1], 0xFFFF));
            } else if (w[i] == "loop" && (w[i + 1] == "forever" || Whole(w[i + 1], 254))) {
                // COUNT ends at 254 because 255 is the value for forever: "loop 255" gets the
                // usage text, "loop forever" stores 255.
                play.loopCount = w[i + 1] == "forever" ? 255 : static_cast<uint8_t>(*Whole(w[i + 1], 254));
            } else if (w[i] == "pick" && picks.count(w[i + 1])) {
                play.pick = picks.at(w[i + 1]);
            } else {
                return usage;
            }
        }
        sound->plays.push_back(play);
        return "";
    }

    std::string Or(const std::vector<std::string>& w) {
        PlayEvent* play = LastPlay();
        if (!play) return "or before any play";
        const auto wave = FindWave(w[1], w[2]);
        if (!wave) return "or: no wave " + w[2] + " in a wave bank " + w[1];
        // The alternative may come from another wave bank than the play's first wave, as each
        // choice carries its own bank name.
        play->alternatives.push_back(*wave);
        return "";
    }

    // "repeat COUNT every MS" from word `at` on, if there.
    static bool Repeats(const std::vector<std::string>& w, size_t at, uint16_t& repeats, uint16_t& every) {
        // No repeat part is valid and leaves both outputs as they were, which is 0 for the
        // callers. With it, "pitch 100 50 repeat 3 every 200" has 7 words, at is 3, and the pitch
        // is set at 100, 300, 500 and 700 ms.
        if (w.size() == at) return true;
        const auto count = w.size() == at + 4 ? Whole(w[at + 1], 0xFFFF) : std::nullopt;
        const auto interval = w.size() == at + 4 ? Whole(w[at + 3], 0xFFFF) : std::nullopt;
        if (!count || !interval || w[at] != "repeat" || w[at + 2] != "every") return false;
        repeats = static_cast<uint16_t>(*count);
        every = static_cast<uint16_t>(*interval);
        return true;
    }

    std::string Setting(const std::vector<std::string>& w) {
        PlayEvent* play = LastPlay();
        if (!play) return w[0] + " before any play";
        SettingEvent setting;
        // The value stays in decibels or cents as written, unlike a cue's volume option, which
        // VolumeByte turns into a byte.
        setting.volume = w[0] == "volume";
        const auto at = Whole(w[1], 0xFFFF);
        const auto value = Number(w[2]);
        if (!at || !value || !Repeats(w, 3, setting.repeats, setting.intervalMs))
            return w[0] + ": MS VALUE [repeat COUNT every MS]";
        setting.atMs = static_cast<uint16_t>(*at);
        setting.value = static_cast<float>(*value);
        play->settings.push_back(setting);
        return "";
    }

    std::string Marker(const std::vector<std::string>& w) {
        // Markers belong to the sound and not to a play, so a marker line may come before the
        // cue's first play.
        banks::Sound* sound = LastSound();
        if (!sound) return "marker before any cue";
        const auto at = Whole(w[1], 0xFFFF), value = Whole(w[2], 0xFFFFFFFF);
        if (!at || !value) return "marker: MS VALUE";
        MarkerEvent marker{static_cast<uint16_t>(*at), *value, 0, 0};
        if (!Repeats(w, 3, marker.repeats, marker.intervalMs)) return "marker: repeat COUNT every MS";
        sound->markers.push_back(marker);
        return "";
    }

    Description& out_;
    fs::path folder_;
};

}  // namespace

// The description starts with the minimal settings, so their categories can be used without being
// declared. Category and variable names are not looked up here; the builders refuse unknown ones
// when WriteBanks runs.
std::optional<Description> ParseDescription(const std::string& text, const fs::path& folder, std::string* error) {
    Description description;
    Parser parser(description, folder);
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before empty lines are skipped, so the number in an error matches the line in a
        // text editor.
        ++number;
        const auto words = Words(line);
        if (words.empty()) continue;
        const std::string problem = parser.Statement(words);
        if (!problem.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
    }
    return description;
}

bool WriteFile(const fs::path& path, const Bytes& bytes) {
    // Binary mode keeps Windows from writing each 0x0A byte as two bytes. An existing file is
    // replaced; if opening fails, the write does nothing and the result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

bool WriteBanks(const Description& description, const fs::path& folder, std::string* error) {
    std::error_code made;
    // The error_code form does not throw, and its result is not read: a folder that could not be
    // made shows up as a failed write below. An empty folder path means the current directory.
    fs::create_directories(folder, made);
    auto write = [&](const std::string& file, const std::optional<Bytes>& bytes) {
        // The builder ran first, as an argument of this call, and was given the same error string,
        // so its message must not be overwritten here.
        if (!bytes) return false;
        if (WriteFile(folder / file, *bytes)) return true;
        if (error) *error = "cannot write " + (folder / file).string();
        return false;
    };
    // Without a settings line only the .xgs file is left out; the sound banks are still built
    // against the description's settings.
    if (!description.settingsName.empty() &&
        !write(description.settingsName + ".xgs", BuildSettings(description.settings, error)))
        return false;
    for (const WaveBank& bank : description.waveBanks)
        if (!write(bank.name + ".xwb", BuildWaveBank(bank, error))) return false;
    // Files written before a failure stay on disk, so a false result can leave a partial set.
    for (const SoundBank& bank : description.soundBanks)
        if (!write(bank.name + ".xsb", BuildSoundBank(bank, description.settings, description.waveBanks, error)))
            return false;
    return true;
}

}  // namespace banks
