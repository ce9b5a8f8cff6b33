// The activity polish suite's sections on the sample game's Basic Grass: the whole building, gate and beacon
// run passes; faults seeded into the data (a missing animation, no buildings, no gate art, no helicopter, a
// broken outfit answer) turn only their own lines to FAIL; the refusal changes nothing; the save round trip
// writes its three lines and leaves no file; the demo's live fixture puts a specialist to work in the ladder tank.

#include "checks/simulation/ActivityPolish.h"

#include "../ReportLines.h"
#include "../SampleGameInPlace.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "assets/Animation.h"
#include "checks/HandOffSuites.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using activity::ActivityRun;

struct ActivityPolish : testkit::BasicGrassWorld {
    ActivityRun run() { return ActivityRun(world, &resources, false); }
};

TEST_F(ActivityPolish, ArtLoadedAheadMatchesAndAMissingAnimationFailsWithNoFrames) {
    ActivityRun r = run();
    activity::artLoadedAhead(r);
    activity::artLoadedAhead(r, "animals/dolphin/m/nosuch/nosuch");
    const std::vector<std::string> out = testkit::reportLines(r.report.str());
    ASSERT_EQ(out.size(), 2u);
    // Eight views of four frames.
    EXPECT_EQ(out[0], "PASS art loaded ahead on another thread matches art loaded at once (32 frames)");
    EXPECT_EQ(out[1], "FAIL art loaded ahead on another thread matches art loaded at once (0 frames)");
    EXPECT_EQ(r.checks, 2);
    EXPECT_EQ(r.failures, 1);
}

TEST_F(ActivityPolish, TheOutfitAnswerBecomesALineAndAShortOneFails) {
    ActivityRun r = run();
    activity::guestOutfits(r, "PASS outfits recolour");
    activity::guestOutfits(r, "FAIL outfits differ");
    activity::guestOutfits(r, "PASS");
    activity::guestOutfits(r, "");
    const std::vector<std::string> out = testkit::reportLines(r.report.str());
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "PASS outfits recolour");
    EXPECT_EQ(out[1], "FAIL outfits differ");
    EXPECT_EQ(out[2].rfind("FAIL ", 0), 0u);
    EXPECT_EQ(out[3].rfind("FAIL ", 0), 0u);
    EXPECT_EQ(r.failures, 3);
}

TEST_F(ActivityPolish, TheBuildingSectionPassesOnTheSampleGame) {
    activity::resetWorld(world);
    ActivityRun r = run();
    activity::buildingAnimationChecks(r);
    const std::string report = r.report.str();
    EXPECT_TRUE(testkit::reportLines(report, "FAIL ").empty()) << report;
    EXPECT_EQ(r.checks, 9) << report; // four section lines and five erupting types
    EXPECT_TRUE(testkit::reportHasLine(report, "PASS airborne frames above the first frame retain every source pixel"));
    EXPECT_TRUE(
        testkit::reportHasLine(report, "PASS scenery/other/vent1.ai automatically plays and finishes its use cycle"));
    EXPECT_TRUE(testkit::reportHasLine(report, "BUILDING icecstnd idle=1 used=2 bg=0")) << report;
    const std::vector<std::string> audit = testkit::reportLines(report, "AUDIT ");
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(testkit::reportLines(report, "BUILDING ").size(), size_t(std::stoi(audit[0].substr(6))));
    // The scratch objects were the section's own.
    EXPECT_TRUE(world.objects.objects.size() < 20);
}

TEST_F(ActivityPolish, WithoutResourcesTheCatalogueAndEruptionLinesFailAndTheSectionGoesOn) {
    ActivityRun r(world, nullptr, false);
    activity::buildingAnimationChecks(r);
    const std::string report = r.report.str();
    EXPECT_TRUE(testkit::reportHasLine(report, "PASS airborne frames above the first frame retain every source pixel"));
    EXPECT_TRUE(testkit::reportHasLine(report, "FAIL every declared catalogue building animation loads"));
    EXPECT_TRUE(testkit::reportHasLine(
        report, "FAIL every building layer advances or stays static as its original art specifies, "
                "and pauses"));
    EXPECT_TRUE(testkit::reportHasLine(report, "PASS original-map buildings retain used and background layers"));
    EXPECT_TRUE(testkit::reportHasLine(report,
                                       "AUDIT 0 drawable buildings; 0 animated idle; 0 animated used; 0 backgrounds; "
                                       "0 static-only"));
    EXPECT_EQ(testkit::reportLines(report, "FAIL scenery/").size(), 5u);
}

// The audit walks every land gate of the sample: the chain-link fence's swings open over twelve frames and the
// seven gated fences of the lighting course over six, besides the one-frame gates.
TEST_F(ActivityPolish, GatesAndTheBeaconPassAndTheViewComesBack) {
    activity::resetWorld(world);
    int gates = 0, courseGates = 0, chainLinkFrames = 0;
    for (const FenceType& t : world.fences.types) {
        const Animation* art = t.gateArt[0];
        if (t.tankWall || t.zooWall || !art || art == t.fenceArt[0])
            continue;
        ++gates;
        courseGates += t.name.rfind("crs", 0) == 0 && art->maxFrames == 6;
        if (t.name == "chainlnk")
            chainLinkFrames = art->maxFrames;
    }
    EXPECT_EQ(chainLinkFrames, 12);
    EXPECT_EQ(courseGates, 7);
    const int facing = world.renderer.facing(0, -1);
    ActivityRun r = run();
    activity::landGateAndBeaconChecks(r);
    const std::string report = r.report.str();
    EXPECT_TRUE(testkit::reportLines(report, "FAIL ").empty()) << report;
    EXPECT_EQ(r.checks, 6);
    EXPECT_EQ(testkit::reportLines(report, "GATE AUDIT "),
              std::vector<std::string>{"GATE AUDIT " + std::to_string(gates) + " gate definitions"})
        << report;
    EXPECT_EQ(world.renderer.facing(0, -1), facing);
    EXPECT_FALSE(world.fences.at({1, 25, 25}));
    EXPECT_TRUE(world.staff.members.empty());
}

TEST_F(ActivityPolish, WithoutGateArtOrHelicopterOnlyThoseLinesFail) {
    activity::resetWorld(world);
    for (FenceType& t : world.fences.types)
        t.gateArt = t.fenceArt; // no type has gate art of its own
    for (Staff::Type& t : world.staff.types)
        t.path = "staff/other.ai", t.basePath.clear();
    ActivityRun r = run();
    activity::landGateAndBeaconChecks(r);
    const std::string report = r.report.str();
    EXPECT_EQ(testkit::reportLines(report, "FAIL "),
              (std::vector<std::string>{"FAIL land gates use their own animation timing in both directions",
                                        "FAIL occupied BRT base uses its original animated beacon artwork"}))
        << report;
    EXPECT_TRUE(testkit::reportHasLine(report, "GATE AUDIT 0 gate definitions"));
    EXPECT_EQ(r.checks, 5); // the rotation line of the beacon is left out
}

TEST_F(ActivityPolish, ASingleFrameGateStaysShut) {
    activity::resetWorld(world);
    // Every gate but the sample fence's one-frame gate is taken out.
    for (FenceType& t : world.fences.types)
        if (t.name != "samplefence")
            t.gateArt = t.fenceArt;
    ActivityRun r = run();
    activity::landGateAndBeaconChecks(r);
    const std::string report = r.report.str();
    EXPECT_TRUE(testkit::reportHasLine(report, "GATE AUDIT 1 gate definitions")) << report;
    EXPECT_TRUE(testkit::reportLines(report, "FAIL ").empty()) << report;
}

TEST_F(ActivityPolish, TheSaveRoundTripWritesThreeLinesAndLeavesNoFile) {
    activity::resetWorld(world);
    for (bool withGuests : {false, true}) {
        if (withGuests)
            for (int k = 0; k < 3; ++k)
                world.guests.admit(0);
        const size_t guests = world.guests.guests.size();
        ActivityRun r = run();
        r.saveRoundTrip("trip");
        const std::string report = r.report.str();
        const std::vector<std::string> out = testkit::reportLines(report);
        ASSERT_EQ(out.size(), 3u) << report;
        EXPECT_EQ(out[0], "PASS trip full-file .kx1save preserves every actor");
        const std::string units = withGuests ? "3/3" : "0/0";
        EXPECT_EQ(out[1], "PASS trip .zoo units written with their goals cleared: targets -1, a guest's path cost "
                          "cNonPathCost (0x478501, 0x43e6ff, 0x422763): " +
                              units)
            << report;
        EXPECT_EQ(out[2], "PASS trip full-file .zoo preserves every actor");
        EXPECT_EQ(world.guests.guests.size(), guests);
        EXPECT_TRUE(fs::is_empty(user / "tmp")) << "the round trip left files behind";
    }
}

TEST_F(ActivityPolish, DemoModeLeavesTheLiveFixtureAndWritesNoSummary) {
    const std::string report = runActivityPolishChecks(world, &resources, true);
    const std::string ready = activity::kLiveFixtureReady;
    ASSERT_GE(report.size(), ready.size());
    EXPECT_EQ(report.substr(report.size() - ready.size()), ready) << report;
    // the two first checks, the six tank drawing lines, the whale's note, the dolphin and the demo line
    EXPECT_EQ(testkit::reportLines(report).size(), 11u) << report;
    EXPECT_TRUE(testkit::reportHasLine(report, "PASS ladder save fixture has a real marine animal")) << report;
    EXPECT_EQ(report.find("checks passed"), std::string::npos);
    EXPECT_EQ(report.find("BUILDING "), std::string::npos);
    size_t stands = 0;
    for (const PlacedObjects::Object& o : world.objects.objects)
        stands += o.typeName == "carousal" || o.typeName == "restrant" || o.typeName == "icecstnd" ||
                  o.typeName == "bgrstnd" || o.typeName == "aviary" || o.typeName == "geyser1" ||
                  o.typeName == "geyser2";
    EXPECT_EQ(stands, 7u);
    EXPECT_EQ(world.guests.guests.size(), 16u);
    EXPECT_EQ(world.pathNameAt(46, 26), "path");
    EXPECT_EQ(world.staff.members.size(), 2u); // the helicopter and the ladder tank's specialist

    // The ladder tank's steps: its gate moved into the north wall, its water dirty, and a marine specialist
    // beside it, assigned to it, who climbs in by the ladder, cleans the water and climbs out again.
    const int tank = world.fences.exhibitAt(37, 31);
    const Fences::Exhibit* t = world.fences.exhibit(tank);
    ASSERT_TRUE(t && t->isTank);
    EXPECT_EQ(t->purity, 20);
    const Fences::Piece* gate = world.fences.at({1, 37, 30});
    EXPECT_TRUE(gate && gate->isGate);
    const int trainer = world.staff.typeIndex("staff/trainer.ai");
    int specialist = -1;
    for (const Staff::Member& m : world.staff.members)
        if (m.type == trainer)
            specialist = m.id;
    const Staff::Member* m = world.staff.member(specialist);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->exhibits, std::vector<int32_t>{tank});
    bool climbed = false, wasIn = false, out = false;
    for (int step = 0; step < 6000 && !out; ++step) {
        world.staff.update(0.05f, world.map, world.fences);
        if (!(m = world.staff.member(specialist)))
            break;
        climbed = climbed || m->climbing;
        wasIn = wasIn || m->tank == tank;
        out = wasIn && m->tank < 0 && !m->climbing && m->task == Staff::None;
    }
    EXPECT_TRUE(climbed && wasIn && out);
    t = world.fences.exhibit(tank);
    EXPECT_TRUE(t && t->purity >= 100) << (t ? t->purity : -1);
}

TEST_F(ActivityPolish, AMapTheFixturesDoNotFitIsRefusedAndLeftAsItWas) {
    struct Case {
        int w, h;
        bool exhibit;
    };
    for (const Case c : {Case{54, 72, false}, Case{72, 54, false}, Case{72, 72, true}}) {
        ASSERT_TRUE(world.loadBlank(c.w, c.h));
        ASSERT_TRUE(world.objects.add("scenery/building/icecstnd.ai", 20.5f, 20.5f, 0));
        if (c.exhibit)
            world.fences.exhibits.emplace_back();
        const size_t objects = world.objects.objects.size();
        EXPECT_EQ(runActivityPolishChecks(world, &resources, false), activity::kRefusal) << c.w << "x" << c.h;
        EXPECT_EQ(world.objects.objects.size(), objects) << "the building was cleared away";
    }
    EXPECT_TRUE(activityRefused(activity::kRefusal));
    EXPECT_FALSE(activityRefused(std::string("PASS x\n") + activity::kRefusal));
}

} // namespace

} // namespace kx1
