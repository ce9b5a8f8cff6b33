/*
 * Checks the rules that a game start applies: starting cash, unlock level, goal values, finished
 * research, the goals' callbacks, the catalogue's locks and the resets of a scenario zoo. Most
 * tests call one function on a bare world or a few small scenario texts and read the result. The
 * running world, the goals, the research, the cost modifiers and the catalogue are shared by the
 * whole process, so each test that changes them has to put them back, through the guard, a fixture
 * or by hand.
 */
#include "shell/GameStart.h"

#include "../zoo/ScenarioFixture.h"
#include "GameStartGuard.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Settings.h"
#include "shell/GoalValues.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "shell/StartingCash.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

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
    // A scenario without the setcash key gets 75000, but a written 0 is kept as 0 and not taken
    // for a missing value. A scenario file that does not exist gives 75000 as well.
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/a/a.scn"), 75000);
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/b/b.scn"), 0);
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/c/c.scn"), 120000);
    EXPECT_EQ(scenarioStartingCash(game.resources(), "scenario/missing.scn"), 75000);
    // 2 and 3 pass through; the other numbers tried, 7 and -1, fall back to 0.
    for (auto [given, filter] : {std::pair{0, 0}, {2, 2}, {3, 3}, {7, 0}, {-1, 0}})
        EXPECT_EQ(expansionFilter(given), filter) << given;
}

TEST(GameStart, UnlockLevel) {
    const bool saved = ExtraFlags::allunlocked;
    const std::string name = currentGameName;
    ExtraFlags::allunlocked = false;
    // The level asked for holds only for a freeform name with the switch off. A "scenario:" prefix
    // or the switch raises 3 to 1000.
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
    // The pairs sit on both sides of a limit: for rulea 3, ruleb 2 is supported and 3 is not. For
    // rulea 0 the argument counts too: 14 is supported with arga 2 but not with arga 1.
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
    // The fractions show that values are cut and not rounded: 1234.9 reads as 1234 and 61.7 as 61.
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
    // A rulea that no rule handles gives 0, even with an argument of 9.
    EXPECT_EQ(goalValueOf(goal(42, 0, 9), &world, books, none), 0);

    // Money beyond the int range is held at its ends, not wrapped.
    ZooSim rich;
    // 5e9 and 3e9 both exceed the largest int, 2147483647. The cash and the month's amount are
    // read by different goals, so both paths are checked at both ends.
    rich.start(5e9, 0);
    rich.months.back().amounts[1] = 3e9;
    EXPECT_EQ(goalValueOf(goal(1, 7), &world, rich, none), 2147483647);
    EXPECT_EQ(goalValueOf(goal(0, 14, 2), &world, rich, none), 2147483647);
    rich.cash = -5e9;
    rich.months.back().amounts[1] = -3e9;
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    EXPECT_EQ(goalValueOf(goal(1, 7), &world, rich, none), -2147483647 - 1);
    EXPECT_EQ(goalValueOf(goal(0, 14, 2), &world, rich, none), -2147483647 - 1);

    world.animals.types.resize(1);
    world.animals.types[0].nameId = 9001;
    world.animals.types[0].cfamily = 4;
    Animals::Member m;
    m.type = 0;
    // The lowest happiness gives a goal value of 0 and 100 gives 100, while the empty zoo above
    // gave 50.
    m.happiness = -100;
    world.animals.members.push_back(m);
    EXPECT_EQ(goalValueOf(goal(1, 0), &world, books, none), 0);
    world.animals.members[0].happiness = 100;
    world.animals.members[0].female = true;
    EXPECT_EQ(goalValueOf(goal(1, 0), &world, books, none), 100);
    EXPECT_EQ(goalValueOf(goal(2, 2, 9001, 1), &world, books, none), 1);
    EXPECT_EQ(goalValueOf(goal(2, 1, 0, 0), &world, books, none), 0);
    // The argument 4 matches the species' cfamily, so its one animal is counted.
    EXPECT_EQ(goalValueOf(goal(4, 0, 4), &world, books, none), 1);
    EXPECT_EQ(goalValueOf(goal(4, 10), &world, books, none), 0); // not crated
    EXPECT_EQ(placedCountIn(&world, 0), 0);
}

} // namespace
} // namespace kx1

namespace kx1 {
namespace {

TEST(GameStart, ResearchArithmeticAndCostScaling) {
    const struct {
        // Mode 0 adds, 1 sets, 2 adds a percentage, and 3 leaves the value alone. The percentage
        // is cut towards zero: 7 + 3.5 gives 10, and -7 - 3.5 gives -10.
        int value, amount, mode, result;
    } cases[] = {{7, 50, 2, 10}, {7, 5, 0, 12}, {7, 5, 1, 5}, {7, 5, 3, 7}, {-7, 50, 2, -10}, {200, -50, 2, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(modifiedValue(c.value, c.amount, c.mode), c.result) << c.value << " " << c.amount << " " << c.mode;

    costModifiers.clear();
    // Without a modifier the cost comes back as it is, not even cut to whole cents.
    EXPECT_DOUBLE_EQ(scaledCost(10.005), 10.005);
    // Modifiers count in ten-thousandths, so 15000 means 1.5 times. The cost is cut to whole cents
    // before and again after the scaling.
    costModifiers[""] = 15000;
    EXPECT_NEAR(scaledCost(10.005), 15.0, 1e-9); // 1000 cents x 1.5
    EXPECT_NEAR(scaledCost(0.999), 1.48, 1e-9);  // 99 cents x 1.5 = 148.5, cut to 148
    costModifiers.clear();
}

// A world with one species for the research tests, set as the running world while it lives.
struct ResearchWorld {
    ResearchWorld() {
        world.animals.types.resize(2);
        world.animals.types[0].file = "animals/testa.ai";
        world.animals.types[0].nameId = 9001;
        world.animals.types[0].ctimedeath = 4000;
        world.animals.types[1].file = "animals/testb.ai";
        world.animals.types[1].nameId = 9002;
        world.animals.types[1].cfamily = 120;
        // Two animals of the first species: one with life left and one with none, to show which of
        // them a longer lifetime reaches.
        Animals::Member old;
        old.type = 0;
        old.life = 300;
        Animals::Member gone = old;
        gone.life = 0;
        world.animals.members = {old, gone};
        savedWorld = gameWorld;
        gameWorld = &world;
        // The real research is moved aside, and one empty branch with one empty category takes its
        // place, the slot that add() fills.
        savedBranches = std::move(Research::instance().branches);
        Research::instance().branches.assign(1, {});
        Research::instance().branches[0].categories.assign(1, {});
    }
    // This body runs before the members are destroyed, so the global pointer leaves this world
    // while it is still alive.
    ~ResearchWorld() {
        gameWorld = savedWorld;
        Research::instance().branches = std::move(savedBranches);
        costModifiers.clear();
    }
    // The reference points into the vector and can dangle after the next add(), which may move the
    // programs.
    ResearchProgram& add(int target, int effect, int stat, int amount, int mode, bool done) {
        ResearchProgram p;
        p.target = target;
        p.effect = effect;
        // The three values are the statistic, the amount and the mode, in that order.
        p.effectValues[0] = stat;
        p.effectValues[1] = amount;
        p.effectValues[2] = mode;
        p.done = done;
        p.cost = 10;
        auto& programs = Research::instance().branches[0].categories[0].programs;
        programs.push_back(p);
        return programs.back();
    }
    World world{nullptr};
    World* savedWorld = nullptr;
    std::vector<Research::Branch> savedBranches;
};

TEST(GameStart, FinishedResearchIsAppliedOnceAtEveryStart) {
    testkit::GameStartGuard guard;
    // Declared after the guard and so destroyed before it: the real branches are back when the
    // guard resets the research progress.
    ResearchWorld rw;
    rw.add(9001, 2, 4, 50, 2, true); // lifetime of the species +50 %
    rw.add(120, 4, 5, 7, 1, false);  // unfinished: the family's group size stays
    rw.add(9001, 2, 9, 5, 0, true);  // an unknown statistic changes nothing
    rw.add(0, 5, 0, 2500, 0, true);  // costs +25 %
    rw.add(0, 5, 1, 2500, 0, true);  // another cost kind: nothing
    rw.add(9002, 7, 0, 1, 0, true);  // an unknown effect: nothing
    // The second pass must give the same species values as the first. The lifetime is worked out
    // from 4000 again, 4000 + 50 % = 6000, and the cost modifier from 10000 + 2500 = 12500;
    // building on the last result would give 9000 and 15000.
    for (int start = 0; start < 2; ++start) {
        reapplyResearch();
        EXPECT_EQ(rw.world.animals.types[0].ctimedeath, 6000) << start;
        EXPECT_EQ(rw.world.animals.types[1].cnumberanimalsmax, 100);
        EXPECT_EQ(costModifiers[""], 12500);
    }
    // The animals' own lifetimes went with it, but not one that has none left.
    EXPECT_EQ(rw.world.animals.members[0].life, 300 + 150 + 225);
    // A life of 0 stays 0. The other animal's remaining life did grow at both passes, 300 to 450
    // to 675, since it is not set back in between as the species' values are.
    EXPECT_EQ(rw.world.animals.members[1].life, 0);

    // A grant counts once more; the family target now finishes.
    Research::instance().branches[0].categories[0].programs[1].done = true;
    // Programs are indexed in the order of the add() calls, so 0 is the lifetime. Done and granted
    // once, it applies twice: 4000 to 6000 to 9000.
    Research::instance().branches[0].categories[0].programs[0].granted = 1;
    reapplyResearch();
    EXPECT_EQ(rw.world.animals.types[0].ctimedeath, 9000);
    // The family target 120 reaches the second species through its cfamily, and mode 1 sets the
    // group size to 7 in place of 100.
    EXPECT_EQ(rw.world.animals.types[1].cnumberanimalsmax, 7);
}

TEST(GameStart, GoalCallbacksWithoutAGameScreen) {
    testkit::GameStartGuard guard;
    ResearchWorld rw;
    testkit::LogCapture log;
    setupGoals(nullptr);
    Goals::Hooks& hooks = goals.hooks();
    // Without a HUD the queries must answer with a neutral value: false, -1 for no selection, or
    // an empty text.
    EXPECT_FALSE(hooks.lockElement(3111, true));
    EXPECT_FALSE(hooks.elementShown(3111));
    EXPECT_EQ(hooks.listSelection(4145), -1);
    EXPECT_EQ(hooks.listText(4145), "");
    EXPECT_FALSE(hooks.dialogOpen());
    EXPECT_FALSE(hooks.itemsAvailable(3, {1}, true));
    // These two return nothing; the point is that they can be called without a screen.
    hooks.messageId(1);
    hooks.enableElement3111(false);

    zooSim.start(1000, 50);
    // The second argument picks the way: 1 adds (1000 to 1500), 2 sets (200), and 0 adds and also
    // books the amount in the month. The 50 booked at the end shows that the first two calls left
    // that entry alone.
    hooks.cash(500, 1);
    EXPECT_DOUBLE_EQ(zooSim.cash, 1500);
    hooks.cash(200, 2);
    EXPECT_DOUBLE_EQ(zooSim.cash, 200);
    hooks.cash(50, 0);
    EXPECT_DOUBLE_EQ(zooSim.cash, 250);
    EXPECT_DOUBLE_EQ(zooSim.months.back().amounts[2], 50);

    hooks.scenarioOver(2);
    EXPECT_TRUE(log.contains("[Goals] the scenario is over: lost"));
    EXPECT_EQ(scenarioResult, 2);
    scenarioResult = 0;

    // Without a game screen a press goes through at once and queues nothing.
    queuedActions.clear();
    queuedPanels.clear();
    // With the action queue empty the panel is not queued; with one action waiting, the same call
    // puts 1003 in the panel queue.
    hooks.queueAction(1003);
    EXPECT_TRUE(queuedPanels.empty());
    // Behind a queued action it waits.
    queuedActions = {1};
    hooks.queueAction(1003);
    EXPECT_EQ(queuedPanels, std::vector<int>{1003});
    queuedActions.clear();
    queuedPanels.clear();

    // Removing animals by species, family and genus; kinds beyond 3 remove nothing.
    rw.world.animals.members[0].id = 1;
    rw.world.animals.members[1].id = 2;
    rw.world.animals.members[1].type = 1;
    hooks.animalAction(4, 9001);
    EXPECT_EQ(rw.world.animals.members.size(), 2u);
    // Kind 1 with 120 matches only the second animal, by its species' cfamily. Kind 3 with 9001
    // then matches the first by its species' name id.
    hooks.animalAction(1, 120);
    ASSERT_EQ(rw.world.animals.members.size(), 1u);
    EXPECT_EQ(rw.world.animals.members[0].id, 1);
    hooks.animalAction(3, 9001);
    EXPECT_TRUE(rw.world.animals.members.empty());
}

TEST(GameStart, EveryStartLocksTheSpecialItemsUnlessKeptForGood) {
    testkit::GameStartGuard guard;
    ScenarioGame game(testscenarios::Files{{"scenario/a/a.scn", "[desc]\nname=1\n"}});
    ItemCatalog* catalogue = ItemCatalog::instance();
    // The guard does not cover the item list or the switch, so the test saves and restores them
    // itself.
    const std::vector<ItemCatalog::Item> savedItems = catalogue->items;
    const int savedLevel = catalogue->unlockLevel;
    const bool savedUntimed = catalogue->untimed, savedAll = ExtraFlags::allunlocked;
    // Timed unlocks on: every start takes the catalogue's untimed flag from the switch.
    ExtraFlags::allunlocked = false;
    for (int id : {7077, 7079, 9111, 5000}) {
        ItemCatalog::Item item;
        item.file = "objects/item" + std::to_string(id) + ".ai";
        item.nameId = id;
        // Month 0 makes the items available from the beginning, so one found locked below was
        // locked by the start.
        item.unlockAt = 0;
        catalogue->items.push_back(item);
    }
    catalogue->unlockLevel = 10;
    // The settings list one item kept for good, 9111, which must stay open while 7077 and 7079 are
    // locked.
    writeSettingInt("user", "unlockCount", 1);
    writeSettingInt("user", "unlockEntity0", 9111);
    // The lookup is dereferenced unchecked, so ask only for ids added above.
    auto open = [&](int id) { return catalogue->unlockState(*catalogue->findById(id)); };
    // A freeform map named like a scenario counts as one.
    for (const char* name : {"freeform/a.scn", "scenario/a/a.scn"}) {
        // Set anew before each start: if it survived, item 5000 would read as locked.
        catalogue->overrides["objects/item5000.ai"] = false;
        startGoals(game.resources(), name, false);
        // The flag follows the start of the path: "freeform/a.scn" gives false in spite of its
        // .scn ending.
        EXPECT_EQ(catalogue->scenario, std::string(name).rfind("scenario/", 0) == 0) << name;
        EXPECT_FALSE(open(7077)) << name;
        EXPECT_FALSE(open(7079)) << name;
        EXPECT_TRUE(open(9111)) << name;
        EXPECT_TRUE(open(5000)) << name; // the last game's override is gone
    }
    catalogue->items = savedItems;
    catalogue->overrides.clear();
    catalogue->scenario = false;
    catalogue->unlockLevel = savedLevel;
    catalogue->untimed = savedUntimed;
    ExtraFlags::allunlocked = savedAll;
}

// With every item unlocked, a freeform game offers each item that has a month even where its start hides it; a
// scenario keeps its own rules.
TEST(GameStart, EverythingUnlockedOutlastsAFreeformStartsHiding) {
    testkit::GameStartGuard guard;
    ScenarioGame game(testscenarios::Files{{"scenario/a/a.scn", "[desc]\nname=1\n"}});
    ItemCatalog* catalogue = ItemCatalog::instance();
    const std::vector<ItemCatalog::Item> savedItems = catalogue->items;
    const bool savedUntimed = catalogue->untimed, savedAll = ExtraFlags::allunlocked;
    // One item with a month, 24, and one with -1, which no combination below may open.
    ItemCatalog::Item timed, never;
    timed.file = "animals/timed.ai";
    timed.nameId = 5990;
    timed.unlockAt = 24;
    never.file = "animals/never.ai";
    never.nameId = 5991;
    never.unlockAt = -1;
    catalogue->items = {timed, never};
    for (bool all : {false, true})
        for (const char* name : {"freeform/a.scn", "scenario/a/a.scn"}) {
            ExtraFlags::allunlocked = all;
            startGoals(game.resources(), name, false);
            EXPECT_EQ(catalogue->untimed, all) << name;
            // Hidden after the start, because a start clears the overrides of the game before.
            catalogue->setUnlocked(catalogue->items[0], false);
            const bool freeform = std::string(name).rfind("freeform/", 0) == 0;
            // Of the four combinations, only the freeform game with everything unlocked shows the
            // hidden item; the scenario keeps it hidden even then.
            EXPECT_EQ(catalogue->unlockState(catalogue->items[0]), all && freeform) << name << " " << all;
            EXPECT_FALSE(catalogue->unlockState(catalogue->items[1])) << name << " " << all;
        }
    catalogue->items = savedItems;
    catalogue->overrides.clear();
    catalogue->scenario = false;
    catalogue->untimed = savedUntimed;
    ExtraFlags::allunlocked = savedAll;
}

TEST(GameStart, ResetsOfAScenarioZoo) {
    testkit::GameStartGuard guard;
    World world(nullptr);
    world.animals.types.resize(2);
    world.animals.adoptedOfType = {{1, 4}};
    world.fences.types.resize(1);
    // A full fence of this type has life 12; the piece is worn down to 3, so a repair shows.
    world.fences.types[0].life = 12;
    Fences::Piece piece;
    piece.type = 0;
    piece.life = 3;
    piece.decayPeriod = 9;
    world.fences.pieces[Fences::Edge{1, 2, 3}] = piece;
    world.guests.guests.resize(3);

    // Each call gives the books two fresh months, 5 and 6, with 40 booked in the last. The world
    // is not rebuilt, so its changes carry over from one call to the next.
    auto run = [&](const std::string& keys) {
        const std::string text = "[start]\n" + keys;
        IniReader scn(text.c_str(), text.size());
        zooSim.start(100, 50);
        zooSim.months.back().month = 5;
        zooSim.months.push_back(zooSim.months.back());
        zooSim.months.back().month = 6;
        zooSim.months.back().amounts[2] = 40;
        resetScenarioZoo(&world, &scn);
    };
    // Keys written as 0 count as not asked for: months, guests and fences stay as they were.
    run("resetguests=0\nresetfences=0\n");
    EXPECT_EQ(zooSim.months.size(), 2u);
    EXPECT_EQ(world.guests.guests.size(), 3u);
    EXPECT_EQ(world.fences.pieces.begin()->second.life, 3);

    // The date reset keeps only the latest month, 6, with its amounts emptied. The fence goes from
    // 3 back to its type's 12 and its decay period to 0, while guests and adoption counts stay.
    run("resetdate=1\nresetfences=1\n");
    ASSERT_EQ(zooSim.months.size(), 1u);
    EXPECT_EQ(zooSim.months[0].month, 6);
    EXPECT_EQ(zooSim.months[0].amounts[2], 0);
    EXPECT_EQ(world.guests.guests.size(), 3u);
    EXPECT_EQ(world.fences.pieces.begin()->second.life, 12);
    EXPECT_EQ(world.fences.pieces.begin()->second.decayPeriod, 0);
    EXPECT_EQ(world.animals.adoptedOfType[1], 4);

    // The single reset key clears the months, the guests and the adoption counts together.
    run("reset=1\n");
    EXPECT_EQ(zooSim.months.size(), 1u);
    EXPECT_TRUE(world.guests.guests.empty());
    // The counts are not just emptied: both species get an entry of 0, even type 0, which had none
    // before.
    EXPECT_EQ(world.animals.adoptedOfType, (std::map<int, int>{{0, 0}, {1, 0}}));
}

} // namespace
} // namespace kx1
