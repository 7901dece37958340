// Every folder under cases/ is a small game with its expectations beside it:
//   case.txt     frames=N, frametime=S, exit=C, host=test (each optional; defaults 5, 0.25, 0,
//                the product; host=test adds the test-only functions such as TestPostMessage)
//   stdout.txt   the exact standard output (what the scripts print)
//   stderr.txt   the exact standard error (the box lines)
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct CaseSettings {
    GameOptions options;
    int exitCode = 0;
};

// Settings come one key=value to a line. A missing file, a line without '=' and an unknown key all
// leave the defaults as they are, and a repeated key takes its last value. Spaces are not trimmed,
// so "frames = 3" gives the key "frames " and changes nothing. A number that cannot be parsed
// throws.
CaseSettings ReadSettings(const fs::path& file) {
    CaseSettings settings;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "frames") settings.options.frames = std::stoi(value);
        if (key == "frametime") settings.options.frameTime = std::stod(value);
        if (key == "exit") settings.exitCode = std::stoi(value);
        if (key == "host") settings.options.testHost = value == "test";
    }
    return settings;
}

// No file means the stream is not checked, while an empty file means that nothing may be printed.
// The bytes are read unconverted, so line endings count.
std::optional<std::string> ReadExpected(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(E2E_CASES_DIR))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the test order the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

class GameCase : public testing::TestWithParam<std::string> {};

TEST_P(GameCase, MatchesExpectedOutput) {
    const fs::path folder = fs::path(E2E_CASES_DIR) / GetParam();
    const CaseSettings settings = ReadSettings(folder / "case.txt");
    const GameRun run = RunGame(folder, settings.options);
    // These checks do not stop at the first failure, so one run reports a wrong exit code and both
    // differing streams.
    EXPECT_EQ(run.exitCode, settings.exitCode) << run.err;
    if (const auto out = ReadExpected(folder / "stdout.txt")) EXPECT_EQ(run.out, *out);
    if (const auto err = ReadExpected(folder / "stderr.txt")) EXPECT_EQ(run.err, *err);
    // A failed case keeps its run folder for inspection.
    if (!HasFailure()) fs::remove_all(run.folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameCase, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique: folders "a-b" and "a_b" would both become "a_b" and
                             // clash.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
