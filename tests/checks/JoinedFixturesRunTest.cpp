// The joined-tank and land-join fixture zoos run as the program on the sample game's flat park: their result
// lines, the combined files they save (which load with their exhibits and animals), the specialist's hop from
// the show tank to the home tank, and the rating check that only the fourth layout passes.

#include "SavedZooLoad.h"
#include "UnattendedRun.h"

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

TEST_F(JoinedFixtureRun, TheLandJoinZooLoadsWithItsPoolItsLandsAndTheWalrus) {
    const fs::path file = *dir / "l.zoo";
    const platform::ProcessResult r = run("sampleflat", {{"KX_LANDJOIN_ZOO", file.string()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Layout 1: the pool fenced first, then the two lands; twelve pieces of scenery, all placed.
    EXPECT_TRUE(std::regex_search(
        r.err,
        std::regex(
            R"(\[LandJoinZoo\] ok land A #2 land B #3 pool #1 joined [01] ours root #\d+ objects 12 walrus \d+)")))
        << r.err;
    testkit::LoadedZoo zoo;
    ASSERT_TRUE(testkit::loadSavedZoo(file.string(), zoo)) << zoo.error;
    EXPECT_EQ(zoo.animals, 1u);
    EXPECT_EQ(std::set<std::string>(zoo.exhibits.begin(), zoo.exhibits.end()),
              (std::set<std::string>{"Land A", "Land B", "Joined pool"}));
}

} // namespace

} // namespace kx1
