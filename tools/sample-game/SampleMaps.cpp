#include "SampleMaps.h"

#include "SampleGameParts.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

using testkit::ZooArchiveSpec;
using testkit::ZooEntitySpec;
using testkit::ZooTileSpec;

// Per-tile corner heights (grid order) and terrain, turned into archive tiles with consistent slope bytes and
// edge codes.
struct Ground {
    uint32_t w, h;
    std::vector<std::array<int32_t, 4>> corners;
    std::vector<uint8_t> terrain;

    Ground(uint32_t w, uint32_t h) : w(w), h(h), corners(size_t(w) * h), terrain(size_t(w) * h) {}
    std::array<int32_t, 4>& at(uint32_t x, uint32_t y) { return corners[size_t(y) * w + x]; }

    // Corners from shared vertex heights, plus a per-tile lift (cliffs where lifts differ).
    template <class Vertex, class Lift> void fromVertices(Vertex vertex, Lift lift) {
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                int32_t l = lift(x, y);
                auto& c = at(x, y);
                c = {vertex(x, y) + l, vertex(x + 1, y) + l, vertex(x + 1, y + 1) + l, vertex(x, y + 1) + l};
                // A tile's corners lie within three steps of its lowest (two bits per corner in the archive).
                int32_t low = *std::min_element(c.begin(), c.end());
                for (int32_t& corner : c)
                    corner = std::min(corner, low + 3);
            }
    }

    std::vector<ZooTileSpec> tiles() const {
        // Edges per direction: neighbour offset, this tile's two corners and the neighbour's on the same points.
        struct Edge {
            int dx, dy, a0, a1, b0, b1, shift;
        };
        static const Edge edges[4] = {
            {0, -1, 0, 1, 3, 2, 6}, {1, 0, 1, 2, 0, 3, 4}, {0, 1, 3, 2, 0, 1, 2}, {-1, 0, 0, 3, 1, 2, 0}};
        std::vector<ZooTileSpec> out(corners.size());
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const auto& c = corners[size_t(y) * w + x];
                int32_t low = *std::min_element(c.begin(), c.end());
                ZooTileSpec& t = out[size_t(y) * w + x];
                t.height = c[0];
                t.slope = static_cast<uint8_t>(((c[1] - low) << 6) | ((c[2] - low) << 4) | ((c[3] - low) << 2) |
                                               (c[0] - low));
                t.terrain = terrain[size_t(y) * w + x];
                for (const Edge& e : edges) {
                    int nx = int(x) + e.dx, ny = int(y) + e.dy;
                    if (nx < 0 || ny < 0 || nx >= int(w) || ny >= int(h))
                        continue;
                    const auto& n = corners[size_t(ny) * w + size_t(nx)];
                    int code;
                    if (c[e.a0] == n[e.b0] && c[e.a1] == n[e.b1])
                        code = c[e.a0] != c[e.a1] ? 1 : 0;
                    else
                        code = c[e.a0] < n[e.b0] ? 2 : 3;
                    t.edges = static_cast<uint8_t>(t.edges | (code << e.shift));
                }
            }
        return out;
    }
};

ZooEntitySpec thing(const char* cls, const char* type, const char* item, double tx, double ty, uint32_t id,
                    uint8_t facing = 0, const std::string& name = "") {
    return testkit::entityAt(cls, type, item, tx, ty, id, facing, name);
}

constexpr size_t kBookCategories = 31;

void finishState(ZooArchiveSpec& s) {
    // The saved view: zoom step 0, turn 0, and the top-left corner (in world pixels of 64x32 tiles and 16 per
    // height step) of a 1280x720 view that has the map's middle tile at its centre.
    const testkit::ZooTileSpec& middle = s.tiles[size_t(s.height / 2) * s.width + s.width / 2];
    s.savedView = {0, 0, int32_t(32 * s.width - 608), int32_t(-360 - 16 * middle.height), 0};
    s.nameCounters = {{"samplebeast", 2}};
    // The books as the base game lays them out: a row of twelve months, a ring of twenty years and a total for
    // each of its money categories.
    s.booksMonths.assign(kBookCategories, {});
    s.booksTable.assign(kBookCategories, std::vector<int32_t>(20, 0));
    s.booksTotals.assign(kBookCategories, 0);
    s.statusValue = 50.0f;
    s.date = {2001, 1, 1, 0, 0, 0, 0, 0};
    s.cash = 75000.0f;
    s.clockDays = 1;
}

} // namespace

ZooArchiveSpec smallMap(uint32_t version) {
    const uint32_t n = 32;
    ZooArchiveSpec s;
    s.version = version;
    s.width = s.height = n;
    s.viewX = s.viewY = 16;
    Ground g(n, n);
    // A low hill in the north-west, a pond in the north-east, a raised rock shelf (cliffs) in the south-west.
    auto vertex = [](uint32_t x, uint32_t y) {
        int d = std::abs(int(x) - 8) + std::abs(int(y) - 8);
        int hill = std::max(0, 3 - d / 2);
        bool pond = x > 21 && x < 27 && y > 4 && y < 10;
        return 2 + hill - (pond ? 1 : 0);
    };
    auto lift = [](uint32_t x, uint32_t y) { return x >= 3 && x <= 8 && y >= 21 && y <= 26 ? 4 : 0; };
    g.fromVertices(vertex, lift);
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x) {
            uint8_t t = 0;
            if (x >= 21 && x <= 27 && y >= 4 && y <= 10)
                t = 2; // sand around the pond
            if (x >= 22 && x <= 26 && y >= 5 && y <= 9)
                t = 9;
            if (lift(x, y))
                t = 5;
            if (x >= 18 && x <= 27 && y >= 18 && y <= 27)
                t = 1; // the exhibit's savannah
            g.terrain[size_t(y) * n + x] = t;
        }
    s.tiles = g.tiles();

    uint32_t id = 1;
    for (uint32_t x = 0; x < n; ++x)
        s.entities.push_back(thing("paths", "paths", "sampleasphalt", x + 0.5, 15.5, id++));
    for (uint32_t y = 16; y < n; ++y)
        s.entities.push_back(thing("paths", "paths", "sampledirt", 15.5, y + 0.5, id++));
    // A walk along the exhibit's west fence, off the main road: guests watch the animals from it.
    for (uint32_t y = 16; y <= 27; ++y)
        s.entities.push_back(thing("paths", "paths", "sampledirt", 17.5, y + 0.5, id++));
    // The zoo gate at the road's west end, facing off the map: with no zoo wall all of the map is inside.
    s.entities.push_back(thing("building", "other", "zoogate", 0.5, 15.5, id++, 6, "Sample Gate"));
    // The fenced exhibit: one fence piece along each tile edge of its border, named by fence type and art
    // set; the west side's piece by the walk at row 20 is the exhibit's gate.
    for (uint32_t i = 18; i <= 27; ++i) {
        ZooEntitySpec north = thing("fences", "samplefence", "f", i + 0.5, 18.0, id++, 0);
        ZooEntitySpec south = thing("fences", "samplefence", "f", i + 0.5, 28.0, id++, 0);
        ZooEntitySpec west = thing("fences", "samplefence", i == 20 ? "g" : "f", 18.0, i + 0.5, id++, 2);
        ZooEntitySpec east = thing("fences", "samplefence", "f", 28.0, i + 0.5, id++, 2);
        for (ZooEntitySpec* f : {&north, &south, &west, &east}) {
            f->fenceA = 100;
            s.entities.push_back(*f);
        }
    }
    testkit::ZooHabitatSpec exhibit;
    exhibit.tileX = 18;
    exhibit.tileY = 18;
    exhibit.name = "Sample Exhibit";
    s.habitats.push_back(exhibit);

    s.entities.push_back(thing("building", "structures", "samplehut", 12.5, 13.5, id++, 4, "Sample Hut"));
    s.entities.push_back(thing("objects", "scenery", "samplefountain", 17.5, 14.5, id++, 0, "Fountain"));
    s.entities.push_back(thing("objects", "scenery", "samplefountain", 5.5, 5.5, id++, 6, "Fountain"));
    addRoadLamps(s, id, {{3.5, 14.5}, {8.5, 14.5}, {21.5, 14.5}, {26.5, 14.5}, {14.5, 19.5}, {14.5, 25.5}});
    // The units' types are named so that "animals/" or "staff/" + type + ".ai" is the sample's definition file.
    ZooEntitySpec male = thing("animals", "ambler/ambler", "m", 21.5, 21.5, id++, 1, "Rex");
    male.sex = "Male";
    ZooEntitySpec female = thing("animals", "ambler/ambler", "f", 24.5, 23.5, id++, 5, "Ria");
    female.sex = "Female";
    // Both well, fed and young enough to live on: happiness, hunger, health, energy; the timers of their checks
    // and the life left (stored as the bits of a float) as a running zoo saves them.
    for (ZooEntitySpec* animal : {&male, &female}) {
        animal->animalHead = {60, 20, 500, 80};
        animal->animalValues = {0, 0, 0, 12, 9, 15, 20, 0, 11, 0, 0, 7, 14, std::bit_cast<int32_t>(5000.0f), 2, 0};
    }
    ZooEntitySpec keeper = thing("keeper", "keeper/keeper", "f", 15.5, 20.5, id++, 3, "Kim");
    keeper.staffPairs = {{20, 20}}; // she tends the exhibit
    ZooEntitySpec woman = thing("guests", "woman", "guest", 10.5, 15.5, id++, 1, "Ada");
    ZooEntitySpec boy = thing("guests", "boy", "guest", 15.5, 25.5, id++, 2, "Ben");
    s.entities.insert(s.entities.end(), {male, female, keeper, woman, boy});
    finishState(s);
    return s;
}

ZooArchiveSpec largeMap(uint32_t version, uint32_t size) {
    ZooArchiveSpec s;
    s.version = version;
    s.width = s.height = size;
    s.viewX = s.viewY = int32_t(size / 2);
    Ground g(size, size);
    // Rolling ground from a few triangle waves; a river runs across the middle.
    auto wave = [](int v, int period) {
        int p = v % period;
        return std::min(p, period - p);
    };
    auto vertex = [&](uint32_t x, uint32_t y) {
        int hgt = (wave(int(x), 24) + wave(int(y), 18) + wave(int(x + 2 * y), 30)) / 3;
        return std::min(hgt, 8) + 1;
    };
    auto river = [&](uint32_t x, uint32_t y) { return std::abs(int(y) - int(size / 2) - wave(int(x), 20) / 2) < 2; };
    g.fromVertices(vertex, [](uint32_t, uint32_t) { return 0; });
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const auto& c = g.at(x, y);
            int32_t low = *std::min_element(c.begin(), c.end());
            uint8_t t = static_cast<uint8_t>((x / 16 + y / 16) % 5); // patches of grass, savannah, sand, dirt, forest
            if (river(x, y))
                t = 9;
            else if (low >= 7)
                t = 8;
            g.terrain[size_t(y) * size + x] = t;
        }
    s.tiles = g.tiles();
    uint32_t id = 1;
    for (uint32_t x = 0; x + 4 < size; ++x)
        s.entities.push_back(thing("paths", "paths", "sampleasphalt", x + 0.5, 8.5, id++));
    s.entities.push_back(thing("building", "other", "zoogate", 0.5, 8.5, id++, 6, "Sample Gate"));
    for (uint32_t i = 0; i < size; i += 8)
        s.entities.push_back(thing("objects", "scenery", "samplefountain", (i * 7) % size + 0.5, (i * 13) % size + 0.5,
                                   id++, uint8_t(i % 8), "Fountain"));
    std::vector<std::pair<double, double>> lamps;
    for (uint32_t x = 3; x + 4 < size; x += 6)
        lamps.push_back({x + 0.5, 7.5});
    addRoadLamps(s, id, lamps);
    finishState(s);
    return s;
}

ZooArchiveSpec marineTemplate(uint32_t version) {
    const uint32_t n = 16;
    ZooArchiveSpec s;
    s.version = version;
    s.width = s.height = n;
    s.viewX = s.viewY = int32_t(n / 2);
    Ground g(n, n);
    // A sandy shore with a bay of water in its middle: a blank marine map that an export fills with a zoo.
    g.fromVertices([](uint32_t, uint32_t) { return 1; }, [](uint32_t, uint32_t) { return 0; });
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x)
            g.terrain[size_t(y) * n + x] = x >= 5 && x <= 10 && y >= 5 && y <= 10 ? 9 : 2;
    s.tiles = g.tiles();
    uint32_t id = 1;
    for (uint32_t x = 0; x < n; ++x)
        s.entities.push_back(thing("paths", "paths", "sampleasphalt", x + 0.5, 2.5, id++));
    s.entities.push_back(thing("building", "other", "zoogate", 0.5, 2.5, id++, 6, "Sample Gate"));
    finishState(s);
    s.nameCounters = {{"guests", 0}};
    return s;
}

void addMaps(SampleGameBuilder& b) {
    for (uint32_t version : kx1::sample::kSampleMapVersions) {
        std::string suffix = version == 106 ? "" : "_v" + std::to_string(version);
        b.addToArchive("maps.kxd", "maps/samplesmall" + suffix + ".zoo",
                       kx1::testkit::zooFile(kx1::sample::smallMap(version)));
        if (version == 106 || version == 82)
            b.addToArchive("maps.kxd", "maps/samplelarge" + suffix + ".zoo",
                           kx1::testkit::zooFile(kx1::sample::largeMap(version)));
    }
    b.addToArchive("maps.kxd", kMarineTemplate, kx1::testkit::zooFile(marineTemplate(106)));
}

} // namespace kx1::sample
