// A FIFO in place of a game file would block whoever opens it: it must count as missing.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadCaseFile(const std::string& name) {
    std::ifstream in(fs::path(E2E_CASES_DIR) / "missing_main" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Fifo, InPlaceOfMainLuaTheRunEndsAsWithoutMainLua) {
    const fs::path game = MakeGame({{"Resources/readme.txt", ""}});
    // The audio settings every game ships: start-up ends without them.
    EXPECT_TRUE(SaveAudioSettings(game));
    GameOptions options;
    options.fifos = {"Resources/main.lua"};
    options.timeoutSeconds = 30;
    const GameRun run = RunGame(game, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, ReadCaseFile("stdout.txt"));
    EXPECT_EQ(run.err, ReadCaseFile("stderr.txt"));
    fs::remove_all(game);
    if (!HasFailure()) fs::remove_all(run.folder);
}

}  // namespace
