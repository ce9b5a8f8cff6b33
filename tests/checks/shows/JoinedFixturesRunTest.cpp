// The joined-tank and land-join fixture zoos run as the program on the sample game's flat park: their result
// lines, the combined files they save (which load with their exhibits and animals), the specialist's hop from
// the show tank to the home tank, the pool that joins its lands once its walls are level with them, and the
// rating check that only the fourth layout passes.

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

// The joined rating's figures belong to a zebra that likes nothing of the land's ground; the sample's zebra likes
// grass, so the check names what it found and why it cannot judge, and saves nothing.
TEST_F(JoinedFixtureRun, TheJoinedRatingIsSkippedWithItsReasonForAZebraThatLikesTheLandsGround) {
    const fs::path file = *dir / "rating.zoo";
    const platform::ProcessResult r = run("sampleflat", {{"KX_LANDJOIN_ZOO", file.string()},
                                                         {"KX_LANDJOIN_LOWER", "1"},
                                                         {"KX_LANDJOIN_ZEBRA", ""},
                                                         {"KX_LANDJOIN_CHECK", "2"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::regex_search(r.err, std::regex(R"(\[LandJoinZoo\] SKIP the land's records: zebra terrain 10\.0 )"
                                                    R"(objects 0\.0 trees [\d.]+, walrus trees [\d.]+ \(this )"
                                                    R"(game's zebra likes the land's terrain 0\)\n)")))
        << r.err;
    EXPECT_EQ(r.err.find("[LandJoinZoo] PASS "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(file));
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
