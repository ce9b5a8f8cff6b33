#include "../zoo/ScenarioFixture.h"
#include "foundation/Extras.h"
#include "shell/GoalValues.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testscenarios::ScenarioGame;

TEST(GameStart, ScenarioCashAndExpansionFilter) {
    ScenarioGame game(testscenarios::Files{
        {"scenario/a/a.scn", "[desc]\nname=1\n"},
        {"scenario/b/b.scn", "[start]\nsetcash=0\n"},
        {"scenario/c/c.scn", "[start]\nsetcash=120000\n"},
    });
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/a/a.scn"), 75000);
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/b/b.scn"), 0);
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/c/c.scn"), 120000);
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/missing.scn"), 75000);
    for (auto [given, filter] : {std::pair{0, 0}, {2, 2}, {3, 3}, {7, 0}, {-1, 0}})
        EXPECT_EQ(expansionFilter(given), filter) << given;
}

TEST(GameStart, UnlockLevel) {
    const bool saved = ExtraFlags::allunlocked;
    const std::string name = currentGameName;
    ExtraFlags::allunlocked = false;
    currentGameName = "freeform/a.scn";
    EXPECT_EQ(unlockLevel(3), 3);
    currentGameName = "scenario:scenario/a/a.scn";
    EXPECT_EQ(unlockLevel(3), 1000);
    currentGameName = "freeform/a.scn";
    ExtraFlags::allunlocked = true;
    EXPECT_EQ(unlockLevel(3), 1000);
    ExtraFlags::allunlocked = saved;
    currentGameName = name;
}

Goals::Goal goal(int rulea, int ruleb, int arga = 0, int argb = 0) {
    Goals::Goal g;
    g.rulea = rulea;
    g.ruleb = ruleb;
    g.arga = arga;
    g.argb = argb;
    return g;
}

TEST(GoalValues, SupportedKinds) {
    struct Case {
        int rulea, ruleb, arga;
        bool supported;
    };
    const Case cases[] = {
        {0, 14, 2, true},  {0, 15, 2, true}, {0, 14, 1, false}, {0, 3, 2, false}, {1, 7, 0, true},   {1, 8, 0, false},
        {1, 11, 0, true},  {2, 3, 0, true},  {2, 4, 0, false},  {3, 2, 0, true},  {3, 3, 0, false},  {4, 15, 0, true},
        {4, 16, 0, false}, {4, 19, 0, true}, {5, 6, 0, true},   {6, 7, 0, false}, {7, 2, 0, true},   {9, 42, 0, true},
        {10, -1, 0, true}, {11, 5, 0, true}, {12, 0, 0, false}, {13, 0, 0, true}, {13, 1, 0, false}, {15, 4, 0, true},
        {15, 5, 0, false}, {16, 2, 0, true}, {16, 3, 0, false}, {99, 7, 0, true}, {8, 0, 0, false},  {-1, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goalSupported(goal(c.rulea, c.ruleb, c.arga)), c.supported) << c.rulea << "/" << c.ruleb;
}

TEST(GoalValues, ValuesOfTheZoo) {
    ZooSim books;
    books.start(1234.9, 61.7);
    Goals none;
    EXPECT_EQ(goalValueOf(goal(99, 0, 5), nullptr, books, none), 0); // no world, no value
    World world(nullptr);
    EXPECT_EQ(goalValueOf(goal(99, 0, 5), &world, books, none), 5);
    EXPECT_EQ(goalValueOf(goal(1, 7), &world, books, none), 1234);
    EXPECT_EQ(goalValueOf(goal(1, 2), &world, books, none), 61);
    EXPECT_EQ(goalValueOf(goal(1, 7, 3), &world, books, none), 0); // before three months have passed
    EXPECT_EQ(goalValueOf(goal(1, 0), &world, books, none), 50);   // no animals
    EXPECT_EQ(goalValueOf(goal(7, 0), &world, books, none), 1);
    EXPECT_EQ(goalValueOf(goal(7, 1), &world, books, none), 0);
    EXPECT_EQ(goalValueOf(goal(42, 0, 9), &world, books, none), 0);

    world.animals.types.resize(1);
    world.animals.types[0].nameId = 9001;
    world.animals.types[0].cfamily = 4;
    Animals::Member m;
    m.type = 0;
    m.happiness = -100;
    world.animals.members.push_back(m);
    EXPECT_EQ(goalValueOf(goal(1, 0), &world, books, none), 0);
    world.animals.members[0].happiness = 100;
    world.animals.members[0].female = true;
    EXPECT_EQ(goalValueOf(goal(1, 0), &world, books, none), 100);
    EXPECT_EQ(goalValueOf(goal(2, 2, 9001, 1), &world, books, none), 1);
    EXPECT_EQ(goalValueOf(goal(2, 1, 0, 0), &world, books, none), 0);
    EXPECT_EQ(goalValueOf(goal(4, 0, 4), &world, books, none), 1);
    EXPECT_EQ(goalValueOf(goal(4, 10), &world, books, none), 0); // not crated
    EXPECT_EQ(placedCountIn(&world, 0), 0);
}

} // namespace
} // namespace kx1
