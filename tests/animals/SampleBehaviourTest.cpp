// The sample zoo's animals living an hour of steps in their fenced exhibit.

#include "../foundation/ResourceFixtures.h"
#include "AnimalFixtures.h"
#include "SampleGame.h"
#include "SampleMaps.h"
#include "animals/Animals.h"
#include "foundation/Paths.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>

namespace kx1 {
namespace {

// The map's fence pieces as edges, and the exhibit as the tiles reachable from a start tile without crossing one.
animaltest::TableFences fencesOf(const ZooReader& reader, const WorldMap& map, int startX, int startY) {
    animaltest::TableFences fences;
    for (const ZooReader::Entity& e : reader.entities) {
        if (e.className != "fences")
            continue;
        // Positions are stored at 64 units to a tile, and the fraction tells how a piece lies. A
        // piece at (672, 640) is at (10.5, 10.0): its y is whole, so it becomes the edge {1, 10,
        // 10}. One at (640, 672) is at (10.0, 10.5) and becomes {0, 10, 10}.
        float x = static_cast<float>(e.x) / 64.0f, y = static_cast<float>(e.y) / 64.0f;
        if (std::floor(y) == y)
            fences.wall({1, static_cast<int>(std::floor(x)), static_cast<int>(y)});
        else
            fences.wall({0, static_cast<int>(x), static_cast<int>(std::floor(y))});
    }
    fences.land(1);
    std::deque<std::pair<int, int>> open{{startX, startY}};
    // The start tile is entered before the loop, so the flood cannot step back onto it and queue
    // it again.
    fences.tiles[{startX, startY}] = 1;
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop_front();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            int nx = x + s[0], ny = y + s[1];
            // A neighbour is passed over when the map has no tile there, when it is already in, or
            // when a fence lies on the shared edge. A fenced neighbour is not marked, so it can
            // still be reached round the end of the fence.
            if (!map.tile(nx, ny) || fences.tiles.count({nx, ny}) || fences.pieces.count(edgeBetween(x, y, nx, ny)))
                continue;
            // Marking a tile when it is queued, not when it is taken out, keeps two neighbours
            // from queueing it twice.
            fences.tiles[{nx, ny}] = 1;
            open.push_back({nx, ny});
        }
    }
    return fences;
}

// Runs one simulation twice from the same starting state. No animal may leave the exhibit, each
// must get more than a tile away from its start, and both runs must end with bit-identical
// positions and facings.
TEST(SampleBehaviour, TheSampleZoosAnimalsWalkAboutInsideTheirExhibit) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    ResourceManager& resources = game.resources;
    Animals loaded;
    loaded.loadTypes(&resources);
    int ambler = loaded.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);

    std::string bytes = testkit::zooFile(sample::smallMap(106));
    ZooReader reader;
    ASSERT_TRUE(reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    WorldMap map;
    ASSERT_TRUE(map.load(reader));
    std::vector<std::pair<float, float>> starts;
    for (const ZooReader::Entity& e : reader.entities)
        if (e.className == "animals")
            starts.emplace_back(static_cast<float>(e.x) / 64.0f, static_cast<float>(e.y) / 64.0f);
    ASSERT_EQ(starts.size(), 2u);
    // The flood starts from the first animal alone. The second has to stand in the same enclosure,
    // or the exhibit check in the loop fails for it.
    animaltest::TableFences fences =
        fencesOf(reader, map, static_cast<int>(starts[0].first), static_cast<int>(starts[0].second));
    ASSERT_LT(fences.tiles.size(), 200u); // the fence closes the exhibit

    auto run = [&](std::vector<float>& moved) {
        // A fresh set for each run, so that ids and members begin alike; the types, the map and
        // the fences are shared by both runs.
        Animals animals;
        animals.types = loaded.types;
        animals.resources = &resources;
        animals.worldMap = &map;
        animals.fenceQueries = &fences;
        for (size_t i = 0; i < starts.size(); ++i) {
            Animals::Member m;
            m.id = animals.nextId++;
            m.type = ambler;
            m.female = i == 1;
            m.exhibit = 1;
            m.x = starts[i].first;
            m.y = starts[i].second;
            m.happiness = static_cast<float>(animals.types[static_cast<size_t>(ambler)].cinitialhappiness);
            animals.members.push_back(m);
        }
        moved.assign(starts.size(), 0);
        // 3600 steps of 1/60 add up to 60 on the clock passed as the second argument; step 90
        // passes 1.5.
        for (int step = 0; step < 3600; ++step) {
            animals.update(1.0f / 60.0f, step / 60.0, map, fences);
            for (size_t i = 0; i < animals.members.size(); ++i) {
                const Animals::Member& m = animals.members[i];
                // Checked after every step, so a brief escape is caught too. The floor matters
                // below zero: a plain cast would turn -0.5 into tile 0, the floor gives -1.
                EXPECT_EQ(fences.exhibitAt(static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y))), 1)
                    << "step " << step;
                // Keeps the farthest straight-line distance reached, so an animal that wanders off
                // and comes back still counts as having moved.
                moved[i] = std::max(moved[i], std::hypot(m.x - starts[i].first, m.y - starts[i].second));
            }
        }
        uint64_t hash = 1469598103934665603ull;
        for (const Animals::Member& m : animals.members)
            for (float v : {m.x, m.y, m.facingX, m.facingY}) {
                uint32_t bits;
                // Hashes the bits of the float, not its value: there is no tolerance, and the
                // smallest rounding difference changes the result.
                std::memcpy(&bits, &v, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        return hash;
    };
    std::vector<float> moved;
    uint64_t first = run(moved);
    for (float distance : moved)
        EXPECT_GT(distance, 1.0f);
    std::vector<float> again;
    EXPECT_EQ(run(again), first);
}

// Follows one hen from egg to chick while an ambler grows hungry, then queues a birth by hand and
// checks where the new egg lands.
TEST(SampleBehaviour, TheSampleZoosHensHatchAndLayAndTheAmblersGetHungry) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    std::string bytes = testkit::zooFile(sample::smallMap(106));
    ZooReader reader;
    ASSERT_TRUE(reader.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    WorldMap map;
    ASSERT_TRUE(map.load(reader));
    std::vector<std::pair<float, float>> starts;
    for (const ZooReader::Entity& e : reader.entities)
        if (e.className == "animals")
            starts.emplace_back(static_cast<float>(e.x) / 64.0f, static_cast<float>(e.y) / 64.0f);
    ASSERT_EQ(starts.size(), 2u);
    animaltest::TableFences fences =
        fencesOf(reader, map, static_cast<int>(starts[0].first), static_cast<int>(starts[0].second));

    Animals animals;
    animals.loadTypes(&game.resources);
    int hen = animals.typeIndex("animals/dunehen/dunehen.ai");
    int ambler = animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(hen, 0);
    ASSERT_GE(ambler, 0);
    // The tool lays a hen as an egg; the ambler walks in as itself.
    int egg = animals.adopt(hen, true, starts[0].first, starts[0].second, &map, &fences, false, 4);
    int walker = animals.adopt(ambler, false, starts[1].first, starts[1].second, &map, &fences, false, 4);
    ASSERT_GE(egg, 1);
    ASSERT_GE(walker, 1);
    EXPECT_TRUE(animals.member(egg)->egg);
    EXPECT_EQ(animals.member(egg)->name, "Dune Hen 1");

    // 1200 steps of 0.05 make 60 on the clock. Pending work is settled after each update, before
    // the next one starts.
    for (int step = 0; step < 60 * 20; ++step) {
        animals.update(0.05f, step * 0.05, map, fences);
        animals.processPending(&map, fences);
    }
    // Looked up again by id, because a pointer into the members taken before the loop need not
    // survive changes to the list.
    const Animals::Member* hatched = animals.member(egg);
    ASSERT_NE(hatched, nullptr);
    EXPECT_FALSE(hatched->egg);
    EXPECT_TRUE(hatched->baby);
    EXPECT_GE(animals.member(walker)->hunger, 10.0f);

    // A birth to the hen: an egg on a free tile of her exhibit, three or more steps from her.
    animals.births.push_back({egg, walker, hen});
    animals.processPending(&map, fences);
    ASSERT_EQ(animals.members.size(), 3u);
    // Both references are taken after the birth is processed, since adding a member can move the
    // others in memory.
    const Animals::Member& laid = animals.members.back();
    const Animals::Member& mother = *animals.member(egg);
    EXPECT_TRUE(laid.egg);
    EXPECT_EQ(laid.mother, egg);
    EXPECT_EQ(fences.exhibitAt(static_cast<int>(std::floor(laid.x)), static_cast<int>(std::floor(laid.y))), 1);
    // Counts steps between whole tiles, across plus down: an egg two tiles over and one tile down
    // is exactly 3 away.
    EXPECT_GE(std::fabs(std::floor(laid.x) - std::floor(mother.x)) +
                  std::fabs(std::floor(laid.y) - std::floor(mother.y)),
              3.0f);
}

} // namespace
} // namespace kx1
