// A number of a mod's type file that is no number (or too large) is the reader's default, as any other bad
// line: the lamp types of the lighting, the ground's texture table, the food piles and the scenario list.

#include "../animals/AnimalFixtures.h"
#include "lighting/DayNightLighting.h"
#include "world/WorldTerrainTool.h"
#include "worldcore/Piles.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

TEST(TypeFileNumbers, ANumberThatIsNoNumberGivesTheDefault) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    ResourceManager& resources = game.resources;
    resources.setTextHook("scenery/other/lamp.ai", [](ResourceManager*) {
        return std::string("[characteristics/integers]\r\ncfootprintx = wide\r\ncfootprinty = 99999999999\r\n"
                           "[lighting]\r\nprofile = none\r\ncastshadow = yes\r\nlightmap = on\r\n");
    });
    resources.setTextHook("terrain/tiletex.cfg", [](ResourceManager*) {
        return std::string("[odd]\r\ntype = grass\r\n[dear]\r\ntype = 3\r\ncost = lots\r\nwater = 1\r\n");
    });
    resources.setTextHook("scenery/other/herbchow.ai", [](ResourceManager*) {
        return std::string("[characteristics/integers]\r\ncfoodunits = plenty\r\n");
    });
    resources.setTextHook("scenar01.cfg", [](ResourceManager*) {
        return std::string("[zz]\r\nscenario = scenario/sample/ridge.scn\r\nname = none\r\n");
    });

    DayNightLighting lighting;
    PlacedObjects::Object lamp;
    lamp.entityClass = "scenery";
    DayNightLighting::SceneryLighting info;
    lighting.classifyScenery(info, &resources, "scenery/other/lamp.ai", lamp);
    EXPECT_FLOAT_EQ(info.footprintX, 0.25f);
    EXPECT_FLOAT_EQ(info.footprintY, 0.25f);
    EXPECT_EQ(info.castShadow, 1); // a lamp's own

    TerrainTool terrain;
    terrain.loadTerrainTable(&resources);
    EXPECT_EQ(terrain.terrainCost(3), 0);

    Piles piles;
    piles.setResources(&resources);
    const int id = piles.addFood(-1, 2.5f, 2.5f, 1, "herbchow");
    ASSERT_FALSE(piles.piles.empty());
    EXPECT_EQ(piles.piles.back().id, id);
    EXPECT_FLOAT_EQ(piles.piles.back().amount, 1000); // a chow's own

    ScenarioManager scenarios(&resources);
    scenarios.loadScenarios();
    const ScenarioManager::Scenario* named = nullptr;
    for (int i = 0; scenarios.getScenario(i); ++i)
        if (scenarios.getScenario(i)->section == "zz")
            named = scenarios.getScenario(i);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->nameId, 0);
    EXPECT_EQ(named->name, "Scenario: zz");
}

} // namespace
} // namespace kx1
