// Basic Grass: a plain, flat freeform map with the zoo gate in its west edge and a short road. Zoos that began
// as base-game saves are stored with it as their scenario, and the fixtures that want empty level ground
// start from it. It is not in the map list.

#include "SampleGameParts.h"
#include "ZooWriter.h"

namespace kx1::sample {

namespace {

constexpr uint32_t kSize = 72;
constexpr uint32_t kRoad = 36;

testkit::ZooArchiveSpec basicGrass() {
    testkit::ZooArchiveSpec s;
    s.version = 106;
    s.width = s.height = kSize;
    s.viewX = s.viewY = kSize / 2;
    s.tiles.assign(size_t(kSize) * kSize, testkit::ZooTileSpec{});
    for (testkit::ZooTileSpec& t : s.tiles)
        t.height = 2;
    uint32_t id = 1;
    s.entities.push_back(testkit::entityAt("building", "other", "zoogate", 0.5, kRoad + 0.5, id++, 6, "Zoo Gate"));
    for (uint32_t x = 1; x <= 8; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampleasphalt", x + 0.5, kRoad + 0.5, id++));
    s.savedView = {0, 0, int32_t(32 * kSize - 608), int32_t(-360 - 16 * 2), 0};
    testkit::newGameBooks(s);
    return s;
}

} // namespace

void addBasicGrass(SampleGameBuilder& b) {
    b.addToArchive("maps.kxd", "maps/ff01.zoo", testkit::zooFile(basicGrass()));
    b.addToArchive("scenarios.kxd", "freeform/ff01.scn", "[freeform]\r\nname=18008\r\n");
    b.addToArchive("scenarios.kxd", "freeform/ff01.txt", "Plain level grass.\r\n");
}

} // namespace kx1::sample
