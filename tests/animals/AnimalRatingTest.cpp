// The exhibit rating: happiness, terrain, objects, shelters, tanks, the cache, and the what-if rating that
// leaves the cache and the random sequence alone.

#include "BehaviourFixtures.h"
#include "animals/Animals.h"
#include "objects/PlacedObjects.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// A zoo whose exhibit 3 is a 4 x 10 block of 40 grass tiles (terrain 0), placed objects included.
struct RatedZoo : BehaviourZoo {
    // Held by the fixture because the animals keep only a pointer to it; every object a test
    // places lives here.
    PlacedObjects objects;
    RatedZoo() {
        fences.land(3);
        // The corners are inclusive: x 14 to 17 and y 2 to 11 give 4 x 10 = 40 tiles, the number
        // the terrain counts below rest on.
        fences.area(3, 14, 2, 17, 11);
        animals.objects = &objects;
    }
    // A scenery object of the given kind at a point; its offer is entered under its definition path.
    PlacedObjects::Object& place(const std::string& name, float x, float y, const Animals::ObjectInfo& offer) {
        // The offer is stored by path, so a second object of the same name would overwrite the
        // first one's offer. The returned reference points into a vector and holds only until the
        // next object is placed.
        PlacedObjects::Object o;
        o.subtype = "test";
        o.typeName = name;
        o.x = x;
        o.y = y;
        // Ids start at 1 and stay unique as long as no test removes an object.
        o.id = int(objects.objects.size()) + 1;
        animals.objectInfo[o.definitionPath()] = offer;
        objects.objects.push_back(o);
        return objects.objects.back();
    }
    // Evaluates afresh on each call, so a test may change tiles or preferences and simply ask
    // again. At least one animal must live in the exhibit, or at(0) throws; the result refers to
    // the cached record, not to a copy.
    const Animals::SpeciesRating& rate(int exhibit = 3) {
        animals.evaluate(exhibit, map, fences);
        return animals.ratings[exhibit].species.at(0);
    }
};

TEST(AnimalRating, OverallIsTheAverageOfRoundedHappiness) {
    RatedZoo zoo;
    // The negative value has to count as it is: the sum is 27 or 28 depending on how 10.5 rounds,
    // and a third of either is 9, whereas taking -3 as 0 would give 10.
    for (float h : {10.5f, 20.0f, -3.0f})
        zoo.add(15, 5, 3).happiness = h;
    EXPECT_EQ(zoo.animals.exhibitRating(3), 9);
    EXPECT_EQ(zoo.animals.exhibitRating(99), 0);
}

TEST(AnimalRating, TerrainTakesThePreferredShareAndDislikedTypesCost) {
    RatedZoo zoo;
    zoo.add(15, 5, 3);
    // Clears whatever the fixture preset, so only the shares entered here can add to the sum.
    zoo.type().terrain.fill(0);
    zoo.type().terrain[0] = 60;
    zoo.type().terrain[1] = 40;
    // All 40 tiles are grass, yet grass earns no more than its wanted 60; the 40 wanted of terrain
    // 1 earn nothing, as there is none.
    EXPECT_FLOAT_EQ(zoo.rate().terrain, 60);
    EXPECT_EQ(zoo.rate().terrainCounts[0], 40);

    // Ten tiles of a disliked terrain: 75 per cent grass (capped at 60) and -20 for the other.
    for (int y = 2; y <= 11; ++y)
        animaltest::tileAt(zoo.map, 14, y).terrain = 2;
    zoo.type().terrain[2] = -20;
    EXPECT_FLOAT_EQ(zoo.rate().terrain, 40);
    // A path tile is not counted.
    zoo.map.pathGrid.assign(size_t(zoo.map.width) * size_t(zoo.map.height), -1);
    // The grid is stored row by row, so this index is tile (15, 5). Column 14 has already lost its
    // ten grass tiles, which leaves 30, and the path takes one more.
    zoo.map.pathGrid[size_t(5) * size_t(zoo.map.width) + 15] = 1;
    EXPECT_EQ(zoo.rate().terrainCounts[0], 29);
}

TEST(AnimalRating, ObjectsAddTheirSuitabilityPerFootprintCell) {
    struct Case {
        int suitability;
        float objects;
    } cases[] = {{5, 5.0f}, {-1, -50.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        RatedZoo zoo;
        zoo.add(15, 5, 3);
        Animals::ObjectInfo offer;
        offer.nameId = 7001;
        offer.footprintX = 2;
        offer.footprintY = 2;
        // The preference is looked up by the offer's nameId, so both must carry 7001 or the bush
        // would count as neutral.
        zoo.type().suitableObjects[7001] = c.suitability;
        zoo.place("bush", 15.0f, 6.0f, offer);
        const Animals::SpeciesRating& r = zoo.rate();
        EXPECT_FLOAT_EQ(r.objects, c.objects) << c.suitability;
        // A disliked object is listed once for each cell of its 2 x 2 footprint, hence four
        // entries for one bush.
        EXPECT_EQ(r.disliked.size(), c.suitability < 0 ? 4u : 0u);
    }
}

TEST(AnimalRating, SpareSheltersAndMissingOnesArePenalised) {
    // Two spare shelters still rate the full 100; three give -150 and four -200, which is 50 for
    // each one standing spare. A shortfall of three is also forgiven, while five brings the rating
    // down to 25.
    struct Case {
        int spare;
        int needy; // animals that need a shelter, more than there are
        float shelters;
    } cases[] = {{2, 0, 100}, {3, 0, -150}, {4, 0, -200}, {0, 3, 100}, {0, 5, 25}};
    for (const Case& c : cases) {
        RatedZoo zoo;
        zoo.type().cneedshelter = c.needy > 0;
        // One animal is added even when none needs shelter, since without it there would be no
        // species rating to read.
        for (int i = 0; i < std::max(c.needy, 1); ++i)
            zoo.add(15, 5, 3);
        if (c.needy == 0)
            zoo.type().cneedshelter = false;
        Animals::ObjectInfo hut;
        hut.building = true;
        hut.shelter = true;
        // With room for one animal per hut, the number of huts equals the number of spare places.
        hut.capacity = 1;
        for (int i = 0; i < c.spare; ++i)
            zoo.place("hut" + std::to_string(i), 14.5f + float(i), 8.5f, hut);
        const Animals::SpeciesRating& r = zoo.rate();
        EXPECT_FLOAT_EQ(r.shelters, c.shelters) << c.spare << " " << c.needy;
        EXPECT_EQ(r.spareShelters, c.spare);
        EXPECT_EQ(r.shelterShortfall, c.needy);
    }
}

TEST(AnimalRating, TanksRateDepthWaterAndTheNeedForLand) {
    RatedZoo zoo;
    // Four steps are 2 short of the wanted minimum of 6, which makes the tank too shallow and
    // leaves 100 - 40 = 60 for depth.
    zoo.fences.tank(4, 6).waterDepth = 8; // 4 whole steps
    zoo.fences.exhibits[4].salt = true;
    zoo.fences.area(4, 14, 14, 19, 19);
    zoo.animals.tankPurity = [](int) { return 40.0f; };
    Animals::Type& t = zoo.type();
    t.cdepthmin = 6;
    t.cdepthmax = 10;
    t.terrain[9] = 50; // fresh water wanted
    t.terrain[10] = 0;
    t.cunderwater = true;
    zoo.add(16, 16, 4);
    const Animals::SpeciesRating& r = zoo.rate(4);
    EXPECT_TRUE(r.tank);
    EXPECT_TRUE(r.tooShallow);
    EXPECT_FALSE(r.depthFarOff); // a gap of 2 costs 40
    EXPECT_FLOAT_EQ(r.depth, 60);
    EXPECT_TRUE(r.wrongWater);
    EXPECT_FLOAT_EQ(r.salinity, -400);
    EXPECT_FLOAT_EQ(r.cleanliness, 40);
    EXPECT_TRUE(r.needsLand);
    EXPECT_FLOAT_EQ(r.elevation, 100);
    // The tiles of a salt tank are counted under terrain 10, whatever the map holds there: 6 x 6 =
    // 36.
    EXPECT_EQ(r.terrainCounts[10], 36);
    // Depth, cleanliness and salinity bring 9 + 6 - 40 = -25 before the tenths of the other parts
    // and the flat 50 are applied.
    float expected = 0.15f * 60 + 0.15f * 40 + 0.1f * -400 +
                     0.1f * (r.trees + r.objects + r.rocks + r.elevation + r.shelters + r.toys) - 50;
    EXPECT_NEAR(r.score, expected, 1e-3);
}

// Two results must be kept apart: -1 means that animals live there but the filter refused them
// all, 0 that the exhibit has none. An empty filter lets everyone through.
TEST(AnimalRating, ScoresAverageSuitabilityAndAFilterNobodyPassesGivesMinusOne) {
    RatedZoo zoo;
    zoo.add(15, 5, 3);
    zoo.type().terrain.fill(0);
    zoo.type().terrain[0] = 60;
    int score = zoo.animals.exhibitScoreDetails(3, {});
    EXPECT_GT(score, 0);
    EXPECT_EQ(zoo.animals.exhibitScore(3), score);
    EXPECT_EQ(zoo.animals.suitability(zoo.animals.members[0].id, zoo.map, zoo.fences), score);
    auto nobody = [](const Animals::Member&) { return false; };
    EXPECT_EQ(zoo.animals.exhibitScoreDetails(3, nobody), -1);
    EXPECT_EQ(zoo.animals.exhibitScoreDetails(1, {}), 0); // no animals there
    EXPECT_EQ(zoo.animals.exhibitScore(1), 0);
}

TEST(AnimalRating, WhatIfLeavesTheCacheAndTheGeneratorAlone) {
    RatedZoo zoo;
    zoo.type().terrain[0] = 60;
    // Type 1 copies the preferences of the resident kind, so the figures cached for the resident
    // can serve as the expected what-if result. No animal of type 1 is added.
    zoo.animals.types.push_back(zoo.type());
    zoo.animals.types[1].file = "animals/other/other.ai";
    zoo.add(15, 5, 3);
    zoo.animals.evaluate(3, zoo.map, zoo.fences);
    Animals::ExhibitRating before = zoo.animals.ratings[3];
    // Comparing whole generators, not one drawn number, shows that not a single value was taken
    // from the sequence.
    std::mt19937 generator = zoo.animals.random;
    float what = zoo.animals.whatIfScore(3, 1, zoo.map, zoo.fences);
    const Animals::SpeciesRating& own = zoo.animals.ratings[3].species.at(0);
    // The what-if sum weighs only terrain, objects, trees, rocks and elevation; shelters and toys
    // have no part in it.
    EXPECT_NEAR(what, 0.3f * own.terrain + 0.2f * own.objects + 0.1f * (own.trees + own.rocks + own.elevation), 1e-3);
    EXPECT_EQ(zoo.animals.ratings[3].draw, before.draw);
    EXPECT_EQ(zoo.animals.ratings[3].species.size(), 1u);
    EXPECT_TRUE(zoo.animals.random == generator);
    EXPECT_EQ(zoo.animals.whatIfType, -1);
    // An exhibit without a record gets none, and an unknown exhibit offers nothing.
    EXPECT_FLOAT_EQ(zoo.animals.whatIfScore(77, 1, zoo.map, zoo.fences), -1e9f);
    // Asks with count because operator[] would itself create the record whose absence is being
    // tested.
    EXPECT_FALSE(zoo.animals.ratings.count(77));
    zoo.animals.installRating();
    EXPECT_NEAR(zoo.animals.habitatScore(3, 1), what, 1e-3);
}

TEST(AnimalRating, EditsMarkTheCacheDirtyAndTheTickReadsTheRating) {
    RatedZoo zoo;
    zoo.type().terrain[0] = 100;
    Animals::Member& m = zoo.add(15, 5, 3);
    zoo.animals.installRating();
    Animals::SpeciesRating seen;
    // No evaluation was asked for beforehand: the lookup rates the exhibit itself and leaves the
    // record clean.
    ASSERT_TRUE(zoo.animals.ratingOf(m, seen));
    EXPECT_FALSE(zoo.animals.ratings[3].dirty);
    EXPECT_FLOAT_EQ(seen.terrain, 100);
    // Gives exhibit 1 a clean record, so the next checks can tell marking one exhibit from marking
    // them all with -1.
    zoo.animals.evaluate(1, zoo.map, zoo.fences);
    zoo.animals.markDirty(3);
    EXPECT_TRUE(zoo.animals.ratings[3].dirty);
    EXPECT_FALSE(zoo.animals.ratings[1].dirty);
    zoo.animals.markDirty(-1);
    EXPECT_TRUE(zoo.animals.ratings[1].dirty);
    Animals::Member outside = m;
    // An animal outside any exhibit has no rating, and the lookup reports that through its return
    // value.
    outside.exhibit = -1;
    EXPECT_FALSE(zoo.animals.ratingOf(outside, seen));
}

} // namespace
} // namespace kx1
