// The save import check on the sample game's saved zoos, imported as the Test Zoo imports them: the whole
// report on the well-filled zoo, its refusal without an archive, the lines a zoo without a tank or without game
// state leaves out, and faults seeded into the imported zoo, each turning only its own line to FAIL.

#include "checks/simulation/SaveImportCheck.h"

#include "../SampleGameInPlace.h"
#include "SampleGameParts.h"
#include "SampleMaps.h"
#include "ZooWriter.h"
#include "foundation/Paths.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesStarting(const std::string& report, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// "N/M original-save checks passed" as its two numbers; {-1, -1} without the line.
std::pair<int, int> summary(const std::string& report) {
    std::smatch m;
    static const std::regex line(R"((\d+)/(\d+) original-save checks passed\n$)");
    if (!std::regex_search(report, m, line))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

struct SaveImportCheck : testkit::SampleGameInPlace {
    void SetUp() override {
        SampleGameInPlace::SetUp();
        // The guests' thoughts are texts of the language library.
        float progress = 0;
        resources.loadStrings(&progress, 100);
        Research::instance().load(&resources, false);
    }
    void TearDown() override {
        Research::instance().resetProgress();
        SampleGameInPlace::TearDown();
    }

    // A saved zoo of the sample's "Saved Games" (or a map of its data) loaded and imported into the world.
    bool importSaved(const std::string& path) {
        return world.loadFreeform(path) && SaveGame::importOriginal(world, books, nullptr);
    }
    std::string savedZoo(const char* name) const { return (*game / sample::kLabSavedGames / name).string(); }

    // The check with its temporary folder under the test's own, which it must leave empty.
    std::string run() {
        const std::string report = SaveGame::checkOriginalImport(world);
        EXPECT_TRUE(fs::is_empty(user / "tmp")) << "the check left files behind";
        return report;
    }

    Guests::Guest* guestNamed(const char* name) {
        for (Guests::Guest& g : world.guests.guests)
            if (g.name == name)
                return &g;
        return nullptr;
    }

    World world{&resources};
    ZooSim books;
};

TEST_F(SaveImportCheck, TheSampleSavedZooPassesEveryCheck) {
    ASSERT_TRUE(importSaved(savedZoo(sample::kImportCheckZoo))) << SaveGame::lastError();
    // What the show and thought lines compare: a show of three tricks, and a guest who thought one text twice.
    ASSERT_EQ(world.shows.tanks.size(), 1u);
    EXPECT_EQ(world.shows.tanks.begin()->second.script.size(), 3u);
    const Guests::Guest* dee = guestNamed("Dee");
    ASSERT_TRUE(dee);
    ASSERT_EQ(dee->thoughts.size(), 3u) << testing::PrintToString(dee->thoughts);
    EXPECT_EQ(dee->thoughts[0], dee->thoughts[2]);
    const std::vector<Research::Branch> research = Research::instance().branches;
    const std::string report = run();
    const auto [passed, total] = summary(report);
    EXPECT_GT(total, 100) << report;
    EXPECT_EQ(passed, total) << report;
    EXPECT_TRUE(linesStarting(report, "FAIL ").empty()) << report;
    EXPECT_TRUE(linesStarting(report, "SKIP ").empty()) << report;
    // Every part of the run is there: the guests, the filter fixture, the file round trip, the camera turns,
    // the show's steps.
    const std::string native = "PASS full native v" + std::to_string(SaveGame::streamVersion) + " file round-trip\n";
    for (const char* line :
         {"PASS Cal visited list and visit count restore (+0x260, +0x334)\n",
          "PASS Dee original thoughts restore newest first\n",
          "PASS original stream retains supported show scripts and omits custom programs\n",
          "PASS an original reimport does not accumulate unused show programs\n",
          "PASS combined save retains native show schedules\n", "PASS original filter becomes live equipment\n",
          native.c_str(), "PASS failed replacement preserves an existing destination\n",
          "PASS original finance income rows match the original panel\n",
          "PASS truncated footer cannot silently discard engine features\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line;
    EXPECT_EQ(linesStarting(report, "PASS current camera export/import turn ").size(), 12u);
    size_t refusals = 0;
    for (const std::string& line : linesStarting(report, "PASS missing "))
        refusals += line.find(" rejects a native load") != std::string::npos;
    EXPECT_EQ(refusals, 8u) << report;
    // The tree and its progress are as the run found them.
    ASSERT_EQ(Research::instance().branches.size(), research.size());
    for (size_t b = 0; b < research.size(); ++b) {
        EXPECT_EQ(Research::instance().branches[b].fundingLevel, research[b].fundingLevel);
        EXPECT_EQ(Research::instance().branches[b].enabled, research[b].enabled);
        for (size_t c = 0; c < research[b].categories.size(); ++c)
            for (size_t p = 0; p < research[b].categories[c].programs.size(); ++p)
                EXPECT_EQ(Research::instance().branches[b].categories[c].programs[p].progress,
                          research[b].categories[c].programs[p].progress);
    }
}

TEST_F(SaveImportCheck, WithoutAnArchiveOnlyTheRefusalIsAnswered) {
    ASSERT_TRUE(world.loadBlank(20, 20));
    EXPECT_EQ(run(), "Load an original saved zoo in the Test Zoo first.");
}

// A fault seeded into the imported zoo or its archive turns exactly the line of what it broke to FAIL; the
// run goes on to its summary.
TEST_F(SaveImportCheck, ASeededFaultFailsOnlyItsOwnLine) {
    struct Case {
        const char* what;
        std::function<void(World&)> seed;
        std::vector<std::string> fails;
    };
    const Case cases[] = {
        {"an importer that keeps 11 of 12 visits",
         [&](World&) { guestNamed("Cal")->visits = 11; },
         {"FAIL Cal visited list and visit count restore (+0x260, +0x334)"}},
        {"an importer that keeps a repeated thought once",
         [&](World&) { guestNamed("Dee")->thoughts.pop_back(); },
         {"FAIL Dee original thoughts restore newest first"}},
        {"a base-game trick record that hides a trick the show plays",
         [](World& w) {
             for (ZooReader::Show& program : w.reader.shows)
                 program.items.front().raw.at(1) = 0;
         },
         {"FAIL original stream retains supported show scripts and omits custom programs"}},
        {"a guest record dropped from the archive",
         [](World& w) {
             std::erase_if(w.reader.entities, [](const ZooReader::Entity& e) { return e.isGuest && e.name == "Dee"; });
         },
         {"FAIL every original guest restored exactly once"}},
        {"a guest record moved in the archive",
         [](World& w) {
             for (ZooReader::Entity& e : w.reader.entities)
                 if (e.isGuest && e.name == "Ada")
                     e.x += 64;
         },
         {"FAIL Ada position"}},
        {"a damaged visited list in the archive",
         [](World& w) {
             for (ZooReader::Entity& e : w.reader.entities)
                 if (e.isGuest && e.name == "Cal")
                     e.guestPairs.back().second += 5;
         },
         {"FAIL Cal visited list and visit count restore (+0x260, +0x334)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(importSaved(savedZoo(sample::kImportCheckZoo))) << SaveGame::lastError();
        c.seed(world);
        const std::string report = run();
        EXPECT_EQ(linesStarting(report, "FAIL "), c.fails) << report;
        const auto [passed, total] = summary(report);
        EXPECT_EQ(passed, total - int(c.fails.size())) << report;
        EXPECT_GT(total, 100);
    }
}

// The lines of what a zoo lacks are skipped with their reasons, uncounted: taken out of the sample's zoo, the
// show and the repeated thought; in a zoo without a tank, the filter fixture too.
TEST_F(SaveImportCheck, WhatTheZooLacksIsSkippedWithItsReason) {
    const std::vector<std::string> shows = {
        "SKIP original stream retains supported show scripts and omits custom programs: this original zoo has no "
        "show tank",
        "SKIP an original reimport does not accumulate unused show programs: this original zoo has no show tank",
        "SKIP combined save retains native show schedules: this original zoo has no show tank"};
    const std::string thoughts = "SKIP repeated thoughts: no original guest holds a thought twice";
    ASSERT_TRUE(importSaved(savedZoo(sample::kImportCheckZoo))) << SaveGame::lastError();
    world.shows.tanks.clear();
    Guests::Guest* dee = guestNamed("Dee");
    ASSERT_TRUE(dee);
    dee->thoughts.pop_back();
    // Her last record, the repeat, goes from the archive too.
    for (auto t = world.reader.thoughts.end(); t != world.reader.thoughts.begin();)
        if ((--t)->words[1] == uint32_t(dee->id)) {
            world.reader.thoughts.erase(t);
            break;
        }
    const std::string report = run();
    std::vector<std::string> skipped = shows;
    skipped.insert(skipped.begin(), thoughts);
    EXPECT_EQ(linesStarting(report, "SKIP "), skipped) << report;
    EXPECT_TRUE(linesStarting(report, "FAIL ").empty()) << report;
    const auto [passed, total] = summary(report);
    EXPECT_EQ(passed, total) << report;
}

TEST_F(SaveImportCheck, AZooWithoutATankSkipsTheFilterFixtureUncounted) {
    ASSERT_TRUE(importSaved(savedZoo(sample::kLabSavedZoo))) << SaveGame::lastError();
    const std::string report = run();
    const std::vector<std::string> skipped = linesStarting(report, "SKIP ");
    EXPECT_NE(std::find(skipped.begin(), skipped.end(), "SKIP tank filter fixture: this original map has no tank"),
              skipped.end())
        << report;
    EXPECT_EQ(report.find("filter becomes live equipment"), std::string::npos);
    EXPECT_EQ(report.find("demolishing imported tank"), std::string::npos);
    EXPECT_NE(report.find("PASS native world reloads after tank-demolition probe\n"), std::string::npos);
    const auto [passed, total] = summary(report);
    EXPECT_EQ(total, int(linesStarting(report, "PASS ").size() + linesStarting(report, "FAIL ").size()));
    EXPECT_EQ(passed, total) << report;
}

TEST_F(SaveImportCheck, AMapWithoutGameStateHasNoFinanceLines) {
    testkit::ZooArchiveSpec map = sample::smallMap(106);
    map.mapOnly = true;
    const fs::path path = user / "map only.zoo";
    testkit::writeFile(path, testkit::zooFile(map));
    // As the Test Zoo opens a map: the archive decoded, nothing of a running zoo to put back.
    ASSERT_TRUE(world.loadFreeform(path.string()));
    ASSERT_TRUE(world.reader.mapExact);
    ASSERT_FALSE(world.reader.exact);
    const std::string report = run();
    EXPECT_NE(report.find("PASS original monthly history ends at its saved calendar month\n"), std::string::npos)
        << report;
    EXPECT_EQ(report.find("original finance income rows"), std::string::npos) << report;
    EXPECT_EQ(report.find("original finance expenses"), std::string::npos) << report;
    EXPECT_EQ(report.find("research record"), std::string::npos) << report;
    EXPECT_NE(summary(report).first, -1) << report;
}

} // namespace

} // namespace kx1
