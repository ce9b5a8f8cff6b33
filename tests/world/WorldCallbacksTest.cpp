// The World's wiring of its systems: the small sample map loaded with its fences, exhibits, placed objects and
// index agreeing, and the answers behind the systems' hooks.

#include "../animals/AnimalFixtures.h"
#include "../foundation/ResourceFixtures.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/SpriteManager.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::LogCapture;

void step(World& world, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f)
        world.update(nullptr, 0.1f, 0.1f);
}

TEST(WorldWiring, TheSmallMapLoadsWithFencesObjectsAndIndexAgreeing) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    LogCapture log;
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    EXPECT_TRUE(log.contains("[Fences] 41 fence types"));
    EXPECT_TRUE(log.contains("[Fences] 40 fence pieces from the map"));
    EXPECT_TRUE(log.contains("[PlacedObjects] 10 objects with art"));

    // The ring of pieces closes one region of 10 by 10 tiles, a provisional exhibit until a saved game names it.
    ASSERT_EQ(world.fences.exhibits.size(), 1u);
    const Fences::Exhibit& exhibit = world.fences.exhibits.front();
    EXPECT_TRUE(exhibit.provisional);
    EXPECT_LE(exhibit.id, -2);
    EXPECT_EQ(exhibit.tiles.size(), 100u);
    EXPECT_EQ(*exhibit.tiles.begin(), std::pair(18, 18));
    EXPECT_EQ(world.fences.map, &world.map);

    // The hut is a building on one tile, the fountains scenery, the zoo gate a building on the road that takes no
    // ground of its own, six street lamps stand by the roads; the rest of the ground is free.
    ASSERT_EQ(world.objects.objects.size(), 10u);
    EXPECT_EQ(world.index.blockAt(0, 15), WorldIndex::Free);
    EXPECT_EQ(world.index.width, 32);
    EXPECT_EQ(world.index.blockAt(12, 13), WorldIndex::Building);
    EXPECT_EQ(world.index.cornersAt(12, 13), 15);
    EXPECT_EQ(world.index.blockAt(17, 14), WorldIndex::Object);
    EXPECT_EQ(world.index.blockAt(5, 5), WorldIndex::Object);
    EXPECT_EQ(world.index.blockAt(13, 13), WorldIndex::Free);
    EXPECT_FLOAT_EQ(world.indexCountdown, 1.0f);

    // The hooks answer from the loaded zoo: nothing stands across the exhibit's fence, the tiles beside the hut
    // serve as a gate approach while the hut's own tile does not.
    EXPECT_FALSE(world.fences.edgeBlocked(Fences::Edge{1, 20, 18}));
    EXPECT_TRUE(world.fences.gateOutsideBlocked(12, 13));
    EXPECT_TRUE(world.fences.gateOutsideBlocked(-1, 13));
    EXPECT_EQ(world.fences.gateOutsideBlocked(11, 13), !world.fences.insideZoo(11, 13));
    EXPECT_TRUE(world.objects.isGate("zoogate"));
    EXPECT_FALSE(world.objects.isGate("samplehut"));
    EXPECT_EQ(world.objects.tankAt(20.5f, 20.5f), -1); // a land exhibit is no tank
    EXPECT_EQ(world.fences.tankContentHeight(exhibit.id), 0);

    // The viewing areas see the zoo's fences, exhibits and objects; the animals' query rebuilds them first.
    EXPECT_TRUE(world.animals.viewAreas(exhibit.id).empty());
    EXPECT_EQ(world.viewingZoo.pieces.size(), 40u);
    EXPECT_EQ(world.viewingZoo.objects.size(), 10u);
    EXPECT_EQ(world.viewingZoo.types.size(), world.fences.types.size());

    // An object moved by hand shows in the index once the countdown of one second has run out, and the placed
    // objects' clocks run with the steps.
    ASSERT_EQ(world.objects.objects[3].x, 5.5f); // the fountain at 5,5
    world.objects.objects[3].x = 3.5f;
    world.objects.objects[3].y = 3.5f;
    step(world, 0.5f);
    EXPECT_EQ(world.index.blockAt(3, 3), WorldIndex::Free);
    EXPECT_NEAR(world.objects.objects[0].idleClock, 0.5, 1e-4);
    step(world, 0.6f);
    EXPECT_EQ(world.index.blockAt(3, 3), WorldIndex::Object);
    EXPECT_EQ(world.index.blockAt(5, 5), WorldIndex::Free);
    // The animals are registered in the index every step.
    EXPECT_EQ(world.index.units.size(), world.animals.members.size() - (world.animals.held >= 0 ? 1 : 0));

    // A reload of the game's data deletes every animation: the next step reads the type data anew.
    world.characteristics("scenery/other/poo.ai");
    world.fences.artCache["stale"] = nullptr;
    game.resources.clearAnimations();
    step(world, 0.1f);
    EXPECT_EQ(world.characteristicsCache.count("scenery/other/poo.ai"), 0u);
    EXPECT_EQ(world.fences.artCache.count("stale"), 0u);
    EXPECT_NE(world.fences.types[size_t(world.fences.typeIndex("samplefence"))].fenceArt[0], nullptr);
}

// A blank map with two exhibits made by hand: a tank (id 5) on tiles (2, 2) and (2, 3), and a land exhibit
// (id 6) that lists tile (8, 8) before the tank that lists it too.
struct TankZoo {
    TankZoo() {
        EXPECT_TRUE(world.loadBlank(16, 16));
        Fences::Exhibit tank;
        tank.id = 5;
        tank.tiles = {{2, 2}, {2, 3}, {8, 8}};
        tank.isTank = true;
        tank.enclosed = true;
        tank.floorHeight = -4;
        tank.wallHeight = 5;
        tank.fillLevel = 1;
        Fences::Exhibit land;
        land.id = 6;
        land.tiles = {{8, 8}, {9, 9}};
        land.enclosed = true;
        world.fences.exhibits = {land, tank};
        world.animals.types.resize(2);
        world.animals.types[0].speciesName = "Walker";
        world.animals.types[0].cdepth = 3;
        world.animals.types[1].speciesName = "Swimmer";
        world.animals.types[1].cswims = true;
    }
    Animals::Member& animal(int id, int type, float x, float y) {
        Animals::Member m;
        m.id = id;
        m.type = type;
        m.x = x;
        m.y = y;
        world.animals.members.push_back(m);
        return world.animals.members.back();
    }
    World world{nullptr};
};

TEST(WorldWiring, TankDrainAndDepthHooks) {
    TankZoo zoo;
    World& world = zoo.world;
    Fences& fences = world.fences;
    // Empty: nothing blocks the filling, nobody must leave before draining, and the walls may go down to 2.
    EXPECT_EQ(fences.tankBlocker(5), "");
    EXPECT_FALSE(fences.tankOccupied(5));
    EXPECT_EQ(fences.tankContentHeight(5), 0);
    EXPECT_EQ(fences.tankContentHeight(99), 0);
    EXPECT_FALSE(fences.tankOccupied(99));

    // A swimmer stays in the water; its egg does not.
    Animals::Member& swimmer = zoo.animal(1, 1, 2.5f, 2.5f);
    EXPECT_EQ(fences.tankBlocker(5), "");
    swimmer.egg = true;
    EXPECT_EQ(fences.tankBlocker(5), "Swimmer");
    swimmer.egg = false;
    EXPECT_TRUE(fences.tankOccupied(5));
    // The animal in the player's hand and animals in their crates hold up no draining.
    world.animals.held = 1;
    EXPECT_FALSE(fences.tankOccupied(5));
    world.animals.held = -1;
    world.animals.members.back().crated = true;
    EXPECT_FALSE(fences.tankOccupied(5));

    // A walker needs its depth; an animal whose species is unknown still counts as something inside.
    zoo.animal(2, 0, 2.9f, 3.9f);
    EXPECT_EQ(fences.tankBlocker(5), "Walker");
    EXPECT_EQ(fences.tankContentHeight(5), 3);
    world.animals.members.back().type = 7;
    EXPECT_FALSE(fences.tankBlocker(5).empty());
    world.animals.members.pop_back();
    // A step writes each exhibit's animal counts, leaving out the animal in the hand.
    world.animals.types[0].dinosaur = true;
    zoo.animal(3, 0, 8.5f, 8.5f).exhibit = 6;
    zoo.animal(4, 1, 9.5f, 9.5f).exhibit = 6;
    zoo.animal(5, 0, 9.5f, 9.5f).exhibit = 6;
    world.animals.held = 5;
    world.update(nullptr, 0.01f, 0.01f);
    EXPECT_EQ(fences.exhibit(6)->animalCount, 2);
    EXPECT_EQ(fences.exhibit(6)->dinosaurCount, 1);
    EXPECT_EQ(fences.exhibit(5)->animalCount, 0);
    world.animals.members.resize(1);
    world.animals.held = -1;

    // Litter in the tank: named by its type (the path, without a name text).
    world.piles.add(Piles::Trash, -1, 2.2f, 3.7f);
    EXPECT_EQ(fences.tankBlocker(5), "scenery/other/trash.ai");
    // An object whose footprint reaches into the tank comes first; fence objects and objects beside it do not.
    PlacedObjects::Object rock;
    rock.subtype = "rocks";
    rock.typeName = "rock";
    rock.x = 3.2f; // a quarter tile each way: over the tank's tile (2, 3)
    rock.y = 3.5f;
    PlacedObjects::Object post = rock;
    post.entityClass = "fences";
    post.x = 2.5f;
    world.objects.objects = {post, rock};
    EXPECT_EQ(fences.tankBlocker(5), "scenery/rocks/rock.ai");
    world.objects.objects.back().x = 3.3f;
    EXPECT_EQ(fences.tankBlocker(5), "scenery/other/trash.ai");
}

TEST(WorldWiring, TankAtAPointRestingHeightAndWater) {
    TankZoo zoo;
    World& world = zoo.world;
    EXPECT_EQ(world.objects.tankAt(2.5f, 3.99f), 5);
    EXPECT_EQ(world.objects.tankAt(3.0f, 3.0f), -1);
    EXPECT_EQ(world.animals.tankAt(2.1f, 2.1f), 5);
    EXPECT_EQ(world.piles.tankAt(2.1f, 2.1f), 5);
    // The tile listed first by the land exhibit belongs to it, also for the last frame's grid.
    EXPECT_EQ(world.objects.tankAt(8.5f, 8.5f), -1);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    world.draw(renderer);
    EXPECT_EQ(world.tankAt(2.5f, 2.5f), 5);
    EXPECT_EQ(world.tankAt(8.5f, 8.5f), -1);
    EXPECT_EQ(world.tankAt(9.5f, 9.5f), -1);
    // Off the map, and before any frame made a grid, the placed objects' tank hook answers.
    int asked = 0;
    world.objects.tankAt = [&asked](float, float) { return ++asked, 7; };
    EXPECT_EQ(world.tankAt(-3.5f, 2.5f), 7);
    world.tankGrid.clear();
    EXPECT_EQ(world.tankAt(2.5f, 2.5f), 7);
    EXPECT_EQ(asked, 2);
    SpriteManager::instance().clearCache();
    SpriteDatabase::instance().clearCache();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);

    // Floating objects rest on the water: the floor plus half the depth while the surface is unset.
    PlacedObjects::Object floating;
    floating.x = floating.y = 2.5f;
    floating.surface = true;
    PlacedObjects::Object sunk = floating;
    sunk.surface = false;
    Fences::Exhibit& tank = *world.fences.exhibit(5);
    EXPECT_EQ(Fences::waterDepth(tank), 8); // a surface 4 steps above the floor, in half steps
    EXPECT_FLOAT_EQ(world.objects.tankHeight(floating, -4), 0.0f);
    EXPECT_FLOAT_EQ(world.objects.tankHeight(sunk, -4), -4.0f);
    tank.waterSurface = -1.5f;
    EXPECT_FLOAT_EQ(world.objects.tankHeight(floating, -4), -1.5f);
    EXPECT_EQ(world.animals.tankDepth(5), 2);
    EXPECT_FLOAT_EQ(world.animals.tankWaterLevel(5), 2.5f);
    floating.x = 5.5f;
    EXPECT_FLOAT_EQ(world.objects.tankHeight(floating, 1), 1.0f);

    struct Depth {
        bool isTank;
        float fill, surface;
        int expected;
    } depths[] = {{false, 1, -1e9f, 0}, {true, 0, -1e9f, 0}, {true, 0.5f, -1e9f, 4}, {true, 1, -3.8f, 0}};
    for (const Depth& d : depths) {
        Fences::Exhibit e = tank;
        e.isTank = d.isTank;
        e.fillLevel = d.fill;
        e.waterSurface = d.surface;
        EXPECT_EQ(Fences::waterDepth(e), d.expected) << d.isTank << " " << d.fill << " " << d.surface;
    }

    // Purity through the animals' hooks, kept within 0 to 100; an unknown tank is pure.
    world.animals.setTankPurity(5, 150);
    EXPECT_FLOAT_EQ(world.animals.tankPurity(5), 100);
    world.animals.setTankPurity(5, -3);
    EXPECT_FLOAT_EQ(world.animals.tankPurity(5), 0);
    EXPECT_FLOAT_EQ(world.animals.tankPurity(42), 100);
    EXPECT_EQ(world.animals.tankDepth(42), 0);
}

TEST(WorldWiring, EdgeHookAndGateApproach) {
    World world(nullptr);
    ASSERT_TRUE(world.loadBlank(16, 16));
    world.fences.allInside = true;
    world.fences.width = world.fences.height = 16;
    world.fences.insideGrid.assign(256, 1);
    // A bench of 4 by 2 half tiles whose footprint the index knows.
    world.index.footprintKeys.push_back("scenery/bench");
    world.index.footprintValues.push_back({4, 2});
    PlacedObjects::Object bench;
    bench.subtype = "scenery";
    bench.typeName = "bench";
    bench.x = 5.0f;
    bench.y = 5.5f;
    world.objects.objects.push_back(bench);

    struct Case {
        int facing;
        Fences::Edge edge;
        bool blocked;
    } cases[] = {
        {0, {0, 5, 5}, true},                        // across the middle of the bench
        {0, {0, 4, 5}, false},                       // the bench ends on that line
        {0, {1, 5, 5}, false},                       // along its side
        {0, {0, 5, 6}, false},                       // the next edge down
        {0, {1, 4, 6}, false},                       // its lower side lies on that line
        {2, {1, 4, 6}, true},                        // turned a quarter, it reaches across
        {2, {1, 4, 7}, false}, {4, {0, 5, 5}, true}, // half a turn keeps the sides
    };
    for (const Case& c : cases) {
        world.objects.objects.back().facing = c.facing;
        EXPECT_EQ(world.fences.edgeBlocked(c.edge), c.blocked)
            << c.facing << ": " << int(c.edge.side) << "," << c.edge.x << "," << c.edge.y;
    }

    // The gate approach: free land inside the zoo only.
    world.objects.objects.back().facing = 0;
    world.rebuildIndex();
    world.map.tile(9, 9)->terrain = 9;
    EXPECT_FALSE(world.fences.gateOutsideBlocked(8, 8));
    EXPECT_TRUE(world.fences.gateOutsideBlocked(5, 5)); // the bench
    EXPECT_TRUE(world.fences.gateOutsideBlocked(9, 9)); // water
    EXPECT_TRUE(world.fences.gateOutsideBlocked(16, 3));
    world.fences.allInside = false;
    world.fences.insideGrid[size_t(8 * 16 + 8)] = 0;
    EXPECT_TRUE(world.fences.gateOutsideBlocked(8, 8)); // outside the zoo
}

} // namespace
} // namespace kx1
