// Staff walking about: along paths, toward the nearest path from open ground, idling when none is near,
// the walk about out of an exhibit by its gate, and the walk to a tile on command.

#include "StaffFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using namespace stafftest;

Staff::Tile routeEnd(const Staff::Member& m) {
    if (m.route.empty())
        return {-1, -1};
    return {int(m.route.back().x), int(m.route.back().y)};
}

TEST(StaffWalk, OnPathsTheCandidatesAreTwoOrMoreTilesAwayAndOffThemTheFirstPathReached) {
    SmallZoo zoo(40);
    RouteSwitches paths(true, false, false);
    for (int x = 3; x <= 5; ++x)
        zoo.map.setPath(x, 3, "gravel");
    Staff::Member& m = zoo.hire(MaintType, 3.5f, 3.5f);
    for (int i = 0; i < 5; ++i) {
        m.route.clear();
        m.routeIndex = 0;
        zoo.staff.wander(m, zoo.map, zoo.fences);
        EXPECT_EQ(routeEnd(m), (Staff::Tile{5, 3})); // the middle tile is never a candidate
    }

    // Off the paths: the tile that the breadth-first search reaches first, east before west.
    zoo.map.setPath(1, 10, "gravel");
    zoo.map.setPath(9, 10, "gravel");
    Staff::Member& w = zoo.hire(MaintType, 5.5f, 10.5f);
    zoo.staff.wander(w, zoo.map, zoo.fences);
    EXPECT_EQ(routeEnd(w), (Staff::Tile{9, 10}));

    // No path within 15 tiles: an idle pause of 4 s.
    Staff::Member& far = zoo.hire(MaintType, 30.5f, 30.5f);
    far.wandersLeft = 3;
    zoo.staff.wander(far, zoo.map, zoo.fences);
    EXPECT_TRUE(far.route.empty());
    EXPECT_FLOAT_EQ(far.idleTime, 4.0f);
    EXPECT_EQ(far.wandersLeft, 0);
}

TEST(StaffWalk, AWalkAboutLeavesAnExhibitByItsGate) {
    SmallZoo zoo(20);
    RouteSwitches paths(false, false, false);
    const int pen = zoo.exhibit(2, 2, 5, 5); // gate between (2, 5) and (2, 6)
    ASSERT_GE(pen, 0);
    Staff::Member& k = zoo.hire(KeeperType, 3.5f, 3.5f);
    for (int i = 0; i < 4; ++i) {
        k.x = k.y = 3.5f;
        k.route.clear();
        ASSERT_TRUE(zoo.staff.walkAbout(k, zoo.map, zoo.fences));
        EXPECT_EQ(k.inExhibit, pen);
        const Staff::Tile end = routeEnd(k);
        EXPECT_LE(std::abs(end.x - 2), 1);
        EXPECT_LE(std::abs(end.y - 6), 1);
        EXPECT_LT(zoo.fences.exhibitAt(end.x, end.y), 0);
    }
    // With staff paths off, an idle walk is a walk about; when none is found the member waits 0.067 s.
    Staff::Member& boxed = zoo.hire(MaintType, 15.5f, 15.5f);
    zoo.map.makeBlank(20, 20, 0);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            if (x != 15 || y != 15)
                zoo.map.tile(x, y)->terrain = 9; // water all round
    zoo.staff.wander(boxed, zoo.map, zoo.fences);
    EXPECT_FLOAT_EQ(boxed.idleTime, 0.067f);
    EXPECT_EQ(boxed.wandersLeft, 1);
}

TEST(StaffWalk, WalkToDropsTheTaskAndHoldsOffWork) {
    SmallZoo zoo;
    Staff::Member& m = zoo.hire(MaintType, 2.5f, 2.5f);
    m.task = Staff::SweepLitter;
    m.playsLeft = 2;
    ASSERT_TRUE(zoo.staff.walkTo(m.id, 8, 8, zoo.map, zoo.fences));
    EXPECT_EQ(m.task, Staff::None);
    EXPECT_EQ(m.playsLeft, 0);
    EXPECT_FLOAT_EQ(m.workCheck, 30.0f);
    EXPECT_FLOAT_EQ(m.route.back().x, 8.5f);
    EXPECT_FALSE(zoo.staff.walkTo(999, 8, 8, zoo.map, zoo.fences));
}

} // namespace
} // namespace kx1
