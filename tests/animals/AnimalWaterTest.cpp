// The tick's moves: fleeing, picking prey, play chases, drinking, water moves and loose man-eaters.

#include "BehaviourFixtures.h"
#include "animals/Animals.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;
using animaltest::tileAt;

// Calls huntTick, waterTick and guestHuntTick by hand on tiny zoos and checks the target, route
// and timers they leave on an animal. Prey and Hunter are indices into animals.types, and HuntZoo
// sets up those two species on top of BehaviourZoo. Time stands still unless a test sets
// animals.now. A countdown of 1 makes a move due in the next tick, while 100 keeps it out of the
// way. Tests that add several animals hold on to ids or look the animal up again, because adding
// one may move the others in memory.
enum { Prey, Hunter };

// A zoo of two species: the hunter lists the prey's name id for both sexes.
struct HuntZoo : BehaviourZoo {
    HuntZoo() {
        animals.types.resize(2);
        animals.types[Prey].nameId = 20;
        // The hunter starts as a copy of the prey's type, so later changes to one do not reach the
        // other. Its own name id of 30 is not in its list, so hunters do not hunt each other.
        animals.types[Hunter] = animals.types[Prey];
        animals.types[Hunter].file = "animals/hunter/hunter.ai";
        animals.types[Hunter].nameId = 30;
        animals.types[Hunter].prey[0] = {20};
        animals.types[Hunter].prey[1] = {20};
    }
    // The returned reference is meant for use before the next add; keep the id for anything later.
    Animals::Member& addOf(int type, float x, float y) {
        Animals::Member& m = add(x, y);
        m.type = type;
        return m;
    }
    void huntTick(int id) { animals.huntTick(*animals.member(id), map, fences); }
};

TEST(AnimalWater, AHunterWithinSevenTilesMakesItFlee) {
    // The limit itself is outside: at 6.9 tiles the prey flees, at exactly 7.0 it stays. It is the
    // prey's tick that runs here, so the animal looks out for hunters itself and does not wait to
    // be picked.
    for (float d : {6.9f, 7.0f}) {
        HuntZoo zoo;
        int prey = zoo.addOf(Prey, 3.5f, 5.5f).id;
        int hunter = zoo.addOf(Hunter, 3.5f + d, 5.5f).id;
        zoo.huntTick(prey);
        const Animals::Member& p = *zoo.animals.member(prey);
        EXPECT_EQ(p.fleeingFrom, d < 7 ? hunter : -1) << d;
        if (d < 7) {
            ASSERT_FALSE(p.route.empty());
            EXPECT_LT(p.route.back().x, 3.5f); // away from the hunter
        }
    }
}

TEST(AnimalWater, PreyWithinFiveTilesOnBothAxesIsPicked) {
    // The limit holds for x and y separately. At d = 5 the prey is 5 tiles off in x and 2 in y,
    // about 5.39 in a straight line, and is still picked; 5.1 in x is too far. Here the limit
    // itself counts as inside.
    for (float d : {5.0f, 5.1f}) {
        HuntZoo zoo;
        int prey = zoo.addOf(Prey, 5.5f + d, 5.5f + 2).id;
        int hunter = zoo.addOf(Hunter, 5.5f, 5.5f).id;
        // A start time other than 0 shows that chaseTime is set from the clock when the prey is
        // picked.
        zoo.animals.now = 3;
        zoo.huntTick(hunter);
        const Animals::Member& h = *zoo.animals.member(hunter);
        EXPECT_EQ(h.target, d <= 5 ? prey : -1) << d;
        if (d <= 5) {
            EXPECT_DOUBLE_EQ(h.chaseTime, 3);
            EXPECT_FALSE(h.route.empty()); // it chases at once
        }
    }
    // A baby predator picks nothing.
    HuntZoo zoo;
    // Two tiles away, well inside the range, so only the cub's age can keep it from being picked.
    zoo.addOf(Prey, 7.5f, 5.5f);
    Animals::Member& cub = zoo.addOf(Hunter, 5.5f, 5.5f);
    cub.baby = true;
    zoo.huntTick(cub.id);
    EXPECT_EQ(zoo.animals.members[1].target, -1);
}

TEST(AnimalWater, AGameOfTagEndsAfterTenSecondsAPreyChaseDoesNot) {
    for (bool tag : {true, false}) {
        HuntZoo zoo;
        int prey = zoo.addOf(Prey, 9.5f, 5.5f).id;
        Animals::Member& h = zoo.addOf(Hunter, 5.5f, 5.5f);
        int hunter = h.id;
        // Keeps the hunter from looking for new prey in these ticks; otherwise it could pick the
        // same animal again and hide that the game had ended.
        h.huntCountdown = 100;
        h.target = prey;
        h.playChase = tag;
        h.chaseTime = 0;
        // Exactly ten seconds after chaseTime the game still goes on; at 10.5 it is over. A real
        // chase has no such limit and keeps its target.
        zoo.animals.now = 10;
        zoo.huntTick(hunter);
        EXPECT_EQ(zoo.animals.member(hunter)->target, prey) << tag;
        zoo.animals.now = 10.5;
        zoo.huntTick(hunter);
        EXPECT_EQ(zoo.animals.member(hunter)->target, tag ? -1 : prey) << tag;
    }
}

TEST(AnimalWater, PreAttackersStandOffWithinThreeTiles) {
    HuntZoo zoo;
    // Both species need the flag, and the animals stand two tiles apart. The hunter's single tick
    // then puts both of them into the fight, not just the one that was ticked.
    zoo.animals.types[Prey].cpreattack = zoo.animals.types[Hunter].cpreattack = true;
    zoo.lines("bpreattack", {"fPlay(stand)"});
    zoo.lines("bdefense", {"fPlay(stand)"});
    // The sets were written into the prey's table before the copy; give the hunter its own too.
    zoo.animals.types[Hunter].behaviourSets = zoo.animals.types[Prey].behaviourSets;
    int prey = zoo.addOf(Prey, 7.5f, 5.5f).id;
    int hunter = zoo.addOf(Hunter, 5.5f, 5.5f).id;
    zoo.huntTick(hunter);
    const Animals::Member& h = *zoo.animals.member(hunter);
    EXPECT_EQ(h.target, prey);
    EXPECT_TRUE(h.standOffDone);
    EXPECT_TRUE(zoo.animals.inFight(h));
    EXPECT_TRUE(zoo.animals.inFight(*zoo.animals.member(prey)));
}

TEST(AnimalWater, DrinkOrPlayByTheDrawnNumber) {
    // With a drink chance of 5 and a chase chance of 10, r in 1..15 looks for a playmate above 5.
    int played = 0, drank = 0;
    // Numbers 1 to 5 lead to the water and 6 to 15 to a playmate, so about 40 of the 60 runs
    // should play and 20 drink. The bounds of 25 and 5 leave wide room, and the fixed seeds make
    // the result repeatable.
    for (int seed = 1; seed <= 60; ++seed) {
        BehaviourZoo zoo;
        zoo.animals.random.seed(static_cast<unsigned>(seed));
        zoo.type().cdrinkwaterchance = 5;
        zoo.type().cchaseanimalchance = 10;
        zoo.lines("bfindotherfood", {"fWalk(water, 0)"});
        tileAt(zoo.map, 9, 5).terrain = 9;
        Animals::Member& m = zoo.add(5.5f, 5.5f);
        m.drinkCountdown = 1;
        m.waterMoveCountdown = 100;
        zoo.add(7.5f, 5.5f);
        // Fetched again, since adding the playmate may have moved the first animal and left the
        // older reference dangling.
        Animals::Member& a = zoo.animals.members[0];
        zoo.animals.waterTick(a, zoo.map, zoo.fences);
        if (a.target >= 0) {
            ++played;
            EXPECT_TRUE(a.playChase);
        } else {
            ++drank;
            EXPECT_FLOAT_EQ(a.drinkX, 9.5f);
            // The animal stops on the land tile next to the water: from that tile's centre, 8.5,
            // it goes 0.4 towards the water to 8.9, short of the edge at 9.
            EXPECT_FLOAT_EQ(a.approachX, 8.5f + 0.4f);
            EXPECT_FLOAT_EQ(a.approachY, 5.5f);
            ASSERT_EQ(a.plan.size(), 1u);
            EXPECT_EQ(a.plan.back().set, "bfindotherfood");
        }
    }
    EXPECT_GT(played, 25);
    EXPECT_GT(drank, 5);

    // A hungry animal does neither.
    BehaviourZoo zoo;
    zoo.type().cdrinkwaterchance = 5;
    zoo.lines("bfindotherfood", {"fWalk(water, 0)"});
    tileAt(zoo.map, 9, 5).terrain = 9;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.hunger = 80;
    m.drinkCountdown = 1;
    zoo.animals.waterTick(m, zoo.map, zoo.fences);
    // A negative drinkX means that no drink is planned.
    EXPECT_LT(m.drinkX, 0);
}

TEST(AnimalWater, AnUnreachableWaterMoveKeepsTheInWaterMode) {
    BehaviourZoo zoo;
    zoo.type().cswims = true;
    // With a chance of 100 the draw cannot turn the move down, so only the route decides what
    // happens.
    zoo.type().centerwaterchance = 100;
    zoo.fences.area(1, 2, 2, 12, 12);
    tileAt(zoo.map, 12, 12).terrain = 9;
    // Fences all round the water tile: no route reaches it.
    const FenceEdge walls[] = {{0, 12, 12}, {0, 13, 12}, {1, 12, 12}, {1, 12, 13}};
    for (const FenceEdge& e : walls)
        zoo.fences.wall(e);
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.waterMoveCountdown = 1;
    m.drinkCountdown = 100;
    zoo.animals.waterTick(m, zoo.map, zoo.fences);
    // The mode changes only once a route is found. An animal switched too early would count as
    // swimming while it still stood on land.
    EXPECT_FALSE(m.inWater);
    EXPECT_TRUE(m.route.empty());

    // Reachable water: in-water mode and a walk to it.
    zoo.fences.pieces.clear();
    // Made due once more, now that the walls are gone and the same tile can be reached.
    m.waterMoveCountdown = 1;
    zoo.animals.waterTick(m, zoo.map, zoo.fences);
    EXPECT_TRUE(m.inWater);
    ASSERT_FALSE(m.route.empty());
    EXPECT_FLOAT_EQ(m.route.back().x, 12.5f);
}

TEST(AnimalWater, ALooseManEaterRunsAtTheNearestGuestForTenSeconds) {
    BehaviourZoo zoo;
    zoo.type().preysOnGuests = true;
    zoo.type().fastSpeed = 3;
    float guestX = 15.5f, guestY = 5.5f;
    // The two callbacks stand in for the guests: the search has to ask for a radius of 5 and gets
    // guest 8, who stands two tiles east of the animal.
    zoo.animals.nearestGuest = [&](float, float, float radius) {
        EXPECT_FLOAT_EQ(radius, 5);
        return 8;
    };
    zoo.animals.guestPosition = [&](int guest, float& x, float& y) {
        x = guestX;
        y = guestY;
        return guest == 8;
    };
    Animals::Member& m = zoo.add(13.5f, 5.5f, -1);
    zoo.animals.guestHuntTick(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.chasedGuest, -1); // still in its exhibit's rules: not loose
    m.escaped = true;
    // The chase starts at 100, so 110.5 is past its ten seconds. The animal then lets go, although
    // the guest has not moved and could still be reached.
    zoo.animals.now = 100;
    zoo.animals.guestHuntTick(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.chasedGuest, 8);
    EXPECT_EQ(m.moveAnimation, "run");
    EXPECT_FLOAT_EQ(m.moveSpeed, 3);
    zoo.animals.now = 110.5;
    zoo.animals.guestHuntTick(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.chasedGuest, -1);
}

} // namespace
} // namespace kx1
