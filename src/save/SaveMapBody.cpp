// The map body of saved zoos and map designs: tiles, path types and the path grid, walkways, fence pieces,
// exhibits, filters and placed objects, with the conversions of older stream versions.

#include "save/SaveMapBody.h"

#include "foundation/ResourceManager.h"
#include "save/SaveGame.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace kx1 {

namespace SaveGame {

namespace {

// Upper limit for the number of entries in each of the body's long lists; the saved ground tiles
// of an exhibit are checked against it by hand.
constexpr uint32_t kMany = 1000000;

std::string pathFile(const std::string& name) {
    return "paths/" + name + ".ai";
}

// Versions 12 and older called the plain path "road"; it became "path" where no road type exists.
std::string convertedPathName(const std::string& name, uint32_t version, const ResourceManager* resources) {
    // The old name stays when the loaded resources have a road definition. Without a resource
    // manager that cannot be known, so "road" turns into "path" then too.
    if (version <= 12 && name == "road" && !(resources && resources->exists(pathFile("road"))))
        return "path";
    return name;
}

// Used on heights taken from a stream, so that a damaged value cannot put ground, decks or walls
// outside the map's height range.
int32_t clampHeight(int32_t h) {
    return std::clamp(h, -WorldMap::maxHeightSteps, WorldMap::maxHeightSteps);
}

// Saved ground is stored as floats, and converting NaN, infinity or an oversized float to an
// integer is undefined. Non-finite values therefore become 0, the rest are clamped before the
// cast, and a fraction is cut towards zero: -1.5 gives -1.
int32_t heightOf(float h) {
    if (!std::isfinite(h))
        return 0;
    return int32_t(std::clamp(h, float(-WorldMap::maxHeightSteps), float(WorldMap::maxHeightSteps)));
}

// The type goes out as its name, because its index depends on the fence types loaded at the time;
// readPiece looks the name up again. An invalid index is written as an empty name. The edge comes
// first and is read by decodeMapBody, the rest by readPiece in this same order.
void writePiece(Writer& w, const Fences& fences, const Fences::Edge& edge, const Fences::Piece& p) {
    w.edge(edge);
    w.string(fences.validType(p.type) ? fences.types[size_t(p.type)].name : std::string());
    w.flag(p.isGate);
    for (int32_t v : {p.facing, p.tileX, p.tileY, p.id, p.tank, p.otherTank})
        w.i32(v);
    w.f32(p.life);
    w.i32(p.stroke);
}

// The order and width of the fields must match readExhibit, since nothing in the stream marks
// where a field begins. A new field needs a new stream version and a version test there.
void writeExhibit(Writer& w, const Fences::Exhibit& e) {
    w.i32(e.id);
    w.string(e.name);
    w.flag(e.isTank);
    w.flag(e.isShowTank);
    w.flag(e.enclosed);
    for (int32_t v : {e.builtDay, e.builtMonth, e.builtYear, e.floorHeight, e.groundHeight})
        w.i32(v);
    w.f32(e.fillLevel);
    w.i32(e.wallHeight);
    w.flag(e.salt);
    w.flag(e.filled);
    w.f32(e.purity);
    w.f32(e.waterSurface);
    for (double v : {e.monthIncome, e.lastMonthIncome, e.totalIncome, e.monthExpense, e.lastMonthExpense,
                     e.totalExpense, e.viewingDays})
        w.f64(v);
    // A NaN is stored as -1, which readExhibit turns back into NaN from version 2 on.
    w.f64(std::isnan(e.openedAt) ? -1.0 : e.openedAt);
    w.u32(uint32_t(e.tiles.size()));
    for (const auto& [x, y] : e.tiles) {
        w.i32(x);
        w.i32(y);
    }
    // The ground a tank's floor sank from, so that it can be put back.
    w.u32(uint32_t(e.savedTiles.size()));
    // Heights are whole numbers in the exhibit but floats in the stream; readExhibit brings them
    // back through heightOf.
    for (const auto& [at, t] : e.savedTiles) {
        w.i32(at.first);
        w.i32(at.second);
        w.f32(float(t.height));
        for (int c : t.corner)
            w.f32(float(c));
        w.u8(uint8_t(t.terrain));
    }
}

// Field order is shared with readFilter. The type name is read from version 9 on and the last
// three values from version 17 on, so they have to stay behind the older fields.
void writeFilter(Writer& w, const Fences::Filter& f) {
    for (int32_t v : {f.x, f.y, f.tank})
        w.i32(v);
    for (float v : {f.health, f.decayClock, f.cleanClock, f.facingX, f.facingY})
        w.f32(v);
    w.string(f.name);
    w.i32(f.placedMonth);
    w.f64(f.lastMonthUpkeep);
    w.f64(f.monthUpkeep);
    w.f64(f.totalUpkeep);
    w.string(f.type);
    w.f64(f.placedDay);
    w.f64(f.servicedDay);
    w.i32(f.monthNumber);
}

// The counterpart of readObject, field by field. The definition path and the whole tile position
// are written but skipped on reading, so they must keep their places in the record.
void writeObject(Writer& w, const PlacedObjects::Object& o) {
    w.string(o.typeName);
    w.string(o.definitionPath());
    w.string(o.subtype);
    w.string(o.entityClass);
    w.i32(int32_t(std::floor(o.x)));
    w.i32(int32_t(std::floor(o.y)));
    w.f32(o.x);
    w.f32(o.y);
    w.flag(o.playerBuilt);
    w.flag(false); // the type is taken from the loaded objects, not read again
    w.i32(o.id);
    w.string(o.displayName);
    w.f32(o.price);
    w.f64(o.income);
    w.f64(o.upkeepPaid);
    w.i32(o.facing);
    w.i32(o.itemId);
    w.i32(o.nameId);
    // Heights are stored in sixteenths, rounded to the nearest: 1.5 is written as 24, and
    // readObject divides by 16 to get 1.5 back.
    w.i32(int32_t(std::lround(double(o.height) * 16.0)));
    // readObject refuses a record with 8 or more colours, so only the first 7 choices are written.
    const size_t colours = std::min<size_t>(o.colorChoices.size(), 7);
    w.u32(uint32_t(colours));
    for (size_t i = 0; i < colours; ++i)
        w.i32(o.colorChoices[i]);
    w.i32(o.savedState);
    w.i32(int32_t(o.usersLastMonth));
    w.i32(o.usersTotal);
    w.u32(uint32_t(o.attributes.size()));
    for (const auto& [name, value] : o.attributes) {
        w.string(name);
        w.i32(value);
    }
    // These two close the record because readObject takes them only from versions 16 and 30 on;
    // older streams end after the attributes or after the first of them.
    w.f64(o.placedAt);
    w.i32(o.usersThisMonth);
}

// A piece stands on an edge of at least one map tile; any other edge has no tiles for it to stand between.
bool edgeOnMap(const Fences::Edge& e, int width, int height) {
    // Edges of side 1 lie along rows and have one line more than the map has rows; side 0 has one
    // line more in x. On a map 10 wide and 10 high, side 1 with y = 10 is the border and passes,
    // while side 1 with x = 10 does not.
    if (e.side == 1)
        return e.x >= 0 && e.x < width && e.y >= 0 && e.y <= height;
    return e.side == 0 && e.x >= 0 && e.x <= width && e.y >= 0 && e.y < height;
}

// Reads what follows the edge in a piece record and puts the piece into the body. The result is
// false for a failed read or an unknown fence type, and true for a piece that is dropped because
// its edge is off the map.
bool readPiece(Reader& r, const Fences& fences, const Fences::Edge& edge, uint32_t version, MapBody& body) {
    Fences::Piece p;
    const std::string type = r.string();
    bool gate = false;
    r.flag(gate);
    p.isGate = gate;
    for (int* v : {&p.facing, &p.tileX, &p.tileY, &p.id, &p.tank, &p.otherTank})
        *v = r.i32();
    r.f32(p.life);
    // Older streams have no stroke, so the piece keeps its default.
    if (version >= 4)
        p.stroke = r.i32();
    if (r.failed)
        return false;
    p.type = fences.typeIndex(type);
    if (p.type < 0) {
        r.missing("fences/" + type + ".ai");
        return false;
    }
    // The test waits until the whole record is read; leaving earlier would make the next piece
    // start in the middle of this one.
    if (!edgeOnMap(edge, body.width, body.height))
        return true;
    // Only the even facings 0, 2, 4 and 6 remain: a stored 5 becomes 4.
    p.facing &= 6;
    // If an edge occurs twice in the stream, the later piece replaces the earlier one.
    body.pieces[edge] = p;
    return true;
}

// Reads in the order of writeExhibit. What an older version lacks keeps its default, and tiles
// outside the map are read but not kept. A failure shows only in r.failed, which the caller must
// test before it uses the exhibit.
void readExhibit(Reader& r, Fences::Exhibit& e, uint32_t version, int width, int height) {
    e.id = r.i32();
    e.name = r.string();
    r.flag(e.isTank);
    r.flag(e.isShowTank);
    r.flag(e.enclosed);
    for (int* v : {&e.builtDay, &e.builtMonth, &e.builtYear, &e.floorHeight, &e.groundHeight})
        *v = r.i32();
    r.f32(e.fillLevel);
    // In version 4 a wall top of 5 over ground at 2 gives (5 - 2) * 2 = 6, and an enclosed exhibit
    // then gets (6 + 1) / 2 = 3. The steps use 64 bits because extreme stored values would
    // overflow an int.
    int32_t wall = r.i32();
    // Versions 4 and older stored the wall's top, and up to version 6 the walls counted in whole steps.
    if (version <= 4)
        wall = int32_t(std::clamp<int64_t>((int64_t(wall) - e.groundHeight) * 2, INT_MIN, INT_MAX));
    // Halving rounds up, so 3 becomes 2, and an enclosed exhibit ends with a wall of at least 1.
    if (version <= 6 && e.enclosed)
        wall = std::max<int32_t>(1, int32_t((int64_t(wall) + 1) / 2));
    // Clamping comes after the conversions, which need the wall and ground heights as they were
    // stored.
    e.wallHeight = clampHeight(wall);
    e.floorHeight = clampHeight(e.floorHeight);
    e.groundHeight = clampHeight(e.groundHeight);
    r.flag(e.salt);
    r.flag(e.filled);
    r.f32(e.purity);
    r.f32(e.waterSurface);
    if (version >= 2) {
        for (double* v : {&e.monthIncome, &e.lastMonthIncome, &e.totalIncome, &e.monthExpense, &e.lastMonthExpense,
                          &e.totalExpense, &e.viewingDays, &e.openedAt})
            *v = r.f64();
        if (e.openedAt == -1.0)
            e.openedAt = std::numeric_limits<double>::quiet_NaN();
    }
    // A region that map loading made and nothing finished keeps its negative id.
    e.provisional = e.id < 0;
    const uint32_t tiles = r.count(kMany, 1);
    for (uint32_t i = 0; i < tiles && !r.failed; ++i) {
        const int32_t x = r.i32(), y = r.i32();
        if (!r.failed && x >= 0 && y >= 0 && x < width && y < height)
            e.tiles.insert({x, y});
    }
    if (version >= 8) {
        // A cell takes more than one byte, so a count above the bytes left cannot be genuine and
        // fails the read before the loop starts.
        const uint32_t cells = r.u32();
        if (r.failed || cells > kMany || cells > r.remaining()) {
            r.failed = true;
            return;
        }
        for (uint32_t i = 0; i < cells && !r.failed; ++i) {
            const int32_t x = r.i32(), y = r.i32();
            Fences::SavedTile t;
            t.height = heightOf(r.f32());
            for (int& c : t.corner)
                c = heightOf(r.f32());
            t.terrain = r.u8();
            if (!r.failed && x >= 0 && y >= 0 && x < width && y < height)
                e.savedTiles[{x, y}] = t;
        }
    }
}

void readFilter(Reader& r, Fences::Filter& f, uint32_t version) {
    for (int* v : {&f.x, &f.y, &f.tank})
        *v = r.i32();
    for (float* v : {&f.health, &f.decayClock, &f.cleanClock, &f.facingX, &f.facingY})
        *v = r.f32();
    f.name = r.string();
    f.placedMonth = r.i32();
    r.f64(f.lastMonthUpkeep);
    r.f64(f.monthUpkeep);
    r.f64(f.totalUpkeep);
    // Filters of version 8 and older carry no type and take this one; decodeMapBody then requires
    // its file like that of a stored type.
    f.type = version >= 9 ? r.string() : std::string("scenery/other/filter1.ai");
    if (version >= 17) {
        r.f64(f.placedDay);
        r.f64(f.servicedDay);
        f.monthNumber = r.i32();
    } else {
        // Versions before 17 have no such days; the huge negative value places both long before
        // any day of the game.
        f.placedDay = f.servicedDay = -1e300;
    }
}

// Reads one record of writeObject without looking up its type. `reload` is handed back so that
// decodeMapBody can load the type a second time. False means the reader failed and the object must
// not be used.
bool readObject(Reader& r, PlacedObjects::Object& o, bool& reload, uint32_t version) {
    o.typeName = r.string();
    r.string(); // the definition file is picked again
    o.subtype = r.string();
    o.entityClass = r.string();
    // The whole tile position is passed over; the exact one follows.
    r.i32();
    r.i32();
    r.f32(o.x);
    r.f32(o.y);
    r.flag(o.playerBuilt);
    r.flag(reload);
    o.id = r.i32();
    o.displayName = r.string();
    // The label is not in the stream and starts out as the display name.
    o.label = o.displayName;
    r.f32(o.price);
    r.f64(o.income);
    r.f64(o.upkeepPaid);
    // Keeps the facing within 0 to 7: a stored 9 becomes 1.
    o.facing = r.i32() & 7;
    if (version >= 2) {
        o.itemId = r.i32();
        o.nameId = r.i32();
        o.height = float(r.i32()) / 16.0f;
        const uint32_t colours = r.u32();
        if (r.failed || colours >= 8) {
            r.failed = true;
            return false;
        }
        o.colorChoices.clear();
        for (uint32_t i = 0; i < colours; ++i)
            o.colorChoices.push_back(r.i32());
        o.savedState = r.i32();
    }
    if (version >= 3) {
        o.usersLastMonth = r.u32();
        o.usersTotal = r.i32();
    }
    const uint32_t named = r.count(kMany, 1);
    for (uint32_t i = 0; i < named && !r.failed; ++i) {
        std::string name = r.string();
        const int32_t value = r.i32();
        // A name that occurs twice keeps its last value.
        if (!r.failed)
            o.attributes[name] = value;
    }
    if (version >= 16)
        r.f64(o.placedAt);
    if (version >= 30)
        o.usersThisMonth = r.i32();
    return !r.failed;
}

} // namespace

// Appends to `out`, so a caller can put its own header in front, as mapDesignBytes does. The
// version is not part of the body: the caller has to store it, because decodeMapBody needs it to
// know which fields are there.
void writeMapBody(std::vector<uint8_t>& out, const World& world) {
    Writer w;
    const WorldMap& m = world.map;
    w.i32(m.width);
    w.i32(m.height);
    // Row by row, each tile takes 4 bytes of height, 16 of corners and 3 single bytes, which makes
    // the 23 that decodeMapBody reckons with.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const WorldMap::Tile& t = m.rows[size_t(y)][size_t(x)];
            w.i32(t.height);
            for (int32_t c : t.corner)
                w.i32(c);
            w.u8(t.terrain);
            w.u8(t.edges);
            w.u8(t.cliffTerrain);
        }
    w.u32(uint32_t(m.pathNames.size()));
    for (const std::string& name : m.pathNames)
        w.string(name);
    // The grid is written with exactly width times height entries, since decodeMapBody refuses any
    // other count. Cells that the path grid does not reach are filled with -1, meaning no path.
    const size_t tiles = size_t(m.width) * size_t(m.height);
    w.u32(uint32_t(tiles));
    for (size_t i = 0; i < tiles; ++i)
        w.i16(i < m.pathGrid.size() ? m.pathGrid[i] : int16_t(-1));

    w.u32(uint32_t(world.walkways.size()));
    for (const auto& [at, deck] : world.walkways) {
        w.i32(at.first);
        w.i32(at.second);
        w.string(deck.name);
        for (int32_t c : deck.corner)
            w.i32(c);
    }

    const Fences& fences = world.fences;
    w.u32(uint32_t(fences.pieces.size()));
    for (const auto& [edge, piece] : fences.pieces)
        writePiece(w, fences, edge, piece);
    w.u32(uint32_t(fences.exhibits.size()));
    for (const Fences::Exhibit& e : fences.exhibits)
        writeExhibit(w, e);
    w.i32(fences.nextPieceId);
    w.i32(fences.lastExhibitId);
    w.i32(fences.nextExhibitNumber);
    w.u32(uint32_t(fences.filters.size()));
    for (const Fences::Filter& f : fences.filters)
        writeFilter(w, f);

    w.u32(uint32_t(world.objects.objects.size()));
    for (const PlacedObjects::Object& o : world.objects.objects)
        writeObject(w, o);
    // The clock and the name counts go out as floats; a count above 16777216 may come back
    // rounded.
    w.f32(float(world.objects.clock));
    w.u32(uint32_t(world.objects.nameCounts.size()));
    for (const auto& [name, count] : world.objects.nameCounts) {
        w.string(name);
        w.f32(float(count));
    }
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
}

// Reads the parts in the order of writeMapBody, each checked before the next relies on it: size,
// tiles, paths, walkways, fences, exhibits, filters, objects. On false the body may be half filled
// and must not be exchanged with the world.
bool decodeMapBody(Reader& r, World& world, uint32_t version, MapBody& body) {
    const ResourceManager* resources = world.resources;
    const int32_t width = r.i32(), height = r.i32();
    if (r.failed || width < 1 || height < 1 || width > WorldMap::maxSize || height > WorldMap::maxSize) {
        r.failed = true;
        return false;
    }
    // Every tile record is 23 bytes: a body too short for its tiles is refused before the map is copied.
    if (uint64_t(width) * uint64_t(height) * 23 > r.remaining()) {
        r.failed = true;
        return false;
    }
    WorldMap& m = body.map;
    // Starting from a copy keeps those map fields that the stream does not carry. A different size
    // needs fresh rows first, because the loop below indexes them by the stream's width and
    // height.
    m = world.map;
    if (width != m.width || height != m.height)
        m.makeBlank(width, height, 0);
    // The height range is gathered anew from the clamped corners; a tile's own height does not
    // count towards it.
    m.minHeight = INT_MAX;
    m.maxHeight = INT_MIN;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            WorldMap::Tile& t = m.rows[size_t(y)][size_t(x)];
            t.height = clampHeight(r.i32());
            for (int32_t& c : t.corner) {
                c = clampHeight(r.i32());
                m.minHeight = std::min(m.minHeight, c);
                m.maxHeight = std::max(m.maxHeight, c);
            }
            t.terrain = r.u8();
            t.edges = r.u8();
            t.cliffTerrain = r.u8();
        }

    // Grid cells name their path type by a signed 16-bit index, which ends at 32767, so more than
    // 32768 types could not be used.
    const uint32_t types = r.count(32768, 4);
    if (r.failed)
        return false;
    m.pathNames.assign(types, std::string());
    for (uint32_t i = 0; i < types && !r.failed; ++i)
        m.pathNames[i] = convertedPathName(r.string(), version, resources);
    const uint32_t cells = r.count(262144, 2);
    if (r.failed || cells != uint32_t(width) * uint32_t(height)) {
        r.failed = true;
        return false;
    }
    m.pathGrid.assign(cells, -1);
    // Only path types that some cell uses must have their file. A name that is merely listed does
    // not cause the body to be refused.
    std::vector<bool> used(types, false);
    for (uint32_t i = 0; i < cells && !r.failed; ++i) {
        const int16_t index = r.i16();
        // -1 stands for a cell without a path; any other index must point into the list just read.
        if (index < -1 || index >= int32_t(types)) {
            r.failed = true;
            return false;
        }
        m.pathGrid[i] = index;
        if (index >= 0)
            used[size_t(index)] = true;
    }
    for (uint32_t i = 0; i < types && !r.failed; ++i)
        if (used[i])
            r.require(resources, pathFile(m.pathNames[i]));
    if (r.failed)
        return false;
    m.touch();

    const uint32_t decks = r.count(kMany, 1);
    for (uint32_t i = 0; i < decks && !r.failed; ++i) {
        const int32_t x = r.i32(), y = r.i32();
        PathTile deck;
        deck.name = convertedPathName(r.string(), version, resources);
        for (int32_t& c : deck.corner)
            c = clampHeight(r.i32());
        // The path file is required before the position is looked at, so a deck outside the map
        // still needs its file, though the deck itself is dropped.
        if (!r.failed && r.require(resources, pathFile(deck.name)) && x >= 0 && y >= 0 && x < width && y < height)
            body.walkways[{x, y}] = deck;
    }

    const Fences& fences = world.fences;
    body.width = width;
    body.height = height;
    // The grid is not in the stream: the world's own is taken over when it fits the new size,
    // otherwise every cell is set to 1.
    body.insideGrid = fences.insideGrid;
    if (body.insideGrid.size() != size_t(width) * size_t(height))
        body.insideGrid.assign(size_t(width) * size_t(height), 1);
    const uint32_t pieces = r.count(kMany, 1);
    for (uint32_t i = 0; i < pieces && !r.failed; ++i) {
        const Fences::Edge edge = r.edge();
        readPiece(r, fences, edge, version, body);
    }
    // The second pieces that the scenario's map put on edges: one stays only where the body has a piece too, so
    // that a wall the player took away does not come back with the map.
    for (const auto& [edge, piece] : fences.stackedPieces)
        if (body.pieces.count(edge))
            body.stackedPieces.emplace(edge, piece);

    const uint32_t exhibits = r.count(kMany, 1);
    for (uint32_t i = 0; i < exhibits && !r.failed; ++i) {
        Fences::Exhibit e;
        readExhibit(r, e, version, width, height);
        if (!r.failed)
            body.exhibits.push_back(std::move(e));
    }

    body.nextPieceId = r.i32();
    body.lastExhibitId = r.i32();
    body.nextExhibitNumber = r.i32();
    const uint32_t filters = r.count(kMany, 1);
    for (uint32_t i = 0; i < filters && !r.failed; ++i) {
        Fences::Filter f;
        readFilter(r, f, version);
        // As with walkways, the type's file is required first, and a filter outside the map is
        // then left out.
        if (!r.failed && r.require(resources, f.type) && f.x >= 0 && f.y >= 0 && f.x < width && f.y < height)
            body.filters.push_back(std::move(f));
    }

    PlacedObjects& objects = world.objects;
    const uint32_t count = r.count(kMany, 1);
    for (uint32_t i = 0; i < count && !r.failed; ++i) {
        PlacedObjects::Object o;
        bool reload = false;
        if (!readObject(r, o, reload, version))
            break;
        // Positions no map archive can hold (beyond 2^25 tiles) would overflow the index's tile arithmetic.
        auto usable = [](float v) { return std::isfinite(v) && std::fabs(v) <= 33554432.0f; };
        // Such an object is left out on its own; its record is fully read, so the next one starts
        // at the right place.
        if (!usable(o.x) || !usable(o.y) || !usable(o.height))
            continue;
        objects.resolveTypeFile(o);
        // The choices are copied before the type is loaded and set again one by one afterwards, as
        // loading works on the same object. Negative entries are not set.
        const std::vector<int> colours = o.colorChoices;
        // The type's art comes from the cache that the map's own objects filled.
        o.idleArt = objects.art(o.definitionPath());
        if (!o.idleArt) {
            r.missing(o.definitionPath());
            break;
        }
        objects.loadType(o);
        for (size_t slot = 0; slot < colours.size(); ++slot)
            if (colours[slot] >= 0)
                objects.setColor(o, int(slot), colours[slot]);
        // writeObject stores this flag as false, so the second load happens only for streams that
        // have it set.
        if (reload)
            objects.loadType(o);
        body.objects.push_back(std::move(o));
    }
    // New objects take ids above every restored one.
    int next = 1;
    // Restored ids 3 and 9 give 10, and the world's own next id wins if it is higher. An id of
    // INT_MAX stays as it is, because adding 1 would overflow.
    for (const PlacedObjects::Object& o : body.objects)
        if (o.id >= next)
            next = o.id == INT_MAX ? INT_MAX : o.id + 1;
    body.nextObjectId = std::max(objects.nextId, next);

    body.objectClock = double(r.f32());
    const uint32_t named = r.count(kMany, 1);
    for (uint32_t i = 0; i < named && !r.failed; ++i) {
        std::string name = r.string();
        const float value = r.f32();
        // 2147483520 is the largest float below 2 to the power of 31. INT_MAX itself would round
        // up to that power as a float and no longer fit an int. Counts that are not finite are
        // skipped.
        if (!r.failed && std::isfinite(value))
            body.nameCounts[name] = int(std::clamp(value, float(INT_MIN), 2147483520.0f));
    }
    return !r.failed;
}

// Each part is swapped, so no content is copied or lost and a second call undoes the first. Fence
// buildings are not touched here: callers run syncFenceBuildings after every exchange, including
// the one that goes back.
void exchangeMapBody(MapBody& body, World& world) {
    std::swap(world.map, body.map);
    std::swap(world.walkways, body.walkways);
    Fences& fences = world.fences;
    std::swap(fences.width, body.width);
    std::swap(fences.height, body.height);
    std::swap(fences.insideGrid, body.insideGrid);
    // Both pointers must name the world's map, which keeps its address while its contents are
    // swapped; pointing into the body would leave them dangling once it is gone.
    fences.map = &world.map;
    fences.loadedMap = &world.map;
    // The kept tank views and portals belong to the pieces and tanks that were there.
    fences.releaseTankViews();
    fences.portalCache.clear();
    std::swap(fences.pieces, body.pieces);
    std::swap(fences.stackedPieces, body.stackedPieces);
    std::swap(fences.exhibits, body.exhibits);
    std::swap(fences.nextPieceId, body.nextPieceId);
    std::swap(fences.lastExhibitId, body.lastExhibitId);
    std::swap(fences.nextExhibitNumber, body.nextExhibitNumber);
    std::swap(fences.filters, body.filters);
    PlacedObjects& objects = world.objects;
    std::swap(objects.objects, body.objects);
    std::swap(objects.nextId, body.nextObjectId);
    std::swap(objects.clock, body.objectClock);
    std::swap(objects.nameCounts, body.nameCounts);
}

// Decodes into a local body and exchanges it only on success, so the world's former contents are
// released with that body on return. The reader is left behind the map body for the caller to go
// on with.
bool readMapBody(Reader& r, World& world, uint32_t version) {
    MapBody body;
    if (!decodeMapBody(r, world, version, body))
        return false;
    exchangeMapBody(body, world);
    world.syncFenceBuildings();
    return true;
}

} // namespace SaveGame

} // namespace kx1
