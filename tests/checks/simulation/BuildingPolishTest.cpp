// The building polish suite on the sample game's Basic Grass, section by section: the guard of a small map
// changes nothing, data without a land dinosaur and a blocked pad end the report early, the demo builds its
// live fixture with only the fixture's checks, a save made mid-flight comes back with the helicopter parked
// and leaves no file, and the stores animate with their roads laid.

#include "checks/simulation/BuildingPolish.h"

#include "../ReportLines.h"
#include "../SampleGameInPlace.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using polish::PolishRun;

struct BuildingPolish : testkit::BasicGrassWorld {};

TEST_F(BuildingPolish, ASmallMapGetsTheGuardTextAndIsLeftAlone) {
    ASSERT_TRUE(world.loadBlank(54, 80));
    ASSERT_TRUE(world.objects.add("scenery/building/bgrstnd.ai", 10.5f, 10.5f, 0));
    const int keeper =
        world.staff.hire(world.staff.typeIndex("staff/keeper.ai"), 5.5f, 5.5f, world.map, world.fences, 0);
    ASSERT_GE(keeper, 0);
    EXPECT_EQ(runBuildingPolishChecks(world, &resources, false), "Load flat Basic Grass (ff01) in the Test Zoo first.");
    EXPECT_EQ(runBuildingPolishChecks(world, &resources, true), "Load flat Basic Grass (ff01) in the Test Zoo first.");
    EXPECT_EQ(world.objects.objects.size(), 1u);
    EXPECT_EQ(world.staff.members.size(), 1u);
}

TEST_F(BuildingPolish, WithoutALandDinosaurOnlyTheFirstLineIsWritten) {
    for (Animals::Type& t : world.animals.types)
        if (t.dinosaur)
            t.prey[0].insert(9503); // every dinosaur hunts people
    EXPECT_EQ(runBuildingPolishChecks(world, &resources, false),
              "FAIL stock staff and land dinosaur definitions available\n");
}

TEST_F(BuildingPolish, ABlockedPadEndsTheReportAtTheHire) {
    // An object that came with the map stays through the reset and stands on the pad.
    ASSERT_TRUE(world.objects.add("scenery/building/bgrstnd.ai", 25.5f, 25.5f, 0));
    world.objects.objects.back().playerBuilt = false;
    world.rebuildIndex();
    const std::string text = runBuildingPolishChecks(world, &resources, false);
    const std::vector<std::string> all = testkit::reportLines(text);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "FAIL BRT hires on a clear full footprint") << text;
    EXPECT_TRUE(testkit::reportLines(text, "FAIL ").size() == 1u) << text;
    EXPECT_EQ(text.find("checks passed"), std::string::npos);
}

TEST_F(BuildingPolish, TheDemoBuildsTheLiveFixtureWithoutTheTimedChecks) {
    const std::string text = runBuildingPolishChecks(world, &resources, true);
    EXPECT_EQ(text, "PASS stock staff and land dinosaur definitions available\n"
                    "PASS BRT hires on a clear full footprint\n"
                    "PASS BRT footprint edges lie exactly on grid\n"
                    "PASS overlapping second BRT is refused\n"
                    "4/4 checks passed\n"
                    "Live fixture ready: escaped adult dinosaur, keeper, scientist, BRT and nine stores. Advance Test "
                    "Zoo time to watch.\n");
    EXPECT_EQ(world.staff.members.size(), 3u);
    ASSERT_EQ(world.animals.members.size(), 1u);
    EXPECT_TRUE(world.animals.members[0].escaped);
    EXPECT_FALSE(world.animals.members[0].tranquilised); // no time has passed
    int stores = 0;
    for (const PlacedObjects::Object& o : world.objects.objects)
        stores += o.playerBuilt;
    EXPECT_EQ(stores, 9);
    // One at each store's door; the sample's restaurant has none.
    ASSERT_EQ(world.guests.guests.size(), 8u);
    for (const Guests::Guest& g : world.guests.guests) {
        EXPECT_FLOAT_EQ(g.hunger, 90);
        EXPECT_FLOAT_EQ(g.thirst, 80);
        EXPECT_EQ(g.hungerCheck, 0);
    }
    EXPECT_EQ(world.guests.entranceX, 29);
    EXPECT_EQ(world.guests.entranceY, 35);
}

TEST_F(BuildingPolish, ASaveMadeInFlightComesBackParkedAndLeavesNoFile) {
    polish::resetFixture(world);
    {
        PolishRun run(world, &resources, false);
        run.demo = true; // the fixture without its eight seconds of staff time
        ASSERT_TRUE(polish::buildFixture(run));
        run.demo = false;
        Staff::Member* brt = world.staff.member(run.brt);
        Animals::Member* dino = world.animals.member(run.dinosaur);
        ASSERT_TRUE(brt && dino);
        brt->heliPhase = 3;
        brt->anim = "fly";
        brt->task = Staff::Catch;
        brt->animal = dino->id;
        dino->staffComing = brt->id;
        run.saveRoundTrip("in flight");
        const std::vector<std::string> out = testkit::reportLines(run.report.str(), "in flight");
        EXPECT_EQ(testkit::reportLines(run.report.str(), "PASS in flight full-file ").size(), 2u) << run.report.str();
        brt = world.staff.member(run.brt);
        ASSERT_TRUE(brt);
        EXPECT_EQ(brt->heliPhase, 0);
        EXPECT_EQ(brt->anim, "idle");
        EXPECT_EQ(brt->loopTrack, -1);
        // Two calls in the same millisecond reuse the names: each file is gone before the next is written.
        run.saveRoundTrip("again");
        run.saveRoundTrip("again");
        EXPECT_EQ(testkit::reportLines(run.report.str(), "PASS again full-file ").size(), 4u) << run.report.str();
        EXPECT_EQ(run.checks, 4 + 6); // the fixture's four and the round trips' six
    }
    std::error_code ec;
    EXPECT_TRUE(fs::is_empty(user / "tmp", ec)); // the run's scratch folder went with it
}

TEST_F(BuildingPolish, TheStoresAnimateAndEveryDoorHasItsRoadToTheGateColumn) {
    polish::resetFixture(world);
    PolishRun run(world, &resources, false);
    polish::stores(run);
    const std::string text = run.report.str();
    EXPECT_TRUE(testkit::reportLines(text, "FAIL ").empty()) << text;
    EXPECT_EQ(run.checks, 27) << text; // three lines for each of nine stores
    EXPECT_EQ(testkit::reportLines(text, "PASS pizzstnd ").size(), 3u) << text;
    int doors = 0, lowest = 33;
    for (PlacedObjects::Object& o : world.objects.objects)
        for (const auto& [x, y] : world.guests.doors(o)) {
            ++doors;
            lowest = std::max(lowest, y);
            EXPECT_GE(world.map.pathAt(x, y), 0) << o.typeName;
            EXPECT_GE(world.map.pathAt(29, y), 0) << o.typeName;
        }
    EXPECT_GE(doors, 8); // every store but the sample's restaurant has a door
    for (int y = 33; y <= lowest; ++y)
        EXPECT_GE(world.map.pathAt(29, y), 0) << y;
}

} // namespace

} // namespace kx1
