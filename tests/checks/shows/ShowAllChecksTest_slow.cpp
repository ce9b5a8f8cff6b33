// The show-all suite in the test zoo with its show state rebuilt in the middle of the orca's show: the suite
// keeps no pointer into the old state, so the run stays sound (clean under the address sanitizer), the orca's
// show line fails and the run goes on to its end line.

#include "../CheckZoo.h"
#include "checks/shows/ShowAllChecks.h"

#include <fstream>
#include <sstream>

namespace kx1 {

namespace {

class ShowAllSuite : public testkit::CheckZoo {};

TEST_F(ShowAllSuite, ShowsRebuiltDuringAShowFailItsLineAndTheRunGoesOn) {
    ASSERT_TRUE(loadMap("freeform/sampleflat.scn"));
    ScratchFolder out("kx1-showall");
    ASSERT_TRUE(out.ok());
    int rebuilt = 0;
    const ShowAllProbe rebuild = [&](World& w, const std::string& species, int second) {
        if (species != "animals/orca.ai" || second != 3)
            return;
        // What a loaded game does to the shows: every tank's record is made anew.
        w.shows.tanks.clear();
        w.shows.refresh();
        ++rebuilt;
    };
    EXPECT_EQ(runShowAllSuite(world(), &run_->engine->resources(), out.path().string(), rebuild), 1);
    EXPECT_EQ(rebuilt, 1);
    std::ifstream in(out.path() / "show-all-checks.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    EXPECT_NE(report.find("FAIL orca.ai: the show completes\n"), std::string::npos) << report;
    EXPECT_NE(report.find("     orca.ai: the show tank's show record was rebuilt or removed during the show\n"),
              std::string::npos)
        << report;
    // The species before it runs as usual, and the run goes on to the schedules and its end line.
    EXPECT_NE(report.find("PASS dolphin.ai: the show completes\n"), std::string::npos) << report;
    EXPECT_NE(report.find("PASS Never: no show starts in 200 seconds\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n\n96 checks, "), std::string::npos) << report;
}

} // namespace

} // namespace kx1
