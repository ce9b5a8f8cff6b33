// The definitions of the sample's path types, and the small map's design file: the map as the game lays it out from the
// archive, with its fenced pen a finished exhibit (its own id, its name, its gate), so that a freeform game on the map
// starts with an exhibit that keepers serve and guests visit.

#include "SampleGameParts.h"
#include "SampleMaps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kx1::sample {

namespace {

// Little-endian values, strings as a u32 byte count and their bytes.
struct Bytes {
    std::string out;
    void u8(uint8_t v) { out.push_back(char(v)); }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(uint8_t(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void i16(int16_t v) {
        u8(uint8_t(uint16_t(v)));
        u8(uint8_t(uint16_t(v) >> 8));
    }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            u8(uint8_t(bits >> (8 * i)));
    }
    void string(const std::string& s) {
        u32(uint32_t(s.size()));
        out += s;
    }
};

int roundHalfAway(double v) {
    return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

struct Pen {
    int32_t id;
    std::string name;
    int x0, y0, x1, y1; // its tiles, inclusive
};

// The map body of a map in the base game's format as map loading builds the world from it, and the exhibits
// given as finished ones. Classes that map loading does not place as objects, and objects of types without art
// (`drawn` names those with art), are left out, as map loading leaves them out.
std::string designFile(const testkit::ZooArchiveSpec& map, const std::string& name, const std::vector<Pen>& pens,
                       const std::set<std::string>& drawn, const std::map<std::string, float>& prices) {
    Bytes b;
    b.out = "S1MP";
    b.u32(29);
    b.string(name);
    b.i32(int32_t(map.width));
    b.i32(int32_t(map.height));
    for (const testkit::ZooTileSpec& t : map.tiles) {
        const int base = t.slope & 3;
        b.i32(t.height);
        b.i32(t.height);
        b.i32(t.height + (t.slope >> 6) - base);
        b.i32(t.height + ((t.slope >> 4) & 3) - base);
        b.i32(t.height + ((t.slope >> 2) & 3) - base);
        b.u8(t.terrain);
        b.u8(t.edges);
        b.u8(14);
    }
    std::vector<std::string> pathNames;
    std::vector<int16_t> grid(map.tiles.size(), -1);
    for (const testkit::ZooEntitySpec& e : map.entities) {
        const int x = int(std::floor(e.x / 64.0)), y = int(std::floor(e.y / 64.0));
        if (e.className != "paths" || x < 0 || y < 0 || x >= int(map.width) || y >= int(map.height))
            continue;
        auto it = std::find(pathNames.begin(), pathNames.end(), e.itemName);
        if (it == pathNames.end())
            it = pathNames.insert(pathNames.end(), e.itemName);
        grid[size_t(y) * map.width + size_t(x)] = int16_t(it - pathNames.begin());
    }
    b.u32(uint32_t(pathNames.size()));
    for (const std::string& p : pathNames)
        b.string(p);
    b.u32(uint32_t(grid.size()));
    for (int16_t g : grid)
        b.i16(g);
    b.u32(0); // walkways

    struct Piece {
        std::string type;
        bool gate;
        int32_t facing, tileX, tileY, id;
    };
    // Keyed as the fences key their edges: by side, then y, then x.
    std::map<std::tuple<uint8_t, int32_t, int32_t>, Piece> pieces;
    int32_t pieceId = 0;
    for (const testkit::ZooEntitySpec& e : map.entities) {
        if (e.className != "fences" && e.className != "tankwall")
            continue;
        const int facing = e.facing & 6;
        const double px = e.x / 64.0, py = e.y / 64.0;
        const int tx = int(std::floor(px)), ty = int(std::floor(py));
        const bool across = facing == 2 || facing == 6;
        const uint8_t side = across ? 0 : 1;
        const int32_t ex = across ? roundHalfAway(px) : tx, ey = across ? ty : roundHalfAway(py);
        pieces[{side, ey, ex}] = {e.typeName, e.itemName == "g", facing, tx, ty, pieceId++};
    }
    b.u32(uint32_t(pieces.size()));
    for (const auto& [key, p] : pieces) {
        b.u8(std::get<0>(key));
        b.i32(std::get<2>(key));
        b.i32(std::get<1>(key));
        b.string(p.type);
        b.u8(p.gate ? 1 : 0);
        for (int32_t v : {p.facing, p.tileX, p.tileY, p.id, -1, -1})
            b.i32(v);
        b.f32(-1); // full life
        b.i32(0);  // laid by the map
    }

    b.u32(uint32_t(pens.size()));
    int32_t lastId = 0;
    for (const Pen& pen : pens) {
        lastId = std::max(lastId, pen.id);
        b.i32(pen.id);
        b.string(pen.name);
        b.u8(0);                          // no tank
        b.u8(0);                          // no show tank
        b.u8(1);                          // enclosed
        for (int32_t v : {1, 0, 1, 0, 0}) // built on the first day; floor and ground at 0
            b.i32(v);
        b.f32(0);   // fill level
        b.i32(0);   // wall height
        b.u8(1);    // salt
        b.u8(1);    // filled
        b.f32(100); // purity
        b.f32(-1e9f);
        for (int i = 0; i < 7; ++i)
            b.f64(0);
        b.f64(-1.0); // never opened
        b.u32(uint32_t((pen.x1 - pen.x0 + 1) * (pen.y1 - pen.y0 + 1)));
        for (int x = pen.x0; x <= pen.x1; ++x)
            for (int y = pen.y0; y <= pen.y1; ++y) {
                b.i32(x);
                b.i32(y);
            }
        b.u32(0); // no ground kept under a tank floor
    }
    b.i32(pieceId);
    b.i32(lastId);
    b.i32(1);
    b.u32(0); // filters

    static const std::set<std::string> notObjects = {"paths", "ambient", "fences",    "tankwall", "filter",
                                                     "food",  "animals", "guests",    "staff",    "keeper",
                                                     "maint", "tour",    "helicopter"};
    std::vector<const testkit::ZooEntitySpec*> objects;
    for (const testkit::ZooEntitySpec& e : map.entities)
        if (!notObjects.count(e.className) && drawn.count(e.itemName))
            objects.push_back(&e);
    b.u32(uint32_t(objects.size()));
    for (const testkit::ZooEntitySpec* e : objects) {
        const float x = float(e->x) / 64.0f, y = float(e->y) / 64.0f;
        b.string(e->itemName);
        b.string("scenery/" + e->typeName + "/" + e->itemName + ".ai");
        b.string(e->typeName);
        b.string(e->className);
        b.i32(int32_t(std::floor(x)));
        b.i32(int32_t(std::floor(y)));
        b.f32(x);
        b.f32(y);
        b.u8(0); // not built by the player
        b.u8(0); // the type is not read again
        b.i32(int32_t(e->id));
        b.string(e->name);
        // A building that sells asks its type's default price, as one the player places does; the rest have none.
        const auto price = prices.find(e->itemName);
        b.f32(price != prices.end() ? price->second : -1.0f);
        b.f64(0);
        b.f64(0);
        b.i32(e->facing & 7);
        b.i32(0);                          // catalogue item
        b.i32(0);                          // name id
        b.i32(int32_t(std::lround(e->z))); // height in sixteenths of a step
        b.u32(0);                          // colours
        b.i32(0);
        b.i32(0);
        b.i32(0);
        b.u32(0);      // named values
        b.f64(-1e300); // placed before the game began
    }
    b.f32(0); // the objects' clock
    b.u32(0); // name counters

    // The view: a rotation of 4 is no turn, so the map keeps the view its own archive gives.
    b.i32(0);
    b.i32(0);
    b.f32(1);
    b.u32(4);
    b.string(""); // no shows
    return b.out;
}

} // namespace

void addDesigns(SampleGameBuilder& builder) {
    // The definitions of the path types that the maps lay; a design names every path type it uses.
    for (const char* path : {"sampleasphalt", "sampledirt"})
        builder.addToArchive("scenery.kxd", std::string("paths/") + path + ".ai", "[animations]\r\nidle=idle\r\n");
    builder.addToArchive("maps.kxd", "maps/samplesmall.kx1map",
                         designFile(smallMap(106), "Sample Meadow", {{1, "Sample Exhibit", 18, 18, 27, 27}},
                                    {"zoogate", "samplehut", "samplefountain", "lamp"},
                                    {{"samplehut", float(kSampleHutPrice)}}));
}

} // namespace kx1::sample
