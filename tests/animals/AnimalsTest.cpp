// The animal records: lookups, the keeper kind, crowding, mates, food and the questions about one animal.

#include "animals/Animals.h"

#include "AnimalFixtures.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::flatMap;
using animaltest::TableFences;
using animaltest::tileAt;

// Fills animal records by hand, without any game files, and checks what Animals answers about
// them: who is counted, which food is its own, whether a mate is lost, and whether an animal is
// busy, may rest or may do tricks. Most answers depend on the record together with its type, found
// by index, so a type that is out of range has to give a plain default. -1 stands for none in ids,
// exhibits and tanks. mateLost() is the question that also changes the records.
Animals::Member animal(int id, int type, int exhibit = -1) {
    Animals::Member m;
    m.id = id;
    m.type = type;
    m.exhibit = exhibit;
    return m;
}

TEST(AnimalsModel, LookupsCountsAndClear) {
    Animals animals;
    animals.types.resize(2);
    animals.types[1].expansion = 2;
    // Animals 9 and 12 are both outside the exhibits, but 12 is being carried. It is therefore
    // missing from countIn(-1) and from addTo(), yet it still counts as escaped.
    animals.members = {animal(4, 0, 7), animal(9, 1, -1), animal(12, 0, -1), animal(13, 0, 7)};
    animals.members[2].escaped = true;
    animals.held = 12;
    animals.selected = 4;
    animals.nextId = 14;
    animals.adoptedOfType[0] = 3;

    ASSERT_NE(animals.member(9), nullptr);
    EXPECT_EQ(animals.member(9)->type, 1);
    EXPECT_EQ(animals.member(5), nullptr);
    EXPECT_EQ(animals.countIn(-1), 1); // the carried one is not counted
    EXPECT_EQ(animals.countIn(7), 2);
    EXPECT_EQ(animals.escapedCount(), 1);
    EXPECT_TRUE(animals.isSelectable(0));
    // Type 1 belongs to expansion 2 and cannot be chosen here. Indices past either end of the list
    // are refused and not looked up.
    EXPECT_FALSE(animals.isSelectable(1));
    EXPECT_FALSE(animals.isSelectable(2));
    EXPECT_FALSE(animals.isSelectable(-1));

    // Moving changes the position and leaves the exhibit at 7. An unknown id such as 99 is
    // ignored.
    animals.moveTo(13, 3.25f, 4.5f);
    animals.moveTo(99, 1, 1);
    EXPECT_EQ(animals.member(13)->x, 3.25f);
    EXPECT_EQ(animals.member(13)->exhibit, 7);

    // addTo() takes any class with a fitting addUnit, so this small recorder can stand in for the
    // real index. Animals are entered as kind 2.
    struct Index {
        std::vector<std::pair<int, int>> units; // kind, id
        void addUnit(int kind, int id, float, float) { units.emplace_back(kind, id); }
    } index;
    animals.addTo(index);
    EXPECT_EQ(index.units, (std::vector<std::pair<int, int>>{{2, 4}, {2, 9}, {2, 13}}));

    // Clearing empties the animals and the adoption counts and starts the ids at 1 again, but
    // keeps the types that were read.
    animals.clear();
    EXPECT_TRUE(animals.members.empty());
    EXPECT_TRUE(animals.adoptedOfType.empty());
    EXPECT_EQ(animals.nextId, 1);
    EXPECT_EQ(animals.held, -1);
    EXPECT_EQ(animals.selected, -1);
    EXPECT_EQ(animals.types.size(), 2u);
    EXPECT_EQ(animals.random(), std::mt19937(1999)()); // the generator is left alone
}

TEST(AnimalsModel, CrowdedAndKeeperKind) {
    Animals::Type type;
    type.chabitatsize = 100;
    type.cnumberanimalsmax = 5;
    // An exhibit of 200 with 100 per habitat gives a factor of 2, and 2 times 5 allows ten
    // animals: ten fit, eleven are too many. At 50 the factor would be a half, so it is raised to
    // 1 and five still fit.
    EXPECT_FALSE(type.crowded(10, 200));
    EXPECT_TRUE(type.crowded(11, 200));
    EXPECT_FALSE(type.crowded(5, 50)); // the factor is at least 1
    EXPECT_TRUE(type.crowded(6, 50));

    Animals animals;
    animals.types.resize(1);
    Animals::Member m = animal(1, 0);
    // 9551 and 9552 give kinds 1 and 2; the numbers on either side of them fall back to 0, as does
    // an animal without a type.
    for (auto [keeper, kind] : {std::pair{9500, 0}, {9551, 1}, {9552, 2}, {9553, 0}}) {
        animals.types[0].ckeeper = keeper;
        EXPECT_EQ(animals.keeperKind(m), kind) << keeper;
    }
    m.type = -1;
    EXPECT_EQ(animals.keeperKind(m), 0);
}

TEST(AnimalsModel, MateLost) {
    Animals animals;
    animals.members = {animal(1, 0, 3), animal(2, 0, 3), animal(3, 0, -1), animal(4, 0, 8)};
    Animals::Member& a = animals.members[0];
    Animals::Member& b = animals.members[1];
    Animals::Member& d = animals.members[3];
    a.mate = 2;
    EXPECT_FALSE(animals.mateLost(a)); // same exhibit
    a.mate = 3;
    EXPECT_FALSE(animals.mateLost(a)); // the mate stands outside every exhibit
    a.mate = 4;
    d.mate = 1;
    // The call has a side effect: it clears the mate on both animals, which is why asking again at
    // once answers no.
    EXPECT_TRUE(animals.mateLost(a)); // moved to another exhibit: both let go
    EXPECT_EQ(a.mate, -1);
    EXPECT_EQ(d.mate, -1);
    EXPECT_FALSE(animals.mateLost(a));
    b.mate = 77; // removed: lost every time until the mate search clears it
    EXPECT_TRUE(animals.mateLost(b));
    EXPECT_TRUE(animals.mateLost(b));
    EXPECT_EQ(b.mate, 77);
}

TEST(AnimalsModel, OwnFood) {
    struct Pile {
        int kind;
        std::string name;
    };
    Animals animals;
    animals.types.resize(1);
    Animals::Member m = animal(1, 0);
    // The number picks a standard food, 20 urchin and 1 carnchow. A name in keeperFood takes its
    // place completely, so carnchow is then refused although the number is still 1.
    animals.types[0].ckeeperfoodtype = 20;
    EXPECT_TRUE(animals.ownFood(m, Pile{0, "urchin"}));
    EXPECT_FALSE(animals.ownFood(m, Pile{1, "urchin"})); // dung is nobody's food
    animals.types[0].ckeeperfoodtype = 1;
    EXPECT_TRUE(animals.ownFood(m, Pile{0, "carnchow"}));
    animals.types[0].keeperFood = "modkelp";
    EXPECT_TRUE(animals.ownFood(m, Pile{0, "modkelp"}));
    EXPECT_FALSE(animals.ownFood(m, Pile{0, "carnchow"}));
    // There is just one type, so index 5 is out of range and the animal falls back on herbchow.
    // Names are compared with their case.
    m.type = 5;
    EXPECT_TRUE(animals.ownFood(m, Pile{0, "herbchow"}));
    EXPECT_FALSE(animals.ownFood(m, Pile{0, "Herbchow"}));
}

TEST(AnimalsModel, OccupiedRestAndWater) {
    Animals animals;
    animals.types.resize(2);
    animals.types[1].conlyunderwater = true;
    WorldMap map = flatMap(4, 4);
    tileAt(map, 2, 1).terrain = 10;
    animals.worldMap = &map;

    Animals::Member free = animal(1, 0);
    free.x = 0.5f;
    free.y = 0.5f;
    EXPECT_FALSE(animals.occupied(free));
    EXPECT_TRUE(animals.mayRest(free));
    EXPECT_FALSE(animals.onWater(free));

    // Changes one field on a copy of the free animal, so each check shows that this field alone
    // makes it busy. 0 is a real id or position here, and the unset value is negative, so a test
    // for "not zero" would miss these cases.
    auto busy = [&](auto change) {
        Animals::Member m = free;
        change(m);
        return animals.occupied(m);
    };
    EXPECT_TRUE(busy([](Animals::Member& m) { m.fleeingFrom = 0; }));
    EXPECT_TRUE(busy([](Animals::Member& m) { m.drinkX = 0; }));
    EXPECT_TRUE(busy([](Animals::Member& m) { m.breathState = 2; }));
    EXPECT_TRUE(busy([](Animals::Member& m) { m.approachedBuilding = 3; }));
    EXPECT_TRUE(busy([](Animals::Member& m) { m.showTank = 0; }));
    // Sleep counts only as the first step of the plan; further down, the animal is still free.
    // Looking for keeper food makes it busy even as a later step.
    EXPECT_TRUE(busy([](Animals::Member& m) { m.plan = {{"bsleep", 0}, {"bwalk", 1}}; }));
    EXPECT_FALSE(busy([](Animals::Member& m) { m.plan = {{"bwalk", 0}, {"bsleep", 1}}; }));
    EXPECT_TRUE(busy([](Animals::Member& m) { m.plan = {{"bwalk", 0}, {"bfindkeeperfood", 1}}; }));

    Animals::Member wet = free;
    wet.x = 2.5f;
    wet.y = 1.5f;
    EXPECT_TRUE(animals.onWater(wet));
    EXPECT_FALSE(animals.mayRest(wet));
    wet.type = 1; // lives only under water: water is its place to rest
    EXPECT_TRUE(animals.mayRest(wet));
    wet.egg = true;
    EXPECT_FALSE(animals.mayRest(wet));

    // Everything beyond x = 3 lies in tank 6. Standing there is enough to rule out rest, even
    // though showTank is not set on the animal.
    animals.tankAt = [](float x, float) { return x > 3 ? 6 : -1; };
    Animals::Member inTank = free;
    inTank.x = 3.5f;
    EXPECT_FALSE(animals.mayRest(inTank));
    EXPECT_FALSE(animals.mayDoTricks(inTank));
    // Tricks need several things at once: the animal belongs to the tank and is performing, and
    // the fences confirm that the exhibit is a show tank. Taking away that last flag is enough to
    // refuse.
    inTank.showTank = 6;
    inTank.performing = true;
    TableFences fences;
    fences.tank(6, 0, true);
    EXPECT_FALSE(animals.mayDoTricks(inTank)); // no fences to ask
    animals.fenceQueries = &fences;
    EXPECT_TRUE(animals.mayDoTricks(inTank));
    fences.exhibits[6].isShowTank = false;
    EXPECT_FALSE(animals.mayDoTricks(inTank));
}

} // namespace
} // namespace kx1
