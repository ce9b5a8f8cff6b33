// The player's hand and guests in water: picking under the pointer, where a guest may be put down, putting it
// down on land, into a lake or a tank, making for land, the east scan, drowning men and rescued women and
// children, and the size of a lake. Small zoos built in code.

#include "../zoo/ZooFixtures.h"
#include "ZooKit.h"
#include "guests/Guests.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::ZooKit;

// Each test draws its own lakes, tanks and fences on a zoo with one footpath, then drives the hand
// with pickUp, putDown and putBack, or guests in water with inWater and waterNext. No time passes
// by itself: one waterNext call stands for one finished step, and a walk or swim is imitated by
// setting the position and clearing the route. A guest that drowns is moved far off the map, not
// erased, so references to it stay valid.
struct HandZoo {
    HandZoo() {
        kit.path(1, 5, 20, 5);
        kit.wire(guests, 1, 5);
        guests.guests.reserve(64); // the tests keep references to the guests they add
    }
    Guests::Guest& add(float x, float y, int type = 0) {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.type = type;
        g.x = x;
        g.y = y;
        g.animLength = 1000;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    // Both corners are included, and the whole rectangle must lie on the map.
    void lake(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                kit.map.tile(x, y)->terrain = 9;
    }
    // Fence pieces all round a rectangle, so that nothing swims out of it.
    void ring(int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x) {
            // A piece stands between two neighbouring tiles, one inside the rectangle and one just
            // outside, so the rectangle needs a row or column of map beyond each side.
            kit.fence(x, y0 - 1, x, y0);
            kit.fence(x, y1, x, y1 + 1);
        }
        for (int y = y0; y <= y1; ++y) {
            kit.fence(x0 - 1, y, x0, y);
            kit.fence(x1, y, x1 + 1, y);
        }
    }
    ZooKit kit;
    Guests guests;
};

// The hit box around the foot point reaches 7 pixels to either side, 26 up and 3 down, edges
// included; the probes lie on and just past these limits. Both guests share one spot, and the tie
// goes to the one added first.
TEST(GuestHand, PickingTakesTheNearestFootPointAndSkipsTheHeldGuest) {
    HandZoo zoo;
    WorldRenderer view;
    const int first = zoo.add(8.5f, 8.5f).id;
    const int second = zoo.add(8.5f, 8.5f).id;
    const WorldRenderer::Screen s = view.worldToScreen(8.5f, 8.5f, 0);
    struct Probe {
        float dx, dy;
        bool hit;
    };
    for (const Probe& p : {Probe{0, -12, true}, Probe{7, 0, true}, Probe{8, 0, false}, Probe{-7, -26, true},
                           Probe{0, -27, false}, Probe{0, 3, true}, Probe{0, 4, false}})
        EXPECT_EQ(zoo.guests.pick(s.x + p.dx, s.y + p.dy, view), p.hit ? first : -1) << p.dx << "," << p.dy;
    zoo.guests.held = first;
    EXPECT_EQ(zoo.guests.pick(s.x, s.y - 12, view), second);
    zoo.guests.guestsHidden = true;
    EXPECT_EQ(zoo.guests.pick(s.x, s.y - 12, view), -1);
}

TEST(GuestHand, PutDownRefusals) {
    HandZoo zoo;
    zoo.kit.fences.allInside = false;
    // The grid runs row by row, 24 tiles to a row, so tile (2, 2) is entry 50. It is consulted
    // only because allInside was switched off.
    zoo.kit.fences.insideGrid[size_t(2 * 24 + 2)] = 0; // (2, 2) lies outside the zoo
    zoo.kit.index.fillBlock(6, 6, 1, 1, 2);
    const int show = zoo.kit.tank(10, 10, 12, 12);
    zoo.kit.fences.exhibit(show)->isShowTank = true;
    zoo.kit.tank(15, 10, 17, 12);
    // One corner raised by 3 makes the tile too uneven. That refusal has no message, so its code
    // is 0.
    zoo.kit.map.tile(8, 2)->corner = {0, 0, 3, 0};
    struct Case {
        float x, y;
        bool may;
        int refusal;
    };
    for (const Case& c :
         {Case{2.5f, 2.5f, false, 10311}, Case{6.5f, 6.5f, false, 10555}, Case{11.5f, 11.5f, false, 10561},
          Case{8.5f, 2.5f, false, 0}, Case{16.5f, 11.5f, true, 0}, Case{4.5f, 5.5f, true, 0}, Case{-1, 3, false, 0}}) {
        // Starting from -1 shows that the code is written on each call, also when the answer is
        // yes.
        int refusal = -1;
        EXPECT_EQ(zoo.guests.canPutDown(c.x, c.y, refusal), c.may) << c.x << "," << c.y;
        EXPECT_EQ(refusal, c.refusal) << c.x << "," << c.y;
    }
}

TEST(GuestHand, PickUpRemembersTheSpotAndPutBackReturnsThere) {
    HandZoo zoo;
    // The guest stands on a blocked tile, so pickUp must judge the spot at once, and putBack must
    // return the guest there even though putting it down would be refused.
    zoo.kit.index.fillBlock(4, 5, 1, 1, 2);
    Guests::Guest& g = zoo.add(4.5f, 5.5f);
    g.route = {{9, 9}};
    g.ride = 3;
    zoo.guests.lastPutDown = g.id;
    zoo.guests.pickUp(g.id);
    EXPECT_EQ(zoo.guests.held, g.id);
    EXPECT_EQ(zoo.guests.lastPutDown, -1);
    EXPECT_FALSE(zoo.guests.heldMayPutDown);
    EXPECT_EQ(zoo.guests.heldRefusal, 10555);
    EXPECT_TRUE(g.route.empty());
    EXPECT_EQ(g.ride, 0);
    // Imitates carrying the guest, so that returning to 4.5 proves the spot was remembered.
    g.x = 12;
    zoo.guests.putBack();
    EXPECT_EQ(zoo.guests.held, -1);
    EXPECT_FLOAT_EQ(g.x, 4.5f);
    EXPECT_EQ(zoo.guests.lastPutDown, g.id);
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.animation, "stand");
    zoo.guests.putBack(); // nobody held: nothing happens
    zoo.guests.pickUp(999);
    EXPECT_EQ(zoo.guests.held, -1);
}

TEST(GuestHand, PutDownOnLandIntoATankIntoAMoatAndIntoALake) {
    HandZoo zoo;
    const int moat = zoo.kit.exhibit(3, 10, 6, 13);
    zoo.lake(3, 10, 4, 10);
    zoo.kit.tank(10, 10, 12, 12);
    zoo.lake(15, 10, 20, 15);
    Guests::Guest& g = zoo.add(2.5f, 5.5f);
    // Leftovers of an earlier visit and errand, which being put down has to clear.
    g.leaving = true;
    g.building = 4;
    g.errand = "food";
    g.task = 127;

    // Water inside an exhibit or tank sets the water flag but leaves the guest in state 1. Only
    // the open lake further down starts the making for land, with state 7 and task 131.
    zoo.guests.putDown(g.id, 3.5f, 10.5f);
    EXPECT_EQ(zoo.kit.fences.exhibitAt(3, 10), moat);
    EXPECT_TRUE(g.inWaterFlag);
    EXPECT_EQ(g.state, 1);
    EXPECT_TRUE(g.justDone);
    EXPECT_EQ(g.building, -1);
    EXPECT_TRUE(g.errand.empty());
    EXPECT_EQ(g.task, 0);

    zoo.guests.putDown(g.id, 11.5f, 11.5f);
    EXPECT_TRUE(g.inWaterFlag);
    EXPECT_EQ(g.state, 1);

    zoo.guests.putDown(g.id, 5.5f, 5.5f);
    EXPECT_FALSE(g.inWaterFlag);

    zoo.guests.putDown(g.id, 17.5f, 12.5f);
    EXPECT_EQ(g.state, 7);
    EXPECT_EQ(g.task, 131);
    EXPECT_FALSE(g.leaving);
    EXPECT_EQ(g.lastThought, 10568);
    // The number of tries is drawn at random from 2 to 4, so only the range can be checked.
    EXPECT_GE(g.landTries, 2);
    EXPECT_LE(g.landTries, 4);
    EXPECT_EQ(g.animLength, 0);
    // The next water step finds the shore within reach.
    zoo.guests.waterNext(g);
    EXPECT_EQ(g.state, 7);
    ASSERT_FALSE(g.route.empty());
    const Guests::Point end = g.route.back();
    EXPECT_FALSE(zoo.kit.map.isWater(int(end.x), int(end.y)));
}

TEST(GuestWater, LakeSizesAreCountedToAHundred) {
    HandZoo zoo;
    // 15 columns by 10 rows make 150 tiles, but counting stops at 100.
    zoo.lake(2, 8, 16, 17); // 150 tiles
    zoo.lake(20, 20, 21, 20);
    const int moat = zoo.kit.exhibit(2, 20, 4, 22);
    zoo.lake(2, 20, 4, 22);
    EXPECT_EQ(moat, zoo.kit.fences.exhibitAt(3, 21));
    EXPECT_EQ(zoo.guests.waterSize(5, 9), 100);
    EXPECT_EQ(zoo.guests.waterSize(20, 20), 2);
    EXPECT_EQ(zoo.guests.waterSize(3, 21), 0); // inside an exhibit: no lake
    EXPECT_EQ(zoo.guests.waterSize(0, 0), 0);
    EXPECT_EQ(zoo.guests.waterSize(-3, 50), 0);
}

TEST(GuestWater, LandFarOffIsFoundByTheEastScan) {
    HandZoo zoo;
    // The nearest shore, north or south, is 10 tiles off and out of reach of the short search. The
    // scan then goes east along row 11 and meets land at x = 17; the end point may lie up to 0.2
    // from that tile's middle.
    zoo.lake(0, 2, 16, 20);
    Guests::Guest& g = zoo.add(6.5f, 11.5f);
    zoo.guests.inWater(g);
    zoo.guests.waterNext(g);
    ASSERT_FALSE(g.route.empty());
    EXPECT_GE(g.route.back().x, 17.3f);
    EXPECT_LE(g.route.back().x, 17.7f);
    EXPECT_EQ(int(g.route.back().y), 11);
    // Reaching land ends the water step.
    g.x = g.route.back().x;
    g.y = g.route.back().y;
    g.route.clear();
    g.routeIndex = 0;
    zoo.guests.waterNext(g);
    EXPECT_EQ(g.task, 0);
    EXPECT_FALSE(g.inWaterFlag);
    EXPECT_NE(g.state, 7);
}

TEST(GuestWater, AManDrownsAndAGirlIsSetOnTheNearestLand) {
    zootest::ZooGame game({{"none.txt", "-"}}, {{10528, u"%s is drowning!"}, {10251, u"%s drowned."}});
    HandZoo zoo;
    zoo.guests.resources = &game.resources();
    zoo.lake(5, 8, 14, 17);
    // With fence all round, no swim to the shore can succeed, so each water step uses up a try.
    zoo.ring(5, 8, 14, 17);
    Guests::Guest& man = zoo.add(9.5f, 12.5f, 0);
    man.name = "Abel";
    zoo.guests.inWater(man);
    // Copied first, because the steps count landTries down while the loop runs.
    const int tries = man.landTries;
    for (int i = 0; i < tries; ++i)
        zoo.guests.waterNext(man);
    EXPECT_EQ(man.task, 132);
    EXPECT_EQ(man.setName, "bsurfdrown");
    EXPECT_EQ(man.lastThought, 10566);
    ASSERT_EQ(zoo.guests.events.size(), 1u);
    EXPECT_EQ(zoo.guests.events[0].text, "Abel is drowning!");
    EXPECT_EQ(zoo.guests.events[0].kind, 2);
    EXPECT_EQ(zoo.guests.events[0].guest, man.id);
    zoo.guests.waterNext(man); // the drowning set has no plays
    ASSERT_EQ(zoo.guests.events.size(), 2u);
    EXPECT_EQ(zoo.guests.events[1].text, "Abel drowned.");
    EXPECT_LE(man.x, -999);

    Guests::Guest& girl = zoo.add(9.5f, 12.5f, 2);
    zoo.guests.inWater(girl);
    girl.landTries = 1;
    zoo.guests.waterNext(girl);
    // From (9, 12) the lake's west and north shores are 5 tiles off, the others 6. Searching in
    // growing squares, the first one with land is at distance 5, and its corner (4, 7) is met
    // first. She is set there directly, past the fence.
    EXPECT_FLOAT_EQ(girl.x, 4.5f);
    EXPECT_FLOAT_EQ(girl.y, 7.5f);
    EXPECT_FALSE(girl.inWaterFlag);
    EXPECT_NE(girl.state, 7);
    EXPECT_EQ(zoo.guests.events.size(), 2u);
}

TEST(GuestWater, AChangingRoomsDrownerUsesTheSuitSetAndItsPlays) {
    HandZoo zoo;
    zoo.guests.behaviorSets["behaviorset\\bsuitdrown"] = {"fPlay(sink)", "fPlay(gone)"};
    zoo.guests.types[0].animations["sink"] = "g/sink";
    Guests::Guest& g = zoo.add(9.5f, 12.5f, 0);
    // This set name, left from the changing rooms, is what picks the suit set instead of the surf
    // one.
    g.setName = "breturnchroom0";
    g.animation = "water_idle"; // treading water
    zoo.guests.drown(g);
    EXPECT_EQ(g.setName, "bsuitdrown");
    EXPECT_EQ(g.animation, "sink"); // the set's first play at once
    EXPECT_FLOAT_EQ(g.animLength, 1.5f);
    zoo.guests.waterNext(g);
    // A play the type lacks still takes up a step, spent treading water, so the guest is gone only
    // one step later.
    EXPECT_EQ(g.animation, "water_idle"); // the type lacks "gone"
    zoo.guests.waterNext(g);
    EXPECT_LE(g.x, -999);
    EXPECT_TRUE(zoo.guests.events.empty()); // no texts without resources
}

} // namespace
} // namespace kx1
