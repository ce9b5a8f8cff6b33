// The show start check on the sample game: a full run on a blank map, its refusal of a zoo with an exhibit and
// an early end when no specialist can be hired, with the paused flag put back every time.

#include "../../shell/ShellFixture.h"
#include "checks/ShowChecks.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kx1 {

namespace {

struct ShowStart : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(shell.init());
        loaded.emplace(Paths::configFile());
        world = std::make_unique<World>(&loaded->resources);
        ASSERT_TRUE(world->loadFreeform("freeform/sampleflat.scn"));
    }
    static std::string lastLine(const std::string& report) {
        const size_t end = report.find_last_not_of('\n');
        const size_t start = report.rfind('\n', end);
        return report.substr(start == std::string::npos ? 0 : start + 1, end - start);
    }
    testkit::ShellGame shell;
    std::optional<testkit::LoadedResources> loaded;
    std::unique_ptr<World> world;
};

TEST_F(ShowStart, PassesEveryCheckOnAFlatMapAndLeavesTheFixture) {
    world->paused = true;
    const std::string report = showStartCheck(*world);
    std::cout << lastLine(report) << '\n';
    EXPECT_EQ(report.find("FAIL "), std::string::npos) << report;
    EXPECT_EQ(lastLine(report), "18/18 show-start checks passed") << report;
    EXPECT_NE(report.find("\nStart reason: "), std::string::npos);
    EXPECT_NE(report.find("\nFilter at "), std::string::npos);
    EXPECT_TRUE(world->paused);
    // The show tank is exhibit 1 and the home tank exhibit 2, walled with tags 800 to 803 and 804 to 807.
    const Fences& fences = world->fences;
    EXPECT_EQ(fences.exhibitAt(42, 24), 1);
    EXPECT_EQ(fences.exhibitAt(28, 24), 2);
    std::set<int> showTags, homeTags;
    for (const auto& [edge, piece] : fences.pieces) {
        const auto [nx, ny] = edge.nearTile();
        const int a = fences.exhibitAt(nx, ny), b = fences.exhibitAt(edge.x, edge.y);
        if (a == 1 || b == 1)
            showTags.insert(piece.stroke);
        else if (a == 2 || b == 2)
            homeTags.insert(piece.stroke);
    }
    EXPECT_EQ(showTags, (std::set<int>{800, 801, 802, 803}));
    EXPECT_EQ(homeTags, (std::set<int>{804, 805, 806, 807}));
}

TEST_F(ShowStart, RefusesAZooWithAnExhibitAndChangesNothing) {
    ASSERT_EQ(showStartCheck(*world).find("FAIL "), std::string::npos);
    world->paused = true;
    const size_t animals = world->animals.members.size(), staff = world->staff.members.size();
    ASSERT_GT(animals, 0u);
    EXPECT_EQ(showStartCheck(*world), "Load flat ff01 with no exhibits first.");
    EXPECT_EQ(showManagementCheck(*world), "Load flat ff01 with no exhibits first.");
    EXPECT_EQ(world->animals.members.size(), animals);
    EXPECT_EQ(world->staff.members.size(), staff);
    EXPECT_TRUE(world->paused);
}

TEST_F(ShowStart, EndsAfterTheFailedStepWhenNoSpecialistCanBeHired) {
    world->staff.types.clear(); // the game offers no marine specialist
    world->paused = true;
    const std::string report = showStartCheck(*world);
    EXPECT_EQ(report, "PASS linked show and home tanks created\nFAIL performer and specialist placed\n");
    EXPECT_TRUE(world->paused);
}

} // namespace

} // namespace kx1
