// Where staff may stand and step, their routes with and without the path switches, the layered search over
// walkways, the access check of a new exhibit and a keeper's complaint.

#include "../animals/AnimalFixtures.h"
#include "../zoo/ZooFixtures.h"
#include "StaffFixtures.h"
#include "TestFiles.h"
#include "guests/Guests.h"
#include "objects/Fences.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using namespace stafftest;

// One walkway tile somewhere on the map, reached from nowhere.
struct OneWalkway : StaffWalkways {
    // With elevatedpaths on, this answer alone is enough to send findPath into the layered search.
    // Since connects is false for every edge, the walkway can never become part of a route.
    bool any() const override { return true; }
    bool at(int x, int y) const override { return x == 10 && y == 10; }
    std::pair<int, int> edgeHeights(int, int, int) const override { return {4, 4}; }
    bool connects(int, int, int) const override { return false; }
    float heightAt(int, int, float, float) const override { return 4.0f; }
};

TEST(StaffRoutes, WhereStaffMayStandAndStep) {
    SmallZoo zoo;
    const int pen = zoo.exhibit(2, 2, 4, 4); // habitat fence, gate on the lower side at (2, 5)
    ASSERT_GE(pen, 0);
    // A piece {0, x, y} stands between tiles (x - 1, y) and (x, y), and a piece {1, x, y} between
    // (x, y - 1) and (x, y). This one is crossed by the step from (7, 8) to (8, 8).
    zoo.fences.place({0, 8, 8}, Plain, 1, zoo.map);
    zoo.fences.place({0, 9, 3}, Plain, 1, zoo.map);
    // The piece is of the plain type, which staff may otherwise cross; the tank number alone turns
    // it into a barrier for canStep.
    zoo.fences.at({0, 9, 3})->tank = 5; // a tank's wall
    Fences& f = zoo.fences;
    Staff& s = zoo.staff;

    // The two gate rows make the same step and differ only in the exhibit passed in: -1 is
    // refused, while the id of the pen opens its gate.
    const struct {
        int x0, y0, x1, y1, exhibit;
        bool allowed;
        const char* what;
    } steps[] = {
        {7, 8, 8, 8, -1, true, "a plain fence"},           {8, 3, 9, 3, -1, false, "a tank wall"},
        {1, 3, 2, 3, -1, false, "a habitat fence"},        {2, 5, 2, 4, -1, false, "another exhibit's gate"},
        {2, 5, 2, 4, pen, true, "its own exhibit's gate"}, {6, 6, 7, 6, -1, true, "bare ground"},
    };
    for (const auto& c : steps)
        EXPECT_EQ(s.canStep(c.x0, c.y0, c.x1, c.y1, zoo.map, f, c.exhibit), c.allowed) << c.what;
    // Only this tile's corner is raised, not its neighbour's, so the two tiles no longer meet at
    // their shared edge. The same step was allowed as bare ground in the table above.
    zoo.map.tile(7, 6)->corner[0] = 2; // a cliff between (6, 6) and (7, 6)
    EXPECT_FALSE(s.canStep(6, 6, 7, 6, zoo.map, f, -1));

    zoo.map.tile(3, 3)->terrain = 9;
    // The grid is stored row by row, so tile (x, y) is at y * 12 + x. Index 10 * 12 + 1 is tile
    // (1, 10), the "outside the zoo" case below.
    zoo.fences.insideGrid[10 * 12 + 1] = 0;
    const struct {
        int x, y, exhibit;
        bool allowed;
        const char* what;
    } tiles[] = {
        {6, 6, -1, true, "open ground"},       {2, 2, -1, false, "inside an exhibit not its own"},
        {2, 2, pen, true, "its own exhibit"},  {3, 3, pen, false, "water in its own land exhibit"},
        {1, 10, -1, false, "outside the zoo"}, {-1, 0, -1, false, "off the map"},
    };
    for (const auto& c : tiles)
        EXPECT_EQ(s.walkable(c.x, c.y, zoo.map, f, c.exhibit), c.allowed) << c.what;

    // A helicopter base of 3 x 1 turned a quarter stands on a column; the access check takes it unturned.
    zoo.hire(HeliType, 6.5f, 8.5f).facing = 2;
    int cost = 0;
    // Turned, the base covers x 6 and y 7 to 9, so (6, 7) is blocked and (7, 8) is free.
    EXPECT_FALSE(s.walkable(6, 7, zoo.map, f, -1));
    EXPECT_TRUE(s.walkable(7, 8, zoo.map, f, -1));
    // Unturned, the same base would cover x 5 to 7 in row 8. The access check therefore meets it
    // on (7, 8), a tile walkable has just called free, and answers 3 with a cost of 1.
    EXPECT_EQ(s.accessStep(-1, 7, 8, 7, 9, zoo.map, f, cost), 3);
    EXPECT_EQ(cost, 1);
    EXPECT_EQ(s.accessStep(-1, 6, 10, 7, 10, zoo.map, f, cost), 0);
    s.heldId = s.members.back().id;
    EXPECT_TRUE(s.walkable(6, 7, zoo.map, f, -1));                 // the base lifted by the hand blocks nothing
    EXPECT_EQ(s.accessStep(pen, 8, 3, 9, 3, zoo.map, f, cost), 0); // the wall of one tank
    // The piece needs both tank and otherTank set before the access check counts it as a barrier.
    // With only one it answers 0, although canStep refuses the same step.
    zoo.fences.at({0, 9, 3})->otherTank = 6;
    EXPECT_EQ(s.accessStep(pen, 8, 3, 9, 3, zoo.map, f, cost), 1); // a wall between two tanks
    EXPECT_EQ(cost, 20);
}

TEST(StaffRoutes, TheSampleHabitatFenceStopsStaff) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    WorldMap map = animaltest::flatMap(8, 8);
    Fences fences;
    fences.loadTypes(&game.resources);
    // No fixture sizes the grids here: both need 8 * 8 = 64 entries, one per tile, with every tile
    // inside the zoo and none reserved.
    fences.width = fences.height = 8;
    fences.insideGrid.assign(64, 1);
    fences.reservedGrid.assign(64, 0);
    fences.place({0, 3, 3}, fences.typeIndex("samplefence"), 1, map);
    fences.place({0, 3, 5}, fences.typeIndex("samplezoowall"), 1, map);
    // Unlike SmallZoo, this test sets no habitatFenceHook, so which fences stop staff has to
    // follow from the loaded types.
    Staff staff;
    staff.loadTypes(&game.resources);
    EXPECT_FALSE(staff.canStep(2, 3, 3, 3, map, fences, -1));
    EXPECT_FALSE(staff.canStep(2, 5, 3, 5, map, fences, -1)); // the zoo wall is a habitat fence too
    EXPECT_TRUE(staff.canStep(2, 4, 3, 4, map, fences, -1));
    int cost = 0;
    // The access check has its own code for the zoo wall, 4, with the same cost of 20 as a wall
    // between two tanks.
    EXPECT_EQ(staff.accessStep(-1, 2, 5, 3, 5, map, fences, cost), 4);
    EXPECT_EQ(cost, 20);
}

TEST(StaffRoutes, PathSwitchesDecideWaypointsAndCosts) {
    SmallZoo zoo;
    // A path that leaves the start, runs along row 4 and comes back up to the goal.
    for (auto [x, y] :
         {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {6, 3}, {6, 2}, {6, 1}})
        zoo.map.setPath(x, y, "gravel");
    // Nothing moves the member between the blocks below, so each search starts again from tile (1,
    // 1).
    Staff::Member& m = zoo.hire(KeeperType, 1.5f, 1.5f);
    // Row 4 is touched only by the way round, since the straight way from (1, 1) to (6, 1) stays
    // in row 1. One tile there is enough to tell the two apart.
    auto viaPath = [&] {
        for (const Staff::Tile& t : m.routeTiles)
            if (t.y == 4)
                return true;
        return false;
    };
    {
        RouteSwitches off(false, false, false);
        ASSERT_TRUE(zoo.staff.findPath(m, 6, 1, zoo.map, zoo.fences, 6.3f, 1.7f));
        // Before the goal the straight way has four tiles off the path, the way round ten on it.
        // Counting 1 for a path tile, that is 4 * 2 = 8 against 10 here, but 4 * 6 = 24 against 10
        // with staffpaths on.
        EXPECT_FALSE(viaPath()); // off paths a tile costs 2: the straight way is cheaper
        // The start tile gets no waypoint: tiles 2 to 6 give five points. The first four are tile
        // centres, and the last is the exact point asked for.
        ASSERT_EQ(m.route.size(), 5u);
        for (size_t i = 0; i + 1 < m.route.size(); ++i) {
            EXPECT_FLOAT_EQ(m.route[i].x, 2.5f + float(i));
            EXPECT_FLOAT_EQ(m.route[i].y, 1.5f);
        }
        EXPECT_FLOAT_EQ(m.route.back().x, 6.3f);
        EXPECT_EQ(m.goalX, 6);
        EXPECT_TRUE(m.routeLayers.empty());
    }
    {
        RouteSwitches on(true, false, false);
        ASSERT_TRUE(zoo.staff.findPath(m, 6, 1, zoo.map, zoo.fences, 6.5f, 1.5f));
        EXPECT_TRUE(viaPath()); // 6 a tile off paths: the path round is cheaper
        ASSERT_TRUE(zoo.staff.findPath(m, 1, 8, zoo.map, zoo.fences, 1.5f, 8.5f));
        for (size_t i = 0; i + 1 < m.route.size(); ++i) {
            // routeTiles begins with the start tile and route does not, so waypoint i belongs to
            // tile i + 1. The loop stops before the last waypoint, which is the goal point itself.
            const Staff::Tile t = m.routeTiles[i + 1];
            if (zoo.map.pathAt(t.x, t.y) >= 0)
                continue;
            // Off paths a waypoint stays within 0.1 of the tile's centre. Waypoints on path tiles
            // were skipped above and are not held to this.
            EXPECT_GE(m.route[i].x - float(t.x), 0.4f);
            EXPECT_LE(m.route[i].x - float(t.x), 0.6f);
            EXPECT_GE(m.route[i].y - float(t.y), 0.4f);
            EXPECT_LE(m.route[i].y - float(t.y), 0.6f);
        }
    }
    {
        // Straightened legs keep the point where the path meets open ground.
        RouteSwitches smooth(true, true, false);
        ASSERT_TRUE(zoo.staff.findPath(m, 1, 8, zoo.map, zoo.fences, 1.5f, 8.5f));
        EXPECT_LT(m.route.size(), m.routeTiles.size() - 1);
        // The way from (1, 1) to (1, 8) runs straight down one column, so plain straightening
        // would drop every point between. The centre of (1, 4), the last path tile, has to
        // survive.
        bool transition = false;
        for (const Staff::Point& p : m.route)
            transition = transition || (p.x == 1.5f && p.y == 4.5f);
        EXPECT_TRUE(transition);
    }
}

TEST(StaffRoutes, OwnTileNoRouteAndTheLayeredSearch) {
    SmallZoo zoo;
    RouteSwitches switches(true, false, true);
    zoo.exhibit(2, 2, 4, 4);
    Staff::Member& m = zoo.hire(KeeperType, 7.5f, 7.5f);
    // A goal on the member's own tile still gives a route: just the exact point, with that one
    // tile in routeTiles.
    ASSERT_TRUE(zoo.staff.findPath(m, 7, 7, zoo.map, zoo.fences, 7.2f, 7.7f));
    ASSERT_EQ(m.route.size(), 1u);
    EXPECT_FLOAT_EQ(m.route[0].x, 7.2f);
    EXPECT_EQ(m.routeTiles.size(), 1u);

    // The line ends with what the member is doing: its status text, naming its place.
    zootest::ZooGame game({{"none.txt", "-"}}, {{10303, u"Off to %s"}});
    zoo.staff.resources = &game.resources();
    m.statusText = 10303;
    m.placeName = "Pen1";
    zoo.staff.showPaths = true;
    testkit::LogCapture log;
    EXPECT_FALSE(zoo.staff.findPath(m, 3, 3, zoo.map, zoo.fences, 3.5f, 3.5f));
    EXPECT_TRUE(log.contains("[Path] Sam1: 7,7 -> 3,3  NO ROUTE  (Off to Pen1)"));
    EXPECT_EQ(m.route.size(), 1u); // the old route stays
    // The failed search must leave the goal alone as well, so that it still matches the route that
    // was kept.
    EXPECT_EQ(m.goalX, 7);

    // One walkway anywhere: every route takes the layered search, which gives each point its layer.
    OneWalkway walkway;
    zoo.staff.walkways = &walkway;
    ASSERT_TRUE(zoo.staff.findPath(m, 9, 7, zoo.map, zoo.fences, 9.5f, 7.5f));
    EXPECT_EQ(m.routeLayers.size(), m.route.size());
    EXPECT_TRUE(log.contains("on walkways"));
    // Changed directly in mid-test; the RouteSwitches object above still puts back the value from
    // before the test.
    ExtraFlags::elevatedpaths = false;
    ASSERT_TRUE(zoo.staff.findPath(m, 9, 7, zoo.map, zoo.fences, 9.5f, 7.5f));
    // The flat search has to empty the layers left by the layered one, or they would no longer
    // match the new route's points.
    EXPECT_TRUE(m.routeLayers.empty());
    m.layer = 1;
    m.x = 10.5f;
    m.y = 10.5f;
    m.elevation = 2;
    // On layer 1 above the walkway tile, the height comes from the walkway's 4.0 and not from the
    // member's own elevation of 2.
    EXPECT_FLOAT_EQ(zoo.staff.height(m, zoo.map), 4.0f);
}

TEST(StaffRoutes, AccessMessagesAndComplaints) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    const struct {
        const char* what;
        int answer;
        const char* text;
    } cases[] = {
        {"open", 0, nullptr},
        {"occupied", 11001, "The way into Pen1 is blocked."},
        {"water", 11000, "Keepers cannot get into Pen1."},
    };
    for (const auto& c : cases) {
        // Each case builds a zoo of its own, so neither the blocked ring nor the messages carry
        // over to the next.
        SmallZoo zoo;
        Guests guests;
        guests.entranceX = 10;
        guests.entranceY = 10;
        WorldIndex index;
        index.build(zoo.map, {}, {}, nullptr);
        index.clearUnits();
        zoo.staff.resources = &game.resources;
        zoo.staff.guests = &guests;
        zoo.staff.index = &index;
        const int pen = zoo.exhibit(3, 3, 4, 4);
        ASSERT_GE(pen, 0);
        // The tiles from 2 to 5 on both axes are the pen's four and a ring of twelve round them,
        // which includes (3, 5) outside the gate. Closing the ring cuts the pen off from the
        // entrance at (10, 10).
        for (int y = 2; y <= 5; ++y)
            for (int x = 2; x <= 5; ++x) {
                if (zoo.fences.exhibitAt(x, y) >= 0)
                    continue;
                if (std::string(c.what) == "occupied")
                    index.fillBlock(x, y, 1, 1, WorldIndex::Object);
                else if (std::string(c.what) == "water")
                    zoo.map.tile(x, y)->terrain = 9;
            }
        testkit::LogCapture log;
        EXPECT_EQ(zoo.staff.exhibitAccess(pen, zoo.map, zoo.fences), c.answer) << c.what;
        EXPECT_TRUE(log.contains("[Staff] access check of Pen1: code")) << c.what;
        if (c.text) {
            ASSERT_EQ(zoo.staff.messages.size(), 1u) << c.what;
            EXPECT_EQ(zoo.staff.messages[0].text, c.text);
            EXPECT_EQ(zoo.staff.messages[0].kind, 5);
            // The message concerns the exhibit and no single member, hence -1; the complaint at
            // the end of this test carries the member's id instead.
            EXPECT_EQ(zoo.staff.messages[0].subject, -1);
        } else {
            EXPECT_TRUE(zoo.staff.messages.empty());
        }
    }

    SmallZoo zoo;
    zoo.staff.resources = &game.resources;
    const Staff::Member& m = zoo.hire(KeeperType, 1.5f, 1.5f);
    // The flag picks the message: true gives the same text as the access check, false one that
    // names the member.
    zoo.staff.pathTrouble(m, "Pen7", true);
    zoo.staff.pathTrouble(m, "Pen7", false);
    ASSERT_EQ(zoo.staff.messages.size(), 2u);
    EXPECT_EQ(zoo.staff.messages[0].text, "The way into Pen7 is blocked.");
    EXPECT_EQ(zoo.staff.messages[1].text, "Sam1 is in trouble: it cannot reach Pen7.");
    EXPECT_EQ(zoo.staff.messages[1].kind, 2);
    EXPECT_EQ(zoo.staff.messages[1].subject, m.id);
}

} // namespace
} // namespace kx1
