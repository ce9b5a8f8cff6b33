// The joined-tank and land-join fixture zoos run as the program on the sample game's flat parks: their result
// lines, the combined files they save (which load with their exhibits and animals), the specialist's hop from
// the show tank to the home tank, the pool that joins its lands once its walls are level with them, the rating
// check that only the fourth layout passes, and the joined rating, judged only on the dirt flats.

#include "../SavedZooLoad.h"
#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class JoinedFixtureRun : public UnattendedRun {};

TEST_F(JoinedFixtureRun, TheJoinedTanksSaveAndTheSpecialistHopsFromTheShowTankToTheHomeTank) {
    const fs::path file = *dir / "j.zoo";
    const platform::ProcessResult r = run("sampleflat", {{"KX_JOIN_ZOO", file.string()}, {"KX_JOIN_SIM", ""}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string line = logLine(r, "[JoinZoo] ");
    EXPECT_TRUE(std::regex_match(
        line, std::regex(R"(\[JoinZoo\] ok show tank #(\d+) home #(\d+), orcas \d+,\d+, specialist \d+)")))
        << r.err;
    EXPECT_NE(r.err.find("[JoinSim] PASS the specialist's first visit "), std::string::npos) << r.err;
    testkit::LoadedZoo zoo;
    ASSERT_TRUE(testkit::loadSavedZoo(file.string(), zoo)) << zoo.error;
    EXPECT_EQ(zoo.animals, 2u);
    ASSERT_EQ(zoo.exhibits.size(), 2u);
    for (const std::string& name : zoo.exhibits)
        EXPECT_EQ(name.rfind("Join test ", 0), 0u) << name;
}

// The best rated pick passes only in the fourth layout: in the first it answers its failure and saves nothing.
TEST_F(JoinedFixtureRun, TheBestRatedPickFailsInTheFirstLayoutWithoutSaving) {
    const fs::path file = *dir / "pick.zoo";
    const platform::ProcessResult r =
        run("sampleflat", {{"KX_LANDJOIN_ZOO", file.string()}, {"KX_LANDJOIN_CHECK", "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[LandJoinZoo] FAIL the walrus in the pool is filed under "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[LandJoinZoo] the best rated pick failed\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(file));
}

// The fourth layout's pool borders Land A by twelve wall pieces and Land B by six: its group is Land A, but the
// walrus, which shuns Land A's trees, is filed under the better rated Land B. A check that passes saves nothing.
TEST_F(JoinedFixtureRun, TheBestRatedPickPassesInTheFourthLayoutOnceThePoolIsLevelWithItsLands) {
    const fs::path file = *dir / "pick4.zoo";
    const platform::ProcessResult r = run("sampleflat", {{"KX_LANDJOIN_ZOO", file.string()},
                                                         {"KX_LANDJOIN_LAYOUT", "4"},
                                                         {"KX_LANDJOIN_LOWER", "1"},
                                                         {"KX_LANDJOIN_CHECK", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex(R"(\[LandJoinZoo\] PASS the walrus in the pool is filed under 3 )"
                                                    R"(\(land A 2 scores -?[\d.]+, land B 3 [\d.]+, most shared )"
                                                    R"(wall: 2\))")))
        << r.err;
    EXPECT_NE(r.err.find("[LandJoinZoo] ok best rated pick\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(file));
}

// A new pool's walls stand one step above the ground around it: lowered one step they are level with the lands
// and the pool joins Land A (its first land by shared wall); left as they are, or lowered to their limit, it
// stays a home of its own. Joined, the pool's disliked trees count in Land A's rating for the walrus.
TEST_F(JoinedFixtureRun, ThePoolJoinsItsLandsOnlyWhenItsWallTopIsLevelWithThem) {
    struct Case {
        const char* lower;
        const char* answer;
        const char* landObjects;
    };
    for (const Case& c :
         {Case{"1", "joined 1 ours root #2", "objects -100.0"}, Case{"0", "joined 0 ours root #1", "objects 0.0"},
          Case{"9", "joined 0 ours root #1", "objects 0.0"}}) {
        SCOPED_TRACE(c.lower);
        const fs::path file = *dir / (std::string("lower") + c.lower + ".zoo");
        const platform::ProcessResult r = run("sampleflat",
                                              {{"KX_LANDJOIN_ZOO", file.string()},
                                               {"KX_LANDJOIN_LOWER", c.lower},
                                               {"KX_LANDJOIN_POOLOBJ", "scenery/foliage/asitree.ai"},
                                               {"KX_LANDJOIN_RATE", ""}},
                                              c.lower);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(std::string(" pool #1 ") + c.answer + " objects 15 "), std::string::npos) << r.err;
        EXPECT_TRUE(std::regex_search(r.err, std::regex(std::string(R"(\[LandJoinZoo\] rating #2 \(land\): )"
                                                                    R"(terrain [\d.]+ )") +
                                                        c.landObjects + " ")))
            << r.err;
    }
}

// Three sunken wrecks in the pool and an Asian tree on Land A: rated over the joined tiles, the walrus's objects
// score of Land A takes in the wrecks (3 x 36 cells x -2) with the tree (4 cells x -50), -416 over 120 tiles;
// with the pool's walls left a step high the walrus is no animal of Land A's, which then holds no record of it.
TEST_F(JoinedFixtureRun, TheJoinedObjectsCheckCountsThePoolsObjectsOnlyWhenThePoolIsJoined) {
    struct Case {
        const char* lower;
        int exitCode;
        const char* line;
    };
    for (const Case& c : {Case{"1", 0, "[LandJoinZoo] PASS the land's objects score for the bear -69.3 "},
                          Case{"0", 1, "[LandJoinZoo] FAIL the land's objects score for the bear 0.0 "}}) {
        SCOPED_TRACE(c.lower);
        const fs::path file = *dir / (std::string("objects") + c.lower + ".zoo");
        const platform::ProcessResult r = run("sampleflat",
                                              {{"KX_LANDJOIN_ZOO", file.string()},
                                               {"KX_LANDJOIN_LOWER", c.lower},
                                               {"KX_LANDJOIN_POOLOBJ", "scenery/other/wreck.ai"},
                                               {"KX_LANDJOIN_LANDOBJ", "scenery/foliage/asitree.ai"},
                                               {"KX_LANDJOIN_CHECK", "3"}},
                                              c.lower);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(file));
    }
}

// The joined rating's figures belong to a zebra that likes nothing of the land's ground: on the dirt flats, in the
// second layout with a hedge on Land A and three sea grass beds in the pool, the zebra finds 3 leafy tiles of 296
// and the walrus, rating Land A over the joined tiles, 27. On the grass of the show flats, or with a zebra that
// likes dirt, the check names what it found and why it cannot judge; with sea grass that is no plant the walrus's
// trees score fails. No run saves.
TEST_F(JoinedFixtureRun, TheJoinedRatingPassesOnlyForAZebraThatLikesNothingOfTheLandsGround) {
    struct Case {
        const char* name;
        const char* map;
        const char* looseFile; // written into a copy of the game, when given
        const char* looseText;
        int exitCode;
        const char* line;
    };
    const char* const zebraLikingDirt =
        "[Global]\r\nType = animal\r\nDefaultSubtype = m\r\n[Member]\r\nanimals\r\n"
        "[m/Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = 2\r\ncTreePref = 3\r\n"
        "[m]\r\nanimPath = animals/zebra/m\r\n[cCompatibleTerrain]\r\nv = 3\r\nv = 10\r\n";
    const char* const leaflessSeaGrass = "[Global]\r\nType = scenery\r\n[Member]\r\nfoliage\r\n"
                                         "[Characteristics/Integers]\r\ncFootprintX = 6\r\ncFootprintY = 5\r\n"
                                         "cUnderwater = 1\r\n[Animations]\r\nidle = objects/kelp/idle/idle\r\n";
    for (const Case& c :
         {Case{"dirt", "samplelandjoin", nullptr, nullptr, 0,
               "[LandJoinZoo] PASS the land's records: zebra terrain 0.0 objects 0.0 trees 84.1, walrus trees 13.0\n"},
          Case{"grass", "sampleflat", nullptr, nullptr, 0,
               "[LandJoinZoo] SKIP the land's records: zebra terrain 10.0 objects 0.0 trees 84.1, walrus trees 13.0 "
               "(this game's zebra likes the land's terrain 0)\n"},
          Case{"zebra", "samplelandjoin", "animals/zebra.ai", zebraLikingDirt, 0,
               "[LandJoinZoo] SKIP the land's records: zebra terrain 10.0 objects 0.0 trees 84.1, walrus trees 13.0 "
               "(this game's zebra likes the land's terrain 3)\n"},
          Case{"leafless", "samplelandjoin", "scenery/foliage/seagrass.ai", leaflessSeaGrass, 1,
               "[LandJoinZoo] FAIL the land's records: zebra terrain 0.0 objects 0.0 trees 84.1, walrus trees "
               "-51.9\n"}}) {
        SCOPED_TRACE(c.name);
        fs::path game;
        if (c.looseFile) {
            game = *dir / (std::string("rating-") + c.name);
            std::string error;
            ASSERT_TRUE(testkit::copySampleGame(game, &error)) << error;
            testkit::writeFile(game / c.looseFile, c.looseText);
        }
        const fs::path file = *dir / (std::string("rating-") + c.name + ".zoo");
        const platform::ProcessResult r = run(c.map,
                                              {{"KX_LANDJOIN_ZOO", file.string()},
                                               {"KX_LANDJOIN_LAYOUT", "2"},
                                               {"KX_LANDJOIN_LOWER", "1"},
                                               {"KX_LANDJOIN_LANDOBJ", "scenery/foliage/hedge.ai"},
                                               {"KX_LANDJOIN_POOLOBJ", "scenery/foliage/seagrass.ai"},
                                               {"KX_LANDJOIN_ZEBRA", ""},
                                               {"KX_LANDJOIN_CHECK", "2"}},
                                              c.name, game);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(file));
    }
}

TEST_F(JoinedFixtureRun, TheLandJoinZooLoadsWithItsPoolItsLandsAndTheWalrus) {
    const fs::path file = *dir / "l.zoo";
    const platform::ProcessResult r =
        run("sampleflat", {{"KX_LANDJOIN_ZOO", file.string()}, {"KX_LANDJOIN_LOWER", "1"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Layout 1: the pool fenced first, then the two lands; twelve pieces of scenery, all placed; the pool's walls
    // lowered level with the lands, so it joins Land A, the first of the two it shares twelve pieces with.
    EXPECT_TRUE(std::regex_search(
        r.err,
        std::regex(R"(\[LandJoinZoo\] ok land A #2 land B #3 pool #1 joined 1 ours root #2 objects 12 walrus \d+)")))
        << r.err;
    testkit::LoadedZoo zoo;
    ASSERT_TRUE(testkit::loadSavedZoo(file.string(), zoo)) << zoo.error;
    EXPECT_EQ(zoo.animals, 1u);
    EXPECT_EQ(std::set<std::string>(zoo.exhibits.begin(), zoo.exhibits.end()),
              (std::set<std::string>{"Land A", "Land B", "Joined pool"}));
}

} // namespace

} // namespace kx1
