// The text hand-offs' reports and exit codes with stand-in suites: what each suite answered decides the code,
// the activity report puts the activity text before the camera text although the camera suite runs first, and
// a report that cannot be written fails the mode.

#include "checks/HandOffSuites.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx1 {

namespace {

TEST(HandOffSuites, TheParityCodeFollowsWhatTheSuiteAnswered) {
    testkit::TempDir out;
    struct Case {
        const char* text;
        int code;
    } cases[] = {{"", 1},           {"PASS a", 0},     {"PASS a\nPASS b\n", 0}, {"PASS a\nFAIL b\n", 1},
                 {"FAIL b\n", 1},   {"PASSED a\n", 1}, // "PASS " with its blank, or nothing passed
                 {"note only\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parityHandOff(out.path().string(), [&] { return std::string(c.text); }), c.code);
        EXPECT_EQ(testkit::readFile(out / "parity-checks.txt"), c.text);
    }
    // A suite that is not in this build answers so, and fails.
    EXPECT_EQ(parityHandOff(out.path().string(), {}), 1);
    EXPECT_EQ(testkit::readFile(out / "parity-checks.txt"), "FAIL the parity checks: not part of this build\n");
}

TEST(HandOffSuites, TheActivityReportHoldsTheActivityTextFirst) {
    testkit::TempDir out;
    struct Case {
        const char* activity;
        const char* camera;
        int code;
    } cases[] = {
        {"PASS act\n", "PASS cam\n", 0}, {"PASS act\n", "FAIL cam\n", 1}, {"FAIL act\n", "PASS cam\n", 1}, {"", "", 0}};
    for (const Case& c : cases) {
        std::vector<std::string> order;
        const int code = activityHandOff(
            out.path().string(),
            [&] {
                order.push_back("camera");
                return std::string(c.camera);
            },
            [&] {
                order.push_back("activity");
                return std::string(c.activity);
            });
        EXPECT_EQ(code, c.code) << c.activity << c.camera;
        EXPECT_EQ(order, (std::vector<std::string>{"camera", "activity"}));
        EXPECT_EQ(testkit::readFile(out / "activity-checks.txt"), std::string(c.activity) + c.camera + "\n");
    }
}

TEST(HandOffSuites, AReportThatCannotBeWrittenFailsTheMode) {
    testkit::TempDir out;
    testkit::writeFile(out / "file", "in the way");
    const std::string folder = (out / "file").string();
    EXPECT_EQ(writeParityReport(folder, "PASS a\n"), 1);
    EXPECT_EQ(writeActivityReport(folder, "PASS a\n", "PASS b\n"), 1);
}

} // namespace

} // namespace kx1
