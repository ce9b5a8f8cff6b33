// The show polish check on the sample game: a whole run with its save round trips, then its pieces on the show
// fixture: the save round trip with and without a temporary folder, the gating stage with its subject broken, and
// the demo form's lines and its refusal of a second run.

#include "../../shell/ShellFixture.h"
#include "TestFiles.h"
#include "checks/CheckKit.h"
#include "checks/ShowChecks.h"
#include "checks/shows/ShowPolishParts.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

struct ShowPolish : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shell.init());
        loaded.emplace(Paths::configFile());
        freshWorld();
    }
    void freshWorld() {
        // The old world is destroyed before the new one is made; a plain assignment would build
        // the second while the first still existed.
        world.reset();
        world = std::make_unique<World>(&loaded->resources);
        ASSERT_TRUE(world->loadFreeform("freeform/sampleflat.scn"));
    }
    // The start check's fixture: the show tank 1 with its show state beside the home tank 2.
    void startFixture() {
        // The start check is run for the tanks and show state it leaves behind, and its report is
        // dropped. The tests rely on the ids 1 and 2 asserted here.
        showStartCheck(*world);
        ASSERT_NE(world->shows.tank(1), nullptr);
        ASSERT_NE(world->fences.exhibit(2), nullptr);
    }
    // The lines after the one that begins with `after` (the whole report when empty).
    static std::vector<std::string> linesAfter(const std::string& report, const std::string& after) {
        std::vector<std::string> out;
        std::istringstream in(report);
        // With no start text every line is taken; otherwise nothing is taken until a line begins
        // with it, and the result is empty if none does.
        bool on = after.empty();
        for (std::string line; std::getline(in, line);) {
            // The line is stored before the switch is updated, so the matching line itself stays
            // out: from "a", "GATING 6", "b" with "GATING " only "b" is returned.
            if (on)
                out.push_back(line);
            on = on || line.rfind(after, 0) == 0;
        }
        return out;
    }
    // Diagnostic lines such as GATING or SAVE ERROR are dropped, so the result can be counted and
    // compared as checks alone.
    static std::vector<std::string> checkLines(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            if (line.rfind("PASS ", 0) == 0 || line.rfind("FAIL ", 0) == 0 || line.rfind("DEMO ", 0) == 0)
                out.push_back(line);
        return out;
    }
    // Looks through every behaviour set list of every type, because a probe left in any of them
    // would stay in the world's animal data after the stage.
    bool anyTypeHoldsTheProbe() const {
        for (const Animals::Type& t : world->animals.types)
            for (const auto& sets : t.behaviourSets)
                if (sets.count("__show_gate_probe"))
                    return true;
        return false;
    }
    testkit::ShellGame shell;
    std::optional<testkit::LoadedResources> loaded;
    std::unique_ptr<World> world;
};

TEST_F(ShowPolish, EveryStagePassesWithTwoSaveRoundTripsPerNewPhaseAndLeavesNothingBehind) {
    World& world = *this->world;
    testkit::TempDir temp;
    // Temporary files are sent to a new, empty folder, so whatever is still in it at the end was
    // left by the run.
    testkit::ScopedEnv tmpdir("TMPDIR", temp.path().string());
    world.paused = true;

    const std::string report = showPolishCheck(world, &loaded->resources, false);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(\nGATING (\d+) species; (\d+) sets; (\d+) performance)")))
        << report;
    EXPECT_GE(std::stoi(m[1]), 6);
    EXPECT_GE(std::stoi(m[2]), 21);
    EXPECT_GT(std::stoi(m[3]), 20);
    // The groups are the checks passed and the checks made, so their being equal means that none
    // failed. The pattern also requires this summary to end the report.
    ASSERT_TRUE(std::regex_search(report, m, std::regex(R"(\n(\d+)/(\d+) show-polish checks passed\n$)"))) << report;
    std::cout << m[0].str().substr(1);
    EXPECT_EQ(m[1], m[2]) << report;
    // The cut keeps the newline before GATING, and the searches below that begin with a newline
    // match whole line starts from there on.
    const std::string polish = report.substr(report.find("\nGATING "));
    EXPECT_EQ(polish.find("\nFAIL "), std::string::npos) << polish;
    // Five phases with two file kinds each make ten round trips, and each must have its own PASS
    // line.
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

TEST_F(ShowPolish, TheSaveRoundTripAddsTwoChecksAndLeavesNoFileWithOrWithoutATemporaryFolder) {
    startFixture();
    // Falls back to -1 when there is no staff, so that the assertion stops the test instead of
    // front() being called on an empty list.
    const int specialist = world->staff.members.empty() ? -1 : world->staff.members.front().id;
    ASSERT_GE(specialist, 0);
    // The lines are only the beginnings of the expected ones, because the text after SAVE ERROR is
    // left open.
    struct Case {
        bool folder;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {true,
         {"PASS orca phase 1 full-file .kx1save restores actors and income",
          "PASS orca phase 1 full-file .zoo restores actors and income"}},
        {false,
         {"FAIL orca phase 1 full-file .kx1save restores actors and income", "SAVE ERROR ",
          "FAIL orca phase 1 full-file .zoo restores actors and income", "SAVE ERROR "}},
    };
    for (const Case& c : cases) {
        testkit::TempDir temp;
        // Without the folder, TMPDIR names a directory that was not created, so both saves have to
        // fail and report an error.
        testkit::ScopedEnv tmpdir("TMPDIR", c.folder ? temp.path().string() : (temp / "missing-dir").string());
        Goals running;
        // A Goals object of the test's own is made the active one, so that the comparison after
        // the round trip can tell whether the same object is active again.
        ValueGuard<Goals*> goals(activeGoals, &running);
        const int showTank = 1;
        // Both pointers start as null and reach the round trip through the context. Afterwards
        // they must point at the world's present records, even when the saves failed.
        Shows::TankShow* tankShow = nullptr;
        Staff::Member* member = nullptr;
        ShowCheckReport report(nullptr);
        ShowSaveContext context{*world, &loaded->resources, showTank, specialist, tankShow, member, report};
        const size_t animals = world->animals.members.size();
        showSaveRoundTrip(context, "orca phase 1");
        const std::vector<std::string> lines = linesAfter(report.text(), "");
        // The count is asserted first, because the loop reads both lists by the same index.
        ASSERT_EQ(lines.size(), c.lines.size()) << report.text();
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.lines[i].size()), c.lines[i]) << report.text();
        // A failed save is still one check, and its SAVE ERROR line is not counted: the four lines
        // of the second case also make a total of two.
        EXPECT_EQ(report.total, 2);
        EXPECT_EQ(activeGoals, &running);
        EXPECT_EQ(world->animals.members.size(), animals);
        EXPECT_EQ(tankShow, world->shows.tank(1));
        EXPECT_EQ(member, world->staff.member(specialist));
        // In the second case this also shows that the missing folder was not created.
        EXPECT_TRUE(fs::is_empty(temp.path())) << c.folder;
    }
}

TEST_F(ShowPolish, TheGatingStageFailsTheCheckWhoseSubjectIsBroken) {
    struct Case {
        const char* name;
        std::function<void(World&)> breakIt;
        std::string failed; // the one check that fails; empty when all pass
    };
    const std::vector<Case> cases = {
        {"whole", [](World&) {}, ""},
        // Two species without show animations: too few left to show the skipping.
        {"too few animations",
         [](World& w) {
             for (const char* species : {"animals/gwshark.ai", "animals/jellyfsh.ai"})
                 w.animals.types[size_t(w.animals.typeIndex(species))].trickAnimations.clear();
         },
         "FAIL shared ambient performance artwork is skipped outside shows"},
        // A show tank that is not one any more: nobody may perform in it.
        {"no stage", [](World& w) { w.fences.exhibit(1)->isShowTank = false; },
         "FAIL active show-tank performers may run their declared tricks"},
    };
    for (const Case& c : cases) {
        // The breaks alter animal types and tank flags in the world itself, so each case starts
        // from a new one.
        freshWorld();
        startFixture();
        world->animals.clear();
        // The break comes after the start fixture, which must find everything whole; the last case
        // also needs tank 1 to exist already.
        c.breakIt(*world);
        ShowCheckReport report(nullptr);
        showGatingChecks(*world, report);
        const std::vector<std::string> checks = checkLines(linesAfter(report.text(), ""));
        ASSERT_EQ(checks.size(), 5u) << c.name << "\n" << report.text();
        // This loop alone would accept a run without any failure. The count of passed checks
        // below, four where a failure is expected, makes sure that the named check did fail.
        for (const std::string& line : checks)
            EXPECT_TRUE(line.rfind("PASS ", 0) == 0 || line == c.failed) << c.name << ": " << line;
        EXPECT_EQ(report.passed, c.failed.empty() ? 5 : 4) << c.name << "\n" << report.text();
        // The species count stays at 6 in every case, even where two species have lost their trick
        // animations.
        EXPECT_NE(report.text().find("\nGATING 6 species; "), std::string::npos) << report.text();
        EXPECT_FALSE(anyTypeHoldsTheProbe()) << c.name;
        // The animals were cleared before the stage, so any found here would be its own performers
        // left behind.
        EXPECT_TRUE(world->animals.members.empty());
    }
}

TEST_F(ShowPolish, TheDemoStopsWithTwelveSeatedGuestsAndMakesNoSaves) {
    world->paused = true;
    const std::string report = showPolishCheck(*world, &loaded->resources, true);
    const std::vector<std::string> checks = checkLines(linesAfter(report, "GATING "));
    const std::vector<std::string> expected = {
        "PASS show specialist assigned",
        "PASS grandstand available",
        "PASS all twelve seats stay inside the rotated stand footprint",
        "PASS all seat anchors project onto the stand artwork in every view",
        "PASS grandstand entrance exists",
        "PASS active-show restore retains twelve seated guests and platform specialist",
        "DEMO paused during performance with twelve seated guests",
        "PASS specialist climbs onto the platform before performance",
        "PASS twelve guests reach separate grandstand seats",
    };
    // The whole list is compared, so an extra, missing or reordered line fails too.
    EXPECT_EQ(checks, expected) << report;
    EXPECT_EQ(report.find("full-file"), std::string::npos);
    // The eight PASS lines above and the gating stage's five make 13; the DEMO line is no check
    // and is not counted.
    EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1), "13/13 show-polish checks passed\n") << report;
    EXPECT_TRUE(world->paused);
    // State 2 is a show still running, which is where the demo stops. The -1 makes a missing show
    // record fail the comparison without a null pointer being read.
    EXPECT_EQ(world->shows.tank(1) ? world->shows.tank(1)->state : -1, 2);
    // A second run finds the exhibits the first one left.
    EXPECT_EQ(showPolishCheck(*world, &loaded->resources, false), "Load flat ff01 with no exhibits first.");
}

} // namespace

} // namespace kx1
