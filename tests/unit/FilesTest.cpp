/*
 * Checks the platform file functions against a small game tree that each test builds anew through
 * TempGame. Game paths come with backslashes and in whatever case, and the tests expect them to
 * reach the real entries of a case-sensitive file system. Relative paths resolve inside the
 * temporary folder, so a test must create its TempGame before any lookup. Absence or failure is
 * expected as false or nullopt, not as an exception.
 */
#include "platform/Files.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// README and readme, like b and B, differ only in case, so the tree needs a case-sensitive file
// system. The explicit length 6 keeps the bytes after the embedded NUL, where a plain literal
// would end at "a".
const std::map<std::string, std::string> GameFiles = {
    {"Resources/Sprites/Ship/Ship.lua", "ship"},
    {"Resources/bin.dat", std::string("a\0b\r\n\xFF", 6)},
    {"Data/README", "upper"},
    {"Data/readme", "lower"},
    {"List/b", ""},
    {"List/B", ""},
    {"List/.hidden", ""},
    {"List/a.txt", ""},
    {"List/Zed/inner", ""},
};

TEST(NativePath, ConvertsBackslashesAndMatchesMissingComponentsWithoutCase) {
    const TempGame game(GameFiles);
    const struct {
        // For data\ReadMe neither file matches exactly, and README wins because 'R' (0x52) sorts
        // before 'r' (0x72).
        std::string gamePath, expected;
    } cases[] = {
        {"Resources\\Sprites\\Ship\\Ship.lua", "Resources/Sprites/Ship/Ship.lua"},
        {".\\resources\\SPRITES\\ship\\SHIP.LUA", "./Resources/Sprites/Ship/Ship.lua"},
        {"./resources/sprites/ship", "./Resources/Sprites/Ship"},
        {"RESOURCES\\sprites\\", "Resources/Sprites/"},
        {"resources\\..\\resources\\sprites", "Resources/../Resources/Sprites"},
        // Nothing below a component that matches nothing is looked up.
        {"resources\\Missing\\ship\\ship.lua", "Resources/Missing/ship/ship.lua"},
        {"missing\\resources", "missing/resources"},
        // A file is no folder to search in.
        {"resources\\bin.dat\\data", "Resources/bin.dat/data"},
        // Written exactly it is taken as written; otherwise the byte-wise first of several matches.
        {"Data\\readme", "Data/readme"},
        {"data\\ReadMe", "Data/README"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::NativePath(c.gamePath), c.expected) << c.gamePath;

    const std::string absolute = game.Folder().string();
    EXPECT_EQ(platform::NativePath(absolute + "\\resources\\sprites"), absolute + "/Resources/Sprites");
}

TEST(Files, ExistenceTellsFilesFromFolders) {
    const TempGame game(GameFiles);
    // The FIFO is made by a relative path, so it lands beside the files of the tree.
    ASSERT_EQ(mkfifo("Resources/Pipe.lua", 0644), 0);
    const struct {
        std::string gamePath;
        bool file, folder;
    } cases[] = {
        {"resources\\sprites\\ship\\ship.lua", true, false},
        {".\\RESOURCES", false, true},
        {"resources\\missing", false, false},
        {"resources\\pipe.lua", false, false},  // a FIFO is no file
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FileExists(c.gamePath), c.file) << c.gamePath;
        EXPECT_EQ(platform::FolderExists(c.gamePath), c.folder) << c.gamePath;
    }
}

// Byte order puts '.' (0x2E) first, then capitals, then small letters, so Zed comes before a.txt.
// Zed appears by name alone, without its inner file.
TEST(ListFolder, SortsNamesByteWise) {
    const TempGame game(GameFiles);
    // GameFiles holds only files, so an empty folder has to be made here.
    fs::create_directory(game.Folder() / "Empty");
    EXPECT_EQ(platform::ListFolder("list"), (std::vector<std::string>{".hidden", "B", "Zed", "a.txt", "b"}));
    EXPECT_EQ(platform::ListFolder(".\\empty"), std::vector<std::string>{});
}

TEST(ListFolder, AnswersNulloptWhenTheFolderCannotBeRead) {
    const TempGame game(GameFiles);
    EXPECT_EQ(platform::ListFolder("missing"), std::nullopt);
    EXPECT_EQ(platform::ListFolder("resources\\bin.dat"), std::nullopt);
    if (geteuid() != 0) {  // root reads any folder
        const fs::path locked = game.Folder() / "List";
        chmod(locked.c_str(), 0);
        // EXPECT lets the test go on after a failure, so the permissions below are still restored.
        EXPECT_EQ(platform::ListFolder("list"), std::nullopt);
        chmod(locked.c_str(), 0755);
    }
}

TEST(ReadFile, ReadsTheWholeFileAsBytes) {
    const TempGame game(GameFiles);
    EXPECT_EQ(platform::ReadFile("RESOURCES\\BIN.DAT"), std::string("a\0b\r\n\xFF", 6));
    // An empty file gives an empty string, which is distinct from the nullopt of a failed read.
    EXPECT_EQ(platform::ReadFile("List\\b"), "");
    EXPECT_EQ(platform::ReadFile("resources"), std::nullopt);
    EXPECT_EQ(platform::ReadFile("resources\\missing.dat"), std::nullopt);
    // Opening a FIFO would wait for a writer for ever.
    ASSERT_EQ(mkfifo("Resources/Pipe.dat", 0644), 0);
    EXPECT_EQ(platform::ReadFile("resources\\pipe.dat"), std::nullopt);
}

TEST(ReadFile, ReadsNoMoreThanItsLimitWhateverSizeTheFileClaims) {
    const TempGame game(GameFiles);
    // The NUL counts towards the limit: three bytes are 'a', NUL and 'b'.
    EXPECT_EQ(platform::ReadFile("resources\\bin.dat", 3), std::string("a\0b", 3));
    EXPECT_EQ(platform::ReadFile("resources\\bin.dat", 100), std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(platform::ReadFile("resources\\missing.dat", 3), std::nullopt);
    // Its size reads 0 and its content has no end.
    const auto endless = platform::ReadFile("/proc/self/pagemap", 100001);
    // ASSERT ends the test here on nullopt, since the next line dereferences the result.
    ASSERT_TRUE(endless);
    EXPECT_EQ(endless->size(), 100001u);
}

}  // namespace
