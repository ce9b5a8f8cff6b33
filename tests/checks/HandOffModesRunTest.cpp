// The hand-off modes as the program runs them: a suite this build does not hold answers so and the mode fails;
// the text suites' reports are still written.

#include "PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

struct HandOff {
    const char* what; // the switch
    const char* logLine;
    const char* report;       // the report this mode writes itself; "" for none
    const char* reportPrefix; // what that report begins with
};
void PrintTo(const HandOff& c, std::ostream* os) {
    *os << c.what;
}

class HandOffModeRun : public PanelShotsRun, public ::testing::WithParamInterface<HandOff> {};

TEST_P(HandOffModeRun, ASuiteNotInThisBuildFailsItsMode) {
    const HandOff& c = GetParam();
    const platform::ProcessResult r = run("samplewalled", {{c.what, "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.logLine), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[PanelShots] none at"), std::string::npos) << "the first panel pass ran";
    if (*c.report) {
        const std::string text = testkit::readFile(fs::path(out) / c.report);
        EXPECT_EQ(text.rfind(c.reportPrefix, 0), 0u) << text;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, HandOffModeRun, ::testing::Values(
    HandOff{"KX_LIGHTING_GALLERY", "the lighting gallery: not part of this build", "", ""}),
    testkit::CaseName());
// clang-format on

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
