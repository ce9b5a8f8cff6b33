// The walled park: a flat freeform map inside a zoo wall, with the zoo gate in its west wall, a cross of paths
// and a pond at the walk's north end, the ground that the program's self-checks build their test situations on.

#include "SampleGameParts.h"
#include "SamplePreviews.h"
#include "ZooWriter.h"

#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;

constexpr uint32_t kSize = 48;
constexpr uint32_t kWallLow = 3, kWallHigh = 44; // the tiles inside the wall
constexpr uint32_t kRoad = 24;                   // the road's row, from the gate eastward
constexpr uint32_t kWalk = 20;                   // the walk's column, from the shore path southward
// The pond's tiles (fresh water) and the shore path one row of land south of it: boat shacks stand on that row,
// their doors on the path and their piers over the water.
constexpr uint32_t kPondWest = 15, kPondEast = 22, kPondNorth = 4, kPondSouth = 6;
constexpr uint32_t kShorePath = kPondSouth + 2;
constexpr uint8_t kFreshWater = 9;

ZooArchiveSpec walledPark() {
    ZooArchiveSpec s = walledMap(kSize, kWallLow, kWallHigh, kRoad, "Park Gate");
    for (uint32_t y = kPondNorth; y <= kPondSouth; ++y)
        for (uint32_t x = kPondWest; x <= kPondEast; ++x)
            s.tiles[size_t(y) * kSize + x].terrain = kFreshWater;
    uint32_t id = uint32_t(s.entities.size()) + 1;
    // The road from the gate to the east wall, a walk crossing it from the pond's shore path southward, and
    // from the walk's south end a lane westward, where the park's stands stand.
    for (uint32_t x = kWallLow - 1; x <= kWallHigh; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampleasphalt", x + 0.5, kRoad + 0.5, id++));
    for (uint32_t y = kShorePath; y <= 43; ++y)
        if (y != kRoad)
            s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", kWalk + 0.5, y + 0.5, id++));
    // The shore path along the pond, either side of the walk's north end, running on two tiles past each end of
    // the pond so that the land beside its ends lies out of a shack's reach of the water.
    for (uint32_t x = kPondWest - 2; x <= kPondEast + 2; ++x)
        if (x != kWalk)
            s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", x + 0.5, kShorePath + 0.5, id++));
    for (uint32_t x = 6; x < 20; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", x + 0.5, 43.5, id++));
    // A step west off the walk at row 36, where the self-checks lay the path beside their exhibit.
    s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", 19.5, 36.5, id++));
    addParkScenery(s.entities, id);
    return s;
}

} // namespace

ZooArchiveSpec walledMap(uint32_t size, uint32_t low, uint32_t high, uint32_t road, const std::string& gate) {
    ZooArchiveSpec s;
    s.version = 106;
    s.width = s.height = size;
    s.viewX = s.viewY = size / 2;
    s.tiles.assign(size_t(size) * size, testkit::ZooTileSpec{});
    for (testkit::ZooTileSpec& t : s.tiles)
        t.height = 2;
    uint32_t id = 1;
    auto wall = [&](double x, double y, uint8_t facing) {
        ZooEntitySpec p = testkit::entityAt("fences", "samplezoowall", "f", x, y, id++, facing);
        p.fenceA = 100;
        s.entities.push_back(p);
    };
    for (uint32_t i = low; i <= high; ++i) {
        wall(i + 0.5, low, 0);
        wall(i + 0.5, high + 1, 0);
        wall(high + 1, i + 0.5, 2);
        if (gate.empty() || i + 1 < road || i > road + 1)
            wall(low, i + 0.5, 2);
    }
    if (!gate.empty())
        s.entities.push_back(testkit::entityAt("building", "other", "zoogate", low - 0.5, road + 0.5, id++, 6, gate));
    s.savedView = {0, 0, int32_t(32 * size - 608), int32_t(-360 - 16 * 2), 0};
    testkit::newGameBooks(s);
    return s;
}

void addCheckMaps(SampleGameBuilder& b) {
    const ZooArchiveSpec park = walledPark();
    b.addToArchive("maps.kxd", "maps/samplewalled.zoo", testkit::zooFile(park));
    const std::string archive = "scenarios.kxd";
    b.addToArchive(archive, "freeform/samplewalled.scn",
                   std::string("[freeform]\r\nname=18007\r\nicon=freeform/samplewalled/samplewalled\r\n"
                               "[start]\r\nextragoals=") +
                       kFreeformGoalsFile + ";" + kFreeformAwardsFile + ";" + kAdoptionLockFile + "\r\n");
    b.addToArchive(archive, "freeform/samplewalled.txt",
                   "A flat park inside its zoo wall, with a pond at the north end of its walk.\r\n");
    addMapPreview(b, archive, "freeform/samplewalled", park);
}

} // namespace kx1::sample
