// Adoption, crates and escapes, sale prices and the pass that carries out births, removals and deaths.

#include "BehaviourFixtures.h"
#include "PeWriter.h"
#include "TestFiles.h"
#include "animals/Animals.h"
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "foundation/ResourceManager.h"
#include "worldcore/WorldRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// A game folder whose only language library holds the given strings, loaded as the game loads it.
struct Texts {
    // The members below are built before this body runs, so dir and cwd are in place when the
    // files are written. The library has to be on disk before loadStrings reads it. ok keeps the
    // result of Paths::init, and tests assert it before they give resources to the zoo, so a
    // failed setup stops them there.
    explicit Texts(const std::map<uint32_t, std::u16string>& strings) {
        testkit::writeFile(dir / "animals.kxd", "");
        testkit::writeFile(dir / "ui.kxd", "");
        testkit::PeWriter library;
        library.addStrings(strings);
        testkit::writeFile(dir / "lang0.dll", library.bytes());
        ok = Paths::init();
        float progress = 0;
        resources.loadStrings(&progress, 66);
    }
    // Declaration order is initialisation order: cwd and config take a path from dir, and
    // resources takes the address of config. Moving one above what it uses would hand it an object
    // that is not built yet. Destruction runs the other way, so resources goes before config and
    // dir goes last.
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    testkit::ScopedEnv configPath{"KX1_CONFIG_PATH", std::nullopt};
    bool ok = false;
    Config config{(dir / "zoo.ini").string()};
    ResourceManager resources{&config};
};

// Fills in the zoo's own map and fences so that a test states only what it varies. The result is
// the new animal's id, or -1 when the adoption is refused.
int adopt(BehaviourZoo& zoo, float x, float y, bool restored = false, int facing = 4, int type = 0) {
    return zoo.animals.adopt(type, false, x, y, &zoo.map, &zoo.fences, restored, facing);
}

TEST(AnimalLife, AdoptionNamesCountOnAndNeverReuseANumber) {
    BehaviourZoo zoo;
    zoo.type().speciesName = "Tester";
    int first = adopt(zoo, 4.5f, 4.5f);
    int second = adopt(zoo, 8.5f, 8.5f);
    ASSERT_GE(first, 1);
    ASSERT_EQ(second, first + 1);
    EXPECT_EQ(zoo.animals.member(first)->name, "Tester 1");
    EXPECT_EQ(zoo.animals.member(second)->name, "Tester 2");
    // One animal is left after this, so a number taken from the size of the list would give
    // "Tester 2" a second time. The expected 3 shows that the count runs on by itself.
    zoo.animals.remove(first);
    int third = adopt(zoo, 4.5f, 4.5f);
    EXPECT_EQ(zoo.animals.member(third)->name, "Tester 3");
    EXPECT_EQ(zoo.animals.member(third)->exhibit, 1);
    EXPECT_TRUE(zoo.animals.dirtyExhibits.count(1));

    // Outside the map a new animal is refused; a restored one is added all the same, and a bad type never.
    EXPECT_EQ(adopt(zoo, -5, -5), -1);
    // Ids start at 1, so a result of at least 1 means that the animal was added.
    EXPECT_GE(adopt(zoo, -5, -5, true), 1);
    EXPECT_EQ(zoo.animals.adopt(7, false, 4.5f, 4.5f, &zoo.map, &zoo.fences, true, 4), -1);
}

TEST(AnimalLife, AdoptionFacingStartingValuesAndSeededCountdowns) {
    BehaviourZoo zoo;
    zoo.type().cinitialhappiness = 250;
    zoo.type().cmaxhits = 400;
    zoo.type().ctimedeath = 900;
    zoo.type().creproductioninterval = 33;
    // The type's values are set before this call because adoption copies them into the new member.
    // Facing 2 is the direction of +x, which gives the vector (1, 0) checked below.
    Animals::Member& m = *zoo.animals.member(adopt(zoo, 4.5f, 4.5f, false, 2));
    EXPECT_NEAR(m.facingX, 1.0f, 1e-6f);
    EXPECT_NEAR(m.facingY, 0.0f, 1e-6f);
    // The type asks for 250, but happiness is held to 100 at the top. Health has no such cap here
    // and takes the full 400 of cmaxhits.
    EXPECT_FLOAT_EQ(m.happiness, 100);
    EXPECT_FLOAT_EQ(m.health, 400);
    // The life counter starts one below ctimedeath: 900 gives 899. The breeding counter takes its
    // interval of 33 unchanged.
    EXPECT_EQ(m.life, 899);
    EXPECT_EQ(m.breedCounter, 33);
    EXPECT_EQ(m.mourning, 2);
    EXPECT_EQ(m.animation, "stand");
    EXPECT_TRUE(m.stepRunning);

    // The countdowns' phases for the generator's first draws under its seed: the same on every run and build.
    std::vector<int> phases = {m.habitatCountdown, m.captivityCountdown, m.companyCountdown, m.angryOtherCountdown,
                               m.hungerCountdown,  m.fenceTestCountdown, m.murkyCountdown,   m.breathCountdown,
                               m.healthCountdown,  m.tirednessCountdown, m.lifeCountdown,    m.unhappyCountdown};
    // The values depend on the order and number of random draws made during adoption. Adding,
    // dropping or swapping a draw shifts the phases after it, so this list fails even when each
    // countdown still works by itself.
    EXPECT_EQ(phases, (std::vector<int>{11, 12, 2, 4, 5, 2, 2, 6, 20, 9, 6, 5}));
}

TEST(AnimalLife, EggLayersComeFromTheToolAsEggs) {
    BehaviourZoo zoo;
    zoo.type().clayseggs = true;
    zoo.type().ctimetohatch = 12;
    zoo.type().cminhatchhits = 50;
    zoo.type().cmaxhits = 500;
    const Animals::Member& tool = *zoo.animals.member(adopt(zoo, 4.5f, 4.5f));
    EXPECT_TRUE(tool.egg);
    EXPECT_TRUE(tool.baby);
    EXPECT_EQ(tool.hatchIn, 12);
    // Here that is 50 + 12 - 1 = 61. The 500 of cmaxhits plays no part while the animal is an egg.
    EXPECT_FLOAT_EQ(tool.health, 61); // what it needs plus the ticks to hatching, less one
    EXPECT_EQ(tool.animation, "egg_idle");
    // The type still lays eggs, so the restored flag alone makes the difference: a restored animal
    // is not turned into an egg on adoption.
    const Animals::Member& restored = *zoo.animals.member(adopt(zoo, 8.5f, 8.5f, true));
    EXPECT_FALSE(restored.egg);
}

TEST(AnimalLife, CratesOpenAfterTwoSecondsInASuitablePlace) {
    BehaviourZoo zoo;
    zoo.type().cunderwater = zoo.type().conlyunderwater = zoo.type().cswims = true;
    // Exhibit 2 covers columns 14 to 20 and rows 2 to 8. The tankAt callback below answers from
    // the same area, so fences and tank lookup agree on where the water is.
    zoo.fences.area(2, 14, 2, 20, 8);
    zoo.fences.tank(2, 4).waterDepth = 6;
    zoo.animals.tankAt = [&](float x, float y) { return zoo.fences.exhibitAt(int(x), int(y)) == 2 ? 2 : -1; };

    Animals::Member& onLand = zoo.add(5.5f, 5.5f);
    // It stands on the tank's tiles but starts with exhibit -1, so relocate has to find exhibit 2
    // from the position. The check after the loop relies on that.
    Animals::Member& inTank = zoo.add(16.5f, 5.5f, -1);
    int landId = onLand.id, tankId = inTank.id;
    zoo.animals.box(landId);
    zoo.animals.box(tankId);
    // The tank crate's time is 0.5, 1.0 and 1.5 on the first three passes and it stays shut; on
    // the fourth it reaches 2.0 and opens, hence i < 3. Halves add up exactly in floating point,
    // so the limit is met without rounding trouble.
    for (int i = 0; i < 4; ++i) {
        for (Animals::Member& m : zoo.animals.members)
            m.crateTime += 0.5f; // the frames' clock inside an exhibit
        zoo.animals.relocate(&zoo.map, zoo.fences);
        EXPECT_EQ(zoo.animals.member(tankId)->crated, i < 3) << i;
    }
    EXPECT_EQ(zoo.animals.member(tankId)->exhibit, 2);
    // A swimmer's crate on land never opens and its time starts over.
    EXPECT_TRUE(zoo.animals.member(landId)->crated);
    EXPECT_FLOAT_EQ(zoo.animals.member(landId)->crateTime, 0);

    // An empty tank keeps the crate shut.
    zoo.fences.exhibits[2].waterDepth = 0;
    zoo.animals.box(tankId);
    // Five seconds is well past the two a crate needs, so only the missing water can be what keeps
    // it shut.
    zoo.animals.member(tankId)->crateTime = 5;
    zoo.animals.relocate(&zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.animals.member(tankId)->crated);

    // A removed tank crates the swimmers standing on its tiles, and only those.
    zoo.animals.member(tankId)->crated = false;
    // Three animals separate the two conditions of boxInArea: a swimmer on the removed tiles, a
    // walker on the same tiles, and a swimmer elsewhere. Only the first meets both. The walker's
    // type 1 is a default entry made by the resize below, with none of the swimming flags set on
    // type 0.
    int walkerId = zoo.add(17.5f, 6.5f, -1).id;
    zoo.animals.member(walkerId)->type = 1;
    zoo.animals.types.resize(2);
    int outsideId = zoo.add(5.5f, 9.5f).id;
    zoo.animals.member(outsideId)->crated = false;
    std::set<std::pair<int, int>> removed;
    for (int x = 14; x <= 20; ++x)
        for (int y = 2; y <= 8; ++y)
            removed.insert({x, y});
    zoo.animals.boxInArea(removed);
    EXPECT_TRUE(zoo.animals.member(tankId)->crated);
    EXPECT_FALSE(zoo.animals.member(walkerId)->crated);
    EXPECT_FALSE(zoo.animals.member(outsideId)->crated);
}

TEST(AnimalLife, AnEscapeIsMarkedOnceWithItsText) {
    BehaviourZoo zoo;
    // The text holds a second placeholder on purpose. The expected event still shows "(%d)", so
    // the name replaces the first %s and the result is not run through a formatter, which would
    // read an argument that was not passed.
    Texts texts({{10007, u"%s got out (%d)"}});
    ASSERT_TRUE(texts.ok);
    zoo.animals.resources = &texts.resources;
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    m.name = "Tester %s 1";
    // A queued plan entry gives the escape something to clear; the empty plan is checked after the
    // passes.
    m.plan.push_back({"bidle1", 0});
    m.x = 18.5f; // out of the exhibit
    zoo.animals.relocate(&zoo.map, zoo.fences);
    // The second pass finds the animal already marked as escaped. It must not add another event,
    // which the one-entry list below confirms.
    zoo.animals.relocate(&zoo.map, zoo.fences);
    const Animals::Member& loose = zoo.animals.members[0];
    EXPECT_TRUE(loose.escaped);
    EXPECT_EQ(loose.exhibit, -1);
    EXPECT_TRUE(loose.plan.empty());
    // The player's name goes in as it is; what looks like a format in it stays text.
    EXPECT_EQ(zoo.animals.events, (std::vector<std::string>{"Tester %s 1 got out (%d)"}));

    // Moving back onto the tiles of exhibit 1 is enough: the next relocate clears the mark and
    // restores the exhibit number.
    zoo.animals.members[0].x = 5.5f;
    zoo.animals.relocate(&zoo.map, zoo.fences);
    EXPECT_FALSE(zoo.animals.members[0].escaped);
    EXPECT_EQ(zoo.animals.members[0].exhibit, 1);
}

TEST(AnimalLife, SellValues) {
    struct Case {
        int cost, happiness, health, minHits, maxHits;
        bool sick;
        double value;
    };
    // At a cost of 1000 the healthy-animal rows fit 200 as a base, 400 more for full health and 2
    // for each point of happiness either way. Happiness -100 thus gives 600 - 200 = 400, and +100
    // gives 800. Sickness halves the result, 600 to 300.
    const Case cases[] = {
        {1000, 0, 500, 0, 500, false, 600},    // healthy and neutral: 0.6 of the cost
        {1000, -100, 500, 0, 500, false, 400}, // furious
        {1000, 100, 500, 0, 500, false, 800},  // perfectly happy
        {1000, 0, 500, 0, 500, true, 300},     // sick: half
        {1000, 0, 1, 0, 1, false, 600},        // one hit point divides by 1
        {1000, 0, 0, 0, 0, false, 200},        // so does none
        {1000, -100, 0, 300, 500, false, 0},   // below the lowest hit points: never below nothing
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Animals::sellValueOf(c.cost, c.happiness, c.health, c.minHits, c.maxHits, c.sick), c.value, 0.01)
            << c.cost << " " << c.happiness << " " << c.health << " " << c.maxHits << " " << c.sick;

    BehaviourZoo zoo;
    zoo.type().cost = 1000;
    zoo.type().cmaxhits = 500;
    Animals::Member& m = zoo.add(5, 5);
    m.happiness = -0.5f; // rounds away from zero to -1
    m.health = 500;
    // The rounded happiness of -1 takes 2 off the neutral 600, giving 598. Rounding towards zero
    // would leave 600 and fail here.
    EXPECT_NEAR(zoo.animals.sellValue(m.id), 598, 0.01);
    // An id that no animal has is worth nothing.
    EXPECT_EQ(zoo.animals.sellValue(99), 0);
}

// Both limits belong to the middle band: 720 and 4320 give 3117, while 719.9 falls below and
// 4320.5 above. The flag moves the result up by 3, so 0 gives 3116 + 3 = 3119 and 5000 gives 3118
// + 3 = 3121.
TEST(AnimalLife, AgeTextBands) {
    EXPECT_EQ(ageText(719.9, false), 3116);
    EXPECT_EQ(ageText(720, false), 3117);
    EXPECT_EQ(ageText(4320, false), 3117);
    EXPECT_EQ(ageText(4320.5, false), 3118);
    EXPECT_EQ(ageText(0, true), 3119);
    EXPECT_EQ(ageText(5000, true), 3121);
}

TEST(AnimalLife, ABirthWithNoFreeTilePutsTheEggBesideItsMother) {
    BehaviourZoo zoo;
    zoo.type().clayseggs = true;
    // This exhibit is the single tile (20, 20), which the mother herself stands on, so the search
    // for a free tile has to fail.
    zoo.fences.area(2, 20, 20, 20, 20);
    zoo.fences.land(2);
    Animals::Member& mother = zoo.add(20.5f, 20.5f, 2);
    mother.female = true;
    mother.facingX = -1;
    mother.facingY = 0;
    int motherId = mother.id;
    zoo.animals.births.push_back({motherId, 77, 0});
    zoo.animals.births.push_back({555, 77, 0}); // a mother who is gone: dropped
    zoo.animals.processPending(&zoo.map, zoo.fences);
    EXPECT_TRUE(zoo.animals.births.empty());
    ASSERT_EQ(zoo.animals.members.size(), 2u);
    const Animals::Member& egg = zoo.animals.members[1];
    // The egg lies 0.3 from the mother on the side away from her facing: she looks towards -x, so
    // 20.5 + 0.3 = 20.8. It takes over her facing.
    EXPECT_FLOAT_EQ(egg.x, 20.8f);
    EXPECT_FLOAT_EQ(egg.y, 20.5f);
    EXPECT_FLOAT_EQ(egg.facingX, -1);
    EXPECT_TRUE(egg.egg && egg.baby);
    EXPECT_EQ(egg.mother, motherId);
    // No animal has the id 77. The father is recorded as the birth entry gives it, without needing
    // a living member, whereas a missing mother cancels the birth.
    EXPECT_EQ(egg.father, 77);

    // In a roomy exhibit the egg goes to the first free tile three steps out.
    zoo.animals.births.push_back({motherId, 77, 0});
    // The birth is already queued, yet the egg is placed around this new position, because the
    // mother's place is read when the pass runs. Her exhibit is set by hand since no relocate runs
    // in between.
    zoo.animals.members[0].x = 6.5f;
    zoo.animals.members[0].y = 6.5f;
    zoo.animals.members[0].exhibit = 1;
    zoo.animals.processPending(&zoo.map, zoo.fences);
    const Animals::Member& second = zoo.animals.members.back();
    // Three tiles towards -x from the mother: 6.5 - 3 = 3.5, with y unchanged.
    EXPECT_FLOAT_EQ(second.x, 3.5f);
    EXPECT_FLOAT_EQ(second.y, 6.5f);
}

TEST(AnimalLife, TheDeadAndTheTakenAwayLeaveAfterTheUpdate) {
    BehaviourZoo zoo;
    Texts texts({{10242, u"%s died"}});
    ASSERT_TRUE(texts.ok);
    zoo.animals.resources = &texts.resources;
    // Gives the set a body, so the second dying animal has something to play out before it leaves.
    zoo.lines("bdie", {"fPlay(stand)"});
    Animals::Member& noSet = zoo.add(4, 4);
    noSet.dying = true;
    noSet.name = "Old";
    Animals::Member& withSet = zoo.add(5, 5);
    withSet.dying = true;
    withSet.hasDieSet = 1;
    withSet.plan.push_back({"bdie", 0});
    Animals::Member& taken = zoo.add(6, 6);
    taken.takenAway = true;
    Animals::Member& neighbour = zoo.add(7, 7);
    Animals::Member& elsewhere = zoo.add(7, 7, 2);
    // Ids are taken before the pass because removing members can leave the references above
    // pointing at something else. Everything after it is looked up by id.
    int withSetId = withSet.id, neighbourId = neighbour.id, elsewhereId = elsewhere.id;
    zoo.animals.processPending(&zoo.map, zoo.fences);
    // Five animals go in and two leave: the dying one without a die set and the one taken away.
    ASSERT_EQ(zoo.animals.members.size(), 3u);
    EXPECT_NE(zoo.animals.member(withSetId), nullptr); // its die set still runs
    // One completed death costs the others in exhibit 1 a single 20, the still dying animal
    // included. The one taken away adds no further loss and no message. The animal in exhibit 2
    // stands at the same point as the neighbour and loses nothing, so the exhibit number decides
    // and not the distance.
    EXPECT_FLOAT_EQ(zoo.animals.member(neighbourId)->pending, -20);
    EXPECT_FLOAT_EQ(zoo.animals.member(withSetId)->pending, -20);
    EXPECT_FLOAT_EQ(zoo.animals.member(elsewhereId)->pending, 0);
    ASSERT_EQ(zoo.animals.messages.size(), 1u);
    EXPECT_EQ(zoo.animals.messages[0].text, "Old died");
    EXPECT_EQ(zoo.animals.messages[0].kind, 2);
}

TEST(AnimalLife, BoxTranquiliseDropAndPick) {
    BehaviourZoo zoo;
    // Four frames of 300 milliseconds make the 1.2 seconds expected as the duration after
    // tranquilising.
    zoo.anim("lie_down", 4, 300);
    Animals::Member& m = zoo.add(5.5f, 5.5f);
    int id = m.id;
    m.chasedGuest = 4;
    m.hidden = true;
    zoo.animals.tranquilise(id);
    EXPECT_TRUE(zoo.animals.member(id)->tranquilised);
    EXPECT_FLOAT_EQ(zoo.animals.member(id)->animDuration, 1.2f);
    EXPECT_FALSE(zoo.animals.member(id)->hidden);
    // Crating ends the tranquilised state, so an animal is not left in both.
    zoo.animals.box(id);
    EXPECT_TRUE(zoo.animals.member(id)->crated);
    EXPECT_FALSE(zoo.animals.member(id)->tranquilised);

    zoo.animals.held = id;
    // The point lies in no exhibit. drop still moves the animal there, sets its exhibit to -1 and
    // empties held.
    zoo.animals.drop(id, 30.5f, 30.5f, zoo.fences);
    EXPECT_EQ(zoo.animals.held, -1);
    EXPECT_EQ(zoo.animals.member(id)->exhibit, -1);
    EXPECT_FLOAT_EQ(zoo.animals.member(id)->x, 30.5f);

    // Two animals under the same point: the one earlier in the list wins.
    WorldRenderer view;
    zoo.add(8.5f, 8.5f);
    zoo.add(8.5f, 8.5f);
    WorldRenderer::Screen s = view.worldToScreen(8.5f, 8.5f, 0);
    // Index 0 is the animal dropped far away, so index 1 is the earlier of the two that share this
    // point. A point 500 to the side meets no animal and gives -1.
    EXPECT_EQ(zoo.animals.pick(s.x, s.y - 5, view, zoo.map), zoo.animals.members[1].id);
    EXPECT_EQ(zoo.animals.pick(s.x + 500, s.y, view, zoo.map), -1);
}

} // namespace
} // namespace kx1
