// The guest types and rules read from the guests' files, and the behaviour sets expanded into plays.

#include "TestFiles.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace kx1 {
namespace {

// A manager whose files are texts given by the test; every other name is missing.
struct GuestFiles {
    // The lambda keeps its own copy of the text, so the hook still works after the caller's string
    // is gone.
    explicit GuestFiles(const std::string& guestsAi) {
        resources.setTextHook("guests/guests.ai", [guestsAi](ResourceManager*) { return guestsAi; });
    }
    void add(const std::string& name, const std::string& text) {
        resources.setTextHook(name, [text](ResourceManager*) { return text; });
    }
    // The order of these members matters: the directory must exist before it becomes the working
    // directory, the config's relative name is given after that, and the manager takes the
    // config's address. Destruction runs in reverse, so the directory is left before it goes away.
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
};

// One text serves the three tests that load it, and its irregular entries are deliberate: a word
// in place of a number, a number too large, a list too short, repeated keys, mixed case and
// malformed calls each have an expectation below. Changing one entry can break more than one test.
const char* const kRules =
    "[characteristics/integers]\n"
    "cuithreshold = 60\n"
    "cgawktime = 1;2;3;4;5\n"
    "cgawkattrtime = 1;2;3;4;5;6\n"
    "chungercheck = 12\n"
    "cleavechancelow = lots\n"
    "cinitialhappiness = 99999999999\n"
    "[man/characteristics/integers]\n"
    "cnameid = 700\n"
    "cmimicchance = 3\n"
    "ctapwallchance = 9\n"
    "[girl/characteristics/integers]\n"
    "cnameid = 703\n"
    "chungercheck = 7\n"
    "cgawktime = 9;9;9;9\n"
    "[man/animations]\n"
    "walk = guests/x/walk.ani\n"
    "stand = stand   ; still\n"
    "[girl/animations]\n"
    "walk = walk\n"
    "[woman/colorrep]\n"
    "color = outfit\n"
    "replace = cr_hair\n"
    "replace = a\nreplace = a\nreplace = a\nreplace = a\nreplace = a\n"
    "[girl/colorrep]\n"
    "replace = cr_hair\n"
    "[outfit]\n"
    "fullpal = Guests/Full.pal\n"
    "[cr_hair]\npal = young.pal\n"
    "[cr_hair_adult]\npal = Grey.pal\npal = dark.pal\n"
    "[a]\npal = a.pal\n"
    "[man\\behaviorset\\bgawk]\nf = fchoose(fplay(gawk1),0,fplay(camera),0,fplay(stand),0)\n"
    "[woman\\behaviorset\\bgawk]\nf = fchoose(fplay(gawk1),30,fplay(camera),20)\n"
    "[boy\\behaviorset\\bgawk]\nf = fchoose(fplay(gawk1),30,fplay(camera),20,fplay(stand),50)\n"
    "[man\\behaviorset\\bgawkobj3]\nf = fchoose(fplay(gawk1),0,fplay(camera),0,fplay(stand),0)\n"
    "[man\\behaviorset\\btaptank]\nf = fplay(tap1)\nf = fplaywithsound(tap2,x)\nf = FPlay(Tap3)\n"
    "[sounds]\nman_scream = Scream;250\nboy_scream = yell\n"
    "[behaviorset\\bcaughtbylion]\nf = fplay(Struggle)\n"
    "[behaviorset\\binwater]\n"
    "f = fmove(0,0,swim,56)\n"
    "f = fplay()\n"
    "f = fplaytime(walk)\n"
    "f = fmovewithsound(1,2,run,44)\n"
    "f = fmovewithsound(1,2,run,44,splash)\n"
    "f = )oops(\n"
    "f = fplaytime(idle, 2.5)\n"
    "f = fsomething(x)\n"
    "[behaviorset\\bwander]\nf = fplay(stand)\n"
    "[man\\behaviorset\\bhutfood0]\nf = fenterbuilding()\n";

// The reference points into g.types, so it holds only while that list is unchanged. An unknown
// name marks the test as failed without stopping it, and the checks that follow then read an empty
// type.
const Guests::Type& typeNamed(const Guests& g, const std::string& name) {
    for (const Guests::Type& t : g.types)
        if (t.name == name)
            return t;
    static Guests::Type none;
    ADD_FAILURE() << "no type " << name;
    return none;
}

TEST(GuestTypes, LoadsFourTypesWithTheirRulesOnce) {
    GuestFiles files(kRules);
    testkit::LogCapture log;
    Guests guests;
    guests.load(&files.resources);
    // Loading again must neither append four more types nor log the line a second time.
    guests.load(&files.resources);
    ASSERT_EQ(guests.types.size(), 4u);
    EXPECT_EQ(log.count("[Guests] 4 guest types"), 1u);
    // The girl comes third with kind 3 and the boy fourth with kind 2, so an index into types
    // cannot stand in for a kind.
    const int kinds[] = {0, 1, 3, 2}; // man, woman, girl, boy in list order
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(guests.types[i].kind, kinds[i]);
    EXPECT_EQ(guests.uiThreshold, 60);

    const Guests::Type& man = typeNamed(guests, "man");
    const Guests::Type& girl = typeNamed(guests, "girl");
    const Guests::Type& boy = typeNamed(guests, "boy");
    // A type's own section wins, hence 703 for the girl; the boy has no section and falls back to
    // the man's values.
    EXPECT_EQ(girl.nameId, 703);
    EXPECT_EQ(boy.nameId, 700); // the man's value
    EXPECT_EQ(boy.mimicChance, 3);
    EXPECT_EQ(boy.tapWallChance, 9);
    // The girl's own 7 beats the shared 12, which the man gets because his section has no such
    // key.
    EXPECT_EQ(girl.hungerCheck, 7);
    EXPECT_EQ(man.hungerCheck, 12);
    // The text sets no speeds, so these are defaults. They equal speedFromRate of 25 and 56 for
    // the man and of 44 for the girl's run.
    EXPECT_FLOAT_EQ(man.walkSpeed, 0.23320895f);
    EXPECT_FLOAT_EQ(man.runSpeed, 0.6996269f);
    EXPECT_FLOAT_EQ(girl.runSpeed, 0.4664179f);
    // Four gawk times in the girl's own section are too few: the shared lists hold.
    EXPECT_EQ(girl.gawkTimes, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // A text that is no number takes the default; a number beyond 32 bits is held to the range.
    EXPECT_EQ(man.leaveChanceLow, 12);
    EXPECT_EQ(man.initialHappiness, INT_MAX);
    EXPECT_TRUE(log.contains("held to the range"));
}

TEST(GuestTypes, AnimationsOutfitsAndWeights) {
    GuestFiles files(kRules);
    Guests guests;
    guests.load(&files.resources);
    const Guests::Type& man = typeNamed(guests, "man");
    const Guests::Type& woman = typeNamed(guests, "woman");
    const Guests::Type& girl = typeNamed(guests, "girl");
    // A bare name expands to guests/, the type's folder, then the name twice; a value that already
    // has a path only loses its .ani ending. In the man's stand entry the semicolon and what
    // follows are dropped too.
    EXPECT_EQ(girl.animations.at("walk"), "guests/girl/walk/walk");
    EXPECT_EQ(man.animations.at("walk"), "guests/x/walk");
    EXPECT_EQ(man.animations.at("stand"), "guests/man/stand/stand");
    // Without animations of its own a type takes the man's entries, in its own folder.
    EXPECT_EQ(woman.animations.at("walk"), "guests/x/walk");
    EXPECT_EQ(woman.animations.at("stand"), "guests/woman/stand/stand");

    // The color key names a section, here [outfit], whose fullpal is stored in lower case.
    EXPECT_EQ(woman.fullPalette, "guests/full.pal");
    // The woman's cr_hair leads to the palettes of [cr_hair_adult], while the girl's leads to
    // plain [cr_hair]. No adult section exists for a, so the woman's slot 3 takes [a] itself.
    EXPECT_EQ(woman.replacePalettes[0], (std::vector<std::string>{"grey.pal", "dark.pal"}));
    EXPECT_EQ(woman.replacePalettes[3], (std::vector<std::string>{"a.pal"}));
    EXPECT_EQ(girl.replacePalettes[0], (std::vector<std::string>{"young.pal"}));

    // All-zero weights keep the defaults; two numbers change nothing; three set them.
    EXPECT_EQ(man.gawkWeights, (std::array<int32_t, 3>{45, 10, 45}));
    EXPECT_EQ(woman.gawkWeights, (std::array<int32_t, 3>{45, 10, 45}));
    // The weights keep the order gawk1, camera, stand, whatever the defaults were.
    EXPECT_EQ(typeNamed(guests, "boy").gawkWeights, (std::array<int32_t, 3>{30, 20, 50}));
    // Section bgawkobj3 fills index 2, and here zeros are kept, unlike in bgawk. Index 4 has no
    // section in the text and shows the default.
    EXPECT_EQ(man.gawkObjectWeights[2], (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(man.gawkObjectWeights[4], (std::array<int32_t, 3>{40, 40, 20}));
    // Only the fplay entries count, matched without regard to case, so tap2 with its sound is left
    // out and Tap3 becomes tap3.
    EXPECT_EQ(man.tapTankPlays, (std::vector<std::string>{"tap1", "tap3"}));

    // A sound's value is split at the semicolon into a lower-case name and a level; without a
    // semicolon the level is 0.
    EXPECT_EQ(guests.soundNames.at("man_scream"), "scream");
    EXPECT_EQ(guests.soundLevels.at("man_scream"), 250);
    EXPECT_EQ(guests.soundLevels.at("boy_scream"), 0);
    EXPECT_EQ(guests.caughtSets.at("bcaughtbylion"), (std::vector<std::string>{"fplay(struggle)"}));
    // Kept sets are stored under their full section name, type prefix included. The bwander
    // section is in the text but must not be kept.
    EXPECT_TRUE(guests.behaviorSets.count("behaviorset\\binwater"));
    EXPECT_TRUE(guests.behaviorSets.count("man\\behaviorset\\bhutfood0"));
    EXPECT_FALSE(guests.behaviorSets.count("behaviorset\\bwander"));
}

TEST(GuestTypes, BehaviourSetsAndBuildingSlots) {
    GuestFiles files(kRules);
    Guests guests;
    guests.load(&files.resources);
    Guests::Guest g;
    // The set is found although the name is in mixed case. Five of its eight lines become moves:
    // fplaytime without a time, the malformed line and the unknown function are skipped, while
    // fplay without an argument stays with an empty animation.
    const std::vector<Guests::Move> moves = guests.behaviorSet(g, "BInWater");
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0].anim, "swim");
    EXPECT_EQ(moves[0].rate, 56);
    EXPECT_EQ(moves[1].func, "fplay");
    EXPECT_EQ(moves[1].anim, "");
    EXPECT_EQ(moves[2].anim, "run"); // four arguments: no sound
    EXPECT_EQ(moves[2].rate, 44);
    EXPECT_EQ(moves[2].sound, "");
    EXPECT_EQ(moves[3].sound, "splash");
    EXPECT_EQ(moves[4].anim, "idle");
    EXPECT_FLOAT_EQ(moves[4].time, 2.5f);
    EXPECT_TRUE(guests.behaviorSet(g, "nosuchset").empty());

    Guests::BuildingInfo hut;
    hut.name = "hut";
    // The set's name is built from b, the building's name, the use and the slot: b + hut + food +
    // 0. Slot 1 has no such section and gives an empty name, as do a building that hides its user
    // and one without a name.
    EXPECT_EQ(guests.buildingSet(g, hut, "food", 0), "bhutfood0");
    EXPECT_EQ(guests.buildingSet(g, hut, "food", 1), "");
    hut.hideUser = true;
    EXPECT_EQ(guests.buildingSet(g, hut, "food", 0), "");
    Guests::BuildingInfo unnamed;
    EXPECT_EQ(guests.buildingSet(g, unnamed, "food", 0), "");
}

TEST(GuestTypes, MissingFileGivesNoTypesAndNoAdmissions) {
    testkit::TempDir dir;
    testkit::ScopedCwd cwd{dir.path()};
    Config config{"zoo.ini"};
    ResourceManager resources{&config};
    Guests guests;
    guests.load(&resources);
    EXPECT_TRUE(guests.types.empty());
    // The entrance is set so that its absence cannot be what makes admit refuse; the refusal must
    // also leave nextId untouched.
    guests.entranceX = guests.entranceY = 3;
    EXPECT_EQ(guests.admit(20), 0);
    EXPECT_TRUE(guests.guests.empty());
    EXPECT_EQ(guests.nextId, 1);
}

TEST(GuestRandom, UniformWholeNumbersFollowTheToolchainDistribution) {
    // The ranges cover single values, negative bounds, a size that is a power of two and one of
    // almost 31 bits.
    const std::pair<int, int> ranges[] = {{0, 99}, {0, 0}, {-2, 2}, {0, 3}, {7, 7}, {0, INT_MAX - 1}, {-5, 1000000}};
    for (const auto& [lo, hi] : ranges) {
        std::mt19937 a(1977), b(1977);
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(uniformInt(a, lo, hi), std::uniform_int_distribution<int>(lo, hi)(b)) << lo << ".." << hi;
        // Equal next outputs show that both generators advanced equally, rejected draws included;
        // otherwise later rolls would drift apart.
        EXPECT_EQ(a(), b()) << "the same number of draws";
    }
    // A list index drawn as a 64-bit number takes the same draws.
    std::mt19937 a(5), b(5);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(size_t(uniformInt(a, 0, 6)), std::uniform_int_distribution<size_t>(0, 6)(b));
    // The first rolls of the guests' seed, pinned for every build.
    std::mt19937 seeded(1977);
    std::vector<int> rolls;
    for (int i = 0; i < 8; ++i)
        rolls.push_back(uniformInt(seeded, 0, 99));
    // The standard fixes the output of mt19937 but not the algorithm of uniform_int_distribution,
    // so literal numbers are needed to catch a library that maps draws differently.
    EXPECT_EQ(rolls, (std::vector<int>{61, 41, 2, 76, 51, 91, 94, 5}));
    // The low eight bits are dropped and the rest divided by 2^24, so the result stays below 1
    // even for the largest input, and 0xff gives exactly 0.
    EXPECT_FLOAT_EQ(frac24(0xffffffffu), 16777215.0f / 16777216.0f);
    EXPECT_EQ(frac24(0xffu), 0.0f);
}

TEST(GuestRandom, RatesAndPace) {
    EXPECT_FLOAT_EQ(speedFromRate(25), 0.23320895f);
    EXPECT_FLOAT_EQ(speedFromRate(44), 0.4664179f);
    EXPECT_FLOAT_EQ(speedFromRate(56), 0.6996269f);
    // Rate 0 gives the same speed as rate 25, not a standstill.
    EXPECT_FLOAT_EQ(speedFromRate(0), 0.23320895f);
    EXPECT_EQ(walkRate(10, 0), 25);
    EXPECT_EQ(walkRate(50, 0), 28);
    EXPECT_EQ(walkRate(80, 0), 30);
    Guests guests;
    Guests::Guest g;
    // With steadyPace set, tiredness 50 still gives the speed of rate 25 and 75 gives that of rate
    // 44, so the change lies between them.
    g.steadyPace = true;
    g.tired = 75;
    EXPECT_FLOAT_EQ(guests.pace(g), 0.4664179f);
    g.tired = 50;
    EXPECT_FLOAT_EQ(guests.pace(g), 0.23320895f);
}

} // namespace
} // namespace kx1
