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
    ZooArchiveSpec s;
    s.version = 106;
    s.width = s.height = kSize;
    s.viewX = s.viewY = kSize / 2;
    s.tiles.assign(size_t(kSize) * kSize, testkit::ZooTileSpec{});
    for (testkit::ZooTileSpec& t : s.tiles)
        t.height = 2;

    uint32_t id = 1;
    auto thing = [&](const char* cls, const char* type, const char* item, double x, double y, uint8_t facing = 0,
                     const std::string& name = "") {
        return testkit::entityAt(cls, type, item, x, y, id++, facing, name);
    };
    // The zoo wall round the inside square; the gate stands in the west wall's gap at the road.
    for (uint32_t i = kWallLow; i <= kWallHigh; ++i) {
        std::vector<ZooEntitySpec> pieces = {thing("fences", "samplezoowall", "f", i + 0.5, kWallLow, 0),
                                             thing("fences", "samplezoowall", "f", i + 0.5, kWallHigh + 1, 0),
                                             thing("fences", "samplezoowall", "f", kWallHigh + 1, i + 0.5, 2)};
        if (i + 1 < kRoad || i > kRoad + 1)
            pieces.push_back(thing("fences", "samplezoowall", "f", kWallLow, i + 0.5, 2));
        for (ZooEntitySpec& p : pieces) {
            p.fenceA = 100;
            s.entities.push_back(p);
        }
    }
    s.entities.push_back(thing("building", "other", "zoogate", kWallLow - 0.5, kRoad + 0.5, 6, "Park Gate"));
    // The road from the gate to the east wall, and a walk crossing it from north to south.
    for (uint32_t x = kWallLow - 1; x <= kWallHigh; ++x)
        s.entities.push_back(thing("paths", "paths", "sampleasphalt", x + 0.5, kRoad + 0.5));
    for (uint32_t y = 8; y <= 40; ++y)
        if (y != kRoad)
            s.entities.push_back(thing("paths", "paths", "sampledirt", 20.5, y + 0.5));

    const testkit::ZooTileSpec& middle = s.tiles[size_t(kSize / 2) * kSize + kSize / 2];
    s.savedView = {0, 0, int32_t(32 * kSize - 608), int32_t(-360 - 16 * middle.height), 0};
    testkit::newGameBooks(s);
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

void addCheckMaps(SampleGameBuilder& b) {
    b.addToArchive("maps.kxd", "maps/samplewalled.zoo", testkit::zooFile(walledPark()));
    const std::string archive = "scenarios.kxd";
    b.addToArchive(archive, "freeform/samplewalled.scn",
                   std::string("[freeform]\r\nname=18007\r\nicon=freeform/samplewalled/samplewalled\r\n"
                               "[start]\r\nextragoals=") +
                       kFreeformGoalsFile + "\r\n");
    b.addToArchive(archive, "freeform/samplewalled.txt", "A flat park inside its zoo wall.\r\n");
    b.addToArchive(archive, "freeform/samplewalled/N", preview());
    b.addToArchive(archive, "freeform/samplewalled/samplewalled.pal",
                   testkit::palFile({rgb(0, 0, 0), rgb(70, 150, 60), rgb(40, 90, 200), rgb(150, 140, 120),
                                     rgb(230, 230, 210), rgb(255, 0, 255)}));
}

} // namespace kx1::sample
