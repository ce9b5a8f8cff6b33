// The walled park: a flat freeform map inside a zoo wall, with the zoo gate in its west wall and a cross of
// paths, the ground that the program's self-checks build their test situations on.

#include "ArtWriter.h"
#include "SampleGameParts.h"
#include "ZooWriter.h"

#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::rgb;
using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;

constexpr uint32_t kSize = 48;
constexpr uint32_t kWallLow = 3, kWallHigh = 44; // the tiles inside the wall
constexpr uint32_t kRoad = 24;                   // the road's row, from the gate eastward

ZooArchiveSpec walledPark() {
    ZooArchiveSpec s = walledMap(kSize, kWallLow, kWallHigh, kRoad, "Park Gate");
    uint32_t id = uint32_t(s.entities.size()) + 1;
    // The road from the gate to the east wall, a walk crossing it from north to south, and from the walk's
    // south end a lane westward, where the park's stands stand.
    for (uint32_t x = kWallLow - 1; x <= kWallHigh; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampleasphalt", x + 0.5, kRoad + 0.5, id++));
    for (uint32_t y = 8; y <= 43; ++y)
        if (y != kRoad)
            s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", 20.5, y + 0.5, id++));
    for (uint32_t x = 6; x < 20; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", x + 0.5, 43.5, id++));
    // A step west off the walk at row 36, where the self-checks lay the path beside their exhibit.
    s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", 19.5, 36.5, id++));
    addParkScenery(s.entities, id);
    return s;
}

// A small top view: grass inside a grey wall, the road and the walk.
std::string preview() {
    testkit::ArtFile f;
    f.palette = "freeform/samplewalled/samplewalled.pal";
    f.frames = {testkit::frameFromPicture(96, 72, [](int x, int y) {
        if (x < 2 || y < 2 || x >= 94 || y >= 70)
            return 4;
        if (x < 6 || y < 6 || x >= 90 || y >= 66)
            return 3;
        if ((y >= 34 && y < 38) || (x >= 40 && x < 44))
            return 3;
        return 1;
    })};
    return testkit::graphicFile(f);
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
    b.addToArchive("maps.kxd", "maps/samplewalled.zoo", testkit::zooFile(walledPark()));
    const std::string archive = "scenarios.kxd";
    b.addToArchive(archive, "freeform/samplewalled.scn",
                   std::string("[freeform]\r\nname=18007\r\nicon=freeform/samplewalled/samplewalled\r\n"
                               "[start]\r\nextragoals=") +
                       kFreeformGoalsFile + ";" + kFreeformAwardsFile + ";" + kAdoptionLockFile + "\r\n");
    b.addToArchive(archive, "freeform/samplewalled.txt", "A flat park inside its zoo wall.\r\n");
    b.addToArchive(archive, "freeform/samplewalled/N", preview());
    b.addToArchive(archive, "freeform/samplewalled/samplewalled.pal",
                   testkit::palFile({rgb(0, 0, 0), rgb(70, 150, 60), rgb(40, 90, 200), rgb(150, 140, 120),
                                     rgb(230, 230, 210), rgb(255, 0, 255)}));
}

} // namespace kx1::sample
