// The activity suite's tank sections on the sample game's Basic Grass: the tank and sprite drawing lines pass
// and a faulty drawing (one pixel more on the fast path, a scale left at 1) fails its own line; the specialist
// climbs every ladder side and keeps its climb across a save in the first run only; the pump's clocks and costs
// come back from both save formats; the show tank forms one portal, and none without its wall type.

#include "../ReportLines.h"
#include "../SampleGameInPlace.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "checks/simulation/ActivityPolish.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "objects/PlacedObjects.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using activity::ActivityRun;

struct ActivityTanks : testkit::BasicGrassWorld {
    void SetUp() override {
        testkit::BasicGrassWorld::SetUp();
        activity::resetWorld(world);
    }

    ActivityRun run{world, &resources, false};
};

// Every tank and sprite drawing line passes on the sample game, the whale's fast clip path included.
TEST_F(ActivityTanks, TankAndSpriteDrawingOnTheSampleGame) {
    ASSERT_TRUE(activity::tankDrawingChecks(run));
    const std::string report = run.report.str();
    for (const char* line : {"PASS marine specialist and tank definitions available", "PASS ladder fixture tank built",
                             "PASS tank animal clip preserves parent renderer state at every zoom and rotation",
                             "WHALECLIP fast path differs at: none",
                             "PASS optimized whale clipping matches exact pixel clips at three scales, four "
                             "rotations and eight facings (#179)",
                             "PASS off-screen sprite pruning preserves pixels at four zooms, four rotations and "
                             "five view positions",
                             "PASS sprite pruning preserves the parent clip and renderer scale"})
        EXPECT_TRUE(testkit::reportHasLine(report, line)) << line << "\n" << report;
    EXPECT_EQ(run.checks, 6);
    EXPECT_EQ(run.failures, 0);
    EXPECT_TRUE(world.fences.exhibit(run.ladderTank));
    EXPECT_TRUE(world.animals.members.empty()) << "the whale stays in the tank";
}

TEST_F(ActivityTanks, AFaultyDrawingFailsItsOwnLine) {
    struct Case {
        const char* name;
        int pointAt; // the tank drawing call that paints one pixel more; -1 none
        bool tankScaleLost, objectsScaleLost;
        const char* whaleLine;
        std::vector<std::string> failing;
    };
    // The clip state loop makes 12 calls; then each view of the whale loop draws exact, then fast. Facing 2,
    // scale 1.5, turn 3 is view (2 + 1) x 12 + 4 + 3 = 43, its fast pass call 12 + 2 x 43 + 1.
    const Case cases[] = {
        {"one pixel on a fast pass",
         12 + 2 * 43 + 1,
         false,
         false,
         "WHALECLIP fast path differs at: facing 2 scale 1.5 turn 3",
         {"optimized whale clipping matches exact pixel clips at three scales, four rotations and eight facings "
          "(#179)"}},
        {"one pixel on the warm-up",
         12 + 2 * 5 + 1,
         false,
         false,
         "WHALECLIP fast path differs at: none",
         {"optimized whale clipping matches exact pixel clips at three scales, four rotations and eight facings "
          "(#179)"}},
        {"tank scale left at 1",
         -1,
         true,
         false,
         nullptr,
         {"tank animal clip preserves parent renderer state at every zoom and rotation"}},
        {"objects scale left at 1",
         -1,
         false,
         true,
         nullptr,
         {"sprite pruning preserves the parent clip and renderer scale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.loadFreeform("freeform/ff01.scn"));
        activity::resetWorld(world);
        ActivityRun r(world, &resources, false);
        int calls = 0;
        // A square that both passes draw alike, and one pixel more on the chosen call.
        r.drawTank = [&](SDL_Renderer* renderer, int) {
            SDL_SetRenderDrawColor(renderer, 40, 90, 200, 255);
            const SDL_Rect body{100, 80, 40, 20};
            RenderScale::fillRect(renderer, &body);
            if (calls++ == c.pointAt) {
                SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
                SDL_RenderDrawPoint(renderer, 300, 300);
            }
            float sx = 1, sy = 1;
            RenderScale::getScale(renderer, &sx, &sy);
            if (c.tankScaleLost && sx != 1.0f)
                RenderScale::setScale(renderer, 1, 1);
        };
        r.drawObjects = [&](SDL_Renderer* renderer, PlacedObjects& objects, const std::vector<Drawable>& list) {
            objects.draw(renderer, world.renderer, world.map, list, {});
            if (c.objectsScaleLost)
                RenderScale::state(renderer).current.scaleX = RenderScale::state(renderer).current.scaleY = 1;
        };
        ASSERT_TRUE(activity::tankDrawingChecks(r));
        const std::string report = r.report.str();
        if (c.whaleLine) {
            EXPECT_TRUE(testkit::reportHasLine(report, c.whaleLine)) << report;
        }
        EXPECT_EQ(testkit::reportLines(report, "FAIL ").size(), c.failing.size()) << report;
        for (const std::string& line : c.failing)
            EXPECT_TRUE(testkit::reportHasLine(report, "FAIL " + line)) << report;
    }
}

TEST_F(ActivityTanks, WithoutTheTankWallTheSuiteStopsWithNoSummary) {
    for (FenceType& t : world.fences.types)
        if (t.name == "atltank")
            t.name = t.key = "gone";
    EXPECT_FALSE(activity::tankDrawingChecks(run));
    EXPECT_EQ(run.report.str(), "FAIL marine specialist and tank definitions available\n");
}

TEST_F(ActivityTanks, TheSpecialistClimbsEverySideAndKeepsItsClimbAcrossSavesInTheFirstRunOnly) {
    ASSERT_TRUE(activity::tankDrawingChecks(run));
    activity::ladderSaveFixture(run);
    const size_t before = run.report.str().size();
    activity::ladderChecks(run);
    const std::string report = run.report.str().substr(before);
    // A save keeps the climb with its end points, so the reloaded first run still faces its ladder.
    EXPECT_EQ(testkit::reportLines(report, "FAIL "), std::vector<std::string>{}) << report;
    const std::vector<std::string> kept =
        testkit::reportLines(report, "PASS an interrupted specialist keeps its climb across a save (#285, 0x454aaf)");
    EXPECT_GE(kept.size(), 4u) << report; // one per climbing phase: in, the dives and out
    // Every phase line, and each save's own three, come before the first run's verdicts.
    const size_t firstVerdict = report.find("PASS male side 0 completes");
    ASSERT_NE(firstVerdict, std::string::npos) << report;
    EXPECT_EQ(report.find("#285", firstVerdict), std::string::npos) << report;
    EXPECT_EQ(testkit::reportLines(report, "PASS specialist ladder phase ").size(), 3 * kept.size()) << report;
    for (const char* sex : {"male", "female"})
        for (int n = 0; n < 4; ++n)
            for (const char* what :
                 {" completes entry, submerged work and exit", " faces the ladder on ascent and descent",
                  " plays ascent forward and descent backward", " pauses during climbing"})
                EXPECT_TRUE(
                    testkit::reportHasLine(report, "PASS " + std::string(sex) + " side " + std::to_string(n) + what))
                    << sex << n << what;
}

TEST_F(ActivityTanks, ThePumpIsSeenToFirstAndKeepsItsClocksAcrossBothSaves) {
    ASSERT_TRUE(activity::tankDrawingChecks(run));
    activity::ladderSaveFixture(run);
    const size_t before = run.report.str().size();
    activity::pumpChecks(run);
    const std::string report = run.report.str().substr(before);
    EXPECT_EQ(testkit::reportLines(report, "FAIL ").size(), 0u) << report;
    for (const char* line : {"PASS maintenance save fixture has a real pump",
                             "PASS a broken pump is seen to before litter at the worker's feet (0x439cd0, 0x615c29)",
                             "PASS maintenance servicing pump full-file .zoo preserves every actor",
                             "PASS pump clocks and costs survive both save formats",
                             "PASS maintenance resumes after reload and repairs the pump"})
        EXPECT_TRUE(testkit::reportHasLine(report, line)) << line << "\n" << report;
    EXPECT_TRUE(world.staff.members.empty());
}

TEST_F(ActivityTanks, TheShowTankFormsOnePortalAndNoneWithoutItsWallType) {
    for (bool withWall : {true, false}) {
        SCOPED_TRACE(withWall ? "with the show tank wall" : "without it");
        ASSERT_TRUE(world.loadFreeform("freeform/ff01.scn"));
        activity::resetWorld(world);
        ActivityRun r(world, &resources, false);
        ASSERT_TRUE(activity::tankDrawingChecks(r));
        if (!withWall)
            for (FenceType& t : world.fences.types)
                if (t.name == "tankwal3")
                    t.name = t.key = "gone";
        const size_t before = r.report.str().size();
        activity::portalChecks(r);
        const std::string verdict = withWall ? "PASS " : "FAIL ";
        const std::vector<std::string> out = testkit::reportLines(r.report.str().substr(before));
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0], verdict + "adjacent home and show tanks form a marine portal");
        EXPECT_EQ(out[1], verdict + "marine portal opens and closes at its original frame timing");
        EXPECT_EQ(out[2], verdict + "marine portal holds its fully open and closed frames");
    }
}

} // namespace

} // namespace kx1
