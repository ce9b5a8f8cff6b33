/*
 * Groups the path tiles near each exhibit into viewing areas and lists the exhibit tiles that can
 * be seen from each area. rebuild compares exhibits, fences, paths and sight data with the
 * previous run, then either adds the new path tiles or builds all areas afresh. Sight is traced on
 * a grid of half tiles against the ground, objects and fences. The helpers work through the map
 * and zoo pointers that rebuild stores, so both objects must outlive their use. countGuests works
 * on the areas that exist when it is called.
 */
#include "worldcore/ViewingAreas.h"

#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

// Directions start at negative y and turn through positive x. Even numbers are the four tile
// sides, odd numbers the diagonals.
constexpr int stepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int stepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The fence edge (side flag, x, y) of a tile's side 0, 2, 4 or 6.
std::array<int32_t, 3> edgeOf(int x, int y, int side) {
    // Neighbours name a shared edge alike: side 4 of (3,5) and side 0 of (3,6) both give {1,3,6},
    // so one lookup finds a fence from either tile.
    switch (side) {
    case 0:
        return {1, x, y};
    case 4:
        return {1, x, y + 1};
    case 6:
        return {0, x, y};
    default:
        return {0, x + 1, y};
    }
}

// Orders by y and then x, unlike the default order of pairs, which sorts by the first member.
bool byRow(const ViewingAreas::TilePos& a, const ViewingAreas::TilePos& b) {
    return a.second != b.second ? a.second < b.second : a.first < b.first;
}

bool onMap(const WorldMap& map, int x, int y) {
    return x >= 0 && y >= 0 && x < map.width && y < map.height;
}

} // namespace

const ViewingAreas::Zoo::Exhibit* ViewingAreas::Zoo::exhibit(int id) const {
    for (const Exhibit& e : exhibits)
        if (e.id == id)
            return &e;
    return nullptr;
}

const ViewingAreas::Zoo::Piece* ViewingAreas::Zoo::at(int sideFlag, int x, int y) const {
    // The key holds y before x, the reverse of the argument order.
    auto it = pieces.find({sideFlag, y, x});
    return it == pieces.end() ? nullptr : &it->second;
}

int ViewingAreas::heightAt(int x, int y) const {
    const WorldMap::Tile* t = map_->tile(x, y);
    // A tile the map does not return counts as height 0.
    return t ? t->height : 0;
}

// With built false, the next rebuild takes the full path. The results cached from files,
// habitatFenceCache and sightTraits, are kept.
void ViewingAreas::clear() {
    areas.clear();
    tileAreas.clear();
    exhibitSnapshot.clear();
    pathTiles.clear();
    occluders.clear();
    fenceHash = sightHash = 0;
    built = false;
}

std::vector<int> ViewingAreas::areasOf(int exhibit) const {
    std::vector<int> out;
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].exhibit == exhibit)
            out.push_back(int(i));
    return out;
}

int ViewingAreas::areaAt(int x, int y, int slot) const {
    auto it = tileAreas.find({x, y});
    // A slot is one of the eight directions; -1 means that no area is recorded there.
    if (it == tileAreas.end() || slot < 0 || slot > 7)
        return -1;
    return it->second[size_t(slot)];
}

// A fence type counts as a habitat fence when its file contains the section tag in any letter
// case. The answer is cached by type index, including false for an unreadable file or an index out
// of range.
bool ViewingAreas::isHabitatFence(const Zoo& zoo, int type) {
    auto it = habitatFenceCache.find(type);
    if (it != habitatFenceCache.end())
        return it->second;
    bool habitat = false;
    if (resources && type >= 0 && size_t(type) < zoo.types.size()) {
        int size = 0;
        if (char* data = resources->readFile(zoo.types[size_t(type)].file, &size)) {
            std::string text(data, size_t(std::max(size, 0)));
            std::free(data);
            for (char& c : text)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            habitat = text.find("[habitatfence]") != std::string::npos;
        }
    }
    habitatFenceCache[type] = habitat;
    return habitat;
}

// Looks at whatever piece stands on the edge, no matter which of the two tiles it was placed from.
bool ViewingAreas::habitatFenceSide(TilePos tile, int side) {
    auto edge = edgeOf(tile.first, tile.second, side);
    const Zoo::Piece* p = zoo_->at(edge[0], edge[1], edge[2]);
    return p && isHabitatFence(*zoo_, p->type);
}

// Returns false and leaves the traits untouched when the file cannot be read. In a readable file,
// a missing blocking key means that the object blocks, and missing sizes become 0.
bool ViewingAreas::readSightTraits(const std::string& path, Traits& traits) {
    if (!resources || path.empty() || !resources->exists(path))
        return false;
    std::unique_ptr<IniReader> ini(resources->getIniReader(path));
    if (!ini)
        return false;
    const char* s = "characteristics/integers";
    traits.blocks = ini->getIntOr(s, "cblockslos", 1) != 0;
    traits.height = ini->getIntOr(s, "cheight", 0);
    traits.fx = ini->getIntOr(s, "cfootprintx", 0);
    traits.fy = ini->getIntOr(s, "cfootprinty", 0);
    return true;
}

// Fills the map of half-tile cells that objects cover, with the tallest height in each, and
// computes the hash that tells rebuild whether sight has changed.
void ViewingAreas::rebuildOccluders() {
    occluders.clear();
    uint64_t hash = 0;
    if (resources)
        for (const Zoo::Object& o : zoo_->objects) {
            if (o.unpickable)
                continue;
            auto found = sightTraits.find(o.path);
            // Traits are worked out once per path, so many copies of one object cost a single
            // read.
            if (found == sightTraits.end()) {
                Traits t;
                readSightTraits(o.path, t);
                // Without a footprint in the object's own file, the catalogue is searched by name,
                // ignoring case. The first match ends the search, even if its file adds nothing.
                if (t.fx <= 0 || t.fy <= 0)
                    if (const ItemCatalog* catalog = ItemCatalog::instance())
                        for (const ItemCatalog::Item& item : catalog->items) {
                            if (item.name.size() != o.name.size() ||
                                !std::equal(item.name.begin(), item.name.end(), o.name.begin(), [](char a, char b) {
                                    return std::tolower(static_cast<unsigned char>(a)) ==
                                           std::tolower(static_cast<unsigned char>(b));
                                }))
                                continue;
                            if (item.file != o.path)
                                readSightTraits(item.file, t);
                            break;
                        }
                // Buildings still lacking a footprint get one last try under a path made from
                // their lowercased name.
                if ((t.fx <= 0 || t.fy <= 0) && o.kind == "building") {
                    std::string lowered = o.name;
                    for (char& c : lowered)
                        c = char(std::tolower(static_cast<unsigned char>(c)));
                    readSightTraits("scenery/other/" + lowered + ".ai", t);
                }
                // An object without a footprint covers no cells, so it is marked as not blocking
                // and skipped from then on.
                if (t.fx <= 0 || t.fy <= 0)
                    t.blocks = false;
                found = sightTraits.emplace(o.path, t).first;
            }
            const Traits& t = found->second;
            if (!t.blocks)
                continue;
            int fx = t.fx, fy = t.fy;
            // Rotations 2, 3, 6 and 7 pass this test and turn the object sideways, so its two
            // footprint sides change places.
            if ((o.rotation & 6) == 2 || (o.rotation & 6) == 6)
                std::swap(fx, fy);
            // Footprints are counted in half tiles, so a quarter of the number is half the width
            // in tiles: 2 gives 0.5 to each side of the centre.
            const float hx = float(fx) * 0.25f, hy = float(fy) * 0.25f;
            // The loops take in border cells, and the centre test drops those outside. An object
            // at x 3.5 with footprint 2 spans 3 to 4: cells 6 to 8 are tried, and 8 falls out
            // because its centre is 4.25.
            for (int X = int(std::floor((o.x - hx) * 2)); X <= int(std::floor((o.x + hx) * 2)); ++X)
                for (int Y = int(std::floor((o.y - hy) * 2)); Y <= int(std::floor((o.y + hy) * 2)); ++Y) {
                    const float cx = float(X) * 0.5f + 0.25f, cy = float(Y) * 0.5f + 0.25f;
                    if (cx <= o.x - hx || cx >= o.x + hx || cy <= o.y - hy || cy >= o.y + hy)
                        continue;
                    // Where objects overlap, the taller one decides.
                    auto [it, added] = occluders.emplace(TilePos{X, Y}, t.height);
                    if (!added)
                        it->second = std::max(it->second, t.height);
                }
        }
    for (const auto& [cell, h] : occluders)
        hash = (hash * 1000003u + uint64_t(int64_t(cell.first) * 4099 + cell.second)) * 1000003u +
               uint64_t(int64_t(h)) + 0x96e3475f50724ull;
    // Tank walls enter the hash because fenceBlocks uses their height and whether purity is above
    // 1.
    for (const Zoo::Exhibit& e : zoo_->exhibits)
        if (e.tank)
            hash = (hash * 1000003u + uint64_t(int64_t(e.id))) * 0xe8d5009d89ull +
                   uint64_t(e.purity > 1 ? int64_t(-1000003) : 0) + uint64_t(int64_t(e.wallHeight)) -
                   0x1a0bb87feb95db55ull;
    for (int y = 0; y < map_->height; ++y)
        for (int x = 0; x < map_->width; ++x) {
            const WorldMap::Tile* t = map_->tile(x, y);
            hash = hash * 1000003u +
                   uint64_t(int64_t(t->corner[1]) * 7 + int64_t(t->corner[2]) * 3 + t->corner[3] +
                            int64_t(t->height) * 31) +
                   0x9e3779b9ull;
        }
    sightHash = hash;
}

// Brings the areas up to date with the map and zoo. New path tiles alone are added to the existing
// areas; a changed exhibit or fence, a removed path or a first run rebuilds them all.
void ViewingAreas::rebuild(const WorldMap& map, const Zoo& zoo) {
    map_ = &map;
    zoo_ = &zoo;
    std::vector<std::pair<int32_t, int64_t>> snapshot;
    // Exhibits are compared by id and number of tiles.
    for (const Zoo::Exhibit& e : zoo.exhibits)
        snapshot.emplace_back(e.id, int64_t(e.tiles.size()));
    uint64_t fences = 0;
    for (const auto& [edge, piece] : zoo.pieces)
        fences = fences * 1000003u + uint64_t(int64_t(edge[2]) * 131 + int64_t(edge[1]) * 7 + edge[0]) +
                 uint64_t(int64_t(piece.type) * 17);
    std::set<TilePos> paths;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (map.pathAt(x, y) >= 0)
                paths.insert({x, y});
    // The quick branch can only add tiles, so a path that has gone forces a full build.
    const bool removed = !std::includes(paths.begin(), paths.end(), pathTiles.begin(), pathTiles.end());
    // Saved first, because rebuildOccluders overwrites sightHash.
    const uint64_t oldSight = sightHash;
    rebuildOccluders();
    const uint64_t newSight = sightHash;

    if (built && snapshot == exhibitSnapshot && fences == fenceHash && !removed) {
        std::vector<TilePos> added;
        std::set_difference(paths.begin(), paths.end(), pathTiles.begin(), pathTiles.end(), std::back_inserter(added));
        // Tiles join areas through neighbours already placed, so the order affects the grouping;
        // sorting fixes it.
        std::sort(added.begin(), added.end(), byRow);
        for (TilePos tile : added) {
            std::vector<int> near;
            // The same reach of two tiles as in buildExhibit, seen from the path instead of the
            // exhibit.
            for (int x = tile.first - 2; x <= tile.first + 2; ++x)
                for (int y = tile.second - 2; y <= tile.second + 2; ++y)
                    if (onMap(map, x, y) && zoo.exhibitAt)
                        if (int e = zoo.exhibitAt(x, y);
                            e >= 0 && zoo.exhibit(e) && std::find(near.begin(), near.end(), e) == near.end())
                            near.push_back(e);
            for (int e : near) {
                // The tile may join an area noted here or open a new one past the old end, so both
                // sets have their visible tiles worked out again.
                std::vector<int> noted = areasOf(e);
                const size_t before = areas.size();
                addViewTile(e, tile);
                for (int a : noted)
                    findVisibleTiles(a);
                for (size_t a = before; a < areas.size(); ++a)
                    findVisibleTiles(int(a));
            }
        }
    } else {
        areas.clear();
        tileAreas.clear();
        pathTiles = paths; // the new tiles count as path tiles while the areas are built
        for (const Zoo::Exhibit& e : zoo.exhibits)
            buildExhibit(e.id);
    }
    // Changed objects or heights do not alter the grouping, only what can be seen, so the visible
    // lists are redone.
    if (built && newSight != oldSight)
        for (size_t a = 0; a < areas.size(); ++a)
            findVisibleTiles(int(a));
    sightHash = newSight;
    exhibitSnapshot = std::move(snapshot);
    fenceHash = fences;
    pathTiles = std::move(paths);
    built = true;
}

// Collects the tiles within two steps of any exhibit tile that has a habitat fence on a side,
// leaves out the exhibit itself, and offers those with a path to addViewTile. An exhibit without
// such a fence gets no areas.
void ViewingAreas::buildExhibit(int id) {
    const Zoo::Exhibit* e = zoo_->exhibit(id);
    if (!e)
        return;
    std::vector<TilePos> tiles = e->tiles;
    std::sort(tiles.begin(), tiles.end(), byRow);
    std::set<TilePos> own(tiles.begin(), tiles.end());
    std::vector<TilePos> listed;
    std::set<TilePos> seen;
    for (TilePos t : tiles) {
        bool counts = false;
        for (int side : {0, 2, 4, 6})
            counts = counts || habitatFenceSide(t, side);
        if (!counts)
            continue;
        // An exhibit tile at (5,5) offers x and y from 3 to 7. The seen set keeps a tile near
        // several fences from being listed twice.
        for (int x = t.first - 2; x <= t.first + 2; ++x)
            for (int y = t.second - 2; y <= t.second + 2; ++y)
                if (onMap(*map_, x, y) && !own.count({x, y}) && seen.insert({x, y}).second)
                    listed.push_back({x, y});
    }
    const size_t before = areas.size();
    for (TilePos t : listed)
        if (map_->pathAt(t.first, t.second) >= 0)
            addViewTile(id, t);
    // Sight is worked out only after all tiles are placed, because an area may still grow until
    // then.
    for (size_t a = before; a < areas.size(); ++a)
        findVisibleTiles(int(a));
}

// Puts a path tile into the area of a neighbour on one of its four sides, if that area serves the
// same exhibit and is short enough; otherwise the tile starts a new area. Tiles outside the zoo
// are ignored when that hook is set.
void ViewingAreas::addViewTile(int exhibit, TilePos tile) {
    if (zoo_->insideZoo && !zoo_->insideZoo(tile.first, tile.second))
        return;
    std::vector<std::pair<int, TilePos>> noted;
    for (int d : {0, 2, 4, 6}) {
        TilePos n{tile.first + stepX[d], tile.second + stepY[d]};
        if (!onMap(*map_, n.first, n.second) || map_->pathAt(n.first, n.second) < 0)
            continue;
        auto it = tileAreas.find(n);
        if (it == tileAreas.end())
            continue;
        // One tile can serve several exhibits, so its slots are searched for an area of this one.
        for (int32_t a : it->second)
            if (a >= 0 && areas[size_t(a)].exhibit == exhibit) {
                noted.emplace_back(d, n);
                break;
            }
    }
    for (const auto& [d, n] : noted) {
        int area = -1;
        for (int32_t a : tileAreas[n])
            if (a >= 0 && areas[size_t(a)].exhibit == exhibit) {
                area = a;
                break;
            }
        // Length is measured along the line from the tile to its neighbour, as that is the way the
        // area would grow.
        const bool alongY = d == 0 || d == 4;
        int lo = alongY ? n.second : n.first, hi = lo;
        for (TilePos t : areas[size_t(area)].tiles) {
            int v = alongY ? t.second : t.first;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // An area up to three tiles long takes one more. With tiles at y 4 to 6 the difference is
        // 2 and a tile at y 7 joins; with 4 to 7 it is 3, and the next neighbour is tried.
        if (hi - lo <= 2) {
            addTileToArea(area, tile);
            return;
        }
    }
    newArea(exhibit, tile);
}

void ViewingAreas::newArea(int exhibit, TilePos tile) {
    Area a;
    a.exhibit = exhibit;
    areas.push_back(a);
    addTileToArea(int(areas.size()) - 1, tile);
}

// Adds the tile to the area and records the area in each direction from which the exhibit lies
// within three steps.
void ViewingAreas::addTileToArea(int index, TilePos tile) {
    if (zoo_->insideZoo && !zoo_->insideZoo(tile.first, tile.second))
        return;
    Area& area = areas[size_t(index)];
    area.tiles.push_back(tile);
    auto [it, added] = tileAreas.try_emplace(tile);
    // Only a new entry is filled with -1; an existing one keeps the slots set for other exhibits.
    if (added)
        it->second.fill(-1);
    for (int d = 0; d < 8; ++d)
        for (int k = 1; k <= 3; ++k) {
            int x = tile.first + stepX[d] * k, y = tile.second + stepY[d] * k;
            if (!onMap(*map_, x, y))
                break;
            if (zoo_->exhibitAt && zoo_->exhibitAt(x, y) == area.exhibit) {
                it->second[size_t(d)] = index;
                break;
            }
        }
}

// Rebuilds the list of exhibit tiles seen from at least one tile of the area. Tiles already seen
// leave the working list, so later viewing tiles test only the rest.
void ViewingAreas::findVisibleTiles(int index) {
    Area& area = areas[size_t(index)];
    area.visible.clear();
    const Zoo::Exhibit* e = zoo_->exhibit(area.exhibit);
    if (!e)
        return;
    std::vector<TilePos> left = e->tiles;
    for (TilePos a : area.tiles) {
        std::vector<TilePos> still;
        for (TilePos f : left) {
            const int dx = f.first - a.first, dy = f.second - a.second;
            // The limit is ten tiles in a straight line: an offset of (6,8) gives 100 and passes,
            // (7,8) gives 113 and fails. Positions and heights are doubled for the half-tile grid,
            // and the added 2 lifts both ends one height unit above the ground.
            if (dx * dx + dy * dy <= 100 && onMap(*map_, a.first, a.second) && onMap(*map_, f.first, f.second) &&
                lineOfSight(2 * a.first, 2 * a.second, 2 * heightAt(a.first, a.second) + 2, 2 * f.first, 2 * f.second,
                            2 * heightAt(f.first, f.second) + 2))
                area.visible.push_back(f);
            else
                still.push_back(f);
        }
        left = std::move(still);
    }
}

// Tells whether a fence placed from this tile on this side hides the view of someone standing at
// height ground.
bool ViewingAreas::fenceBlocks(int x, int y, int side, int ground) const {
    if (!map_ || !zoo_ || !onMap(*map_, x, y) || side < 0)
        return false;
    auto edge = edgeOf(x, y, side);
    const Zoo::Piece* p = zoo_->at(edge[0], edge[1], edge[2]);
    // Two tiles share an edge, but the piece belongs to one of them. Only that owner answers here,
    // which is why fenceBetween asks from both sides.
    if (!p || p->x != x || p->y != y || p->side != side || p->type < 0 || size_t(p->type) >= zoo_->types.size())
        return false;
    const Zoo::FenceType& type = zoo_->types[size_t(p->type)];
    const Zoo::Exhibit* e = zoo_->exhibit(p->tank >= 0 ? p->tank : zoo_->exhibitAt ? zoo_->exhibitAt(x, y) : -1);
    const bool seeThrough = p->gate ? type.gateSeeThrough : type.seeThrough;
    // A see-through piece lets the view pass, except a tank wall whose exhibit has a purity of 1
    // or less; that one goes on to the height test.
    if (seeThrough && !(type.tankWall && e && e->purity <= 1.0f))
        return false;
    // A tank's own wall height comes first if it is not 0, then the gate height for a gate, then
    // the height of the type.
    const int height = type.tankWall && e && e->wallHeight != 0 ? e->wallHeight
                       : p->gate                                ? type.gateHeight
                                                                : type.height;
    // The top must stand more than one unit above the viewer's ground. A fence of height 2 on
    // ground 3 blocks a viewer at 3, where the result is 2, but not one at 4, where it is 1.
    return height + heightAt(x, y) - ground > 1;
}

// Checks the fences crossed in a step from prev to t. A straight step crosses one edge; a diagonal
// one can go round the corner two ways and is blocked only if both are.
bool ViewingAreas::fenceBetween(TilePos t, TilePos prev, int ground) const {
    auto sideTowards = [](TilePos from, TilePos to) {
        if (to.first > from.first)
            return 2;
        if (to.first < from.first)
            return 6;
        return to.second > from.second ? 4 : 0;
    };
    auto edgeBlocked = [&](TilePos a, TilePos b) {
        return fenceBlocks(a.first, a.second, sideTowards(a, b), ground) ||
               fenceBlocks(b.first, b.second, sideTowards(b, a), ground);
    };
    const int dx = t.first - prev.first, dy = t.second - prev.second;
    if (dx == 0 || dy == 0)
        return edgeBlocked(prev, t);
    TilePos viaX{t.first, prev.second}, viaY{prev.first, t.second};
    const bool first = edgeBlocked(prev, viaX) || edgeBlocked(viaX, t);
    const bool second = edgeBlocked(prev, viaY) || edgeBlocked(viaY, t);
    return first && second;
}

// Walks a three-dimensional Bresenham line in half-tile steps and stops at the first ground,
// object or fence in the way. Both end points are tested as well.
bool ViewingAreas::lineOfSight(int x0, int y0, int z0, int x1, int y1, int z1) const {
    // Fences are measured against the ground under the viewer all along the line, not against the
    // line's own height.
    const int v = heightAt(x0 / 2, y0 / 2);
    const int dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    const int ax = std::abs(dx), ay = std::abs(dy), az = std::abs(dz);
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
    // The longest extent leads: 0 is x, 1 is y and 2 is height. On a tie x goes first, then y.
    const int axis = 2 * ax >= 2 * std::max(ay, az) ? 0 : 2 * ay < 2 * std::max(ax, az) ? 2 : 1;
    const int a = dx > 0 ? 1 : 0, b = dy > 0 ? 1 : 0;
    int X = x0, Y = y0, Z = z0;
    bool havePrev = false;
    TilePos prev{0, 0};
    // Error terms of the two minor axes against the dominant one.
    const int major = axis == 0 ? ax : axis == 1 ? ay : az;
    int e1 = 0, e2 = 0;
    const int m1 = axis == 0 ? ay : ax, m2 = axis == 2 ? ay : az;
    // With 4 steps in x and 2 in y the error starts at 0, so y moves on the first and third steps
    // and arrives together with x.
    e1 = 2 * m1 - major;
    e2 = 2 * m2 - major;
    // The end is reached after major steps, so the bound is only a stop for the loop.
    for (int guard = 0; guard <= major + 1; ++guard) {
        // On a steep line, movement towards positive x or y rounds up to the next tile: X 5 gives
        // tile 3 instead of 2.
        TilePos t = axis == 2 ? TilePos{(X + a) / 2, (Y + b) / 2} : TilePos{X / 2, Y / 2};
        // Points off the map are passed over and block nothing.
        if (X >= 0 && Y >= 0 && onMap(*map_, t.first, t.second)) {
            const WorldMap::Tile* tile = map_->tile(t.first, t.second);
            if (Z < 2 * tile->height)
                return false;
            TilePos cell = axis == 2 ? TilePos{2 * t.first + X % 2, 2 * t.second + Y % 2} : TilePos{X, Y};
            auto occ = occluders.find(cell);
            if (occ != occluders.end()) {
                const bool oddX = X % 2 != 0, oddY = Y % 2 != 0;
                // The half-tile position picks the tile corner: even X and Y give 0, only Y odd
                // gives 1, both odd 2 and only X odd 3. The object's height is added to that
                // corner's height.
                const int corner = !oddX ? (!oddY ? 0 : 1) : (!oddY ? 3 : 2);
                if (Z < tile->corner[size_t(corner)] + occ->second)
                    return false;
            }
            // Fences stand on edges, so they matter only when the line enters another tile.
            if (havePrev && prev != t && fenceBetween(t, prev, v))
                return false;
            prev = t;
            havePrev = true;
        }
        const int at = axis == 0 ? X : axis == 1 ? Y : Z, end = axis == 0 ? x1 : axis == 1 ? y1 : z1;
        if (at == end)
            return true;
        // One step along the dominant axis; the minor axes follow their errors.
        int& d = axis == 0 ? X : axis == 1 ? Y : Z;
        d += axis == 0 ? sx : axis == 1 ? sy : sz;
        // The references bind the two minor axes to the right coordinates, so one set of step code
        // serves all three cases.
        int& c1 = axis == 0 ? Y : X;
        int& c2 = axis == 2 ? Y : Z;
        const int s1 = axis == 0 ? sy : sx, s2 = axis == 2 ? sy : sz;
        if (e1 >= 0) {
            c1 += s1;
            e1 -= 2 * major;
        }
        if (e2 >= 0) {
            c2 += s2;
            e2 -= 2 * major;
        }
        e1 += 2 * m1;
        e2 += 2 * m2;
    }
    return true;
}

// Counts the visible guests outside buildings on each tile, then sums them over each area.
// Coordinates round down, so a guest at x 4.7 is on tile 4, and a tile in two areas counts for
// both.
void ViewingAreas::countGuests(const std::vector<Zoo::Guest>& guests) {
    std::map<TilePos, int> counts;
    for (const Zoo::Guest& g : guests)
        if (!g.hidden && g.building < 0)
            ++counts[{int(std::floor(g.x)), int(std::floor(g.y))}];
    for (Area& a : areas) {
        a.guests = 0;
        for (TilePos t : a.tiles) {
            auto it = counts.find(t);
            if (it != counts.end())
                a.guests += it->second;
        }
    }
}

// Both hooks are optional, and the code tests them before calling. Without insideZoo no tile is
// turned away; without exhibitAt no direction slots are filled.
void ViewingAreas::Zoo::listHooks(HookList& out) const {
    out.owner("ViewingAreas::Zoo");
    KX1_HOOK(out, exhibitAt);
    KX1_HOOK(out, insideZoo);
}

} // namespace kx1
