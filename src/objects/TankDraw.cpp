// Tank insides: each tank's back walls and water built into a kept view, cut into screen strips that the
// frame's draw list orders against everything outside the tank, and painted with the tank's contents between
// the back walls and the water; the flat water of tanks without water art; and the offscreen layer that
// composes a large tank once a frame.

#include "assets/Animation.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"
#include "objects/TankTerrain.h"
#include "render/OffscreenLayers.h"
#include "render/RenderScale.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace kx1 {

namespace {

using Tint = std::array<uint8_t, 4>;

constexpr Tint kWaterTint{255, 255, 255, 120};
constexpr Tint kGlassTint{255, 255, 255, 96};
constexpr Tint kHoverLadder{255, 255, 80, 255};
// The four edge neighbours of a tile as (dx, dy); a neighbour outside the tank means that the
// tile's edge there is an outer edge.
constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Appends the raw bytes of a value, so keys compare bit for bit. T must be trivially copyable and
// free of padding. The bytes serve comparison within one run only, as a map's address is among
// them.
template <class T> void put(std::string& s, const T& v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    s.append(bytes, sizeof(T));
}

// Hashes byte by byte, xor before multiply, so the result depends on the order of the fed values
// as well as on the values.
struct Fnv {
    uint64_t h = 0x14650FB0739D0383ull;
    template <class T> void feed(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 0x100000001B3ull;
        }
    }
};

// Everything a kept view depends on besides the tank's own water: the projection, the map, the switches and
// the fence pieces and exhibits.
std::string viewSignature(const Fences& f, const WorldRenderer& view, const WorldMap& m) {
    std::string s;
    // Four probe points pin down a linear projection: the origin gives the offset and each unit
    // step along x, y and height gives one axis. Any scroll, zoom or turn moves at least one of
    // them and so changes the key.
    for (const auto& [x, y, h] : {std::array<float, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) {
        const WorldRenderer::Screen p = view.worldToScreen(x, y, h);
        put(s, p.x);
        put(s, p.y);
        put(s, p.depth);
    }
    put(s, view.tileWidth);
    put(s, view.tileHeight);
    // The address tells two maps apart that happen to share revision and size; the revision covers
    // changes within one map.
    put(s, reinterpret_cast<uintptr_t>(&m));
    put(s, m.revision);
    put(s, m.width);
    put(s, m.height);
    put(s, uint8_t(Fences::gpuTankLayer()));
    put(s, uint8_t(Fences::portalCacheOn()));
    // The hovered gate sets the ladder's tint inside the built sprites, so a change of hover has
    // to force a rebuild.
    put(s, f.hoverTankGate);
    put(s, uint8_t(Animation::zoomedInAllowed));
    // All pieces and exhibits go into one hash, so a change to a single fence, or a gate moving on
    // by a fraction of a frame, makes the views of all tanks stale and not only that of the tank
    // beside it.
    Fnv hash;
    for (const auto& [edge, p] : f.pieces) {
        hash.feed(edge.side);
        hash.feed(edge.x);
        hash.feed(edge.y);
        hash.feed(p.type);
        hash.feed(uint8_t(p.isGate));
        for (int v : {p.facing, p.tileX, p.tileY, p.id, p.stroke, p.tank, p.otherTank})
            hash.feed(v);
        hash.feed(p.openFrame);
    }
    for (const Fences::Exhibit& e : f.exhibits) {
        hash.feed(e.id);
        hash.feed(uint8_t(e.isTank));
        hash.feed(uint8_t(e.isShowTank));
        // The count goes in ahead of the tiles. For an exhibit that is no tank, id, flags and
        // count are all that enter the hash.
        hash.feed(uint64_t(e.tiles.size()));
        if (!e.isTank)
            continue;
        hash.feed(uint8_t(e.filled));
        hash.feed(e.fillLevel);
        hash.feed(e.wallHeight);
        hash.feed(e.floorHeight);
        hash.feed(e.groundHeight);
        for (const auto& [x, y] : e.tiles) {
            hash.feed(x);
            hash.feed(y);
        }
    }
    put(s, hash.h);
    return s;
}

// A surface at or below -1e8 marks a level that has not been set yet; the level the tank is
// filling towards then stands in for it.
float surfaceOf(const Fences::Exhibit& t) {
    return t.waterSurface > -1e8f ? t.waterSurface : Fences::targetSurface(t);
}

// The name under which the water art is looked up, such as "salt" followed by the purity suffix.
// An empty suffix stands for water without scum, and buildWater then asks for no scum variants.
std::string waterKind(const Fences::Exhibit& t) {
    return std::string(t.salt ? "salt" : "fresh") + Fences::puritySuffix(t.purity);
}

// Fills in what all sprites share; frame, seed and quad keep their defaults until the caller sets
// them.
TankSprite sprite(Animation* art, const WorldRenderer::Screen& at, float depth, int direction, const Tint& tint,
                  bool tinted) {
    TankSprite s;
    s.depth = depth;
    s.x = at.x;
    s.y = at.y;
    s.art = art;
    s.direction = direction;
    s.tint = tint;
    s.tinted = tinted;
    return s;
}

// The seed shifts the start of a 19-frame loop by up to 2 seconds, at 83 ms a frame. Seed 2500 at
// clock 1000 gives (500 + 1000) / 83 = 18.07, frame 18; at clock 1660 it gives 26, which wraps to
// frame 7.
int rippleFrame(uint32_t seed, float clockMs) {
    return int(std::trunc((float(seed % 2000u) + clockMs) / 83.0f)) % 19;
}

// Smaller depths are painted first. The sort is stable, so sprites of equal depth keep the order
// in which they were built and do not swap places between rebuilds.
void sortByDepth(std::vector<TankSprite>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const TankSprite& a, const TankSprite& b) { return a.depth < b.depth; });
}

// The horizontal extent on screen by which sprites are dealt out to strips. Without art or known
// bounds, 64 pixels to each side are assumed.
std::pair<float, float> spanOf(const TankSprite& s) {
    float left = 0, right = 0;
    if (s.art && s.art->frameBounds(s.x, s.y, CompassDirection(s.direction), &left, nullptr, &right, nullptr))
        return {left, right};
    return {s.x - 64, s.x + 64};
}

// The 2-pixel margin lets a sprite that ends just short of a strip count as part of it: a span of
// 90 to 101 is picked for a strip of 102 to 166. A sprite may belong to several strips, and each
// strip's clip shows its own part.
bool reaches(const std::pair<float, float>& span, const std::pair<float, float>& strip) {
    return span.second > strip.first - 2 && span.first < strip.second + 2;
}

void drawSprite(SDL_Renderer* renderer, const TankSprite& s) {
    if (!s.art)
        return;
    if (s.asQuad) {
        // The corners of the diamond within the art in the order top, right, bottom, left. This
        // must match the order in which buildWater fills the quad, or the texture would be turned
        // or mirrored.
        static const SDL_FPoint uv[4] = {{0.5f, 0.0625f}, {29.0f / 31, 0.5f}, {0.5f, 0.9375f}, {2.0f / 31, 0.5f}};
        const SDL_Color c{s.tint[0], s.tint[1], s.tint[2], s.tint[3]};
        s.art->drawTinted(renderer, CompassDirection(s.direction), s.frame, s.quad.data(), uv, c);
        return;
    }
    const SDL_Color c{s.tint[0], s.tint[1], s.tint[2], s.tint[3]};
    s.art->draw(renderer, s.x, s.y, CompassDirection(s.direction), s.tinted ? &c : nullptr, s.frame);
}

// The water layer of a tank: faces behind the glass, the surface as quads and the edge ripples.
void buildWater(const Fences& f, const Fences::Exhibit& t, const WorldRenderer& view, float surface,
                std::vector<TankSprite>& out) {
    // An empty tank, or one whose surface is within 0.01 of the floor, gets no water sprites.
    // buildWaves tests the same condition, so waves never appear without water.
    if (!(t.fillLevel > 0) || !(surface > float(t.floorHeight) + 0.01f))
        return;
    const std::string suffix = Fences::puritySuffix(t.purity);
    const std::string kind = waterKind(t);
    struct Set {
        Animation* base = nullptr;
        // Slot 0 stays null, because pick uses the base art when the number it works out is 0.
        std::array<Animation*, 4> variant{};
    };
    auto set = [&](const char* part, const char* scum) {
        Set s;
        s.base = f.waterArt(kind, part);
        if (!suffix.empty())
            for (int n = 1; n <= 3; ++n)
                s.variant[size_t(n)] = f.waterArt(kind, scum + std::to_string(n));
        return s;
    };
    const Set top = set("top", "tscum"), front = set("front", "fscum"), right = set("right", "rscum");
    auto pick = [&](const Set& s, int x, int y) {
        // The variant depends on the tile's position alone, so the scum pattern stays put across
        // rebuilds. Tile (4, 3) gives 4 ^ 2 = 6, whose inverted low bits are 1, so variant 1; tile
        // (5, 3) gives 7 and so 0, the base art. A missing variant also falls back to the base.
        const int n = int(~unsigned(x ^ (y - 1)) & 3u);
        if (!suffix.empty() && n >= 1 && s.variant[size_t(n)])
            return s.variant[size_t(n)];
        return s.base;
    };
    // Murkier water has no edge ripples. The same limit of 60 is part of the tank's key in
    // collectTanks, so crossing it rebuilds the sprites; a change here must be made there too.
    Animation* ripple = t.purity >= 60 ? f.namedArt("objects/edgrip/idle/idle") : nullptr;

    for (const auto& [x, y] : t.tiles) {
        const WorldRenderer::Screen c = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, surface);
        for (const auto& step : kSteps) {
            if (t.tiles.count({x + step[0], y + step[1]}))
                continue;
            // Water faces are built only for outer edges with facing 1 or 2, which take the right
            // and the front art. The facing comes from the view, so which map edges qualify
            // changes as the view turns.
            const int facing = view.facing(float(step[0]), float(step[1]));
            if (facing != 1 && facing != 2)
                continue;
            Animation* art = pick(facing == 2 ? front : right, x, y);
            if (!art)
                continue;
            const float ex = float(x) + 0.5f + float(step[0]) * 0.5f, ey = float(y) + 0.5f + float(step[1]) * 0.5f;
            // One sprite per unit of height, from one below the surface down to the floor. With
            // floor 0 and surface 3 the levels are 2, 1 and 0; with surface 2.5 they are 1.5, 0.5
            // and -0.5. The 0.01 keeps rounding from adding a further row under the floor.
            for (float level = surface - 1; level > float(t.floorHeight) - 1 + 0.01f; level -= 1)
                out.push_back(sprite(art, view.worldToScreen(ex, ey, level), c.depth + 0.25f, 4, kWaterTint, true));
        }
        if (Animation* art = pick(top, x, y)) {
            TankSprite s = sprite(art, c, c.depth, 4, kWaterTint, true);
            s.asQuad = true;
            std::array<SDL_FPoint, 4> corner;
            const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
            for (size_t i = 0; i < 4; ++i) {
                const WorldRenderer::Screen p = view.worldToScreen(float(x + cx[i]), float(y + cy[i]), surface);
                corner[i] = {p.x, p.y};
            }
            // The tile's corners change places on screen as the view turns, so the quad is ordered
            // by screen position: the corner highest on screen first, then the right one of its
            // two neighbours, the opposite corner and the left one.
            size_t topIndex = 0;
            for (size_t i = 1; i < 4; ++i)
                if (corner[i].y < corner[topIndex].y)
                    topIndex = i;
            const size_t a = (topIndex + 1) % 4, b = (topIndex + 3) % 4;
            const size_t rightIndex = corner[a].x > corner[b].x ? a : b;
            const size_t leftIndex = rightIndex == a ? b : a;
            s.quad = {corner[topIndex], corner[rightIndex], corner[(topIndex + 2) % 4], corner[leftIndex]};
            out.push_back(s);
        }
        if (!ripple)
            continue;
        // Ripples run along all outer edges, the ones at the back included, unlike the faces
        // above. Their 0.3 puts them over both the surface and the faces of the same tile.
        for (const auto& step : kSteps) {
            if (t.tiles.count({x + step[0], y + step[1]}))
                continue;
            const float ex = float(x) + 0.5f + float(step[0]) * 0.5f, ey = float(y) + 0.5f + float(step[1]) * 0.5f;
            TankSprite s = sprite(ripple, view.worldToScreen(ex, ey, surface), c.depth + 0.3f,
                                  view.facing(float(step[0]), float(step[1])), Tint{255, 255, 255, 255}, false);
            // Unsigned arithmetic, so negative steps and large products wrap in a defined way. The
            // seed follows from tile and edge alone, which keeps a ripple's phase across rebuilds:
            // tile (1, 0) with step (1, 0) gives 93248, a start 1248 ms into the loop.
            const uint32_t seed =
                uint32_t(y) * 68917u + uint32_t(x) * 92821u + uint32_t(step[1]) * 17u + uint32_t(step[0]) * 131u + 296u;
            // Kept with the sprite so that collectTanks can move the ripple on in a reused view
            // without building the water again. Sprites without a seed do not animate.
            s.seed = seed;
            s.frame = rippleFrame(seed, f.clockMs);
            out.push_back(s);
        }
    }
    // The order is final from here on: strips and ripple seeds refer to these sprites by index, so
    // nothing may be sorted or inserted later.
    sortByDepth(out);
}

// The waves of this frame from the tank's ripples, and which strips each reaches.
void buildWaves(const Fences& f, const Fences::Exhibit& t, const WorldRenderer& view, float surface,
                TankShared& shared) {
    // Cleared before the early returns, so that waves of an earlier call do not linger once the
    // tank is drained or turns murky. The strip spans must be filled in by now, as each strip gets
    // one list of picks.
    shared.waves.clear();
    shared.wavePicks.assign(shared.stripSpans.size(), {});
    if (!(t.fillLevel > 0) || !(surface > float(t.floorHeight) + 0.01f) || t.purity < 60)
        return;
    Animation* art = f.namedArt(t.salt ? "objects/waterwv1/idle/idle" : "objects/frshwav/idle/idle");
    if (!art)
        return;
    const float frameMs = t.salt ? 125.0f : 83.0f;
    for (const Fences::Ripple& r : t.ripples) {
        // A wave's age selects its frame, and it plays once without looping. In salt water at 125
        // ms a frame, an age of 1000 ms is frame 8; a wave past the last frame is left out here
        // but stays in the tank's list.
        const int frame = int(std::trunc(r.ageMs / frameMs));
        if (frame >= std::max(1, art->maxFrames))
            continue;
        const WorldRenderer::Screen at = view.worldToScreen(float(r.x) + 0.5f, float(r.y) + 0.5f, surface);
        // Halving reduces the ripple's direction to four, so 6 and 7 both give 3.
        TankSprite s = sprite(art, at, at.depth + 0.3f, (r.direction / 2) % 4, Tint{255, 255, 255, 255}, false);
        s.frame = frame;
        shared.waves.push_back(s);
    }
    sortByDepth(shared.waves);
    // Picks are indices, so they can only be taken after the sort. They are added in rising order,
    // which leaves each strip's list sorted by depth, as the merge in Painter::composite needs.
    for (size_t i = 0; i < shared.waves.size(); ++i) {
        const auto span = spanOf(shared.waves[i]);
        for (size_t j = 0; j < shared.stripSpans.size(); ++j)
            if (reaches(span, shared.stripSpans[j]))
                shared.wavePicks[j].push_back(int(i));
    }
}

int highestCorner(const WorldMap::Tile& t) {
    return std::max({t.corner[0], t.corner[1], t.corner[2], t.corner[3]});
}

// The terrain in front of a tank that is painted again over its strips, and the raised faces among it.
void terrainInFront(const Fences& f, const Fences::Exhibit& t, const WorldRenderer& view, const WorldMap& m,
                    std::vector<std::pair<int, int>>& redraw, std::vector<std::array<SDL_FPoint, 4>>& occluders) {
    // The tiles of all tanks, not just this one, so that consider leaves the inside of a
    // neighbouring tank out of the terrain to paint again.
    std::set<std::pair<int, int>> tankTiles;
    for (const Fences::Exhibit& e : f.exhibits)
        if (e.isTank)
            tankTiles.insert(e.tiles.begin(), e.tiles.end());
    // A sunken tank needs a wider search, as the drop from ground to floor shifts its inside
    // further on screen. Ground 5 and floor 1 give k = 4, so tiles up to 5 away are looked at; a
    // drop below 2 gives k = 1 and a distance of 2.
    const int k = t.groundHeight - t.floorHeight >= 2 ? t.groundHeight - t.floorHeight : 1;
    const float reach = float(view.tileWidth) * 0.75f + 1;
    TankCentreColumns own;
    for (const auto& [x, y] : t.tiles) {
        const WorldRenderer::Screen c = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0);
        own.add(c.x, c.depth);
    }
    std::set<std::pair<int, int>> found;
    // Takes a tile if it is on the map, lies in no tank and the tank's own tile centres include
    // one behind it within reach on screen. Depths are compared at height 0, so the slope of the
    // land plays no part.
    auto consider = [&](int x, int y) {
        if (!m.tile(x, y) || tankTiles.count({x, y}))
            return;
        const WorldRenderer::Screen p = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0);
        if (own.anyBehind(p.x, p.depth, reach))
            found.insert({x, y});
    };
    // Both branches offer consider the same tiles on the map and differ only in how they avoid
    // repeats. This one clips its grid to the map, the other leaves tiles off the map to the null
    // test in consider. Since found is a sorted set, the order of the calls does not show in the
    // result.
    if (Fences::portalCacheOn() && !t.tiles.empty()) {
        // The candidates flagged on a grid over the tank's box grown by k + 1, each looked at once.
        int bx0 = t.tiles.begin()->first, bx1 = bx0, by0 = t.tiles.begin()->second, by1 = by0;
        for (const auto& [x, y] : t.tiles) {
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
            by0 = std::min(by0, y), by1 = std::max(by1, y);
        }
        const int gx0 = std::max(bx0 - k - 1, 0), gy0 = std::max(by0 - k - 1, 0);
        const int gx1 = std::min(bx1 + k + 1, m.width - 1), gy1 = std::min(by1 + k + 1, m.height - 1);
        if (gx0 <= gx1 && gy0 <= gy1) {
            const int gw = gx1 - gx0 + 1;
            std::vector<uint8_t> grid(size_t(gw) * size_t(gy1 - gy0 + 1), 0);
            for (const auto& [tx, ty] : t.tiles)
                for (int y = std::max(ty - k - 1, gy0); y <= std::min(ty + k + 1, gy1); ++y)
                    for (int x = std::max(tx - k - 1, gx0); x <= std::min(tx + k + 1, gx1); ++x)
                        grid[size_t(y - gy0) * size_t(gw) + size_t(x - gx0)] = 1;
            for (int y = gy0; y <= gy1; ++y)
                for (int x = gx0; x <= gx1; ++x)
                    if (grid[size_t(y - gy0) * size_t(gw) + size_t(x - gx0)])
                        consider(x, y);
        }
    } else if (!t.tiles.empty()) {
        // Every tile within k + 1 of a tank tile, looked at once in the order the windows first reach it; the
        // windows overlap, so a flag per tile of the box they cover tells which were looked at already.
        int bx0 = t.tiles.begin()->first, bx1 = bx0, by0 = t.tiles.begin()->second, by1 = by0;
        for (const auto& [x, y] : t.tiles) {
            bx0 = std::min(bx0, x), bx1 = std::max(bx1, x);
            by0 = std::min(by0, y), by1 = std::max(by1, y);
        }
        const int ox = bx0 - k - 1, oy = by0 - k - 1;
        // The box plus k + 1 tiles at each end: three tiles across with k = 1 give 2 + 2 + 3 = 7
        // columns. Every index used below falls inside it, as ox and oy are its lowest corner and
        // may be negative.
        const size_t w = size_t(bx1 - bx0 + 2 * k + 3);
        std::vector<uint8_t> seen(w * size_t(by1 - by0 + 2 * k + 3), 0);
        for (const auto& [tx, ty] : t.tiles)
            for (int y = ty - k - 1; y <= ty + k + 1; ++y)
                for (int x = tx - k - 1; x <= tx + k + 1; ++x) {
                    uint8_t& flag = seen[size_t(y - oy) * w + size_t(x - ox)];
                    if (!flag) {
                        flag = 1;
                        consider(x, y);
                    }
                }
    }
    // Has to run before found is copied into redraw, so that the tiles it adds are painted again
    // and are checked as occluders too.
    addRaisedTerrain(t, view, m, tankTiles, found);
    redraw.assign(found.begin(), found.end());
    const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (const auto& [x, y] : redraw) {
        const WorldMap::Tile* tile = m.tile(x, y);
        // Only land with a corner above the tank's ground level can hide part of the rim, so lower
        // tiles are painted again but give no occluder.
        if (!tile || highestCorner(*tile) <= t.groundHeight)
            continue;
        std::array<SDL_FPoint, 4> face;
        for (size_t i = 0; i < 4; ++i) {
            const WorldRenderer::Screen p =
                view.worldToScreen(float(x + cx[i]), float(y + cy[i]), float(tile->corner[i]));
            face[i] = {p.x, p.y};
        }
        occluders.push_back(face);
    }
}

} // namespace

// The highest point on screen, that is the smallest y, at which an outline crosses the column x.
// Infinity means that no face covers the column, and a test against it then hides nothing.
float occluderTop(const std::vector<std::array<SDL_FPoint, 4>>& occluders, float x) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& q : occluders)
        for (size_t i = 0; i < 4; ++i) {
            const SDL_FPoint a = q[i], b = q[(i + 1) % 4];
            const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
            if (x < lo || x > hi)
                continue;
            // A vertical edge has no slope to divide by, so its upper end counts. Otherwise the
            // height is interpolated: from (0, 10) to (10, 20), x = 5 gives y = 15.
            const float y = hi - lo < 1e-6f ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            best = std::min(best, y);
        }
    return best;
}

namespace {

// Paints one strip when the frame's draw list reaches it. The shared pointers keep sprites and
// picks alive even if the kept view is replaced before then; the Fences object is held by plain
// pointer and must outlive the drawable.
struct Painter {
    const Fences* fences = nullptr;
    int tank = -1;
    float surface = 0;
    std::shared_ptr<TankShared> shared;
    std::shared_ptr<const TankStripParts> parts; // null: everything
    int strip = -1;
    std::shared_ptr<TankGpuHolder> gpu;
    std::shared_ptr<std::vector<std::array<SDL_FPoint, 4>>> occluders;

    // Paints from back to front: back walls, contents behind the water, water with its waves, then
    // the contents in front. With null picks the whole tank is painted, as the offscreen layer
    // needs; otherwise only what reaches the strip.
    void composite(SDL_Renderer* r, const TankStripParts* picks, int index) const {
        const TankShared& s = *shared;
        drawLayered(r, [&] {
            if (picks) {
                for (int i : picks->backPicks)
                    drawSprite(r, s.backSprites[size_t(i)]);
            } else {
                for (const TankSprite& sp : s.backSprites)
                    drawSprite(r, sp);
            }
        });
        // The callback takes the tank and not a strip, so without the layer the contents are
        // painted once for every strip and cut down by the strip's clip. The flag is false for the
        // pass before the water and true for the pass after it.
        if (fences->tankContents)
            fences->tankContents(r, tank, false, surface);
        drawLayered(r, [&] {
            std::vector<const TankSprite*> water, waves;
            if (picks) {
                for (int i : picks->waterPicks)
                    water.push_back(&s.waterSprites[size_t(i)]);
                if (index >= 0 && size_t(index) < s.wavePicks.size())
                    for (int i : s.wavePicks[size_t(index)])
                        waves.push_back(&s.waves[size_t(i)]);
            } else {
                for (const TankSprite& sp : s.waterSprites)
                    water.push_back(&sp);
                for (const TankSprite& sp : s.waves)
                    waves.push_back(&sp);
            }
            // Merges two lists that are each sorted by depth; at equal depth the water goes first,
            // so a wave lies on top of it. The lists stay apart because the waves are made anew on
            // each call while the water sprites are kept.
            size_t a = 0, b = 0;
            while (a < water.size() || b < waves.size()) {
                if (b >= waves.size() || (a < water.size() && water[a]->depth <= waves[b]->depth))
                    drawSprite(r, *water[a++]);
                else
                    drawSprite(r, *waves[b++]);
            }
        });
        if (fences->tankContents)
            fences->tankContents(r, tank, true, surface);
    }

    void operator()(SDL_Renderer* r) const {
        bool layered = false;
        if (gpu && gpu->layer) {
            // The whole tank is composed once into the layer; each strip then shows its part through its clip.
            layered = gpu->layer->render(r, LayerDrawable{[this](SDL_Renderer* target) {
                                             // The former value is put back rather than set to
                                             // false, so a call made while another layer is being
                                             // drawn leaves the flag as it was.
                                             const bool inLayer = Animation::layerDrawing;
                                             Animation::layerDrawing = true;
                                             composite(target, nullptr, -1);
                                             Animation::layerDrawing = inLayer;
                                         }});
            ++(layered ? tankViewStats().layerDrawn : tankViewStats().layerFallbacks);
        }
        // If the layer could not be rendered, or the tank has none, the strip paints its own picks
        // instead, with the same order of painting.
        if (!layered)
            composite(r, parts.get(), strip);
        // Terrain in front goes over the finished strip, whether that came from the layer or was
        // painted directly, and comes before the rim so that the rim lines stay on top of it.
        if (fences->redrawTiles && !parts->tiles.empty())
            fences->redrawTiles(r, parts->tiles);
        if (parts->rimPicks.empty())
            return;
        // Blend mode and draw colour belong to the renderer and are shared with whatever is
        // painted next, so they are saved here and restored at the end. Return early only before
        // this point.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(r, &mode);
        Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
        SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 176, 96, 40, 230);
        const RenderScale::State& st = RenderScale::state(r);
        const bool unscaled = std::fabs(st.current.scaleX - 1) < 1e-6f && std::fabs(st.current.scaleY - 1) < 1e-6f;
        auto line = [&](SDL_FPoint a, SDL_FPoint b) {
            if (unscaled) {
                SDL_RenderDrawLineF(r, a.x, a.y, b.x, b.y);
            } else {
                const SDL_FPoint points[2] = {a, b};
                drawScaledPolyline(r, st, points, 2);
            }
        };
        for (int i : parts->rimPicks) {
            const TankRimLine& rim = shared->rimLines[size_t(i)];
            if (!occluders || occluders->empty()) {
                line(rim.screenStart, rim.screenEnd);
                continue;
            }
            // Where raised land may cover the rim, the line is cut into pieces about 2 pixels wide
            // and each is judged by its middle: 64 pixels across give 32 pieces. A line that is
            // steep on screen may be a single piece and is then shown or hidden whole.
            const int n = std::max(1, int(std::fabs(rim.screenEnd.x - rim.screenStart.x) / 2));
            for (int j = 0; j < n; ++j) {
                const float u0 = float(j) / float(n), u1 = float(j + 1) / float(n);
                const SDL_FPoint a{rim.screenStart.x + (rim.screenEnd.x - rim.screenStart.x) * u0,
                                   rim.screenStart.y + (rim.screenEnd.y - rim.screenStart.y) * u0};
                const SDL_FPoint b{rim.screenStart.x + (rim.screenEnd.x - rim.screenStart.x) * u1,
                                   rim.screenStart.y + (rim.screenEnd.y - rim.screenStart.y) * u1};
                const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
                // Screen y grows downwards, so a piece is drawn if it lies above or level with the
                // top of the land in its column.
                if (my <= occluderTop(*occluders, mx))
                    line(a, b);
            }
        }
        SDL_SetRenderDrawBlendMode(r, mode);
        SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
    }
};

} // namespace

// One set of counters shared by all callers, created on first use.
TankViewStats& tankViewStats() {
    static TankViewStats stats;
    return stats;
}

// Loads art by name once. A miss is stored as null, so the resources are not searched again for
// it; that also holds for a name asked for while no resources are set, which stays null for as
// long as its cache entry lasts.
Animation* Fences::namedArt(const std::string& name) const {
    auto found = artCache.find(name);
    if (found != artCache.end())
        return found->second;
    Animation* a = nullptr;
    if (resources && resources->exists(name + ".ani"))
        a = resources->ownAnimation(name);
    artCache.emplace(name, a);
    return a;
}

// Adds one clipped drawable per strip for each tank that has water art. A tank whose key is
// unchanged reuses its kept view and refreshes only what moves with time; otherwise walls, water,
// terrain and strips are built again in an order where each step relies on the one before.
void Fences::collectTanks(const WorldRenderer& view, const WorldMap& m, std::vector<Drawable>& out) const {
    std::map<int, TankKept>& kept = keptTanks.get();
    std::set<int> handled;
    std::string signature;
    for (const Exhibit& t : exhibits) {
        if (!t.isTank)
            continue;
        const std::string kind = waterKind(t);
        // Tanks without surface art are left to drawWater, which tests the opposite. They are not
        // marked as handled either, so a view kept from before is dropped at the end.
        if (!waterArt(kind, "top"))
            continue;
        handled.insert(t.id);
        // Worked out once per call, at the first tank that needs it, and shared by the rest.
        if (signature.empty())
            signature = viewSignature(*this, view, m);
        std::string key = signature;
        put(key, t.id);
        // The values of this tank that the shared signature leaves out. A changed surface level
        // rebuilds the view, so a tank that is filling is rebuilt at each new level.
        put(key, t.waterSurface);
        put(key, uint8_t(t.salt));
        put(key, uint8_t(t.purity >= 60));
        put(key, uint64_t(kind.size()));
        key += kind;
        const float surface = surfaceOf(t);

        auto found = kept.find(t.id);
        // An equal key means that strips, sprites and picks still fit. Only the ripple frames, the
        // waves and the layer depend on time, so only they are renewed.
        if (portalCacheOn() && found != kept.end() && found->second.key == key) {
            TankKept& k = found->second;
            for (const auto& [index, seed] : k.rippleSeeds)
                if (index < k.shared->waterSprites.size())
                    k.shared->waterSprites[index].frame = rippleFrame(seed, clockMs);
            buildWaves(*this, t, view, surface, *k.shared);
            // The painters share the holder, not the layer, so putting a fresh layer into the
            // holder reaches all kept strips and makes the first one painted compose the tank
            // anew.
            if (k.usesGpuLayer)
                k.gpuLayer->layer = std::make_shared<GpuTankLayer>();
            out.insert(out.end(), k.drawables.begin(), k.drawables.end());
            ++tankViewStats().reused;
            continue;
        }
        // Removed before building, so a tank that turns out to have no drawable wall does not
        // leave its old view behind.
        if (found != kept.end())
            kept.erase(found);

        auto shared = std::make_shared<TankShared>();
        float wallDepth = std::numeric_limits<float>::infinity();
        for (const auto& [edge, piece] : pieces) {
            if ((piece.tank != t.id && piece.otherTank != t.id) || !validType(piece.type))
                continue;
            const FenceType& type = types[size_t(piece.type)];
            WallSide side;
            // A wall between two tanks is taken up only by the one that drawnTank names, so it is
            // not painted twice. The call to tankWallSide comes last because it also fills in
            // side, which is used from here on.
            if (!type.wallArt[0] || drawnTank(edge, piece, m, view) != t.id || !tankWallSide(t, edge, m, view, side))
                continue;
            // An edge with side 1 runs along x, any other along y. Edge (3, 4) with side 1 goes
            // from (3, 4) to (4, 4) and has its middle at (3.5, 4).
            const float mx = edge.side == 1 ? float(edge.x) + 0.5f : float(edge.x);
            const float my = edge.side == 1 ? float(edge.y) : float(edge.y) + 0.5f;
            const float d = view.worldToScreen(mx, my, float(t.floorHeight)).depth;
            TankRimLine rim;
            rim.x0 = float(edge.x);
            rim.y0 = float(edge.y);
            rim.x1 = edge.side == 1 ? float(edge.x + 1) : float(edge.x);
            rim.y1 = edge.side == 1 ? float(edge.y) : float(edge.y + 1);
            rim.facesViewer = side.facesViewer;
            rim.groundStart = side.groundStart;
            rim.groundEnd = side.groundEnd;
            const WorldRenderer::Screen s0 = view.worldToScreen(rim.x0, rim.y0, float(rim.groundStart));
            const WorldRenderer::Screen s1 = view.worldToScreen(rim.x1, rim.y1, float(rim.groundEnd));
            // The same ends at height 0. The screen ends follow the ground and are what gets
            // drawn, while the base ends and their depths serve to place the strips in depth.
            const WorldRenderer::Screen b0 = view.worldToScreen(rim.x0, rim.y0, 0);
            const WorldRenderer::Screen b1 = view.worldToScreen(rim.x1, rim.y1, 0);
            rim.screenStart = {s0.x, s0.y};
            rim.screenEnd = {s1.x, s1.y};
            rim.baseStart = {b0.x, b0.y};
            rim.baseEnd = {b1.x, b1.y};
            rim.depthStart = b0.depth;
            rim.depthEnd = b1.depth;
            shared->rimLines.push_back(rim);
            wallDepth = std::min(wallDepth, d);
            const int direction = view.facing(float(side.outwardX), float(side.outwardY));
            // Walls facing the viewer give a rim line and a depth but no sprites; backSprites
            // holds only walls that are seen behind the water.
            if (side.facesViewer)
                continue;
            if (const FenceType* pt = portalType(edge); pt && pt->portalArt) {
                TankSprite s =
                    sprite(pt->portalArt, view.worldToScreen(mx, my, float(t.floorHeight + t.wallHeight - 2)),
                           d + 0.04f, direction, Tint{255, 255, 255, 255}, false);
                // The opening advances in fractions, so it is cut to a whole frame and held within
                // the art; art without frames gives 0.
                s.frame = std::clamp(int(std::trunc(piece.openFrame)), 0, std::max(pt->portalArt->maxFrames - 1, 0));
                shared->backSprites.push_back(s);
            }
            std::vector<WallPart> parts;
            tankWallParts(edge, piece, t, view, false, parts);
            for (const WallPart& part : parts) {
                // Small depth steps order the parts of one wall. At a rise of 6, a solid part is
                // at +0.006, glass at +0.0206 and a ladder at +0.0306, all below the portal's
                // +0.04, and within each kind the higher part is painted later.
                const float rise = part.level - float(t.floorHeight);
                const WorldRenderer::Screen at = view.worldToScreen(mx, my, part.level);
                if (part.glass) {
                    shared->backSprites.push_back(
                        sprite(part.art, at, d + 0.02f + rise * 0.0001f, 4, kGlassTint, true));
                } else if (part.ladder) {
                    const bool hovered = t.id == hoverTankGate;
                    shared->backSprites.push_back(sprite(part.art, at, d + 0.03f + rise * 0.0001f, direction,
                                                         hovered ? kHoverLadder : Tint{255, 255, 255, 255}, hovered));
                } else {
                    shared->backSprites.push_back(
                        sprite(part.art, at, d + rise * 0.001f, direction, Tint{255, 255, 255, 255}, false));
                }
            }
        }
        // Without rim lines there are no ends to lay strips between, so the tank adds nothing and
        // no view is kept.
        if (shared->rimLines.empty())
            continue;
        sortByDepth(shared->backSprites);
        buildWater(*this, t, view, surface, shared->waterSprites);
        std::vector<std::pair<int, int>> redraw;
        auto occluders = std::make_shared<std::vector<std::array<SDL_FPoint, 4>>>();
        terrainInFront(*this, t, view, m, redraw, *occluders);

        // The strips, between the leftmost and the rightmost end of the rim at the tank's ground level.
        float h = std::numeric_limits<float>::infinity(), l = -h;
        WorldRenderer::Screen atH{}, atL{};
        for (const TankRimLine& rim : shared->rimLines)
            for (const auto& [x, y] : {std::pair{rim.x0, rim.y0}, std::pair{rim.x1, rim.y1}}) {
                const WorldRenderer::Screen p = view.worldToScreen(x, y, float(t.groundHeight));
                if (p.x < h) {
                    h = p.x;
                    atH = p;
                }
                if (p.x > l) {
                    l = p.x;
                    atL = p;
                }
            }
        // At least 1, because the strip loop below steps by this width and would not end with a
        // step of 0.
        const float tw = float(std::max(view.tileWidth, 1));
        // The depth of the back wall at a screen column, interpolated between the ends of each
        // back rim; the smallest wins if several cover it. A rim from x 100 to 132 with depths 10
        // to 11 gives 10.5 at 116. Walls that are vertical on screen are skipped, as they would
        // divide by zero.
        auto backDepthAt = [&](float x, bool& any) {
            float best = std::numeric_limits<float>::infinity();
            for (const TankRimLine& rim : shared->rimLines) {
                if (rim.facesViewer)
                    continue;
                const float lo = std::min(rim.baseStart.x, rim.baseEnd.x),
                            hi = std::max(rim.baseStart.x, rim.baseEnd.x);
                if (hi - lo < 0.01f || x < lo - 0.5f || x > hi + 0.5f)
                    continue;
                const float u = std::clamp((x - rim.baseStart.x) / (rim.baseEnd.x - rim.baseStart.x), 0.0f, 1.0f);
                best = std::min(best, rim.depthStart + (rim.depthEnd - rim.depthStart) * u);
            }
            if (best < std::numeric_limits<float>::infinity()) {
                any = true;
                return best;
            }
            return -std::numeric_limits<float>::infinity();
        };
        std::vector<TankStrip> inner;
        // Strips are one tile wide and the last takes the rest: from 100 to 250 with a width of 64
        // they start at 100, 164 and 228. The half pixel keeps a sliver at the right end from
        // becoming a strip of its own.
        if (h < l - 0.5f)
            for (float start = h; start < l - 0.5f; start += tw) {
                TankStrip s;
                s.left = start;
                s.right = std::min(start + tw, l);
                bool any = false;
                // The largest back wall depth at the strip's left, middle and right. If no back
                // wall covers any of the three, the smallest depth among all the tank's walls is
                // used. Taking off 0.01 sorts the strip just ahead of things at that very depth.
                float deepest = -std::numeric_limits<float>::infinity();
                for (float x : {start, std::min(l, start + tw / 2), std::min(l, start + tw)})
                    deepest = std::max(deepest, backDepthAt(x, any));
                s.depth = (any ? deepest : wallDepth) - 0.01f;
                inner.push_back(s);
            }
        std::vector<TankStrip> strips;
        if (!inner.empty()) {
            // Two outer strips catch art that sticks out past the rim's ends. They take their
            // depth from the end corner, and unlike the inner strips they are given a lower clip
            // edge, at that corner's y.
            strips.push_back({-1e9f, h, atH.depth - 0.01f, atH.y});
            strips.insert(strips.end(), inner.begin(), inner.end());
            strips.push_back({l, 1e9f, atL.depth - 0.01f, atL.y});
        }
        for (const TankStrip& s : strips)
            shared->stripSpans.push_back({s.left, s.right});
        // Must follow the strip spans, which decide how many lists of wave picks there are.
        buildWaves(*this, t, view, surface, *shared);

        TankKept entry;
        entry.key = std::move(key);
        entry.shared = shared;
        entry.occluders = occluders;
        entry.gpuLayer = std::make_shared<TankGpuHolder>();
        // The layer is used from 64 tiles and 8 strips on; as the two outer strips count, that
        // means at least 6 inner ones. The holder exists in either case, and an empty one tells
        // the painter to work strip by strip.
        entry.usesGpuLayer = gpuTankLayer() && t.tiles.size() > 63 && strips.size() >= 8;
        if (entry.usesGpuLayer)
            entry.gpuLayer->layer = std::make_shared<GpuTankLayer>();
        for (size_t i = 0; i < shared->waterSprites.size(); ++i)
            if (shared->waterSprites[i].seed)
                entry.rippleSeeds.push_back({i, *shared->waterSprites[i].seed});
        // Measured once per sprite, as the spans are compared with every strip. Entry j belongs to
        // sprite j, so both lists must be filled in sprite order.
        std::vector<std::pair<float, float>> backSpans, waterSpans;
        for (const TankSprite& s : shared->backSprites)
            backSpans.push_back(spanOf(s));
        for (const TankSprite& s : shared->waterSprites)
            waterSpans.push_back(spanOf(s));
        for (size_t i = 0; i < strips.size(); ++i) {
            const TankStrip& s = strips[i];
            const std::pair<float, float> span{s.left, s.right};
            auto parts = std::make_shared<TankStripParts>();
            for (size_t j = 0; j < backSpans.size(); ++j)
                if (reaches(backSpans[j], span))
                    parts->backPicks.push_back(int(j));
            for (size_t j = 0; j < waterSpans.size(); ++j)
                if (reaches(waterSpans[j], span))
                    parts->waterPicks.push_back(int(j));
            for (size_t j = 0; j < shared->rimLines.size(); ++j) {
                const TankRimLine& rim = shared->rimLines[j];
                // Only the rims on the viewer's side are drawn as lines; the back ones have done
                // their work in backDepthAt.
                if (!rim.facesViewer)
                    continue;
                const std::pair<float, float> rs{std::min(rim.screenStart.x, rim.screenEnd.x),
                                                 std::max(rim.screenStart.x, rim.screenEnd.x)};
                if (reaches(rs, span))
                    parts->rimPicks.push_back(int(j));
            }
            for (const auto& [x, y] : redraw) {
                const float sx = view.worldToScreen(float(x) + 0.5f, float(y) + 0.5f, 0).x;
                // Half a tile is allowed on each side, because sx is the tile's centre and its art
                // reaches that far. A tile near a boundary is thus painted in both strips.
                if (sx > s.left - tw / 2 && sx < s.right + tw / 2)
                    parts->tiles.push_back({x, y});
            }
            Drawable d;
            d.depth = s.depth;
            d.clip = true;
            d.clipLeft = s.left;
            d.clipRight = s.right;
            d.clipBottom = s.bottom;
            d.direction = 4;
            // The strip's index must match its place in stripSpans, since it selects the wave
            // picks that buildWaves renews on later calls.
            d.paint = Painter{this, t.id, surface, shared, parts, int(i), entry.gpuLayer, occluders};
            entry.drawables.push_back(std::move(d));
        }
        // The drawables are copied out before the entry is moved into the map; the other way round
        // the list would be empty.
        out.insert(out.end(), entry.drawables.begin(), entry.drawables.end());
        kept[t.id] = std::move(entry);
        ++tankViewStats().built;
    }
    // Drops the views of tanks that are gone or have lost their water art. Going on from what
    // erase returns keeps the iterator valid.
    for (auto it = kept.begin(); it != kept.end();)
        it = handled.count(it->first) ? std::next(it) : kept.erase(it);
}

// Paints a flat, see-through surface for filled tanks whose water has no top art, all tiles of a
// tank in one call.
void Fences::drawWater(SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap&) const {
    for (const Exhibit& t : exhibits) {
        if (!t.isTank || !(t.fillLevel > 0) || waterArt(waterKind(t), "top"))
            continue;
        // The level follows from the fill alone: floor 0, wall height 5 and a fill of 0.5 give 2.
        // A full tank thus stops one unit below the top of its wall.
        const float level = float(t.floorHeight) + float(t.wallHeight - 1) * t.fillLevel;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        vertices.reserve(t.tiles.size() * 4);
        indices.reserve(t.tiles.size() * 6);
        for (const auto& [x, y] : t.tiles) {
            const int first = int(vertices.size());
            const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
            for (size_t i = 0; i < 4; ++i) {
                const WorldRenderer::Screen p = view.worldToScreen(float(x + cx[i]), float(y + cy[i]), level);
                vertices.push_back({{p.x, p.y}, {40, 110, 190, 150}, {0, 0}});
            }
            // Two triangles per tile over its own four vertices, counted from where the tile
            // starts: the second tile uses 4, 5, 6 and 4, 6, 7.
            for (int i : {0, 1, 2, 0, 2, 3})
                indices.push_back(first + i);
        }
        if (vertices.empty())
            continue;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                                    int(indices.size()));
    }
}

} // namespace kx1
