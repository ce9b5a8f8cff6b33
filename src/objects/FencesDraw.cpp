// The fence pieces, tank walls and fence tool previews turned into records of the frame's draw list.
//
// A plain piece becomes two halves clipped at the sprite's x so that the ordering against fences can put a
// unit between them. A tank wall that faces the viewer becomes its stacked wall, ladder and glass parts, cut
// where the ground in front of the tank hides them; the walls seen through the water belong to the tank's
// own view.

#include "assets/Animation.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx1 {

namespace {

using Tint = std::array<uint8_t, 4>;

// Tints are RGBA. The two glass tints carry an alpha below 255 (96 and 150), so what stands behind
// a glass sheet shows through it.
constexpr Tint kWhite{255, 255, 255, 255};
constexpr Tint kHoverGate{255, 255, 110, 255};
constexpr Tint kHoverPlatform{255, 255, 80, 255};
constexpr Tint kGlass{255, 255, 255, 96};
constexpr Tint kGlassPreview{255, 60, 60, 150};
constexpr Tint kPreviewFits{0, 255, 0, 255};
constexpr Tint kPreviewRefused{255, 60, 60, 255};
constexpr Tint kPreviewBlocked{255, 170, 45, 255};
constexpr float kFrameTimeMs = 83; // for art that gives none

// Both switches are shared by every Fences object in the program, because they are file variables
// behind static accessors.
bool gpuTankLayerOn = true;
bool portalCacheSwitch = true;

int frameCount(const Animation* a) {
    return a ? a->maxFrames : 0;
}

float frameTime(const Animation* a) {
    return a && a->frameTime > 0 ? float(a->frameTime) : kFrameTimeMs;
}

// The height of a tile's corner at a grid point next to it.
int cornerAt(const WorldMap::Tile& t, int tx, int ty, int gx, int gy) {
    // The corner numbers run round the tile: (0,0) is 0, (1,0) is 1, (1,1) is 2 and (0,1) is 3.
    // For tile (5, 7) the grid point (6, 7) gives dx 1, dy 0 and so corner 1. The clamp keeps the
    // index in range for a point that does not touch the tile.
    static const int corner[2][2] = {{0, 3}, {1, 2}}; // [dx][dy]
    const int dx = std::clamp(gx - tx, 0, 1), dy = std::clamp(gy - ty, 0, 1);
    return t.corner[size_t(corner[dx][dy])];
}

using Occluders = std::vector<std::array<SDL_FPoint, 4>>;

// Where the ground in front of a tank wall runs on screen: the line between the two ground points, held level
// beyond them (only ever rising), and above it the top edges of the raised ground in front of the tank (its
// view's occluders), which hide the wall behind them.
struct GroundLine {
    float a = 0, ya = 0, b = 0, yb = 0;
    const Occluders* occluders = nullptr;

    // An empty occluder list is stored as null, so the other methods need one test to know that
    // the line alone counts. The list is borrowed from the kept tank view and must outlive this
    // object.
    GroundLine(WorldRenderer::Screen g0, WorldRenderer::Screen g1, const Occluders* raised)
        : occluders(raised && !raised->empty() ? raised : nullptr) {
        // The ends are ordered by screen x because slope() and line() rely on a being the left
        // one.
        if (g1.x < g0.x)
            std::swap(g0, g1);
        a = g0.x, ya = g0.y, b = g1.x, yb = g1.y;
    }
    // The floor of 0.001 on the width avoids a division by zero when both ground points project to
    // the same x.
    float slope() const { return (yb - ya) / std::max(b - a, 0.001f); }
    float line(float x) const {
        const float d = slope();
        // Beyond an end the slope is mirrored and min keeps the part that goes up the screen,
        // where y gets smaller. With a = 100, ya = 50 and slope -0.5, x = 90 gives 45; with slope
        // +0.5 it stays at 50. The right end works the same way with the sign turned round.
        if (x <= a)
            return std::min(ya, ya - (x - a) * d);
        if (x >= b)
            return std::min(yb, yb - (x - b) * d);
        return ya + (x - a) * d;
    }
    // The smaller y is the higher place on screen, so whichever of the line and the raised ground
    // stands higher does the hiding.
    float at(float x) const { return occluders ? std::min(line(x), occluderTop(*occluders, x)) : line(x); }
    // Whether raised ground stands over the sprite's bounds: an occluder that meets (left, right) and whose highest
    // point lies above the sprite's bottom.
    bool overlaps(const Drawable& record) const {
        float left = 0, right = 0, bottom = 0;
        if (!occluders || !record.animation ||
            !record.animation->frameBounds(record.x, record.y, CompassDirection(record.direction), &left, nullptr,
                                           &right, &bottom))
            return false;
        // Each occluder is tested by its horizontal extent and its highest point, not by its exact
        // outline. A yes therefore means that the sprite may need cutting; the exact heights are
        // worked out in cutAgainstGround. Touching sides do not count.
        for (const auto& q : *occluders) {
            float lo = q[0].x, hi = q[0].x, highest = q[0].y;
            for (const SDL_FPoint& p : q) {
                lo = std::min(lo, p.x), hi = std::max(hi, p.x);
                highest = std::min(highest, p.y);
            }
            if (lo < right && hi > left && bottom > highest)
                return true;
        }
        return false;
    }
};

// Appends a front sprite whole, in vertical slices above the ground, or not at all.
void cutAgainstGround(Drawable record, const GroundLine& ground, std::vector<Drawable>& out) {
    float left = 0, top = 0, right = 0, bottom = 0;
    if (!record.animation || !record.animation->frameBounds(record.x, record.y, CompassDirection(record.direction),
                                                            &left, &top, &right, &bottom))
        return;
    // The ground is probed at the sprite's sides, at the two ends of the ground line and at
    // occluder corners within the sprite. These probes settle the two cheap cases below before any
    // slicing.
    std::vector<float> samples{left, right, std::clamp(ground.a, left, right), std::clamp(ground.b, left, right)};
    if (ground.occluders)
        for (const auto& q : *ground.occluders)
            for (const SDL_FPoint& p : q)
                if (p.x > left && p.x < right)
                    samples.push_back(p.x);
    float ymin = 1e30f, ymax = -1e30f;
    for (float x : samples) {
        ymin = std::min(ymin, ground.at(x));
        ymax = std::max(ymax, ground.at(x));
    }
    // Screen y grows downward, so ymin is the highest ground probed. For a sprite from y 100 to
    // 160, ground no higher than 165 hides nothing and the sprite stays one unclipped record. If
    // even the lowest ground lies at 95, the whole sprite is hidden and nothing is added.
    if (ymin >= bottom) {
        out.push_back(std::move(record));
        return;
    }
    if (ymax <= top)
        return;
    // Steep ground gets slices one pixel wide so that the stepped cut does not show; gentler
    // ground gets four. A drop of 40 over a width of 60 is 0.67 and takes 1, a drop of 32 over 64
    // is 0.5 and takes 4.
    const float w = std::fabs(ground.yb - ground.ya) / std::max(ground.b - ground.a, 0.001f) > 0.6f ? 1.0f : 4.0f;
    record.clip = true;
    // Each slice ends exactly where the next begins. An overlap would paint translucent glass
    // twice and leave darker stripes, and a gap would show the background.
    for (float u = std::floor(left); u < right; u += w) {
        // The smallest of the three probes wins, so a slice ends at the highest ground they find
        // and no art hangs below it at those points.
        const float cut = std::min({ground.at(u), ground.line(u + w / 2), ground.at(u + w)});
        if (cut <= top)
            continue;
        // The slices keep the depth of the full sprite, so cutting does not change its place in
        // the paint order.
        Drawable slice = record;
        slice.clipLeft = u;
        slice.clipRight = u + w;
        slice.clipBottom = cut;
        out.push_back(std::move(slice));
    }
}

// The depth inside `at` is ignored and the separate argument is used, which lets callers pass a
// bare point with depth 0. The other fields keep their defaults: no clip, the animation's current
// frame, no fence axis and not batchable.
Drawable sprite(Animation* art, WorldRenderer::Screen at, float depth, int direction, const Tint& tint, bool tinted) {
    Drawable d;
    d.depth = depth;
    d.x = at.x;
    d.y = at.y;
    d.animation = art;
    d.direction = direction;
    d.tint = tint;
    d.tinted = tinted;
    return d;
}

// The depth at screen x on the line between two projected points.
float depthAlong(const WorldRenderer::Screen& p, const WorldRenderer::Screen& q, float x) {
    // An edge seen end on has no usable width to divide by, so the nearer end's depth is taken.
    // Otherwise the depth is interpolated and held beyond the ends: depths 10 at x 0 and 14 at x
    // 64 give 11 at x 16.
    if (std::fabs(q.x - p.x) < 1e-6f)
        return std::max(p.depth, q.depth);
    const float t = std::clamp((x - p.x) / (q.x - p.x), 0.0f, 1.0f);
    return p.depth + (q.depth - p.depth) * t;
}

} // namespace

void Fences::useGpuTankLayer(bool on) {
    gpuTankLayerOn = on;
}

void Fences::usePortalCache(bool on) {
    portalCacheSwitch = on;
}

bool Fences::gpuTankLayer() {
    return gpuTankLayerOn;
}

bool Fences::portalCacheOn() {
    return portalCacheSwitch;
}

std::string Fences::puritySuffix(float purity) {
    // Each limit belongs to the cleaner band: 0.5 gives "es", 1 gives "hs", 20 gives "ls" and 60
    // gives no suffix. The suffix becomes part of the folder name that waterArt looks up.
    if (purity < 1)
        return "es";
    if (purity < 20)
        return "hs";
    if (purity < 60)
        return "ls";
    return "";
}

Animation* Fences::waterArt(const std::string& kind, const std::string& part) const {
    // The part names both the folder and the file: kind "glasshs" with part "fgrey" gives
    // water/glasshs/fgrey/fgrey.
    const std::string name = "water/" + kind + "/" + part + "/" + part;
    auto found = artCache.find(name);
    if (found != artCache.end())
        return found->second;
    Animation* a = nullptr;
    if (resources && resources->exists(name + ".ani"))
        a = resources->ownAnimation(name);
    // A null result is stored too, so a missing file is not looked for again on every frame. The
    // entry stays null until the cache is cleared.
    artCache.emplace(name, a);
    return a;
}

bool Fences::tankWallSide(const Exhibit& tank, const Edge& edge, const WorldMap& m, const WorldRenderer& view,
                          WallSide& out) const {
    const auto near = edge.nearTile();
    const auto far = edge.farTile();
    const bool nearIn = tank.tiles.count(near) > 0;
    const bool farIn = tank.tiles.count(far) > 0;
    // With both tiles inside the tank or both outside, the edge is no wall of this tank. The
    // answer is false and `out` is left untouched, so callers must not read it then.
    if (nearIn == farIn)
        return false;
    const auto inside = nearIn ? near : far;
    const auto outside = nearIn ? far : near;
    out.insideX = inside.first;
    out.insideY = inside.second;
    out.outwardX = outside.first - inside.first;
    out.outwardY = outside.second - inside.second;
    // The direction from the tank outward decides the side: view facings 1 and 2 are the ones
    // turned to the viewer. For edge {1, 5, 7} with tile (5, 7) in the tank, outward is (0, -1).
    // The result changes when the view is turned.
    const int f = view.facing(float(out.outwardX), float(out.outwardY));
    out.facesViewer = f == 1 || f == 2;
    const int x1 = edge.side == 1 ? edge.x + 1 : edge.x;
    const int y1 = edge.side == 1 ? edge.y : edge.y + 1;
    if (const WorldMap::Tile* t = m.tile(outside.first, outside.second)) {
        out.groundStart = cornerAt(*t, outside.first, outside.second, edge.x, edge.y);
        out.groundEnd = cornerAt(*t, outside.first, outside.second, x1, y1);
    } else {
        // Beyond the map there is no ground to read, so the tank's own floor height stands in and
        // the wall is shown from its foot.
        out.groundStart = out.groundEnd = tank.floorHeight;
    }
    out.groundLow = std::min(out.groundStart, out.groundEnd);
    return true;
}

int Fences::drawnTank(const Edge& edge, const Piece& piece, const WorldMap& m, const WorldRenderer& view) const {
    // A wall shared by two tanks is a front wall for one and a back wall for the other. The tank
    // that sees it as a back wall is chosen, so the edge is handled once; without such a tank the
    // piece's first tank is used.
    for (int id : {piece.tank, piece.otherTank}) {
        const Exhibit* tank = id >= 0 ? exhibit(id) : nullptr;
        WallSide side;
        if (tank && tankWallSide(*tank, edge, m, view, side) && !side.facesViewer)
            return id;
    }
    return piece.tank;
}

void Fences::tankWallParts(const Edge& edge, const Piece& piece, const Exhibit& tank, const WorldRenderer& view,
                           bool facesViewer, std::vector<WallPart>& out) const {
    if (!validType(piece.type))
        return;
    const FenceType& type = types[size_t(piece.type)];
    // A wall lower than two steps is still built as one step, with the single-step art.
    const int s = tank.wallHeight < 2 ? 1 : tank.wallHeight;
    const int floor = tank.floorHeight;

    // The neighbours in line: the one beside the end that projects further left is the screen's left one.
    const Edge before = edge.side == 1 ? Edge{1, edge.x - 1, edge.y} : Edge{0, edge.x, edge.y - 1};
    const Edge after = edge.side == 1 ? Edge{1, edge.x + 1, edge.y} : Edge{0, edge.x, edge.y + 1};
    const int x1 = edge.side == 1 ? edge.x + 1 : edge.x;
    const int y1 = edge.side == 1 ? edge.y : edge.y + 1;
    const WorldRenderer::Screen start = view.worldToScreen(float(edge.x), float(edge.y), 0);
    const WorldRenderer::Screen end = view.worldToScreen(float(x1), float(y1), 0);
    const bool beforeIsLeft = start.x < end.x;
    // A neighbour counts when either of its two tank slots names this tank, so a run of wall
    // continues past a stretch shared with another tank.
    auto walls = [&](const Edge& e) {
        const Piece* p = at(e);
        return p && (p->tank == tank.id || p->otherTank == tank.id);
    };
    bool left = walls(beforeIsLeft ? before : after);
    bool right = walls(beforeIsLeft ? after : before);
    if (facesViewer)
        std::swap(left, right);

    // Columns of the wall art: left 0, middle 3, right 6, left-right 9; the single-step art beside them.
    const size_t column = left && right ? 3 : left ? 0 : right ? 6 : 9;
    // A front wall whose only neighbour is on the screen's left has left and right swapped above,
    // so it takes column 6 or single-step art 2. The same neighbour on a back wall gives column 0
    // or single-step art 0.
    const size_t single = left && right ? 1 : left ? 0 : right ? 2 : 3;
    for (int i = 0; i < s; ++i) {
        Animation* art = nullptr;
        if (s > 1) {
            // Within a column, row 0 is the bottom step, 2 the top one and 1 everything between. A
            // wall of four steps in the middle column uses entries 3, 4, 4 and 5. Missing end art
            // falls back to the middle column.
            const size_t row = i == 0 ? 0 : i == s - 1 ? 2 : 1;
            art = type.wallArt[column + row];
            if (!art)
                art = type.wallArt[3 + row];
        } else {
            art = type.wallTopArt[single];
            if (!art)
                art = type.wallTopArt[1];
        }
        const float level = float(floor + i);
        if (art)
            out.push_back({art, level, false, i == s - 1, false});
        if (piece.isGate && type.ladderArt)
            out.push_back({type.ladderArt, level, false, i == s - 1, true});
    }

    // The product is positive when the edge runs down the screen toward the right. Exchanging the
    // two ends leaves its sign unchanged, so the choice of glass does not depend on which end
    // comes first.
    const bool rising = (end.x - start.x) * (end.y - start.y) > 0;
    const char* part = facesViewer ? (rising ? "fgrey" : "rgrey") : (rising ? "bgrey" : "lgrey");
    Animation* glass = waterArt("glass" + puritySuffix(tank.purity), part);
    if (!glass || !(type.seeThrough || !facesViewer))
        return;
    // A water surface at or below -1e8 means that none is set, and the level then follows the
    // filling. Floor 2, wall height 4 and fill level 0.5 give 2 + 3 * 0.5 = 3.5.
    float top =
        tank.waterSurface > -1e8f ? tank.waterSurface : float(floor) + float(tank.wallHeight - 1) * tank.fillLevel;
    // A see-through wall has glass up to one step below its top even when the water is lower.
    if (type.seeThrough)
        top = std::max(top, float(floor + tank.wallHeight - 1));
    // Sheets are stacked down from the top one step at a time. Top 3.5 over floor 2 gives bases
    // 2.5 and 1.5, the last reaching partly below the floor to close the gap. The 0.01 keeps
    // rounding from adding another sheet, and a top equal to the floor gives none.
    for (float level = top - 1; level > float(floor) - 1 + 0.01f; level -= 1)
        out.push_back({glass, level, true, false, false});
}

namespace {

// How one piece is drawn this call.
struct PieceCall {
    bool preview = false; // drawn as a preview (tool previews and the hovered gate)
    bool real = true;     // a piece of the zoo, not a tool preview
    Tint tint = kWhite;
    bool tinted = false;
};

} // namespace

void Fences::collect(const WorldRenderer& view, const WorldMap& m, std::vector<Drawable>& out) const {
    // litPieces is mutable and is rebuilt by every collect, so its contents describe the latest
    // call and must be read before the next one.
    litPieces.clear();
    collectTanks(view, m, out);

    // Standing pieces and tool previews share this path. `call` is taken by value so that the
    // hover changes below stay with one piece.
    auto records = [&](const Edge& edge, const Piece& piece, PieceCall call) {
        if (!validType(piece.type))
            return;
        const FenceType& type = types[size_t(piece.type)];
        // A hovered gate is drawn like a preview but stays real. On a back wall its parts are
        // therefore added here while it is hovered, and it still brings its trainers and its
        // lighting entry.
        if (piece.isGate && call.real && edge == hoveredGate) {
            call.preview = true;
            call.tint = kHoverGate;
            call.tinted = true;
        }
        int x0, y0, x1, y1, h0, h1;
        edgeHeights(edge, piece, m, x0, y0, x1, y1, h0, h1);
        const float midX = float(x0 + x1) / 2, midY = float(y0 + y1) / 2;
        const float meanHeight = float(h0 + h1) / 2;
        // A facing counts eighths of a turn, so the vector points to the piece's side of the tile:
        // 0 gives (0, -1), 2 gives (1, 0), 4 gives (0, 1) and 6 gives (-1, 0).
        const float a = float(piece.facing) * std::numbers::pi_v<float> / 4;
        const int facing = view.facing(std::sin(a), -std::cos(a));

        // A tank wall.
        const int tankId = piece.tank >= 0 ? drawnTank(edge, piece, m, view) : -1;
        const Exhibit* tank = tankId >= 0 ? exhibit(tankId) : nullptr;
        WallSide side;
        // A piece whose type has no first wall art, or whose edge is not on the rim of the chosen
        // tank, falls through to the plain drawing further down.
        if (tank && type.wallArt[0] && tankWallSide(*tank, edge, m, view, side)) {
            const int floor = tank->floorHeight;
            const float top = float(tank->wallHeight + floor);
            // A wall that faces the viewer is cut by the raised ground in front of its tank, from this frame's
            // view of the tank (built by collectTanks above).
            const Occluders* raised = nullptr;
            if (side.facesViewer && keptTanks.views) {
                const auto kept = keptTanks.views->find(tankId);
                if (kept != keptTanks.views->end())
                    raised = kept->second.occluders.get();
            }
            const GroundLine ground(view.worldToScreen(float(x0), float(y0), float(side.groundStart)),
                                    view.worldToScreen(float(x1), float(y1), float(side.groundEnd)), raised);
            const int outward = view.facing(float(side.outwardX), float(side.outwardY));
            const float groundTop = float(std::max(side.groundStart, side.groundEnd));
            const float midDepth = view.worldToScreen(midX, midY, 0).depth;

            if (piece.isGate && type.platformArt) {
                const bool hovered = !call.preview && tankId == hoverTankGate;
                Drawable platform = sprite(type.platformArt, view.worldToScreen(midX, midY, top),
                                           midDepth + (side.facesViewer ? -0.05f : 0.6f), outward,
                                           hovered ? kHoverPlatform : call.tint, hovered || call.tinted);
                if (!side.facesViewer) {
                    // In front of every back wall of the tank that the platform's extent crosses.
                    float left = 0, right = 0;
                    if (platform.animation->frameBounds(platform.x, platform.y, CompassDirection(outward), &left,
                                                        nullptr, &right, nullptr)) {
                        // The platform's extent is widened by a tile on both sides, so back walls
                        // just beside it are considered as well.
                        left -= float(view.tileWidth);
                        right += float(view.tileWidth);
                        float deepest = -1e30f;
                        for (const Edge& e : boundary(*tank)) {
                            WallSide other;
                            if (!tankWallSide(*tank, e, m, view, other) || other.facesViewer)
                                continue;
                            const int ex1 = e.side == 1 ? e.x + 1 : e.x;
                            const int ey1 = e.side == 1 ? e.y : e.y + 1;
                            const auto p = view.worldToScreen(float(e.x), float(e.y), 0);
                            const auto q = view.worldToScreen(float(ex1), float(ey1), 0);
                            const float lo = std::max(left, std::min(p.x, q.x));
                            const float hi = std::min(right, std::max(p.x, q.x));
                            if (lo > hi)
                                continue;
                            // Depth changes evenly along a wall, so its nearest point within the
                            // overlap lies at one of the two ends. Testing both is enough.
                            deepest = std::max({deepest, depthAlong(p, q, lo), depthAlong(p, q, hi)});
                        }
                        // The platform is moved nearer and never farther: the depth found here
                        // applies when it exceeds the one already set.
                        if (deepest > -1e30f)
                            platform.depth = std::max(deepest + 0.005f, platform.depth);
                    }
                }
                const float platformDepth = platform.depth;
                // The position and depth are copied first because the record is moved into the
                // list below, while the trainers and the marker still need them.
                const WorldRenderer::Screen at{platform.x, platform.y, 0};
                if (side.facesViewer && (top < groundTop + 1 || ground.overlaps(platform)))
                    cutAgainstGround(std::move(platform), ground, out);
                else
                    out.push_back(std::move(platform));
                if (call.real && tankTrainers)
                    tankTrainers(tankId, platformDepth + 0.001f, out);
                if (!call.preview && tankId == indicatorTank && selectionArt)
                    out.push_back(sprite(selectionArt, {at.x, at.y - 40, 0}, platformDepth + 0.101f, 4, kWhite, false));
            }

            if (side.facesViewer || call.preview) {
                std::vector<WallPart> parts;
                tankWallParts(edge, piece, *tank, view, side.facesViewer, parts);
                for (const WallPart& part : parts) {
                    // A step is dropped when even the lower ground corner stands 1.75 steps above
                    // its base: at level 2, ground at 4 drops it and ground at 3 leaves it to be
                    // cut. Previews skip this so that the whole wall shows.
                    if (!call.preview && float(side.groundLow) >= part.level + 1.75f)
                        continue; // buried
                    const WorldRenderer::Screen at = view.worldToScreen(midX, midY, part.level);
                    // At the same place the wall is painted first, then the glass, then the
                    // ladder. The small amount per level puts higher steps after lower ones.
                    const float offset = part.glass ? 0.02f : part.ladder ? 0.03f : 0.0f;
                    const float step = part.glass || part.ladder ? 0.0001f : 0.001f;
                    Drawable d;
                    if (part.glass) {
                        d = sprite(part.art, at, 0, 4, call.preview ? kGlassPreview : kGlass, true);
                    } else {
                        const bool hovered = part.ladder && !call.preview && tankId == hoverTankGate;
                        d = sprite(part.art, at, 0, outward, hovered ? kHoverPlatform : call.tint,
                                   hovered || call.tinted);
                    }
                    d.depth = at.depth + offset + (part.level - float(floor)) * step;
                    d.batchable = !call.preview;
                    if ((part.level >= groundTop + 0.01f && !ground.overlaps(d)) || (call.preview && !side.facesViewer))
                        out.push_back(std::move(d));
                    else
                        cutAgainstGround(std::move(d), ground, out);
                }
            }
            return;
        }

        // A plain piece or gate: the art follows gate state, decay and slope.
        const std::array<Animation*, 3>* set = piece.isGate ? &type.gateArt : &type.fenceArt;
        // Decay art is for fences that can wear out and have a recorded life; a negative life
        // means full. With a decayed life of 5, life 6 keeps the normal art, 5 takes the decayed
        // art and 0 the broken art. A broken fence without broken art tries the decayed art next.
        if (!piece.isGate && !type.indestructible && piece.life >= 0 && !call.preview) {
            if (piece.life <= 0 && type.brokenArt[0])
                set = &type.brokenArt;
            else if (piece.life <= float(type.decayedLife) && type.decayedArt[0])
                set = &type.decayedArt;
        }
        Animation* art = (*set)[0];
        if (h0 != h1) {
            const float s0 = view.worldToScreen(float(x0), float(y0), 0).x;
            const float s1 = view.worldToScreen(float(x1), float(y1), 0).x;
            // Which end counts as the start depends on the screen direction and the facing, so
            // that the slope art matches after the view turns. With end 1 to the right and heights
            // 1 and 2, facing 0 picks entry 1 and facing 1 picks entry 2. Missing slope art leaves
            // the straight one.
            const bool up = (s1 > s0) == (facing == 0 || facing == 3);
            Animation* slope = (up ? h0 : h1) < (up ? h1 : h0) ? (*set)[1] : (*set)[2];
            if (slope)
                art = slope;
        }
        if (!art)
            return;

        int frame = -1;
        if (piece.isGate) {
            frame = 0;
            // The opening is counted in frames of the straight gate art and rescaled to the art in
            // use. With 11 straight frames, openFrame 5 and 7 sloping frames, 6 * 5 / 10 gives
            // frame 3. Fewer than two straight frames would make the divisor zero, so the gate
            // then stays at frame 0.
            const int m = frameCount(type.gateArt[0]);
            if (m >= 2) {
                const int n = frameCount(art);
                const int last = n < 2 ? 0 : n - 1;
                frame = std::clamp(int(float(last) * piece.openFrame / float(m - 1)), 0, std::max(n - 1, 0));
            }
        } else if (frameCount(art) >= 2) {
            // The piece's own age picks the frame and wraps round: 500 ms at 83 ms a frame is 6
            // whole frames, which is frame 2 of 4.
            frame = int(std::fmod(std::trunc(piece.ageMs / double(frameTime(art))), double(frameCount(art))));
        }

        const WorldRenderer::Screen at = view.worldToScreen(midX, midY, meanHeight);
        if (call.real && lightingDefinition) {
            // The callback's answer is kept per type name, so a changed definition is not noticed
            // until the kept answers are cleared.
            auto known = lightingDefinitions.find(type.name);
            if (known == lightingDefinitions.end())
                known = lightingDefinitions.emplace(type.name, lightingDefinition(type.name)).first;
            if (known->second)
                litPieces.push_back(
                    {art, std::max(frame, 0), facing, at.x, at.y, at.depth, midX, midY, meanHeight, type.name});
        }

        WorldRenderer::Screen l = view.worldToScreen(float(x0), float(y0), float(h0));
        WorldRenderer::Screen r = view.worldToScreen(float(x1), float(y1), float(h1));
        if (r.x < l.x)
            std::swap(l, r);
        Drawable half = sprite(art, at, 0, facing, call.tint, call.tinted);
        half.frame = frame;
        half.clip = true;
        half.fenceAxis = y0 == y1 ? 0 : 1;
        half.fenceLine = float(half.fenceAxis == 0 ? y0 : x0);
        half.fenceStart = float(half.fenceAxis == 0 ? std::min(x0, x1) : std::min(y0, y1));
        // Half a tile across the edge, toward the larger coordinate.
        const float dx = half.fenceAxis == 0 ? 0.0f : 0.5f, dy = half.fenceAxis == 0 ? 0.5f : 0.0f;
        // Points half a tile to each side of the edge are compared to learn which side is nearer
        // in the current view. The ordering against fences needs this because turning the view can
        // exchange the sides.
        half.highSideNear = view.worldToScreen(midX + dx, midY + dy, meanHeight).depth >
                            view.worldToScreen(midX - dx, midY - dy, meanHeight).depth;
        Drawable right = half;
        // Each half takes the depth a quarter of the way in from its own end. Ends at 8 and 12
        // give 9 and 11, so a unit at depth 10 is painted between the halves.
        half.depth = (3 * l.depth + r.depth) / 4;
        // The outer side is left unclipped so that art reaching past the edge is not cut off,
        // while fenceLeft and fenceRight keep the true extent for the overlap test. Both halves
        // meet at at.x without a gap.
        half.clipLeft = -1e9f;
        half.clipRight = at.x;
        half.fenceLeft = l.x;
        half.fenceRight = at.x;
        right.depth = (3 * r.depth + l.depth) / 4;
        right.clipLeft = at.x;
        right.clipRight = 1e9f;
        right.fenceLeft = at.x;
        right.fenceRight = r.x;
        out.push_back(std::move(half));
        out.push_back(std::move(right));

        if (call.real && piece.isGate && indicatorExhibit >= 0 && indicatorExhibit == exhibitOf(edge) && selectionArt) {
            int w = 0, h = 0;
            art->frameSize(CompassDirection(facing), &w, &h);
            out.push_back(sprite(selectionArt, {at.x, at.y - float(std::max(40, h)), 0},
                                 std::max(l.depth, r.depth) + 0.101f, 4, kWhite, false));
        }
    };

    for (const auto& [edge, piece] : pieces)
        records(edge, piece, {});

    // A path without a loaded type gets the default type, so such a filter still has a footprint
    // and art.
    auto filterType = [&](const std::string& path) -> const FilterType& {
        auto found = filterTypes.find(path);
        return found != filterTypes.end() ? found->second : defaultFilterType;
    };
    // The loop runs by index because hoverFilter and indicatorFilter are positions in this vector.
    for (size_t i = 0; i < filters.size(); ++i) {
        const Filter& f = filters[i];
        const FilterType& type = filterType(f.type);
        Animation* art = nullptr;
        switch (filterState(f)) {
        case 0:
            art = type.idleArt;
            break;
        case 1:
            art = type.decayedArt;
            break;
        case 2:
            art = type.brokenArt ? type.brokenArt : type.offArt;
            break;
        default:
            art = type.offArt;
            break;
        }
        // Missing state art falls back to the idle art. Without that too, the filter is skipped
        // together with its marker.
        if (!art)
            art = type.idleArt;
        if (!art)
            continue;
        const WorldRenderer::Screen at = view.worldToScreen(
            float(f.x) + float(type.footprintX) / 2, float(f.y) + float(type.footprintY) / 2, filterHeight(f, m));
        const bool hovered = int(i) == hoverFilter;
        Drawable d = sprite(art, at, at.depth, (view.facing(f.facingX, f.facingY) + 1) % 4,
                            hovered ? kPreviewRefused : kWhite, hovered);
        if (frameCount(art) > 1)
            d.frame = int(std::fmod(std::trunc(clockMs / frameTime(art)), float(frameCount(art))));
        out.push_back(std::move(d));
        if (int(i) == indicatorFilter && selectionArt) {
            int w = 0, h = 0;
            // The direction is read back from the list because `d` has already been moved into it.
            art->frameSize(CompassDirection(out.back().direction), &w, &h);
            out.push_back(
                sprite(selectionArt, {at.x, at.y - float(std::max(40, h)), 0}, at.depth + 1000, 4, kWhite, false));
        }
    }

    if (filterPreviewX >= 0 && filterPreviewY >= 0) {
        const FilterType& type = filterType(defaultFilterPath);
        if (type.idleArt) {
            Filter f;
            f.type = defaultFilterPath;
            f.x = filterPreviewX;
            f.y = filterPreviewY;
            // This call is made for the tank id it writes. Its result is dropped, as the colour
            // comes from filterPreviewFit.
            filterFits(f.x, f.y, m, &f.tank);
            const float cx = float(f.x) + float(type.footprintX) / 2, cy = float(f.y) + float(type.footprintY) / 2;
            f.facingX = 1;
            if (const Exhibit* tank = f.tank >= 0 ? exhibit(f.tank) : nullptr; tank && !tank->tiles.empty()) {
                float sx = 0, sy = 0;
                for (const auto& [tx, ty] : tank->tiles)
                    sx += float(tx) + 0.5f, sy += float(ty) + 0.5f;
                const float dx = sx / float(tank->tiles.size()) - cx, dy = sy / float(tank->tiles.size()) - cy;
                // The preview turns toward the average centre of the tank's tiles along the longer
                // axis, with x winning a tie. From (4, 6) toward (9, 8) the offsets are 5 and 2,
                // so it faces (1, 0). Without a tank it keeps facing (1, 0).
                f.facingX = std::fabs(dx) >= std::fabs(dy) ? (dx < 0 ? -1.0f : 1.0f) : 0.0f;
                f.facingY = std::fabs(dx) >= std::fabs(dy) ? 0.0f : (dy < 0 ? -1.0f : 1.0f);
            }
            const WorldRenderer::Screen at = view.worldToScreen(cx, cy, filterHeight(f, m));
            out.push_back(sprite(type.idleArt, at, at.depth, (view.facing(f.facingX, f.facingY) + 1) % 4,
                                 filterPreviewFit == 0   ? kPreviewFits
                                 : filterPreviewFit == 1 ? kPreviewRefused
                                                         : kPreviewBlocked,
                                 true));
        }
    }

    if (validType(previewType)) {
        for (const PreviewPiece& p : previewPieces) {
            const Piece* standing = at(p.edge);
            // A removal preview copies the standing piece, so its gate state, facing and tanks
            // match what would go. Otherwise pieceFor works out how a new piece would stand. The
            // type is replaced by previewType in both cases.
            Piece piece = previewRemove && standing ? *standing : pieceFor(p.edge, m);
            piece.type = previewType;
            PieceCall call;
            call.preview = true;
            call.real = false;
            call.tinted = true;
            // A piece that may be placed is green. A refused one is red during removal or when
            // fitCheck answers 1, and orange for other answers.
            call.tint = p.canPlace                                  ? kPreviewFits
                        : previewRemove || fitCheck(p.edge, m) == 1 ? kPreviewRefused
                                                                    : kPreviewBlocked;
            records(p.edge, piece, call);
        }
    }
}

} // namespace kx1
