// Predators and rides: the caught set chosen by species and sex, its plays, the predator hidden and shown, a
// man-eater taking the guest away, sets that hand over to one another; ride legs from the lake's size, the
// idle pattern, viewing rides and the way back to a building of the same ride.

#include "ZooKit.h"
#include "guests/Guests.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using testkit::ZooKit;

// The two callbacks stand in for the animals: they log when a predator is hidden or shown and, for
// a man-eater, take the guest away while the guest's own step is still running. Tests start a
// catch with caught and move it on with caughtNext; ride tests start with rideOut or set a ride up
// by hand, then step with waterNext. The callbacks hold a pointer to this object, so it must not
// be copied or moved once built.
struct PredatorZoo {
    PredatorZoo() {
        kit.path(1, 5, 20, 5);
        kit.wire(guests, 1, 5);
        guests.guests.reserve(64); // the tests keep references to the guests they add
        guests.onAnimalCaught = [this](int animal) { calls.push_back("hide " + std::to_string(animal)); };
        guests.onPredatorAttack = [this](int animal, int guest) {
            calls.push_back("show " + std::to_string(animal));
            if (manEater)
                guests.takeAway(guest);
        };
    }
    // Guests start in a tour, with the bonus paid and inside a building, so a catch has something
    // to clear in each of these fields.
    Guests::Guest& add(float x, float y, int type = 0) {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.type = type;
        g.x = x;
        g.y = y;
        g.tourGuide = 4;
        g.tourBonusGiven = true;
        g.building = 2;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    ZooKit kit;
    Guests guests;
    std::vector<std::string> calls;
    bool manEater = false;
};

// The set name is made from the species and an f or m. When it's missing, the lion's set of the
// same sex takes its place: the female bear plays lionf, the male tiger lionm. The bear's line
// also shows that blanks and a second argument do no harm.
TEST(GuestPredators, TheCaughtSetIsChosenBySpeciesAndSex) {
    PredatorZoo zoo;
    zoo.guests.caughtSets = {{"bcaughtbylionf", {"fplay(lionf)"}},
                             {"bcaughtbylionm", {"fplay(lionm)"}},
                             {"bcaughtbybearm", {"fplay ( bear , x)"}}};
    struct Case {
        std::string species;
        bool female;
        std::string play;
    };
    for (const Case& c : {Case{"lion", true, "lionf"}, Case{"bear", false, "bear"}, Case{"bear", true, "lionf"},
                          Case{"tiger", false, "lionm"}}) {
        Guests::Guest& g = zoo.add(3.5f, 5.5f);
        zoo.guests.caught(g.id, 7, c.species, c.female, "Rex");
        EXPECT_EQ(g.state, 6) << c.species;
        EXPECT_EQ(g.caughtBy, 7);
        EXPECT_TRUE(g.attacked);
        EXPECT_EQ(g.tourGuide, -1);
        EXPECT_FALSE(g.tourBonusGiven);
        EXPECT_EQ(g.building, -1);
        EXPECT_EQ(g.lastThought, 10246);
        EXPECT_EQ(g.lastThoughtSubject, "Rex");
        EXPECT_EQ(g.animation, c.play) << c.species;
        EXPECT_FLOAT_EQ(g.animLength, 3); // the type has no such animation
        // The step already points at the line after the one being shown.
        EXPECT_EQ(g.caughtStep, 1u);
    }
    zoo.guests.caught(999, 7, "lion", true, "Rex"); // no such guest: nothing happens
}

TEST(GuestPredators, AManEaterTakesTheGuestAwayAndOthersLetItGo) {
    for (const bool manEater : {true, false}) {
        PredatorZoo zoo;
        zoo.manEater = manEater;
        zoo.guests.caughtSets["bcaughtbylionm"] = {"fplay(struggle)", "fhidepredator()", "fdance(1)",
                                                   "fshowpredator()"};
        Guests::Guest& g = zoo.add(3.5f, 5.5f);
        zoo.guests.caught(g.id, 7, "lion", false, "Rex");
        // The catch stops at its first play, so the hiding behind it has not run yet.
        EXPECT_TRUE(zoo.calls.empty());
        zoo.guests.caughtNext(g);
        // Lines without a play run on in the same step, and the unknown fdance is passed over, so
        // one call both hides and shows the predator.
        EXPECT_EQ(zoo.calls, (std::vector<std::string>{"hide 7", "show 7"}));
        EXPECT_EQ(g.caughtBy, -1);
        if (manEater) {
            EXPECT_LE(g.x, -999);
            // The guest was taken away inside the callback. The step has to notice this on return,
            // or it would make a decision for a guest that is off the map.
            EXPECT_EQ(g.state, 6); // no decision for a guest that is gone
        } else {
            EXPECT_NE(g.state, 6); // let go: the decision sends the attacked guest home
            EXPECT_TRUE(g.caughtPlays.empty());
        }
    }
}

TEST(GuestPredators, SetsHandOverAndSelfReferentialSetsEnd) {
    PredatorZoo zoo;
    // Handing over replaces the whole list of plays and starts it from the top, so the line after
    // the handover never runs. The bear's set and the loop set name each other, and the self set
    // names itself, so following them without a limit would never end.
    zoo.guests.caughtSets = {{"bcaughtbylionm", {"fplaysetterrain(bcaughtbywater)", "fplay(never)"}},
                             {"bcaughtbywater", {"fplay(splash)", "fplay(more)"}},
                             {"bcaughtbybearm", {"fplaysetterrain(bcaughtbyloop)"}},
                             {"bcaughtbyloop", {"fplaysetterrain(bcaughtbybearm)"}},
                             {"bcaughtbyselfm", {"fplaysetterrain(bcaughtbyselfm)"}}};
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    zoo.guests.caught(g.id, 7, "lion", false, "Rex");
    EXPECT_EQ(g.animation, "splash");
    EXPECT_EQ(g.caughtPlays, (std::vector<std::string>{"fplay(splash)", "fplay(more)"}));
    EXPECT_EQ(g.caughtStep, 1u);

    // Sets that hand over to each other or to themselves without a play: the guest is let go, its attacker
    // shown once.
    for (const char* species : {"bear", "self"}) {
        zoo.calls.clear();
        Guests::Guest& h = zoo.add(4.5f, 5.5f);
        zoo.guests.caught(h.id, 8, species, false, "Bruno");
        EXPECT_NE(h.state, 6) << species;
        // However often the sets hand over, the attacker is shown a single time, when the guest is
        // let go.
        EXPECT_EQ(zoo.calls, (std::vector<std::string>{"show 8"})) << species;
    }

    // Without the species' set or the lion's, the guest is released at once.
    zoo.guests.caughtSets.clear();
    // No set is left at all, not even the lion's to fall back on.
    Guests::Guest& k = zoo.add(5.5f, 5.5f);
    zoo.guests.caught(k.id, 9, "bear", true, "Bea");
    EXPECT_NE(k.state, 6);
}

// Adds two kinds of boat hire, alike except that one idles. Exits and entrances are given in 64ths
// of a tile with the sign turned round: -128 along x is two tiles towards larger x.
struct RideZoo : PredatorZoo {
    RideZoo() {
        Guests::BuildingInfo boat;
        boat.returnBuilding = true;
        Guests::BuildingSlot out;
        out.exitOnWater = true;
        out.exitX = -128; // two tiles along x from an unturned building
        Guests::BuildingSlot back;
        back.isReturnSlot = true;
        back.entranceX = -128;
        back.entranceY = 64;
        boat.slots = {out, back};
        guests.buildingInfos["scenery/building/boat.ai"] = boat;
        // Copied only now, when the slots are filled in, so the idling kind has the same way out
        // and back.
        Guests::BuildingInfo idler = boat;
        idler.idler = true;
        guests.buildingInfos["scenery/building/idleboat.ai"] = idler;
    }
    void lake(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                kit.map.tile(x, y)->terrain = 10;
    }
};

// A leg is given for each full ten tiles of lake: 2 tiles give none, 5 by 2 gives one, and 13 by
// 12 would give fifteen but is counted only to 100, so ten.
TEST(GuestRides, LegsFollowTheLakeSize) {
    struct Case {
        int x1, y1; // the lake is (4..x1, 8..y1); the exit lands on (4, 8)
        int legs;
    };
    for (const Case& c : {Case{5, 8, 0}, Case{16, 19, 10}, Case{8, 9, 1}}) {
        RideZoo zoo;
        zoo.lake(4, 8, c.x1, c.y1);
        const int index = zoo.kit.object("building", "boat", 2.5f, 8.5f);
        Guests::Guest& g = zoo.add(2.5f, 8.5f);
        const PlacedObjects::Object& o = zoo.kit.objects.objects[size_t(index)];
        zoo.guests.rideOut(g, o, zoo.guests.buildingInfo(o.definitionPath()));
        // Two tiles along x from the building at 2.5 is 4.5, the lake's first column, and the
        // guest faces away from the building.
        EXPECT_FLOAT_EQ(g.x, 4.5f);
        EXPECT_FLOAT_EQ(g.y, 8.5f);
        EXPECT_FLOAT_EQ(g.dirX, 1);
        EXPECT_EQ(g.state, 7);
        EXPECT_EQ(g.task, 130);
        EXPECT_EQ(g.ride, 1);
        // The ride keeps the object's id, whereas building holds an index into the list of
        // objects; the two must not be mixed up.
        EXPECT_EQ(g.rideObject, o.id);
        EXPECT_EQ(g.setName, "breturnboat0");
        EXPECT_EQ(g.legsLeft, c.legs) << c.x1;
    }
}

TEST(GuestRides, AnIdlingRideAlternatesAndTheLastTwoLegsMove) {
    RideZoo zoo;
    zoo.lake(4, 4, 20, 20);
    const int index = zoo.kit.object("building", "idleboat", 10.5f, 10.5f);
    Guests::Guest& g = zoo.add(10.5f, 10.5f);
    const PlacedObjects::Object& o = zoo.kit.objects.objects[size_t(index)];
    zoo.guests.rideOut(g, o, zoo.guests.buildingInfo(o.definitionPath()));
    // Replaces the ten legs this lake would give with a number short enough to follow. Each step
    // takes one off, so the loop makes five steps, from 4 down to -1.
    g.legsLeft = 4;
    std::vector<bool> idling;
    while (g.legsLeft >= 0) {
        zoo.guests.waterNext(g);
        idling.push_back(g.rideIdling);
        if (g.rideIdling) {
            EXPECT_EQ(g.animation, "water_idle");
            EXPECT_GE(g.animLength, 6);
            EXPECT_LE(g.animLength, 12);
        } else {
            EXPECT_FALSE(g.route.empty());
        }
    }
    // With 4, 3 and 2 legs left it idles, moves and idles. With 1 left it moves in turn, and with
    // 0 left it moves again although idling would be next.
    EXPECT_EQ(idling, (std::vector<bool>{true, false, true, false, false}));
    // The legs used up: back to the return slot of its building.
    zoo.guests.waterNext(g);
    EXPECT_EQ(g.task, 102);
    EXPECT_EQ(g.errand, "fun");
    EXPECT_EQ(g.building, index);
}

TEST(GuestRides, ATrackedRideReturnsToItsOwnBuildingAnUntrackedOneToTheNearest) {
    for (const bool tracked : {true, false}) {
        RideZoo zoo;
        // The flag decides whether the ride remembers its own building on the way back.
        zoo.guests.buildingInfos["scenery/building/boat.ai"].userTracker = tracked;
        zoo.lake(2, 2, 21, 21);
        const int far = zoo.kit.object("building", "boat", 20.5f, 20.5f);
        const int near = zoo.kit.object("building", "boat", 6.5f, 6.5f);
        Guests::Guest& g = zoo.add(8.5f, 8.5f);
        g.state = 7;
        g.task = 130;
        g.ride = 1;
        g.rideObject = zoo.kit.objects.objects[size_t(far)].id;
        // A ride already used up, so the very next step looks for a building. The guest is 2 tiles
        // from the near one on each axis and 12 from the far one.
        g.legsLeft = -1;
        zoo.guests.waterNext(g);
        EXPECT_EQ(g.task, 102);
        EXPECT_EQ(g.building, tracked ? far : near) << tracked;
    }
}

// The view is taken three tiles ahead, with each part of the direction counted as a whole step:
// (12, 11) becomes (15, 8), a corner row of the exhibit that spans x 14 to 17 and y 8 to 12.
TEST(GuestRides, AViewingRideThinksOfAHappyAnimalAhead) {
    RideZoo zoo;
    const int exhibit = zoo.kit.exhibit(14, 8, 17, 12);
    const int kind = zoo.kit.species(20);
    zoo.kit.animal(kind, exhibit, 15.5f, 9.5f);
    const int glad = zoo.kit.animal(kind, exhibit, 15.5f, 10.5f);
    // The unhappy animal comes first in the list, so simply taking the first one in the exhibit
    // would give the wrong name.
    for (Animals::Member& m : zoo.kit.animals.members)
        m.happiness = m.id == glad ? 90.0f : 40.0f;
    Guests::Guest& g = zoo.add(12.5f, 11.5f);
    g.rideViewer = true;
    g.legsLeft = 3;
    g.dirX = 0.5f;
    g.dirY = -0.5f; // north-east: the tile 3 right and 3 up is (15, 8)
    zoo.guests.rideLeg(g);
    EXPECT_FLOAT_EQ(g.animLength, 1); // no water to move on: it stands for a second
    EXPECT_EQ(g.lastThought, 10098);
    EXPECT_EQ(g.lastThoughtSubject, zoo.kit.animals.member(glad)->name);
}

TEST(GuestRides, EndingARideClearsItsState) {
    RideZoo zoo;
    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    g.state = 7;
    g.ride = 5;
    g.setName = "breturnboat0";
    g.inWaterFlag = true;
    g.rideObject = 3;
    g.task = 130;
    g.legsLeft = 2;
    g.landTries = 1;
    g.rideIdler = g.rideIdling = g.rideViewer = true;
    // Each field was first given a value other than its cleared one, so one that is left alone
    // fails its check.
    zoo.guests.endRide(g);
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.ride, 0);
    EXPECT_TRUE(g.setName.empty());
    EXPECT_FALSE(g.inWaterFlag || g.rideIdler || g.rideIdling || g.rideViewer);
    EXPECT_EQ(g.rideObject, -1);
    EXPECT_EQ(g.task + g.legsLeft + g.landTries, 0);
}

} // namespace
} // namespace kx1
