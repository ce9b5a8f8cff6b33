/*
 * Converts between world points, view coordinates and screen points, and moves the camera those
 * conversions use. A world point passes through toView, which applies the rotation, and then the
 * isometric projection in worldToScreen; screenToWorld undoes both for an assumed height, and
 * pickGround tries many heights to find the ground's own. The rotation formulas read mapWidth and
 * mapHeight, so startView, setView or a ground draw must have set them first. A view given to
 * setView becomes a camera position when refreshExtents runs.
 */
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

bool groundCullingOn = true;

} // namespace

void setGroundCulling(bool on) {
    groundCullingOn = on;
}

bool groundCulling() {
    return groundCullingOn;
}

// Pixels per height step: 32 * 0.03125 * 16 = 16 at the default sizes. It is 0 with heights off,
// which flattens every conversion.
float WorldRenderer::heightScale() const {
    return heightsOn ? float(tileHeight) * 0.03125f * float(heightStep) : 0.0f;
}

// Each case turns the map and shifts it back so that points on it keep u and v at 0 or more. On a
// 10 wide map at rotation 0, world (8, 3) becomes view (3, 2).
WorldRenderer::Point WorldRenderer::toView(float x, float y) const {
    const float W = float(mapWidth), H = float(mapHeight);
    switch (rotation & 3) {
    case 0:
        return {y, W - x};
    case 1:
        return {W - x, H - y};
    case 2:
        return {H - y, x};
    default:
        return {x, y};
    }
}

WorldRenderer::Point WorldRenderer::fromView(float u, float v) const {
    const float W = float(mapWidth), H = float(mapHeight);
    switch (rotation & 3) {
    case 0:
        return {W - v, u};
    case 1:
        return {W - u, H - v};
    case 2:
        return {v, H - u};
    default:
        return {u, v};
    }
}

// The half view size is divided by the zoom because screen points count pixels before zooming.
// With default sizes and the camera at 0, view point (1, 0) at height 0 lands at (672, 376).
WorldRenderer::Screen WorldRenderer::worldToScreen(float x, float y, float h) const {
    const float z = effectiveZoom();
    Point p = toView(x, y);
    Screen s;
    s.x = float(tileWidth) / 2 * (p.x - p.y) + float(camX) + float(halfWidth) / z;
    s.y = float(tileHeight) / 2 * (p.x + p.y) + float(camY) + float(halfHeight) / z - heightScale() * h;
    s.depth = p.x + p.y;
    return s;
}

// Here a is u - v and c is u + v, so half their sum and half their difference give u and v back.
WorldRenderer::Point WorldRenderer::screenToWorld(float sx, float sy, float h) const {
    const float z = effectiveZoom();
    float a = (sx - float(camX) - float(halfWidth) / z) / (float(tileWidth) / 2);
    float c = (heightScale() * h + sy - float(camY) - float(halfHeight) / z) / (float(tileHeight) / 2);
    return fromView((c + a) / 2, (c - a) / 2);
}

WorldRenderer::Pick WorldRenderer::pickGround(float sx, float sy, const WorldMap& map) const {
    const float s = heightScale();
    const float l = s > 0 ? s : 16.0f;
    Point flat = screenToWorld(sx, sy, 0);
    bool found = false;
    int bestError = 0;
    long bestX = 0, bestY = 0;
    // A greater height puts the point nearer the viewer, so searching from the top down meets
    // front ground before what it hides. At 16 pixels per step n counts sixteenths of a step, from
    // 12 steps down to -12.
    for (int n = 192; n >= -192; n -= 4) {
        Point p = screenToWorld(sx, sy, float(n) / l);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f)
            continue;
        long X = std::lrint(64.0 * double(p.x));
        long Y = std::lrint(64.0 * double(p.y));
        // Rounded down, so that a point just left of or above the map is not taken for its first tile.
        long tx = X >= 0 ? X / 64 : -((-X + 63) / 64), ty = Y >= 0 ? Y / 64 : -((-Y + 63) / 64);
        long rx = X - 64 * tx, ry = Y - 64 * ty;
        if (tx < 0 || ty < 0)
            continue;
        const WorldMap::Tile* t = map.tile(int(tx), int(ty));
        if (!t)
            continue;
        const long c0 = t->corner[0], c1 = t->corner[1], c2 = t->corner[2], c3 = t->corner[3];
        const long pp = ry * 16 / 64, q = rx * 16 / 64;
        long Z;
        // Z is the ground height, in sixteenths of a step, on the triangle holding the point.
        // Corners 0, 0, 1, 1 at rx = 32, ry = 16 give q = 8, pp = 4 and Z = 4, a quarter step.
        if (c1 != c3 || (c0 == c2 && c1 >= c0)) {
            Z = ry < rx ? 16 * c0 + q * (c1 - c0) + pp * (c2 - c1) : 16 * c0 + pp * (c3 - c0) + q * (c2 - c3);
        } else {
            Z = rx + ry >= 64 ? 16 * (c1 + c3 - c2) + q * (c2 - c3) + pp * (c2 - c1)
                              : 16 * c0 + pp * (c3 - c0) + q * (c1 - c0);
        }
        long error = std::labs(long(n) - Z);
        if (!found || error < bestError) {
            found = true;
            bestError = int(std::min(error, long(1) << 30));
            bestX = X;
            bestY = Y;
        }
        if (bestError <= 4)
            break;
    }
    if (!found)
        return {false, flat.x, flat.y};
    float x = float(bestX) / 64.0f, y = float(bestY) / 64.0f;
    return {map.tile(int(std::floor(x)), int(std::floor(y))) != nullptr, x, y};
}

// Turns the direction as toView does but without its shifts. Equal parts along u and v count as u,
// and a zero direction gives 3.
int WorldRenderer::facing(float dx, float dy) const {
    float du, dv;
    switch (rotation & 3) {
    case 0:
        du = dy, dv = -dx;
        break;
    case 1:
        du = -dx, dv = -dy;
        break;
    case 2:
        du = -dy, dv = dx;
        break;
    default:
        du = dx, dv = dy;
        break;
    }
    if (std::fabs(du) >= std::fabs(dv))
        return du > 0 ? 1 : 3;
    return dv > 0 ? 2 : 0;
}

// Solves worldToScreen for the camera that puts the point mid view, and drops a pending stored
// view so that refreshExtents does not overwrite the result.
void WorldRenderer::centerOn(float x, float y, float h) {
    Point p = toView(x, y);
    camX = int(std::lround(-(p.x - p.y) * float(tileWidth) / 2));
    camY = int(std::lround(-(p.x + p.y) * float(tileHeight) / 2) + std::lround(heightScale() * h));
    storedViewPending = false;
}

void WorldRenderer::centerOnView(float u, float v) {
    Point p = fromView(u, v);
    centerOn(p.x, p.y, 0);
}

WorldRenderer::Point WorldRenderer::viewCentre() const {
    float a = -float(camY) / (float(tileHeight) / 2);
    float b = -float(camX) / (float(tileWidth) / 2);
    return {(a + b) / 2, (a - b) / 2};
}

bool WorldRenderer::keepCentreOverMap(float halfW, float halfH) {
    if (mapWidth <= 0 || mapHeight <= 0 || tileWidth <= 0 || tileHeight <= 0)
        return false;
    const Point c = viewCentre(), e = viewExtents();
    // Across (u - v) and down (u + v) the screen, in tiles; the map's outline spans -ev..eu and 0..eu + ev.
    const float across = c.x - c.y, down = c.x + c.y;
    auto fit = [](float at, float lo, float hi, float half) {
        if (!(half > 0))
            return at;
        if (hi - lo <= 2 * half)
            return (lo + hi) / 2;
        return std::clamp(at, lo + half, hi - half);
    };
    const float a = fit(across, -e.y, e.x, halfW / (float(tileWidth) / 2));
    const float b = fit(down, 0.0f, e.x + e.y, halfH / (float(tileHeight) / 2));
    // The two fits keep the centre in a box around the map's diamond outline; the box's corners
    // lie off the map, so u and v are clamped too.
    const float u = std::clamp((a + b) / 2, 0.0f, e.x), v = std::clamp((b - a) / 2, 0.0f, e.y);
    const int x = int(std::lround(-(u - v) * float(tileWidth) / 2));
    const int y = int(std::lround(-(u + v) * float(tileHeight) / 2));
    if (x == camX && y == camY)
        return false;
    camX = x;
    camY = y;
    return true;
}

WorldRenderer::Point WorldRenderer::viewExtents() const {
    if ((rotation & 1) == 0)
        return {float(mapHeight), float(mapWidth)};
    return {float(mapWidth), float(mapHeight)};
}

WorldRenderer::Cell WorldRenderer::viewCellToTile(int ui, int vi) const {
    Point e = viewExtents();
    if (ui < 0 || vi < 0 || float(ui) >= e.x || float(vi) >= e.y)
        return {};
    // A cell spans a whole tile, so its mirrored index is W - 1 - vi where a grid point uses W -
    // v: on a 10 wide map, vi = 2 is x = 7.
    const int W = mapWidth, H = mapHeight;
    switch (rotation & 3) {
    case 0:
        return {true, W - 1 - vi, ui};
    case 1:
        return {true, W - 1 - ui, H - 1 - vi};
    case 2:
        return {true, vi, H - 1 - ui};
    default:
        return {true, ui, vi};
    }
}

WorldRenderer::Cell WorldRenderer::viewPointToWorld(int u, int v) const {
    const int W = mapWidth, H = mapHeight;
    switch (rotation & 3) {
    case 0:
        return {true, W - v, u};
    case 1:
        return {true, W - u, H - v};
    case 2:
        return {true, v, H - u};
    default:
        return {true, u, v};
    }
}

void WorldRenderer::rotate(int step) {
    // The second remainder brings a negative step into range: -1 from rotation 0 gives 3.
    rotation = ((rotation + step) % 4 + 4) % 4;
    SDL_Log("[WorldRenderer] View rotation %d", rotation);
}

void WorldRenderer::setTileSize(int w, int h) {
    tileWidth = w;
    tileHeight = h;
    SDL_Log("[WorldRenderer] Tile size set to %dx%d", w, h);
}

void WorldRenderer::startView(const WorldMap& map, int tx, int ty) {
    mapWidth = map.width;
    mapHeight = map.height;
    storedViewPending = false;
    // Each distance's index is the rotation that brings that edge to the front; a tie keeps the
    // lower one.
    const int d[4] = {tx, ty, map.width - 1 - tx, map.height - 1 - ty};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[best])
            best = i;
    rotation = best;
    Point p = toView(float(tx) + 0.5f, float(ty) + 0.5f);
    const WorldMap::Tile* t = map.tile(tx, ty);
    float hp = t ? float(t->height) * heightScale() : 0.0f;
    camX = int(std::lround(-(p.x - p.y) * float(tileWidth) / 2));
    camY = int(std::lround(hp - (p.x + p.y) * float(tileHeight) / 2));
    SDL_Log("[WorldRenderer] Start view: tile (%d,%d), rotation %d", tx, ty, rotation);
}

bool WorldRenderer::setView(const WorldMap& map, int rot, int x, int y, int step) {
    if (rot < 0 || rot > 3 || (step != -2 && step != 0 && step != 2))
        return false;
    mapWidth = map.width;
    mapHeight = map.height;
    rotation = (4 - rot) % 4;
    zoom = step == -2 ? 0.5f : step == 2 ? 2.0f : 1.0f;
    storedX = x;
    storedY = y;
    // The camera is left for refreshExtents to work out, because it depends on the half view size.
    storedViewPending = true;
    return true;
}

void WorldRenderer::refreshExtents() {
    if (!storedViewPending)
        return;
    storedViewPending = false;
    const float z = effectiveZoom();
    const float W = float(mapWidth), H = float(mapHeight);
    // A and B anchor the view to world point (0, 0) under each rotation; that point then lands at
    // (-storedX / z, -storedY / z) on the screen.
    const float A[4] = {W, H - W, -H, 0};
    const float B[4] = {-W, -W - H, -H, 0};
    const int r = rotation & 3;
    camX = int(std::lround(float(tileWidth) * A[r] * 0.5f - float(storedX) / z - float(halfWidth) / z));
    camY = int(std::lround(float(tileHeight) * B[r] * 0.5f - float(storedY) / z - float(halfHeight) / z));
}

} // namespace kx1
