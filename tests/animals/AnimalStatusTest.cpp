// The once-a-second status tick: its periodic checks, moods, sickness, eggs and breeding.

#include "BehaviourFixtures.h"
#include "animals/Animals.h"
#include "zoo/RenameCheats.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// Every periodic check waits long enough not to run on the next tick.
void quiet(Animals::Member& m) {
    // A countdown missing from this list could come due and add to the values a test compares, so
    // each new periodic check needs its entry here. Tests call this first and then set the one
    // countdown they want to 0, which makes that check run on the next tick.
    for (int* c :
         {&m.habitatCountdown, &m.captivityCountdown, &m.lifeCountdown, &m.buildingCountdown, &m.companyCountdown,
          &m.hungerCountdown, &m.healthCountdown, &m.tirednessCountdown, &m.angryOtherCountdown, &m.unhappyCountdown,
          &m.murkyCountdown, &m.breathCountdown, &m.fenceTestCountdown, &m.waterMoveCountdown, &m.drinkCountdown,
          &m.huntCountdown, &m.guestSearchCountdown})
        *c = 100;
}

// A new member's countdowns make every check below due at once. After the tick each shows its
// interval less one, such as 19 for a check that comes every 20 ticks, because the tick that runs
// it already counts.
TEST(AnimalStatus, ABareRecordRunsEveryCheckOnItsFirstTick) {
    BehaviourZoo zoo;
    Animals::Type& t = zoo.type();
    t.ccaptivity = 3;
    t.chungerincrement = 10;
    t.cenergyincrement = 15;
    t.cmurkywaterthreshold = 60;
    t.cmurkywaterchange = -5;
    t.cmurkywaterhealthchange = -7;
    t.cbreathincrement = 9;
    // Depth, chance illness and the hits percentage are set to 0 so that they cannot blur the
    // health and pending sums compared below.
    t.cdepthchange = 0;
    t.csickrandomchance = 0;
    t.cpcthits = 0;
    zoo.fences.area(2, 14, 2, 20, 8);
    zoo.fences.tank(2, 4).waterDepth = 8;
    // The tank number is the exhibit's own id, 2, and -1 stands for dry land.
    zoo.animals.tankAt = [&](float x, float y) { return zoo.fences.exhibitAt(int(x), int(y)) == 2 ? 2 : -1; };
    // A purity of 30 lies below the threshold of 60, so the murky water check costs both happiness
    // and health.
    zoo.animals.tankPurity = [](int) { return 30.0f; };
    zoo.animals.tankWaterLevel = [](int) { return 4.0f; };
    Animals::Member& m = zoo.add(16.5f, 4.5f, 2);
    m.health = 100;
    zoo.animals.tick(m, zoo.map, zoo.fences);

    EXPECT_EQ(m.habitatCountdown, 19);
    EXPECT_EQ(m.captivityCountdown, 19);
    EXPECT_EQ(m.lifeCountdown, 19);
    EXPECT_EQ(m.buildingCountdown, 19);
    EXPECT_EQ(m.companyCountdown, 29);
    EXPECT_EQ(m.hungerCountdown, 29);
    EXPECT_EQ(m.healthCountdown, 29);
    EXPECT_EQ(m.tirednessCountdown, 29);
    EXPECT_EQ(m.angryOtherCountdown, 39);
    EXPECT_EQ(m.unhappyCountdown, 9);
    EXPECT_EQ(m.murkyCountdown, 4);
    EXPECT_EQ(m.breathCountdown, 29);
    EXPECT_FLOAT_EQ(m.hunger, 10);
    EXPECT_FLOAT_EQ(m.energy, 15);
    EXPECT_EQ(m.life, 5000 - 20);
    EXPECT_FLOAT_EQ(m.health, 93); // the murky water
    EXPECT_EQ(m.breath, 9);        // under the surface
    // Captivity gives -3 and murky water -5. Checks only collect in pending; happiness itself
    // moves on the following tick, where the -8 arrives.
    EXPECT_FLOAT_EQ(m.pending, -3 - 5);

    // The next tick runs none of them, and happiness takes what the checks found.
    zoo.animals.tick(m, zoo.map, zoo.fences);
    EXPECT_EQ(m.habitatCountdown, 18);
    EXPECT_EQ(m.murkyCountdown, 3);
    EXPECT_FLOAT_EQ(m.hunger, 10);
    EXPECT_FLOAT_EQ(m.happiness, -8);
}

TEST(AnimalStatus, HabitatVerdictsAndTheOthersCompatibility) {
    // The limits are 60 per cent of 50, which is 30, and 50 itself. A score of 29.5 still counts
    // as 30 and is merely angry. Compatibility adds a tenth with the fraction dropped, so 155
    // gives 15 and -7 gives nothing, and -730 stops at -50.
    struct Case {
        float score, compat, pending;
    };
    // Preference 50 at 60 per cent: very angry below 30, angry below 50.
    const Case cases[] = {
        {30, 0, -2}, {29, 0, -3},        {29.5f, 0, -2},    {50, 0, 1},
        {-5, 0, -3}, {50, -730, 1 - 50}, {50, 155, 1 + 15}, {50, -7, 1},
    };
    for (const Case& c : cases) {
        BehaviourZoo zoo;
        zoo.type().chabitatpreference = 50;
        zoo.type().cpcthabitat = 60;
        zoo.type().chappyhabitatchange = 1;
        zoo.type().cangryhabitatchange = -2;
        zoo.type().cveryangryhabitatchange = -3;
        // Replaces the real rating by the case's figures, so the verdict depends on neither
        // terrain nor neighbours.
        zoo.animals.ratingOf = [&](const Animals::Member&, Animals::SpeciesRating& out) {
            out = Animals::SpeciesRating{};
            out.score = c.score;
            out.compat = c.compat;
            return true;
        };
        Animals::Member& m = zoo.add(5.5f, 5.5f);
        // Silences everything before the habitat check is made due; the other way round it would
        // be put off as well.
        quiet(m);
        m.habitatCountdown = 0;
        zoo.animals.tick(m, zoo.map, zoo.fences);
        EXPECT_FLOAT_EQ(m.pending, c.pending) << c.score << " " << c.compat;
    }
}

TEST(AnimalStatus, GuestsWatchingWeighLessWithDistance) {
    struct Case {
        int guests, distance, weight;
    };
    // Ten guests three tiles away weigh 7, one less for each tile. A single guest twenty tiles off
    // still weighs 1, and an area without guests weighs nothing.
    const Case cases[] = {{10, 3, 7}, {1, 20, 1}, {0, 0, 0}, {10, 0, 10}};
    for (const Case& c : cases) {
        BehaviourZoo zoo;
        zoo.animals.viewAreas = [&](int exhibit) {
            EXPECT_EQ(exhibit, 1);
            Animals::ViewArea area;
            area.tiles = {{5 + c.distance, 5}};
            area.seenTiles = {{5, 5}};
            area.guests = c.guests;
            // The same guests at the same place, but the animal's tile (5, 5) is not among those
            // they see. If they were counted, the weight would double.
            Animals::ViewArea blind = area; // sees other tiles only
            blind.seenTiles = {{6, 6}};
            return std::vector<Animals::ViewArea>{area, blind};
        };
        Animals::Member& m = zoo.add(5.5f, 5.5f);
        zoo.animals.guestCrowd(m, zoo.fences);
        EXPECT_EQ(m.watchers, c.weight) << c.guests << " at " << c.distance;
        // At distance 0 the guests stand on the animal's own tile and give no direction to test.
        if (c.distance > 0) {
            EXPECT_EQ(m.crowdX, c.weight); // the guests stand east
        }
    }
}

TEST(AnimalStatus, CrowdedByGuestsTurnsAway) {
    BehaviourZoo zoo;
    zoo.type().ccrowd = 5;
    zoo.type().ccrowdhappinesschange = -4;
    zoo.animals.viewAreas = [](int) {
        Animals::ViewArea area;
        area.tiles = {{8, 5}};
        area.seenTiles = {{5, 5}};
        // Twenty guests three tiles away weigh 17, far above the limit of 5, so the company check
        // applies its happiness change.
        area.guests = 20;
        return std::vector<Animals::ViewArea>{area};
    };
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    quiet(m);
    m.companyCountdown = 0;
    zoo.animals.tick(m, zoo.map, zoo.fences);
    EXPECT_FLOAT_EQ(m.pending, -4);
    EXPECT_EQ(m.crowdX, 14);
    EXPECT_EQ(m.crowdY, -14);
    EXPECT_EQ(m.awayDirection, 7);
}

TEST(AnimalStatus, EggsHatchOnceHealthyEnough) {
    BehaviourZoo zoo;
    zoo.type().cminhatchhits = 0;
    zoo.type().cmaxhits = 500;
    zoo.type().cminhits = 100;
    zoo.type().ctimetohatch = 2;
    Animals::Member& egg = zoo.add(5.5f, 5.5f);
    zoo.animals.becomeEgg(egg);
    // The health an egg needs before it hatches. Becoming an egg sets the health one point above
    // it, so a fresh egg may start counting at once.
    EXPECT_EQ(zoo.animals.hatchHealth(egg), 240);
    EXPECT_FLOAT_EQ(egg.health, 241);
    quiet(egg);
    // One point below the limit: five ticks pass and the hatching time stays at 2.
    egg.health = 239;
    for (int i = 0; i < 5; ++i)
        zoo.animals.tick(egg, zoo.map, zoo.fences);
    EXPECT_TRUE(egg.egg);
    EXPECT_EQ(egg.hatchIn, 2);
    // Reaching the limit exactly is enough. With 2 left to count, the third tick does the
    // hatching.
    egg.health = 240;
    for (int i = 0; i < 3; ++i)
        zoo.animals.tick(egg, zoo.map, zoo.fences);
    EXPECT_FALSE(egg.egg); // no hatch set: at once
    EXPECT_FLOAT_EQ(egg.pending, 0);

    // A broken egg is eaten up and leaves on the next update.
    Animals::Member& broken = zoo.add(6.5f, 6.5f);
    zoo.animals.becomeEgg(broken);
    broken.eggBreaking = true;
    broken.hatchIn = 1;
    zoo.animals.tick(broken, zoo.map, zoo.fences);
    zoo.animals.tick(broken, zoo.map, zoo.fences);
    zoo.animals.tick(broken, zoo.map, zoo.fences);
    // The animal is only queued here, not erased during its own tick. The exact comparison also
    // shows that three ticks queue it no more than once.
    EXPECT_EQ(zoo.animals.removeNext, (std::vector<int>{broken.id}));
}

TEST(AnimalStatus, StarvingCountsTowardBeingTakenAwayOnlyWithoutKeepers) {
    BehaviourZoo zoo;
    zoo.type().csicktime = 2;
    zoo.type().cminhits = 10;
    zoo.type().csickrandomchance = 0;
    int keepers = 0;
    // Captured by reference, so changing the number later in the test changes what the callback
    // answers.
    zoo.animals.keepersAt = [&](int) { return keepers; };
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    quiet(m);
    // Sets health and hunger and runs the health check directly, without the rest of the tick.
    auto healthCheck = [&](float health, float hunger) {
        m.health = health;
        m.hunger = hunger;
        m.healthCountdown = 0;
        zoo.animals.healthTick(m);
    };
    // With health at 0 the animal falls sick and is lifted to cminhits, 10, instead of staying at
    // nothing. Hunger of 50 is not starving, so the count toward removal does not start.
    healthCheck(0, 50);
    EXPECT_TRUE(m.sick);
    EXPECT_FLOAT_EQ(m.health, 10);
    EXPECT_EQ(m.sickChecks, 0); // not starving
    healthCheck(0, 100);
    // The second starving check reaches csicktime, 2, and with no keeper about the animal is
    // marked as taken away.
    healthCheck(0, 100);
    EXPECT_EQ(m.sickChecks, 2);
    EXPECT_TRUE(m.takenAway);

    keepers = 1;
    // Only the mark is taken back, not the count, so the keeper is what stops it from being set
    // again.
    m.takenAway = false;
    healthCheck(0, 100);
    EXPECT_FALSE(m.takenAway);
}

// The kind's own chance is put at 100 so that only the further, rare roll decides. Over 4000 runs
// the accepted range is 14 to 79 cases, wide enough around one in a hundred, or 40, to bear the
// spread of chance.
TEST(AnimalStatus, IllnessWithoutASickNeighbourIsRare) {
    BehaviourZoo zoo;
    zoo.type().csickrandomchance = 100; // the first roll always passes
    zoo.type().cmaxhits = 500;
    int ill = 0;
    const int runs = 4000;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    for (int i = 0; i < runs; ++i) {
        // Each run starts healthy and due again, since an animal left sick would be counted a
        // second time.
        m.sick = false;
        m.health = 500;
        m.healthCountdown = 0;
        zoo.animals.healthTick(m);
        ill += m.sick ? 1 : 0;
    }
    EXPECT_GT(ill, runs / 100 / 3);
    EXPECT_LT(ill, runs / 100 * 2);
}

TEST(AnimalStatus, AMonogamousAnimalMournsItsMate) {
    BehaviourZoo zoo;
    zoo.type().cmatingtype = 1;
    zoo.type().cnomatechange = -19;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.mourning = 2;
    m.mate = 42; // gone
    // Kept as ids because adding a member can move the vector and leave earlier references
    // pointing at nothing.
    int id = m.id;
    Animals::Member& other = zoo.add(6.5f, 6.5f);
    other.female = true;
    int otherId = other.id;
    zoo.animals.member(id)->female = false;
    // Runs the life check alone and returns what it added to pending, which is zeroed first so
    // that earlier checks do not carry over.
    auto lifeCheck = [&] {
        Animals::Member& a = *zoo.animals.member(id);
        quiet(a);
        a.lifeCountdown = 0;
        a.pending = 0;
        zoo.animals.tick(a, zoo.map, zoo.fences);
        return a.pending;
    };
    // The loss is felt once: the first check brings -19 and the second nothing, while the dead
    // mate's id stays. Only the third check takes the new mate, on both sides, and puts the
    // mourning count back to 2.
    EXPECT_FLOAT_EQ(lifeCheck(), -19);
    EXPECT_FLOAT_EQ(lifeCheck(), 0);
    EXPECT_EQ(zoo.animals.member(id)->mate, 42);
    lifeCheck();
    EXPECT_EQ(zoo.animals.member(id)->mate, otherId);
    EXPECT_EQ(zoo.animals.member(otherId)->mate, id);
    EXPECT_EQ(zoo.animals.member(id)->mourning, 2);
}

TEST(AnimalStatus, BreedingQueuesBirthsForTheMother) {
    BehaviourZoo zoo;
    zoo.type().creproductionchance = 100;
    zoo.type().creproductioninterval = 3;
    zoo.type().chappyreproducethreshold = 60;
    zoo.type().coffspring = 2;
    zoo.type().nameId = 5016;
    Animals::Member& male = zoo.add(5.5f, 5.5f);
    Animals::Member& female = zoo.add(6.5f, 6.5f);
    female.female = true;
    int maleId = male.id, femaleId = female.id;
    // Sets the breed counter to the interval of 3 every time, so breeding is due and the happiness
    // passed in is what decides.
    auto lifeCheck = [&](float happiness) {
        Animals::Member& a = *zoo.animals.member(maleId);
        quiet(a);
        a.lifeCountdown = 0;
        a.happiness = happiness;
        a.breedCounter = 3;
        zoo.animals.tick(a, zoo.map, zoo.fences);
    };
    lifeCheck(50); // takes a mate, too unhappy
    EXPECT_TRUE(zoo.animals.births.empty());
    EXPECT_EQ(zoo.animals.member(maleId)->mate, femaleId);

    // The one-shot cheat skips the happiness test once.
    RenameCheats::flags().bearBreeding = 1;
    lifeCheck(50);
    EXPECT_EQ(RenameCheats::flags().bearBreeding, 0);
    ASSERT_EQ(zoo.animals.births.size(), 2u);
    // The male's check queues the births, yet the entry names the female as mother. There are two
    // entries because coffspring is 2.
    EXPECT_EQ(zoo.animals.births[0].mother, femaleId);
    EXPECT_EQ(zoo.animals.births[0].father, maleId);
    EXPECT_EQ(zoo.animals.member(maleId)->breedCounter, 0);
    zoo.animals.births.clear();
    // The same happiness as before no longer suffices once the cheat is spent, while 60, exactly
    // the threshold, does.
    lifeCheck(50);
    EXPECT_TRUE(zoo.animals.births.empty());
    lifeCheck(60);
    EXPECT_EQ(zoo.animals.births.size(), 2u);
}

TEST(AnimalStatus, RampagesLastTheirDrawnLength) {
    BehaviourZoo zoo;
    zoo.type().crampagechance = 100;
    zoo.type().crampagethreshold = -50;
    // Equal limits leave nothing to the draw, so the length can be compared exactly.
    zoo.type().crampagetimemin = 3;
    zoo.type().crampagetimemax = 3;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.happiness = -80;
    int ticks = 0;
    quiet(m);
    zoo.animals.tick(m, zoo.map, zoo.fences);
    ASSERT_TRUE(m.rampaging);
    // The tick that starts the rampage is not counted. The bound of 20 ends the loop, and fails
    // the test, if the rampage never stops.
    while (m.rampaging && ticks < 20) {
        quiet(m);
        zoo.animals.tick(m, zoo.map, zoo.fences);
        ++ticks;
    }
    EXPECT_EQ(ticks, 4); // min + r + 1 with r 0
}

TEST(AnimalStatus, HealAndAnotherKind) {
    BehaviourZoo zoo;
    // Resizing may move the types, so the kind is fetched again through type() afterwards. Only
    // type 1 is made an egg layer, which leaves the change one possible target.
    zoo.animals.types.resize(3);
    zoo.animals.types[1].clayseggs = true;
    zoo.animals.types[1].nameId = 9;
    zoo.animals.types[2].nameId = 10;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.sick = true;
    m.health = 3;
    zoo.type().cmaxhits = 321;
    zoo.animals.heal(m.id);
    EXPECT_FALSE(m.sick);
    EXPECT_FLOAT_EQ(m.health, 321);
    zoo.animals.becomeAnotherKind(m.id);
    EXPECT_EQ(m.type, 1);
    zoo.animals.becomeAnotherKind(m.id); // no other egg layer: unchanged
    EXPECT_EQ(m.type, 1);
    // Ids that belong to no animal are passed over without effect; the animal that does exist is
    // hidden right after.
    zoo.animals.heal(99);
    zoo.animals.hide(99);
    zoo.animals.hide(m.id);
    EXPECT_TRUE(m.hidden);
}

} // namespace
} // namespace kx1
