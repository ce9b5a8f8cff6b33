// The lighting check report: the exact bytes of each line and the failure counter.

#include "checks/lighting/LightingCheckLog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kx1 {

namespace {

// Gives the log a string stream and a counter that the test owns, then compares the raw text and
// the count. A line is the verdict word, one space, the message and a newline, so an empty or null
// message still leaves the trailing space, and only a failed check raises the count.
TEST(LightingCheckLog, EachVerdictIsOneExactLineAndFailuresCount) {
    struct Case {
        const char* what;
        const char* message;
        bool ok;
        const char* line;
        int failures;
    } cases[] = {
        {"a pass", "x", true, "PASS x\n", 0},
        {"a failure", "x", false, "FAIL x\n", 1},
        {"an empty message", "", true, "PASS \n", 0},
        {"an empty failure", "", false, "FAIL \n", 1},
        {"a trailing newline of its own", "x\n", true, "PASS x\n\n", 0},
        {"no message at all", nullptr, false, "FAIL \n", 1},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        int failures = 0;
        const LightingCheckLog log{&out, &failures};
        log.check(c.message, c.ok);
        EXPECT_EQ(out.str(), c.line) << c.what;
        EXPECT_EQ(failures, c.failures) << c.what;
    }
}

TEST(LightingCheckLog, CopiesShareTheStreamAndTheCounter) {
    std::ostringstream out;
    int failures = 0;
    const LightingCheckLog log{&out, &failures};
    // The log holds the two addresses, not the values, so one failure through each object makes 2.
    const LightingCheckLog copy = log;
    log.check("same", false);
    out << "info\n";
    copy.check("same", false);
    copy.check("fine", true);
    EXPECT_EQ(out.str(), "FAIL same\ninfo\nFAIL same\nPASS fine\n");
    EXPECT_EQ(failures, 2);
}

} // namespace

} // namespace kx1
