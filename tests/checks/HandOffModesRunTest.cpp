// The hand-off modes as the program runs them: the celebration mode and its report.

#include "PanelShotsRun.h"

#include <sstream>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// The celebration mode prepares its zoo and pictures before the hand-off, and the suite plays the year both
// ways: 16 check lines, all passing, no summary line.
TEST_F(PanelShotsRun, TheCelebrationModeSavesItsBaselineAndChecksTheCalendar) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_CELEBRATION_CHECKS", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::set<std::string> names = files();
    for (const char* name : {"celebration-baseline.zoo", "celebration-fireworks-day.bmp",
                             "celebration-fireworks-night.bmp", "celebration-checks.txt"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(r.err.find("gift shop could not be placed"), std::string::npos) << r.err;
    const std::string text = testkit::readFile(fs::path(out) / "celebration-checks.txt");
    std::istringstream in(text);
    int passed = 0, failed = 0;
    for (std::string line; std::getline(in, line);) {
        passed += line.rfind("PASS ", 0) == 0;
        failed += line.rfind("FAIL ", 0) == 0;
        EXPECT_EQ(line.find("checks passed"), std::string::npos) << line;
    }
    EXPECT_EQ(passed, 16) << text;
    EXPECT_EQ(failed, 0) << text;
    EXPECT_EQ(
        text.rfind("CALENDAR new year 6 valentine 3 birthday y1 0 y2+ 2 halloween week 24 day 3 christmas week 24 "
                   "news days 15\n",
                   0),
        0u)
        << text;
    for (const char* line : {"\nORIGINAL EVENTS off 25/11:0,1,0;31/9:3,0,0;15/8:0,0,1;20/5:0,0,0; on "
                             "25/11:0,1,0;31/9:3,0,0;15/8:0,0,1;20/5:0,0,0;\n",
                             "\nFLYOVER 31 Dec: flyers 1 kind ", "\nYEAR off ", "\nYEAR on  "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

} // namespace

} // namespace kx1
