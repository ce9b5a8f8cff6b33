// The save import check as a developer runs it: the program started as a Lab host on the sample game, the
// sample's saved zoo loaded into the Test Zoo, and the console word typed; before that, over a blank map, the
// word answers only its refusal.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"

#include <gtest/gtest.h>

#include <regex>

namespace kx1 {

namespace {

TEST(SaveImportCheckProgram, TheConsoleWordChecksTheLoadedSavedZoo) {
    labtest::SampleHost sample;
    ASSERT_TRUE(sample.start());
    labtest::HostProcess& host = *sample.process;
    labtest::Client app(sample.port);
    ASSERT_TRUE(app.ok());
    const auto console = [&](const std::string& line) { return app.console(line, 240000); };
    const auto load = [&](const std::string& map) { return app.load(map); };

    ASSERT_TRUE(load("blank:20x18"));
    EXPECT_EQ(console("saveimportcheck"), "Load an original saved zoo in the Test Zoo first.");

    ASSERT_TRUE(load("save:Import Check"));
    const std::string report = console("saveimportcheck");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"((\d+)/(\d+) original-save checks passed\n$)"))) << report;
    EXPECT_EQ(m[1], m[2]) << report;
    EXPECT_EQ(report.find("FAIL "), std::string::npos) << report;
    EXPECT_NE(report.find("PASS guest Cal restored with original id\n"), std::string::npos);
    EXPECT_NE(report.find("PASS combined save restores full native world\n"), std::string::npos);

    ASSERT_TRUE(app.send("{\"cmd\":\"quit\"}\n"));
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
