/*
 * Decodes generated sample zoo files and checks that every file version yields the same content
 * and that a loaded map shows the features it should. Each test goes through decoded(), which
 * turns a description into file bytes and reads them back in full. The second test passes the
 * result on to WorldMap and compares the stored tile edges with the ones the map works out itself.
 */
#include "SampleMaps.h"

#include "worldcore/WorldMap.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

// Uses EXPECT throughout, because ASSERT can't be used in a function that returns a value. After a
// failed read the caller still gets the reader and carries on.
ZooReader decoded(const testkit::ZooArchiveSpec& spec) {
    std::string bytes = testkit::zooFile(spec);
    ZooReader r;
    EXPECT_TRUE(r.read({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
    EXPECT_TRUE(r.exact) << r.failure;
    EXPECT_EQ(r.decodedEntities, static_cast<int>(r.entities.size()));
    return r;
}

TEST(SampleMaps, EveryVersionDecodesToTheSameZoo) {
    ZooReader newest = decoded(sample::smallMap(106));
    for (uint32_t version : sample::kSampleMapVersions) {
        SCOPED_TRACE(version);
        ZooReader r = decoded(sample::smallMap(version));
        EXPECT_EQ(r.tiles, newest.tiles);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(r.entities.size(), newest.entities.size());
        for (size_t i = 0; i < r.entities.size(); ++i) {
            EXPECT_EQ(r.entities[i].itemName, newest.entities[i].itemName);
            EXPECT_EQ(r.entities[i].x, newest.entities[i].x);
            EXPECT_EQ(r.entities[i].female, newest.entities[i].female);
        }
    }
    EXPECT_EQ(decoded(sample::largeMap(82)).tiles, decoded(sample::largeMap(106)).tiles);
    // The template of exports with tanks or shows is of a version that holds both.
    EXPECT_GE(decoded(sample::marineTemplate(106)).version, 103u);
}

TEST(SampleMaps, TheSmallZooHasItsFeatures) {
    WorldMap map;
    ASSERT_TRUE(map.load(decoded(sample::smallMap(106))));
    EXPECT_EQ(map.width, 32);
    EXPECT_EQ(map.entranceType, "Sample Gate");
    EXPECT_EQ(map.pathNames, (std::vector<std::string>{"sampleasphalt", "sampledirt"}));
    EXPECT_EQ(map.pathAt(15, 20), 1);
    EXPECT_TRUE(map.isWater(24, 7));
    EXPECT_GT(map.maxHeight - map.minHeight, 4);
    int slopes = 0, cliffs = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const WorldMap::Tile* t = map.tile(x, y);
            // The byte holds four codes of two bits, read at shifts 0, 2, 4 and 6. An edges value
            // of 9 (binary 1001) gives the codes 1, 2, 0 and 0: one slope and one cliff.
            for (int shift = 0; shift < 8; shift += 2) {
                int code = (t->edges >> shift) & 3;
                slopes += code == 1;
                cliffs += code >= 2;
            }
        }
    EXPECT_GT(slopes, 0);
    EXPECT_GT(cliffs, 0);
    // The edge codes written agree with the map's own rule.
    WorldMap again = map;
    // Works on a copy, so the codes read from the file stay available for the comparison, which
    // starts only after every tile has been updated.
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            again.updateCliffs(x, y);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            ASSERT_EQ(again.tile(x, y)->edges, map.tile(x, y)->edges) << x << "," << y;
}

} // namespace
} // namespace kx1
