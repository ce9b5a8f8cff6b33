// Land joins: which tanks and land exhibits form one group, and where animals of a group may go.

#include "AnimalFixtures.h"
#include "animals/Animals.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::flatMap;
using animaltest::setCorners;
using animaltest::TableFences;
using animaltest::tileAt;

// A tank (id 1) in columns 3-4 between land exhibit 5 (columns 0-2) and land exhibit 3 (columns 5-7), walled all
// round its sides. Land tiles at height 2 lie level with the wall top; the first `joinsA` rows of exhibit 5 and
// the first `joinsB` rows of exhibit 3 are at that height, the others one step higher.
struct TankBetweenLands {
    TankBetweenLands(int joinsA, int joinsB, float wallTop = 2.0f) : map(flatMap(8, 6, 3)) {
        fences.area(5, 0, 0, 2, 5);
        fences.area(1, 3, 0, 4, 5);
        fences.area(3, 5, 0, 7, 5);
        fences.land(5);
        fences.land(3);
        fences.tank(1, wallTop);
        for (int y = 0; y < 6; ++y) {
            fences.wall({0, 3, y}, 1);
            fences.wall({0, 5, y}, 1);
            for (int x = 3; x <= 4; ++x)
                setCorners(map, x, y, 0, 0, 0, 0);
        }
        for (int y = 0; y < joinsA; ++y)
            setCorners(map, 2, y, 2, 2, 2, 2);
        for (int y = 0; y < joinsB; ++y)
            setCorners(map, 5, y, 2, 2, 2, 2);
    }
    WorldMap map;
    TableFences fences;
};

TEST(LandJoins, GroupOfATankIsItsMostJoinedLand) {
    TankBetweenLands three2(3, 2);
    EXPECT_EQ(joinedGroup(three2.fences, 1, three2.map), 5);
    EXPECT_EQ(joinedGroup(three2.fences, 3, three2.map), 3); // a land exhibit is its own group
    EXPECT_EQ(landJoinedExhibits(three2.fences, 1, three2.map), (std::vector<int>{3, 5}));
    EXPECT_TRUE(landJoinedExhibits(three2.fences, 5, three2.map).empty());
    EXPECT_EQ(joinedExhibits(three2.fences, 1, three2.map), (std::set<int>{1, 5}));
    EXPECT_EQ(joinedExhibits(three2.fences, 3, three2.map), (std::set<int>{3}));

    int tank = 0, land = 0;
    EXPECT_TRUE(landJoin(three2.fences, {0, 3, 0}, three2.map, tank, land));
    EXPECT_EQ(tank, 1);
    EXPECT_EQ(land, 5);
    EXPECT_TRUE(landJoin(three2.fences, {0, 5, 1}, three2.map, tank, land));
    EXPECT_EQ(land, 3);
    EXPECT_FALSE(landJoin(three2.fences, {0, 3, 4}, three2.map, tank, land)); // a step higher
    EXPECT_FALSE(landJoin(three2.fences, {0, 4, 0}, three2.map, tank, land)); // both tiles in the tank

    TankBetweenLands tie(3, 3);
    EXPECT_EQ(joinedGroup(tie.fences, 1, tie.map), 3); // ties go to the lower id
}

TEST(LandJoins, WhatMakesNoJoin) {
    TankBetweenLands below(3, 3, 2.3f); // the land lies 0.3 below the wall top
    EXPECT_TRUE(landJoinedExhibits(below.fences, 1, below.map).empty());
    EXPECT_EQ(joinedGroup(below.fences, 1, below.map), 1);
    TankBetweenLands within(3, 3, 2.2f);
    EXPECT_EQ(landJoinedExhibits(within.fences, 1, within.map), (std::vector<int>{3, 5}));

    struct Case {
        const char* what;
        void (*change)(TankBetweenLands&);
    } cases[] = {
        {"corners 0 and 2", [](TankBetweenLands& w) { setCorners(w.map, 2, 0, 2, 2, 4, 2); }},
        {"water terrain", [](TankBetweenLands& w) { tileAt(w.map, 2, 0).terrain = 9; }},
        {"a show tank", [](TankBetweenLands& w) { w.fences.exhibits[1].isShowTank = true; }},
        {"land not enclosed", [](TankBetweenLands& w) { w.fences.exhibits[5].enclosed = false; }},
        {"land provisional", [](TankBetweenLands& w) { w.fences.exhibits[5].provisional = true; }},
        {"another tank", [](TankBetweenLands& w) { w.fences.tank(5, 2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TankBetweenLands w(1, 0);
        int tank = 0, land = 0;
        ASSERT_TRUE(landJoin(w.fences, {0, 3, 0}, w.map, tank, land));
        c.change(w);
        EXPECT_FALSE(landJoin(w.fences, {0, 3, 0}, w.map, tank, land));
        EXPECT_EQ(joinedGroup(w.fences, 1, w.map), 1);
    }
}

TEST(LandJoins, ALandJoinedToTwoTanksIsOneGroup) {
    // Tank 1 (columns 0-1), land 5 (columns 2-3), tank 2 (columns 4-5).
    WorldMap map = flatMap(6, 2, 2);
    TableFences fences;
    fences.area(1, 0, 0, 1, 1);
    fences.area(5, 2, 0, 3, 1);
    fences.area(2, 4, 0, 5, 1);
    fences.tank(1, 2.0f);
    fences.tank(2, 2.0f);
    fences.land(5);
    fences.wall({0, 2, 0}, 1);
    fences.wall({0, 4, 1}, 2);
    for (int id : {1, 2, 5})
        EXPECT_EQ(joinedExhibits(fences, id, map), (std::set<int>{1, 2, 5})) << id;

    Animals animals;
    EXPECT_EQ(animals.siblings(1, true, map, fences), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(animals.siblings(5, true, map, fences), (std::vector<int>{5}));
    EXPECT_EQ(animals.siblings(5, false, map, fences), (std::vector<int>{1, 2, 5}));
    EXPECT_TRUE(animals.siblings(-1, false, map, fences).empty());

    // Two tanks side by side never join each other.
    TableFences pair;
    pair.area(1, 0, 0, 0, 0);
    pair.area(2, 1, 0, 1, 0);
    pair.tank(1, 2.0f);
    pair.tank(2, 2.0f);
    pair.wall({0, 1, 0}, 1, 2);
    int tank = 0, land = 0;
    EXPECT_FALSE(landJoin(pair, {0, 1, 0}, map, tank, land));
}

TEST(LandJoins, BestExhibitAndWhereAnAnimalMayGo) {
    TankBetweenLands w(3, 2);
    Animals animals;
    EXPECT_EQ(animals.bestJoinedExhibit(1, 0, w.map, w.fences), 3); // the first without a rating
    animals.habitatScore = [](int exhibit, int) { return exhibit == 5 ? 70.0f : 40.0f; };
    EXPECT_EQ(animals.bestJoinedExhibit(1, 0, w.map, w.fences), 5);
    animals.habitatScore = [](int, int) { return 50.0f; };
    EXPECT_EQ(animals.bestJoinedExhibit(1, 0, w.map, w.fences), 3); // a tie keeps the earlier
    EXPECT_EQ(animals.bestJoinedExhibit(5, 0, w.map, w.fences), 5);

    Animals::Type amphibious;
    amphibious.cunderwater = true;
    amphibious.cswims = true;
    Animals::Type landOnly;
    Animals::Type deepOnly = amphibious;
    deepOnly.conlyunderwater = true;
    tileAt(w.map, 3, 0).terrain = 10;
    EXPECT_TRUE(animals.staysIn(3, 0, amphibious, 5, w.map, w.fences));  // the tank of its group
    EXPECT_FALSE(animals.staysIn(6, 0, amphibious, 5, w.map, w.fences)); // joined to the tank, not its group
    EXPECT_FALSE(animals.staysIn(3, 0, deepOnly, 5, w.map, w.fences));
    EXPECT_FALSE(animals.staysIn(3, 0, landOnly, 1, w.map, w.fences)); // water
    EXPECT_TRUE(animals.staysIn(4, 0, landOnly, 1, w.map, w.fences));
    EXPECT_FALSE(animals.staysIn(9, 0, landOnly, -1, w.map, w.fences)); // off the map
    EXPECT_TRUE(animals.staysIn(1, 1, landOnly, 5, w.map, w.fences));
    w.fences.outside.insert({1, 1});
    w.fences.tiles.erase({1, 1});
    EXPECT_FALSE(animals.staysIn(1, 1, landOnly, -1, w.map, w.fences)); // outside the zoo
    EXPECT_TRUE(animals.staysIn(1, 2, landOnly, 5, w.map, w.fences));

    animals.blockAt = [](int x, int) { return x == 3 ? 1 : x == 4 ? 2 : 0; };
    EXPECT_TRUE(animals.staysIn(3, 0, amphibious, 1, w.map, w.fences)); // scenery under water
    EXPECT_FALSE(animals.staysIn(4, 1, amphibious, 1, w.map, w.fences));
    EXPECT_FALSE(animals.staysIn(3, 1, landOnly, 1, w.map, w.fences));
}

} // namespace
} // namespace kx1
