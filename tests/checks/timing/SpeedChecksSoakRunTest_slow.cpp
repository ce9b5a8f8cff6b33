// The soak matrix as the program runs it: the 60 Hz show soak, and the whole short matrix with nine runs, one
// state, and the rendered driver's rows at 60 Hz. Whether a run keeps pace depends on the machine (the sanitizer build
// cannot), so only the checks of game time and state are asserted.

#include "../UnattendedRun.h"
#include "SpeedChecksEnv.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class SpeedChecksSoakRun : public UnattendedRun {};

TEST_F(SpeedChecksSoakRun, NineRunsGiveOneStateAndTheRenderedRows) {
    out = *dir / "soak";
    std::map<std::string, std::optional<std::string>> env = testkit::speedChecksEnv(
        {{"KX_SPEED_SECONDS", "5"}, {"KX_SOAK", std::nullopt}, {"KX_SHOW_CHECKS", std::nullopt}});
    const platform::ProcessResult r =
        testkit::runPanelShotsProgram(dir->path(), *game, out.string(), "samplesmall", env, {}, 800000);
    const std::string text = testkit::readFile(out / "speed-checks.txt");
    EXPECT_EQ(r.exitCode, count(text, "\nFAIL ") > 0 ? 1 : 0) << r.err;
    const std::vector<std::string> all = lines("speed-checks.txt");
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::regex_match(all.back(), std::regex("TOTAL [0-9]+ passed, [0-9]+ failed\\. Shared production "
                                                        "speed timing; no speed-button UI\\.")))
        << all.back();
    for (const char* load : {"FAIL world clock advances", "FAIL animals, staff", "FAIL pause stops", "FAIL calendar",
                             "FAIL animal positions", "FAIL dolphins stay", "FAIL rendered driver accounts"})
        EXPECT_EQ(text.find(load), std::string::npos) << load << "\n" << text;
    EXPECT_EQ(count(text, "same-time 60Hz baseline"), 9u);
    const std::string baseline = testkit::readFile(out / "state-1x-60hz.txt");
    EXPECT_FALSE(baseline.empty());
    for (int hz : {60, 30, 15})
        for (int n : {1, 2, 5}) {
            const std::string name = "state-" + std::to_string(n) + "x-" + std::to_string(hz) + "hz.txt";
            EXPECT_EQ(testkit::readFile(out / name), baseline) << name;
        }
    EXPECT_EQ(lines("speed-frames.csv").size(), 721u);
    EXPECT_EQ(lines("speed-summary.csv").size(), 10u);
    EXPECT_GT(lines("speed-phases.csv").size(), 1u);
    EXPECT_EQ(count(text, "\nRendered ratio "), 6u);
}

TEST_F(SpeedChecksSoakRun, TheShowSoakRunsAtSixtyHertzOnlyAndGivesOneState) {
    const platform::ProcessResult r =
        run("samplesmall", testkit::speedChecksEnv({{"KX_SPEED_SECONDS", "3"}, {"KX_SPEED_SHOW_SOAK", "1"}}));
    const std::string text = testkit::readFile(out / "speed-checks.txt");
    // The world's clock, the game time and the state do not depend on the machine's pace.
    for (const char* line : {"\nPASS world clock advances exact game time at 1x / 60Hz\n",
                             "\nPASS world clock advances exact game time at 5x / 60Hz\n",
                             "\nPASS animals, staff, guests, shows and books match the same-time 60Hz baseline\n",
                             "\nPASS pause stops actor state and the world clock\n",
                             "\nPASS calendar advances with the accelerated zoo\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(count(text, "world clock advances exact game time"), 3u);
    EXPECT_EQ(count(text, "same-time 60Hz baseline"), 3u);
    EXPECT_EQ(r.exitCode, count(text, "\nFAIL ") > 0 ? 1 : 0) << r.err;
    // Seconds below 5 count as 5; no show completes in them, so that check is not made.
    EXPECT_NE(text.find("; completed shows: 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("automatic dolphin show"), std::string::npos) << text;
    const std::string baseline = testkit::readFile(out / "state-1x-60hz.txt");
    EXPECT_EQ(baseline.rfind("5.0000", 0), 0u) << baseline;
    for (const char* name : {"state-2x-60hz.txt", "state-5x-60hz.txt"})
        EXPECT_EQ(testkit::readFile(out / name), baseline) << name;
    EXPECT_FALSE(fs::exists(out / "state-1x-30hz.txt"));
    const std::vector<std::string> summary = lines("speed-summary.csv");
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[1].rfind("1,60,5,5,300,16.6667,", 0), 0u) << summary[1];
    EXPECT_EQ(lines("speed-frames.csv").size(), 1u);
    EXPECT_TRUE(std::regex_match(lines("speed-checks.txt").back(),
                                 std::regex("TOTAL [0-9]+ passed, [0-9]+ failed\\. Shared production speed timing; "
                                            "no speed-button UI\\.")));
}

// The management stage replaces the soak and the comparisons: it adds exactly one check, however many lines the
// management report copies in, and ends with the plain TOTAL line.
TEST_F(SpeedChecksSoakRun, TheManagementStageAddsOneCheckAndNoComparison) {
    const platform::ProcessResult r =
        run("samplesmall", testkit::speedChecksEnv({{"KX_SPEED_MANAGEMENT", "1"}, {"KX_FENCE_COMPARE", "1"}}));
    const std::string text = testkit::readFile(out / "speed-checks.txt");
    const std::vector<std::string> all = lines("speed-checks.txt");
    ASSERT_GE(all.size(), 23u) << text;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(all.back(), m, std::regex("TOTAL ([0-9]+) passed, ([0-9]+) failed\\."))) << all.back();
    EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]), 22) << text;
    // The show start and management checks all pass on the sample game.
    EXPECT_EQ(all[all.size() - 2].rfind("PASS existing show startup, linked homes", 0), 0u) << text;
    EXPECT_NE(text.find("\n35/35 show-management checks passed\n"), std::string::npos) << text;
    EXPECT_EQ(r.exitCode, std::stoi(m[2]) > 0 ? 1 : 0) << r.err;
    EXPECT_EQ(text.find("native comparison"), std::string::npos) << text;
    EXPECT_EQ(text.find("Fixture land="), std::string::npos) << text;
}

} // namespace

} // namespace kx1
