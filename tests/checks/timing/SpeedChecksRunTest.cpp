// The speed and timing checks as the program runs them from the panel-shot harness on the sample game: the
// probe and camera checks alone when no soak run is chosen, and the stop before any soak run when the game has no
// chain-link fence.

#include "../UnattendedRun.h"
#include "SpeedChecksEnv.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class SpeedChecksRun : public UnattendedRun {};

TEST_F(SpeedChecksRun, ADisplayRateOfNoSoakRunLeavesTheProbesAndTheTotal) {
    const platform::ProcessResult r = run("samplesmall", testkit::speedChecksEnv({{"KX_SPEED_HZ", "45"}}));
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

TEST_F(SpeedChecksRun, WithoutTheChainLinkFenceTheSoakStopsWithoutATotal) {
    // A loose item list in front of the archive's, the same but for the chain-link fence.
    const fs::path copy = *dir / "nochain";
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(copy, &error)) << error;
    testkit::writeFile(copy / "labitems.cfg", "[animals]\r\nzebra = animals/zebra.ai\r\n"
                                              "[zebra/subtypes]\r\nm\r\nf\r\ny\r\n"
                                              "[filter]\r\nfilter1 = scenery/other/filter1.ai\r\n");
    const platform::ProcessResult r =
        run("samplesmall", testkit::speedChecksEnv({{"KX_SPEED_SECONDS", "5"}}), "", copy);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string text = testkit::readFile(out / "speed-checks.txt");
    const std::vector<std::string> all = lines("speed-checks.txt");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "FAIL stock land and dinosaur paddocks available") << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\nFixture land=-1 dino=-1 zooType=[0-9]+ dinoType=[0-9]+\n")))
        << text;
    EXPECT_EQ(text.find("TOTAL "), std::string::npos) << text;
    EXPECT_EQ(lines("speed-summary.csv").size(), 1u);
}

} // namespace

} // namespace kx1
