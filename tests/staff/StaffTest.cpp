// The staff system's members and their step: speeds, held and performing members, the walk with its snap
// and push-aside, the occupancy index, playing sets, compost, the monthly cost and clearing.

#include "StaffFixtures.h"
#include "objects/PlacedObjects.h"
#include "zoo/Economy.h"
#include "zoo/RenameCheats.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace kx1 {
namespace {

using namespace stafftest;

TEST(Staff, TileSpeedByRule) {
    SmallZoo zoo;
    Staff::Type& keeper = zoo.staff.types[KeeperType];
    // The id is set before the table, whose first row still expects the plain walking speed; it
    // matters for the cheat case further down.
    keeper.nameId = 9551;
    Staff::Member& m = zoo.hire(KeeperType, 1.5f, 1.5f);
    // The factor multiplies the rate before it becomes a speed: 2 * 33 = 66 at the slow rate and 3
    // * 66 = 198 at the fast one. A fleeing member with a fleeRate of -1 uses the fast rate, 66;
    // otherwise its own rate counts, as with 80.
    const struct {
        int factor;
        int fleeRate;
        bool fleeing, fast;
        float speed;
    } cases[] = {
        {1, -1, false, false, keeper.walkSpeed},  {2, -1, false, false, speedFromRate(66)},
        {1, -1, true, false, speedFromRate(66)},  {1, 80, true, false, speedFromRate(80)},
        {3, -1, false, true, speedFromRate(198)},
    };
    for (const auto& c : cases) {
        m.speedFactor = c.factor;
        keeper.fleeRate = c.fleeRate;
        EXPECT_FLOAT_EQ(zoo.staff.tileSpeed(m, c.fleeing, c.fast), c.speed) << c.factor << " " << c.fleeRate;
    }

    // The cheat doubles a scientist's factor.
    keeper.fleeRate = -1;
    m.speedFactor = 1;
    // The flags outlive this test, so the old value is kept and put back. The check between uses
    // EXPECT, not ASSERT, because a failing ASSERT would return before the restore.
    uint8_t saved = RenameCheats::flags().fastScientists;
    RenameCheats::flags().fastScientists = 1;
    EXPECT_FLOAT_EQ(zoo.staff.tileSpeed(m, false, false), speedFromRate(66));
    RenameCheats::flags().fastScientists = saved;

    // Rates clamped at their largest still give a finite speed, however large the factor.
    keeper.fastRate = INT32_MAX;
    // Multiplied as 32-bit integers, the rate and the factor would overflow, so the result has to
    // stay finite and large.
    m.speedFactor = INT32_MAX;
    const float huge = zoo.staff.tileSpeed(m, false, true);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_GT(huge, 1e9f);
}

TEST(Staff, HeldAndPerformingMembersDoNotWalk) {
    SmallZoo zoo;
    RouteSwitches switches(true, false, false);
    Staff::Member& walker = zoo.hire(KeeperType, 1.5f, 1.5f);
    walker.route = {{6.5f, 1.5f}};
    Staff::Member& performer = zoo.hire(KeeperType, 1.5f, 3.5f);
    performer.route = {{6.5f, 3.5f}};
    // Tank 0 counts as performing, so a test for "not zero" would miss this member.
    performer.showTank = 0;
    Staff::Member& heli = zoo.hire(HeliType, 8.5f, 8.5f);
    heli.task = Staff::Catch;
    heli.animal = 7;
    heli.heliPhase = 3;
    heli.anim = "fly";
    zoo.staff.heldId = walker.id;
    zoo.staff.update(0.5f, zoo.map, zoo.fences);
    EXPECT_DOUBLE_EQ(walker.age, 0.5);
    // Being held stops the walk but not the timers: age rises by the step, and workCheck runs down
    // from 0 to -0.5.
    EXPECT_FLOAT_EQ(walker.workCheck, -0.5f);
    EXPECT_FLOAT_EQ(walker.x, 1.5f);
    EXPECT_DOUBLE_EQ(performer.age, 0.5);
    EXPECT_FLOAT_EQ(performer.x, 1.5f);
    // The performer keeps its route while it stands still.
    EXPECT_EQ(performer.route.size(), 1u);

    // A held helicopter drops its catch at once.
    zoo.staff.heldId = heli.id;
    zoo.staff.update(0.1f, zoo.map, zoo.fences);
    EXPECT_EQ(heli.task, Staff::None);
    EXPECT_EQ(heli.animal, -1);
    EXPECT_EQ(heli.heliPhase, 0);
    EXPECT_EQ(heli.anim, "idle");
    // The member let go walks on.
    EXPECT_GT(walker.x, 1.5f);
    EXPECT_NEAR(zoo.staff.clock, 0.6, 1e-6);
}

TEST(Staff, WalkSnapsOntoItsWaypointAndArrives) {
    SmallZoo zoo;
    RouteSwitches switches(true, false, false);
    Staff::Member& m = zoo.hire(KeeperType, 1.5f, 1.5f);
    // The waypoints are only 0.05 apart, so a full second of walking would carry the member past
    // both if the step did not stop at the first.
    m.route = {{1.55f, 1.5f}, {1.6f, 1.5f}};
    // This timer runs down with each step. Starting at 10, it stays above zero through both
    // updates and cannot interfere with the walk.
    m.workCheck = 10;
    zoo.staff.update(1.0f, zoo.map, zoo.fences);
    EXPECT_FLOAT_EQ(m.x, 1.55f); // one waypoint per step, never past it
    EXPECT_EQ(m.routeIndex, 1u);
    EXPECT_EQ(m.anim, "walk");
    zoo.staff.update(1.0f, zoo.map, zoo.fences);
    EXPECT_FLOAT_EQ(m.x, 1.6f);
    EXPECT_TRUE(m.route.empty());
    EXPECT_EQ(m.anim, "idle");
    EXPECT_FLOAT_EQ(m.idleTime, 2.0f);
}

TEST(Staff, PushAsideOnlyOntoWalkableTiles) {
    for (bool blocked : {false, true}) {
        SmallZoo zoo;
        RouteSwitches switches(true, false, false);
        // Index 6 * 12 + 2 is tile (2, 6), just across the line y = 6 from the walker.
        if (blocked)
            zoo.fences.insideGrid[6 * 12 + 2] = 0; // the tile the push would reach lies outside the zoo
        WorldIndex index;
        index.build(zoo.map, {}, {}, nullptr);
        index.clearUnits();
        zoo.staff.index = &index;
        // The walker stands 0.05 below the line y = 6 and the other member has a slightly smaller
        // y, so the push goes towards larger y and into the next row of tiles.
        Staff::Member& a = zoo.hire(KeeperType, 2.5f, 5.95f);
        a.route = {{8.5f, 5.95f}};
        zoo.hire(KeeperType, 2.9f, 5.9f).workCheck = 10;
        // Together with workCheck, this keeps the second member standing still for the whole
        // one-second step.
        zoo.staff.members[1].idleTime = 10;
        // The members have to be entered in the index before the update, because it was built and
        // cleared without them and the walker would find no neighbour in it.
        zoo.staff.addToGrid(index);
        zoo.staff.update(1.0f, zoo.map, zoo.fences);
        const Staff::Member& moved = zoo.staff.members[0];
        // A refused push must not stop the walk itself: x grows in both runs.
        EXPECT_GT(moved.x, 2.5f);
        if (blocked)
            EXPECT_FLOAT_EQ(moved.y, 5.95f);
        else
            EXPECT_GT(moved.y, 6.0f);
    }
}

TEST(Staff, OccupancyIndexAndPlayingSets) {
    SmallZoo zoo;
    WorldIndex index;
    index.build(zoo.map, {}, {}, nullptr);
    index.clearUnits();
    Staff::Member& keeper = zoo.hire(KeeperType, 2.5f, 2.5f);
    Staff::Member& heli = zoo.hire(HeliType, 6.5f, 8.5f);
    heli.facing = 2;
    zoo.hire(KeeperType, 4.5f, 4.5f);
    zoo.staff.heldId = zoo.staff.members[2].id;
    zoo.staff.addToGrid(index);
    EXPECT_EQ(index.unitsNear(2.5f, 2.5f, 0.5f).size(), 1u);
    EXPECT_TRUE(index.unitsNear(4.5f, 4.5f, 0.5f).empty()); // the held member
    // A base of 3 x 1 turned a quarter covers a column of three tiles.
    for (int y : {7, 8, 9})
        EXPECT_EQ(index.blockAt(6, y), WorldIndex::StaffBase) << y;
    // Unturned, the base would cover x 5 to 7 in row 8, so a free (5, 8) shows that the facing was
    // taken into account.
    EXPECT_EQ(index.blockAt(5, 8), WorldIndex::Free);

    Staff::Type& keeperType = zoo.staff.types[KeeperType];
    // The type has no set called "bfix" yet, so the single animation "fix" plays the given two
    // times and no sequence is stored.
    zoo.staff.playSet(keeper, "bfix", "fix", 2);
    EXPECT_EQ(keeper.anim, "fix");
    EXPECT_EQ(keeper.playsLeft, 2);
    EXPECT_TRUE(keeper.sequence.empty());
    keeperType.behaviours["bfix"] = {{"hammer", "", false}, {"look", "", true}, {"hammer", "", false}};
    keeper.route = {{5, 5}};
    zoo.staff.playSet(keeper, "bfix", "fix", 2);
    EXPECT_EQ(keeper.anim, "hammer");
    // With a set present, playsLeft is its number of steps, 3, and the count of 2 passed in is not
    // used. The route is dropped, so the member stays where it is while the set plays.
    EXPECT_EQ(keeper.playsLeft, 3);
    EXPECT_TRUE(keeper.route.empty());
    // Each step plays once: one second each without art.
    zoo.staff.update(1.0f, zoo.map, zoo.fences);
    EXPECT_EQ(keeper.anim, "look");
    EXPECT_TRUE(keeper.reverse);
    EXPECT_EQ(keeper.playsLeft, 2);
}

TEST(Staff, CompostMonthlyCostAndClear) {
    SmallZoo zoo;
    PlacedObjects objects;
    zoo.staff.objects = &objects;
    // The nearer object comes second in the list: from (2.5, 2.5) it is about 0.7 away and the
    // first about 9.2. Taking the first match would credit the wrong one.
    for (auto [x, y] : {std::pair{9.0f, 9.0f}, {3.0f, 3.0f}}) {
        PlacedObjects::Object o;
        o.typeName = "compost";
        o.x = x;
        o.y = y;
        o.price = 5;
        objects.objects.push_back(o);
    }
    zoo.staff.deliverCompost(2.5f, 2.5f);
    EXPECT_EQ(objects.objects[1].usersTotal, 1);
    // One delivery is booked twice: the object earns its own price of 5, and the staff total grows
    // by the amount set in the economy.
    EXPECT_DOUBLE_EQ(objects.objects[1].income, 5.0);
    EXPECT_EQ(objects.objects[0].usersTotal, 0);
    EXPECT_DOUBLE_EQ(zoo.staff.compostIncome, double(economy.cZooDooRecyclingAmount));

    EXPECT_EQ(zoo.staff.monthlyCost(), 0);
    zoo.hire(KeeperType, 1.5f, 1.5f);
    zoo.hire(MaintType, 1.5f, 1.5f);
    zoo.hire(MaintType, 1.5f, 1.5f).type = 99; // a type index no type has, as a damaged save may give
    // SmallZoo gives type i a cost of 10 * (i + 1), so the keeper adds 10 and the maintenance
    // worker 20. The member with type 99 adds nothing.
    EXPECT_EQ(zoo.staff.monthlyCost(), 30);
    zoo.staff.update(0.1f, zoo.map, zoo.fences); // the member of no type is left standing

    zoo.staff.postJob(Staff::SweepLitter, 1, 1, 4, {0, -1, -1}, false);
    zoo.staff.heldId = 2;
    zoo.staff.clear();
    EXPECT_TRUE(zoo.staff.members.empty());
    EXPECT_TRUE(zoo.staff.jobs.empty());
    EXPECT_EQ(zoo.staff.heldId, -1);
    // Clearing empties the lists but not the counters. Three members had ids 1 to 3, so the next
    // is 4, and after the one posted job the next job id is 2.
    EXPECT_EQ(zoo.hire(KeeperType, 1.5f, 1.5f).id, 4);
    EXPECT_EQ(zoo.staff.nextJobId, 2);
}

} // namespace
} // namespace kx1
