/*
 * Checks how a game folder is recognised, in which order the places that may name one are
 * searched, and what path setup leaves on disk and in the process. Paths::init stores its results
 * in static state, moves the working folder and may ask the user through dialogs. The fixture
 * therefore points the home, data and working folders into a temporary folder and answers dialogs
 * from prepared lists. A test fills those lists or the environment first, then calls init, and
 * only then reads the paths.
 */
#include "foundation/Paths.h"

#include "TestFiles.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// One byte per file is enough, because the folder test goes by names and not by contents. The
// default pair is enough for a folder to be accepted.
void makeGame(const std::filesystem::path& dir, std::initializer_list<const char*> names = {"animals.kxd", "ui.kxd"}) {
    std::filesystem::create_directories(dir);
    for (const char* n : names)
        testkit::writeFile(dir / n, "x");
}

// animals.kxd alone is refused, while animals.kxd with ui.kxd, or ui.kxd with scenery.kxd, is
// accepted. Letter case does not matter.
TEST(Paths, IsGameFolder) {
    testkit::TempDir dir;
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        bool expected;
    } cases[] = {
        {"only animals.kxd", [](auto& d) { makeGame(d, {"animals.kxd"}); }, false},
        {"ui.kxd and a folder scenery.kxd",
         [](auto& d) {
             makeGame(d, {"ui.kxd"});
             // A folder with an archive's name counts just as a file does.
             std::filesystem::create_directories(d / "scenery.kxd");
         },
         true},
        {"names in another case",
         [](auto& d) {
             makeGame(d, {"Animals.KXD", "UI.kxd"});
         },
         true},
        {"all three",
         [](auto& d) {
             makeGame(d, {"animals.kxd", "ui.kxd", "scenery.kxd"});
         },
         true},
        {"empty folder", [](auto& d) { std::filesystem::create_directories(d); }, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case gets a numbered folder of its own, so files made for one cannot help the next
        // to pass.
        std::filesystem::path d = dir / std::to_string(i++);
        c.make(d);
        EXPECT_EQ(Paths::isGameFolder(d), c.expected) << c.what;
    }
    EXPECT_FALSE(Paths::isGameFolder(""));
    testkit::writeFile(dir / "file", "x");
    EXPECT_FALSE(Paths::isGameFolder(dir / "file"));
    EXPECT_FALSE(Paths::isGameFolder(dir / "missing"));
}

// The order shown is KX1_GAME_DIR, KX1_SOURCE_DIR, the remembered folder, then the Wine prefix.
// Each later place is reached by taking the earlier ones away.
TEST(Paths, FindGameFolderOrder) {
    testkit::TempDir dir;
    makeGame(dir / "source");
    makeGame(dir / "remembered");
    std::filesystem::create_directories(dir / "notgame");
    // The line break belongs to the file format and must be stripped on reading, since the path
    // expected below has none.
    testkit::writeFile(dir / "game-folder.txt", (dir / "remembered").string() + "\n");
    testkit::ScopedEnv home("HOME", (dir / "home").string());
    // With WINEPREFIX unset the search uses .wine below HOME, which the line above points into the
    // temporary folder. A real installation on the machine is thus not found.
    testkit::ScopedEnv wine("WINEPREFIX", std::nullopt);
    {
        // A game dir that fails the test does not stop the search.
        testkit::ScopedEnv game("KX1_GAME_DIR", (dir / "notgame").string());
        testkit::ScopedEnv source("KX1_SOURCE_DIR", (dir / "source").string());
        EXPECT_EQ(Paths::findGameFolder(dir / "game-folder.txt"), dir / "source");
    }
    {
        testkit::ScopedEnv game("KX1_GAME_DIR", std::nullopt);
        testkit::ScopedEnv source("KX1_SOURCE_DIR", std::nullopt);
        EXPECT_EQ(Paths::findGameFolder(dir / "game-folder.txt"), dir / "remembered");
        // The two empty results must be checked before the Wine game is made below, or the search
        // would go on to find that one.
        EXPECT_TRUE(Paths::findGameFolder(dir / "missing.txt").empty());
        testkit::writeFile(dir / "empty.txt", "");
        EXPECT_TRUE(Paths::findGameFolder(dir / "empty.txt").empty());
        // The Windows install folder inside the default Wine prefix.
        std::filesystem::path wineGame =
            dir / "home" / ".wine" / "drive_c" / "Program Files (x86)" / "Kestrelia Games" / "Kestrelia";
        makeGame(wineGame);
        // An empty path for the remembered file skips that step and lets the search go on.
        EXPECT_EQ(Paths::findGameFolder(""), wineGame);
    }
}

// Paths::init runs in-process here; it changes the working folder, which the guard restores.
class PathsInit : public ::testing::Test {
protected:
    // Installs two callbacks, one for message boxes and one for the folder picker. Both capture
    // this and work on the lists at the end of the fixture.
    void SetUp() override {
        platform::setDialogHandler({[this](const std::string& text, unsigned flags) {
                                        boxes.push_back(text);
                                        // The text is already stored, so size minus one is the
                                        // index of this box. 7 is No, the answer when a test
                                        // prepared none; a test that does fill answers needs one
                                        // entry for each box shown.
                                        return answers.empty() ? 7 : answers[boxes.size() - 1];
                                    },
                                    [this](const std::string&) {
                                        if (picks.empty())
                                            return std::string();
                                        // Picks are used up from the front, so repeated requests
                                        // get successive folders, and an empty string once none
                                        // are left.
                                        std::string p = picks.front();
                                        picks.erase(picks.begin());
                                        return p;
                                    }});
    }
    // The callbacks point at this fixture and must be gone before it is destroyed.
    void TearDown() override { platform::clearDialogHandler(); }

    // Declared first because the members below build paths from it. Destruction runs in reverse,
    // so the working folder and the environment are restored before the temporary folder goes.
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    testkit::ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    // The variables are unset so that the settings of the machine running the tests cannot decide
    // a result; a test that needs one sets it in its own scope.
    testkit::ScopedEnv game{"KX1_GAME_DIR", std::nullopt};
    testkit::ScopedEnv source{"KX1_SOURCE_DIR", std::nullopt};
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", std::nullopt};
    std::vector<std::string> boxes;
    // Answers by position: answers[0] belongs to boxes[0]. 1 is OK, 6 is Yes and 7 is No.
    std::vector<int> answers;
    std::vector<std::string> picks;
};

TEST_F(PathsInit, PortableWhenStartedInTheGameFolder) {
    makeGame(dir / "game");
    // Starting inside a game folder is what selects portable mode, so this must come before init.
    std::filesystem::current_path(dir / "game");
    ASSERT_TRUE(Paths::init());
    EXPECT_TRUE(Paths::portable());
    EXPECT_EQ(Paths::gameFolder(), (dir / "game").string() + "/");
    EXPECT_EQ(Paths::userFolder(), Paths::engineFolder());
    EXPECT_EQ(Paths::configFile(), "zoo.ini");
    EXPECT_EQ(Paths::userScenariosFile(), "../../saves/user_scenarios.json");
    // Portable mode leaves the data folder of the user untouched.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "kx1-engine"));
}

TEST_F(PathsInit, InstalledWritesRememberedFolderAndDefaultSettings) {
    makeGame(dir / "game");
    testkit::ScopedEnv g("KX1_GAME_DIR", (dir / "game").string());
    testkit::LogCapture log;
    ASSERT_TRUE(Paths::init());
    EXPECT_FALSE(Paths::portable());
    std::filesystem::path user = dir / "data" / "kx1-engine";
    EXPECT_EQ(Paths::userFolder(), user.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(user / "saves"));
    EXPECT_TRUE(std::filesystem::is_directory(user / "mods"));
    // The remembered folder is stored without a trailing slash but with a line break, unlike
    // gameFolder(), which ends in a slash.
    EXPECT_EQ(testkit::readFile(user / "game-folder.txt"), (dir / "game").string() + "\n");
    EXPECT_EQ(testkit::readFile(user / "zoo.ini"), Paths::defaultSettingsText());
    EXPECT_EQ(std::filesystem::current_path(), dir / "game");
    EXPECT_EQ(Paths::configFile(), user.string() + "/zoo.ini");
    EXPECT_EQ(Paths::userScenariosFile(), user.string() + "/saves/user_scenarios.json");
    EXPECT_TRUE(log.contains("[Paths] installed: the game in " + (dir / "game").string() + "/, our things in "));

    // An existing settings file is never overwritten, even when empty.
    testkit::writeFile(user / "zoo.ini", "");
    ASSERT_TRUE(Paths::init());
    EXPECT_EQ(testkit::readFile(user / "zoo.ini"), "");
    // The environment named a valid game, so no question was needed.
    EXPECT_TRUE(boxes.empty());

    // A folder named relative to the start folder is held as an absolute one, before the working folder moves.
    std::filesystem::current_path(dir.path());
    // Given the start folder dir, "./game/" must become dir/game: the leading dot and the final
    // slash are dropped before the path is stored.
    testkit::ScopedEnv relative("KX1_GAME_DIR", "./game/");
    ASSERT_TRUE(Paths::init());
    EXPECT_EQ(Paths::gameFolder(), (dir / "game").string() + "/");
    EXPECT_EQ(testkit::readFile(user / "game-folder.txt"), (dir / "game").string() + "\n");
    EXPECT_EQ(std::filesystem::current_path(), dir / "game");
}

// A path named for a tool to write is taken in the start folder, not in the game folder the process moved into.
TEST_F(PathsInit, AToolsRelativePathIsTakenInTheStartFolder) {
    makeGame(dir / "game");
    testkit::ScopedEnv g("KX1_GAME_DIR", (dir / "game").string());
    ASSERT_TRUE(Paths::init());
    // If both folders were the same, the checks below could not tell which one a relative path was
    // joined to.
    ASSERT_NE(std::filesystem::current_path(), Paths::startFolder());
    const std::filesystem::path start = Paths::startFolder();
    ASSERT_TRUE(start.is_absolute());
    EXPECT_EQ(Paths::userPath("shots"), (start / "shots").string());
    // The path is joined as written; the ".." stays in the text and is not resolved.
    EXPECT_EQ(Paths::userPath("../out/a.kx1save"), (start / "../out/a.kx1save").string());
    EXPECT_EQ(Paths::userPath("/abs/out"), "/abs/out");
    // Empty stays empty and does not turn into the start folder.
    EXPECT_EQ(Paths::userPath(""), "");

    testkit::ScopedEnv unset("KX_TEST_OUT", std::nullopt);
    // An unset variable gives no value at all, while one set to nothing gives an empty string, so
    // a caller can tell the two apart.
    EXPECT_FALSE(Paths::userPathFromEnv("KX_TEST_OUT"));
    {
        testkit::ScopedEnv empty("KX_TEST_OUT", "");
        EXPECT_EQ(Paths::userPathFromEnv("KX_TEST_OUT"), "");
    }
    testkit::ScopedEnv set("KX_TEST_OUT", "bench/out");
    EXPECT_EQ(Paths::userPathFromEnv("KX_TEST_OUT"), (start / "bench/out").string());
}

TEST_F(PathsInit, PickedFolderAndTheRefusals) {
    makeGame(dir / "picked");
    std::filesystem::create_directories(dir / "wrong");
    // First pick fails the test, the user says Yes, the second pick is a game.
    picks = {(dir / "wrong").string(), (dir / "picked").string()};
    // 1 closes the notice that no game was found, then 6 answers Yes to picking again after the
    // wrong folder. The second pick is accepted without a further box.
    answers = {1, 6};
    ASSERT_TRUE(Paths::init());
    EXPECT_EQ(Paths::gameFolder(), (dir / "picked").string() + "/");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("couldn't find it"), std::string::npos);
    EXPECT_NE(boxes[1].find("Pick another folder?"), std::string::npos);
}

TEST_F(PathsInit, NoGameFolderAfterNo) {
    std::filesystem::create_directories(dir / "wrong");
    picks = {(dir / "wrong").string()};
    // 1 closes the first notice, 7 declines another pick, and the last 1 closes the final message.
    answers = {1, 7, 1};
    EXPECT_FALSE(Paths::init());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[2].find("Install Kestrelia, or start KX1-Engine again and pick its folder."), std::string::npos);
    // A refused folder must not be remembered, or the next start would read it back. The user
    // folders are made all the same.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "kx1-engine" / "game-folder.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "kx1-engine" / "mods"));
}

TEST_F(PathsInit, ConfigPathAndSavedGames) {
    makeGame(dir / "game");
    testkit::ScopedEnv g("KX1_GAME_DIR", (dir / "game").string());
    {
        // An empty variable counts as unset, so the usual settings path is used.
        testkit::ScopedEnv c("KX1_CONFIG_PATH", "");
        ASSERT_TRUE(Paths::init());
        EXPECT_NE(Paths::configFile(), "");
    }
    testkit::ScopedEnv c("KX1_CONFIG_PATH", "/somewhere/else.ini");
    // The new value shows without another init, so the variable is read when the path is asked
    // for.
    EXPECT_EQ(Paths::configFile(), "/somewhere/else.ini");

    // A "Saved Games" file is not the folder; a folder in another case is.
    testkit::writeFile(dir / "game" / "Saved Games", "x");
    EXPECT_EQ(Paths::savedGamesFolder(), "");
    // The file goes first so that only the folder can match the name, on file systems that ignore
    // case as well.
    std::filesystem::remove(dir / "game" / "Saved Games");
    std::filesystem::create_directories(dir / "game" / "saved games");
    // The answer spells the folder as it is on disk, not as the game usually names it.
    EXPECT_EQ(Paths::savedGamesFolder(), (dir / "game" / "saved games").string() + "/");
}

} // namespace

} // namespace kx1
