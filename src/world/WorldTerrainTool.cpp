/*
 * Turns pointer movement into ground edits under a square brush. A stroke runs begin, then drag
 * for each move, then finish for its price or revert to undo it, while hover only places the brush
 * and prices a paint between strokes. Painting swaps terrain types, and shaping turns vertical
 * pointer travel into whole levels that applyStep applies and, in the smooth modes, spreadFrom and
 * spread carry outside the brush. The saved map ties these together: it holds touched tiles as
 * they were before the stroke, and pricing, undoing and refreshing all read it.
 */
#include "world/WorldTerrainTool.h"

#include "foundation/HookList.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {
// Corner k of a tile sits at grid offset (kDx[k], kDy[k]); its neighbours inside the tile are kBesideX[k] along
// x, kBesideY[k] along y and kOpposite[k] across.
constexpr int kDx[4] = {0, 1, 1, 0};
constexpr int kDy[4] = {0, 0, 1, 1};
// Corner 1 at (1, 0), for example, has corner 0 beside it along x, corner 2 along y and corner 3
// across.
constexpr int kBesideX[4] = {1, 0, 3, 2};
constexpr int kBesideY[4] = {3, 2, 1, 0};
constexpr int kOpposite[4] = {2, 3, 0, 1};
// The four tiles around grid point P and the corner each holds at P: (P) 0, (P - x) 1, (P - x - y) 2, (P - y) 3.
constexpr int kAroundDx[4] = {0, -1, -1, 0};
// The index doubles as the corner number handed to spread: around point (5, 5), entry 1 is tile
// (4, 5), whose corner 1 lies on that point.
constexpr int kAroundDy[4] = {0, 0, -1, -1};

// applyStep refuses a target level outside this range, both ends included, and drag cuts its count
// of raising or lowering steps at the same bounds.
constexpr int kMinLevel = -12, kMaxLevel = 12;

int lowest(const WorldMap::Tile& t) {
    return *std::min_element(t.corner.begin(), t.corner.end());
}
int highest(const WorldMap::Tile& t) {
    return *std::max_element(t.corner.begin(), t.corner.end());
}
bool flat(const WorldMap::Tile& t) {
    return lowest(t) == highest(t);
}
} // namespace

// Fills the table once; a later call returns early as soon as costs has an entry. Sections without
// a type of zero or more are skipped.
void TerrainTool::loadTerrainTable(ResourceManager* resources) {
    if (!resources || !costs.empty())
        return;
    std::vector<std::string> names = resources->list("terrain/tiletex", ".cfg");
    // Sorting fixes which file wins when two define the same type: the later name overwrites the
    // earlier one.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::unique_ptr<IniReader> ini{resources->getIniReader(name)};
        if (!ini)
            continue;
        for (const auto& section : ini->getSections()) {
            int type = ini->getIntOr(section.first, "type", -1);
            if (type < 0)
                continue;
            TerrainCost cost;
            cost.price = float(ini->getIntOr(section.first, "cost", 0));
            cost.water = ini->getIntOr(section.first, "water", 0);
            costs[type] = cost;
        }
    }
}

int TerrainTool::terrainCost(int type) const {
    auto it = costs.find(type);
    return it == costs.end() ? 0 : int(it->second.price);
}

// A type in the table is judged by its water value; types 9 and 10 count as water only when the
// table has no entry for them.
bool TerrainTool::isWaterTile(const WorldMap::Tile& tile) const {
    auto it = costs.find(tile.terrain);
    if (it == costs.end())
        return tile.terrain == 9 || tile.terrain == 10;
    return it->second.water != 0;
}

bool TerrainTool::isWater(int x, int y) const {
    const WorldMap::Tile* t = map ? map->tile(x, y) : nullptr;
    return t && isWaterTile(*t);
}

// True also proves that the map and the tile exist, so callers dereference map->tile(x, y) after
// it without another check. With no fences set, every tile on the map qualifies.
bool TerrainTool::editable(int x, int y) const {
    return map && map->tile(x, y) && (!fences || fences->insideZoo(x, y));
}

namespace {
bool tankTile(const Fences* fences, int x, int y) {
    if (!fences)
        return false;
    int id = fences->exhibitAt(x, y);
    const Fences::Exhibit* e = id >= 0 ? fences->exhibit(id) : nullptr;
    return e && e->isTank;
}
} // namespace

// False does not freeze a tile: its corners may not move separately, but applyStep and spread can
// still shift all four together, which keeps its shape.
bool TerrainTool::reshapable(int x, int y, const WorldMap::Tile& tile) const {
    if (isWaterTile(tile) || tankTile(fences, x, y))
        return false;
    return !(occupied && occupied(x, y));
}

// Repainting within land or within water needs no more than an editable tile outside a tank and a
// different type. Crossing between the two also asks the water hook.
bool TerrainTool::canPaint(int x, int y, int type) const {
    if (!editable(x, y) || tankTile(fences, x, y))
        return false;
    const WorldMap::Tile& t = *map->tile(x, y);
    if (type == t.terrain)
        return false;
    WorldMap::Tile probe = t;
    probe.terrain = uint8_t(type);
    const bool toWater = isWaterTile(probe), fromWater = isWaterTile(t);
    if (toWater == fromWater)
        return true;
    // Without a hook the default answer allows both directions, so only the flatness test below
    // remains.
    OnTile on = waterHook ? waterHook(x, y) : OnTile{};
    if (toWater)
        return flat(t) && on.allowWater != 0 && !on.blocked;
    return !on.keepWater && !on.blocked;
}

// Only the change from off to on starts afresh. Switching off ends the drag but leaves the saved
// tiles, so finish or revert can still deal with them.
void TerrainTool::setActive(bool on) {
    if (on && !active) {
        saved.clear();
        x0 = x1 = y0 = y1 = 0;
        runningTotal = 0;
    }
    if (!on)
        stroking = false;
    active = on;
}

// An odd brush centres on the tile and an even one reaches one tile further toward the high side:
// around 10, size 3 covers 9 to 11 and size 4 covers 9 to 12. At an edge it slides inward and
// keeps its size.
void TerrainTool::placeBrush(int cx, int cy) {
    const int n = brushSize, e = n / 2, d = (n % 2) ? e : e - 1;
    const int w = map ? map->width : 0, h = map ? map->height : 0;
    auto place = [n, e, d](int c, int size, int32_t& lo, int32_t& hi) {
        lo = c - d;
        hi = c + e + 1;
        if (lo < 0) {
            lo = 0;
            hi = n;
        }
        // Checked after the move off the low edge too: a brush larger than the map ends at its far edge.
        if (hi > size) {
            // On a map 3 tiles wide, a brush of 5 first becomes 0 to 5 and then -2 to 3, so loops
            // over the brush must expect coordinates without a tile.
            lo -= hi - size;
            hi = size;
        }
    };
    place(cx, w, x0, x1);
    place(cy, h, y0, y1);
}

// The first save in a stroke wins. Overwriting it on a later step would lose the original state
// that strokeCost and revert compare with or restore, so this has to run before the tile is
// changed.
void TerrainTool::save(int x, int y) {
    const WorldMap::Tile* t = map ? map->tile(x, y) : nullptr;
    if (!t || saved.count({x, y}))
        return;
    saved[{x, y}] = SavedTile{t->corner, t->terrain, t->height};
}

void TerrainTool::touchMap() {
    if (map)
        map->touch();
}

void TerrainTool::begin(int tx, int ty, float px, float py) {
    if (!active || !map || !map->tile(tx, ty))
        return;
    lastX = px;
    lastY = py;
    stroking = true;
    brushX = tx;
    brushY = ty;
    placeBrush(tx, ty);
    if (paintMode) {
        // Forced, because brushX and brushY already name this tile and paintAt would otherwise
        // take it as painted.
        paintAt(tx, ty, true);
    } else if (brushMode == 2 || brushMode == 3) {
        // The level is taken once, at the start, so moving the brush later does not change it. The
        // drag call with no movement then applies the first flatten step at once.
        flattenTo = map->tile(tx, ty)->corner[0];
        drag(tx, ty, px, py, 16);
    }
}

void TerrainTool::paintAt(int x, int y, bool forced) {
    if (!forced && x == brushX && y == brushY)
        return;
    brushX = x;
    brushY = y;
    placeBrush(x, y);
    bool changed = false;
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            if (canPaint(tx, ty, texture)) {
                save(tx, ty);
                map->tile(tx, ty)->terrain = uint8_t(texture);
                changed = true;
            }
    if (changed) {
        sound = "sounds/terrpnt";
        touchMap();
    }
    preview = 0;
}

// Paints one tile outside any stroke: nothing is saved, so it is neither priced by finish nor
// undone by revert.
bool TerrainTool::paint(int x, int y, int type) {
    if (!map || !canPaint(x, y, type))
        return false;
    map->tile(x, y)->terrain = uint8_t(type);
    touchMap();
    return true;
}

void TerrainTool::drag(int tx, int ty, float px, float py, float step) {
    if (!active || !stroking || !map)
        return;
    if (paintMode) {
        // A fast move is sampled at ten points from the pointer back toward the last one, so no
        // gaps are left: from x 100 to 200 it tries 200, 190 and so on down to 110.
        const float sample = (std::fabs(px - lastX) > 16 || std::fabs(py - lastY) > 16) ? 0.1f : 1.0f;
        for (int i = 0; float(i) * sample < 1.0f; ++i) {
            const float t = float(i) * sample;
            if (i == 0) {
                paintAt(tx, ty, false);
                continue;
            }
            int sx = tx, sy = ty;
            float qx = std::rint(px - t * (px - lastX)), qy = std::rint(py - t * (py - lastY));
            if (screenToTile && !screenToTile(qx, qy, sx, sy))
                continue;
            paintAt(sx, sy, false);
        }
        lastX = px;
        lastY = py;
        return;
    }

    const int m = brushMode;
    const bool flatten = m == 2 || m == 3, smooth = m == 0 || m == 2;
    const float dx = std::fabs(px - lastX), dy = std::fabs(py - lastY);
    // Flattening follows the pointer both ways and smooth shaping only sideways; sharp shaping
    // stays on the tile where the stroke began.
    if (flatten ? (dx >= 16 || dy >= 8) : (m == 0 && dx >= 16)) {
        lastX = px;
        // A large vertical jump made along with a sideways move is dropped here, so it does not
        // also raise or lower the new place.
        if (!flatten && dy > 32)
            lastY = py;
        brushX = tx;
        brushY = ty;
        placeBrush(tx, ty);
    }
    const WorldMap::Tile* bt = map->tile(brushX, brushY);
    if (!bt)
        return;
    const int h = bt->corner[0];

    bool any = false;
    if (flatten) {
        sound = "sounds/terrflat";
        any = applyStep(flattenTo, smooth, Flatten);
    } else {
        const float half = step / 2;
        // Rounds travel to the nearest whole step, with an exact half going down: at step 16, 40
        // pixels give 2 steps and 41 give 3.
        auto count = [step, half](float by) {
            int n = int(by / step);
            if (by - float(n) * step > half)
                ++n;
            return n;
        };
        int n = 0;
        Kind kind = Raise;
        // Moving up the screen raises the ground. Travel shorter than a step leaves lastY alone,
        // so slow movement adds up until it counts.
        if (h < kMaxLevel && lastY - py >= step) {
            n = std::min(count(lastY - py), kMaxLevel - h);
            sound = "sounds/terrup";
        } else if (h > kMinLevel && py - lastY >= step) {
            n = std::min(count(py - lastY), h - kMinLevel);
            sound = "sounds/terrdown";
            kind = Lower;
        } else {
            sound.clear();
            return;
        }
        lastY = py;
        for (int i = 0; i < n; ++i)
            any = applyStep(flattenTo, smooth, kind) || any;
    }
    changedCorners.clear();
    if (any) {
        // Spreading can change tiles far outside the brush, so the refresh goes over all saved
        // tiles rather than the brush alone.
        for (const auto& entry : saved)
            map->refreshAround(entry.first.first, entry.first.second);
        touchMap();
    } else {
        sound.clear();
    }
}

// Moves the brush one step toward a level g chosen from the lowest and highest editable corners. A
// smooth flatten to 3 over ground from 1 to 5 first lifts the low parts to 2 and 3, then brings
// the high parts down to 4 and 3, one level per call.
bool TerrainTool::applyStep(int target, bool smooth, Kind kind) {
    if (!map)
        return false;
    int lo = 0, hi = 0;
    bool found = false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (editable(x, y)) {
                const WorldMap::Tile& t = *map->tile(x, y);
                lo = found ? std::min(lo, lowest(t)) : lowest(t);
                hi = found ? std::max(hi, highest(t)) : highest(t);
                found = true;
            }
    if (!found)
        return false;

    enum Op { RaiseLowest, LowerHighest, UpTo, DownTo } op;
    int g;
    if (kind == Raise) {
        op = RaiseLowest;
        g = lo + 1;
    } else if (kind == Lower) {
        op = LowerHighest;
        g = hi - 1;
    } else if (lo >= target) {
        // The lowest corner is already at or above the target here, so a highest corner no greater
        // than it means the brush is level and finished.
        if (target >= hi)
            return false;
        op = smooth ? LowerHighest : DownTo;
        g = smooth ? hi - 1 : target;
    } else {
        op = smooth ? RaiseLowest : UpTo;
        g = smooth ? lo + 1 : target;
    }
    if (g < kMinLevel || g > kMaxLevel)
        return false;

    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            WorldMap::Tile* t = map->tile(x, y);
            if (!t)
                continue;
            const int tlo = lowest(*t), thi = highest(*t);
            const bool affected = (op == RaiseLowest || op == UpTo) ? tlo < g : thi > g;
            if (!affected)
                continue;
            save(x, y);
            if (!editable(x, y))
                continue;
            const bool shape = reshapable(x, y, *t);
            int bits = 0;
            switch (op) {
            case RaiseLowest:
            case LowerHighest: {
                const int delta = op == RaiseLowest ? 1 : -1, edge = op == RaiseLowest ? tlo : thi;
                if (shape) {
                    for (int k = 0; k < 4; ++k)
                        if (t->corner[size_t(k)] == edge) {
                            t->corner[size_t(k)] += delta;
                            bits |= 1 << k;
                        }
                } else if (tlo == thi) {
                    // A flat tile that may not be reshaped moves as a whole; a sloped one stays
                    // put in this case.
                    for (int32_t& c : t->corner)
                        c += delta;
                    bits = 15;
                }
                break;
            }
            case UpTo:
            case DownTo:
                if (shape) {
                    for (int k = 0; k < 4; ++k)
                        if (t->corner[size_t(k)] != g) {
                            t->corner[size_t(k)] = g;
                            bits |= 1 << k;
                        }
                } else if (op == UpTo ? thi < g : g < tlo) {
                    // One shift for all four corners keeps the slope; it brings corner 0 to g and
                    // the others keep their distance from it.
                    const int delta = g - t->corner[0];
                    for (int32_t& c : t->corner)
                        c += delta;
                    bits = 15;
                }
                break;
            }
            if (bits) {
                changedCorners[{x, y}] |= bits;
                // Wherever corners change, height is set again to corner 0.
                t->height = t->corner[0];
            }
        }

    const bool up = op == RaiseLowest || op == UpTo;
    if (smooth) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                spreadFrom(x, y, up);
    } else {
        // Sharp edges leave the neighbours' corners alone, but the ring around the brush is saved
        // so that drag refreshes it as well.
        for (int y = y0 - 1; y < y1 + 1; ++y)
            for (int x = x0 - 1; x < x1 + 1; ++x)
                save(x, y);
    }
    return true;
}

// Starts from each corner that moved in the brush and offers its new level to the tiles sharing
// that grid point. Tiles inside the brush are skipped, as applyStep has already handled them.
void TerrainTool::spreadFrom(int x, int y, bool up) {
    auto it = changedCorners.find({x, y});
    if (it == changedCorners.end())
        return;
    const WorldMap::Tile* t = map->tile(x, y);
    if (!t)
        return;
    for (int k = 0; k < 4; ++k) {
        if (!(it->second & (1 << k)))
            continue;
        const int px = x + kDx[k], py = y + kDy[k], c = t->corner[size_t(k)];
        for (int j = 0; j < 4; ++j) {
            const int nx = px + kAroundDx[j], ny = py + kAroundDy[j];
            if ((nx == x && ny == y) || inBrush(nx, ny))
                continue;
            spread(nx, ny, j, c, up, 0);
        }
    }
}

// Pulls corner i of a neighbour to level c, then passes on every corner that moved. The depth
// limit bounds the recursion.
void TerrainTool::spread(int x, int y, int i, int c, bool up, int depth) {
    if (depth > 64 || !editable(x, y))
        return;
    WorldMap::Tile* t = map->tile(x, y);
    if (isWaterTile(*t) && !(occupied && occupied(x, y)))
        return;
    // Only a corner exactly one level behind follows, which is where it stood if the two met
    // before the step. Larger differences stay as cliffs, and a corner already level ends the
    // spread.
    if (t->corner[size_t(i)] != (up ? c - 1 : c + 1))
        return;
    save(x, y);
    const int g = c - t->corner[size_t(i)];
    const bool shape = reshapable(x, y, *t);
    const std::array<int32_t, 4> before = t->corner;
    int moved = 0;
    for (int k = 0; k < 4; ++k) {
        const int diff = std::abs(before[size_t(k)] - c);
        const bool beside = k == kBesideX[i] || k == kBesideY[i];
        // With corner 0 rising from 2 to 3 on a tile of 2, 1, 0, 2, corner 1 differs from 3 by 2
        // and corner 2 by 3, so both rise one level, while corner 3 differs by 1 and stays.
        if (k == i || !shape || (beside && diff > 1) || (k == kOpposite[i] && diff > 2)) {
            t->corner[size_t(k)] += g;
            moved |= 1 << k;
        }
    }
    t->height = t->corner[0];
    for (int k = 0; k < 4; ++k) {
        if (!(moved & (1 << k)))
            continue;
        const int px = x + kDx[k], py = y + kDy[k], h = t->corner[size_t(k)];
        for (int j = 0; j < 4; ++j) {
            const int nx = px + kAroundDx[j], ny = py + kAroundDy[j];
            if ((nx == x && ny == y) || inBrush(nx, ny))
                continue;
            spread(nx, ny, j, h, up, depth + 1);
        }
    }
}

// Compares saved tiles with the present ground, so changes undone within the stroke cost nothing.
// A tile pays 8 per level of its most moved corner plus the price of its new terrain: two levels
// and a terrain of price 5 make 21.
float TerrainTool::strokeCost() const {
    float sum = 0;
    if (!map)
        return 0;
    for (const auto& [pos, s] : saved) {
        const WorldMap::Tile* t = map->tile(pos.first, pos.second);
        if (!t)
            continue;
        int most = 0;
        for (size_t k = 0; k < 4; ++k)
            most = std::max(most, std::abs(s.corner[k] - t->corner[k]));
        sum += 8.0f * float(most);
        if (s.terrain != t->terrain) {
            auto it = costs.find(t->terrain);
            sum += it == costs.end() ? 0.0f : it->second.price;
        }
    }
    return sum;
}

int TerrainTool::finish() {
    // Priced before saved is cleared, since the price is worked out from those tiles. The fraction
    // is cut off, and the running total adds the cut value.
    const int cost = int(strokeCost());
    saved.clear();
    runningTotal += float(cost);
    return cost;
}

void TerrainTool::revert() {
    if (!map)
        return;
    for (const auto& [pos, s] : saved)
        if (WorldMap::Tile* t = map->tile(pos.first, pos.second)) {
            t->corner = s.corner;
            t->terrain = s.terrain;
            t->height = s.height;
        }
    // A second pass, so that every tile has its old corners back before any surroundings are
    // refreshed.
    for (const auto& entry : saved)
        map->refreshAround(entry.first.first, entry.first.second);
    saved.clear();
    touchMap();
}

// Ignored during a stroke, whose brush position it would otherwise move. The preview adds up only
// tiles that canPaint accepts, so it stays 0 over ground that cannot take the texture.
void TerrainTool::hover(int tx, int ty) {
    if (!active || stroking)
        return;
    placeBrush(tx, ty);
    preview = 0;
    if (!paintMode)
        return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (canPaint(x, y, texture)) {
                auto it = costs.find(texture);
                preview += it == costs.end() ? 0.0f : it->second.price;
            }
}

void TerrainTool::listHooks(HookList& out) const {
    out.owner("TerrainTool");
    KX1_HOOK(out, occupied);
    KX1_HOOK(out, waterHook);
    KX1_HOOK(out, screenToTile);
}

} // namespace kx1
