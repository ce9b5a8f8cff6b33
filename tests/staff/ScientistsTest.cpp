// Catching escaped animals: who may go after which animal, dart range, crating, one catcher per animal,
// the helicopter's flights and log lines, and the run from an animal that would hunt a member.

#include "StaffFixtures.h"
#include "animals/Animals.h"
#include "guests/Guests.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx1 {
namespace {

using namespace stafftest;

// A small zoo with one plain and one dinosaur animal type, and a scientist added to the staff
// types. Its staff holds a pointer to its own animals member, so a copy of the zoo would still
// point at the first one's animals.
struct CatchZoo : SmallZoo {
    CatchZoo() : SmallZoo(40), paths(true, false, false) {
        Animals::Type plain, dino;
        plain.file = "animals/goat.ai";
        dino.file = "animals/raptor.ai";
        dino.dinosaur = true;
        animals.types = {plain, dino};
        staff.animals = &animals;
        // Copied from the keeper, so the scientist differs from it in kind and path alone and
        // shares its other settings.
        Staff::Type scientist = staff.types[KeeperType];
        scientist.kind = Staff::Scientist;
        scientist.path = "staff/scientist.ai";
        staff.types.push_back(scientist);
    }
    // The index of the type pushed last in the constructor. It holds as long as SmallZoo sets up
    // exactly five types before it.
    static constexpr int ScientistType = 5;
    // Adds an escaped animal; type 0 is the goat, 1 the dinosaur. The returned reference points
    // into the vector, so a test that keeps one while adding more must reserve room first.
    Animals::Member& loose(int type, float x, float y) {
        Animals::Member a;
        // Ids follow the vector's size: the first animal is 1 and is named Beast1, and numbering
        // starts over after a clear.
        a.id = int(animals.members.size()) + 1;
        a.type = type;
        a.x = x;
        a.y = y;
        a.escaped = true;
        a.name = "Beast" + std::to_string(a.id);
        animals.members.push_back(a);
        return animals.members.back();
    }
    RouteSwitches paths;
    Animals animals;
};

TEST(Scientists, WhoGoesAfterWhichAnimal) {
    CatchZoo zoo;
    zoo.animals.members.reserve(8);
    Animals::Member& dino = zoo.loose(1, 5.5f, 5.5f);
    Staff::Member& keeper = zoo.hire(KeeperType, 4.5f, 4.5f);
    Staff::Member& scientist = zoo.hire(CatchZoo::ScientistType, 1.5f, 5.5f);
    EXPECT_FALSE(zoo.staff.catchWork(keeper, zoo.map, zoo.fences));    // never a dinosaur
    EXPECT_FALSE(zoo.staff.catchWork(scientist, zoo.map, zoo.fences)); // only a tranquilised one
    dino.tranquilised = true;
    ASSERT_TRUE(zoo.staff.catchWork(scientist, zoo.map, zoo.fences));
    EXPECT_EQ(scientist.visitPhase, 1);
    EXPECT_EQ(dino.staffComing, scientist.id);

    Animals::Member& goat = zoo.loose(0, 20.5f, 20.5f);
    zoo.map.tile(20, 20)->terrain = 9; // on water: never chosen
    EXPECT_FALSE(zoo.staff.catchWork(keeper, zoo.map, zoo.fences));
    zoo.map.tile(20, 20)->terrain = 0;
    ASSERT_TRUE(zoo.staff.catchWork(keeper, zoo.map, zoo.fences));
    EXPECT_EQ(keeper.animal, goat.id);
    Staff::Member& second = zoo.hire(KeeperType, 22.5f, 22.5f);
    EXPECT_FALSE(zoo.staff.catchWork(second, zoo.map, zoo.fences)); // the goat is taken
    // With the task already None, the release expected below cannot hinge on the task still being
    // Catch.
    keeper.task = Staff::None;
    zoo.staff.fire(keeper.id); // the catch ends with the catcher: the goat is free again
    EXPECT_EQ(zoo.animals.members[1].staffComing, -1);
    EXPECT_TRUE(zoo.staff.catchWork(second, zoo.map, zoo.fences));
}

TEST(Scientists, AHeldHelicopterAndAClearedStaffLetTheirCatchGo) {
    CatchZoo zoo;
    zoo.animals.members.reserve(8);
    Animals::Member& dino = zoo.loose(1, 5.5f, 5.5f);
    Staff::Member& heli = zoo.hire(HeliType, 20.5f, 20.5f);
    // The catch is set up by hand, on both sides: the helicopter names its animal and the animal
    // names its catcher. Letting go must reset both to -1.
    heli.task = Staff::Catch;
    heli.animal = dino.id;
    dino.staffComing = heli.id;
    zoo.staff.heldId = heli.id;
    zoo.staff.update(0.1f, zoo.map, zoo.fences);
    EXPECT_EQ(heli.animal, -1);
    EXPECT_EQ(dino.staffComing, -1);

    Animals::Member& goat = zoo.loose(0, 10.5f, 10.5f);
    Staff::Member& keeper = zoo.hire(KeeperType, 9.5f, 9.5f);
    ASSERT_TRUE(zoo.staff.catchWork(keeper, zoo.map, zoo.fences));
    ASSERT_EQ(goat.staffComing, keeper.id);
    // The keeper reference is dead after this, so only the animal's side of the link is checked.
    zoo.staff.clear();
    EXPECT_EQ(goat.staffComing, -1);
}

TEST(Scientists, DartRangeAndCrating) {
    CatchZoo zoo;
    zoo.staff.types[KeeperType].weaponRange = 5;
    // The range is a straight-line distance and includes its limit: 4,3 is exactly 5 tiles away
    // and fires, while 4,4 is about 5.7 and does not. Adding the two offsets would wrongly refuse
    // 4,3, and taking the larger one would wrongly allow 4,4.
    const struct {
        int dx, dy;
        bool fires;
    } cases[] = {{4, 3, true}, {4, 4, false}, {5, 0, true}, {0, 6, false}};
    for (const auto& c : cases) {
        zoo.animals.members.clear();
        zoo.staff.members.clear();
        Animals::Member& a = zoo.loose(0, 10.5f + float(c.dx), 10.5f + float(c.dy));
        Staff::Member& k = zoo.hire(KeeperType, 10.5f, 10.5f);
        // Work is found in or out of range; what differs is whether the keeper fires where it
        // stands or gets a route towards the animal.
        ASSERT_TRUE(zoo.staff.catchWork(k, zoo.map, zoo.fences));
        EXPECT_EQ(k.anim == "fire", c.fires) << c.dx << "," << c.dy;
        EXPECT_EQ(k.route.empty(), c.fires);
        EXPECT_EQ(a.staffComing, k.id);
    }
    // A tranquilised animal one tile away diagonally is walked to; on its tile it is crated.
    zoo.animals.members.clear();
    zoo.staff.members.clear();
    Animals::Member& a = zoo.loose(0, 11.5f, 11.5f);
    a.tranquilised = true;
    Staff::Member& k = zoo.hire(KeeperType, 10.5f, 10.5f);
    ASSERT_TRUE(zoo.staff.catchWork(k, zoo.map, zoo.fences));
    EXPECT_EQ(k.task, Staff::Catch);
    EXPECT_FALSE(k.route.empty());
    // 11.2 and the animal's 11.5 both fall in tile 11, so sharing the tile is enough and the
    // positions need not match.
    k.x = k.y = 11.2f;
    zoo.staff.catchStep(k, 0.1f, zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.animals.members[0].crated);
    EXPECT_EQ(k.task, Staff::None);
}

// Collects SDL's log lines while it lives and puts the previous output function back at its end.
// SDL keeps the object's address, so it must not be copied or moved.
struct LogLines {
    LogLines() {
        SDL_LogGetOutputFunction(&oldFn, &oldData);
        // SDL takes a plain function pointer, so the lambda captures nothing and gets the object
        // through the user data argument.
        SDL_LogSetOutputFunction([](void* self, int, SDL_LogPriority,
                                    const char* text) { static_cast<LogLines*>(self)->lines.push_back(text); },
                                 this);
    }
    ~LogLines() { SDL_LogSetOutputFunction(oldFn, oldData); }
    SDL_LogOutputFunction oldFn = nullptr;
    void* oldData = nullptr;
    std::vector<std::string> lines;
};

TEST(Scientists, TheHelicopterDartsOneDinosaurFliesOnToTheNextAndLands) {
    CatchZoo zoo;
    zoo.animals.members.reserve(4);
    Animals::Member& first = zoo.loose(1, 20.5f, 10.5f);
    Animals::Member& second = zoo.loose(1, 28.5f, 10.5f);
    Staff::Member& heli = zoo.hire(HeliType, 10.5f, 10.5f);
    heli.name = "Chopper 1";
    LogLines log;
    std::vector<int> phases;
    // Phase 0 is both the start and the end, so it stops the loop only once more than one phase
    // has been recorded. The step limit, 1000 seconds of game time, ends a flight that never
    // lands.
    for (int i = 0; i < 20000 && !(heli.heliPhase == 0 && phases.size() > 1); ++i) {
        zoo.staff.update(0.05f, zoo.map, zoo.fences);
        if (phases.empty() || phases.back() != heli.heliPhase)
            phases.push_back(heli.heliPhase);
    }
    EXPECT_TRUE(first.tranquilised);
    EXPECT_TRUE(second.tranquilised);
    EXPECT_EQ(heli.heliDarts, 2);
    // Phases 3 and 4 come twice, once per dinosaur, while the rest come once: the helicopter goes
    // on to the second without landing in between.
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 3, 4, 5, 6, 7, 0})) << testing::PrintToString(phases);
    const std::vector<std::string> expected = {
        "[BRT] Chopper 1 dispatched for Beast1",
        "[BRT] Chopper 1 tranquilized Beast1; ready for scientist containment",
        "[BRT] Chopper 1 tranquilized Beast2; ready for scientist containment",
        "[BRT] Chopper 1 landed at its unchanged base",
    };
    std::vector<std::string> brt;
    // Other log lines are dropped, so the comparison covers just those starting with the tag, in
    // order.
    for (const std::string& l : log.lines)
        if (l.rfind("[BRT]", 0) == 0)
            brt.push_back(l);
    EXPECT_EQ(brt, expected);
}

TEST(Scientists, OverATankTheHelicopterKeepsItsHeightAboveTheWater) {
    CatchZoo zoo;
    // The tank lies across row 10, between the helicopter at x 10.5 and the dinosaur at 30.5, so
    // the straight way leads over it.
    const int tank = zoo.exhibit(14, 8, 22, 12);
    ASSERT_GE(tank, 0);
    zoo.fences.exhibit(tank)->isTank = true;
    zoo.staff.waterDepthHook = [tank](int id) { return id == tank ? 8.0f : 0.0f; };
    zoo.loose(1, 30.5f, 10.5f);
    Staff::Member& heli = zoo.hire(HeliType, 10.5f, 10.5f);
    // Stays -1 if the helicopter is never seen over the tank in phase 3, which the assertion after
    // the loop catches.
    float last = -1;
    for (int i = 0; i < 20000 && heli.heliPhase != 4; ++i) {
        zoo.staff.update(0.05f, zoo.map, zoo.fences);
        if (heli.heliPhase == 3 && zoo.fences.exhibitAt(int(heli.flightX), int(heli.flightY)) == tank)
            last = heli.flightZ;
    }
    ASSERT_GT(last, 0);
    // Leaving the tank it flies the least height above the surface, not above the tank's floor.
    EXPECT_GE((last - 8) * 16, 128 - 0.01f);
}

TEST(Scientists, AGuideThatFleesLetsItsGroupGo) {
    CatchZoo zoo;
    Animals::Member& lion = zoo.loose(0, 10.5f, 10.5f);
    Staff::Member& g = zoo.hire(GuideType, 12.5f, 10.5f);
    g.task = Staff::Tour;
    g.group = {4, 5};
    g.visitExhibit = 3;
    // The predator is set by hand, so the test covers the flight itself and not how a threat is
    // noticed.
    g.predator = lion.id;
    int released = -1;
    zoo.staff.releaseGroupHook = [&](int guide) { released = guide; };
    Guests guests;
    zoo.staff.guests = &guests;
    ASSERT_TRUE(zoo.staff.flee(g, zoo.map, zoo.fences));
    EXPECT_EQ(g.task, Staff::Flee);
    EXPECT_EQ(released, g.id);
    EXPECT_TRUE(g.group.empty());
    EXPECT_EQ(g.visitExhibit, -1);
    EXPECT_GT(g.route.back().x, 12.5f); // away from the animal
}

} // namespace
} // namespace kx1
