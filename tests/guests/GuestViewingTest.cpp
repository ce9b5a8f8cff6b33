// Guests watching exhibits: gawk times, crowding, donations, picking an animal, mimicking and tapping a
// tank's glass, on small zoos built in code with viewing areas given by hand.

#include "ZooKit.h"
#include "guests/Guests.h"
#include "zoo/Economy.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

// An exhibit over (12..15, 8..11) with its one viewing area of four path tiles west of it, on column 11.
struct ViewZoo {
    ViewZoo() {
        kit.path(11, 8, 11, 11);
        exhibit = kit.exhibit(12, 8, 15, 11);
        kind = kit.species(10);
        kit.wire(guests, 11, 8);
        area.tiles = {{11, 8}, {11, 9}, {11, 10}, {11, 11}};
        area.seen = {{12, 9}, {13, 9}};
        area.exhibit = exhibit;
        // The hooks capture this, so a ViewZoo must not be copied or moved. They read area and
        // rating at each call, which lets a test change either after construction.
        guests.viewAreas = [this](int id) {
            return id == exhibit ? std::vector<Guests::ViewArea>{area} : std::vector<Guests::ViewArea>{};
        };
        guests.exhibitRating = [this](int) { return rating; };
    }
    // The guest stands in the middle of tile (11, 9), one of the area's tiles, and already has the
    // exhibit set, as a watcher would.
    Guests::Guest& add() {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.x = 11.5f;
        g.y = 9.5f;
        g.exhibit = exhibit;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    testkit::ZooKit kit;
    Guests guests;
    Guests::ViewArea area;
    int exhibit = -1, kind = -1, rating = 50;
};

TEST(GuestViewing, GawkTimeByRatingAndAttraction) {
    struct Case {
        int rating;
        int low, high; // the base, before the attraction band
        int draws;
    };
    // The cases sit on the edges of the bands: -60 gives exactly 10 while -59 gives 15 to 20. The
    // fixed base still costs one draw.
    const Case cases[] = {{101, 10, 13, 1}, {-60, 10, 10, 1}, {-59, 15, 20, 2}, {90, 45, 50, 2}};
    for (const Case& c : cases) {
        ViewZoo zoo;
        zoo.rating = c.rating;
        Guests::Guest& g = zoo.add();
        // The copy is taken before the call and then advanced by hand; the states match only if
        // gawkTime used exactly that many draws.
        std::mt19937 copy = zoo.guests.random;
        const int t = zoo.guests.gawkTime(g);
        EXPECT_GE(t, c.low) << c.rating;
        EXPECT_LE(t, c.high) << c.rating;
        for (int i = 0; i < c.draws; ++i)
            copy();
        EXPECT_TRUE(copy == zoo.guests.random) << c.rating;
    }
    // Attractiveness 10 x 5 animals = 50: band 2 adds gawkAttractionTimes[2] = 4.
    ViewZoo zoo;
    // At this rating the base is exactly 10, so the sum can be checked without a range.
    zoo.rating = -60;
    for (int i = 0; i < 5; ++i)
        zoo.kit.animal(zoo.kind, zoo.exhibit, 14.5f, 10.5f);
    EXPECT_EQ(zoo.guests.gawkTime(zoo.add()), 10 + 4);
}

TEST(GuestViewing, CrowdAndTheDonationOfAWatcher) {
    ViewZoo zoo;
    zoo.kit.animal(zoo.kind, zoo.exhibit, 12.5f, 9.5f);
    zoo.area.guests = 3;
    Guests::Guest& g = zoo.add();
    // Three guests on four tiles, counted in tenths, give 3 * 10 / 4 = 7 in whole numbers.
    EXPECT_EQ(zoo.guests.viewCrowd(g), 7);
    struct Case {
        int guests;
        bool sick;
        double seconds;
        double donation;
    };
    // The donation's constant makes every positive donation reach its cap of 10: even a thousandth of a
    // second at rating 50 gives 0.001 x 72e9 x 0.5 = 36,000,000 before the cap.
    const Case cases[] = {
        {3, false, 10, 10}, {19, false, 0.001, 10}, {20, false, 10, 0}, {3, true, 10, 0}, {3, false, 0, 0}};
    // By the same sum 19 guests make a crowd of 47 and the watcher still donates, while 20 make 50
    // and he does not. A sick animal or a watch of no length also gives nothing.
    for (const Case& c : cases) {
        zoo.area.guests = c.guests;
        zoo.kit.animals.members[0].sick = c.sick;
        zoo.guests.exhibitIncome.clear();
        zoo.guests.donations = 0;
        Guests::Guest& w = zoo.guests.guests[0];
        // viewDone resets the exhibit to -1, so it has to be set again for each case.
        w.exhibit = zoo.exhibit;
        zoo.guests.time = 100;
        w.viewStart = 100 - c.seconds;
        zoo.guests.viewDone(w);
        EXPECT_DOUBLE_EQ(zoo.guests.donations, c.donation) << c.guests << " " << c.sick << " " << c.seconds;
        ASSERT_EQ(zoo.guests.exhibitIncome.count(zoo.exhibit), 1u);
        // Slot 0 holds the seconds watched, recorded even when nothing is donated. The tolerance
        // is there because 100 - 0.001 is not exact in binary.
        EXPECT_NEAR(zoo.guests.exhibitIncome[zoo.exhibit][0], c.seconds, 1e-9);
        EXPECT_EQ(w.exhibit, -1);
        EXPECT_TRUE(w.justDone);
    }
}

TEST(GuestViewing, PickAnimalTakesTheFirstFitAtOrAfterTheDraw) {
    ViewZoo zoo;
    for (float h : {10.0f, 90.0f, 50.0f})
        zoo.kit.animals.member(zoo.kit.animal(zoo.kind, zoo.exhibit, 13.5f, 9.5f))->happiness = h;
    // A generator whose next draw over three animals is 1.
    std::mt19937 r{0};
    // The seed is searched for rather than written down, so the test depends only on uniformInt
    // drawing index 1 first.
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 probe{seed};
        if (uniformInt(probe, 0, 2) == 1) {
            r.seed(seed);
            break;
        }
    }
    // Each pick advances the generator, so it is put back to make the search start at index 1
    // again.
    zoo.guests.random = r;
    // Index 1 has happiness 90, outside 0 to 60, so the search moves on to index 2 with 50.
    EXPECT_EQ(zoo.guests.pickAnimal(zoo.exhibit, 0, 60), zoo.kit.animals.members[2].id);
    zoo.guests.random = r;
    // Neither 90 nor 50 fits up to 20, so the search wraps round to index 0 with 10.
    EXPECT_EQ(zoo.guests.pickAnimal(zoo.exhibit, 0, 20), zoo.kit.animals.members[0].id);
    EXPECT_EQ(zoo.guests.pickAnimal(zoo.exhibit, 95, 100), -1);
    EXPECT_EQ(zoo.guests.pickAnimal(99, -100, 100), -1);
}

TEST(GuestViewing, MimicTheNewestMimicrySpeciesAndTheRollWithChanceZero) {
    ViewZoo zoo;
    Guests::Guest& g = zoo.add();
    g.recentKinds = {5003, 5085};
    // A chance of 100 makes the roll certain, so no seed has to be chosen.
    zoo.guests.types[0].mimicChance = 100;
    EXPECT_TRUE(zoo.guests.mimic(g));
    EXPECT_EQ(g.animation, "mimic2");
    EXPECT_EQ(g.state, 2);
    zoo.guests.types[0].mimicChance = 0;
    // A chance of 0 still uses a draw, whereas without a mimicry species the function returns
    // before drawing. Changing either would shift later rolls of the shared generator.
    const std::mt19937 before = zoo.guests.random;
    EXPECT_FALSE(zoo.guests.mimic(g));
    EXPECT_FALSE(before == zoo.guests.random);
    g.recentKinds = {1, 2};
    const std::mt19937 still = zoo.guests.random;
    EXPECT_FALSE(zoo.guests.mimic(g));
    EXPECT_TRUE(still == zoo.guests.random);
}

TEST(GuestViewing, ATankIsTappedFromOneStepBelowButNotTwo) {
    for (int floor : {1, 2}) {
        testkit::ZooKit kit;
        Guests guests;
        kit.path(5, 5, 5, 5);
        const int tank = kit.tank(6, 4, 8, 6);
        kit.fences.exhibit(tank)->wallHeight = 2;
        kit.fences.types.resize(2);
        kit.fences.types[1].tankWall = true;
        // The wall stands on the edge between the guest's tile and the tank; type 1 was marked as
        // a tank wall just above.
        Fences::Piece& wall = kit.fences.pieces[Fences::Edge::between(5, 5, 6, 5)];
        wall.type = 1;
        wall.tank = tank;
        wall.tileX = 6;
        wall.tileY = 5;
        // The whole tank floor is raised while the guest's tile stays level, so floor is the
        // height difference under test.
        for (int x = 6; x <= 8; ++x)
            for (int y = 4; y <= 6; ++y)
                kit.raise(x, y, floor);
        kit.wire(guests, 5, 5);
        guests.types[0].tapWallChance = 100;
        guests.types[0].tapTankPlays = {"tap1"};
        Guests::Guest g;
        g.id = 1;
        g.x = 5.8f;
        g.y = 5.5f;
        guests.guests.push_back(g);
        // Without art the tap play cannot run; the height test decides whether it is tried.
        guests.tapTank(guests.guests[0]);
        // Turning east towards the wall is the visible trace of an attempt; a guest who did not
        // try keeps 0.
        EXPECT_EQ(guests.guests[0].dirX, floor == 1 ? 1.0f : 0.0f) << floor;
    }
}

} // namespace
} // namespace kx1
