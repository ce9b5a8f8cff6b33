// Keepers at exhibits: when a visit is due, which exhibit is chosen, the food brought, a land visit that
// feeds and heals, a tank visit's climbs and sweeps, and visits whose exhibit or tiles go away.

#include "StaffFixtures.h"
#include "animals/Animals.h"
#include "foundation/LabTrace.h"
#include "worldcore/Piles.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace kx1 {
namespace {

using namespace stafftest;

// A small zoo with one species whose keeper food is "herbchow" and an animal system the staff reach.
struct VisitZoo : SmallZoo {
    explicit VisitZoo(int size = 12) : SmallZoo(size), paths(true, false, false) {
        Animals::Type t;
        t.file = "animals/goat.ai";
        t.cost = 500;
        t.cmaxhits = 100;
        t.chungerthreshold = 50;
        t.cneededfood = 100;
        t.keeperFood = "herbchow";
        animals.types.push_back(t);
        staff.animals = &animals;
        staff.piles = &piles;
    }
    Animals::Member& animal(int exhibit, float x, float y) {
        Animals::Member a;
        a.id = int(animals.members.size()) + 1;
        a.type = 0;
        a.exhibit = exhibit;
        a.x = x;
        a.y = y;
        a.health = 100;
        a.name = "Goat" + std::to_string(a.id);
        animals.members.push_back(a);
        if (Fences::Exhibit* e = fences.exhibit(exhibit))
            e->animalCount += 1;
        return animals.members.back();
    }
    // Steps the staff until the member's task ends or the steps run out; the phases it went through.
    std::vector<int> run(Staff::Member& m, int steps) {
        std::vector<int> phases;
        for (int i = 0; i < steps && m.task == Staff::Visit; ++i) {
            if (phases.empty() || phases.back() != m.visitPhase)
                phases.push_back(m.visitPhase);
            staff.update(0.1f, map, fences);
        }
        return phases;
    }
    RouteSwitches paths;
    Animals animals;
    Piles piles;
};

TEST(StaffVisits, AVisitIsDueAfterNinetySeconds) {
    VisitZoo zoo;
    const int pen = zoo.exhibit(2, 2, 5, 5);
    zoo.animal(pen, 3.5f, 3.5f).hunger = 0;
    zoo.piles.addFood(pen, 4.5f, 4.5f, 1, "herbchow");
    Staff::Member& k = zoo.hire(KeeperType, 8.5f, 8.5f);
    zoo.staff.clock = 1000;
    const struct {
        double ago;
        bool due;
    } cases[] = {{90.0, false}, {90.5, true}};
    for (const auto& c : cases) {
        zoo.staff.lastVisit[pen] = zoo.staff.clock - c.ago;
        EXPECT_EQ(zoo.staff.needsVisit(k, pen, zoo.fences), c.due) << c.ago;
    }
    zoo.staff.lastVisit[pen] = zoo.staff.clock;
    zoo.animals.members[0].health = 85; // at 85 % of the most hits it needs healing
    EXPECT_TRUE(zoo.staff.needsVisit(k, pen, zoo.fences));
}

TEST(StaffVisits, TheFirstPassSkipsAnExhibitAnotherKeeperIsHeadedTo) {
    VisitZoo zoo(16);
    const int near = zoo.exhibit(2, 2, 4, 4);
    const int far = zoo.exhibit(9, 2, 11, 4);
    zoo.animal(near, 3.5f, 3.5f);
    zoo.animal(far, 10.5f, 3.5f);
    Staff::Member& other = zoo.hire(KeeperType, 7.5f, 12.5f);
    other.task = Staff::Visit;
    other.visitExhibit = near;
    other.visitPhase = 0;
    Staff::Member& k = zoo.hire(KeeperType, 7.5f, 10.5f);
    zoo.staff.lastVisit[far] = zoo.staff.clock = 5000; // the far one was just visited, the near one never
    zoo.staff.lastVisit[far] -= 100;
    std::vector<std::string> traced; // the exhibits the keeper counted others at, by name
    LabTrace::enabled = true;
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        if (step.description && std::string_view(step.description).starts_with("Keepers there"))
            for (const LabTrace::Field& f : step.fields)
                if (std::string_view(f.key) == "exhibit")
                    traced.push_back(f.isText ? f.text : "id " + std::to_string(int(f.value)));
    };
    const bool took = zoo.staff.keeperWork(k, zoo.map, zoo.fences, -1);
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    ASSERT_TRUE(took);
    EXPECT_EQ(traced, (std::vector<std::string>{zoo.fences.exhibit(near)->name, zoo.fences.exhibit(far)->name}));
    EXPECT_EQ(k.visitExhibit, far);
    EXPECT_EQ(k.statusText, 10303);

    // With only the near exhibit left, the second pass takes it: it was never visited.
    k.task = Staff::None;
    k.visitExhibit = -1;
    ASSERT_TRUE(zoo.staff.keeperWork(k, zoo.map, zoo.fences, far));
    EXPECT_EQ(k.visitExhibit, near);
    // Visited 500 s ago, it is left to the keeper already headed there.
    k.task = Staff::None;
    zoo.staff.lastVisit[near] = zoo.staff.clock - 500;
    EXPECT_FALSE(zoo.staff.keeperWork(k, zoo.map, zoo.fences, far));
}

TEST(StaffVisits, TheFoodBroughtToAnExhibit) {
    VisitZoo zoo(16);
    const int pen = zoo.exhibit(2, 2, 4, 4);
    const struct {
        bool carnivores, dinosaurs;
        const char* food;
    } cases[] = {
        {true, true, "dinocarn"}, {true, false, "carnchow"}, {false, true, "dinogras"}, {false, false, "herbchow"}};
    for (const auto& c : cases) {
        Fences::Exhibit* e = zoo.fences.exhibit(pen);
        e->carnivores = c.carnivores;
        e->dinosaurs = c.dinosaurs;
        bool carn = false;
        EXPECT_EQ(zoo.staff.foodFor(pen, zoo.fences, carn), c.food);
        EXPECT_EQ(carn, c.carnivores && !c.dinosaurs) << c.food;
    }
    zoo.fences.exhibit(pen)->isTank = true;
    bool carn = true;
    EXPECT_EQ(zoo.staff.foodFor(pen, zoo.fences, carn), "fish");
    EXPECT_FALSE(carn);
    zoo.fences.exhibit(pen)->isTank = false;
    zoo.animal(pen, 3.5f, 3.5f);
    EXPECT_EQ(zoo.staff.foodFor(pen, zoo.fences, carn), "herbchow");
    EXPECT_EQ(zoo.staff.foodFor(99, zoo.fences, carn), "herbchow");
}

TEST(StaffVisits, ALandVisitFeedsHealsPaysAndWalksOut) {
    VisitZoo zoo;
    const int pen = zoo.exhibit(2, 2, 5, 5);
    Animals::Member& goat = zoo.animal(pen, 3.5f, 3.5f);
    goat.hunger = 80;
    goat.health = 40;
    zoo.staff.foodPriceHook = [](const std::string& food, int price) { return food == "herbchow" ? price + 7 : -1; };
    Staff::Member& k = zoo.hire(KeeperType, 8.5f, 8.5f);
    ASSERT_TRUE(zoo.staff.keeperWork(k, zoo.map, zoo.fences, -1));
    const std::vector<int> phases = zoo.run(k, 4000);
    EXPECT_EQ(k.task, Staff::None);
    // Between steps: food put down, then straight on (phases 1 and 3 in the same step) to the sick animal.
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 9, 2, 8, 7, 6})) << testing::PrintToString(phases);
    EXPECT_GT(zoo.piles.foodNamed(pen, "herbchow"), 0);
    EXPECT_FLOAT_EQ(zoo.animals.members[0].health, 100);
    // The food at its hooked price (7, without a definition file) and the vet's 20 % of 500.
    EXPECT_DOUBLE_EQ(zoo.staff.keeperSpending, 107);
    EXPECT_DOUBLE_EQ(zoo.fences.exhibit(pen)->totalExpense, 107);
    EXPECT_DOUBLE_EQ(zoo.staff.lastVisit.at(pen), zoo.staff.clock);
}

TEST(StaffVisits, ATankVisitClimbsInSweepsFiveTimesAndClimbsOut) {
    VisitZoo zoo;
    const int tank = zoo.exhibit(2, 2, 5, 5);
    Fences::Exhibit* e = zoo.fences.exhibit(tank);
    e->isTank = true;
    e->fillLevel = 1;
    e->purity = 50;
    e->wallHeight = 2;
    zoo.staff.types[MarineType].cleanTankPct = 10;
    Staff::Member& k = zoo.hire(MarineType, 8.5f, 8.5f);
    ASSERT_TRUE(zoo.staff.keeperWork(k, zoo.map, zoo.fences, -1));
    std::vector<int> phases = zoo.run(k, 20000);
    EXPECT_EQ(k.task, Staff::None);
    // As seen between steps: the dive (1) lands in the sweep (23); each sweep ends walking on under water
    // (25); the walk back to the gate under water is phase 27, then the climbs up and down the wall.
    EXPECT_EQ(phases, (std::vector<int>{0, 30, 20, 1, 23, 25, 27, 26, 29})) << testing::PrintToString(phases);
    EXPECT_FLOAT_EQ(e->purity, 100); // five sweeps of 10 from 50
    EXPECT_EQ(k.inTank, 0);
    EXPECT_EQ(k.tank, -1);
}

TEST(StaffVisits, AVisitWhoseExhibitOrTilesGoAwayEndsCleanly) {
    VisitZoo zoo;
    const int pen = zoo.exhibit(2, 2, 5, 5);
    zoo.animal(pen, 3.5f, 3.5f).hunger = 80;
    Staff::Member& k = zoo.hire(KeeperType, 8.5f, 8.5f);
    ASSERT_TRUE(zoo.staff.keeperWork(k, zoo.map, zoo.fences, -1));
    zoo.fences.exhibits.clear(); // the exhibit is deleted on the way
    zoo.run(k, 2000);
    EXPECT_EQ(k.task, Staff::None);
    EXPECT_EQ(k.visitExhibit, -1);

    // Every food tile unreachable: the twentieth failure empties the list and the visit goes on to its end.
    VisitZoo other;
    const int p2 = other.exhibit(2, 2, 7, 7);
    other.animal(p2, 3.5f, 3.5f).hunger = 80;
    Staff::Member& m = other.hire(KeeperType, 4.5f, 4.5f);
    m.task = Staff::Visit;
    m.visitExhibit = m.inExhibit = p2;
    m.gateInX = 2.5f;
    m.gateInY = 7.5f;
    for (int i = 0; i < 19; ++i)
        m.unreachable.push_back({100 + i, 100});
    m.visitPhase = 1;
    // Put the keeper where no route leads anywhere: on a tile walled in by a cliff.
    for (auto [x, y] : other.fences.exhibit(p2)->tiles)
        if (x != 4 || y != 4)
            for (int c = 0; c < 4; ++c)
                other.map.tile(x, y)->corner[size_t(c)] = 6;
    other.staff.visitStep(m, other.map, other.fences);
    EXPECT_TRUE(m.unreachable.empty());
    EXPECT_EQ(m.task, Staff::None);
}

TEST(StaffVisits, ManyUnreachableSickAnimalsDoNotEndTheVisitEarly) {
    VisitZoo zoo;
    const int pen = zoo.exhibit(2, 2, 7, 7);
    for (int i = 0; i < 70; ++i)
        zoo.animal(pen, 3.5f, 3.5f).health = 40;
    zoo.staff.types[KeeperType].dirt = {0};
    zoo.piles.addDung(pen, 6.5f, 6.5f, false, 0);
    Staff::Member& m = zoo.hire(KeeperType, 4.5f, 4.5f);
    m.task = Staff::Visit;
    m.visitExhibit = m.inExhibit = pen;
    m.visitPhase = 3;
    // Walled in by a cliff: no sick animal and no dung can be reached.
    for (auto [x, y] : zoo.fences.exhibit(pen)->tiles)
        if (x != 4 || y != 4)
            for (int c = 0; c < 4; ++c)
                zoo.map.tile(x, y)->corner[size_t(c)] = 6;
    int animalsMissed = 0, dungMissed = 0;
    LabTrace::enabled = true;
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        const std::string_view text = step.description ? step.description : "";
        animalsMissed += text.starts_with("Couldn't reach animal to heal");
        dungMissed += text.starts_with("Couldn't reach dirt to clean");
    };
    zoo.staff.visitStep(m, zoo.map, zoo.fences);
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    EXPECT_EQ(animalsMissed, 70);
    EXPECT_EQ(dungMissed, 1); // the dung is still tried, and the player told that the exhibit cannot be reached
    EXPECT_EQ(m.task, Staff::None);
}

TEST(StaffVisits, ThousandsOfUnreachableTargetsAreEachTriedOnce) {
    VisitZoo zoo(40);
    const int pen = zoo.exhibit(2, 2, 33, 33);
    zoo.staff.types[KeeperType].dirt = {0};
    // Three sick animals on every tile but the keeper's, and a dung pile on each of the first 1,000 of them.
    int sick = 0, dung = 0;
    for (auto [x, y] : zoo.fences.exhibit(pen)->tiles) {
        if (x == 4 && y == 4)
            continue;
        for (int k = 0; k < 3; ++k, ++sick)
            zoo.animal(pen, float(x) + 0.2f + 0.3f * float(k), float(y) + 0.5f).health = 40;
        if (dung < 1000) {
            zoo.piles.addDung(pen, float(x) + 0.5f, float(y) + 0.5f, false, 0);
            ++dung;
        }
    }
    Staff::Member& m = zoo.hire(KeeperType, 4.5f, 4.5f);
    m.task = Staff::Visit;
    m.visitExhibit = m.inExhibit = pen;
    m.visitPhase = 3;
    for (auto [x, y] : zoo.fences.exhibit(pen)->tiles)
        if (x != 4 || y != 4)
            for (int c = 0; c < 4; ++c)
                zoo.map.tile(x, y)->corner[size_t(c)] = 6;
    int animalsMissed = 0, dungMissed = 0, steps = 0;
    std::set<std::string> namesMissed;
    LabTrace::enabled = true;
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        const std::string_view text = step.description ? step.description : "";
        ++steps;
        if (text.starts_with("Couldn't reach animal to heal")) {
            ++animalsMissed;
            for (const LabTrace::Field& f : step.fields)
                if (std::string_view(f.key) == "animal")
                    namesMissed.insert(f.text);
        }
        dungMissed += text.starts_with("Couldn't reach dirt to clean");
    };
    zoo.staff.visitStep(m, zoo.map, zoo.fences);
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    // Every target is tried exactly once, each with one report and one word to the player, and then the visit
    // ends: the step's work grows with the number of targets, not with its square or cube.
    EXPECT_EQ(animalsMissed, sick);
    EXPECT_EQ(int(namesMissed.size()), sick);
    EXPECT_EQ(dungMissed, dung);
    EXPECT_LE(steps, 2 * (sick + dung) + 16);
    EXPECT_EQ(m.task, Staff::None);
}

} // namespace
} // namespace kx1
