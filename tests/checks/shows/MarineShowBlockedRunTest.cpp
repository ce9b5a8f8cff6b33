// The marine show suite on a park too small for its tanks: the only line is the failed tank check, the run
// fails, and the guests' leaving chances are given back.

#include "../UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;

class MarineShowBlockedRun : public UnattendedRun {};

TEST_F(MarineShowBlockedRun, TanksThatCannotFormEndTheRunAfterTheirCheck) {
    const platform::ProcessResult r = run("samplecramped", {{"KX_SHOW_CHECKS", "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(lines("marine-show-checks.txt"), (std::vector<std::string>{"FAIL two adjacent tanks formed"}));
    EXPECT_NE(r.err.find("[ShowChecks] FAIL two adjacent tanks formed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(" failures"), std::string::npos) << r.err;
}

} // namespace

} // namespace kx1
