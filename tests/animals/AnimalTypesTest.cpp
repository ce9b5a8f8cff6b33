// Species from their files: every characteristic with its default and range, the sex and age tables, tricks,
// sounds, prey and bands; what objects offer animals; behaviour-set lines and their command codes.

#include "../foundation/ResourceFixtures.h"
#include "AnimalFixtures.h"
#include "ZipWriter.h"
#include "animals/Animals.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

// Packs small species, catalogue and object files into an archive in a temporary game folder,
// loads them through the resources and checks what Animals reads from them. A test calls write()
// first, which opens the game and builds the shared catalogue, then load(), which reads the types
// into `animals` and hands one back. Types are read once, so a test puts its files into a single
// write(). The command and art-name tests at the end call the parsing functions directly and need
// no folder. species() supplies the common head; a body that opens no section of its own would
// continue [Member].
std::string species(const std::string& body) {
    return "[Global]\r\nType = animal\r\n[Member]\r\nanimals\r\n" + body;
}

// A game folder with a registry of the given species files and the given archive entries.
struct SpeciesGame : ::testing::Test {
    // Returns void because ASSERT_TRUE leaves a function with a bare return. The order matters:
    // the ini and the archive have to be on disk before LoadedResources is given the ini's path,
    // and the catalogue is built from those resources afterwards.
    void write(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::filesystem::create_directories(game);
        // An absolute path: archives are known by the path they were opened under.
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        // Files whose names start with "animals/" and end in ".ai" are registered, as a0, a1 and
        // so on. "animals.ai", "food/hay.ai" and the scenery files go into the archive without a
        // registry line, so they can be read but are not listed as species.
        std::string registry = "[animals]\r\n";
        int n = 0;
        for (const auto& [name, text] : entries)
            if (name.rfind("animals/", 0) == 0 && name.size() > 3 && name.compare(name.size() - 3, 3, ".ai") == 0)
                registry += "a" + std::to_string(n++) + " = " + name + "\r\n";
        std::vector<std::pair<std::string, std::string>> all = entries;
        all.emplace_back("animal.cfg", registry);
        ASSERT_TRUE(testkit::writeZip(game / "data.kxd", all));
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        ItemCatalog::instance()->build(&loaded->resources, true);
    }
    // Calls loadTypes() each time, which is harmless because a repeated call leaves the types as
    // they are. For the same reason a reference from an earlier load() still holds after a later
    // one.
    const Animals::Type& load(const std::string& file) {
        animals.loadTypes(&loaded->resources);
        int index = animals.typeIndex(file);
        EXPECT_GE(index, 0) << file;
        // Stands in for a species that was not found, so the test reports the failed check and
        // goes on without indexing types with -1. It is static because the function returns a
        // reference.
        static const Animals::Type none;
        return index < 0 ? none : animals.types[static_cast<size_t>(index)];
    }

    // Members are built in this order and destroyed in reverse, so the order is part of the
    // fixture: the resources and the working-folder guard go before the temporary folder they
    // depend on.
    animaltest::SavedCatalog savedCatalog;
    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    // The comma expression creates the game folder before the guard is given its path; the folder
    // has to exist before it can become the working folder.
    testkit::ScopedCwd cwd{(std::filesystem::create_directories(dir / "game"), dir / "game")};
    std::unique_ptr<testkit::LoadedResources> loaded;
    Animals animals;
};

TEST_F(SpeciesGame, LoadsEveryReadableSpeciesOnce) {
    // The junk file mixes a word where a number belongs, an empty value, stray bytes and an
    // unclosed command. None of this may stop the load: the values fall back to their defaults,
    // and the set bx exists but holds no command.
    write({{"animals/bear.ai", species("")},
           {"animals/junk.ai", species("[m/characteristics/integers]\r\ncmaxhits = banana\r\n\x01\x02\xff[[[=\r\n"
                                       "cslowrate = \r\n[m\\behaviorset\\bx]\r\nf = fplay(\r\n")},
           {"animals.ai", "[characteristics/integers]\r\ncKeeperArrivesChange = 7\r\n"}});
    // A catalogue item whose file the resources cannot supply gives no type.
    ItemCatalog::Item ghost = ItemCatalog::instance()->items.front();
    ghost.file = "animals/ghost.ai";
    ItemCatalog::instance()->items.push_back(ghost);

    // The capture has to start before the first load(), since that call reads the types and logs
    // their number. The count is 2, bear and junk: the ghost item adds nothing.
    testkit::LogCapture log;
    // The file was written as animals/bear.ai, so this also checks that a type is found whatever
    // the case of the path.
    const Animals::Type& bear = load("Animals/BEAR.ai");
    EXPECT_TRUE(log.contains("[Animals] 2 animal types"));
    EXPECT_EQ(animals.typeIndex("animals/ghost.ai"), -1);
    EXPECT_EQ(animals.typeIndex(""), -1);
    // The value comes from animals.ai, which bear's own file does not repeat, so it reaches a
    // species that is silent about it. The amphibious one is set in neither file and keeps its
    // default of 100.
    EXPECT_EQ(bear.ckeeperarriveschange, 7);
    EXPECT_EQ(bear.ckeeperarriveschangeamphibious, 100);
    EXPECT_EQ(bear.species, "animal");

    const Animals::Type& junk = load("animals/junk.ai");
    EXPECT_EQ(junk.cmaxhits, 500);
    EXPECT_FLOAT_EQ(junk.slowSpeed, bear.slowSpeed);
    EXPECT_TRUE(junk.behaviourSets[0].at("bx").empty());

    // Read once: a second call changes nothing.
    animals.loadTypes(&loaded->resources);
    EXPECT_EQ(animals.types.size(), 2u);
}

TEST_F(SpeciesGame, DefaultsClampsAndConversions) {
    // plain.ai sets nothing and so shows the bare defaults. odd.ai gives values at or past the
    // limits, a repeated key, a number with text after it, and a young section that overrides part
    // of the male one.
    write({{"animals/plain.ai", species("")},
           {"animals/odd.ai",
            species("[m/Characteristics/Integers]\r\ncMaxHits = 0\r\ncHabitatSize = -5\r\ncKeeperFoodType = -3\r\n"
                    "cTimeDeath = 3000\r\ncTimeDeath = 4000\r\ncSlowRate = 45\r\ncMediumRate = 66\r\n"
                    "cFastRate = -20\r\ncMapFootprint = 100000\r\ncNumberAnimalsMax = 99999999999\r\n"
                    "cSwims = 2\r\ncSurface = 2\r\ncDepth = 7 deep\r\ncFootprintX = 6\r\ncGiantZooDoo = 1\r\n"
                    "cSmallZooDoo = 1\r\n[y/characteristics/integers]\r\ncGiantZooDoo = 0\r\ncSlowRate = 30\r\n"
                    "cIsJumper = 1\r\n[characteristics/integers]\r\ncExpansionID = 3\r\n"
                    "[cCompatibleTerrain]\r\nv = 2;80;17;5;18;9;2;90;4\r\n")}});
    testkit::LogCapture log;
    const Animals::Type& plain = load("animals/plain.ai");
    EXPECT_EQ(plain.ctimedeath, 5001);
    EXPECT_EQ(plain.cdeathchance, 100);
    EXPECT_EQ(plain.cmaxhits, 500);
    EXPECT_EQ(plain.chabitatsize, 100);
    EXPECT_EQ(plain.cmapfootprint, 2);
    EXPECT_EQ(plain.ckeeper, 9500);
    EXPECT_EQ(plain.cnomatechange, -19);
    EXPECT_EQ(plain.animSpeedWater, (std::array<int, 3>{100, 100, 100}));
    // Speeds are whole multiples of one step, 1000 / 67 / 64, about 0.2332. Two steps give 0.4664,
    // three 0.6996 and four 0.9328, which are the default slow, medium and fast speeds.
    EXPECT_NEAR(plain.slowSpeed, 0.4664f, 0.00005f);
    EXPECT_NEAR(plain.mediumSpeed, 0.6996f, 0.00005f);
    EXPECT_NEAR(plain.fastSpeed, 0.9328f, 0.00005f);
    EXPECT_FLOAT_EQ(plain.baby.fastSpeed, plain.fastSpeed);

    const Animals::Type& odd = load("animals/odd.ai");
    EXPECT_EQ(odd.cmaxhits, 1);
    EXPECT_EQ(odd.chabitatsize, 1);
    EXPECT_EQ(odd.ckeeperfoodtype, 0);
    // The key stands twice in the section, 3000 and then 4000, and the later line counts.
    EXPECT_EQ(odd.ctimedeath, 4000);
    // A rate of 45 comes out as three steps and 66 as four. The young section's own 30 gives two
    // steps, 0.4664.
    EXPECT_NEAR(odd.slowSpeed, 0.6996f, 0.00005f);
    EXPECT_NEAR(odd.mediumSpeed, 0.9328f, 0.00005f);
    EXPECT_NEAR(odd.fastSpeed, 1000.0f / 67 / 64, 0.00005f); // a negative rate is one step
    EXPECT_NEAR(odd.baby.slowSpeed, 0.4664f, 0.00005f);
    // The young section has no medium rate, so the baby keeps the adult's. cIsJumper goes the
    // other way: set for the young alone, it must not leak into the adult.
    EXPECT_NEAR(odd.baby.mediumSpeed, odd.mediumSpeed, 0.00005f);
    EXPECT_TRUE(odd.baby.cisjumper);
    EXPECT_FALSE(odd.cisjumper);
    EXPECT_EQ(odd.cmapfootprint, 32);
    // 99999999999 does not fit an int. It has to stop at the largest int and not wrap round to
    // some other number.
    EXPECT_EQ(odd.cnumberanimalsmax, 2147483647);
    EXPECT_TRUE(odd.cswims);    // any value but 0
    EXPECT_FALSE(odd.csurface); // only 1
    EXPECT_EQ(odd.cdepth, 7);
    EXPECT_EQ(odd.dungSize, 2);
    EXPECT_EQ(odd.babyDungSize, 1); // not giant when young, small as the adult
    EXPECT_EQ(odd.cexpansionid, 3);
    // The list is read as pairs of terrain and value: 2;80, 17;5, 18;9, 2;90, and a lone 4.
    // Terrain 2 comes twice, and its later value, 90, replaces 80.
    EXPECT_EQ(odd.terrain[2], 90);
    EXPECT_EQ(odd.terrain[17], 5);
    EXPECT_EQ(odd.terrain[4], 0); // the odd last item is left out
    // The five are cmaxhits 0, chabitatsize -5, ckeeperfoodtype -3, cmapfootprint 100000 and
    // cnumberanimalsmax 99999999999. That leaves no such line for the negative fast rate, nor for
    // the flags set to 2.
    EXPECT_EQ(log.count("is out of range"), 5u);
    EXPECT_TRUE(log.contains("[Animals] animals/odd.ai: cmapfootprint = 100000 is out of range, taken as 32"));
}

// Both keys are lists whose last item counts. "12;x" ends in an item without a number, so it gives
// the default 100 and not 12. "7;300 days" gives 300 from the digits that start its last item, and
// the empty end of "40;" is passed over, leaving 40.
TEST_F(SpeciesGame, DeathListsTakeTheirDefaultForWhatHoldsNoNumber) {
    struct Case {
        const char* file;
        const char* body;
        int timeDeath, deathChance;
        const char* line; // logged, or null
    } cases[] = {
        {"animals/d1.ai", "cTimeDeath = abc\r\ncDeathChance = 12;x\r\n", 5001, 100, nullptr},
        {"animals/d2.ai", "cTimeDeath = 7;300 days\r\ncDeathChance = 40;\r\n", 300, 40, nullptr},
        {"animals/d3.ai", "cTimeDeath = 0\r\n", 1, 100,
         "[Animals] animals/d3.ai: ctimedeath = 0 is out of range, taken as 1"},
        {"animals/d4.ai", "cTimeDeath = 99999999999\r\ncDeathChance = -99999999999\r\n", 2147483647, -2147483648,
         "[Animals] animals/d4.ai: ctimedeath = 99999999999 is out of range, taken as 2147483647"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases)
        files.emplace_back(c.file, species(std::string("[m/characteristics/integers]\r\n") + c.body));
    // The four files go in together, because the first load() reads the whole registry and later
    // calls add no types. The log lines for d3 and d4 therefore already exist when d1 is checked.
    write(files);
    testkit::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Animals::Type& type = load(c.file);
        EXPECT_EQ(type.ctimedeath, c.timeDeath);
        EXPECT_EQ(type.cdeathchance, c.deathChance);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
    EXPECT_TRUE(
        log.contains("[Animals] animals/d4.ai: cdeathchance = -99999999999 is out of range, taken as -2147483648"));
    // One line for d3 and two for d4. An item without a number, as in d1, takes its default
    // without being reported.
    EXPECT_EQ(log.count("is out of range"), 3u);
}

TEST_F(SpeciesGame, DefaultSubtypeFemale) {
    // The default subtype is written with quotes, spaces and a capital, and still has to be read
    // as f. The female section then fills what the male one leaves open: its empty happiness
    // becomes 80, while its own threshold of 20 stands against the female's 30.
    write({{"animals/hen.ai",
            species("[global]\r\ndefaultSubtype = \" F \"\r\n[m/characteristics/integers]\r\ncInitialHappiness =\r\n"
                    "cHungerThreshold = 20\r\n[f/characteristics/integers]\r\ncInitialHappiness = 80\r\n"
                    "cHungerThreshold = 30\r\ncPrey = 9503;12\r\n[y/characteristics/integers]\r\ncPrey = 0;-4;40\r\n"
                    "[f\\BehaviorSet\\bWalk]\r\nf = fWalk( Stand , 2 )\r\nf = not a line\r\n"
                    "[f\\behaviorset\\beat]\r\nf = fplay(eat)\r\n[y\\behaviorset\\bplay]\r\nf = fplay(hop)\r\n")}});
    const Animals::Type& hen = load("animals/hen.ai");
    EXPECT_EQ(hen.cinitialhappiness, 80); // empty in the male section
    EXPECT_EQ(hen.chungerthreshold, 20);
    // Index 0 is the male, 1 the female and 2 the young. The male has no sets here and takes the
    // female's, while the young keep just their own bplay, so the adult sets are not mixed in.
    EXPECT_EQ(hen.behaviourSets[0], hen.behaviourSets[1]);
    // Of the two lines in bWalk, "not a line" does not parse and is dropped. The other is kept in
    // lower case, with the spaces round its arguments removed.
    ASSERT_EQ(hen.behaviourSets[0].at("bwalk").size(), 1u);
    EXPECT_EQ(hen.behaviourSets[0].at("bwalk")[0].name, "fwalk");
    EXPECT_EQ(hen.behaviourSets[0].at("bwalk")[0].args, (std::vector<std::string>{"stand", "2"}));
    EXPECT_EQ(hen.behaviourSets[2].size(), 1u);
    // 9503 in a prey list stands for guests: it sets this flag and is left out of the set, so
    // "9503;12" leaves just 12. From the young's "0;-4;40" only the positive 40 remains.
    EXPECT_TRUE(hen.preysOnGuests);
    EXPECT_TRUE(hen.prey[0].empty()); // the male section has no list
    EXPECT_EQ(hen.prey[1], std::set<int>{12});
    EXPECT_EQ(hen.prey[2], std::set<int>{40});
}

TEST_F(SpeciesGame, PreySoundsAnimationsTricksAndBands) {
    // The comments, quotes, capitals, leftover list items and sets that call each other are
    // deliberate; the checks below rely on each of them.
    write({{"animals/otter/otter.ai",
            species("[m/characteristics/integers]\r\ncPrey = 9503;12\r\n[f/characteristics/integers]\r\ncPrey = 7\r\n"
                    "[m/characteristics/strings]\r\ncListImageName = Animals/Otter/List\r\n"
                    "[sounds]\r\nRoar = \"Growl\" ;-300\r\nsplash = sounds/Water.wav\r\nquiet = ;5\r\n"
                    "[m]\r\nanimPath = Animals/Otter/M\r\n[y]\r\nanimpath = animals/otter/y\r\n"
                    "[m/animations]\r\nWalk = Walk ; comment\r\nswim = Animals/Otter/Swim/Swim.ANI\r\nnone = \r\n"
                    "[m/tricks]\r\ntrick = Spin\r\ntrick = hide\r\ntrick = flip\r\ntrick = wave\r\n"
                    "[m/tricks/spin]\r\ntype = 1\r\n[m/tricks/hide]\r\ntype = 3\r\n[m/tricks/flip]\r\nname = Flop\r\n"
                    "[m/tricks/wave]\r\nvisible = 0\r\n"
                    "[m\\behaviorset\\bspin0]\r\nf = fplay(walk, spinning)\r\nf = fplayset(bspinmore)\r\n"
                    "f = fmove(2, 3, twirl)\r\nf = fplaysetprob(bspinmore, 50, bspin0, 50)\r\n"
                    "[m\\behaviorset\\bspinmore]\r\nf = fplaysp(roll)\r\nf = fplayset(bspin0)\r\n"
                    "[y\\behaviorset\\bbigspin0]\r\nf = fplaytime(jump, 3)\r\n"
                    "[AmbientAnims]\r\na = -100;-50;-49;0;1\r\nb = bSad;BHappy ;bextra\r\n"
                    "[ambientanimswater]\r\na = 0;100\r\nb = bswim\r\n")}});
    const Animals::Type& otter = load("animals/otter/otter.ai");
    EXPECT_TRUE(otter.preysOnGuests);
    EXPECT_EQ(otter.prey[0], std::set<int>{12});
    EXPECT_EQ(otter.prey[1], std::set<int>{7});
    EXPECT_EQ(otter.prey[2], std::set<int>{12}); // the young take the adult list
    EXPECT_EQ(otter.listImage, "animals/otter/list");

    // A bare sound name is looked for in a folder named after the species file without its ".ai",
    // and gets ".wav". A name that is already a path is kept, in lower case. "quiet" gives a
    // number but no name, so two sounds remain of three.
    ASSERT_EQ(otter.sounds.size(), 2u);
    EXPECT_EQ(otter.sounds.at("roar").path, "animals/otter/otter/growl.wav");
    EXPECT_EQ(otter.sounds.at("roar").attenuation, -300);
    EXPECT_EQ(otter.sounds.at("splash").path, "sounds/water.wav");
    EXPECT_EQ(otter.sounds.at("splash").attenuation, 0);

    // A bare animation name is doubled under animPath: "Walk" becomes animals/otter/m/walk/walk. A
    // full path just loses its extension, and an empty value leaves no entry.
    EXPECT_EQ(otter.animations[0].at("walk"), "animals/otter/m/walk/walk");
    EXPECT_EQ(otter.animations[0].at("swim"), "animals/otter/swim/swim");
    EXPECT_EQ(otter.animations[0].count("none"), 0u);
    EXPECT_EQ(otter.animations[2].at("walk"), "animals/otter/y/walk/walk"); // the male table, the young folder
    EXPECT_EQ(otter.animations[1].at("walk"), "animals/otter/m/walk/walk");

    // Of the four tricks, only flip gets in, under its given name: Flop becomes bflop. Spin and
    // hide have a type, and wave is marked as not visible.
    EXPECT_EQ(otter.trickSets, std::set<std::string>{"bflop"});
    // twirl comes from bspin0 itself, roll from bspinmore, which bspin0 plays, and jump from the
    // young's bbigspin0. bspinmore plays bspin0 in turn, so the search must not follow a set it
    // has already visited, or it would not end.
    EXPECT_EQ(otter.trickAnimations, (std::set<std::string>{"jump", "roll", "twirl"}));

    // The numbers are read as pairs, -100 to -50 and -49 to 0, each with the name at the same
    // place in b. The fifth number has no partner and bextra has no band, so two bands remain.
    ASSERT_EQ(otter.ambient.size(), 2u);
    EXPECT_EQ(otter.ambient[1].from, -49);
    EXPECT_EQ(otter.ambient[1].to, 0);
    EXPECT_EQ(otter.ambient[1].set, "bhappy");
    ASSERT_EQ(otter.ambientWater.size(), 1u);
    EXPECT_TRUE(otter.ambientSurface.empty());
}

TEST_F(SpeciesGame, KeeperFoodFromAModOnlyWhileModsAreOn) {
    write({{"animals/crab.ai", species("[m/characteristics/strings]\r\ncKeeperFood = Hay\r\n"
                                       "[m/characteristics/integers]\r\ncKeeperFoodType = 20\r\n")},
           {"food.cfg", "[food]\r\nhay = food/hay.ai\r\n"},
           {"food/hay.ai", "[global]\r\ntype = food\r\n"}});
    bool saved = ExtraFlags::mods;
    // The flag is global, so it is put back after the load for the tests that follow. It has to be
    // on before load(), because the types are read just once.
    ExtraFlags::mods = true;
    const Animals::Type& crab = load("animals/crab.ai");
    ExtraFlags::mods = saved;
    EXPECT_EQ(crab.keeperFood, ""); // the hay is the base game's, not a mod's
    EXPECT_EQ(crab.ckeeperfoodtype, 20);
    Animals::Member m;
    m.type = animals.typeIndex("animals/crab.ai");
    // With no food of its own name, the animal falls back on its food number, and 20 stands for
    // urchin.
    EXPECT_EQ(animals.foodName(m), "urchin");
}

TEST_F(SpeciesGame, ObjectInfoReadOnce) {
    write({{"scenery/building/hut.ai",
            "[characteristics/integers]\r\ncNameID = 44\r\ncFootprintX = 0\r\ncFootprintY = 3\r\ncStink = -1\r\n"
            "cShelter = 2\r\ncRubbleable = 0\r\ncTimeInside = 4\r\n[slots]\r\nname = door\r\nname = back\r\n"
            "[door]\r\nid = 1\r\nid = 2\r\ncapacity = 3\r\nfilter = Adults\r\nisReturnSlot = 1\r\n"
            "entrPos = 1;2;3;4;5\r\n[back]\r\n[Satisfies]\r\nAnimalRest\r\n[other]\r\n"},
           {"scenery/rock.ai", "[characteristics/integers]\r\ncRock = 1\r\n[other]\r\nanimalrest\r\n"}});
    // info() is given nothing but a path, so this call is what hands `animals` its resources. The
    // archive registers no species.
    animals.loadTypes(&loaded->resources);
    int reads = 0;
    // The hook counts the reads and passes the real text on. Two info() calls for the same path
    // must give one read, as the first answer is kept.
    loaded->resources.setTextHook("scenery/building/hut.ai", [&](ResourceManager* rm) {
        ++reads;
        return rm->getText("scenery/building/hut.ai");
    });
    const Animals::ObjectInfo& hut = animals.info("scenery/building/hut.ai");
    animals.info("scenery/building/hut.ai");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(hut.nameId, 44);
    // A footprint of 0 is raised to 1, so an object covers at least one tile each way. Of the
    // flags, a stink of -1 counts as no and a shelter of 2 as yes.
    EXPECT_EQ(hut.footprintX, 1);
    EXPECT_EQ(hut.footprintY, 3);
    EXPECT_FALSE(hut.stink);
    EXPECT_TRUE(hut.shelter);
    EXPECT_FALSE(hut.rubbleable);
    EXPECT_TRUE(hut.building);
    EXPECT_TRUE(hut.restsAnimals);
    EXPECT_EQ(hut.timeInside, 4);
    // The name lines in [slots] give the slots and their order. An empty section such as [back]
    // still makes one.
    ASSERT_EQ(hut.slots.size(), 2u);
    EXPECT_EQ(hut.slots[0].ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(hut.slots[0].filter, "adults");
    EXPECT_TRUE(hut.slots[0].isReturnSlot);
    // entrPos holds x and y in turn: 1;2 and 3;4 make two entrances, and the lone 5 is dropped.
    ASSERT_EQ(hut.slots[0].entrances.size(), 2u);
    EXPECT_EQ(hut.slots[0].entrances[1].y, 4);

    const Animals::ObjectInfo& rock = animals.info("scenery/rock.ai");
    EXPECT_TRUE(rock.rock);
    EXPECT_FALSE(rock.restsAnimals); // "animalrest" outside the satisfies section
    EXPECT_TRUE(rock.rubbleable);
    const Animals::ObjectInfo& missing = animals.info("scenery/none.ai");
    EXPECT_EQ(missing.timeInside, 10);
    // A path without a file is kept as well, with default values, so hut, rock and none make three
    // entries.
    EXPECT_EQ(animals.objectInfo.size(), 3u);
}

// An empty argument between two commas is kept, since dropping it would shift the ones after it,
// while an empty one at the end is left out. A line fails without a name, without either bracket,
// or with the brackets the wrong way round. After a failure the command's contents are not
// checked.
TEST(AnimalCommands, ParseList) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"fPlay(Walk, 2)", true, "fplay", {"walk", "2"}},
        {"  \"FMove ( Run , \"3\" , Trot )\"  ", true, "fmove", {"run", "3", "trot"}},
        {"fplay(a,,b)", true, "fplay", {"a", "", "b"}},
        {"fplay(a,b,)", true, "fplay", {"a", "b"}},
        {"fhalt()", true, "fhalt", {}},
        {"fplay walk", false, "", {}},
        {"fplay(walk", false, "", {}},
        {"(walk)", false, "", {}},
        {"", false, "", {}},
        {"fplay)(", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Animals::Command command;
        EXPECT_EQ(parseList(c.text, command), c.ok);
        if (c.ok) {
            EXPECT_EQ(command.name, c.name);
            EXPECT_EQ(command.args, c.args);
        }
    }
}

TEST(AnimalCommands, Codes) {
    // The order is the contract: a word's code is its place in this list counted from 1, so
    // fendtrick is 1 and fplayspecial 30. A new word put in the middle would shift the codes after
    // it.
    const char* words[] = {"fendtrick",
                           "fplay",
                           "fplaywithsound",
                           "fplaytime",
                           "fplaypingpong",
                           "fplayreverse",
                           "fhalt",
                           "fsetbase",
                           "fkeepcontrol",
                           "fdie",
                           "fplayset",
                           "fplaysettank",
                           "fplaysetprob",
                           "fplaysetterrain",
                           "fwalk",
                           "fmove",
                           "frun",
                           "ftrot",
                           "fmovewithsound",
                           "fmovereverse",
                           "ffacetowardfood",
                           "fhatch",
                           "fdustball",
                           "fenterbuilding",
                           "fexitbuilding",
                           "fcaughtprey",
                           "ffacetowardtarget",
                           "fplaystopatend",
                           "ftargetbuilding",
                           "fplayspecial"};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ((Animals::Command{words[i], {}}.code()), i + 1) << words[i];
    // A second spelling of fplayspecial, with the same code. Code 0 means the word is unknown.
    EXPECT_EQ((Animals::Command{"fplaysp", {}}.code()), 30);
    EXPECT_EQ((Animals::Command{"fPlay", {}}.code()), 0); // words are matched as parsed, in lower case
    EXPECT_EQ((Animals::Command{"fjump", {}}.code()), 0);
}

TEST(AnimalArtNames, StripAndRepair) {
    // The result is in lower case, and a doubled extension goes completely. A path without one
    // only changes case.
    EXPECT_EQ(stripAni("Animals/Hippo/M/Walk/Walk.ANI"), "animals/hippo/m/walk/walk");
    EXPECT_EQ(stripAni("Guests/G/Dive/Dive.ani.ani"), "guests/g/dive/dive");
    EXPECT_EQ(stripAni("Animals/Walk"), "animals/walk");
    EXPECT_EQ(trimQuotes(" \t\"a b\" "), "a b");
    // With no resources to look in, the name comes back as it was given.
    EXPECT_EQ(misnamedArt("animals/tapir/y/shakhead/shakhead", nullptr), "animals/tapir/y/shakhead/shakhead");
}

} // namespace
} // namespace kx1
