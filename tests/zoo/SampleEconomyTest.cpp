// The sample game's economy, research tree and flyers, read as a game would read them.

#include "../shell/ShellFixture.h"
#include "foundation/ItemCatalog.h"
#include "zoo/Ambient.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(SampleEconomy, TheSampleGameHasAnEconomyAResearchTreeAndFlyers) {
    testkit::ShellGame shell;
    ASSERT_TRUE(shell.init());
    testkit::LoadedResources loaded(Paths::configFile());
    ResourceManager& r = loaded.resources;
    loaded.usePalettes(false);

    // The economy is a global that loadEconomy overwrites, so a copy is kept and put back once the
    // prices are read. The checks in between are EXPECT, which carry on after a failure, so the
    // restore is reached even when a price is wrong.
    const kx1::Economy saved = kx1::economy;
    ZooSim::loadEconomy(&r, "");
    EXPECT_EQ(kx1::economy.cMaxAdultAdmissionPrice, 100);
    EXPECT_EQ(kx1::economy.cAdultAdmission[0], 49);
    EXPECT_EQ(kx1::economy.cCreateGuestChance[4], 40);
    EXPECT_EQ(kx1::economy.adviceInterval, 12000);
    kx1::economy = saved;

    // The catalogue is a shared instance, so its items and built flag are copied before the
    // research loads and put back straight after. The restore stands ahead of the first ASSERT
    // below, because a failed ASSERT returns at once and would skip it.
    const std::vector<ItemCatalog::Item> items = ItemCatalog::instance()->items;
    const bool built = ItemCatalog::instance()->built;
    Research research;
    research.load(&r, false);
    ItemCatalog::instance()->items = items;
    ItemCatalog::instance()->built = built;
    ASSERT_EQ(research.branches.size(), 2u);
    ASSERT_EQ(research.branches[0].categories.size(), 3u); // the expansion's tanks joined the animals
    EXPECT_EQ(research.branches[0].categories[2].source, 1);
    EXPECT_EQ(research.branches[0].fundingLevels.size(), 3u);
    EXPECT_NE(research.current(research.branches[0]), nullptr);
    EXPECT_NE(research.current(research.branches[1]), nullptr);

    kx1::Ambient sky;
    sky.loadTypes(&r);
    ASSERT_EQ(sky.types.size(), 14u);
    for (const kx1::Ambient::FlyerType& type : sky.types) {
        EXPECT_NE(type.animation, nullptr) << type.name;
        EXPECT_NE(type.shadow, nullptr) << type.name;
    }
    // A fresh 20 by 20 map for each id keeps one launch from affecting the next.
    for (int id : {5082, 5083, 5084}) {
        WorldMap map;
        map.width = map.height = 20;
        EXPECT_TRUE(sky.launch(map, id, "", 0)) << id;
    }
}

} // namespace

} // namespace kx1
