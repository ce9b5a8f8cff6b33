// Basic Grass: a plain, flat freeform map inside a zoo wall, with the zoo gate in its west edge and a short road. Zoos
// that began as base-game saves are stored with it as their scenario, and the fixtures that want empty level ground
// start from it. It is not in the map list.

#include "SampleGameParts.h"
#include "ZooWriter.h"

namespace kx1::sample {

namespace {

constexpr uint32_t kSize = 72;
constexpr uint32_t kRoad = 36;

testkit::ZooArchiveSpec basicGrass() {
    // A zoo wall two tiles in from the map's edge: the ring outside it is outside the zoo.
    testkit::ZooArchiveSpec s = walledMap(kSize, 2, kSize - 3, kRoad, "Zoo Gate");
    uint32_t id = uint32_t(s.entities.size()) + 1;
    for (uint32_t x = 1; x <= 8; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampleasphalt", x + 0.5, kRoad + 0.5, id++));
    // The world clock a new game keeps from its map: 100.444 s.
    s.clockDays = 100;
    s.clockThousandths = 444;
    return s;
}

} // namespace

void addBasicGrass(SampleGameBuilder& b) {
    b.addToArchive("maps.kxd", "maps/ff01.zoo", testkit::zooFile(basicGrass()));
    b.addToArchive("scenarios.kxd", "freeform/ff01.scn", "[freeform]\r\nname=18008\r\n");
    b.addToArchive("scenarios.kxd", "freeform/ff01.txt", "Plain level grass.\r\n");
}

} // namespace kx1::sample
