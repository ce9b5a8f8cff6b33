/*
 * Builds the ground from a read zoo or as a flat blank, and applies later changes to corner
 * heights, paths and cliff edges. Each tile holds its own four corner heights, so two neighbours
 * may differ at a shared grid point, and the edge codes record that. Paths are stored per tile as
 * indexes into a list of names. Height and path edits advance revision, but edge codes are not
 * recomputed by raiseVertex: call refreshAround after it.
 */
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

const char* const kTerrainNames[] = {"Grass",     "Savannah", "Sand",     "Dirt",       "ForestFloor", "BrownRock",
                                     "GrayRock",  "Gravel",   "Snow",     "FreshWater", "SaltWater",   "Deciduous",
                                     "Waterfall", "Conifer",  "Concrete", "Asphalt",    "Trampled",    "Gunnite"};

// Floor division of a position in 1/64 tile.
int tileOf(int32_t v) {
    return static_cast<int>(std::floor(v / 64.0));
}

// The corners of a tile and of its neighbour on each shared grid point, per edge (y-1, x+1, y+1, x-1), with the
// edge's bit shift and the neighbour's offset.
struct EdgeRule {
    int dx, dy;
    int mine[2];
    int theirs[2];
    int shift;
};
constexpr EdgeRule kEdges[4] = {
    {0, -1, {0, 1}, {3, 2}, 6},
    {1, 0, {1, 2}, {0, 3}, 4},
    {0, 1, {3, 2}, {0, 1}, 2},
    {-1, 0, {0, 3}, {1, 2}, 0},
};

// Replaces one two-bit field and keeps the other three. The code must be 0 to 3, or it would spill
// into the next field.
void setCode(uint8_t& edges, int shift, int code) {
    edges = static_cast<uint8_t>((edges & ~(3 << shift)) | (code << shift));
}

} // namespace

const char* WorldMap::terrainName(int type) {
    return type >= 0 && type < 18 ? kTerrainNames[type] : "?";
}

int WorldMap::pathAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pathGrid.empty())
        return -1;
    size_t i = size_t(y) * size_t(width) + size_t(x);
    return i < pathGrid.size() ? pathGrid[i] : -1;
}

// 9 and 10 are FreshWater and SaltWater in kTerrainNames.
bool WorldMap::isWater(int x, int y) const {
    const Tile* t = tile(x, y);
    return t && (t->terrain == 9 || t->terrain == 10);
}

// True for a level tile or an even slope of one step, where two neighbouring corners are the high
// ones.
bool WorldMap::isPlainTile(int x, int y) const {
    const Tile* t = tile(x, y);
    if (!t)
        return false;
    auto [lo, hi] = std::minmax_element(t->corner.begin(), t->corner.end());
    if (*lo == *hi)
        return true;
    if (*hi != *lo + 1)
        return false;
    int high[4], n = 0;
    for (int k = 0; k < 4; ++k)
        if (t->corner[k] == *hi)
            high[n++] = k;
    // Corner numbers run round the tile, so neighbours differ by 1 or, for 0 and 3, by 3; a
    // difference of 2 is a diagonal. Corners 5, 6, 6, 5 pass, 6, 5, 6, 5 do not.
    return n == 2 && (high[1] - high[0]) != 2;
}

void WorldMap::widen(int32_t h) {
    minHeight = std::min(minHeight, h);
    maxHeight = std::max(maxHeight, h);
}

// Checks the size and tile count before changing anything, so a refused zoo leaves the current map
// as it was.
bool WorldMap::load(const kx1::ZooReader& reader) {
    int w = reader.width, h = reader.height;
    if (w <= 0 || h <= 0 || w > maxSize || h > maxSize || reader.tiles.size() != size_t(w) * size_t(h)) {
        SDL_Log("[WorldMap] ERROR: Invalid map dimensions %dx%d", w, h);
        return false;
    }
    width = w;
    height = h;
    rows.assign(size_t(h), std::vector<Tile>(size_t(w)));
    minHeight = INT_MAX;
    maxHeight = INT_MIN;
    int counts[18] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const kx1::ZooReader::Tile& src = reader.tiles[size_t(y) * size_t(w) + size_t(x)];
            Tile& t = rows[size_t(y)][size_t(x)];
            // The slope packs a two-bit offset per corner, with corner 0 in the lowest bits. The
            // stored height is that of corner 0, so its offset is subtracted from the others:
            // height 4 with slope 0x50 gives corners 4, 5, 5, 4, and with slope 0x01 gives 4, 3,
            // 3, 3.
            int base = src.slope & 3;
            // Heights beyond any real map's are held back so that corner and height arithmetic cannot overflow.
            int32_t h0 = std::clamp(src.height, -maxHeightSteps, maxHeightSteps);
            t.height = h0;
            t.corner[0] = h0;
            t.corner[1] = h0 + (src.slope >> 6) - base;
            t.corner[2] = h0 + ((src.slope >> 4) & 3) - base;
            t.corner[3] = h0 + ((src.slope >> 2) & 3) - base;
            t.terrain = src.terrain;
            t.edges = src.edges;
            t.cliffTerrain = 14;
            for (int32_t c : t.corner)
                widen(c);
            // The terrain code is stored unchecked; only codes with a name are counted, which
            // keeps the index inside the array.
            if (t.terrain < 18)
                ++counts[t.terrain];
        }

    // Names and grid are reset together, because the grid holds positions in the name list. If
    // several path entities lie on one tile, the last one stays.
    pathNames.clear();
    pathGrid.assign(size_t(w) * size_t(h), -1);
    for (const kx1::ZooReader::Entity& e : reader.entities) {
        if (e.className != "paths")
            continue;
        int tx = tileOf(e.x), ty = tileOf(e.y);
        if (tx < 0 || ty < 0 || tx >= w || ty >= h)
            continue;
        pathGrid[size_t(ty) * size_t(w) + size_t(tx)] = pathIndex(e.itemName);
    }

    // Setting this environment variable logs each entity with up to 96 bytes of its payload.
    if (std::getenv("KX_DUMP_OBJECTS")) {
        for (const kx1::ZooReader::Entity& e : reader.entities) {
            std::string bytes;
            char hex[4];
            for (size_t i = 0; i < e.payload.size() && i < 96; ++i) {
                SDL_snprintf(hex, sizeof hex, "%02x ", e.payload[i]);
                bytes += hex;
            }
            SDL_Log("[OBJ] %s/%s/%s at %d,%d z %d id %u '%s' payload %zu: %s", e.className.c_str(), e.typeName.c_str(),
                    e.itemName.c_str(), e.x, e.y, e.z, e.id, e.name.c_str(), e.payload.size(), bytes.c_str());
        }
    }

    entranceType.clear();
    objects.clear();
    for (const kx1::ZooReader::Entity& e : reader.entities) {
        objects.push_back({e.className, e.typeName, e.itemName});
        const std::string& item = e.itemName;
        // The first named building whose item name ends in "gate", with something before it, sets
        // the entrance type, which is taken from the entity's own name. The length test also keeps
        // size() - 4 from wrapping.
        if (entranceType.empty() && e.className == "building" && item.size() > 4 &&
            item.compare(item.size() - 4, 4, "gate") == 0 && !e.name.empty())
            entranceType = e.name;
    }

    ++revision;
    SDL_Log("[WorldMap] Loaded %dx%d, heights %d..%d", width, height, minHeight, maxHeight);
    for (int k = 0; k < 18; ++k)
        if (counts[k])
            SDL_Log("[WorldMap]   Type %2d (%s): %d tiles", k, kTerrainNames[k], counts[k]);
    return true;
}

// Unlike load, this accepts a side of 0, which leaves a map without tiles.
bool WorldMap::makeBlank(int w, int h, int level) {
    if (w < 0 || h < 0 || w > maxSize || h > maxSize) {
        SDL_Log("[WorldMap] ERROR: Invalid map dimensions %dx%d", w, h);
        return false;
    }
    width = w;
    height = h;
    Tile flat;
    flat.height = level;
    flat.corner = {level, level, level, level};
    rows.assign(size_t(h), std::vector<Tile>(size_t(w), flat));
    minHeight = maxHeight = level;
    pathNames.clear();
    pathGrid.assign(size_t(w) * size_t(h), -1);
    entranceType.clear();
    objects.clear();
    ++revision;
    SDL_Log("[WorldMap] A blank map, %dx%d, at height %d", w, h, level);
    return true;
}

// Moves one grid point by delta in each of the up to four tiles that meet there; those off the map
// are skipped. As all of them move alike, a height difference between them at that point stays the
// same.
void WorldMap::raiseVertex(int x, int y, int delta) {
    const int sharers[4][3] = {{x, y, 0}, {x - 1, y, 1}, {x - 1, y - 1, 2}, {x, y - 1, 3}};
    for (const auto& s : sharers)
        if (Tile* t = tile(s[0], s[1])) {
            t->corner[size_t(s[2])] += delta;
            // height must keep matching corner 0, as load sets it.
            t->height = t->corner[0];
            widen(t->corner[size_t(s[2])]);
        }
    touch();
}

// Names are only appended, so indexes already in the grid stay valid while paths are edited.
int16_t WorldMap::pathIndex(const std::string& name) {
    auto it = std::find(pathNames.begin(), pathNames.end(), name);
    if (it != pathNames.end())
        return static_cast<int16_t>(it - pathNames.begin());
    pathNames.push_back(name);
    return static_cast<int16_t>(pathNames.size() - 1);
}

// An empty name removes the path.
void WorldMap::setPath(int x, int y, const std::string& name) {
    if (x < 0 || y < 0 || x >= width || y >= height || pathGrid.size() != size_t(width) * size_t(height))
        return;
    pathGrid[size_t(y) * size_t(width) + size_t(x)] = name.empty() ? int16_t(-1) : pathIndex(name);
    touch();
}

// Sets the code of each of the tile's four edges and the matching code on the neighbour's side, so
// the pair stays in step. At the map border the code is 0.
void WorldMap::updateCliffs(int x, int y) {
    Tile* t = tile(x, y);
    if (!t)
        return;
    for (const EdgeRule& rule : kEdges) {
        Tile* n = tile(x + rule.dx, y + rule.dy);
        if (!n) {
            setCode(t->edges, rule.shift, 0);
            continue;
        }
        int a0 = t->corner[size_t(rule.mine[0])], a1 = t->corner[size_t(rule.mine[1])];
        int b0 = n->corner[size_t(rule.theirs[0])], b1 = n->corner[size_t(rule.theirs[1])];
        int mine, theirs;
        if (a0 == b0 && a1 == b1) {
            // Where both shared points match there is no cliff: 0 marks a level edge and 1 a
            // sloping one. Otherwise an edge at 4, 4 beside one at 6, 6 gets 2, and the neighbour
            // gets 3.
            mine = theirs = a0 != a1 ? 1 : 0;
        } else if (a0 < b0) {
            mine = 2;
            theirs = 3;
        } else {
            mine = 3;
            theirs = 2;
        }
        // The opposite edge of y-1 is y+1 (shift 6 <-> 2), of x+1 is x-1 (shift 4 <-> 0).
        setCode(t->edges, rule.shift, mine);
        setCode(n->edges, (rule.shift + 4) % 8, theirs);
    }
}

// The three by three block includes all the tiles that raiseVertex changes for the same x and y.
// revision is not advanced here.
void WorldMap::refreshAround(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (tile(x + dx, y + dy))
                updateCliffs(x + dx, y + dy);
}

// The height range only ever widens here: after a hill is lowered, maxHeight keeps its former
// value until the next load or makeBlank.
void WorldMap::touch() {
    ++revision;
    for (const auto& row : rows)
        for (const Tile& t : row)
            for (int32_t c : t.corner)
                widen(c);
}

} // namespace kx1
