/*
 * Turns the text description of audio content into a Description, one statement per line, and
 * writes that as .xgs, .xwb and .xsb files. ParseDescription splits each line into words and hands
 * them to a Parser, which adds to the Description it holds by reference. Order matters: a wave
 * joins the latest wave bank, a cue the latest sound bank, and plays and markers the latest cue,
 * while a play can only name waves already read. WriteBanks then passes the result to the
 * builders, which check categories and parents, since the parser accepts those names as written.
 */
#include "tools/BankDescription.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace banks {
namespace {

namespace fs = std::filesystem;

// Words end at whitespace and there is no quoting, so no name or path can hold a space or a '#'.
// Without a '#', find gives npos and substr keeps the whole line.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::optional<double> Number(const std::string& word) {
    try {
        size_t used = 0;
        const double value = std::stod(word, &used);
        // stod stops at the first character it cannot use, so "12ms" gives 12 with two characters
        // used and is refused here. It also accepts "inf" and "nan", which the finite test drops.
        if (used == word.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {}
    return std::nullopt;
}

// Goes through double, which holds every 32-bit whole number exactly, so the limit test comes
// before any narrowing. "1e3" passes as 1000; "2.5" and "-1" do not.
std::optional<uint32_t> Whole(const std::string& word, uint32_t max) {
    const auto value = Number(word);
    if (!value || *value < 0 || *value > max || std::floor(*value) != *value) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

// Reads the statements one by one into the description; each returns an error text or "".
class Parser {
public:
    Parser(Description& out, fs::path folder) : out_(out), folder_(std::move(folder)) {}

    // Needs at least one word, which ParseDescription ensures by skipping empty lines. The word
    // counts tested here let the handlers index their fixed words without checking again.
    std::string Statement(const std::vector<std::string>& w) {
        const std::string& keyword = w[0];
        if (keyword == "settings" && w.size() == 2) {
            out_.settingsName = w[1];
        } else if (keyword == "category" && w.size() >= 2) {
            return Category(w);
        } else if (keyword == "variable" && (w.size() == 5 || (w.size() == 6 && w[5] == "readonly"))) {
            const auto initial = Number(w[2]), min = Number(w[3]), max = Number(w[4]);
            if (!initial || !min || !max || *min > *max) return "variable: initial, min, max";
            out_.settings.variables.push_back({w[1], static_cast<float>(*initial), static_cast<float>(*min),
                                               static_cast<float>(*max), false, w.size() == 6});
        } else if (keyword == "wavebank" && (w.size() == 2 || (w.size() == 3 && w[2] == "streaming"))) {
            out_.waveBanks.push_back({w[1], w.size() == 3, {}});
            // waveNames runs parallel to waveBanks: one list per bank, one name per wave. Play
            // turns a name into an index through it, so both must grow together.
            out_.waveNames.emplace_back();
        } else if (keyword == "wave" && (w.size() == 3 || w.size() == 6)) {
            return Wave(w);
        } else if (keyword == "soundbank" && w.size() == 2) {
            out_.soundBanks.push_back({w[1], {}});
        } else if (keyword == "cue" && w.size() >= 2) {
            return Cue(w);
        } else if (keyword == "play" && w.size() >= 3) {
            return Play(w);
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
        // Keyword and name plus whole pairs make an even count; an odd one means an option lacks
        // its value.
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
        // The banks:: prefix is needed because inside Parser the plain name means the member
        // function.
        banks::Category category{w[1], "Global", 180, 255};
        if (!KeyAndVolume(w, "parent", category.parent, category.volume)) return "category: parent NAME, volume DB";
        out_.settings.categories.push_back(category);
        return "";
    }

    std::string Wave(const std::vector<std::string>& w) {
        if (out_.waveBanks.empty()) return "wave before any wavebank";
        // The path is taken relative to folder_; an absolute path in the statement replaces the
        // folder.
        std::ifstream in(folder_ / w[2], std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto wave = ReadWav(file, &error);
        // A file that did not open leaves the stream failed and the bytes empty, so this test goes
        // before ReadWav's own error, which would hide the real cause. An empty file that did open
        // falls through to that error.
        if (!in.good() && file.empty()) return "cannot read " + w[2];
        if (!wave) return w[2] + ": " + error;
        if (w.size() == 6) {
            const auto start = Whole(w[4], 0x0FFFFFFF), length = Whole(w[5], 0x0FFFFFFF);
            if (w[3] != "loop" || !start || !length) return "wave: loop START LENGTH";
            wave->loopStart = *start;
            wave->loopLength = *length;
        }
        out_.waveBanks.back().waves.push_back(std::move(*wave));
        out_.waveNames.back().push_back(w[1]);
        return "";
    }

    std::string Cue(const std::vector<std::string>& w) {
        if (out_.soundBanks.empty()) return "cue before any soundbank";
        banks::Cue cue;
        cue.name = w[1];
        if (!KeyAndVolume(w, "category", cue.category, cue.volume)) return "cue: category NAME, volume DB";
        out_.soundBanks.back().cues.push_back(cue);
        return "";
    }

    // Looks only in the latest sound bank, so a play right after a new soundbank line is refused
    // even if an earlier bank has cues. The pointer holds only until another cue or sound bank is
    // added, so use it within one statement.
    banks::Cue* LastCue() {
        if (out_.soundBanks.empty() || out_.soundBanks.back().cues.empty()) return nullptr;
        return &out_.soundBanks.back().cues.back();
    }

    std::string Play(const std::vector<std::string>& w) {
        banks::Cue* cue = LastCue();
        if (!cue) return "play before any cue";
        PlayEvent play;
        play.waveBank = w[1];
        size_t bank = 0;
        while (bank < out_.waveBanks.size() && out_.waveBanks[bank].name != w[1]) ++bank;
        if (bank == out_.waveBanks.size()) return "play: unknown wave bank " + w[1];
        const auto& names = out_.waveNames[bank];
        // The position in the name list is the wave's index in the bank. With a repeated name the
        // first one wins.
        size_t wave = 0;
        while (wave < names.size() && names[wave] != w[2]) ++wave;
        if (wave == names.size()) return "play: no wave " + w[2] + " in " + w[1];
        play.wave = static_cast<uint16_t>(wave);
        // Options come in pairs from the fourth word: "play music theme at 250 loop 3" reads "at"
        // at 3 and "loop" at 5.
        for (size_t i = 3; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) return "play: at MS, loop COUNT|forever";
            if (w[i] == "at" && Whole(w[i + 1], 0xFFFF)) {
                play.atMs = static_cast<uint16_t>(*Whole(w[i + 1], 0xFFFF));
            } else if (w[i] == "loop" && (w[i + 1] == "forever" || Whole(w[i + 1], 254))) {
                play.loopCount = w[i + 1] == "forever" ? 255 : static_cast<uint8_t>(*Whole(w[i + 1], 254));
            } else {
                return "play: at MS, loop COUNT|forever";
            }
        }
        cue->plays.push_back(play);
        return "";
    }

    std::string Marker(const std::vector<std::string>& w) {
        banks::Cue* cue = LastCue();
        if (!cue) return "marker before any cue";
        const auto at = Whole(w[1], 0xFFFF), value = Whole(w[2], 0xFFFFFFFF);
        if (!at || !value) return "marker: MS VALUE";
        MarkerEvent marker{static_cast<uint16_t>(*at), *value, 0, 0};
        if (w.size() == 7) {
            const auto repeats = Whole(w[4], 0xFFFF), every = Whole(w[6], 0xFFFF);
            if (w[3] != "repeat" || w[5] != "every" || !repeats || !every) return "marker: repeat COUNT every MS";
            // "marker 500 7 repeat 3 every 250" shouts value 7 at 500, 750, 1000 and 1250 ms.
            marker.repeats = static_cast<uint16_t>(*repeats);
            marker.intervalMs = static_cast<uint16_t>(*every);
        }
        cue->markers.push_back(marker);
        return "";
    }

    Description& out_;
    fs::path folder_;
};

}  // namespace

std::optional<Description> ParseDescription(const std::string& text, const fs::path& folder, std::string* error) {
    Description description;
    Parser parser(description, folder);
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counts blank and comment lines too, so the number in an error matches the text file.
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
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// Stops at the first failure and leaves the files already written in place.
bool WriteBanks(const Description& description, const fs::path& folder, std::string* error) {
    std::error_code made;
    // The error code overload keeps this from throwing; a folder that could not be made shows up
    // as "cannot write" below.
    fs::create_directories(folder, made);
    auto write = [&](const std::string& file, const std::optional<Bytes>& bytes) {
        // The builder was given the same error pointer, so its text is left as it is.
        if (!bytes) return false;
        if (WriteFile(folder / file, *bytes)) return true;
        if (error) *error = "cannot write " + (folder / file).string();
        return false;
    };
    // Without a settings name no .xgs is written, yet the sound banks below still resolve their
    // categories against these settings.
    if (!description.settingsName.empty() &&
        !write(description.settingsName + ".xgs", BuildSettings(description.settings, error)))
        return false;
    for (const WaveBank& bank : description.waveBanks)
        if (!write(bank.name + ".xwb", BuildWaveBank(bank, error))) return false;
    for (const SoundBank& bank : description.soundBanks)
        if (!write(bank.name + ".xsb", BuildSoundBank(bank, description.settings, description.waveBanks, error)))
            return false;
    return true;
}

}  // namespace banks
