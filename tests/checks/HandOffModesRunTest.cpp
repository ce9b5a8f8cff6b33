// The hand-off modes as the program runs them: the text suites' reports are written.

#include "PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// The celebration mode prepares its zoo and pictures before the hand-off; the suite is not in this build.
TEST_F(PanelShotsRun, TheCelebrationModeSavesItsBaselineAndTheFireworks) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_CELEBRATION_CHECKS", "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[PanelShots] the celebration checks: not part of this build"), std::string::npos) << r.err;
    const std::set<std::string> names = files();
    for (const char* name :
         {"celebration-baseline.zoo", "celebration-fireworks-day.bmp", "celebration-fireworks-night.bmp"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(r.err.find("gift shop could not be placed"), std::string::npos) << r.err;
}

} // namespace

} // namespace kx1
