// The sample game's fence types read as the game reads them, and its small map's fenced exhibit.

#include "../animals/AnimalFixtures.h"
#include "../foundation/ResourceFixtures.h"
#include "SampleGame.h"
#include "SampleMaps.h"
#include "ZooWriter.h"
#include "foundation/ItemCatalog.h"
#include "foundation/Paths.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

TEST(SampleFences, TypesFromTheCatalogueAndTheFencedExhibitOfTheSmallMap) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    ResourceManager& resources = game.resources;

    testkit::LogCapture log;
    Fences fences;
    fences.loadTypes(&resources);
    EXPECT_TRUE(
        log.contains("[Fences] 41 fence types")); // the Lab's chain-link fence and the tank checks' walls among them
    // Every fence the catalogue offers is a type with its pictures, so each can be built; the water filter of
    // the fence list is a filter type.
    for (const ItemCatalog::Item* item : ItemCatalog::instance()->sorted("fence", false)) {
        if (!item->file.starts_with("fences/")) {
            EXPECT_EQ(fences.filterTypes.count(item->file), 1u) << item->file;
            continue;
        }
        const int type = fences.typeIndex(item->key);
        ASSERT_GE(type, 0) << item->file;
        EXPECT_NE(fences.types[size_t(type)].fenceArt[0], nullptr) << item->file;
    }
    const int glass = fences.typeIndex("tank");
    ASSERT_GE(glass, 0);
    EXPECT_TRUE(fences.types[size_t(glass)].tankWall);
    EXPECT_FLOAT_EQ(fences.minDecayTime, 600.0f);
    EXPECT_FLOAT_EQ(fences.maxDecayTime, 1800.0f);

    const int plain = fences.typeIndex("samplefence");
    const int tank = fences.typeIndex("sampletankwall");
    const int wall = fences.typeIndex("samplezoowall");
    ASSERT_GE(plain, 0);
    ASSERT_GE(tank, 0);
    ASSERT_GE(wall, 0);
    const FenceType& f = fences.types[size_t(plain)];
    EXPECT_EQ(f.displayName, "Sample Fence");
    EXPECT_EQ(f.price, 50);
    EXPECT_EQ(f.gatePrice, 80);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.gateHeight, 2);
    EXPECT_TRUE(f.encloses);
    EXPECT_FALSE(f.indestructible);
    EXPECT_TRUE(f.ownGateArt);
    EXPECT_NE(f.fenceArt[0], nullptr);
    EXPECT_NE(f.gateArt[0], f.fenceArt[0]);
    EXPECT_NE(f.decayedArt[0], nullptr);
    EXPECT_NE(f.brokenArt[0], nullptr);
    EXPECT_EQ(f.fenceArt[1], nullptr); // no sloping variants

    const FenceType& t = fences.types[size_t(tank)];
    EXPECT_TRUE(t.tankWall);
    EXPECT_TRUE(t.indestructible); // a tank wall even without "cindestructible"
    EXPECT_TRUE(t.seeThrough);
    EXPECT_EQ(t.life, 20);
    EXPECT_FALSE(t.ownGateArt);
    EXPECT_EQ(t.gateArt[0], t.fenceArt[0]);
    EXPECT_EQ(t.wallArt[3], t.fenceArt[0]); // the same art named twice is looked up once

    const FenceType& z = fences.types[size_t(wall)];
    EXPECT_TRUE(z.zooWall);
    EXPECT_TRUE(z.indestructible);

    // Loaded once: a second call keeps the list.
    const FenceType* before = fences.types.data();
    fences.loadTypes(&resources);
    EXPECT_EQ(fences.types.data(), before);
    // A data reload looks the art up again and keeps every type's place.
    fences.artCache["stale"] = nullptr;
    fences.reloadArt();
    EXPECT_EQ(fences.typeIndex("samplefence"), plain);
    EXPECT_EQ(fences.artCache.count("stale"), 0u);
    EXPECT_NE(fences.types[size_t(plain)].fenceArt[0], nullptr);

    // The small map: one ring of 40 pieces round a 10 by 10 exhibit, a provisional one until it changes.
    const std::string bytes = testkit::zooFile(sample::smallMap(106));
    ZooReader zoo;
    ASSERT_TRUE(zoo.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    WorldMap map;
    ASSERT_TRUE(map.load(zoo));
    log.clear();
    fences.loadPieces(zoo, map);
    EXPECT_TRUE(log.contains("[Fences] 40 fence pieces from the map"));
    ASSERT_EQ(fences.exhibits.size(), 1u);
    const Fences::Exhibit& exhibit = fences.exhibits[0];
    EXPECT_TRUE(exhibit.provisional);
    EXPECT_EQ(exhibit.tiles.size(), 100u);
    EXPECT_EQ(*exhibit.tiles.begin(), std::pair(18, 18));
    EXPECT_LE(exhibit.id, -2);

    // Finished as the save import does, it answers for its tiles.
    fences.exhibits[0].enclosed = true;
    EXPECT_EQ(fences.exhibitAt(20, 20), exhibit.id);
    EXPECT_EQ(fences.exhibitAt(17, 20), -1);
    EXPECT_TRUE(fences.passable({1, 20, 18}, false, false, 201, 0));
}

} // namespace
} // namespace kx1
