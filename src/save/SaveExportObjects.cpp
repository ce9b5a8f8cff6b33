// The export's records of things on the ground: placed objects with the building sections and rubble lists,
// paths, fences and tank walls, water filters and the piles of food, dung and litter.

#include "foundation/ItemCatalog.h"
#include "save/SaveExport.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace kx1 {

namespace SaveGame {

namespace {

using Entity = ZooReader::Entity;

// Written as a building's price when the object's own is negative.
constexpr float kDefaultBuildingValue = 29.0f;

// Reads four bytes, lowest first: 10 27 00 00 in hex gives 10000. It does not check the range, so
// the caller must know that at + 4 bytes exist.
uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(bytes[at + size_t(i)]) << (8 * i);
    return v;
}

// Copies the bits instead of converting the number; the range rule of wordAt holds here too.
float floatAt(const std::vector<uint8_t>& bytes, size_t at) {
    const uint32_t bits = wordAt(bytes, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Writes a field only where the section is long enough for it.
void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    if (at + 4 > bytes.size())
        return;
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void putFloat(std::vector<uint8_t>& bytes, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put32(bytes, at, bits);
}

void put64(std::vector<uint8_t>& bytes, size_t at, uint64_t v) {
    // Tests all eight bytes at once, so that a short section does not get the lower half alone.
    if (at + 8 > bytes.size())
        return;
    put32(bytes, at, uint32_t(v));
    put32(bytes, at + 4, uint32_t(v >> 32));
}

// Negative values, NaN and infinity become 0.
float atLeastZero(double v) {
    return std::isfinite(v) && v > 0 ? float(v) : 0.0f;
}

// The first day of the export's month as ticks: the build day of an object that keeps none.
uint64_t monthStartTicks(const Export& ex) {
    return uint64_t(daysSince1601(ex.date.year, ex.date.month, 1)) * kTicksPerDay;
}

// Step 12: the building section of an object, from the taken-over entity's when it carries one.
bool buildingSection(Export& ex, const PlacedObjects::Object& o, const Entity& e, bool takenOver,
                     std::vector<uint8_t>& section) {
    const uint32_t v = ex.model.version;
    section.clear();
    // The section is the payload from placementEnd to its end. An end of 0 or one past the payload
    // gives none, and a blank section is made below.
    if (takenOver && e.className == "building" && e.placementEnd != 0 && e.placementEnd < e.payload.size())
        section.assign(e.payload.begin() + std::ptrdiff_t(e.placementEnd), e.payload.end());
    if (section.empty())
        section.assign(v <= 73 ? 52 : v == 74 ? 56 : 60, 0);
    // The occupant count is checked in 64 bits, so that no count wraps past the section's end.
    const uint64_t occupants = section.size() >= 20 ? wordAt(section, 16) : 0;
    // Occupants take 8 bytes each from byte 20 on. In a section of 60 bytes 5 fit exactly, and 6
    // would need 68 and fail the export.
    if (section.size() < 48 || 20 + 8 * occupants > uint64_t(section.size()))
        return ex.fail("A building occupancy record is invalid.");
    // Read before the new time overwrites the same bytes; the sum below needs the old one.
    const float oldTime = floatAt(section, 8);
    // With the occupants cut out, the fields behind them move to the fixed offsets used below, so
    // this must come before any access from byte 20 on.
    section.erase(section.begin() + 20, section.begin() + 20 + std::ptrdiff_t(8 * occupants));
    // The cut can leave fewer than 32 bytes: 48 with 3 occupants leave 24. The old sum then counts
    // as 0.
    const float oldSum = section.size() >= 32 ? floatAt(section, 28) : 0.0f;

    const float time = atLeastZero(o.income);
    put32(section, 0, 0);
    put32(section, 4, uint32_t(o.savedState));
    putFloat(section, 8, time);
    putFloat(section, 12, o.price < 0 ? kDefaultBuildingValue : o.price);
    // The count must be 0 to agree with the occupants removed above. Bytes that get no write here,
    // such as 24 to 27, keep what the section held.
    put32(section, 16, 0);
    put32(section, 20, uint32_t(std::max(o.usersTotal, 0)));
    // Adds to the stored sum just what came in since the base archive: a sum of 500 with a time
    // that went from 100 to 120 gives 520.
    putFloat(section, 28, atLeastZero(double(oldSum) + double(time) - double(oldTime)));
    put32(section, 32, o.usersLastMonth);
    put32(section, 36, uint32_t(o.usersThisMonth));
    // A placedAt at or below -1e299 marks an object without a build day.
    put64(section, 40, o.placedAt > -1e299 ? dayTicks(o.placedAt) : monthStartTicks(ex));
    putFloat(section, 48, atLeastZero(o.upkeepPaid));
    return true;
}

} // namespace

bool exportObjects(Export& ex) {
    World& world = ex.world;
    // Names of base records that were not decoded and carry no payload. Objects with the same
    // class, type and name are left out below.
    std::set<std::tuple<std::string, std::string, std::string>> unplaced;
    for (const Entity& e : ex.base)
        if (!e.decoded && e.payload.empty())
            unplaced.insert({e.className, e.typeName, e.itemName});
    const ItemCatalog* catalog = ItemCatalog::instance();
    for (const PlacedObjects::Object& o : world.objects.objects) {
        if (o.hidden)
            continue;
        const std::string definition = o.definitionPath();
        // Either resource is enough for the object to be exported; with neither it is skipped
        // without an error, and its id stays out of objectIds.
        if (!ex.available(definition) && !ex.available("objects/" + o.typeName + "/idle/idle.ani"))
            continue;
        // There may be no catalog; the class of the object then decides alone.
        const ItemCatalog::Item* item = catalog ? catalog->find(definition) : nullptr;
        const bool building = o.entityClass == "building" || (item && item->category == "building");
        // Rubble: taken over from a loaded zoo, or a piece that a wrecked building left.
        const bool rubble = !building && (o.entityClass == "rubble" || !o.entityList.empty() || o.entityWord != 0 ||
                                          world.wrecks.count(o.id) > 0);
        const std::string cls = building ? "building" : rubble ? "rubble" : o.entityClass;
        // A building keeps the folder of its definition as its type, which is where loading the map finds it.
        const std::string type = building && !o.subtype.empty()               ? o.subtype
                                 : building                                   ? std::string("building")
                                 : item && !item->category.empty() && !rubble ? item->category
                                                                              : o.subtype;
        if (unplaced.count({cls, type, o.typeName}))
            continue;
        bool takenOver = false;
        // Sets takenOver when a base entity is the starting point. The assignments below then
        // replace its fields, and what they leave alone is kept.
        Entity e = ex.startEntity(cls, o.id, takenOver);
        e.className = cls;
        e.typeName = type;
        e.itemName = o.typeName;
        if (rubble) {
            e.rubbleWord = o.entityWord;
            e.rubbleList = o.entityList;
        }
        if (!ex.unitId(o.id, takenOver, e.id))
            return false;
        // Rubble lists name objects by world id, and a piece may name one that is exported later.
        // So all ids are collected here first and translated in a second pass.
        ex.objectIds[o.id] = e.id;
        e.name = o.displayName.empty() ? o.label : o.displayName;
        ex.place(e, o.x, o.y);
        e.facing = uint8_t(o.facing);
        // Without colour choices, or up to version 66, the extra placement bytes stay as
        // startEntity gave them.
        if (!o.colorChoices.empty() && ex.model.version > 66) {
            e.placementExtra.clear();
            for (int c : o.colorChoices)
                e.placementExtra.push_back(uint8_t(c));
        }
        // The object's payload may still hold the old section; the new one goes into the tail.
        if (building && !buildingSection(ex, o, e, takenOver, e.tail))
            return false;
        ex.model.entities.push_back(std::move(e));
    }
    // Step 13: the covered objects named by their exported ids; objects left out are dropped.
    for (Entity& e : ex.model.entities) {
        if (e.className != "rubble")
            continue;
        // Rebuilt in its old order, so the list may end up shorter or empty.
        std::vector<int32_t> kept;
        for (int32_t id : e.rubbleList)
            if (auto it = ex.objectIds.find(id); it != ex.objectIds.end())
                kept.push_back(int32_t(it->second));
        e.rubbleList = std::move(kept);
    }
    return true;
}

bool exportPaths(Export& ex) {
    const WorldMap& map = ex.world.map;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const int index = map.pathAt(x, y);
            // Tiles without a path, and indexes outside the name table, give no record.
            if (index < 0 || size_t(index) >= map.pathNames.size())
                continue;
            std::string name = map.pathNames[size_t(index)];
            // A path type that the base game lacks becomes the plain path, so the tile does not
            // lose its path.
            if (!ex.available("paths/" + name + ".ai"))
                name = "path";
            Entity e;
            e.decoded = true;
            e.className = "paths";
            e.typeName = "paths";
            e.itemName = name;
            // The half steps put the record in the middle of its tile.
            ex.place(e, x + 0.5, y + 0.5);
            if (!ex.recordId(e, e.id))
                return false;
            ex.model.entities.push_back(std::move(e));
        }
    return true;
}

namespace {

// A fence piece with its sort key. It points into the maps of Fences, which must not change while
// the list is in use.
struct ListedPiece {
    Fences::Edge edge;
    const Fences::Piece* piece;
    int key;
};

// Null for an index that is not a valid type, so callers must test the result.
const FenceType* typeOf(const Fences& fences, int index) {
    return fences.validType(index) ? &fences.types[size_t(index)] : nullptr;
}

// The resource that stands for a fence type in the base game.
std::string typeFile(const FenceType& t) {
    return t.path.empty() ? "fences/" + t.name + "/" + t.name + ".ai" : t.path;
}

// An available type with the flags `fits` accepts: the preferred name first, else the first in the type list.
const FenceType* substitute(Export& ex, const char* preferred, const std::function<bool(const FenceType&)>& fits) {
    // Remembers the first match while the search for the preferred name goes on; null means that
    // no available type fits.
    const FenceType* first = nullptr;
    for (const FenceType& t : ex.world.fences.types) {
        if (!fits(t) || !ex.available(typeFile(t)))
            continue;
        if (t.name == preferred)
            return &t;
        if (!first)
            first = &t;
    }
    return first;
}

// The tiles on either side of an edge: the lower (near) side first.
std::pair<std::pair<int, int>, std::pair<int, int>> sidesOf(const Fences::Edge& edge) {
    return {edge.nearTile(), edge.farTile()};
}

using RecordKey = std::tuple<std::string, std::string, std::string, int32_t, int32_t>;

// The first placed base record of each class, names and place, looked up once per piece.
std::map<RecordKey, const Entity*> placedBaseRecords(const Export& ex) {
    // Inserting does not replace an entry, so the first record of a key wins. The pointers lead
    // into ex.base, which must not change while the map is used.
    std::map<RecordKey, const Entity*> records;
    for (const Entity& b : ex.base)
        if (b.decoded && (b.className == "fences" || b.className == "tankwall"))
            records.emplace(RecordKey{b.className, b.typeName, b.itemName, b.x, b.y}, &b);
    return records;
}

} // namespace

bool exportFences(Export& ex) {
    const Fences& fences = ex.world.fences;
    // The exported number of the exhibit on a tile, or -1 when there is none.
    auto numberOf = [&](int x, int y) {
        const int id = fences.exhibitAt(x, y);
        auto it = ex.exhibitNumbers.find(id);
        return it == ex.exhibitNumbers.end() ? -1 : it->second;
    };
    std::vector<ListedPiece> list;
    for (const auto* map : {&fences.pieces, &fences.stackedPieces})
        for (const auto& [edge, piece] : *map) {
            const auto [a, b] = sidesOf(edge);
            // The lower number of the exhibits on both sides: 4 and 2 give 2, -1 and 3 give 3.
            int key = -1;
            for (const int n : {numberOf(a.first, a.second), numberOf(b.first, b.second)})
                if (n >= 0 && (key < 0 || n < key))
                    key = n;
            // Pieces that touch no numbered exhibit come before the others, zoo walls first.
            if (key < 0) {
                const FenceType* t = typeOf(fences, piece.type);
                key = t && t->zooWall ? -2 : -1;
            }
            list.push_back({edge, &piece, key});
        }
    // A stable sort keeps the order of the maps among equal keys, with the normal pieces before
    // the stacked ones.
    std::stable_sort(list.begin(), list.end(),
                     [](const ListedPiece& a, const ListedPiece& b) { return a.key < b.key; });

    auto tankAt = [&](int x, int y) -> const Fences::Exhibit* {
        const int id = fences.exhibitAt(x, y);
        const Fences::Exhibit* e = id >= 0 ? fences.exhibit(id) : nullptr;
        return e && e->isTank && !e->tiles.empty() ? e : nullptr;
    };
    const uint32_t v = ex.model.version;
    const std::map<RecordKey, const Entity*> baseRecords = placedBaseRecords(ex);
    for (const ListedPiece& item : list) {
        const Fences::Edge& edge = item.edge;
        const Fences::Piece& piece = *item.piece;
        const FenceType* own = typeOf(fences, piece.type);
        const FenceType* type = own && ex.available(typeFile(*own)) ? own : nullptr;
        if (!type) {
            // The substitute must agree in all three flags. An unknown type has none of them and
            // so becomes an ordinary fence.
            const bool tank = own && own->tankWall, show = own && own->showFence, wall = own && own->zooWall;
            const char* preferred = wall ? "zoowall" : tank && show ? "tankwal3" : tank ? "tankwal2" : "chainlnk";
            type = substitute(ex, preferred, [&](const FenceType& t) {
                return t.tankWall == tank && t.showFence == show && t.zooWall == wall;
            });
            if (!type)
                return ex.fail("No original fence can represent this boundary.");
        }
        const auto [lower, higher] = sidesOf(edge);
        const Fences::Exhibit* lowerTank = tankAt(lower.first, lower.second);
        const Fences::Exhibit* higherTank = tankAt(higher.first, higher.second);
        // A wall with the same tank on both sides would otherwise be written twice for it.
        if (higherTank == lowerTank)
            higherTank = nullptr;
        // A plain tank wall at a show tank is replaced by a show wall, even if its own type is
        // available.
        if (type->tankWall && !type->showFence &&
            ((lowerTank && lowerTank->isShowTank) || (higherTank && higherTank->isShowTank))) {
            type = substitute(ex, "tankwal3", [](const FenceType& t) { return t.tankWall && t.showFence; });
            if (!type)
                return ex.fail("The show tank has no installed show-wall type.");
        }

        // The tiles the piece is written for, with the direction of each.
        std::vector<std::tuple<int, int, int>> written;
        // A wall between two tanks gives two records, one for each side; with a tank on one side
        // it gives one, and with none nothing is written.
        if (type->tankWall) {
            if (lowerTank)
                written.emplace_back(lower.first, lower.second, edge.side == 0 ? 2 : 4);
            if (higherTank)
                written.emplace_back(higher.first, higher.second, edge.side == 0 ? 6 : 0);
        } else {
            // The stored direction, on the axis of the edge the loader finds the piece on again.
            int facing = piece.facing & 6;
            // The mask keeps the even directions, so 3 becomes 2. Edges of side 0 need 2 or 6 and
            // the others 0 or 4; a direction on the wrong axis is replaced by 2 or 0.
            if ((edge.side == 0) != (facing == 2 || facing == 6))
                facing = edge.side == 0 ? 2 : 0;
            written.emplace_back(piece.tileX, piece.tileY, facing);
        }

        // Life: the piece's, or the type's full life; strength from the type, or worn down from the base record.
        double life = piece.life;
        // Negative or non-finite life, and any indestructible type, count as the full life of the
        // type.
        if (life < 0 || type->indestructible || !std::isfinite(life))
            life = type->life;
        life = std::max(life, 0.0);
        // Life is stored as whole steps, rounded up, with the time left in the current one. Life
        // 2.5 gives 3 steps.
        const uint32_t steps = uint32_t(std::min(std::ceil(life), 4294967295.0));
        // A piece without its own period takes the middle of the two limits.
        double interval = piece.decayPeriod > 0 ? piece.decayPeriod : (fences.minDecayTime + fences.maxDecayTime) / 2;
        const double intervalMs = std::max(std::floor(interval * 1000.0), 1.0);
        // The part of the current step that is left: life 2.5 in 3 steps leaves 0.5.
        const double stepLeft = std::clamp(life - (double(steps) - 1.0), 0.0, 1.0);
        // With an interval of 10000 ms and half a step left this gives 5000; the result is at
        // least 1.
        const uint32_t leftMs = uint32_t(std::clamp(std::floor(intervalMs * stepLeft), 1.0, 4294967295.0));

        for (const auto& [tx, ty, facing] : written) {
            Entity e;
            e.decoded = true;
            e.className = type->tankWall ? "tankwall" : "fences";
            e.typeName = type->name;
            // The gate item is used just for a single record of a type with its own gate art;
            // other gates are written as plain pieces.
            e.itemName = piece.isGate && written.size() == 1 && type->ownGateArt ? "g" : "f";
            // Places the record at the middle of the edge, so both records of a wall between two
            // tanks share one place.
            if (edge.side == 0)
                ex.place(e, edge.x, edge.y + 0.5);
            else
                ex.place(e, edge.x + 0.5, edge.y);
            // The height comes from the middle of the tile the record is for, not from the edge,
            // so the two sides of a wall can differ.
            e.z = ex.groundZ(tx + 0.5, ty + 0.5);
            e.facing = uint8_t(facing);
            int64_t strength = life > 0 ? type->strength : 0;
            // The lookup needs the final names and the coordinates that place has set, so it must
            // follow them.
            const auto found = baseRecords.find({e.className, e.typeName, e.itemName, e.x, e.y});
            const Entity* was = found == baseRecords.end() ? nullptr : found->second;
            // Wears the stored strength down by decayDelta for each step lost: 100 at 5 steps with
            // a delta of 10 gives 80 at 3 steps, and at least 1 is kept. A piece with more steps
            // than its base record takes the type's strength.
            if (was && was->hasFenceExtra && uint32_t(was->fenceB) >= steps)
                strength = std::max<int64_t>(
                    int64_t(was->fenceA) - (int64_t(uint32_t(was->fenceB)) - int64_t(steps)) * type->decayDelta, 1);
            e.hasFenceExtra = v > 54;
            e.fenceA = int32_t(std::clamp<int64_t>(strength, 0, 0xFFFFFFFFll));
            e.fenceB = int32_t(steps);
            // The tail repeats the decoded fields as bytes, 16 in all; from version 101 tank walls
            // add two more.
            if (v > 54) {
                ZooReader::Writer tail;
                tail.u32(uint32_t(e.fenceA));
                tail.u32(steps);
                tail.u32(uint32_t(std::min(intervalMs, 4294967295.0)));
                tail.u32(leftMs);
                if (e.className == "tankwall" && v > 100) {
                    e.tankWallFlag = fences.showPortal(edge, nullptr, nullptr);
                    tail.u8(e.tankWallFlag ? 1 : 0);
                    tail.u8(0);
                }
                e.tail = std::move(tail.bytes);
            }
            if (!ex.recordId(e, e.id))
                return false;
            ex.model.entities.push_back(std::move(e));
        }
    }
    return true;
}

bool exportFilters(Export& ex) {
    const Fences& fences = ex.world.fences;
    for (const Fences::Filter& f : fences.filters) {
        if (!ex.available(f.type))
            continue;
        auto kind = fences.filterTypes.find(f.type);
        // An unknown type takes the default, whose footprint then sets the place below.
        const Fences::FilterType& type = kind != fences.filterTypes.end() ? kind->second : fences.defaultFilterType;
        Entity e;
        e.decoded = true;
        e.className = "filter";
        e.typeName = std::filesystem::path(f.type).stem().string();
        e.itemName = "f";
        e.name = f.name;
        // Moves from the corner to the middle of the footprint: a filter at 10 that is 2 wide is
        // placed at 11.
        ex.place(e, f.x + type.footprintX * 0.5, f.y + type.footprintY * 0.5);
        e.facing = facingOf(f.facingX, f.facingY);
        // Clamped before rounding so that the result fits 32 bits.
        e.filterWord = std::isfinite(f.health) ? int32_t(std::lround(std::clamp(f.health, -1.0e9f, 1.0e9f))) : 0;
        const double costs[3] = {f.lastMonthUpkeep, f.monthUpkeep, f.totalUpkeep};
        // Costs are unsigned in the field, so those above 2147483647 keep their bits but read as
        // negative here. Negative costs become 0.
        for (size_t i = 0; i < 3; ++i)
            e.filterTriple[i] =
                int32_t(uint32_t(std::isfinite(costs[i]) ? std::clamp(std::round(costs[i]), 0.0, 4294967295.0) : 0));
        e.filterTail = std::max(f.monthNumber, 1);
        e.filterPairA = dayTicks(f.placedDay);
        e.filterPairB = dayTicks(f.servicedDay);
        if (!ex.recordId(e, e.id))
            return false;
        ex.model.entities.push_back(std::move(e));
    }
    return true;
}

bool exportPiles(Export& ex) {
    const World& world = ex.world;
    for (const Piles::Pile& p : world.piles.piles) {
        const bool dung = p.kind == Piles::Dung, trash = p.kind == Piles::Trash;
        // A pile without a name takes the default of its kind.
        const std::string name = !p.name.empty() ? p.name : dung ? "poo" : trash ? "trash" : "herbchow";
        // Dung and trash need no test, as they fall back to fixed items below; food without its
        // resource is left out.
        if (!dung && !trash && !ex.available(foodItemPath(name)))
            continue;
        if (dung) {
            // Dung on a filled tank's floor lies under its water.
            const Fences::Exhibit* tank =
                world.fences.exhibit(world.fences.exhibitAt(int(std::floor(p.x)), int(std::floor(p.y))));
            if (tank && tank->isTank && tank->filled) {
                const double ground = Animals::groundHeight(world.map, p.x, p.y);
                // Dropped when the ground is below half the water's depth: with a floor at -2 and
                // 2 of water, anything under -1.
                if (ground < tank->floorHeight + Fences::waterDepth(*tank) * 0.5)
                    continue;
            }
        }
        Entity e;
        e.decoded = true;
        if (dung || trash) {
            e.className = "objects";
            e.typeName = "other";
            // Dung keeps its own item just for dinopoo, and then when that is available; other
            // dung is written as poo.
            e.itemName =
                dung ? (name == "dinopoo" && ex.available("scenery/other/dinopoo.ai") ? "dinopoo" : "poo") : "trash";
        } else {
            e.className = "food";
            e.typeName = "food";
            e.itemName = name;
        }
        ex.place(e, p.x, p.y);
        // The amount goes in as a whole number, so 2.6 becomes 3; a non-finite amount becomes 0.
        e.classWord = std::isfinite(p.amount) ? int32_t(std::lround(std::clamp(p.amount, -1.0e9f, 1.0e9f))) : 0;
        if (!ex.recordId(e, e.id))
            return false;
        ex.model.entities.push_back(std::move(e));
    }
    return true;
}

} // namespace SaveGame

} // namespace kx1
