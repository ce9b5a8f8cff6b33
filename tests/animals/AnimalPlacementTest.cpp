// Where an animal may be put down and step, and the tile geometry the animal code shares.

#include "AnimalFixtures.h"
#include "animals/Animals.h"
#include "foundation/LabTrace.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::flatMap;
using animaltest::setCorners;
using animaltest::TableFences;
using animaltest::tileAt;

// The values are used as indexes into animals.types, so their order must match the entries filled
// in by Zoo, and the resize there must grow with this list.
enum Species { Walker, Fish, Diver, Big, Slim, Long, Performer };

// A land exhibit (1) in columns 0-4, a tank (2) in columns 5-7 of rows 0-4, a show tank (3) below it, and a
// water tile outside every exhibit at (9, 9).
struct Zoo {
    // The tankDepth callback captures this, so a Zoo must stay where it was built: in a copy the
    // callback would still read the first object's water. Since water is read at each call, a test
    // can change it after construction.
    Zoo() : map(flatMap(10, 10)) {
        fences.area(1, 0, 0, 4, 9);
        fences.land(1);
        fences.area(2, 5, 0, 7, 4);
        fences.tank(2, 0);
        fences.area(3, 5, 5, 7, 9);
        fences.tank(3, 0, true);
        tileAt(map, 9, 9).terrain = 9;
        animals.types.resize(7);
        Animals::Type& fish = animals.types[Fish];
        fish.cunderwater = fish.cswims = true;
        fish.cdepth = 4;
        // It lives underwater but does not have the swimming flag, unlike Fish, so the two can get
        // different answers on the same ground.
        animals.types[Diver].cunderwater = true;
        animals.types[Big].cfootprintx = animals.types[Big].cfootprinty = 2;
        animals.types[Slim].cfootprintx = 1;
        animals.types[Slim].cfootprinty = 2;
        Animals::Type& longOne = animals.types[Long];
        longOne.cfootprintx = 6;
        longOne.cfootprinty = 2;
        longOne.cboxfootprintx = 4;
        // Copied after the fish is filled in, so the two differ only in the trick set. That alone
        // explains why one is refused and the other accepted in the show tank.
        animals.types[Performer] = fish;
        animals.types[Performer].trickSets = {"bjump"};
        animals.tankDepth = [this](int) { return water; };
    }
    // The result is 0 when the animal may stand there, 1 when the place itself is unsuitable and 2
    // when another animal, a slope or a fence is in the way. The message for the player is left in
    // animals.placeVerdict.
    int place(int type, double x, double y, int facing = 4, bool egg = false) {
        return animals.canPlace(type, x, y, map, fences, facing, egg);
    }
    // Adds straight to the list without any placement check, so a test can put animals where
    // canPlace would refuse them.
    Animals::Member& add(int type, float x, float y) {
        Animals::Member m;
        m.id = animals.nextId++;
        m.type = type;
        m.x = x;
        m.y = y;
        animals.members.push_back(m);
        return animals.members.back();
    }

    WorldMap map;
    TableFences fences;
    Animals animals;
    int water = 5;
};

TEST(AnimalPlacement, VerdictsAndMessages) {
    struct Case {
        const char* what;
        int type;
        double x, y;
        int water;
        int code;
        int message;
    } cases[] = {
        {"land animal in its exhibit", Walker, 2.5, 2.5, 5, 0, 0},
        {"land animal on water outside", Walker, 9.5, 9.5, 5, 1, 10569},
        {"diver on water outside", Diver, 9.5, 9.5, 5, 1, 10554},
        {"diver in a land exhibit", Diver, 2.5, 2.5, 5, 1, 10554},
        {"land animal in a tank", Walker, 6.5, 2.5, 5, 1, 10553},
        {"fish in a deep tank", Fish, 6.5, 2.5, 5, 0, 0},
        {"fish, water below its depth", Fish, 6.5, 2.5, 3, 1, 10560},
        {"fish, no water", Fish, 6.5, 2.5, 0, 1, 10554},
        {"fish in a show tank", Fish, 6.5, 7.5, 5, 1, 10561},
        {"performer in a show tank", Performer, 6.5, 7.5, 5, 0, 0},
        {"land animal outside the exhibits", Walker, 8.5, 2.5, 5, 1, 0},
        {"swimmer outside the exhibits", Fish, 8.5, 2.5, 5, 1, 0},
        {"off the map", Walker, 12.5, 2.5, 5, 1, 0},
    };
    // Fish needs a depth of 4: water 5 is accepted, 3 gives message 10560 and 0 gives 10554, so
    // too little water is told apart from none. A refusal may also carry message 0, as the rows
    // outside the exhibits and off the map do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zoo zoo;
        zoo.water = c.water;
        // A value that no row expects. It shows that canPlace writes the verdict each time here,
        // resetting it to 0 even when the place is fine.
        zoo.animals.placeVerdict = 77;
        EXPECT_EQ(zoo.place(c.type, c.x, c.y), c.code);
        EXPECT_EQ(zoo.animals.placeVerdict, c.message);
    }
    Zoo zoo;
    zoo.animals.placeVerdict = 77;
    EXPECT_EQ(zoo.place(9, 2.5, 2.5), 1);
    EXPECT_EQ(zoo.animals.placeVerdict, 77); // an invalid type leaves it
}

TEST(AnimalPlacement, CarriedEggAndOtherAnimals) {
    Zoo zoo;
    const int egg = zoo.add(Walker, 3.2f, 3.2f).id;
    zoo.animals.member(egg)->egg = true;
    zoo.animals.held = egg;
    // The same tile gave 10569 in the table above. The message changes because the held animal is
    // an egg; the egg argument of place stays false.
    EXPECT_EQ(zoo.place(Walker, 9.5, 9.5), 1);
    EXPECT_EQ(zoo.animals.placeVerdict, 10570);

    EXPECT_EQ(zoo.place(Walker, 3.4, 3.4), 0); // only the carried one stands there
    zoo.add(Walker, 2.8f, 2.2f);
    EXPECT_EQ(zoo.place(Walker, 2.5, 2.5), 2);
    // Another animal is in the way only when it is less than half a tile off on both axes. The
    // stored 2.2f is slightly above 2.2, so 2.7 is just under the limit and refused. At 2.75 the
    // gap on y is 0.55, which is enough although x is only 0.3 apart.
    EXPECT_EQ(zoo.place(Walker, 2.5, 2.7), 2);
    EXPECT_EQ(zoo.place(Walker, 2.5, 2.75), 0); // half a tile away on one axis
    // Here the rounding goes the other way: 2.8f is slightly below 2.8, so 3.3 is just over half a
    // tile away and accepted.
    EXPECT_EQ(zoo.place(Walker, 3.3, 2.5), 0);

    // canDrop answers for an existing animal by id. It is true on free ground, false 0.3 from the
    // other animal, and false for an id that is not in the list.
    EXPECT_TRUE(zoo.animals.canDrop(egg, 1.5, 1.5, zoo.map, zoo.fences));
    EXPECT_FALSE(zoo.animals.canDrop(egg, 2.5, 2.5, zoo.map, zoo.fences));
    EXPECT_FALSE(zoo.animals.canDrop(99, 1.5, 1.5, zoo.map, zoo.fences));
}

TEST(AnimalPlacement, FootprintsOnSlopesAndFences) {
    Zoo zoo;
    // The corners rise by 2 from the lowest to the highest, against 1 on the ramp below. That
    // refuses Big, with its 2 by 2 footprint, while Slim, narrower on one side, passes on the same
    // tile.
    setCorners(zoo.map, 1, 1, 0, 1, 2, 1); // steep
    setCorners(zoo.map, 3, 1, 0, 1, 1, 0); // a plain one-step ramp
    EXPECT_EQ(zoo.place(Big, 1.5, 1.5), 2);
    // Slope and fence refusals come with code 2 but no message.
    EXPECT_EQ(zoo.animals.placeVerdict, 0);
    EXPECT_EQ(zoo.place(Slim, 1.5, 1.5), 0);
    EXPECT_EQ(zoo.place(Big, 3.5, 1.5), 0);
    EXPECT_EQ(zoo.place(Slim, 3.5, 1.5), 0);

    // Small footprints are never sampled, even outside the zoo.
    zoo.fences.outside.insert({2, 6});
    EXPECT_TRUE(zoo.animals.footprintFits(Big, 2.5f, 6.5f, zoo.map, zoo.fences, 0, false));
    EXPECT_FALSE(zoo.animals.footprintFits(Long, 2.5f, 6.5f, zoo.map, zoo.fences, 0, false));
    zoo.fences.outside.clear();

    // A fence across the middle of the long one's body, along x: it fits only turned along y.
    zoo.fences.wall({0, 3, 5});
    EXPECT_EQ(zoo.place(Long, 2.5, 5.5, 0), 2);
    EXPECT_EQ(zoo.animals.placeVerdict, 0);
    // Opposite facings lay the body along the same line, so 4 is refused like 0, and 6 fits like
    // 2.
    EXPECT_EQ(zoo.place(Long, 2.5, 5.5, 4), 2);
    EXPECT_EQ(zoo.place(Long, 2.5, 5.5, 2), 0);
    EXPECT_EQ(zoo.place(Long, 2.5, 5.5, 6), 0);
    // The same wall does not stop the Walker, whose footprint is too small to be checked against
    // fences.
    EXPECT_EQ(zoo.place(Walker, 2.5, 5.5), 0);

    // An inner edge coded 2 (a step) refuses the long body as a fence does; code 1 does not, nor an outer edge.
    tileAt(zoo.map, 2, 3).edges = 1 << 4;
    EXPECT_EQ(zoo.place(Long, 2.5, 3.5, 0), 0);
    // Each edge takes two bits, so 1 << 4 and 2 << 4 are codes 1 and 2 on the same edge. Shifting
    // by another even number picks another edge of the tile.
    tileAt(zoo.map, 2, 3).edges = 2 << 4;
    EXPECT_EQ(zoo.place(Long, 2.5, 3.5, 0), 2);
    // Cleared before the next edge is marked, so that each result comes from one edge alone.
    tileAt(zoo.map, 2, 3).edges = 0;
    tileAt(zoo.map, 3, 3).edges = 2 << 6; // its low-y edge lies on the body's outline along x
    EXPECT_EQ(zoo.place(Long, 2.5, 3.5, 0), 0);
    // The same code on another edge of the tile now lies inside the body instead of on its
    // outline, so it refuses.
    tileAt(zoo.map, 3, 3).edges = 2 << 0;
    EXPECT_EQ(zoo.place(Long, 2.5, 3.5, 0), 2);
    tileAt(zoo.map, 3, 3).edges = 0;

    // Crated, it needs flat ground under all of it; loose it does not.
    setCorners(zoo.map, 1, 8, 0, 1, 1, 0);
    EXPECT_TRUE(zoo.animals.footprintFits(Long, 2.5f, 8.5f, zoo.map, zoo.fences, 0, false));
    Animals::Member& crate = zoo.add(Long, 0.5f, 0.5f);
    crate.crated = true;
    crate.facingX = 0;
    crate.facingY = -1;
    // footprintFits is given only a type, so it learns that the animal is crated from the held
    // member. Without this line the call below would test the loose body, which passed on this
    // slope just above.
    zoo.animals.held = crate.id;
    EXPECT_FALSE(zoo.animals.footprintFits(Long, 2.5f, 8.5f, zoo.map, zoo.fences, 0, false));
    // One row up the ground is flat and the crate fits. The blockAt callback below then marks a
    // single tile under it, which is enough to refuse it.
    EXPECT_TRUE(zoo.animals.footprintFits(Long, 2.5f, 7.5f, zoo.map, zoo.fences, 0, false));
    zoo.animals.blockAt = [](int x, int y) { return x == 3 && y == 7 ? 1 : 0; };
    EXPECT_FALSE(zoo.animals.footprintFits(Long, 2.5f, 7.5f, zoo.map, zoo.fences, 0, false));
}

TEST(AnimalPlacement, TraceOfTheTankWaterAndTheFootprint) {
    Zoo zoo;
    zoo.water = 3;
    std::vector<std::string> seen;
    LabTrace::enabled = true;
    // The handler and the enabled flag are static and outlast this test, while the handler refers
    // to the local list. Both are reset after the three calls, or a later trace would write into a
    // list that is gone.
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        std::string line = step.description;
        for (const LabTrace::Field& f : step.fields)
            if (f.isText)
                line += " | " + f.text;
        seen.push_back(line);
    };
    zoo.place(Fish, 6.5, 2.5);
    zoo.place(Long, 2.5, 5.5, 0);
    // Three placements give only two lines: the Walker is neither in a tank nor large enough for a
    // footprint check, so nothing is traced for it.
    zoo.place(Walker, 2.5, 5.5);
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    // Only text fields are joined in. The gap between the two bars is a text field that is present
    // but empty.
    EXPECT_EQ(seen, (std::vector<std::string>{"In a tank: its water against what it needs | not deep enough",
                                              "A big animal's whole footprint checked |  | fits"}));
}

TEST(AnimalPlacement, Steps) {
    WorldMap map = flatMap(4, 3);
    TableFences fences;
    // The last two numbers of a key name a tile and the first picks its side: 0 for low x, 1 for
    // low y. {0, 1, 0} therefore stands between (0, 0) and (1, 0), and {1, 3, 1} between (3, 0)
    // and (3, 1).
    fences.wall({0, 1, 0});
    fences.pieces[{0, 2, 0}].broken = true;
    // A broken plain fence lets animals through, but this gate still blocks the step although it
    // carries the same flag.
    fences.pieces[{1, 3, 1}] = {true, true, -1, -1}; // a gate, flagged broken
    EXPECT_FALSE(Animals::canStep(0, 0, 1, 0, map, fences, false));
    EXPECT_FALSE(Animals::canStep(1, 0, 0, 0, map, fences, false));
    EXPECT_TRUE(Animals::canStep(1, 0, 2, 0, map, fences, false));
    EXPECT_FALSE(Animals::canStep(3, 0, 3, 1, map, fences, false));
    EXPECT_TRUE(Animals::canStep(0, 1, 0, 2, map, fences, false));
    EXPECT_FALSE(Animals::canStep(3, 1, 4, 1, map, fences, false)); // off the map
    EXPECT_FALSE(Animals::canStep(0, 1, 1, 2, map, fences, false)); // not neighbours

    // A cliff: tile (1,1) one step up on all corners, tile (1,2) two up.
    setCorners(map, 1, 1, 1, 1, 1, 1);
    setCorners(map, 1, 2, 2, 2, 2, 2);
    // Corners run round the tile from low x, low y. The two on the low-x side are at 1 and meet
    // the edge of (1, 1), so there is no cliff between them and the step needs no climbing flag
    // either way.
    setCorners(map, 2, 1, 1, 0, 0, 1); // a ramp down from (1,1) towards +x
    // The last argument allows a height difference of one step. It does not help with two, and it
    // works downwards as well as up.
    EXPECT_FALSE(Animals::canStep(0, 1, 1, 1, map, fences, false));
    EXPECT_TRUE(Animals::canStep(0, 1, 1, 1, map, fences, true));
    EXPECT_FALSE(Animals::canStep(0, 2, 1, 2, map, fences, true)); // two steps
    EXPECT_TRUE(Animals::canStep(1, 1, 2, 1, map, fences, false));
    EXPECT_TRUE(Animals::canStep(2, 1, 1, 1, map, fences, false));
    EXPECT_TRUE(Animals::canStep(1, 2, 1, 1, map, fences, true));
    tileAt(map, 1, 1).terrain = 10;
    // This step was allowed above with the same arguments, so the terrain alone closes the tile.
    EXPECT_FALSE(Animals::canStep(0, 1, 1, 1, map, fences, true));
}

TEST(AnimalPlacement, TileGeometry) {
    WorldMap map = flatMap(3, 3);
    setCorners(map, 1, 1, 0, 4, 8, 2);
    EXPECT_FLOAT_EQ(Animals::groundHeight(map, 1.0, 1.0), 0.0f);
    // The middle of the tile weighs the four corners equally: (0 + 4 + 8 + 2) / 4 = 3.5.
    EXPECT_FLOAT_EQ(Animals::groundHeight(map, 1.5, 1.5), 3.5f);
    // A quarter along x gives 1 on the low-y side and 3.5 on the high-y side; three quarters of
    // the way between them is 0.25 + 2.625 = 2.875. Swapping two corners would change this result,
    // though not the average above.
    EXPECT_FLOAT_EQ(Animals::groundHeight(map, 1.25, 1.75),
                    (0 * 0.75f + 4 * 0.25f) * 0.25f + (2 * 0.75f + 8 * 0.25f) * 0.75f);
    EXPECT_FLOAT_EQ(Animals::groundHeight(map, -0.5, 1.5), 0.0f);

    const int dirs[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}}; // [dy + 1][dx + 1]
    // The factors 3 and 5 make the offsets uneven, so only their signs can decide the direction.
    // No offset at all gives -1.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(direction(dx * 3, dy * 5), dirs[dy + 1][dx + 1]);
    EXPECT_EQ(facing(0, -1), 0);
    EXPECT_EQ(facing(1, 0), 2);
    EXPECT_EQ(facing(-1, 0), 6);
    EXPECT_EQ(facing(-0.7f, -0.7f), 7);
    // True for equal or neighbouring directions on a ring of eight, so 7 and 0 count as
    // neighbours. Values outside 0 to 7 are refused, even when they would wrap onto a neighbour.
    EXPECT_TRUE(facingBetween(0, 7));
    EXPECT_TRUE(facingBetween(7, 0));
    EXPECT_TRUE(facingBetween(3, 4));
    EXPECT_FALSE(facingBetween(3, 5));
    EXPECT_FALSE(facingBetween(8, 0));
    EXPECT_FALSE(facingBetween(0, -1));
    // Counts the steps needed to cover the total, rounded up and at least 1: three steps of 999
    // reach 2997, so 3000 takes 4. A step of 0 still gives an answer instead of dividing by zero,
    // and the largest int comes through without overflow.
    for (auto [total, step, count] : {std::tuple{3000, 999, 4},
                                      {0, 500, 1},
                                      {1000, 0, 2},
                                      {0, 0, 1},
                                      {999, 999, 1},
                                      {1000, 999, 2},
                                      {-5, -10, 2},
                                      {2147483647, 1, 2147483647}})
        EXPECT_EQ(times(total, step), count) << total << " " << step;

    Animals animals;
    animals.types.resize(1);
    animals.types[0].cmapfootprint = 4;
    Animals::Member m;
    m.type = 0;
    m.x = 5.5f;
    m.y = 7.2f;
    std::vector<Animals::TilePoint> tiles;
    // A map footprint of 4 is two tiles a side, starting one tile below the animal's own on both
    // axes: 5 - 1 = 4 and 7 - 1 = 6. The order is (4, 6), (4, 7), (5, 6), (5, 7).
    animals.mapFootprint(tiles, m);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(tiles[0].x, 4);
    EXPECT_EQ(tiles[0].y, 6);
    EXPECT_EQ(tiles[1].x, 4); // i-major
    EXPECT_EQ(tiles[1].y, 7);
    EXPECT_EQ(tiles[3].x, 5);
    animals.types[0].cmapfootprint = 2;
    // The same vector is passed again and ends with one tile, so earlier contents are replaced and
    // not added to.
    animals.mapFootprint(tiles, m);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].x, 5);
    EXPECT_EQ(tiles[0].y, 7);
    m.egg = true;
    animals.types[0].ceggfootprintx = 6;
    EXPECT_EQ(animals.footprint(m, true), (std::pair<int, int>{6, 2}));
    m.egg = false;
    // The egg size of 6 is still set on the type, but it no longer counts once the egg flag is
    // off.
    m.crated = true;
    EXPECT_EQ(animals.footprint(m, false), (std::pair<int, int>{2, 2}));
}

} // namespace
} // namespace kx1
