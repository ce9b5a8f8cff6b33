// Admission at the gate, the frame's update, walking and decisions, and the status tick, on small zoos built
// in code.

#include "guests/Guests.h"

#include "TestFiles.h"
#include "ZooKit.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "zoo/Economy.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::ZooKit;

// Puts the program-wide economy back when the test ends.
struct GuestsSavedEconomy {
    // The tests start from the default economy (its admission bands), whatever a game loaded before.
    GuestsSavedEconomy() : saved(economy) { economy = Economy(); }
    ~GuestsSavedEconomy() { economy = saved; }
    Economy saved;
};

// A zoo of 24 x 24 tiles: a path along row 5 from the entrance at (1, 5) and down column 11, an exhibit
// over (12..15, 8..11) with one animal, its gate on its west side at row 9.
struct SmallZoo {
    SmallZoo() {
        kit.path(1, 5, 20, 5);
        kit.path(11, 5, 11, 15);
        exhibit = kit.exhibit(12, 8, 15, 11);
        kit.fences.pieces[Fences::Edge::between(11, 9, 12, 9)].isGate = true;
        kind = kit.species(20);
        kit.animal(kind, exhibit, 13.5f, 9.5f);
        kit.wire(guests, 1, 5);
    }
    Guests::Guest& add(float x, float y) {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.x = x;
        g.y = y;
        g.animLength = 1000; // standing until the test moves it
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    ZooKit kit;
    Guests guests;
    int exhibit = -1;
    int kind = -1;
};

// The band table of admission: which of the economy's five chances applies, -1 for none.
struct Band {
    int rating;
    double price;
    int chance;
};

TEST(GuestAdmission, RatingAndPriceChooseTheChance) {
    GuestsSavedEconomy saved;
    const Band cases[] = {{81, 5, 4},  {81, 60, 0},  {81, 20, 3}, {80, 21, 1}, {60, 50, 1}, {59, 10, 2},
                          {30, 4, 3},  {29, 21, -1}, {29, 20, 0}, {29, 6, 1},  {29, 5, 2},  {59, 51, -1},
                          {100, 0, 4}, {0, 0, 2},    {60, 5, 4},  {60, 10, 3}, {30, 20, 2}};
    for (const Band& c : cases) {
        for (int which = 0; which < 5; ++which) {
            SmallZoo zoo;
            for (int i = 0; i < 5; ++i)
                economy.cCreateGuestChance[i] = i == which ? 100 : 0;
            zoo.guests.update(2.0f, c.rating, c.price);
            EXPECT_EQ(zoo.guests.guests.size(), which == c.chance ? 1u : 0u)
                << "rating " << c.rating << " price " << c.price << " chance " << which;
        }
    }
}

TEST(GuestAdmission, NoDrawWithoutAnimalsOrWithALooseOne) {
    for (int setup = 0; setup < 2; ++setup) {
        SmallZoo zoo;
        if (setup == 0) {
            zoo.kit.animals.members.clear();
            zoo.kit.fences.exhibits[0].animalCount = 0;
        } else {
            zoo.kit.animal(zoo.kind, -1, 3.5f, 5.5f);
        }
        const std::mt19937 before = zoo.guests.random;
        zoo.guests.update(2.0f, 100, 0);
        EXPECT_TRUE(zoo.guests.guests.empty());
        EXPECT_TRUE(zoo.guests.random == before) << "setup " << setup;
    }
}

TEST(GuestAdmission, AdmitPlacesAGuestAtTheGateAndRefusesTheThousandAndFirst) {
    GuestsSavedEconomy saved;
    economy.cAdmissionMultiple = 2;
    SmallZoo zoo;
    int called = 0;
    zoo.guests.onAdmitted = [&] { ++called; };
    double paid = 0;
    for (int i = 0; i < 1000; ++i)
        paid += zoo.guests.admit(10);
    ASSERT_EQ(zoo.guests.guests.size(), 1000u);
    EXPECT_EQ(called, 1000);
    EXPECT_EQ(zoo.guests.admissionCount, 1000);
    EXPECT_DOUBLE_EQ(zoo.guests.admissionTotal, paid);
    for (const Guests::Guest& g : zoo.guests.guests) {
        ASSERT_GE(g.x, 1.3f);
        ASSERT_LE(g.x, 1.7f);
        ASSERT_GE(g.y, 5.3f);
        ASSERT_LE(g.y, 5.7f);
        const bool child = zoo.guests.types[size_t(g.type)].child;
        ASSERT_TRUE(g.favouriteAnimal == zoo.kind);
        ASSERT_EQ(g.name, "Guest " + std::to_string(g.id));
        (void)child;
    }
    EXPECT_EQ(zoo.guests.guests.front().name, "Guest 1");
    const std::mt19937 before = zoo.guests.random;
    EXPECT_EQ(zoo.guests.admit(10), 0);
    EXPECT_EQ(zoo.guests.guests.size(), 1000u);
    EXPECT_EQ(zoo.guests.nextId, 1001);
    EXPECT_EQ(zoo.guests.admissionCount, 1000);
    EXPECT_TRUE(zoo.guests.random == before);
    // A child pays half: the payments are 20 for adults and 10 for children.
    int children = 0;
    for (const Guests::Guest& g : zoo.guests.guests)
        children += zoo.guests.types[size_t(g.type)].child;
    EXPECT_DOUBLE_EQ(paid, 20.0 * (1000 - children) + 10.0 * children);
}

TEST(GuestUpdate, ALongFrameTicksThriceAndDrawsOnce) {
    GuestsSavedEconomy saved;
    for (int& c : economy.cCreateGuestChance)
        c = 0;
    SmallZoo zoo;
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    g.tickMs = 600;
    g.chaseCheck = 10;
    const std::mt19937 before = zoo.guests.random;
    zoo.guests.update(2.5f, 50, 22);
    const Guests::Guest& after = zoo.guests.guests.front();
    EXPECT_FLOAT_EQ(after.tickMs, 100);
    EXPECT_EQ(after.chaseCheck, 7);
    EXPECT_FLOAT_EQ(zoo.guests.admitMs, 500);
    // One admission roll, then the three ticks' rolls: the generator moved on.
    EXPECT_FALSE(zoo.guests.random == before);
}

TEST(GuestUpdate, TheHeldGuestIsNeitherTickedMovedNorPlaced) {
    SmallZoo zoo;
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    g.route = {{8.5f, 5.5f}};
    g.speed = 1;
    g.chaseCheck = 10;
    zoo.guests.held = g.id;
    zoo.guests.update(1.5f, 50, 22);
    zoo.guests.addToGrid(zoo.kit.index);
    const Guests::Guest& after = zoo.guests.guests.front();
    EXPECT_FLOAT_EQ(after.x, 3.5f);
    EXPECT_EQ(after.chaseCheck, 10);
    EXPECT_FLOAT_EQ(after.tickMs, 0);
    EXPECT_TRUE(zoo.kit.index.unitsNear(3.5f, 5.5f, 2).empty());
    zoo.guests.held = -1;
    zoo.guests.addToGrid(zoo.kit.index);
    EXPECT_EQ(zoo.kit.index.unitsNear(3.5f, 5.5f, 2).size(), 1u);
}

TEST(GuestUpdate, ALeavingGuestAtTheGateIsRemovedAndMayJoin) {
    GuestsSavedEconomy saved;
    economy.cMembershipJoinChance = 100;
    for (float happiness : {80.0f, 80.5f}) {
        SmallZoo zoo;
        Guests::Guest& g = zoo.add(2.5f, 5.5f);
        g.state = 3;
        g.happiness = happiness;
        g.route = {{1.5f, 5.5f}};
        g.speed = 2;
        zoo.guests.update(1.0f, 50, 22);
        EXPECT_TRUE(zoo.guests.guests.empty());
        EXPECT_EQ(zoo.guests.newMembers, happiness > 80 ? 1 : 0);
    }
}

TEST(GuestUpdate, AGuestOfAnUnknownTypeTakesTheFirst) {
    SmallZoo zoo;
    testkit::LogCapture log;
    zoo.add(3.5f, 5.5f).type = 9;
    zoo.guests.update(0.1f, 50, 22);
    EXPECT_EQ(zoo.guests.guests.front().type, 0);
    EXPECT_TRUE(log.contains("[Guests] A guest of an unknown type 9"));
}

struct StepCase {
    const char* what;
    int x1, y1, x2, y2, allowed;
    bool ok;
};

TEST(GuestWalking, StepRules) {
    SmallZoo zoo;
    zoo.kit.raise(3, 7, 1);                          // a cliff south of (3, 6)
    const int other = zoo.kit.exhibit(2, 12, 4, 14); // another exhibit with a gate on its north
    zoo.kit.fences.pieces[Fences::Edge::between(3, 11, 3, 12)].isGate = true;
    const StepCase cases[] = {
        {"flat ground", 3, 5, 4, 5, -1, true},
        {"flat ground, diagonally", 3, 5, 4, 6, -1, true},
        {"onto a cliff", 3, 6, 3, 7, -1, false},
        {"off a cliff", 3, 7, 2, 7, -1, false},
        {"a plain fence", 11, 8, 12, 8, -1, false},
        {"the own gate without leave", 11, 9, 12, 9, -1, false},
        {"the own gate with leave", 11, 9, 12, 9, zoo.exhibit, true},
        {"another exhibit's gate", 3, 11, 3, 12, zoo.exhibit, false},
        {"that gate with its leave", 3, 11, 3, 12, other, true},
        {"off the map", 0, 0, -1, 0, -1, false},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(zoo.guests.stepAllowed(c.x1, c.y1, c.x2, c.y2, c.allowed), c.ok) << c.what;
    // A cliff also parts two path tiles.
    zoo.kit.path(3, 6, 3, 7);
    EXPECT_FALSE(zoo.guests.stepAllowed(3, 6, 3, 7, -1));
}

TEST(GuestWalking, RoutesOnTheOwnTileAndToNowhere) {
    SmallZoo zoo;
    Guests::Guest& g = zoo.add(4.2f, 5.9f);
    g.speed = 0.9f;
    const Guests::Type& t = zoo.guests.types[0];
    ASSERT_TRUE(zoo.guests.walkTo(g, 4, 5, t.walkSpeed, false, -1));
    ASSERT_EQ(g.route.size(), 1u);
    EXPECT_FLOAT_EQ(g.route[0].x, 4.5f);
    EXPECT_FLOAT_EQ(g.route[0].y, 5.5f);
    EXPECT_FLOAT_EQ(g.speed, zoo.guests.pace(g));
    EXPECT_EQ(g.animation, "walk");

    // The exhibit's inside cannot be reached over paths: nothing about the guest changes.
    Guests::Guest& h = zoo.add(8.5f, 5.5f);
    h.animation = "stand";
    h.speed = 0.9f;
    EXPECT_FALSE(zoo.guests.walkTo(h, 13, 9, t.walkSpeed, false, -1));
    EXPECT_TRUE(h.route.empty());
    EXPECT_EQ(h.animation, "stand");
    EXPECT_FLOAT_EQ(h.speed, 0.9f);

    // A route along the path ends on the target tile.
    ASSERT_TRUE(zoo.guests.walkTo(h, 11, 12, t.walkSpeed, false, -1));
    EXPECT_EQ(int(h.route.back().x), 11);
    EXPECT_EQ(int(h.route.back().y), 12);
    EXPECT_EQ(zoo.guests.reachable(1, 5).size(), 20u + 10u); // the row and the column below it
}

TEST(GuestWalking, ALeavingGuestWithoutARouteIsRemovedThatUpdate) {
    SmallZoo zoo;
    zoo.kit.path(18, 18, 18, 18); // a path tile cut off from the gate's
    Guests::Guest& g = zoo.add(18.5f, 18.5f);
    g.leaving = true;
    g.animLength = 0;
    zoo.guests.update(0.1f, 50, 22);
    EXPECT_TRUE(zoo.guests.guests.empty());
}

TEST(GuestWalking, DecidingSendsAGuestToTheExhibitToWatchIt) {
    SmallZoo zoo;
    // One viewing area along the path beside the exhibit, from which the animal's tile is seen.
    Guests::ViewArea area;
    area.tiles = {{11, 8}, {11, 9}, {11, 10}, {11, 11}};
    area.seen = {{13, 9}};
    zoo.guests.viewAreas = [&](int) { return std::vector<Guests::ViewArea>{area}; };
    Guests::Guest& g = zoo.add(5.5f, 5.5f);
    g.animLength = 0;
    g.favouriteAnimal = zoo.kind;
    zoo.guests.decide(g);
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.exhibit, zoo.exhibit);
    ASSERT_FALSE(g.route.empty());
    // The goal is a path tile beside the exhibit.
    const int gx = int(g.route.back().x), gy = int(g.route.back().y);
    EXPECT_EQ(gx, 11);
    EXPECT_GE(gy, 8);
    EXPECT_LE(gy, 11);
    // Walked there, it watches from the viewing area, and the exhibit counts as seen.
    for (int i = 0; i < 400 && !g.route.empty(); ++i)
        zoo.guests.update(0.25f, 0, 100);
    const Guests::Guest& after = zoo.guests.guests.front();
    EXPECT_TRUE(zoo.guests.visited(after, zoo.exhibit));
    EXPECT_EQ(after.state, 2);
    EXPECT_GT(after.viewUntil, zoo.guests.time);
}

TEST(GuestWalking, RecentPlacesKeepTen) {
    Guests guests;
    Guests::Guest g;
    for (int i = 0; i < 11; ++i)
        guests.recentTile(g, i, 0);
    ASSERT_EQ(g.recentTiles.size(), 10u);
    EXPECT_EQ(g.recentTiles.front().x, 1);
    EXPECT_EQ(g.visits, 11);
}

// A manager without files: thoughts are logged with empty texts.
struct NoFiles {
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
};

TEST(GuestTick, PendingChangesAreClampedAndNeedsRise) {
    SmallZoo zoo;
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    g.dHappiness = 60;
    zoo.guests.tick(g);
    g.dHappiness += 60;
    zoo.guests.tick(g);
    EXPECT_FLOAT_EQ(g.happiness, 100);

    // A hunger check with period 1 runs at every tick; at its limit the anger comes with the next change.
    Guests::Type& t = zoo.guests.types[size_t(g.type)];
    t.hungerCheck = 1;
    t.hungerIncrement = 4;
    g.hunger = 100;
    g.hungerCheck = 0;
    g.dHappiness = 0;
    zoo.guests.tick(g);
    EXPECT_FLOAT_EQ(g.hunger, 100);
    EXPECT_FLOAT_EQ(g.dHunger, 4);
    EXPECT_FLOAT_EQ(g.dHappiness, float(t.angryFoodChange + t.angryTrashChange * (g.trashCheck == t.trashCheck - 1)));
    EXPECT_EQ(g.hungerCheck, 0);
    zoo.guests.tick(g);
    EXPECT_FLOAT_EQ(g.dHunger, 4);

    // On its way to eat, hunger does not rise.
    g.errand = "eat";
    zoo.guests.tick(g);
    EXPECT_FLOAT_EQ(g.dHunger, 0);
}

struct LeaveCase {
    float happiness;
    int thought; // 0: stays
};

TEST(GuestTick, UnhappyGuestsLeaveByBand) {
    const LeaveCase cases[] = {{-19.9f, 0}, {-20, 10087}, {-40, 10087}, {-41, 10088}, {-80, 10088}, {-81, 10089}};
    for (const LeaveCase& c : cases) {
        SmallZoo zoo;
        for (Guests::Type& t : zoo.guests.types)
            t.leaveChanceLow = t.leaveChanceMed = t.leaveChanceHigh = 100;
        Guests::Guest& g = zoo.add(3.5f, 5.5f);
        g.happiness = c.happiness;
        g.justDone = true;
        g.dHappiness = 0;
        zoo.guests.tick(g);
        EXPECT_EQ(g.leaving, c.thought != 0) << c.happiness;
        if (c.thought) {
            EXPECT_EQ(g.lastThought, c.thought) << c.happiness;
        }
    }
}

TEST(GuestTick, ThoughtsAreBounded) {
    NoFiles files;
    SmallZoo zoo;
    zoo.guests.resources = &files.resources;
    Guests::Guest& a = zoo.add(3.5f, 5.5f);
    for (int i = 0; i < 7; ++i)
        zoo.guests.think(a, 10079 + i, "");
    EXPECT_EQ(a.thoughts.size(), 5u);
    const int first = a.id;
    const int second = zoo.add(4.5f, 5.5f).id;
    for (int i = 0; i < 993; ++i)
        zoo.guests.think(zoo.guests.guests[1], 10079, "");
    ASSERT_EQ(zoo.guests.thoughtLog.size(), 1000u);
    // Each further thought drops the oldest of the log; once the first guest has fewer than five left there,
    // its own list follows.
    for (int i = 0; i < 3; ++i)
        zoo.guests.think(zoo.guests.guests[1], 10080, "");
    EXPECT_EQ(zoo.guests.thoughtLog.size(), 1000u);
    EXPECT_EQ(zoo.guests.thoughtLog.front().guest, second);
    size_t left = 0;
    for (const Guests::Thought& t : zoo.guests.thoughtLog)
        left += t.guest == first;
    EXPECT_EQ(left, 4u);
    EXPECT_EQ(zoo.guests.guests[0].thoughts.size(), 4u);
    EXPECT_EQ(zoo.guests.guests[1].thoughts.size(), 5u);

    // A thought about an egg is the egg's.
    const int egg = zoo.kit.animal(zoo.kind, zoo.exhibit, 13.5f, 10.5f);
    zoo.kit.animals.members.back().egg = true;
    zoo.guests.think(zoo.guests.guests[0], 10103, "", egg, zoo.exhibit);
    EXPECT_EQ(zoo.guests.guests[0].lastThought, 10250);
    EXPECT_EQ(zoo.guests.thoughts(egg, -1, 5).size(), 1u);
    EXPECT_EQ(zoo.guests.thoughts(-1, zoo.exhibit, 20).size(), 1u);
}

TEST(GuestTick, ACrowdedBlock) {
    for (int count : {187, 188}) {
        SmallZoo zoo;
        for (int i = 0; i < count; ++i)
            zoo.add(5.5f, 6.5f);
        zoo.guests.refreshBlocks();
        Guests::Guest& g = zoo.guests.guests.front();
        g.dHappiness = 0;
        zoo.guests.surroundings(g);
        const int crowd = zoo.guests.blockAt(5.5f, 6.5f)->guests * 10 / 25;
        EXPECT_EQ(crowd, count == 188 ? 75 : 74);
        EXPECT_FLOAT_EQ(g.dHappiness, count == 188 ? -3.0f : 0.0f);
    }
}

TEST(GuestTick, TheBlockGridStaysInsideTheMap) {
    ZooKit kit(7, 7); // blocks of 2 x 2 cover 10 x 10 tiles
    Guests guests;
    kit.wire(guests, 1, 1);
    Guests::Guest far;
    far.x = 12.5f;
    far.y = 3.5f;
    guests.guests.push_back(far);
    const int huge = kit.object("foliage", "giant", 3.5f, 3.5f);
    Guests::BuildingInfo& info = guests.buildingInfos[kit.objects.objects[size_t(huge)].definitionPath()];
    info.footprintX = info.footprintY = 2000000000;
    info.estheticBonus[0] = 1000;
    guests.refreshBlocks();
    ASSERT_EQ(guests.blocks.size(), 4u);
    int counted = 0;
    float beauty = 0;
    for (const Guests::Block& b : guests.blocks) {
        counted += b.guests;
        beauty += b.esthetic.count(0) ? b.esthetic.at(0) : 0;
    }
    EXPECT_EQ(counted, 0);
    EXPECT_GT(beauty, 0);
    EXPECT_EQ(guests.blockAt(12.5f, 3.5f), nullptr);
    EXPECT_EQ(guests.blockAt(-0.5f, 3.5f), nullptr);
}

TEST(GuestTick, AGuestInATankSwimsToThePath) {
    SmallZoo zoo;
    const int tank = zoo.kit.tank(3, 7, 5, 9);
    Guests::Guest& g = zoo.add(4.5f, 8.5f);
    zoo.guests.tick(g);
    EXPECT_EQ(zoo.kit.fences.exhibitAt(4, 8), tank);
    EXPECT_EQ(g.lastThought, 10568);
    EXPECT_EQ(g.state, 7);
    // The tank's walls stop every swim to a path: the guest makes for land, which it stands on already.
    EXPECT_EQ(g.task, 131);
    zoo.guests.waterNext(g);
    EXPECT_NE(g.state, 7);
    EXPECT_FALSE(g.inWaterFlag);
}

} // namespace
} // namespace kx1
