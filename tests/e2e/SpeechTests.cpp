// Speech end to end with the real voice: bookmarks come back as "SAPIBookmark" on the main thread,
// in order and with their full names. Under the dummy audio driver the voice has no device of its
// own, so it goes through the texts silently and fast.
#include "tests/e2e/GameRun.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <random>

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

constexpr int kRandomTexts = 3000;

// Every byte as a decimal escape, for a Lua string literal.
std::string LuaEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) escaped += "\\" + std::to_string(static_cast<unsigned char>(c));
    return escaped;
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

TEST(Speech, EveryBookmarkArrivesWhateverStandsBeforeIt) {
    // At the very start, after a full stop (two in a row), an exclamation and a question mark, a
    // comma, nothing and at the very end.
    const GameRun run = Speak(Listener(8) + R"(
Speak("<speak><bookmark mark='start'/>One. <bookmark mark='stop'/><bookmark mark='again'/>Two! <bookmark mark='bang'/>" ..
      "Three? <bookmark mark='question'/>Four, <bookmark mark='comma'/>five<bookmark mark='nothing'/> six." ..
      "<bookmark mark='end'/></speak>")
)");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "SAPIBookmark start\nSAPIBookmark stop\nSAPIBookmark again\nSAPIBookmark bang\nSAPIBookmark question\n"
              "SAPIBookmark comma\nSAPIBookmark nothing\nSAPIBookmark end\n");
    if (!HasFailure()) fs::remove_all(run.folder);
}

// Texts in scripts that the voice's library would read with another language's dictionary, loaded
// mid-text, which it could free while still reading it (caught by the sanitizer build); then
// random texts over all of Unicode, leaning to the scripts the library knows. The game ends at the
// last text's bookmark, after the voice has gone through every text.
TEST(Speech, NoTextMakesTheVoiceFail) {
    // Digits of Gurmukhi, Bengali, Gujarati and Tamil, a Hangul jamo, Armenian mixed with others, a
    // Devanagari digit; the library's embedded commands (a voice change, a mark, a sound).
    std::vector<std::string> texts = {"a \u0A6B", "a \u09E6",           "a \u0AE6", "a \u0BE6",
                                      "a \u119C", "\u0540\u08D7\uFF71", "a \u0966", "\001Vhy \u0540 \0015Mx \0011I"};
    // Near the start of the blocks of scripts the voice's library names, or anywhere.
    const char32_t blocks[] = {0x0100, 0x0250, 0x0370, 0x0400, 0x0530, 0x0590, 0x0600, 0x0900,  0x0A00,
                               0x0B00, 0x0B80, 0x0C00, 0x0D00, 0x0D80, 0x0E00, 0x1000, 0x10A0,  0x1100,
                               0x1200, 0x13A0, 0x1C80, 0x1D00, 0x1F00, 0x2000, 0x2100, 0x2C00,  0x2D00,
                               0x3000, 0xA700, 0xAB00, 0xAC00, 0xE000, 0xFB00, 0xFF00, 0x1D400, 0x1F300};
    std::mt19937 random(22);
    const auto below = [&](uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random); };
    for (int i = 0; i < kRandomTexts; ++i) {
        std::string text;
        for (uint32_t length = 1 + below(16), n = 0; n < length; ++n) {
            const uint32_t pick = below(4);
            char32_t code = pick == 0   ? 0x20 + below(0x60)
                            : pick == 1 ? blocks[below(std::size(blocks))] + below(0x100)
                            : pick == 2 ? below(0x10000)
                                        : below(0x110000);
            if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) code = ' ';
            platform::AppendUtf8(text, code);
        }
        texts.push_back(text);
    }
    std::string main = Listener(1);
    for (const std::string& text : texts) main += "Speak(\"" + LuaEscaped(text) + "\")\n";
    main += "Speak(\"<speak><bookmark mark='through'/></speak>\")\n";
    const GameRun run = Speak(main);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "SAPIBookmark through\n");
    if (!HasFailure()) fs::remove_all(run.folder);
}

// A file the size of its limit leaves the voice with hours of speech queued; ending the game does
// not wait for it. (It used to wait for the voice's synthesis to end, 40 seconds and more.)
TEST(Speech, TheGameEndsAtOnceWithALargeFileQueued) {
    std::string words;
    while (words.size() < (1 << 20)) words += "word ";
    words.resize(1 << 20);
    const fs::path game = MakeGame(
        {{"Resources/main.lua", "SpeakFile('Resources/Speech.txt') print('spoken')"}, {"Resources/Speech.txt", words}});
    ASSERT_TRUE(SaveAudioSettings(game));
    GameOptions options;
    options.frames = 5;
    options.timeoutSeconds = 10;  // a fault check, not a measure: far above an exit, far below a wait
    const GameRun run = RunGame(game, options);
    fs::remove_all(game);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "spoken\n");
    if (!HasFailure()) fs::remove_all(run.folder);
}

// A /proc file claims size 0 and has no end: it is refused after one byte past the limit, and the
// speech goes on.
TEST(Speech, AFileLargerThanTheLimitIsRefusedWhateverItsClaimedSize) {
    const GameRun run = Speak(Listener(1) + R"(
SpeakFile("/proc/self/pagemap")
Speak("<speak>Next <bookmark mark='next'/></speak>")
)");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "SAPIBookmark next\n");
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
