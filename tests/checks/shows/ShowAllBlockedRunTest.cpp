// The show-all suite on a park too small for its tanks: the fixture does not form, the two tank lines fail and
// the report has no end line.

#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;

class ShowAllBlockedRun : public UnattendedRun {};

TEST_F(ShowAllBlockedRun, ATankRectangleOffTheMapEndsTheRunWithoutItsEndLine) {
    const platform::ProcessResult r = run("samplecramped", {{"KX_SHOW_ALL", "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(lines("show-all-checks.txt"),
              (std::vector<std::string>{"FAIL home and show tanks built", "FAIL both are tanks"}));
    EXPECT_EQ(r.err.find(" failures"), std::string::npos) << r.err;
}

} // namespace

} // namespace kx1
