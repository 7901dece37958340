// Speech end to end with the real voice: bookmarks come back as "SAPIBookmark" on the main thread,
// in order and with their full names. Under the dummy audio driver the voice has no device of its
// own, so it goes through the texts silently and fast.
#include "tests/e2e/GameRun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Prints every bookmark and closes the game after `expected` of them.
std::string Listener(int expected) {
    return "local expected, count = " + std::to_string(expected) + R"(, 0
ListenForCue(1, "SAPIBookmark")
function Play_SAPIBookmark(id, name)
  print("SAPIBookmark " .. name)
  count = count + 1
  if count == expected then CloseGame() end
end
)";
}

GameRun Speak(const std::string& main, const std::map<std::string, std::string>& files = {},
              const std::map<std::string, std::string>& env = {}) {
    std::map<std::string, std::string> all = files;
    all["Resources/main.lua"] = main;
    const fs::path game = MakeGame(all);
    EXPECT_TRUE(SaveAudioSettings(game));
    GameOptions options;
    options.frames = 100000;  // the game closes once its bookmarks have come
    options.frameTime = 0.0625;
    options.timeoutSeconds = 120;
    options.env = env;
    GameRun run = RunGame(game, options);
    fs::remove_all(game);
    return run;
}

#ifdef PROSCENIUM_SPEECH

TEST(Speech, TwoBookmarksOfOneTextArriveInOrderWithTheirNames) {
    const GameRun run = Speak(Listener(2) + R"(
Speak('<speak>Hello <bookmark mark="one"/> world <bookmark mark="two"/></speak>')
)");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "SAPIBookmark one\nSAPIBookmark two\n");
    if (!HasFailure()) fs::remove_all(run.folder);
}

TEST(Speech, TextsAndFilesKeepTheirOrderAndPlainTextHasNoBookmarks) {
    // The file in UTF-16 with its mark; a name with spaces and an entity.
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("<s>From a file <BOOKMARK MARK='file &amp; more'/> done</s>")) {
        utf16 += c;
        utf16 += '\0';
    }
    const GameRun run = Speak(Listener(4) + R"(
Speak("Plain text <bookmark mark='unread'/> is spoken as it stands.")
Speak("<speak>First <bookmark mark='first text'/> text.</speak>")
SpeakFile("Resources\\Speech\\Words.txt")
SpeakFile("Resources\\Speech\\Missing.txt")
Speak("<speak><bookmark mark='last'/>Last <bookmark mark='really last'/></speak>")
)",
                              {{"Resources/Speech/words.txt", utf16}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "SAPIBookmark first text\nSAPIBookmark file & more\nSAPIBookmark last\nSAPIBookmark really last\n");
    if (!HasFailure()) fs::remove_all(run.folder);
}

#endif

// Without the voice's data (an empty data folder) there is no voice: the speech functions return
// at once and the game runs on.
TEST(Speech, WithoutAVoiceBothFunctionsDoNothing) {
    const fs::path noData = MakeGame({{"espeak-ng-data/.empty", ""}});
    const GameRun run = Speak(Listener(1) + R"(
Speak('<speak><bookmark mark="never"/>Hello</speak>')
SpeakFile("Resources\\main.lua")
print("spoken")
CloseGame()
)",
                              {}, {{"ESPEAK_DATA_PATH", noData.string()}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.find('['), std::string::npos) << run.err;  // the voice's own complaint, but no box
    EXPECT_EQ(run.out, "spoken\n");
    fs::remove_all(noData);
    if (!HasFailure()) fs::remove_all(run.folder);
}

}  // namespace
