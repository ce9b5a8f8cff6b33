// The speed and timing checks as the program runs them from the panel-shot harness on the sample game: the
// probe and camera checks alone when no soak run is chosen, and the short 60 Hz soak with its state files and
// tables.

#include "UnattendedRun.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class SpeedChecksRun : public UnattendedRun {
protected:
    std::map<std::string, std::optional<std::string>> speed(std::map<std::string, std::optional<std::string>> env) {
        for (const char* name :
             {"KX_SPEED_SECONDS", "KX_SPEED_SHOW_SOAK", "KX_SPEED_MANAGEMENT", "KX_SPEED_HZ", "KX_SPEED_RATE",
              "KX_SPEED_GUESTS", "KX_FENCE_COMPARE", "KX_SPEED_PIXELS_AT", "KX_GPU_TANK", "KX_FENCE_REFERENCE"})
            env.emplace(name, std::nullopt);
        env.emplace("KX_SPEED_CHECKS", "1");
        return env;
    }
};

TEST_F(SpeedChecksRun, ADisplayRateOfNoSoakRunLeavesTheProbesAndTheTotal) {
    const platform::ProcessResult r = run("samplesmall", speed({{"KX_SPEED_HZ", "45"}}));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> all = lines("speed-checks.txt");
    ASSERT_EQ(all.size(), 22u) << testkit::readFile(out / "speed-checks.txt");
    EXPECT_EQ(all[15], "PASS real world camera distance stays normal at 1x");
    EXPECT_EQ(all[16], "PASS paused world still pans normally without advancing");
    EXPECT_EQ(all.back(), "TOTAL 21 passed, 0 failed. Shared production speed timing; no speed-button UI.");
    EXPECT_EQ(lines("speed-frames.csv").size(), 1u);
    EXPECT_EQ(lines("speed-summary.csv").size(), 1u);
    EXPECT_EQ(lines("speed-phases.csv"), (std::vector<std::string>{"speed,lighting,phase,total_ms,frames"}));
    // The software renderer without an OpenGL context: two lines.
    EXPECT_EQ(lines("device.txt"), (std::vector<std::string>{"SDL renderer=software", "accelerated=0"}));
}

TEST_F(SpeedChecksRun, TheShowSoakRunsAtSixtyHertzOnlyAndGivesOneState) {
    const platform::ProcessResult r =
        run("samplesmall", speed({{"KX_SPEED_SECONDS", "3"}, {"KX_SPEED_SHOW_SOAK", "1"}}));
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

} // namespace

} // namespace kx1
