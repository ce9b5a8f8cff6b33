/*
 * Turns placed objects and water filters into per-tile arrays, and keeps a linked list of units
 * for each tile so that a search by radius visits only nearby tiles. build sets the grid size that
 * the rest depends on; clearUnits then sizes the list heads to it, and addUnit drops units until
 * that has happened. Type files are read through caches that outlive a build and are emptied by
 * forgetTypes.
 */
#include "worldcore/WorldIndex.h"

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

const char* const kExtensions[4] = {".ai", ".ucs", ".ucb", ".uca"};
const char* const kIntegers = "characteristics/integers";
// Sides read from a file are clamped to 0 or more, so -1 cannot be mistaken for a footprint that a
// file gave.
constexpr std::pair<int32_t, int32_t> kNotOpened{-1, -1};

std::pair<int32_t, int32_t> footprintOf(ResourceManager* resources, const std::string& path) {
    std::unique_ptr<IniReader> ini(resources->getIniReader(path));
    if (!ini)
        return kNotOpened;
    // A side below 0 occupies nothing, as 0 does.
    auto side = [&](const char* key) {
        return std::clamp(ini->getIntOr(kIntegers, key, 0), 0, WorldIndex::kMaxFootprint);
    };
    return {side("cfootprintx"), side("cfootprinty")};
}

} // namespace

// Tries three sources in turn: the type's own path, then files of that name elsewhere under
// scenery, then the item catalogue. A file that opens ends the search even if its footprint is 0
// by 0; one that fails to open lets the next source try.
std::pair<int32_t, int32_t> objectFootprint(WorldIndex& index, const std::string& group, const std::string& name,
                                            ResourceManager* resources) {
    const std::string key = asciiLower(group) + "/" + asciiLower(name);
    // The two footprint lists are parallel, so a key's position is also that of its value.
    for (size_t i = 0; i < index.footprintKeys.size(); ++i)
        if (index.footprintKeys[i] == key)
            return index.footprintValues[i];
    std::pair<int32_t, int32_t> found{0, 0};
    if (resources) {
        bool read = false;
        for (const char* ext : kExtensions) {
            std::string path = "scenery/" + asciiLower(group) + "/" + name + ext;
            if (!resources->exists(path))
                continue;
            auto fp = footprintOf(resources, path);
            if (fp != kNotOpened)
                found = fp, read = true;
            // The first extension that exists decides, whether or not it could be opened; the
            // later ones are not tried.
            break;
        }
        if (!read)
            for (const std::string& candidate : resources->list("scenery/", "/" + name + ".ai")) {
                auto fp = footprintOf(resources, candidate);
                if (fp == kNotOpened)
                    continue;
                found = fp;
                read = true;
                break;
            }
        if (!read)
            if (ItemCatalog* catalog = ItemCatalog::instance())
                for (const ItemCatalog::Item& item : catalog->items)
                    if (asciiLower(item.name) == asciiLower(name)) {
                        auto fp = footprintOf(resources, item.file);
                        if (fp != kNotOpened)
                            found = fp;
                        break;
                    }
    }
    // A result of 0 by 0 is stored too, also after a call without resources, so the type is not
    // looked up again until forgetTypes.
    index.footprintKeys.push_back(key);
    index.footprintValues.push_back(found);
    return found;
}

// Unlike objectFootprint, this looks only at the type's own path. Just the value 1 sets the flag;
// a file that is absent or does not open gives false, and that answer is cached as well.
bool WorldIndex::typeAvoidsEdges(const std::string& group, const std::string& name, ResourceManager* resources) {
    const std::string key = asciiLower(group) + "/" + asciiLower(name);
    if (auto it = avoidEdgeCache.find(key); it != avoidEdgeCache.end())
        return it->second;
    bool avoid = false;
    if (resources)
        for (const char* ext : kExtensions) {
            std::string path = "scenery/" + key + ext;
            if (!resources->exists(path))
                continue;
            std::unique_ptr<IniReader> ini(resources->getIniReader(path));
            avoid = ini && ini->getIntOr(kIntegers, "cavoidedges", 0) == 1;
            break;
        }
    avoidEdgeCache[key] = avoid;
    return avoid;
}

// Arrays already filled keep the old values until the next build.
void WorldIndex::forgetTypes() {
    avoidEdgeCache.clear();
    footprintKeys.clear();
    footprintValues.clear();
}

// Starts from empty arrays, marks the half-tile cells of each object that is not held, and lays
// the filters last so that their code replaces that of an object on the same tile. Where objects
// share a tile the later one sets the occupancy code, while the covered cells add up.
void WorldIndex::build(const WorldMap& map, const std::vector<Placed>& objects, const std::vector<Filter>& filters,
                       ResourceManager* resources) {
    width = std::max(map.width, 0);
    height = std::max(map.height, 0);
    const size_t cells = size_t(width) * size_t(height);
    occupancy.assign(cells, 0);
    quarterCells.assign(cells, 0);
    avoidEdges.assign(cells, 0);

    for (const Placed& o : objects) {
        if (o.held)
            continue;
        auto [fx, fy] = objectFootprint(*this, o.group, o.name, resources);
        if (fx <= 0 || fy <= 0)
            continue;
        // The same turning rule as the archive's footprints: a quarter turn exchanges the two sides.
        if (WorldMap::footprintTurned(o.facing))
            std::swap(fx, fy);
        const bool building = o.kind == "building";
        const bool avoid = !building && typeAvoidsEdges(o.group, o.name, resources);
        // Sides count half tiles, so a quarter of one is the object's half extent in tiles: side 2
        // is one tile wide and reaches 0.5 either way from the centre.
        const float u = float(fx) / 4, v = float(fy) / 4;
        const float cx = o.x, cy = o.y;
        if (!std::isfinite(cx) || !std::isfinite(cy))
            continue;
        // Only the half-tile rows and columns on the grid can set anything.
        const long i0 = std::max(0l, long(std::floor(2 * (cy - v)))),
                   i1 = std::min(2l * height - 1, long(std::floor(2 * (cy + v))));
        const long j0 = std::max(0l, long(std::floor(2 * (cx - u)))),
                   j1 = std::min(2l * width - 1, long(std::floor(2 * (cx + u))));
        for (long i = i0; i <= i1; ++i)
            for (long j = j0; j <= j1; ++j) {
                const float bx = float(j) / 2 + 0.25f, by = float(i) / 2 + 0.25f;
                // A cell counts only if its centre lies strictly inside. Side 2 at x 5.5 spans 5
                // to 6: columns 10 to 12 are walked, with centres 5.25, 5.75 and 6.25, and the
                // last is rejected, leaving tile 5.
                if (!(cx - u < bx && bx < cx + u && cy - v < by && by < cy + v))
                    continue;
                const int tx = int(std::floor(bx)), ty = int(std::floor(by));
                if (!onGrid(tx, ty))
                    continue;
                const size_t t = at(tx, ty);
                occupancy[t] = building ? Building : Object;
                // Bit 0 is the cell at low x and low y, bit 1 high x, bit 2 high y, bit 3 both; a
                // fully covered tile reads 15.
                quarterCells[t] |= uint8_t(1u << (2 * (i % 2) + (j % 2)));
                if (avoid)
                    avoidEdges[t] = 1;
            }
    }
    for (const Filter& f : filters)
        fillBlock(f.x, f.y, f.w, f.h, WaterFilter);
}

// Call this before registering the units of a step, and after a build that changed the grid size,
// since heads is indexed with the current width.
void WorldIndex::clearUnits() {
    units.clear();
    links.clear();
    heads.assign(width > 0 && height > 0 ? size_t(width) * size_t(height) : 0, -1);
}

void WorldIndex::addUnit(uint8_t kind, int32_t id, float x, float y) {
    if (heads.empty() || !std::isfinite(x) || !std::isfinite(y))
        return;
    // The range test is made on floats because converting an out-of-range float to int is
    // undefined.
    const float fx = std::floor(x), fy = std::floor(y);
    if (fx < 0 || fy < 0 || fx >= float(width) || fy >= float(height))
        return;
    const size_t t = at(int(fx), int(fy));
    // The new unit goes to the front of its tile's list: units 0 and 1 on one tile give heads 1,
    // links[1] 0 and links[0] -1, the end. links and units must grow together, as one index serves
    // both.
    links.push_back(heads[t]);
    heads[t] = int32_t(units.size());
    units.push_back({kind, id, x, y});
}

// Returns the units within the radius, nearest first. It walks the tiles under the circle's
// bounding square, so x 5.5 with radius 1 visits columns 4 to 6, and then tests the true distance.
// A negative or NaN radius gives an empty list.
std::vector<WorldIndex::Unit> WorldIndex::unitsNear(float x, float y, float radius) const {
    std::vector<Unit> out;
    if (heads.empty() || !std::isfinite(x) || !std::isfinite(y) || !(radius >= 0))
        return out;
    const int x0 = int(std::clamp(std::floor(x - radius), 0.0f, float(width - 1)));
    const int x1 = int(std::clamp(std::floor(x + radius), 0.0f, float(width - 1)));
    const int y0 = int(std::clamp(std::floor(y - radius), 0.0f, float(height - 1)));
    const int y1 = int(std::clamp(std::floor(y + radius), 0.0f, float(height - 1)));
    std::vector<std::pair<float, Unit>> found;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            for (int32_t u = heads[at(tx, ty)]; u >= 0; u = links[size_t(u)]) {
                const Unit& unit = units[size_t(u)];
                const float d = std::hypot(unit.x - x, unit.y - y);
                if (d <= radius)
                    found.push_back({d, unit});
            }
    // Being stable, the sort leaves units at equal distance in the order they were found: by row,
    // then column, then latest added first.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(found.size());
    for (const auto& [d, unit] : found)
        out.push_back(unit);
    return out;
}

// A tile off the grid, or any tile before the first build, reads as Free.
uint8_t WorldIndex::blockAt(int x, int y) const {
    return onGrid(x, y) && !occupancy.empty() ? occupancy[at(x, y)] : 0;
}

uint8_t WorldIndex::cornersAt(int x, int y) const {
    return onGrid(x, y) && !quarterCells.empty() ? quarterCells[at(x, y)] : 0;
}

bool WorldIndex::avoidsEdgeAt(int x, int y) const {
    return onGrid(x, y) && !avoidEdges.empty() && avoidEdges[at(x, y)] != 0;
}

// Clips the block to the grid and replaces whatever code was there; a width or height of 0 or less
// fills nothing. The covered half-tile cells and edge flags stay as they were.
void WorldIndex::fillBlock(int x, int y, int w, int h, uint8_t code) {
    if (occupancy.empty())
        return;
    const long xa = std::max(0l, long(x)), ya = std::max(0l, long(y));
    const long xb = std::min(long(width), long(x) + long(std::max(w, 0)));
    const long yb = std::min(long(height), long(y) + long(std::max(h, 0)));
    for (long ty = ya; ty < yb; ++ty)
        for (long tx = xa; tx < xb; ++tx)
            occupancy[at(int(tx), int(ty))] = code;
}

} // namespace kx1
