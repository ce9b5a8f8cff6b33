// The sample game's guests: their types from the game folder, and guests arriving at the small zoo's
// entrance, walking its paths and using its kiosk, the same on every run.

#include "../animals/AnimalFixtures.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

// A hash of what the guests are and where they stand.
uint64_t guestHash(const Guests& guests) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const Guests::Guest& g : guests.guests) {
        mix(uint64_t(g.id));
        mix(uint64_t(g.type));
        mix(uint64_t(int64_t(g.x * 1000)));
        mix(uint64_t(int64_t(g.y * 1000)));
        mix(uint64_t(g.state));
        mix(uint64_t(int64_t(g.happiness)));
    }
    return h;
}

struct ZooRun {
    size_t count = 0;
    uint64_t hash = 0;
    int admitted = 0;
    bool walked = false;
    bool usedBuilding = false;
    double spent = 0;
};

ZooRun runSmallZoo(ResourceManager& resources) {
    ZooRun run;
    World world(&resources);
    EXPECT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    // The small map's fenced area as a finished exhibit holding its two animals.
    world.fences.loadTypes(&resources);
    world.fences.loadPieces(world.reader, world.map);
    world.fences.maxDecayTime = 0; // the fences stand the whole hour: no animal breaks out
    EXPECT_EQ(world.fences.exhibits.size(), 1u);
    for (Fences::Exhibit& e : world.fences.exhibits) {
        e.enclosed = true;
        e.animalCount = 2;
        // Its two animals stand where the map puts them.
        for (const auto& [x, y] : {std::pair{21.5f, 21.5f}, std::pair{24.5f, 23.5f}}) {
            Animals::Member m;
            m.id = int(world.animals.members.size()) + 1;
            m.type = 0;
            m.exhibit = e.id;
            m.x = x;
            m.y = y;
            world.animals.members.push_back(m);
        }
    }
    // The guests' entrance: the gate's path tile, found by the World's first step.
    world.guests.onAdmitted = [&run] { ++run.admitted; };
    world.update(nullptr, 1.0f, 1.0f);
    EXPECT_EQ(std::pair(world.guests.entranceX, world.guests.entranceY), std::pair(0, 15));
    const float startX = world.guests.entranceX;
    for (int i = 0; i < 3600; ++i) {
        world.update(nullptr, 1.0f, 1.0f);
        run.spent += world.guests.spent;
        world.guests.spent = 0;
        for (const Guests::Guest& g : world.guests.guests) {
            run.walked = run.walked || std::abs(g.x - startX) > 3;
            run.usedBuilding = run.usedBuilding || g.state == 5;
        }
    }
    run.count = world.guests.guests.size();
    run.hash = guestHash(world.guests);
    return run;
}

TEST(SampleGuests, TypesFromTheGameFolder) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    Guests guests;
    guests.load(&game.resources);
    ASSERT_EQ(guests.types.size(), 4u);
    EXPECT_EQ(guests.types[2].name, "girl");
    EXPECT_EQ(guests.types[2].animations.at("walk"), "guests/girl/walk/walk");
    EXPECT_EQ(guests.types[0].nameId, 9501);
    EXPECT_EQ(guests.uiThreshold, 75);
    EXPECT_EQ(guests.predatorRadius, 6);
    EXPECT_EQ(guests.types[1].replacePalettes[1].size(), 2u); // the woman's hair from the adult palettes
    Guests::Guest g;
    g.type = 3;
    EXPECT_GT(guests.playLength(g, "walk", 0), 0.0f);
}

TEST(SampleGuests, GuestsArriveAndWalkTheSameOnEveryRun) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    const ZooRun first = runSmallZoo(game.resources);
    const ZooRun second = runSmallZoo(game.resources);
    EXPECT_GT(first.admitted, 0);
    EXPECT_TRUE(first.walked);
    // The hut is their kiosk: they go in and pay.
    EXPECT_TRUE(first.usedBuilding);
    EXPECT_GT(first.spent, 0);
    EXPECT_EQ(first.spent, second.spent);
    EXPECT_GT(first.count, 0u);
    EXPECT_EQ(first.count, second.count);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.admitted, second.admitted);
}

} // namespace
} // namespace kx1
