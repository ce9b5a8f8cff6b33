// The overlays drawn over the scene in the app's frames: the tile grid, the exhibits' outlines, the selection,
// object footprints and doors, the units' routes, one path-finder search tile by tile, and the markers of the
// route test, the paused trace step and the hovered tile. Tiles of one pass go into one geometry batch.

#include "foundation/ResourceManager.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kx1 {

namespace labtrace {

namespace {

struct Pixel {
    float x = 0, y = 0;
};

// Drawing in window pixels of the scene for one overlay pass.
class Painter {
public:
    explicit Painter(LabApp& lab) : lab(lab), w(*lab.world), r(lab.renderer) {}

    // The colour stays on the renderer for all lines that follow. Batched quads ignore it, as
    // their vertices carry their own.
    void colour(int red, int green, int blue, int alpha) {
        SDL_SetRenderDrawColor(r, Uint8(red), Uint8(green), Uint8(blue), Uint8(alpha));
    }
    // Width and height themselves are allowed, because a row of 10 tiles has 11 corners, 0 to 10.
    // False means that the corner is off the map or could not be projected, and the point must not
    // be used.
    bool corner(int x, int y, Pixel& out) const {
        if (x < 0 || y < 0 || x > w.map.width || y > w.map.height)
            return false;
        const World::ScreenPoint p = w.tileToScreen(x, y);
        out = {float(p.x), float(p.y)};
        return p.ok;
    }
    // The height is the mean of the tile's four corners, so 0, 0, 1 and 1 give 0.5, and every
    // point within one tile gets the same height. Off the map it stays 0.
    Pixel ground(float x, float y) const {
        float h = 0;
        if (const WorldMap::Tile* t = w.map.tile(int(std::floor(x)), int(std::floor(y))))
            h = float(t->corner[0] + t->corner[1] + t->corner[2] + t->corner[3]) / 4.0f;
        const World::ScreenPoint p = w.worldToScreen(x, y, h);
        return {float(p.x), float(p.y)};
    }
    void line(Pixel a, Pixel b) { drawScaledLine(r, a.x, a.y, b.x, b.y); }
    // A line between two tile corners, n copies, each one pixel higher.
    void tileLine(int x0, int y0, int x1, int y1, int n) {
        Pixel a, b;
        // One unusable corner drops the whole line, so callers may ask for tiles at or beyond the
        // map's edge.
        if (!corner(x0, y0, a) || !corner(x1, y1, b))
            return;
        // Screen y grows downwards, so subtracting k moves a copy up; three copies make a line
        // three pixels thick.
        for (int k = 0; k < n; ++k)
            line({a.x, a.y - k}, {b.x, b.y - k});
    }
    void tileOutline(int x, int y, int n) {
        tileLine(x, y, x + 1, y, n);
        tileLine(x + 1, y, x + 1, y + 1, n);
        tileLine(x + 1, y + 1, x, y + 1, n);
        tileLine(x, y + 1, x, y, n);
    }
    void polyline(const std::vector<Pixel>& points) {
        // Fewer than two points draw nothing. A closed shape has to repeat its first point at the
        // end.
        for (size_t i = 1; i < points.size(); ++i)
            line(points[i - 1], points[i]);
    }
    void outlineExhibit(const Fences::Exhibit& e, int n) {
        // A side is drawn only where the neighbouring tile is not in the exhibit. For tiles (4,4)
        // and (5,4) the shared side at x 5 is left out and six outer sides remain.
        auto has = [&](int x, int y) { return e.tiles.count({x, y}) != 0; };
        for (const auto& [x, y] : e.tiles) {
            if (!has(x, y - 1))
                tileLine(x, y, x + 1, y, n);
            if (!has(x, y + 1))
                tileLine(x, y + 1, x + 1, y + 1, n);
            if (!has(x - 1, y))
                tileLine(x, y, x, y + 1, n);
            if (!has(x + 1, y))
                tileLine(x + 1, y, x + 1, y + 1, n);
        }
    }

    // The geometry batch of one pass.
    void quad(Pixel a, Pixel b, Pixel c, Pixel d, SDL_Color colour) {
        // Indices count from the vertices already in the batch. The second quad starts at 4 and
        // adds the triangles 4-5-6 and 4-6-7.
        const int n = int(vertices.size());
        for (Pixel p : {a, b, c, d})
            vertices.push_back(SDL_Vertex{{p.x, p.y}, colour, {0, 0}});
        for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
            indices.push_back(i);
    }
    // A tile's quad; tiles off the map or wholly more than 64 pixels outside the frame are left out.
    void fillTile(int x, int y, SDL_Color colour) {
        Pixel c0, c1, c2, c3;
        if (!corner(x, y, c0) || !corner(x + 1, y, c1) || !corner(x + 1, y + 1, c2) || !corner(x, y + 1, c3))
            return;
        const float width = float(lab.viewportWidth), height = float(lab.viewportHeight);
        // The test takes c1 as the tile's right end, c3 as its left, c2 as its lowest point and c0
        // as its highest, so a tile that is partly in view is kept.
        if (c1.x < -64 || c3.x > width + 64 || c2.y < -64 || c0.y > height + 64)
            return;
        quad(c0, c1, c2, c3, colour);
    }
    void drawBatch() {
        // An empty batch neither draws nor counts, and it leaves the blend mode alone.
        if (!indices.empty()) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            RenderScale::renderGeometry(r, nullptr, vertices.data(), int(vertices.size()), indices.data(),
                                        int(indices.size()));
            ++lab.tracing.geometryBatches;
        }
        // Both lists are emptied together because the indices refer to these vertices; the painter
        // can then start another batch.
        vertices.clear();
        indices.clear();
    }

    template <typename Route>
    void unitRoute(float x, float y, const Route& route, uint64_t next, int red, int green, int blue) {
        // A finished or empty route has no step ahead and draws nothing.
        if (next >= route.size())
            return;
        // The line starts at the unit and takes only the steps still ahead: with next at 2 in a
        // route of 5, the points are the unit and steps 2, 3 and 4.
        std::vector<Pixel> points{ground(x, y)};
        for (size_t i = size_t(next); i < route.size(); ++i)
            points.push_back(ground(route[i].x, route[i].y));
        colour(red, green, blue, 230);
        polyline(points);
        // A second copy one pixel lower makes the route two pixels thick.
        std::vector<Pixel> lower = points;
        for (Pixel& p : lower)
            p.y += 1;
        polyline(lower);
        const Pixel end = points.back();
        // A diamond 16 pixels wide and 10 high marks the route's end.
        polyline({{end.x, end.y - 5}, {end.x + 8, end.y}, {end.x, end.y + 5}, {end.x - 8, end.y}, {end.x, end.y - 5}});
    }

    LabApp& lab;
    World& w;
    SDL_Renderer* r;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

bool isUnit(const std::string& kind) {
    return kind == "animal" || kind == "guest" || kind == "staff";
}

// Where a unit stands, when it exists.
bool unitAt(World& w, const std::string& kind, int id, float& x, float& y) {
    // The comma expressions below set both coordinates and then return true. For an unknown id or
    // kind x and y keep what the caller put there.
    if (kind == "animal") {
        if (const Animals::Member* m = w.animals.member(id))
            return x = m->x, y = m->y, true;
    } else if (kind == "guest") {
        if (const Guests::Guest* g = w.guests.guest(id))
            return x = g->x, y = g->y, true;
    } else if (kind == "staff") {
        if (const Staff::Member* m = w.staff.member(id))
            return x = m->x, y = m->y, true;
    }
    return false;
}

} // namespace

void drawSearch(LabApp& lab, const Pathfinder::Search& s) {
    // The width also divides every tile number below, so zero must be turned away first.
    if (s.width <= 0 || !lab.renderer)
        return;
    Painter p(lab);
    const int n = int(s.looked.size());
    for (int i = 0; i < n; ++i) {
        const int t = s.looked[size_t(i)];
        // A tile number is y * width + x: at width 50, number 153 is tile (3,3). The opacity grows
        // with the order of the search, from 35 for the first tile to 145 for the last; of 11
        // tiles the sixth gets 90. A single tile divides by 1 instead of 0.
        p.fillTile(t % s.width, t / s.width, SDL_Color{70, 200, 230, Uint8(35 + i * 110 / std::max(n - 1, 1))});
    }
    // Quads are drawn in the order they are added, so open tiles, tiles that couldn't be entered
    // and the route each blend over what came before.
    for (int t : s.open)
        p.fillTile(t % s.width, t / s.width, SDL_Color{240, 200, 60, 110});
    for (int t : s.couldntEnter)
        p.fillTile(t % s.width, t / s.width, SDL_Color{235, 70, 60, 150});
    for (const auto& [x, y] : s.route)
        p.fillTile(x, y, SDL_Color{90, 220, 120, 175});
    // The fills go out before any line is drawn, so the edges and outlines below stay on top.
    p.drawBatch();
    p.colour(255, 60, 50, 255);
    for (const auto& [from, to] : s.stepsRefused) {
        // A refused step is shown as the edge between its two tiles. From (3,4) to (3,5) that is
        // the line from (3,5) to (4,5); from (3,4) to (4,4) it is the line from (4,4) to (4,5).
        // Taking the larger coordinate gives the same edge in both directions.
        const int fx = from % s.width, fy = from / s.width, tx = to % s.width, ty = to / s.width;
        if (fx == tx) {
            const int y = std::max(fy, ty);
            p.tileLine(fx, y, fx + 1, y, 3);
        } else {
            const int x = std::max(fx, tx);
            p.tileLine(x, fy, x, fy + 1, 3);
        }
    }
    p.colour(90, 150, 255, 255);
    p.tileOutline(s.fromX, s.fromY, 3);
    // The goal is outlined in white when the search reached it and in red when it did not.
    if (s.found)
        p.colour(255, 255, 255, 255);
    else
        p.colour(255, 60, 50, 255);
    p.tileOutline(s.toX, s.toY, 3);
}

void drawFootprints(LabApp& lab) {
    if (!lab.renderer)
        return;
    Painter p(lab);
    World& w = p.w;
    const float width = float(lab.viewportWidth), height = float(lab.viewportHeight);
    // Crosses and outlines are only collected during the loop and drawn after the batch, so that
    // the fills don't cover them.
    std::vector<Pixel> crosses;
    std::vector<std::vector<Pixel>> outlines;
    for (const PlacedObjects::Object& o : w.objects.objects) {
        const Pixel at = p.ground(o.x, o.y);
        if (at.x < -200 || at.y < -200 || at.x > width + 200 || at.y > height + 200)
            continue;
        auto [fw, fh] = objectFootprint(w.index, o.subtype, o.typeName, lab.resources);
        // An object without a usable footprint gets a red cross at its position instead of an
        // area.
        if (fw < 1 || fh < 1) {
            crosses.push_back(at);
            continue;
        }
        // Facings 2, 3, 6 and 7 pass this test and swap the sides, so a 2 by 4 footprint covers 4
        // by 2. Facings 0, 1, 4 and 5 keep them.
        if ((o.facing & 6) == 2 || (o.facing & 6) == 6)
            std::swap(fw, fh);
        // Footprints count half tiles, and hx and hy are half the extent in tiles: a width of 4
        // covers two tiles, one on each side of the centre.
        const float hx = float(fw) / 4.0f, hy = float(fh) / 4.0f;
        const SDL_Color c = o.entityClass == "building" ? SDL_Color{240, 150, 60, 95} : SDL_Color{220, 80, 220, 90};
        for (int i = int(std::floor((o.y - hy) * 2)); i <= int(std::floor((o.y + hy) * 2)); ++i)
            for (int j = int(std::floor((o.x - hx) * 2)); j <= int(std::floor((o.x + hx) * 2)); ++j) {
                // The loops run over half-tile cells and may reach one too far, so a cell counts
                // only if its centre lies inside. With o.x 5 and a width of 2, j runs from 9 to 11
                // with centres 4.75, 5.25 and 5.75; the last lies beyond 5.5 and is dropped.
                const float cx = j / 2.0f + 0.25f, cy = i / 2.0f + 0.25f;
                if (cx <= o.x - hx || cx >= o.x + hx || cy <= o.y - hy || cy >= o.y + hy)
                    continue;
                const float x0 = j / 2.0f, y0 = i / 2.0f;
                // Each corner of a cell is projected with its own ground height, so the area
                // follows the land from tile to tile.
                p.quad(p.ground(x0, y0), p.ground(x0 + 0.5f, y0), p.ground(x0 + 0.5f, y0 + 0.5f),
                       p.ground(x0, y0 + 0.5f), c);
            }
        outlines.push_back({p.ground(o.x - hx, o.y - hy), p.ground(o.x + hx, o.y - hy), p.ground(o.x + hx, o.y + hy),
                            p.ground(o.x - hx, o.y + hy), p.ground(o.x - hx, o.y - hy)});
    }
    // Set here as well because an empty batch doesn't set it, and the outlines are partly
    // transparent too.
    SDL_SetRenderDrawBlendMode(lab.renderer, SDL_BLENDMODE_BLEND);
    p.drawBatch();
    p.colour(240, 110, 240, 230);
    for (const auto& outline : outlines)
        p.polyline(outline);
    // Doors get a pass of their own over all objects, so those without a footprint show theirs
    // too.
    for (const PlacedObjects::Object& o : w.objects.objects)
        for (const auto& [x, y] : w.guests.doors(o)) {
            std::vector<Pixel> square{p.ground(x + 0.15f, y + 0.15f), p.ground(x + 0.85f, y + 0.15f),
                                      p.ground(x + 0.85f, y + 0.85f), p.ground(x + 0.15f, y + 0.85f),
                                      p.ground(x + 0.15f, y + 0.15f)};
            // Green marks a door tile that guests can walk on, yellow one that they can't.
            if (w.guests.walkable(x, y))
                p.colour(60, 230, 90, 255);
            else
                p.colour(255, 220, 40, 255);
            // Three copies, one pixel apart, thicken the square.
            for (int dy : {-1, 0, 1}) {
                std::vector<Pixel> moved = square;
                for (Pixel& q : moved)
                    q.y += float(dy);
                p.polyline(moved);
            }
        }
    p.colour(255, 60, 50, 255);
    for (const Pixel& c : crosses)
        for (int o : {-1, 0, 1}) {
            p.line({c.x - 7, c.y - 7 + o}, {c.x + 7, c.y + 7 + o});
            p.line({c.x - 7, c.y + 7 + o}, {c.x + 7, c.y - 7 + o});
        }
}

void drawOverlays(LabApp& lab) {
    if (lab.viewKind != "scene" || !lab.renderer)
        return;
    Painter p(lab);
    World& w = p.w;
    LabTracing& t = lab.tracing;
    SDL_SetRenderDrawBlendMode(lab.renderer, SDL_BLENDMODE_BLEND);
    if (lab.views.showGrid) {
        // The grid is centred on the tile in the middle of the view, or on the map's middle when
        // no ground is found there.
        float cx = w.map.width / 2.0f, cy = w.map.height / 2.0f;
        const WorldRenderer::Pick mid = w.centreTile();
        if (mid.found)
            cx = mid.x, cy = mid.y;
        // The reach grows as the view zooms out: 28 tiles at zoom 1, 56 at 0.5 and at most 112,
        // since zooms below 0.25 count as 0.25. That also rules out a division by zero.
        const int r = int(28.0f / std::max(programZoom(), 0.25f));
        const int ix = int(cx), iy = int(cy);
        p.colour(255, 255, 255, 46);
        // Each tile draws only two of its sides and its neighbours supply the others. Drawing all
        // four would put two transparent lines on every shared side and make it brighter.
        for (int x = std::max(ix - r, 0); x < std::min(ix + r, w.map.width); ++x)
            for (int y = std::max(iy - r, 0); y < std::min(iy + r, w.map.height); ++y) {
                p.tileLine(x, y, x + 1, y, 1);
                p.tileLine(x, y, x, y + 1, 1);
            }
    }
    const bool exhibitSelected = lab.selection.kind == "exhibit";
    if (lab.views.showExhibits)
        for (const Fences::Exhibit& e : w.fences.exhibits) {
            // The selected exhibit is left out here because it is outlined below in the
            // selection's colour.
            if (!e.enclosed || (exhibitSelected && e.id == lab.selection.id))
                continue;
            if (e.isTank)
                p.colour(106, 168, 239, 150);
            else
                p.colour(92, 196, 137, 150);
            p.outlineExhibit(e, 2);
        }
    p.colour(232, 180, 90, 255);
    float sx = 0, sy = 0;
    // When the selected exhibit no longer exists the pointer is null, and the selection's point is
    // tried instead.
    if (const Fences::Exhibit* e = exhibitSelected ? w.fences.exhibit(lab.selection.id) : nullptr)
        p.outlineExhibit(*e, 3);
    else if (selectionPoint(lab, sx, sy))
        p.tileOutline(int(std::floor(sx)), int(std::floor(sy)), 2);
    if (lab.views.showFootprints)
        drawFootprints(lab);
    if (lab.views.showRoutes) {
        SDL_SetRenderDrawBlendMode(lab.renderer, SDL_BLENDMODE_BLEND);
        for (const Animals::Member& m : w.animals.members)
            p.unitRoute(m.x, m.y, m.route, m.routeIndex, 240, 150, 70);
        for (const Guests::Guest& g : w.guests.guests)
            p.unitRoute(g.x, g.y, g.route, g.routeIndex, 110, 170, 245);
        for (const Staff::Member& m : w.staff.members)
            p.unitRoute(m.x, m.y, m.route, m.routeIndex, 110, 225, 140);
    }
    const bool routeTool = lab.tool.kind == "route";
    // The name is a plain pointer, tested here because strings are built from it below, which null
    // would not allow.
    const bool pausedUnit = lab.traceHalted && t.pausedWho.name;
    // The path finder reports its steps from this file; a pause there shows the search it made.
    const bool pausedInSearch = t.pausedAt.rfind("src/Pathfinder", 0) == 0;
    // At most one search is drawn: the route test's captured one first, then the paused unit's,
    // then the selected unit's.
    const Pathfinder::Search* search = nullptr;
    if (routeTool && lab.searchCaptured)
        search = &t.capturedSearch;
    else if (pausedUnit && (lab.views.showRoutes || pausedInSearch))
        search = lastSearch(lab, t.pausedWho.name, t.pausedWho.id);
    else if (lab.views.showRoutes && isUnit(lab.selection.kind))
        search = lastSearch(lab, lab.selection.kind, lab.selection.id);
    if (search)
        drawSearch(lab, *search);
    // Once a search is captured, drawSearch outlines the start itself.
    if (routeTool && lab.routeStartSet && !lab.searchCaptured) {
        p.colour(90, 150, 255, 255);
        p.tileOutline(t.routeStartX, t.routeStartY, 3);
    }
    if (pausedUnit) {
        p.colour(80, 220, 230, 255);
        const std::string kind = t.pausedWho.name;
        float ux = 0, uy = 0;
        if (kind == "exhibit") {
            if (const Fences::Exhibit* e = w.fences.exhibit(t.pausedWho.id))
                p.outlineExhibit(*e, 3);
        } else if (unitAt(w, kind, t.pausedWho.id, ux, uy) && ux >= 0) {
            // The unit's tile gets a thick outline and the 3 by 3 tiles around it a thin one: tile
            // (5,5) is framed from (4,4) to (7,7). At the map's edge the sides that fall outside
            // are not drawn. A unit with a negative x gets no marker.
            const int x = int(std::floor(ux)), y = int(std::floor(uy));
            p.tileOutline(x, y, 3);
            p.tileLine(x - 1, y - 1, x + 2, y - 1, 1);
            p.tileLine(x + 2, y - 1, x + 2, y + 2, 1);
            p.tileLine(x + 2, y + 2, x - 1, y + 2, 1);
            p.tileLine(x - 1, y + 2, x - 1, y - 1, 1);
        }
    }
    if (lab.hoverValid && lab.tool.kind == "select") {
        p.colour(255, 255, 255, 170);
        p.tileOutline(lab.hoverTileX, lab.hoverTileY, 1);
    }
}

} // namespace labtrace

} // namespace kx1
