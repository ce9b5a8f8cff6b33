// The show management check on the sample game: a full run with its diagnostic lines, a bulldozer that leaves
// the object it was clicked on, and a grandstand without doors, which ends the run after its FAIL line.

#include "../../shell/ShellFixture.h"
#include "checks/ShowChecks.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

namespace {

struct ShowManagement : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shell.init());
        loaded.emplace(Paths::configFile());
        world = std::make_unique<World>(&loaded->resources);
        ASSERT_TRUE(world->loadFreeform("freeform/sampleflat.scn"));
    }
    // The check lines after the start check's summary, in order.
    static std::vector<std::string> managementChecks(const std::string& report) {
        // The text is cut inside the start check's summary, so the first line read is the rest of
        // that summary and is skipped. If the summary is absent, substr throws and the test fails.
        std::vector<std::string> out;
        std::istringstream in(report.substr(report.find(" show-start checks passed\n")));
        bool first = true;
        for (std::string line; std::getline(in, line); first = false)
            if (!first && (line.rfind("PASS ", 0) == 0 || line.rfind("FAIL ", 0) == 0))
                out.push_back(line);
        return out;
    }
    // The newline in front ties the match to the start of a line; the report's very first line can
    // therefore not be found this way.
    static bool holdsLine(const std::string& report, const std::string& start) {
        return report.find("\n" + start) != std::string::npos;
    }
    testkit::ShellGame shell;
    // The world is given a pointer to these resources. Members are destroyed in reverse order, so
    // declaring the world last makes it go first.
    std::optional<testkit::LoadedResources> loaded;
    std::unique_ptr<World> world;
};

TEST_F(ShowManagement, RunsEveryCheckAndWritesItsDiagnosticLines) {
    world->paused = true;
    const std::string report = showManagementCheck(*world);
    // Prints the last line only. Searching back from size - 2 steps over the final newline: in
    // "a\nbc\n", five characters long, it finds the newline at 1 and prints "bc".
    std::cout << report.substr(report.rfind('\n', report.size() - 2) + 1);
    EXPECT_NE(report.find("\n18/18 show-start checks passed\n"), std::string::npos) << report;
    const std::vector<std::string> checks = managementChecks(report);
    EXPECT_EQ(checks.size(), 35u) << report;
    for (const std::string& line : checks)
        EXPECT_EQ(line.rfind("PASS ", 0), 0u) << line;
    for (const char* line : {"MULTI-HOME start: ", "PLATFORM MOVE portal gates passed over ",
                             "STAND LINKS other=", "SHOW PICK nearest ", "FIRED SPECIALIST: started 1 ("})
        EXPECT_TRUE(holdsLine(report, line)) << line << "\n" << report;
    const std::string summary = "35/35 show-management checks passed\n";
    // The size is compared first because the subtraction is unsigned and would wrap round for a
    // report shorter than the summary.
    EXPECT_TRUE(report.size() > summary.size() &&
                report.compare(report.size() - summary.size(), summary.size(), summary) == 0)
        << report;
    EXPECT_TRUE(world->paused);
}

TEST_F(ShowManagement, ABulldozerThatLeavesTheObjectFailsTheDemolitionCheckAndTheRunGoesOn) {
    ShowManagementFaults faults;
    faults.bulldozerLeavesObject = true;
    const std::string report = showManagementCheck(*world, faults);
    const std::vector<std::string> checks = managementChecks(report);
    // A failed check does not shorten the list, so the positions used below are the same as in a
    // full run.
    ASSERT_EQ(checks.size(), 35u) << report;
    EXPECT_EQ(checks[3], "FAIL demolition removes the highlighted object without removing tank walls");
    // The check just before still passes, which shows that the fault reaches the demolition and
    // not the highlighting.
    EXPECT_EQ(checks[2], "PASS underwater object highlights at its visible pixels in four views");
    EXPECT_NE(report.find("/35 show-management checks passed\n"), std::string::npos) << report;
}

TEST_F(ShowManagement, AGrandstandWithoutDoorsEndsTheRunAfterItsFailLine) {
    // A damaged grandstand: its record holds no entrance.
    Guests::BuildingInfo doorless = world->guests.buildingInfo("scenery/building/gstand.ai");
    // The entrances must exist to begin with, or clearing them would change nothing and the test
    // would prove nothing.
    ASSERT_FALSE(doorless.entrances.empty());
    doorless.entrances.clear();
    // The record edited above is a copy, so it has to be stored under the grandstand's name for
    // the check to meet it.
    world->guests.buildingInfos["scenery/building/gstand.ai"] = doorless;
    world->paused = true;
    const std::string report = showManagementCheck(*world);
    const std::vector<std::string> checks = managementChecks(report);
    ASSERT_FALSE(checks.empty()) << report;
    EXPECT_EQ(checks.back(), "FAIL the grandstand in front of the show tank has entrances for its guests");
    EXPECT_EQ(report.find("show-management checks passed"), std::string::npos);
    // The pause must survive the early end as well as a full run.
    EXPECT_TRUE(world->paused);
}

} // namespace

} // namespace kx1
