// A scenario whose map carries a saved zoo: the zoo's state is imported, the scenario's resets restart its
// clock, and a zoo that cannot be put back leaves the game to go on with the map as loaded.

#include "../animals/AnimalFixtures.h"
#include "../save/SaveImportFixture.h"
#include "GameStartGuard.h"
#include "TestFiles.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveImport.h"
#include "shell/GameStart.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::LogCapture;

struct ScenarioZoo {
    ScenarioZoo() {
        const std::filesystem::path root = game.dir / "game";
        std::filesystem::create_directories(root / "scenario" / "imp");
        std::filesystem::create_directories(root / "scenario" / "bad");
        testkit::writeFile(root / "scenario" / "imp" / "imp.scn", "[start]\nreset=1\nsetcash=500\n");
        testkit::writeFile(root / "scenario" / "imp" / "imp.zoo", testkit::zooFile(importtest::savedZoo()));
        testkit::ZooArchiveSpec bad = importtest::savedZoo();
        bad.entities.push_back(importtest::entity("fences", "nosuchfence", "f", 0.5, 1, 900));
        testkit::writeFile(root / "scenario" / "bad" / "bad.scn", "[start]\nresetguests=0\n");
        testkit::writeFile(root / "scenario" / "bad" / "bad.zoo", testkit::zooFile(bad));
        forgetLooseFiles();
        saved = gameWorld;
        gameWorld = &world;
    }
    ~ScenarioZoo() {
        destroyHud();
        gameWorld = saved;
        activeGoals = nullptr;
    }
    bool start(const std::string& file) {
        ScenarioManager::Scenario entry;
        entry.file = file;
        return startScenario(&game.resources, entry);
    }
    testkit::GameStartGuard guard;
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    World* saved = nullptr;
};

TEST(ScenarioImport, ResetRestartsTheClockAndTheTimers) {
    ScenarioZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    LogCapture log;
    ASSERT_TRUE(zoo.start("scenario/imp/imp.scn"));
    EXPECT_TRUE(log.contains("[Save] the original's saved zoo: 3 habitats named, 5 piles"));
    EXPECT_FALSE(log.contains("couldn't be put back: "));
    EXPECT_EQ(activeGoals, &goals);
    EXPECT_EQ(goals.scenarioFile(), "scenario/imp/imp.scn");
    // The saved zoo's date was 2001-03-05: the buildings count their use from that day, then the clock restarts.
    bool hut = false;
    for (const PlacedObjects::Object& o : zoo.world.objects.objects) {
        EXPECT_EQ(o.placedAt, 63) << o.typeName;
        EXPECT_EQ(o.usersTotal, 0);
        hut = hut || o.id == 500;
    }
    EXPECT_TRUE(hut);
    ASSERT_EQ(zooSim.months.size(), 1u);
    EXPECT_EQ(zooSim.months[0].month, 0);
    EXPECT_EQ(zooSim.months[0].year, 1);
    EXPECT_EQ(zooSim.months[0].amounts[12], 0);
    EXPECT_EQ(zooSim.dayCount, 0);
    EXPECT_EQ(zooSim.dayOfMonth, 0);
    EXPECT_TRUE(zooSim.importedMonthLists.empty());
    EXPECT_EQ(zooSim.cash, 500); // the scenario's cash replaces the saved one
    for (size_t type = 0; type < zoo.world.animals.types.size(); ++type)
        EXPECT_EQ(zoo.world.animals.adoptedOfType[int(type)], 0);
}

TEST(ScenarioImport, AZooThatCannotBePutBackLeavesTheMap) {
    ScenarioZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    LogCapture log;
    EXPECT_TRUE(zoo.start("scenario/bad/bad.scn"));
    EXPECT_TRUE(log.contains("[Scenario] scenario/bad/bad.scn: its zoo's units couldn't be put back: Missing content: "
                             "nosuchfence.ai. Enable its mod and try again."));
    EXPECT_EQ(goals.scenarioFile(), "scenario/bad/bad.scn");
    ASSERT_TRUE(currentHud);
    for (const Fences::Exhibit& e : zoo.world.fences.exhibits)
        EXPECT_TRUE(e.provisional); // as the map loaded them
}

} // namespace
} // namespace kx1
