// The check log's verdict lines, its failure count and the result of a suite built on it.

#include "foundation/CheckLog.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(CheckLog, WritesEachVerdictAsItIsAndCountsOnlyFailures) {
    CheckLog log;
    log.check(true, "");
    log.check(false, "");
    log.check(false, "two\nlines");
    log.report << "RECT 1 2 3 4\n";
    EXPECT_EQ(log.report.str(), "PASS \nFAIL \nFAIL two\nlines\nRECT 1 2 3 4\n");
    EXPECT_EQ(log.failures, 2);
}

TEST(CheckLog, OneFailingCheckOfTenFailsTheSuiteAndAFailedStageCountsOnce) {
    for (int failing : {-1, 4}) {
        CheckLog log;
        for (int i = 0; i < 10; ++i)
            log.check(i != failing, "check " + std::to_string(i));
        EXPECT_EQ(log.failures, failing < 0 ? 0 : 1);
        EXPECT_EQ(log.result(), failing < 0 ? 0 : 1);
    }
    // A stage suite that failed five of its checks answers 1, and raises the caller's count by 1.
    CheckLog stage;
    for (int i = 0; i < 5; ++i)
        stage.check(false, "stage");
    CheckLog caller;
    caller.addStage(stage.result());
    EXPECT_EQ(caller.failures, 1);
    caller.addStage(0);
    EXPECT_EQ(caller.failures, 1);
    EXPECT_EQ(caller.result(), 1);
}

} // namespace

} // namespace kx1
