// A goal's gift of an animal on the small sample zoo, and the research effects on staff types and catalogue
// groups.

#include "../animals/AnimalFixtures.h"
#include "../zoo/ScenarioFixture.h"
#include "GameStartGuard.h"
#include "shell/GameStart.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace kx1 {
namespace {

// Makes the world the running one while it lives.
struct RunningWorld {
    explicit RunningWorld(World* world) : saved(gameWorld) { gameWorld = world; }
    ~RunningWorld() { gameWorld = saved; }
    World* saved;
};

TEST(GameStartGift, AnAnimalIsCratedOnAFreeTileNearTheEntrance) {
    testkit::GameStartGuard guard;
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    RunningWorld running(&world);
    setupGoals(nullptr);
    Goals::Hooks& hooks = goals.hooks();
    // The guests' entrance beside the hut; the map has no zoo wall, so every tile counts as inside.
    world.guests.entranceX = 13;
    world.guests.entranceY = 13;
    world.fences.allInside = true;

    const int ambler = world.animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);
    const int species = world.animals.types[size_t(ambler)].nameId;
    EXPECT_FALSE(hooks.speciesCheck(species + 100000, 0)); // no such species: nothing adopted
    EXPECT_TRUE(world.animals.members.empty());

    const struct {
        int kind;
        bool female, young;
    } cases[] = {{2, false, true}, {1, true, false}, {0, false, false}, {7, false, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(hooks.speciesCheck(species, c.kind)) << c.kind;
        const Animals::Member& animal = world.animals.members.back();
        EXPECT_EQ(animal.type, ambler);
        EXPECT_EQ(animal.female, c.female) << c.kind;
        EXPECT_EQ(animal.baby, c.young) << c.kind;
        EXPECT_TRUE(animal.crated);
        if (c.young) {
            EXPECT_EQ(animal.growth, 0);
        }
        // The tile's centre on a ring of radius 3 to 20 around the entrance, inside the zoo, in no exhibit.
        const int x = int(animal.x), y = int(animal.y);
        EXPECT_FLOAT_EQ(animal.x, float(x) + 0.5f);
        const int ring = std::abs(x - world.guests.entranceX) + std::abs(y - world.guests.entranceY);
        EXPECT_GE(ring, 3);
        EXPECT_LE(ring, 20);
        EXPECT_TRUE(world.fences.insideZoo(x, y));
        EXPECT_LT(world.fences.exhibitAt(x, y), 0);
    }
    // Every gift takes a tile of its own: the animals already standing there keep theirs.
    std::set<std::pair<int, int>> tiles;
    for (const Animals::Member& animal : world.animals.members)
        tiles.insert({int(animal.x), int(animal.y)});
    EXPECT_EQ(tiles.size(), world.animals.members.size());

    // Without a world nothing is given.
    gameWorld = nullptr;
    EXPECT_FALSE(hooks.speciesCheck(species, 0));
}

TEST(GameStartGift, NoFreeTileGivesNothing) {
    testkit::GameStartGuard guard;
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    ASSERT_TRUE(world.loadFreeform("maps/samplesmall.zoo"));
    RunningWorld running(&world);
    setupGoals(nullptr);
    const int ambler = world.animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);
    // An entrance far outside the map leaves every ring off the ground.
    world.guests.entranceX = 500;
    world.guests.entranceY = 500;
    EXPECT_FALSE(goals.hooks().speciesCheck(world.animals.types[size_t(ambler)].nameId, 0));
    EXPECT_TRUE(world.animals.members.empty());
}

TEST(GameStartResearch, StaffStatisticsByKindAndSpeciesByGroup) {
    testkit::GameStartGuard guard;
    World world(nullptr);
    RunningWorld running(&world);
    std::vector<Research::Branch> savedBranches = std::move(Research::instance().branches);
    Research::instance().branches.assign(1, {});
    Research::instance().branches[0].categories.assign(1, {});
    auto add = [](int target, int effect, int stat, int amount, int mode) {
        ResearchProgram p;
        p.target = target;
        p.effect = effect;
        p.effectValues[0] = stat;
        p.effectValues[1] = amount;
        p.effectValues[2] = mode;
        p.done = true;
        p.cost = 10;
        Research::instance().branches[0].categories[0].programs.push_back(p);
    };
    world.staff.types.resize(4);
    const int kinds[] = {Staff::Keeper, Staff::Maintenance, Staff::Guide, Staff::Helicopter};
    for (size_t i = 0; i < 4; ++i) {
        world.staff.types[i].path = "staff/t" + std::to_string(i) + ".ai";
        world.staff.types[i].kind = kinds[i];
        world.staff.types[i].nameId = 8000 + int(i);
    }
    world.animals.types.resize(2);
    world.animals.types[0].file = "animals/base.ai";
    world.animals.types[1].file = "animals/aqua.ai";
    world.animals.types[1].expansion = 2;
    world.animals.types[1].cfoodunitvalue = 10;

    add(8000, 2, 0, 100, 2); // the keeper's slow rate doubled, and with it the walking speed
    add(8001, 2, 1, 5, 1);   // the maintenance worker's fence repair set to 5
    add(8001, 2, 2, 5, 1);   // a statistic the kind does not have: nothing
    add(8002, 2, 0, 3, 0);   // the guide's bonus +3
    add(8003, 2, 0, 9, 1);   // a helicopter has none
    add(2, 4, 1, 50, 2);     // group 2: the aqua species' food value +50 %
    for (int start = 0; start < 2; ++start) {
        reapplyResearch();
        const std::vector<Staff::Type>& t = world.staff.types;
        EXPECT_EQ(t[0].slowRate, 66) << start;
        EXPECT_FLOAT_EQ(t[0].walkSpeed, float(4 * 1000 / 67) / 64); // 66 x 67 / 1000 = 4 frames
        EXPECT_EQ(t[1].fixFenceModifier, 5);
        EXPECT_EQ(t[1].cleanTrashRadius, 0);
        EXPECT_EQ(t[2].tourBonus, 8);
        EXPECT_EQ(t[3].slowRate, 33);
        EXPECT_EQ(world.animals.types[1].cfoodunitvalue, 15);
        EXPECT_EQ(world.animals.types[0].cfoodunitvalue, Animals::Type().cfoodunitvalue);
    }
    Research::instance().branches = std::move(savedBranches);
}

TEST(GameStartResearch, TheStaffCostsAreScaledFromEveryStart) {
    testkit::GameStartGuard guard;
    testscenarios::ScenarioGame game(testscenarios::Files{{"scenario/a/a.scn", "[desc]\nname=1\n"}});
    World world(nullptr);
    RunningWorld running(&world);
    startGoals(game.resources(), "scenario/a/a.scn", false);
    ASSERT_TRUE(world.staff.costHook);
    EXPECT_DOUBLE_EQ(world.staff.costHook("show", 10.005), 10.005); // no modifier: unchanged
    costModifiers[""] = 15000;
    EXPECT_NEAR(world.staff.costHook("show", 10.005), 15.0, 1e-9);
}

} // namespace
} // namespace kx1
