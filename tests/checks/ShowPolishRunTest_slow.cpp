// The whole show polish check on the sample game: every stage passes, every new phase of the orca and dolphin
// shows goes through its two save round trips, and nothing of the run is left in the types or the temporary
// folder.

#include "../shell/ShellFixture.h"
#include "TestFiles.h"
#include "checks/ShowChecks.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>

namespace kx1 {

namespace {

// The whole check runs once, in this process, and returns one report string; all the assertions up
// to the paused one read that text. The last three look at what the run left in the world and in
// the temporary folder.
TEST(ShowPolishRun, EveryStagePassesWithTwoSaveRoundTripsPerNewPhase) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    World world(&loaded.resources);
    ASSERT_TRUE(world.loadFreeform("freeform/sampleflat.scn"));
    testkit::TempDir temp;
    // TMPDIR has to be set before the check starts, since the final emptiness test only tells
    // something about files that were put in this folder.
    testkit::ScopedEnv tmpdir("TMPDIR", temp.path().string());
    world.paused = true;

    const std::string report = showPolishCheck(world, &loaded.resources, false);
    std::smatch m;
    // The match keeps iterators into the report, so the string must stay alive and unchanged while
    // m is read.
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(\nGATING (\d+) species; (\d+) sets; (\d+) performance)")))
        << report;
    EXPECT_GE(std::stoi(m[1]), 6);
    EXPECT_GE(std::stoi(m[2]), 21);
    EXPECT_GT(std::stoi(m[3]), 20);
    // The match begins with the newline before the total, which substr(1) drops when printing.
    // Passed and total are compared as text, so 40/40 is equal and 39/40 is not.
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(\n(\d+)/(\d+) show-polish checks passed\n$)"))) << report;
    std::cout << m[0].str().substr(1);
    EXPECT_EQ(m[1], m[2]) << report;
    // This find cannot fail, because the first regex already required a line starting with GATING.
    // Keeping the newline in front lets the searches below match whole lines from the first one
    // on.
    const std::string polish = report.substr(report.find("\nGATING "));
    EXPECT_EQ(polish.find("\nFAIL "), std::string::npos) << polish;
    // Five phases times two file formats give ten lines that must each be there.
    for (const char* label : {"orca phase 1", "orca phase 2", "orca phase 3", "dolphin phase 1", "dolphin phase 2"})
        for (const char* extension : {".kx1save", ".zoo"})
            EXPECT_NE(polish.find(std::string("\nPASS ") + label + " full-file " + extension +
                                  " restores actors and income\n"),
                      std::string::npos)
                << label << extension << "\n"
                << polish;
    for (const char* line : {"\nPASS animals/seaotter.ai completes and returns both adults home\n",
                             "\nPASS dolphin show completes and returns both animals home\n"})
        EXPECT_NE(polish.find(line), std::string::npos) << line;
    EXPECT_TRUE(world.paused);
    for (const Animals::Type& t : world.animals.types)
        EXPECT_FALSE(t.behaviourSets[0].count("__show_gate_probe")) << t.species;
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

} // namespace

} // namespace kx1
