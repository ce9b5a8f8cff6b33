// Diagnostic saves and the running zoo written and read back on the sample game's small zoo: the Test Zoo's
// crowd saved and loaded, a crowd added beside a grandstand of a saved zoo, a saved game loaded in place of the
// running one through the staged load, and a damaged one refused with the research left as it was.

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "../zoo/ResearchPicks.h"
#include "GameStartGuard.h"
#include "TestFiles.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "shell/DevConsole.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/GameClock.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::LogCapture;

const std::string kMap = "freeform/samplesmall.scn";

struct SampleTestZoo : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.ok) << game.error;
        gameWorld = new World(&game.resources);
        gameWorld->mapDesignLoader = SaveGame::loadMapDesign;
        sampletest::startSmallZoo(*gameWorld);
        // A copy of the sample's hut beside the guests' entrance, where the crowd gathers.
        PlacedObjects::Object hut;
        for (const PlacedObjects::Object& o : gameWorld->objects.objects)
            if (o.entityClass == "building")
                hut = o;
        ASSERT_FALSE(hut.typeName.empty());
        hut.structure = true;
        hut.x = float(gameWorld->guests.entranceX + 1);
        hut.y = float(gameWorld->guests.entranceY);
        hut.id = 9001;
        gameWorld->objects.objects.push_back(hut);
    }
    void TearDown() override {
        destroyHud();
        delete gameWorld;
        gameWorld = nullptr;
        zooSim = ZooSim{};
    }
    std::string run(std::vector<std::string> words) { return handleCommand(words, &game.resources); }
    std::string out(const std::string& name) const { return (dir / name).string(); }

    animaltest::LoadedSampleGame game;
    testkit::GameStartGuard guard;
    testkit::TempDir dir;
};

TEST_F(SampleTestZoo, TheDiagnosticZooLoadsBackWithItsCrowd) {
    const std::string path = out("crowd.kx1save");
    ASSERT_EQ(run({"labzoosave", kMap, path, "6"}), "Saved Test Zoo diagnostic to " + path);
    ASSERT_TRUE(fs::is_regular_file(path));
    const std::vector<Guests::Guest> placed = gameWorld->guests.guests;
    ASSERT_EQ(placed.size(), 6u);
    // Nothing but the file itself stays in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    EXPECT_EQ(SaveGame::readScenarioOf(path), kMap);
    World copy(&game.resources);
    copy.mapDesignLoader = SaveGame::loadMapDesign;
    ASSERT_TRUE(copy.loadFreeform(kMap));
    ZooSim books;
    UiGameScreen screen(&game.resources);
    ASSERT_TRUE(SaveGame::load(path, &copy, &books, &screen)) << SaveGame::lastError();
    EXPECT_EQ(books.cash, 1000000);
    ASSERT_EQ(copy.guests.guests.size(), placed.size());
    for (size_t k = 0; k < placed.size(); ++k) {
        EXPECT_FLOAT_EQ(copy.guests.guests[k].x, placed[k].x) << k;
        EXPECT_FLOAT_EQ(copy.guests.guests[k].y, placed[k].y) << k;
        EXPECT_EQ(copy.guests.guests[k].hunger, placed[k].hunger) << k;
        EXPECT_EQ(copy.guests.guests[k].thirst, placed[k].thirst) << k;
    }

    // The same name again is refused and the file stays as it was.
    const std::string bytes = testkit::readFile(path);
    EXPECT_EQ(run({"labzoosave", kMap, path, "2"}), "Output already exists; choose a new diagnostic name.");
    EXPECT_EQ(testkit::readFile(path), bytes);
}

TEST_F(SampleTestZoo, ACrowdGathersBesideTheGrandstandsOfASavedZoo) {
    // The saved zoo keeps the map's gate, by which the loaded zoo finds its entrance again.
    const std::string source = out("source.kx1save");
    ASSERT_EQ(run({"labzoosave", kMap, source}), "Saved Test Zoo diagnostic to " + source);
    gameWorld->guests.clear();
    // The sample's hut doubles as a grandstand: the shows find it again when the saved zoo is read.
    const auto hut = std::find_if(gameWorld->objects.objects.begin(), gameWorld->objects.objects.end(),
                                  [](const PlacedObjects::Object& o) { return o.id == 9001; });
    ASSERT_NE(hut, gameWorld->objects.objects.end());
    Guests::BuildingInfo info = gameWorld->guests.buildingInfo(hut->definitionPath());
    info.satisfies.insert("grandstand");
    gameWorld->guests.buildingInfos[hut->definitionPath()] = info;

    const std::string path = out("show.kx1save");
    ASSERT_EQ(run({"showcrowdsave", "5", source, path}), "Saved 5 guests beside grandstands to " + path);
    ASSERT_EQ(gameWorld->guests.guests.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const Guests::Guest& g = gameWorld->guests.guests[size_t(k)];
        EXPECT_EQ(g.animation, "stand");
        EXPECT_FLOAT_EQ(g.animTime, 1.0f + 0.15f * float(k % 7));
        EXPECT_EQ(g.hunger, 20);
        EXPECT_EQ(g.happiness, 80);
        EXPECT_EQ(g.tickMs, float(k % 20) * 50.0f);
        const float dx = g.x - 0.3f - 0.15f * float(k % 3), dy = g.y - 0.3f - 0.3f * float(k % 2);
        EXPECT_NEAR(dx, std::round(dx), 1e-4) << k;
        EXPECT_NEAR(dy, std::round(dy), 1e-4) << k;
        EXPECT_GE(gameWorld->map.pathAt(int(std::round(dx)), int(std::round(dy))), 0);
    }
    EXPECT_EQ(SaveGame::readScenarioOf(path), kMap);
    EXPECT_EQ(run({"showcrowdsave", "5", source, path}), "Output already exists; choose a new diagnostic name.");
}

TEST_F(SampleTestZoo, ASavedGameReplacesTheRunningOneThroughTheStagedLoad) {
    createHud(&game.resources, gameWorld, 50000);
    currentGameName = kMap;
    startGoals(&game.resources, kMap, false);
    for (int i = 0; i < 3; ++i)
        gameWorld->guests.admit(0);
    zooSim.cash = 2468;
    const std::string lastFile = SaveGame::lastFile();

    const std::string path = out("running.kx1save");
    LogCapture log;
    ASSERT_TRUE(saveRunningZoo(path)) << SaveGame::lastError();
    EXPECT_TRUE(log.contains("[Save] saved " + path));
    EXPECT_EQ(currentHud->statusText, "Zoo saved.");
    EXPECT_EQ(SaveGame::lastFile(), lastFile); // a path the caller gives is not remembered

    zooSim.cash = 1;
    simSpeed = 5;
    gameClock.accumulator = 0.5;
    World* old = gameWorld;
    ASSERT_TRUE(loadSavedZoo(&game.resources, path)) << SaveGame::lastError();
    EXPECT_NE(gameWorld, old);
    EXPECT_EQ(gameWorld->guests.guests.size(), 3u);
    EXPECT_EQ(zooSim.cash, 2468);
    EXPECT_EQ(currentGameName, kMap);
    EXPECT_EQ(simSpeed, 1.0f);
    EXPECT_EQ(gameClock.accumulator, 0);
    EXPECT_TRUE(clockResetRequested);
    ASSERT_TRUE(currentHud);
    EXPECT_EQ(currentHud->statusText, "Zoo loaded.");
    EXPECT_EQ(currentHud->statusColour, 0xffffffffu);
    EXPECT_TRUE(log.contains("[Save] load stage zoo activated: "));
    EXPECT_TRUE(log.contains("[Save] loaded " + path));
}

TEST_F(SampleTestZoo, ASaveWhoseMapIsMissingNamesIt) {
    createHud(&game.resources, gameWorld, 50000);
    const std::string path = out("elsewhere.kx1save");
    ASSERT_TRUE(SaveGame::save(path, *gameWorld, zooSim, *currentHud, "freeform/gone.scn"));
    World* old = gameWorld;
    UiGameScreen* hud = currentHud;
    LogCapture log;
    EXPECT_FALSE(loadSavedZoo(&game.resources, path));
    const std::string message = "Missing map: gone.scn. Enable its mod and try again.";
    EXPECT_TRUE(log.contains("[Save] load rejected: " + path + ": " + message));
    EXPECT_EQ(gameWorld, old);
    EXPECT_EQ(currentHud, hud);
    EXPECT_EQ(currentHud->statusText, message);
    // The map did not load, so nothing was decoded: the goals that saving reads are still the running ones.
    EXPECT_EQ(activeGoals, &goals);
    EXPECT_TRUE(SaveGame::save(out("after.kx1save"), *gameWorld, zooSim, *currentHud, kMap));
}

// A damaged save whose map loads is refused after the staged load has started its research afresh: the running
// zoo's research goes on exactly as before, its random picks included.
TEST_F(SampleTestZoo, ADamagedSaveLeavesTheResearchPickingAsBefore) {
    createHud(&game.resources, gameWorld, 50000);
    Research& research = Research::instance();
    const std::vector<Research::Branch> kept = research.branches;
    research.load(&game.resources, false);
    testkit::addEqualOrderBranch(research);
    const std::string path = out("damaged.kx1save");
    ASSERT_TRUE(SaveGame::save(path, *gameWorld, zooSim, *currentHud, kMap));
    const std::string bytes = testkit::readFile(path);
    testkit::writeFile(path, bytes.substr(0, bytes.size() / 2));
    ASSERT_EQ(SaveGame::readScenarioOf(path), kMap);

    testkit::restartPicks(research);
    const std::vector<int> undisturbed = testkit::nextPicks(research);
    testkit::restartPicks(research);
    EXPECT_FALSE(loadSavedZoo(&game.resources, path));
    EXPECT_EQ(testkit::nextPicks(research), undisturbed);
    research.branches = kept;
}

// A zoo started on a scenario whose map carries a saved zoo, fed by its keeper and saved, loads back from that
// save with its food pile.
TEST_F(SampleTestZoo, AScenarioZooLoadsBackFromItsOwnSaveWithItsFood) {
    delete gameWorld;
    gameWorld = new World(&game.resources);
    gameWorld->mapDesignLoader = SaveGame::loadMapDesign;
    ScenarioManager::Scenario lakeside;
    lakeside.file = "scenario/sample/lakeside.scn";
    ASSERT_TRUE(startScenario(&game.resources, lakeside));
    ASSERT_FALSE(gameWorld->fences.exhibits.empty());
    const Fences::Exhibit& pen = gameWorld->fences.exhibits.front();
    ASSERT_FALSE(pen.tiles.empty());
    const float x = float(pen.tiles.begin()->first) + 0.5f, y = float(pen.tiles.begin()->second) + 0.5f;
    ASSERT_GE(gameWorld->piles.addFood(pen.id, x, y, 1, "graschow"), 0);

    const std::string path = out("lakeside.kx1save");
    ASSERT_TRUE(saveRunningZoo(path)) << SaveGame::lastError();
    ASSERT_TRUE(loadSavedZoo(&game.resources, path)) << SaveGame::lastError();
    const auto food = std::find_if(gameWorld->piles.piles.begin(), gameWorld->piles.piles.end(),
                                   [](const Piles::Pile& p) { return p.kind == Piles::Food; });
    ASSERT_NE(food, gameWorld->piles.piles.end());
    EXPECT_EQ(food->name, "graschow");
    EXPECT_FLOAT_EQ(food->x, x);
    EXPECT_FLOAT_EQ(food->y, y);
}

// A freeform game on a custom map that is only a blank carrying its design, as the Lab saves one: the zoo built on
// it saves in either kind of file and loads back on a blank of the design's size with what was built.
TEST_F(SampleTestZoo, AZooOnABlankMapLoadsBackFromEitherKindOfSave) {
    const fs::path folder = game.dir / "game";
    fs::create_directories(folder / "maps");
    fs::create_directories(folder / "freeform");
    {
        World design(&game.resources);
        ASSERT_TRUE(design.loadBlank(24, 20));
        ASSERT_TRUE(SaveGame::saveMapDesign((folder / "maps" / "blankzoo.kx1map").string(), design, "blank"));
    }
    testkit::writeFile(folder / "freeform" / "blankzoo.scn",
                       "[freeform]\r\ntitle=Blank Zoo\r\n[start]\r\ndesign=maps/blankzoo.kx1map\r\nblank=24 20\r\n");
    forgetLooseFiles();
    ScenarioManager::FreeformMap map;
    map.file = "freeform/blankzoo.scn";
    map.title = "Blank Zoo";
    ASSERT_TRUE(startFreeform(&game.resources, map));
    ASSERT_EQ(gameWorld->map.width, 24);
    gameWorld->map.tile(5, 7)->terrain = 3;
    gameWorld->map.setPath(6, 7, "sampledirt");
    zooSim.cash = 4321;

    for (const char* name : {"blank.kx1save", "blank.zoo"}) {
        SCOPED_TRACE(name);
        const std::string path = out(name);
        ASSERT_TRUE(saveRunningZoo(path)) << SaveGame::lastError();
        EXPECT_EQ(SaveGame::readScenarioOf(path), map.file);
        zooSim.cash = 1;
        ASSERT_TRUE(loadSavedZoo(&game.resources, path)) << SaveGame::lastError();
        EXPECT_EQ(currentGameName, map.file);
        EXPECT_EQ(gameWorld->map.width, 24);
        EXPECT_EQ(gameWorld->map.height, 20);
        EXPECT_EQ(gameWorld->map.tile(5, 7)->terrain, 3);
        EXPECT_GE(gameWorld->map.pathAt(6, 7), 0);
        EXPECT_EQ(zooSim.cash, 4321);
    }
}

} // namespace

} // namespace kx1
