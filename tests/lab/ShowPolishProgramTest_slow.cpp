// The show polish check as a developer runs it: the program started as a Lab host on the sample game, the flat
// park loaded into the Test Zoo and the console words typed, the demo first and then the whole check.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"

#include <gtest/gtest.h>

#include <regex>

namespace kx1 {

namespace {

TEST(ShowPolishProgram, TheConsoleWordsRunTheDemoAndTheWholeCheck) {
    labtest::SampleHost sample;
    ASSERT_TRUE(sample.start());
    labtest::HostProcess& host = *sample.process;
    labtest::Client app(sample.port);
    ASSERT_TRUE(app.ok());
    const auto console = [&](const std::string& line) { return app.console(line, 900000); };
    const auto load = [&](const std::string& map) { return app.load(map); };
    const std::regex summary(R"(\n(\d+)/(\d+) show-polish checks passed\n$)");
    std::smatch m;

    ASSERT_TRUE(load("sampleflat"));
    const std::string demo = console("showpolishdemo");
    EXPECT_NE(demo.find("\nDEMO paused during performance with twelve seated guests\n"), std::string::npos) << demo;
    EXPECT_EQ(demo.find("full-file"), std::string::npos);
    ASSERT_TRUE(std::regex_search(demo, m, summary)) << demo;
    EXPECT_EQ(m[1], m[2]) << demo;
    EXPECT_EQ(console("showpolishcheck"), "Load flat ff01 with no exhibits first.");

    ASSERT_TRUE(load("sampleflat"));
    const std::string report = console("showpolishcheck");
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(\nGATING (\d+) species; (\d+) sets; (\d+) performance)")))
        << report;
    EXPECT_GE(std::stoi(m[1]), 6);
    EXPECT_GE(std::stoi(m[2]), 21);
    EXPECT_GT(std::stoi(m[3]), 20);
    EXPECT_NE(report.find("\nPASS orca phase 1 full-file .zoo restores actors and income\n"), std::string::npos);
    ASSERT_TRUE(std::regex_search(report, m, summary)) << report;
    EXPECT_EQ(m[1], m[2]) << report;

    ASSERT_TRUE(app.send("{\"cmd\":\"quit\"}\n"));
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
