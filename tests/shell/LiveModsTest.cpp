// Mods switched while the sample game's small zoo runs: the data is read again with the new mods and the zoo
// comes back through its checkpoint with its cash, date and animals; a switch that would lose it is refused or
// rolled back, and the zoo runs on as it was.

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "GameStartGuard.h"
#include "ShellFixture.h"
#include "ZipWriter.h"
#include "foundation/Config.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "mods/Mods.h"
#include "shell/DevConsole.h"
#include "shell/GameStart.h"
#include "shell/HudWiring.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "ui/UiLayout.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"
#include "zoo/Research.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::LogCapture;

// The same path goes into currentGameName and startGoals, so the running zoo and its goals agree
// on which map is being played.
const std::string kMap = "freeform/samplesmall.scn";

// What a player would check of their zoo after a switch.
struct ZooLook {
    double cash = 0;
    size_t months = 0;
    double day = 0;
    std::vector<std::tuple<int, int, float, float>> animals; // id, type, x, y

    // Reads the globals zooSim and gameWorld, so gameWorld must not be null; the tests assert that
    // before they take a second look.
    static ZooLook of() {
        ZooLook z;
        z.cash = zooSim.cash;
        z.months = zooSim.months.size();
        z.day = zooSim.dayClock();
        for (const Animals::Member& m : gameWorld->animals.members)
            z.animals.emplace_back(m.id, m.type, m.x, m.y);
        return z;
    }
    // The numbers are compared exactly, with no tolerance, and the animals in their order, so a
    // checkpoint that rounded a position or shuffled the herd would fail.
    bool operator==(const ZooLook& o) const {
        return cash == o.cash && months == o.months && day == o.day && animals == o.animals;
    }
};

// Each test starts with Alpha on and loaded. It changes the selection through run() or the file,
// then calls applyLiveMods, which does the reload and reports whether the switch held.
struct LiveSwitch : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(inited);
        mods = shell.game / "mods";
        // A mod whose map would replace the zoo's own with one that cannot be read.
        ASSERT_TRUE(testkit::writeZip(mods / "Broken" / "broken.zip", {{"maps/samplesmall.zoo", "not a zoo"}}));
        fs::create_directories(mods / "Needs");
        // The folder is Needs but the manifest's name is "Needs Alpha": switches go by the folder,
        // while the refusal message shows the name.
        testkit::writeFile(mods / "Needs" / "mod.json", R"({"name": "Needs Alpha", "dependencies": ["Alpha"]})");
        Mods::resetState();
        Mods::setVeto(modVeto);
        // The selection has to be on disk and read before resources.load, since the load is what
        // brings in Alpha's files.
        switches({"Alpha"});
        forgetLooseFiles();
        resources.load(&progress, nullptr);
        ItemCatalog::instance()->build(&resources, true);
        // Marked only once the data has been loaded with Alpha, so the selection on record matches
        // what is in memory.
        Mods::markApplied();
        optionsWindow = new UiOptions(&resources);
    }
    // Whatever was built with &resources is deleted here, because the fixture's own resources
    // member is destroyed only after TearDown. The HUD goes before the World it was given, and the
    // pointers are set to null so that the next test does not find stale ones.
    void TearDown() override {
        destroyHud();
        delete prebuiltHud;
        prebuiltHud = nullptr;
        delete gameWorld;
        gameWorld = nullptr;
        delete optionsWindow;
        optionsWindow = nullptr;
        delete scenarioManager;
        scenarioManager = nullptr;
        deleteCurrentLayout();
        zooSim = ZooSim{};
        screenState = ScreenState::Menu;
        // Research is one instance for the whole process, so its branches and loaded flag would
        // otherwise carry over into the next test.
        Research::instance().branches.clear();
        Research::instance().loaded = false;
        Mods::resetState();
    }
    // Writes the whole file anew, so the list given replaces the earlier selection: {"Alpha",
    // "Needs"} ends in two enabled= lines. It reads the switches back but does not reload the
    // game's data.
    void switches(const std::vector<std::string>& on) {
        std::string text = "folder=" + mods.string() + "\r\nloadMods=1\r\n";
        for (const std::string& name : on)
            text += "enabled=" + name + "\r\n";
        testkit::writeFile(shell.dir / "mods.cfg", text);
        Mods::loadSwitches();
    }
    void startZoo() {
        gameWorld = new World(&resources);
        sampletest::startSmallZoo(*gameWorld);
        createHud(&resources, gameWorld, 50000);
        currentGameName = kMap;
        startGoals(&resources, kMap, false);
        screenState = ScreenState::Game;
        // Set last, and different from the 50000 handed to createHud, so that a zoo started afresh
        // is not mistaken for one restored. The half shows that fractions of cash survive too.
        zooSim.cash = 12345.5;
    }
    std::string run(const std::vector<std::string>& words) { return handleCommand(words, &resources); }
    fs::path sessions() const { return fs::path(Paths::userFolder()) / "mod-sessions"; }
    // A missing folder counts as empty too: with an error code, the iterator that fails to open
    // equals the end iterator instead of throwing.
    bool sessionsEmpty() const {
        std::error_code ec;
        return fs::directory_iterator(sessions(), ec) == fs::directory_iterator();
    }

    // The order of these members matters: init() must have run before config takes its path from
    // shell.game, and resources keeps a pointer to config.
    testkit::ShellGame shell;
    bool inited = shell.init();
    testkit::GameStartGuard guard;
    animaltest::SavedCatalog catalog;
    Config config{(shell.game / "zoo.ini").string()};
    ResourceManager resources{&config};
    float progress = 0;
    fs::path mods;
};

TEST_F(LiveSwitch, TheZooKeepsItsCashDateAndAnimalsWhileAModGoesOffAndOnAgain) {
    startZoo();
    const ZooLook before = ZooLook::of();
    ASSERT_EQ(before.animals.size(), 2u);
    // This file comes from Alpha, so whether it can be located shows which mods the data was last
    // read with.
    ASSERT_FALSE(resources.locate("config/alpha.ini").empty());

    LogCapture log;
    EXPECT_EQ(run({"mods", "off", "Alpha"}), "Switch changed.");
    EXPECT_TRUE(applyLiveMods(&resources));
    EXPECT_TRUE(log.contains("[Mods] live switch applied; zoo preserved, no process restart"));
    EXPECT_TRUE(resources.locate("config/alpha.ini").empty());
    // The globals are read again because the switch may have put new objects behind them, and
    // ZooLook::of would dereference a null World.
    ASSERT_TRUE(gameWorld && currentHud);
    EXPECT_EQ(screenState, ScreenState::Game);
    EXPECT_TRUE(ZooLook::of() == before);
    EXPECT_EQ(currentHud->statusText, "Mod switches applied.");
    // The ground and path art are drawn from the reloaded data.
    EXPECT_EQ(SpriteDatabase::instance().resources, &resources);
    EXPECT_EQ(SpriteManager::instance().resources, &resources);
    EXPECT_TRUE(Mods::activeFolders().empty());
    EXPECT_TRUE(sessionsEmpty());

    // Paused, and on again.
    setPaused(true);
    EXPECT_EQ(run({"mods", "on", "Alpha"}), "Switch changed.");
    EXPECT_TRUE(applyLiveMods(&resources));
    EXPECT_FALSE(resources.locate("config/alpha.ini").empty());
    EXPECT_TRUE(ZooLook::of() == before);
    EXPECT_TRUE(gameWorld->paused);
    EXPECT_EQ(Mods::activeFolders(), std::vector<std::string>{"Alpha"});
    EXPECT_TRUE(sessionsEmpty());
}

TEST_F(LiveSwitch, ACheckpointThatCannotBeWrittenLeavesTheZooRunning) {
    startZoo();
    // A plain file with the folder's name makes it impossible to create anything beneath it, so
    // the checkpoint fails.
    testkit::writeFile(sessions(), "a file in the folder's place");
    World* world = gameWorld;
    UiGameScreen* hud = currentHud;
    const ZooLook before = ZooLook::of();

    LogCapture log;
    ASSERT_EQ(run({"mods", "off", "Alpha"}), "Switch changed.");
    EXPECT_FALSE(applyLiveMods(&resources));
    EXPECT_TRUE(log.contains("[Mods] live switch rolled back: checkpoint failed"));
    // The same pointers, not just equal contents: the failure comes before the running World and
    // HUD are touched.
    EXPECT_EQ(gameWorld, world);
    EXPECT_EQ(currentHud, hud);
    EXPECT_TRUE(ZooLook::of() == before);
    EXPECT_EQ(hud->statusText, "The mod change could not preserve this zoo; your switches were restored.");
    EXPECT_EQ(Mods::readSwitches().enabled, std::set<std::string>{"Alpha"});
    EXPECT_FALSE(resources.locate("config/alpha.ini").empty());
}

// Here the checkpoint is written and the failure comes later, when the zoo is restored with
// Broken's unreadable map. The World may have been rebuilt by then, so contents are compared and
// not pointers.
TEST_F(LiveSwitch, AModTheZooCannotBeReloadedWithIsRolledBack) {
    startZoo();
    const ZooLook before = ZooLook::of();

    LogCapture log;
    ASSERT_EQ(run({"mods", "on", "Broken"}), "Switch changed.");
    EXPECT_FALSE(applyLiveMods(&resources));
    EXPECT_TRUE(log.contains("[Mods] could not restore zoo: rolling back selection"));
    EXPECT_TRUE(log.contains("[Mods] live switch rolled back; zoo preserved, no process restart"));
    ASSERT_TRUE(gameWorld && currentHud);
    EXPECT_TRUE(ZooLook::of() == before);
    EXPECT_EQ(currentHud->statusText, "Mod change cancelled; previous switches and zoo restored.");
    EXPECT_EQ(SpriteDatabase::instance().resources, &resources);
    EXPECT_EQ(Mods::readSwitches().enabled, std::set<std::string>{"Alpha"});
    EXPECT_EQ(Mods::activeFolders(), std::vector<std::string>{"Alpha"});
    EXPECT_TRUE(sessionsEmpty());
}

TEST_F(LiveSwitch, AModAnotherNeedsStaysOnWhenTheFileIsChangedBehindOurBack) {
    // Needs holds only a manifest, so the data loaded in SetUp still fits this selection and is
    // not read again.
    switches({"Alpha", "Needs"});
    Mods::markApplied();
    startZoo();
    World* world = gameWorld;
    // Another program drops Alpha from the file.
    testkit::writeFile(shell.dir / "mods.cfg", "folder=" + mods.string() + "\r\nloadMods=1\r\nenabled=Needs\r\n");

    LogCapture log;
    EXPECT_FALSE(applyLiveMods(&resources));
    EXPECT_TRUE(log.contains("[Mods] switch blocked: Required by Needs Alpha. Switch that mod off first."));
    EXPECT_EQ(gameWorld, world);
    EXPECT_EQ(currentHud->statusText, "Required by Needs Alpha. Switch that mod off first.");
    // The refusal also repairs the file: Alpha is back in it beside Needs.
    EXPECT_EQ(Mods::readSwitches().enabled, (std::set<std::string>{"Alpha", "Needs"}));
}

TEST_F(LiveSwitch, AtTheMainMenuTheMenuIsBuiltAgainWithoutACheckpoint) {
    // A World without a HUD or a started game, as startZoo is not called; there is no zoo to
    // preserve.
    gameWorld = new World(&resources);
    LogCapture log;
    ASSERT_EQ(run({"mods", "off", "Alpha"}), "Switch changed.");
    EXPECT_TRUE(applyLiveMods(&resources));
    EXPECT_TRUE(log.contains("[Mods] live switch applied; zoo preserved, no process restart"));
    EXPECT_EQ(screenState, ScreenState::Menu);
    EXPECT_NE(currentLayout, nullptr);
    EXPECT_NE(gameWorld, nullptr);
    EXPECT_NE(optionsWindow, nullptr);
    // Stricter than sessionsEmpty(): the folder must not even have been created.
    EXPECT_FALSE(fs::exists(sessions()));
}

} // namespace

} // namespace kx1
