// Where an animal may stand and step, and the tile geometry the animal code shares: the ground height under a
// point, footprints and the eight directions. Sizes from the species are in half tiles.

#include "animals/Animals.h"
#include "animals/TileShape.h"
#include "foundation/LabTrace.h"

#include <cmath>
#include <cstdint>

namespace kx1 {

namespace {

// Decides whether an animal may be put at a point and whether it may walk from one tile to the
// next. canPlace gathers the rules: it asks footprintFits about fences, edges and ground under a
// big animal, then checks water, exhibit, slope and neighbours, leaving a message id in
// placeVerdict for some refusals. The animal in the player's hand, found through held, overrides
// the size and facing passed in and never blocks itself. canStep is independent of this and looks
// at just two tiles. The free functions at the end share one numbering of eight directions, with 0
// towards -y and 2 towards +x.
int floorInt(double v) {
    return static_cast<int>(std::floor(v));
}

bool hasTricks(const Animals::Type& type) {
    return !type.trickSets.empty() || !type.trickAnimations.empty();
}

bool tankExhibit(const std::optional<FenceQueries::Exhibit>& e) {
    return e && e->isTank;
}

} // namespace

// Returns 0 when the animal can go there, 1 when the place is wrong for it, and 2 when it doesn't
// fit, the ground is too uneven or another animal is there. placeVerdict holds a message id for
// some refusals and stays 0 for the others, and placeTooSteep marks the slope case.
int Animals::canPlace(int typeIndex, double x, double y, const WorldMap& map, const FenceQueries& fences, int facing,
                      bool egg) {
    if (typeIndex < 0 || typeIndex >= static_cast<int>(types.size()))
        return 1;
    const Type& type = types[static_cast<size_t>(typeIndex)];
    placeVerdict = 0;
    placeTooSteep = false;
    const int tx = floorInt(x), ty = floorInt(y);
    const int exhibitId = fences.exhibitAt(tx, ty);
    const std::optional<FenceQueries::Exhibit> exhibit = exhibitId >= 0 ? fences.exhibit(exhibitId) : std::nullopt;
    // Worked out once but used at different points: a tank reports a bad fit straight away, while
    // on land the water and exhibit refusals come first, so their more exact reason wins.
    const bool fits = footprintFits(typeIndex, static_cast<float>(x), static_cast<float>(y), map, fences, facing, egg);
    // The held animal matters just when it is of the type being tested; then its own egg or crate
    // state decides the size and the message.
    const Member* carried = member(held);
    if (carried && carried->type != typeIndex)
        carried = nullptr;

    if (tankExhibit(exhibit)) {
        if (!fits)
            return 2;
        if (exhibit->isShowTank && !hasTricks(type)) {
            placeVerdict = 10561;
            return 1;
        }
        if (!type.cunderwater) {
            placeVerdict = 10553;
            return 1;
        }
        // Without the tankDepth callback the water counts as 0, so every tank is refused. With
        // cdepth 10, a depth of 6 gives message 10560 and a depth of 0 gives 10554.
        const int water = tankDepth ? tankDepth(exhibitId) : 0;
        const char* verdict = water <= 0 ? "no water" : water < type.cdepth ? "not deep enough" : "deep enough";
        if (LabTrace::enabled)
            LabTrace::step(__FILE__, __LINE__, "Animals::canPlace", "0x4df688",
                           "In a tank: its water against what it needs",
                           {{"lives underwater (cUnderwater)", type.cunderwater ? 1 : 0},
                            {"tank water (height units)", water},
                            {"needs (cDepth)", type.cdepth},
                            {"verdict", std::string(verdict)}});
        if (water <= 0) {
            placeVerdict = 10554;
            return 1;
        }
        if (water < type.cdepth) {
            placeVerdict = 10560;
            return 1;
        }
    } else {
        if (exhibit && type.cunderwater && !type.cswims) {
            placeVerdict = 10554;
            return 1;
        }
        const WorldMap::Tile* tile = map.tile(tx, ty);
        if (!type.cswims && tile && isWaterTerrain(tile->terrain)) {
            placeVerdict = type.cunderwater ? 10554 : (carried && carried->egg) ? 10570 : 10569;
            return 1;
        }
        // An animal goes into an exhibit: open ground is refused.
        if (!exhibit)
            return 1;
    }
    if (!staysIn(tx, ty, type, exhibitId, map, fences))
        return 1;
    if (!fits)
        return 2;

    int sx, sy;
    if (carried) {
        std::pair<int, int> size = footprint(*carried, false);
        sx = size.first;
        sy = size.second;
    } else if (egg) {
        sx = type.ceggfootprintx;
        sy = type.ceggfootprinty;
    } else {
        sx = type.cfootprintx;
        sy = type.cfootprinty;
    }
    // Sizes are in half tiles, so 2 by 2 already needs a plain tile, while 1 by 3 doesn't.
    if (sx * sy > 3 && !isPlainTile(map, tx, ty)) {
        placeTooSteep = true;
        return 2;
    }
    // Taken means another centre lies less than half a tile away in both x and y. The held animal
    // is skipped because its own record may lie right under the point.
    for (const Member& m : members)
        if (m.id != held && std::fabs(m.x - x) < 0.5 && std::fabs(m.y - y) < 0.5)
            return 2;
    return 0;
}

// Meant for the held animal: footprintFits then replaces facing 4 with its real one. An animal
// that isn't held would block itself near its present spot. It also leaves canPlace's reason in
// placeVerdict.
bool Animals::canDrop(int id, double x, double y, const WorldMap& map, const FenceQueries& fences) {
    const Member* m = member(id);
    return m && canPlace(m->type, x, y, map, fences, 4, false) == 0;
}

bool Animals::footprintFits(int typeIndex, float x, float y, const WorldMap& map, const FenceQueries& fences,
                            int facingIndex, bool egg) const {
    if (typeIndex < 0 || typeIndex >= static_cast<int>(types.size()))
        return false;
    const Type& type = types[static_cast<size_t>(typeIndex)];
    bool crated = false;
    if (const Member* carried = member(held); carried && carried->type == typeIndex) {
        facingIndex = facing(carried->facingX, carried->facingY);
        egg = carried->egg;
        crated = carried->crated;
    }
    // Facings 0 and 4 keep the footprint as given; every other facing, diagonals included, swaps
    // its sides.
    const bool swap = (facingIndex & 3) != 0;
    // cx and cy describe the present form, egg or crate included, and decide whether a check is
    // needed. The cells walked below are always n by m, the grown animal's footprint, so a large
    // crate is tested for the room its animal needs once out.
    int cx = egg ? type.ceggfootprintx : crated ? type.cboxfootprintx : type.cfootprintx;
    int cy = egg ? type.ceggfootprinty : crated ? type.cboxfootprinty : type.cfootprinty;
    int n = type.cfootprintx, m = type.cfootprinty;
    if (swap) {
        std::swap(cx, cy);
        std::swap(n, m);
    }
    // Up to one whole tile needs no check here. This comes before the zero test, so 0 by 2 fits
    // but 0 by 4 doesn't.
    if (cx <= 2 && cy <= 2)
        return true;
    if (cx == 0 || cy == 0)
        return false;
    if (n == 0 || m == 0)
        return true;

    auto report = [&](bool fits) {
        if (LabTrace::enabled)
            LabTrace::step(__FILE__, __LINE__, "Animals::footprintFits", "0x4f7fbd",
                           "A big animal's whole footprint checked",
                           {{"species", type.file},
                            {"facing (+0x12c)", facingIndex},
                            {"along x (half tiles)", n},
                            {"along y", m},
                            {"from its crate", crated ? 1 : 0},
                            {"verdict", std::string(fits ? "fits" : "doesn't fit")}});
        return fits;
    };

    int firstHeight = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            // Steps through the middles of the half-tile cells, centred on the animal. With n = 4
            // and x = 11.0 the points are 10.25, 10.75, 11.25 and 11.75, so tiles 10 and 11 are
            // each visited twice.
            const int sx = floorInt(x + (1 - n) * 0.25f + i * 0.5f);
            const int sy = floorInt(y + (1 - m) * 0.25f + j * 0.5f);
            const WorldMap::Tile* tile = map.tile(sx, sy);
            if (!tile || !fences.insideZoo(sx, sy))
                return report(false);
            // Crates face stricter rules: no water unless the species swims, nothing reported by
            // blockAt, and level ground at the height of the first cell throughout.
            if (crated) {
                if ((!type.cswims || egg) && isWaterTerrain(tile->terrain))
                    return false;
                if (blockAt && blockAt(sx, sy) != 0)
                    return report(false);
                if (cx > 1 || cy > 1) {
                    if (i == 0 && j == 0)
                        firstHeight = tileHeight(*tile);
                    if (!isFlat(*tile) || tileHeight(*tile) != firstHeight)
                        return report(false);
                }
            }
            // No fence and no edge steeper than code 1 may cross the inside of a long footprint.
            const bool lowY = j > 1, highX = i < n - 2, highY = j<m - 2, lowX = i> 1;
            if ((lowY && fences.at({1, sx, sy})) || (highX && fences.at({0, sx + 1, sy})) ||
                (highY && fences.at({1, sx, sy + 1})) || (lowX && fences.at({0, sx, sy})))
                return report(false);
            // edges packs two bits per side: low x at 0, high y at 2, high x at 4 and low y at 6.
            // A value of 0x80 thus gives code 2 on the low-y side, which refuses an inside edge.
            auto edgeCode = [tile](int shift) { return (tile->edges >> shift) & 3; };
            if ((lowY && edgeCode(6) > 1) || (highX && edgeCode(4) > 1) || (highY && edgeCode(2) > 1) ||
                (lowX && edgeCode(0) > 1))
                return report(false);
        }
    }
    return report(true);
}

// Judges one step between tiles sharing a side; diagonals, longer moves and staying put are
// refused.
bool Animals::canStep(int x0, int y0, int x1, int y1, const WorldMap& map, const FenceQueries& fences,
                      bool climbsCliffs) {
    const int dx = x1 - x0, dy = y1 - y0;
    if (std::abs(dx) + std::abs(dy) != 1)
        return false;
    if (std::optional<FenceQueries::Piece> piece = fences.at(edgeBetween(x0, y0, x1, y1));
        piece && (piece->gate || !piece->broken))
        return false;
    const WorldMap::Tile* a = map.tile(x0, y0);
    const WorldMap::Tile* b = map.tile(x1, y1);
    if (!a || !b)
        return false;
    // Climbers may cross a height difference of 1 between two dry tiles. When this doesn't apply
    // they can still pass the ordinary corner test below.
    if (climbsCliffs && !isWaterTerrain(a->terrain) && !isWaterTerrain(b->terrain) &&
        std::abs(tileHeight(*a) - tileHeight(*b)) <= 1)
        return true;
    // Corners run 0 to 3 from low x, low y by way of high x, low y. A step is level when both
    // corners of the shared side match: going +x, this tile's 1 and 2 must equal the next one's 0
    // and 3.
    const int* c = a->corner.data();
    const int* n = b->corner.data();
    if (dx == 1)
        return c[1] == n[0] && c[2] == n[3];
    if (dx == -1)
        return c[0] == n[1] && c[3] == n[2];
    if (dy == 1)
        return c[3] == n[0] && c[2] == n[1];
    return c[0] == n[3] && c[1] == n[2];
}

float Animals::groundHeight(const WorldMap& map, double x, double y) {
    const WorldMap::Tile* tile = map.tile(floorInt(x), floorInt(y));
    if (!tile)
        return 0;
    // Blends the four corner heights by the position within the tile. With corners 0, 1, 1, 0 and
    // fx = 0.25 the height is 0.25 for any fy. Off the map the result is 0.
    const double fx = x - std::floor(x), fy = y - std::floor(y);
    const int* c = tile->corner.data();
    return static_cast<float>((c[0] * (1 - fx) + c[1] * fx) * (1 - fy) + (c[3] * (1 - fx) + c[2] * fx) * fy);
}

// The egg state wins over the crate, and both win over mapSize. An unknown species falls back to
// the values of a default Type.
std::pair<int, int> Animals::footprint(const Member& m, bool mapSize) const {
    const Type* type = typeOf(m);
    static const Type kDefaults;
    if (!type)
        type = &kDefaults;
    if (m.egg)
        return {type->ceggfootprintx, type->ceggfootprinty};
    if (m.crated)
        return {type->cboxfootprintx, type->cboxfootprinty};
    if (mapSize)
        return {type->cmapfootprint, type->cmapfootprint};
    return {type->cfootprintx, type->cfootprinty};
}

void Animals::mapFootprint(std::vector<TilePoint>& out, const Member& m) const {
    out.clear();
    auto [a, b] = footprint(m, true);
    const int tx = floorInt(m.x), ty = floorInt(m.y);
    // Half tiles are rounded up to whole ones and laid around the animal's tile. A size of 4 gives
    // 2 tiles starting at tx - 1, and 6 gives 3, from tx - 1 to tx + 1.
    for (int i = 0; i < (a + 1) / 2; ++i)
        for (int j = 0; j < (b + 1) / 2; ++j)
            out.push_back({tx + i - (a + 1) / 4, ty + j - (b + 1) / 4});
}

// Looks at the signs alone, so (5, 1) counts as the diagonal 3. No movement gives -1, which
// callers must handle before using it as an index.
int direction(int dx, int dy) {
    if (dx == 0)
        return dy < 0 ? 0 : dy > 0 ? 4 : -1;
    if (dx > 0)
        return dy < 0 ? 1 : dy == 0 ? 2 : 3;
    return dy > 0 ? 5 : dy == 0 ? 6 : 7;
}

int facing(float vx, float vy) {
    long turn = std::lround(std::atan2(vx, -vy) / (M_PI / 4));
    // The rounded turn lies between -4 and 4, and adding 8 brings negative values into 0 to 7: a
    // vector pointing to -x gives -2 and so 6.
    return static_cast<int>(((turn % 8) + 8) % 8);
}

bool facingBetween(int a, int b) {
    if (a < 0 || a > 7 || b < 0)
        return false;
    // True when b is a or one step to either side, also across the wrap: a = 7 and b = 0 give d =
    // 1.
    int d = (b - a + 8) % 8;
    return d == 0 || d == 1 || d == 7;
}

int times(int total, int step) {
    // Widening to 64 bits keeps the subtraction from overflowing when step is a large negative
    // number.
    if (step <= 0)
        return static_cast<int64_t>(total) - step > 0 ? 2 : 1;
    if (total <= 0)
        return 1;
    // Rounds up, so it gives the number of steps needed to cover total, and at least 1. With step
    // 4, a total of 8 gives 2 and a total of 10 gives 3.
    return 1 + (total - 1) / step;
}

} // namespace kx1
