// The fence piece under a window point: tank walls by their outline, other pieces by the opaque pixels of
// the art they are drawn with, else the nearest piece midpoint within 20 pixels.

#include "assets/Animation.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx1 {

namespace {

// The y of the screen line through p and q at x.
float lineY(const WorldRenderer::Screen& p, const WorldRenderer::Screen& q, float x) {
    // A line with almost no width would divide by nearly zero, so the height of its first point is
    // used.
    if (std::fabs(q.x - p.x) < 1e-6f)
        return p.y;
    return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

} // namespace

// Runs up to three passes and returns the hit nearest the viewer, where a larger depth is nearer.
// `pickOffset` is reset first and gets a real value only when a tank wall wins, so a caller can
// tell the cases apart by 1e9.
bool Fences::pickPiece(double px, double py, const WorldRenderer& view, const WorldMap& m, Edge& edge) const {
    pickOffset = 1e9f;
    const float x = float(px), y = float(py);

    bool wallFound = false;
    float wallDepth = 0, wallOffset = 1e9f;
    Edge wallEdge{};
    bool otherFound = false;
    float otherDepth = 0;
    Edge otherEdge{};

    // Tank walls, by the face of the wall that is seen.
    for (const auto& [e, piece] : pieces) {
        const Exhibit* tank = piece.tank >= 0 ? exhibit(piece.tank) : nullptr;
        if (!tank || !tank->isTank)
            continue;
        int x0, y0, x1, y1, h0, h1;
        edgeHeights(e, piece, m, x0, y0, x1, y1, h0, h1);
        const auto near = e.nearTile();
        const auto far = e.farTile();
        const bool nearIn = tank->tiles.count(near) > 0;
        // A piece whose tank lies on neither side of it has no inside or outside to work with.
        if (!nearIn && !tank->tiles.count(far))
            continue;
        const auto inside = nearIn ? near : far;
        const auto outside = nearIn ? far : near;
        const float insideDepth = view.worldToScreen(float(inside.first) + 0.5f, float(inside.second) + 0.5f, 0).depth;
        const float outsideDepth =
            view.worldToScreen(float(outside.first) + 0.5f, float(outside.second) + 0.5f, 0).depth;
        const float top = float(tank->floorHeight + tank->wallHeight);
        float bottom = float(tank->floorHeight);
        // With the outside nearer the viewer, the outer face is seen, and it starts at the ground
        // rather than at the sunken floor. For a floor at -4, a wall of 5 and ground at 0, the
        // strip runs from 0 to 1; the inner face of a far wall runs from -4 to 1.
        if (outsideDepth > insideDepth) {
            const WorldMap::Tile* t = m.tile(outside.first, outside.second);
            bottom = std::max({bottom, float(h0), float(h1), t ? float(t->height) : bottom});
        }
        // The ground outside reaches the wall's top, so no face is left to hit.
        if (bottom >= top)
            continue;
        const auto b0 = view.worldToScreen(float(x0), float(y0), bottom);
        const auto b1 = view.worldToScreen(float(x1), float(y1), bottom);
        const auto t0 = view.worldToScreen(float(x0), float(y0), top);
        const auto t1 = view.worldToScreen(float(x1), float(y1), top);
        // A wall seen edge-on, under half a pixel wide, cannot be hit, nor can one whose span
        // misses x.
        if (std::fabs(t1.x - t0.x) < 0.5f || x < std::min(t0.x, t1.x) || x > std::max(t0.x, t1.x))
            continue;
        const float topY = lineY(t0, t1, x);
        // Screen y grows downwards, so this allows 4 pixels of grace above the top line and none
        // below the bottom line.
        if (y < topY - 4 || y > lineY(b0, b1, x))
            continue;
        if (insideDepth >= outsideDepth) {
            // Seen from inside: below the tank's ground line the point must fall on the tank.
            const float g = float(tank->groundHeight);
            const auto g0 = view.worldToScreen(float(x0), float(y0), g);
            const auto g1 = view.worldToScreen(float(x1), float(y1), g);
            if (y > lineY(g0, g1, x)) {
                // The point is carried to the ground plane. If it lands on a tile outside the
                // tank, ground in front covers the wall there, and the wall is not picked through
                // it.
                const WorldRenderer::Point w = view.screenToWorld(x, y, g);
                if (!tank->tiles.count({int(std::floor(w.x)), int(std::floor(w.y))}))
                    continue;
            }
        }
        const float depth = (t0.depth + t1.depth) / 2;
        if (!wallFound || depth > wallDepth) {
            wallFound = true;
            wallDepth = depth;
            wallEdge = e;
            // Pixels below the wall's top line, as low as -4 because of the grace above it.
            wallOffset = y - topY;
        }
    }

    // Other pieces, by the art they are drawn with.
    for (const auto& [e, piece] : pieces) {
        if (piece.tank >= 0 || !validType(piece.type))
            continue;
        const FenceType& type = types[size_t(piece.type)];
        const std::array<Animation*, 3>* set = piece.isGate ? &type.gateArt : &type.fenceArt;
        // Gates, indestructible pieces and pieces whose life is still negative, meaning not yet
        // set by `update`, keep their normal art. A piece at zero life whose type has no broken
        // art falls through to the decayed test, so the hit test still has an image to work on.
        if (!piece.isGate && !type.indestructible && piece.life >= 0) {
            if (piece.life <= 0 && type.brokenArt[0])
                set = &type.brokenArt;
            else if (piece.life <= float(type.decayedLife) && type.decayedArt[0])
                set = &type.decayedArt;
        }
        int x0, y0, x1, y1, h0, h1;
        edgeHeights(e, piece, m, x0, y0, x1, y1, h0, h1);
        // Facing counts in eighths of a turn: 0 gives the direction (0, -1) and 2 gives (1, 0),
        // which the view then turns into a facing on screen.
        const float f = float(piece.facing) * std::numbers::pi_v<float> / 4;
        const int facing = view.facing(std::sin(f), -std::cos(f));
        Animation* art = (*set)[0];
        // On uneven ground entries 1 and 2 hold the two slopes. Which one applies depends on which
        // end is higher and on whether the ends appear swapped from this view. A type without that
        // slope keeps the flat art.
        if (h0 != h1) {
            const bool a = (view.worldToScreen(float(x1), float(y1), 0).x >
                            view.worldToScreen(float(x0), float(y0), 0).x) == (facing == 0 || facing == 3);
            Animation* slope = (a && h0 < h1) || (!a && h1 < h0) ? (*set)[1] : (*set)[2];
            if (slope)
                art = slope;
        }
        if (!art)
            continue;
        const auto at = view.worldToScreen(float(x0 + x1) / 2, float(y0 + y1) / 2, float(h0 + h1) / 2);
        if (art->hitTest(x, y, at.x, at.y, CompassDirection(facing)) && (!otherFound || at.depth > otherDepth)) {
            otherFound = true;
            otherDepth = at.depth;
            otherEdge = e;
        }
    }

    // Else the nearest midpoint of a piece without a tank.
    if (!otherFound) {
        // Squared pixels, so within 20. This pass runs whenever no art was hit, even if a wall
        // was, because the depth comparison below still has to choose between them.
        float best = 400;
        for (const auto& [e, piece] : pieces) {
            if (piece.tank >= 0)
                continue;
            int x0, y0, x1, y1, h0, h1;
            edgeHeights(e, piece, m, x0, y0, x1, y1, h0, h1);
            const auto at = view.worldToScreen(float(x0 + x1) / 2, float(y0 + y1) / 2, float(h0 + h1) / 2 + 1);
            const float d = (at.x - x) * (at.x - x) + (at.y - y) * (at.y - y);
            if (d < best) {
                best = d;
                otherFound = true;
                otherDepth = at.depth;
                otherEdge = e;
            }
        }
    }

    // On equal depth the tank wall wins over the other piece.
    if (wallFound && (!otherFound || otherDepth <= wallDepth)) {
        edge = wallEdge;
        pickOffset = wallOffset;
        return true;
    }
    if (otherFound) {
        edge = otherEdge;
        return true;
    }
    return false;
}

} // namespace kx1
