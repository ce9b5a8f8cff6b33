// The sample game's scenario and freeform lists read as the start-up reads them.

#include "../shell/ShellFixture.h"
#include "foundation/Settings.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

TEST(SampleScenarios, ListsLocksAndMaps) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    float progress = 33;
    loaded.resources.loadStrings(&progress, 66);
    testkit::LogCapture log;
    ScenarioManager m(&loaded.resources);
    m.loadScenarios();
    m.loadFreeformMaps();
    for (const char* line :
         {"Loading scenarios from scenar01.cfg", "Loading scenarios from scenar02.cfg",
          "Loading scenarios from scenar03.cfg", "Loaded 9 scenarios total",
          "Loading freeform maps from freeform1.cfg...", "Loading freeform maps from freeform2.cfg...",
          "Loading freeform maps from freeform.cfg...", "Loaded 9 freeform maps"})
        EXPECT_TRUE(log.contains(line)) << line;
    m.syncWithDatabase();
    m.sortScenarios();
    // The sample's own three zoos, then the scenario set it ships after them.
    ASSERT_EQ(m.scenarios.size(), 9u);
    EXPECT_EQ(m.scenarios[0].name, "Lakeside Zoo (Beginner)");
    EXPECT_FALSE(m.scenarios[0].locked);
    EXPECT_EQ(m.scenarios[1].name, "Ridge Zoo (Intermediate)");
    EXPECT_TRUE(m.scenarios[1].locked);
    EXPECT_EQ(m.scenarios[1].lockText,
              "You must complete all of the Kestrelia beginner scenarios to unlock this scenario.");
    EXPECT_EQ(m.scenarios[2].name, "Tidewell: Isle Zoo (Advanced)"); // the later list file wins
    EXPECT_EQ(m.scenarios[2].icon, "ui/scenario/iconf/iconf");
    const std::pair<const char*, const char*> set[] = {
        {"scenario/scn01a/scn01a.scn", "Tutorial 1"},     {"scenario/scn02/scn02.scn", "Tutorial 2"},
        {"scenario/scn03/scn03.scn", "Small Zoo"},        {"scenario/scn04/scn04.scn", "Forest Zoo"},
        {"scenario/scn07/scn07.scn", "Vizovurozode Zoo"}, {"scenario/scn32/scn32.scn", "Sea Rescue Zoo"}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m.scenarios[3 + i].file, set[i].first);
        EXPECT_EQ(m.scenarios[3 + i].name, set[i].second);
    }
    EXPECT_FALSE(m.scenarios[3].locked);
    EXPECT_EQ(m.scenarios[5].unlocks, std::vector<std::string>{"ba"});
    EXPECT_TRUE(m.scenarios[7].locked);
    EXPECT_EQ(m.loadStory(m.scenarios[5].file), "A small zoo on a quiet plain needs guests and money.");

    // Winning the lakeside zoo opens the ridge and marks the lakeside completed.
    ASSERT_TRUE(writeSettingInt("scenario", "samplelake", 1));
    m.syncWithDatabase();
    EXPECT_EQ(m.scenarios[0].icon, "ui/scenario/iconc/iconc");
    EXPECT_FALSE(m.scenarios[1].locked);
    EXPECT_TRUE(m.scenarios[2].locked);
    EXPECT_EQ(m.loadStory(m.scenarios[1].file), "A zoo on a windy ridge waits for its keeper.");
    EXPECT_EQ(m.loadGoals(m.scenarios[1].file), (std::vector<std::string>{" - Hold 60000 dollars"}));
    EXPECT_EQ(m.loadGoals(m.scenarios[2].file), (std::vector<std::string>{" - Bring in 60 guests"}));

    // The last two: the flat park of the show checks and its copy with dirt under the land-join fixture.
    ASSERT_EQ(m.freeformMaps.size(), 9u);
    EXPECT_EQ(m.freeformMaps[0].title, "Meadow");
    EXPECT_EQ(m.freeformMaps[0].size, "Small");
    EXPECT_EQ(m.freeformMaps[0].description,
              "A small meadow with a pond, a fenced exhibit, a hut by its road and a raised rock shelf.");
    EXPECT_EQ(m.freeformMaps[0].icon, "freeform/samplesmall/samplesmall");
    EXPECT_EQ(m.freeformMaps[1].title, "Valley");
    EXPECT_EQ(m.freeformMaps[1].size, "Large");
    EXPECT_TRUE(loaded.resources.exists("freeform/samplelarge/N"));
    EXPECT_EQ(m.freeformMaps[2].title, "Walled Park");
    EXPECT_TRUE(loaded.resources.exists("freeform/samplewalled/N"));
    // The Lab's walled meadow, under its own heading.
    EXPECT_EQ(m.freeformMaps[3].title, "Walled Meadow");
    EXPECT_EQ(m.freeformMaps[3].size, "Medium");
    // The money checks' counting house, under the same heading.
    EXPECT_EQ(m.freeformMaps[4].title, "Counting House");
    EXPECT_EQ(m.freeformMaps[4].size, "Medium");
    // The fixture zoos' two small walled maps.
    EXPECT_EQ(m.freeformMaps[5].title, "Bare Yard");
    EXPECT_EQ(m.freeformMaps[6].title, "Cramped Yard");
    EXPECT_EQ(m.freeformMaps[8].title, "Dirt Flats");
}

} // namespace
} // namespace kx1
