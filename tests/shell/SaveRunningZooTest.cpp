// Saving the running zoo and the staged load around it, on the paths that do not need a saved zoo to load: the
// refusals, the dialogs cancelled, and a load that fails leaving the running game as it was.

#include "../animals/AnimalFixtures.h"
#include "GameStartGuard.h"
#include "HudFixture.h"
#include "TestFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "shell/FolderChooser.h"
#include "shell/InGame.h"
#include "ui/GameClock.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

namespace kx1 {

namespace {

using testkit::LogCapture;

const std::string kUnchanged = "That zoo couldn't be loaded. Your current zoo is unchanged.";

struct RunningZoo : ::testing::Test {
    void TearDown() override {
        programZoom() = 1.0f;
        Research::instance().branches.clear();
        Research::instance().loaded = false;
        simSpeed = 1.0f;
        clockResetRequested = false;
    }
    testkit::GameStartGuard guard;
    animaltest::SavedCatalog catalog;
    testkit::TempDir dir;
    // The save dialog's folder (made when it opens) lies in the player's documents: here in a home of the test's.
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    testkit::ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(RunningZoo, SavingNeedsAGameAndAPath) {
    LogCapture log;
    EXPECT_FALSE(saveRunningZoo((dir / "none.kx1save").string()));
    EXPECT_FALSE(log.contains("[Save]"));

    hudtest::RunningGame game;
    // The dialog answers nothing: cancelled, nothing shown.
    EXPECT_FALSE(saveRunningZoo(""));
    EXPECT_FALSE(log.contains("[Save]"));
    EXPECT_TRUE(game.hud().statusText.empty());
    saveFromMenu();
    EXPECT_FALSE(log.contains("[Save]"));

    // A folder in the file's place cannot be replaced.
    const std::string path = (dir / "zoo.kx1save").string();
    std::filesystem::create_directory(path);
    EXPECT_FALSE(saveRunningZoo(path));
    EXPECT_TRUE(log.contains("[Save] couldn't save " + path));
    EXPECT_EQ(game.hud().statusText, "The zoo could not be written.");
    EXPECT_EQ(game.hud().statusColour, 0xff2828ffu);

    // A folder that takes no new file keeps the zoo saved there before, byte for byte. Its permissions do
    // not stop the superuser, so the temporary file's place is taken as well.
    const std::filesystem::path shelf = dir / "shelf";
    std::filesystem::create_directory(shelf);
    const std::string kept = (shelf / "kept.kx1save").string();
    ASSERT_TRUE(saveRunningZoo(kept));
    const std::string before = testkit::readFile(kept);
    ASSERT_FALSE(before.empty());
    zooSim.cash += 1000;
    std::filesystem::create_directory(kept + ".writing");
    std::filesystem::permissions(shelf, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(saveRunningZoo(kept));
    std::filesystem::permissions(shelf, std::filesystem::perms::owner_all);
    EXPECT_EQ(game.hud().statusText, "The zoo could not be written.");
    EXPECT_EQ(testkit::readFile(kept), before);
}

// The save dialog's answer is always a file of its types, so the load dialog of the same folder lists it: a name
// without an ending, or with one no type has (the remembered "year1.zoo" typed onto), gets the chosen type's.
TEST_F(RunningZoo, ASaveNamedWithoutItsEndingIsListedByTheLoadDialog) {
    testkit::writeFile(dir / "zoo.ini", "[user]\r\n");
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    testkit::ScopedEnv home{"HOME", (dir / "home").string()};
    testkit::ScopedEnv userDirs{"XDG_CONFIG_HOME", (dir / "config").string()};
    const std::filesystem::path folder = dir / "saves";
    std::filesystem::create_directory(folder);
    hudtest::RunningGame game;
    struct Case {
        std::string typed;
        int type;
        std::string written;
    };
    // The engine-only type: the fixture's zoo has no base-game archive to share.
    for (const Case& c : {Case{"year1.zooyear1", 2, "year1.zooyear1.kx1save"}, Case{"spring", 2, "spring.kx1save"},
                          Case{"autumn.KX1SAVE", 2, "autumn.KX1SAVE"}}) {
        SCOPED_TRACE(c.typed);
        platform::setFileChooserStandIn([&](const platform::FileDialog&) {
            return platform::FileChoice{(folder / c.typed).string(), c.type};
        });
        LogCapture log;
        saveFromMenu();
        const std::string path = (folder / c.written).string();
        EXPECT_TRUE(log.contains("[Save] saved " + path));
        EXPECT_EQ(game.hud().statusText, "Zoo saved.");
        ASSERT_TRUE(std::filesystem::is_regular_file(path));

        std::optional<platform::FileDialog> load;
        platform::setFileChooserStandIn([&](const platform::FileDialog& dialog) {
            load = dialog;
            return platform::FileChoice{};
        });
        SaveGame::askLoadPath();
        ASSERT_TRUE(load);
        FolderChooser chooser(nullptr, nullptr, *load);
        EXPECT_EQ(chooser.folder, folder.string());
        EXPECT_NE(std::find(chooser.files.begin(), chooser.files.end(), c.written), chooser.files.end());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "year1.zooyear1"));
}

// A save killed at any moment leaves the zoo saved before or the new one, whole: never a torn file. A child
// process saves the changed zoo over the old file again and again and is killed with SIGKILL at random moments.
TEST_F(RunningZoo, ASaveKilledMidwayLeavesTheOldOrTheNewFileWhole) {
    hudtest::RunningGame game;
    const std::string path = (dir / "zoo.kx1save").string();
    ASSERT_TRUE(saveRunningZoo(path));
    const std::string before = testkit::readFile(path);
    zooSim.cash += 1000;
    const std::string other = (dir / "other.kx1save").string();
    ASSERT_TRUE(saveRunningZoo(other));
    const std::string after = testkit::readFile(other);
    ASSERT_TRUE(saveRunningZoo(other));
    ASSERT_EQ(testkit::readFile(other), after) << "saving the same zoo twice gives other bytes";
    ASSERT_NE(before, after);

    std::mt19937 random(61);
    for (int round = 0; round < 8; ++round) {
        testkit::writeFile(path, before);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            for (;;) {
                if (!saveRunningZoo(path))
                    _exit(3);
                if (write(ready[1], "s", 1) != 1)
                    _exit(4);
            }
        }
        close(ready[1]);
        char mark = 0;
        ASSERT_EQ(read(ready[0], &mark, 1), 1) << "the child saved nothing";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;
        const std::string left = testkit::readFile(path);
        EXPECT_TRUE(left == before || left == after)
            << "round " << round << ": a torn file of " << left.size() << " bytes";
    }
    // What a killed save left behind does not stand in the way of the next one.
    EXPECT_TRUE(saveRunningZoo(path));
    EXPECT_EQ(testkit::readFile(path), after);
}

TEST_F(RunningZoo, LoadingNeedsAWorldAndAPath) {
    LogCapture log;
    EXPECT_FALSE(loadSavedZoo(nullptr, (dir / "zoo.kx1save").string()));
    World world(nullptr);
    gameWorld = &world;
    EXPECT_FALSE(loadSavedZoo(nullptr, "")); // the load dialog cancelled
    gameWorld = nullptr;
    EXPECT_FALSE(log.contains("[Save]"));
}

TEST_F(RunningZoo, AFailedLoadLeavesTheRunningZooAsItWas) {
    hudtest::RunningGame game;
    World* world = gameWorld;
    UiGameScreen* hud = currentHud;
    zooSim.cash = 4321;
    currentGameName = "freeform/running.scn";
    goals.collected = {5, 9};
    goals.months = 7;
    bool hookKept = false;
    goals.hooks().queueAction = [&hookKept](int) { hookKept = true; };
    programZoom() = 1.5f;
    simSpeed = 5.0f;
    Research& research = Research::instance();
    research.loaded = true; // the tree of the running game, not read again
    research.branches.resize(1);
    research.branches[0].name = "Lab";
    research.branches[0].categories.resize(1);
    research.branches[0].categories[0].programs.resize(1);
    research.branches[0].categories[0].programs[0].progress = 12.5f;
    research.tickClock = 0.75f;

    const std::string path = (dir / "broken.kx1save").string();
    testkit::writeFile(path, "S1XK");
    LogCapture log;
    EXPECT_FALSE(loadSavedZoo(&game.ui.resources, path));

    EXPECT_EQ(gameWorld, world);
    EXPECT_EQ(currentHud, hud);
    // The staging world took nothing with it: the art stores still draw the running one, and the goals that
    // saving and loading use are the running goals again.
    EXPECT_EQ(SpriteDatabase::instance().resources, &game.ui.resources);
    EXPECT_TRUE(SpriteDatabase::instance().initialised);
    EXPECT_EQ(SpriteManager::instance().resources, &game.ui.resources);
    EXPECT_TRUE(SpriteManager::instance().initialised);
    EXPECT_EQ(activeGoals, &goals);
    EXPECT_EQ(zooSim.cash, 4321);
    EXPECT_EQ(currentGameName, "freeform/running.scn");
    EXPECT_EQ(goals.collected, (std::vector<int32_t>{5, 9}));
    EXPECT_EQ(goals.months, 7);
    ASSERT_TRUE(goals.hooks().queueAction);
    goals.hooks().queueAction(1);
    EXPECT_TRUE(hookKept);
    EXPECT_EQ(programZoom(), 1.5f);
    EXPECT_EQ(simSpeed, 5.0f);
    ASSERT_EQ(research.branches.size(), 1u);
    EXPECT_EQ(research.branches[0].categories[0].programs[0].progress, 12.5f);
    EXPECT_EQ(research.tickClock, 0.75f);

    const std::vector<std::string> lines = log.lines();
    std::vector<std::string> order;
    for (const std::string& line : lines)
        if (line.rfind("[Save]", 0) == 0)
            order.push_back(line.substr(0, line.find(':') == std::string::npos ? line.size() : line.find(':')));
    EXPECT_EQ(order, (std::vector<std::string>{"[Save] begin loading " + path,
                                               "[Save] load stage catalogue and research ready",
                                               "[Save] load stage map ready", "[Save] load stage interface ready",
                                               "[Save] load stage save decoded", "[Save] load rejected"}));
    EXPECT_TRUE(log.contains("[Save] load rejected: " + path + ": " + kUnchanged));
    EXPECT_TRUE(log.contains(" ms total)"));
    EXPECT_EQ(game.hud().statusText, kUnchanged);
    EXPECT_EQ(game.hud().statusColour, 0xff2828ffu);
}

TEST_F(RunningZoo, AFailedLoadFromTheMenuShowsAMessageBox) {
    std::vector<std::pair<std::string, unsigned>> boxes;
    platform::setDialogHandler({[&boxes](const std::string& text, unsigned flags) {
                                    boxes.emplace_back(text, flags);
                                    return platform::kAnswerOk;
                                },
                                nullptr});
    World world(nullptr);
    gameWorld = &world;
    Research::instance().loaded = true;
    EXPECT_FALSE(loadSavedZoo(nullptr, (dir / "missing.kx1save").string()));
    gameWorld = nullptr;
    platform::clearDialogHandler();
    ASSERT_EQ(boxes.size(), 1u);
    // From the start screen there is no zoo to stay unchanged.
    EXPECT_EQ(boxes[0].first.find(kUnchanged), std::string::npos);
    EXPECT_EQ(boxes[0].second, platform::kBoxOk | platform::kBoxIconError);
}

} // namespace

} // namespace kx1
