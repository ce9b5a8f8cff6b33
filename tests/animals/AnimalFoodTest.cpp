// Food piles, dung, keepers' visits, prey, the stand-off and the shelters of an exhibit.

#include "BehaviourFixtures.h"
#include "animals/Animals.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;
using animaltest::tileAt;

// Follows an animal through feeding, dung, hunting and the use of shelters, calling the steps one
// at a time or through tick() and update(). Each test builds its own zoo, with exhibits and tanks
// answered from tables and with hooks for water purity, guests and tanks set where they are
// needed. Food goes from chooseFood() to the pile id in foodPile, which consumeFood() then looks
// up and eats from. A shelter goes from useShelter(), which sets a goal, through goToBuilding(),
// which claims a slot, to leaveBuilding(), which applies the effects of the stay.
TEST(AnimalFood, OnlyItsOwnFoodCounts) {
    BehaviourZoo zoo;
    zoo.type().ckeeperfoodtype = 1; // carnchow
    // The wrong food lies at the animal's feet and the right one four tiles off, so distance alone
    // would choose wrongly.
    int other = zoo.piles.addFood(1, 5.5f, 5.5f, 1, "herbchow");
    int own = zoo.piles.addFood(1, 9.5f, 9.5f, 1, "carnchow");
    zoo.piles.addFood(2, 5.5f, 5.5f, 1, "carnchow"); // another exhibit
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    EXPECT_EQ(zoo.animals.nearestFood(m), own);
    // The choice is partly random, so one draw proves little; 200 draws reach the rarer rules as
    // well.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(zoo.animals.chooseFood(m), own);
    // Even with the wrong pile forced on the animal, consumeFood checks the food itself and leaves
    // the 1000 units alone.
    m.foodPile = other;
    zoo.animals.consumeFood(m);
    EXPECT_FLOAT_EQ(zoo.piles.find(other)->amount, 1000);

    struct Case {
        std::string keeperFood;
        int foodType;
        const char* food;
    };
    // A food named in keeperFood wins over the number: 10 gives fish by itself but leaves when
    // that name is set. A number without a food, such as -3, falls back to herbchow, and so does a
    // type index that does not exist.
    const Case cases[] = {{"", 20, "urchin"}, {"", -3, "herbchow"}, {"", 10, "fish"}, {"leaves", 10, "leaves"}};
    for (const Case& c : cases) {
        zoo.type().keeperFood = c.keeperFood;
        zoo.type().ckeeperfoodtype = c.foodType;
        EXPECT_EQ(zoo.animals.keeperFood(0), c.food) << c.foodType;
    }
    EXPECT_EQ(zoo.animals.keeperFood(5), "herbchow");
}

TEST(AnimalFood, ChoicesComeNearestFewestAndRandomInTheirProportions) {
    BehaviourZoo zoo;
    int nearest = zoo.piles.addFood(1, 5.5f, 5.5f, 1, "herbchow");
    int fewest = zoo.piles.addFood(1, 10.5f, 10.5f, 1, "herbchow");
    int third = zoo.piles.addFood(1, 11.5f, 11.5f, 1, "herbchow");
    // The amounts 50 and 1 beside a full third pile keep the rules apart, so that the nearest pile
    // is not also the one with the fewest units.
    zoo.piles.find(nearest)->amount = 50;
    zoo.piles.find(fewest)->amount = 1;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    std::map<int, int> counts;
    // The random rule adds 1/16 / 3 = 1/48 to each pile's share. Of 16000 draws about 12333 go to
    // the nearest, 3333 to the fewest and 333 to the third; the margins are over four standard
    // deviations, so chance alone hardly ever fails the test.
    const int draws = 16000;
    for (int i = 0; i < draws; ++i)
        ++counts[zoo.animals.chooseFood(m)];
    // Three in four the nearest, three in sixteen the fewest, one in sixteen any of the three.
    EXPECT_NEAR(counts[nearest], draws * (0.75 + 1.0 / 48), 250);
    EXPECT_NEAR(counts[fewest], draws * (0.1875 + 1.0 / 48), 250);
    EXPECT_NEAR(counts[third], draws / 48.0, 100);
}

TEST(AnimalFood, TwoPilesAtTheSameTileDistanceGiveTheFirst) {
    BehaviourZoo zoo;
    zoo.animals.random.seed(7);
    // From x = 5.5 the piles are 1.7 and 1.6 away, so the second is nearer in a straight line.
    // Counted in tiles both are two off, 5 to 7 and 5 to 3, and the tie goes to the pile added
    // first.
    int first = zoo.piles.addFood(1, 7.2f, 5.5f, 1, "herbchow");
    zoo.piles.addFood(1, 3.9f, 5.5f, 1, "herbchow");
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    int nearestChoices = 0;
    for (int i = 0; i < 400; ++i) {
        // Drawing from a copy shows the number chooseFood is about to draw without using it up.
        // Values from 2^30 up, three quarters of the 2^32, mean the nearest rule. This holds as
        // long as that draw is the first one chooseFood makes.
        std::mt19937 before = zoo.animals.random;
        bool nearestRule = before() >= (1u << 30);
        int chosen = zoo.animals.chooseFood(m);
        if (nearestRule) {
            EXPECT_EQ(chosen, first);
            ++nearestChoices;
        }
    }
    // Without this check the loop could pass without having tested a single nearest choice.
    EXPECT_GT(nearestChoices, 0);
}

TEST(AnimalFood, AMouthfulWithinReach) {
    BehaviourZoo zoo;
    zoo.type().ckeeperfoodunitseaten = 20;
    zoo.type().cfoodunitvalue = 2;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.hunger = 30;
    m.hungerNoted = true;
    zoo.animals.now = 42;
    // The two piles below lie 0.05 beyond and 0.05 within this reach, which tests the limit
    // whatever the body radius is.
    float reach = zoo.animals.bodyRadius(m) + 1.1f;

    int far = zoo.piles.addFood(1, 5.5f + reach + 0.05f, 5.5f, 1, "herbchow");
    m.foodPile = far;
    zoo.animals.consumeFood(m);
    EXPECT_FLOAT_EQ(m.hunger, 30);
    EXPECT_FALSE(m.eating);

    // A small pile: what is left is eaten, the pile goes, and hunger stops at 0.
    int small = zoo.piles.addFood(1, 5.5f + reach - 0.05f, 5.5f, 1, "herbchow");
    // Only 17 of the 20 units in a mouthful are left. At a value of 2 they are worth 34, more than
    // the hunger of 30, so hunger ends at 0 instead of -4 and food at 100.
    zoo.piles.find(small)->amount = 17;
    m.foodPile = small;
    zoo.animals.consumeFood(m);
    EXPECT_EQ(zoo.piles.find(small), nullptr);
    EXPECT_FLOAT_EQ(m.hunger, 0);
    EXPECT_FLOAT_EQ(m.food, 100);
    EXPECT_TRUE(m.eating && m.ateThisBeat);
    EXPECT_FALSE(m.hungerNoted);
    EXPECT_DOUBLE_EQ(m.lastMeal, 42);

    // The pile gone: the next mouthful forgets it.
    zoo.animals.consumeFood(m);
    EXPECT_EQ(m.foodPile, -1);
    zoo.animals.stopEating(m);
    EXPECT_FALSE(m.eating);
}

TEST(AnimalFood, DungOnLandInATankAndOnWater) {
    BehaviourZoo zoo;
    zoo.type().cpoowaterimpact = 3;
    zoo.type().dungSize = 2;
    zoo.fences.area(2, 14, 2, 20, 8);
    zoo.fences.tank(2, 4);
    tileAt(zoo.map, 22, 22).terrain = 9;
    // The hook answers from the same table as the fences, so both agree on where tank 2 lies.
    zoo.animals.tankAt = [&](float x, float y) { return zoo.fences.exhibitAt(int(x), int(y)) == 2 ? 2 : -1; };

    Animals::Member& onLand = zoo.add(5.5f, 5.5f);
    EXPECT_TRUE(zoo.animals.dropDung(onLand, zoo.fences));
    ASSERT_EQ(zoo.piles.piles.size(), 1u);
    EXPECT_EQ(zoo.piles.piles[0].kind, Piles::Dung);
    EXPECT_EQ(zoo.piles.piles[0].exhibit, 1);
    EXPECT_TRUE(zoo.animals.dirtyExhibits.count(1));

    // In a tank: no pile, the water dirtier; without the purity hooks nothing happens.
    Animals::Member& swimmer = zoo.add(16.5f, 4.5f, 2);
    EXPECT_FALSE(zoo.animals.dropDung(swimmer, zoo.fences));
    float purity = 80;
    zoo.animals.tankPurity = [&](int) { return purity; };
    zoo.animals.setTankPurity = [&](int tank, float p) {
        EXPECT_EQ(tank, 2);
        purity = p;
    };
    EXPECT_TRUE(zoo.animals.dropDung(swimmer, zoo.fences));
    // One dropping takes cpoowaterimpact off the purity: 80 - 3 = 77.
    EXPECT_FLOAT_EQ(purity, 77);
    EXPECT_EQ(zoo.piles.piles.size(), 1u);

    // On open water: nothing, and the meter stays full.
    Animals::Member& wader = zoo.add(22.5f, 22.5f, -1);
    // An escaped animal in no exhibit could still drop dung on land; here the terrain of tile 22,
    // 22 prevents it.
    wader.escaped = true;
    wader.dirty = 90;
    EXPECT_FALSE(zoo.animals.dropDung(wader, zoo.fences));
    EXPECT_EQ(zoo.piles.piles.size(), 1u);
}

TEST(AnimalFood, TheDungMeterEmptiesOnlyWhenDungWasDropped) {
    BehaviourZoo zoo;
    zoo.type().cdirtythreshold = 70;
    zoo.type().cdirtyincrement = 15;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    // 80 is past the threshold of 70, so dung is dropped and the meter goes to 0 before the
    // increment of 15 is added. Adding first and emptying afterwards would leave 0.
    m.dirty = 80;
    m.hungerCountdown = 0;
    zoo.animals.tick(m, zoo.map, zoo.fences);
    EXPECT_FLOAT_EQ(m.dirty, 15);
    EXPECT_EQ(zoo.piles.piles.size(), 1u);
}

TEST(AnimalFood, WhoHuntsWhom) {
    BehaviourZoo zoo;
    zoo.animals.types.resize(3);
    enum { Cat, Bird, EggEater };
    zoo.animals.types[Cat].prey[0] = {20};
    zoo.animals.types[Cat].prey[1] = {20};
    zoo.animals.types[Bird].nameId = 20;
    zoo.animals.types[EggEater].ceatseggs = true;
    // These members are not put into the zoo; hunts() judges them by their type and flags. Each
    // gets its own id so that none is taken for another.
    auto make = [&](int type, bool baby, bool egg) {
        Animals::Member m;
        m.id = zoo.animals.nextId++;
        m.type = type;
        m.baby = baby;
        m.egg = egg;
        return m;
    };
    Animals::Member cat = make(Cat, false, false), kitten = make(Cat, true, false);
    Animals::Member bird = make(Bird, false, false), birdEgg = make(Bird, true, true);
    Animals::Member eater = make(EggEater, true, false), ownEgg = make(EggEater, true, true);
    EXPECT_TRUE(zoo.animals.hunts(cat, bird));
    EXPECT_FALSE(zoo.animals.hunts(kitten, bird));
    EXPECT_FALSE(zoo.animals.hunts(cat, cat));
    EXPECT_FALSE(zoo.animals.hunts(bird, cat));
    EXPECT_TRUE(zoo.animals.hunts(eater, birdEgg)); // a baby egg eater still takes eggs
    // Eggs of its own type are spared. The cat in turn leaves the bird's egg alone, although the
    // bird's name id 20 is on its prey lists.
    EXPECT_FALSE(zoo.animals.hunts(eater, ownEgg));
    EXPECT_FALSE(zoo.animals.hunts(cat, birdEgg));
    birdEgg.eggBreaking = true;
    EXPECT_FALSE(zoo.animals.hunts(eater, birdEgg));

    zoo.animals.types[Cat].cpreattack = zoo.animals.types[Bird].cpreattack = true;
    EXPECT_TRUE(zoo.animals.bothPreattack(cat, bird));
    // Clearing eggBreaking leaves being an egg as the sole reason for the refusal, since both
    // types have cpreattack set.
    birdEgg.eggBreaking = false;
    EXPECT_FALSE(zoo.animals.bothPreattack(cat, birdEgg));
}

TEST(AnimalFood, AStandOffFacesBothAndQueuesTheirSets) {
    BehaviourZoo zoo;
    zoo.lines("bpreattack", {"fPlay(stand)"});
    zoo.lines("bdefense", {"fPlay(stand)"});
    zoo.add(5.5f, 5.5f);
    zoo.add(7.5f, 5.5f);
    Animals::Member& hunter = zoo.animals.members[0];
    Animals::Member& prey = zoo.animals.members[1];
    // A route under way has to be dropped, or the hunter would walk on towards 9, 9 during the
    // stand-off.
    hunter.route = {{9, 9}};
    zoo.animals.standOff(hunter, prey);
    EXPECT_TRUE(hunter.standOffDone);
    EXPECT_TRUE(hunter.route.empty());
    // The prey at x = 7.5 is straight along +x from the hunter at 5.5, so they face 1 and -1.
    EXPECT_FLOAT_EQ(hunter.facingX, 1);
    EXPECT_FLOAT_EQ(prey.facingX, -1);
    ASSERT_EQ(hunter.plan.size(), 1u);
    EXPECT_EQ(hunter.plan[0].set, "bpreattack");
    ASSERT_EQ(prey.plan.size(), 1u);
    EXPECT_EQ(prey.plan[0].set, "bdefense");
    EXPECT_TRUE(zoo.animals.inFight(hunter));
}

TEST(AnimalFood, KeepersVisitsAndAGuestShownToItsAttacker) {
    BehaviourZoo zoo;
    zoo.type().ckeeperarriveschange = 7;
    zoo.add(5.5f, 5.5f);
    // A crated animal in exhibit 1 and a free one in exhibit 2 must both gain nothing from a
    // keeper's visit to exhibit 1.
    zoo.add(6.5f, 6.5f).crated = true;
    zoo.add(6.5f, 6.5f, 2);
    zoo.animals.keeperFeeds(1);
    EXPECT_FLOAT_EQ(zoo.animals.members[0].pending, 7);
    EXPECT_FLOAT_EQ(zoo.animals.members[1].pending, 0);
    EXPECT_FLOAT_EQ(zoo.animals.members[2].pending, 0);

    std::vector<int> removed;
    zoo.animals.removeGuest = [&](int guest) { removed.push_back(guest); };
    Animals::Member& m = zoo.animals.members[0];
    m.hidden = true;
    m.eatenGuest = 12;
    m.chasedGuest = 12;
    zoo.animals.showPredator(m.id, 12);
    EXPECT_TRUE(removed.empty()); // no man-eater: it only lets go
    EXPECT_FALSE(m.hidden);
    EXPECT_EQ(m.eatenGuest, -1);
    // For a man-eater the same call also hands the guest it was given, here 13, to the removeGuest
    // hook.
    zoo.type().cismaneater = true;
    zoo.animals.showPredator(m.id, 13);
    EXPECT_EQ(removed, (std::vector<int>{13}));
}

TEST(AnimalFood, RoomInABuilding) {
    BehaviourZoo zoo;
    Animals::ObjectInfo hut;
    hut.capacity = 3;
    hut.restsAnimals = true;
    Animals::ObjectInfo::Slot adults;
    adults.capacity = 2;
    // This filter admits the baby female and turns away the adult one, as the first two checks
    // show.
    adults.filter = "f";
    adults.entrances = {{0, 64}};
    hut.slots = {adults};
    int guests = 0;
    zoo.animals.guestsInside = [&](int) { return guests; };
    Animals::Member& female = zoo.add(5.5f, 5.5f);
    female.female = true;
    Animals::Member babyFemale = female;
    babyFemale.baby = true;
    EXPECT_FALSE(zoo.animals.hasRoom(4, hut, 0, female));
    EXPECT_TRUE(zoo.animals.hasRoom(4, hut, 0, babyFemale));
    EXPECT_FALSE(zoo.animals.hasRoom(4, hut, 1, babyFemale));
    // Guests count against the capacity of the whole hut: with 3 of 3 places taken nobody fits,
    // though the slot itself is empty.
    guests = 3;
    EXPECT_FALSE(zoo.animals.hasRoom(4, hut, 0, babyFemale));
    guests = 0;
    // Listing ids narrows the slot further, so the baby that fitted before is refused.
    hut.slots[0].ids = {5};
    EXPECT_FALSE(zoo.animals.hasRoom(4, hut, 0, babyFemale));
}

TEST(AnimalFood, ShelterChoiceAmongTheNearestAndLeaving) {
    BehaviourZoo zoo;
    PlacedObjects objects;
    zoo.animals.objects = &objects;
    // The four huts share one type name and so one definition path, which lets a single objectInfo
    // entry describe them all.
    auto place = [&](int id, float x, float y) {
        PlacedObjects::Object o;
        o.id = id;
        o.typeName = "hut";
        o.x = x;
        o.y = y;
        objects.objects.push_back(o);
        return objects.objects.back().definitionPath();
    };
    // Huts 1 and 2 are each two tiles from the animal at 5.5, 5.5, one on either side, so they tie
    // as the nearest.
    std::string path = place(1, 3.5f, 5.5f);
    place(2, 7.5f, 5.5f);
    place(3, 11.5f, 11.5f); // farther
    place(4, 30.5f, 5.5f);  // outside the exhibit
    Animals::ObjectInfo hut;
    hut.capacity = 3;
    hut.restsAnimals = true;
    hut.adultChange = 6;
    hut.hungerChange = 200;
    hut.energyChange = -50;
    Animals::ObjectInfo::Slot slot;
    slot.capacity = 3;
    slot.entrances = {{0, 0}};
    hut.slots = {slot};
    zoo.animals.objectInfo[path] = hut;

    std::map<int, int> chosen;
    // Each round takes its animal out again, so all 200 begin with empty huts. The tie is broken
    // at random, about 100 times each way, and fewer than 50 would be far outside chance.
    for (int i = 0; i < 200; ++i) {
        Animals::Member& m = zoo.add(5.5f, 5.5f);
        ASSERT_TRUE(zoo.animals.useShelter(m, zoo.map, zoo.fences));
        ++chosen[m.buildingGoal];
        zoo.animals.members.pop_back();
    }
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_GT(chosen[1], 50);
    EXPECT_GT(chosen[2], 50);

    Animals::Member& m = zoo.add(5.5f, 5.5f);
    // buildingGoal is where the animal wants to go and building is the place it has claimed;
    // goToBuilding turns the one into the other, picks the slot and clears the goal.
    m.buildingGoal = 2;
    ASSERT_TRUE(zoo.animals.goToBuilding(m, zoo.map, zoo.fences));
    EXPECT_EQ(m.building, 2);
    EXPECT_EQ(m.buildingSlot, 0);
    EXPECT_EQ(m.buildingGoal, -1);
    m.inside = true;
    // The changes are held to 0 to 100: hunger 50 + 200 stops at 100 and energy 20 - 50 stops at
    // 0, while adultChange goes to pending.
    m.energy = 20;
    m.hunger = 50;
    zoo.animals.leaveBuilding(m);
    EXPECT_FLOAT_EQ(m.pending, 6);
    EXPECT_FLOAT_EQ(m.hunger, 100);
    EXPECT_FLOAT_EQ(m.energy, 0);
    EXPECT_EQ(m.building, -1);
    EXPECT_FALSE(m.inside);

    // Without placed objects nothing is found.
    zoo.animals.objects = nullptr;
    EXPECT_FALSE(zoo.animals.useShelter(m, zoo.map, zoo.fences));
}

// The walk to the building's door ends: the animal goes in when there is room, for the stay time of a building
// that hides it or for its rest set, and otherwise turns away; a building that is gone is forgotten.
TEST(AnimalFood, AtTheEndOfItsWalkTheAnimalGoesInOrTurnsAway) {
    struct Case {
        const char* name;
        bool hides;
        bool restSet;
        bool full;
        bool gone;
        bool inside;
        float stay;
        const char* plan;
    };
    const Case cases[] = {
        {"hidden for the stay time", true, false, false, false, true, 5, ""},
        {"rests with its set", false, true, false, false, true, 0, "bhutanimalrest0"},
        {"no rest set: leaves", false, false, false, false, false, 0, ""},
        {"full: leaves", true, false, true, false, false, 0, ""},
        {"building gone: forgotten", true, false, false, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourZoo zoo;
        zoo.lines("bidle1", {"fPlay(stand)"});
        if (c.restSet)
            zoo.lines("bhutanimalrest0", {"fPlayTime(stand, 4)"});
        PlacedObjects objects;
        zoo.animals.objects = &objects;
        PlacedObjects::Object hut;
        hut.id = 7;
        hut.typeName = "hut";
        hut.x = 6.5f;
        hut.y = 6.5f;
        // The hut's definition is registered below in every case, so here the placed object alone
        // is missing.
        if (!c.gone)
            objects.objects.push_back(hut);
        Animals::ObjectInfo info;
        info.capacity = 2;
        info.restsAnimals = true;
        info.hideUser = c.hides;
        info.timeInside = 5;
        Animals::ObjectInfo::Slot slot;
        slot.capacity = 1;
        slot.entrances = {{0, 64}};
        info.slots = {slot};
        zoo.animals.objectInfo[hut.definitionPath()] = info;
        if (c.full) {
            // This animal fills the slot's single place while the hut could hold two, so it is the
            // slot that is full. Its 100 seconds keep it inside through the update.
            Animals::Member& other = zoo.add(6.5f, 6.5f);
            other.building = 7;
            other.buildingSlot = 0;
            other.inside = true;
            other.insideTime = 100;
        }
        Animals::Member& m = zoo.add(3.5f, 3.5f);
        m.building = 7;
        m.buildingSlot = 0;
        // The route ends 0.25 away and half a second at speed 1 covers 0.5, so a single update
        // finishes the walk.
        m.route = {{3.75f, 3.5f}};
        m.routeIndex = 0;
        m.moveSpeed = 1;
        zoo.animals.update(0.5f, 0, zoo.map, zoo.fences);
        // The walker was added last, so back() finds it even when another animal already fills the
        // slot.
        const Animals::Member& a = zoo.animals.members.back();
        EXPECT_EQ(a.inside, c.inside);
        EXPECT_EQ(a.building, c.inside ? 7 : -1);
        // A hidden animal begins with the full timeInside, the update it arrives in taking nothing
        // off; one that rests keeps 0, as its queued set fills the stay.
        EXPECT_FLOAT_EQ(a.insideTime, c.stay);
        EXPECT_EQ(a.plan.empty() ? std::string() : a.plan.front().set, c.plan);
        if (c.hides && c.inside) {
            // Twelve steps of 0.5 make 6 seconds, enough to run out the stay of 5 with a little to
            // spare.
            for (int i = 0; i < 12; ++i) // five seconds inside, then out again
                zoo.animals.update(0.5f, 0, zoo.map, zoo.fences);
            EXPECT_FALSE(zoo.animals.members.back().inside);
            EXPECT_EQ(zoo.animals.members.back().building, -1);
        }
    }
}

} // namespace
} // namespace kx1
