/*
 * Checks how settings are read from and written to an ini file: which line a write changes, what a
 * reader gets for bad or absent values, and when the file on disk is replaced. The write cases run
 * from a table that holds the whole file before and after. The other tests share a fixture that
 * points KX1_CONFIG_PATH at a file in a temporary folder. The last test adds a second ini file, in
 * a game folder, to see which sections fall back to it.
 */
#include "foundation/Settings.h"

#include "TestFiles.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx1 {

namespace {

// Every test works on its own settings file through KX1_CONFIG_PATH.
class Settings : public ::testing::Test {
protected:
    // The order of these three matters: file is built from dir, and config from file.
    testkit::TempDir dir;
    std::filesystem::path file = dir / "zoo.ini";
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", file.string()};
};

// One row of the table: the file before, the three arguments of writeSetting and the whole file
// expected after it. "<missing>" as `before` means that no file is written first.
struct WriteCase {
    const char* what;
    std::string before;
    std::string section, key, value;
    std::string after;
};

class SettingsWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SettingsWrite, RewritesOneKey) {
    const WriteCase& c = GetParam();
    testkit::TempDir dir;
    testkit::ScopedEnv config("KX1_CONFIG_PATH", (dir / "zoo.ini").string());
    if (c.before != "<missing>")
        testkit::writeFile(dir / "zoo.ini", c.before);
    EXPECT_TRUE(writeSetting(c.section, c.key, c.value));
    // The whole text is compared, so line ends, blank lines and untouched keys count as much as
    // the new value.
    EXPECT_EQ(testkit::readFile(dir / "zoo.ini"), c.after) << c.what;
}

// Sections and keys match in any letter case. A header that is found keeps its spelling and
// blanks, while the key's line is written anew as the caller spells it: "  k  = 1" becomes "k=2",
// and fullscreen becomes Fullscreen. A new key goes before the blank lines that end its section.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsWrite,
    ::testing::Values(
        WriteCase{"replaces the key in a section of other case", "[user]\r\nfullscreen=0\r\n", "USER", "Fullscreen",
                  "1", "[user]\r\nFullscreen=1\r\n"},
        WriteCase{"new key goes under the section's last key", "[ui]\r\na=1\r\n\r\n[lib]\r\nb=2\r\n", "ui", "c", "3",
                  "[ui]\r\na=1\r\nc=3\r\n\r\n[lib]\r\nb=2\r\n"},
        WriteCase{"missing section appended after a blank line", "[ui]\r\na=1\r\n", "Extras", "x", "1",
                  "[ui]\r\na=1\r\n\r\n[Extras]\r\nx=1\r\n"},
        WriteCase{"no second blank line", "[ui]\r\na=1\r\n\r\n", "Extras", "x", "1",
                  "[ui]\r\na=1\r\n\r\n[Extras]\r\nx=1\r\n"},
        WriteCase{"missing file is created", "<missing>", "user", "k", "v", "[user]\r\nk=v\r\n"},
        WriteCase{"LF ends become CR LF", "; note\n[user]\nk=1\nother = 2\n", "user", "k", "5",
                  "; note\r\n[user]\r\nk=5\r\nother = 2\r\n"},
        WriteCase{"only the first of repeated keys", "[s]\r\nk=1\r\nk=2\r\n", "s", "K", "9", "[s]\r\nK=9\r\nk=2\r\n"},
        WriteCase{"key with blanks before =", "[s]\r\n  k  = 1\r\n", "s", "k", "2", "[s]\r\nk=2\r\n"},
        WriteCase{"empty section gets key right after header", "[s]\r\n\r\n[t]\r\n", "s", "k", "1",
                  "[s]\r\nk=1\r\n\r\n[t]\r\n"},
        WriteCase{"the value it has, with LF ends: rewritten with CR LF", "[user]\nk=1\n", "user", "k", "1",
                  "[user]\r\nk=1\r\n"},
        WriteCase{"section header with blanks", "  [User]  \r\nk=1\r\n", "user", "k", "2", "  [User]  \r\nk=2\r\n"}),
    testkit::CaseName());

TEST_F(Settings, ReadSettingIntDefaults) {
    // a gives its leading digits, 12. b has no digits, c is above 2147483647, the largest int, and
    // d is empty, so all three give the default 7. The blank before -4 is skipped.
    testkit::writeFile(file, "[user]\r\na=12abc\r\nb=abc\r\nc=99999999999\r\nd=\r\ne= -4\r\n");
    EXPECT_EQ(readSettingInt("user", "a", 7), 12);
    EXPECT_EQ(readSettingInt("user", "b", 7), 7);
    EXPECT_EQ(readSettingInt("user", "c", 7), 7);
    EXPECT_EQ(readSettingInt("user", "d", 7), 7);
    EXPECT_EQ(readSettingInt("user", "e", 7), -4);
    EXPECT_EQ(readSettingInt("user", "missing", 7), 7);
    // A key with an empty value counts as absent for texts too.
    EXPECT_EQ(readSetting("user", "d", "def"), "def");
}

TEST_F(Settings, WriteIntAndReadBack) {
    EXPECT_TRUE(writeSettingInt("user", "n", -42));
    EXPECT_EQ(readSettingInt("user", "n", 0), -42);
    // The carriage return is trimmed like a blank, and blanks inside the text stay.
    EXPECT_EQ(trimBlanks(" \t a b\r "), "a b");
    EXPECT_EQ(trimBlanks(" \t\r"), "");
}

// Writing the value a key already has, as the file would hold it, leaves the file itself in place.
TEST_F(Settings, TheValueAlreadyThereLeavesTheFileUntouched) {
    testkit::writeFile(file, "[user]\r\nedgescroll=1\r\n");
    // A file that is replaced by a new one gets another inode number, which shows a rewrite even
    // where the text is the same. 0 stands for a failed stat.
    const auto inode = [this] {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    ASSERT_NE(before, 0u);
    // The section's letter case differs from the file's, which must not count as a change.
    EXPECT_TRUE(writeSettingInt("USER", "edgescroll", 1));
    EXPECT_EQ(inode(), before);
    EXPECT_TRUE(writeSettingInt("user", "edgescroll", 0));
    // A real change puts a new file in the old one's place instead of writing into it, hence the
    // new number.
    EXPECT_NE(inode(), before);
    EXPECT_EQ(testkit::readFile(file), "[user]\r\nedgescroll=0\r\n");
}

TEST_F(Settings, FailedWriteKeepsTheOldFile) {
    testkit::writeFile(file, "[user]\r\nk=1\r\n");
    // Without write permission on the folder no file can be created or renamed in it, though the
    // old file could still be opened for writing.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool writable = access(dir.path().c_str(), W_OK) == 0; // root can write anyway
    bool ok = writeSetting("user", "k", "2");
    // The permission comes back before the checks, so that the folder can be listed below and
    // removed at the end.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (!writable) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(testkit::readFile(file), "[user]\r\nk=1\r\n");
    }
    // No temporary file is left behind either way.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename(), "zoo.ini");
}

TEST_F(Settings, UiAndScenarioFallBackToTheGamesOwnFile) {
    testkit::TempDir game;
    for (const char* name : {"animals.kxd", "ui.kxd"})
        testkit::writeFile(game / name, "x");
    // The name is in capitals, so the game's file must be found in any letter case. Each of its
    // three sections has a key that the test's own file lacks.
    testkit::writeFile(game / "ZOO.INI", "[UI]\r\nonlyGame=g\r\n[user]\r\nonlyGame=g\r\n[scenario]\r\ns=1\r\n");
    testkit::writeFile(file, "[ui]\r\nboth=mine\r\n");
    testkit::ScopedCwd cwd(game.path());
    ASSERT_TRUE(Paths::init()); // portable: the game folder is the working folder
    EXPECT_EQ(readSetting("UI", "onlyGame", "d"), "g");
    EXPECT_EQ(readSetting("scenario", "s", "d"), "1");
    // The user section does not fall back: the game's file has this key, yet the default comes
    // out.
    EXPECT_EQ(readSetting("user", "onlyGame", "d"), "d");
    EXPECT_EQ(readSetting("ui", "both", "d"), "mine");
}

} // namespace

} // namespace kx1
