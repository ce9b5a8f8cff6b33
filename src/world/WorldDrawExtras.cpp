// The frame's smaller passes: the fence previews of the bulldozer and the gate mover, the footprint outlines of
// the debug switch, the terrain brush outline, the pending tiles of a path drag and the path debug view.

#include "render/RenderScale.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Map positions are projected to screen points through the view passed in, then go out as blended
// quads or lines. collectFencePreviews draws nothing itself: it appends tinted drawables to the
// frame's list, so it has to run before that list is sorted and drawn. Each pass first tests the
// switch or tool state it depends on and adds nothing when that is off. The tile passes go through
// tileQuad, which returns false for a tile the map lacks, and they skip that tile. These two
// tables fix the order of a tile's corners: (0,0), (1,0), (1,1), (0,1).
constexpr int kCornerX[4] = {0, 1, 1, 0}, kCornerY[4] = {0, 0, 1, 1};

void fillQuad(SDL_Renderer* target, const SDL_FPoint (&p)[4], SDL_Color colour) {
    float xy[8];
    for (size_t c = 0; c < 4; ++c) {
        xy[2 * c] = p[c].x;
        xy[2 * c + 1] = p[c].y;
    }
    const SDL_Color colours[4] = {colour, colour, colour, colour};
    // Two triangles share the diagonal from point 0 to point 2, so the four points must run round
    // the quad. A crossed order would fill the wrong shape.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    RenderScale::renderGeometryRaw(target, nullptr, xy, 2 * sizeof(float), colours, sizeof(SDL_Color), nullptr, 0, 4,
                                   indices, 6, sizeof(int));
}

// A closed line through the points, straight to SDL at scale 1, else through the render-scale layer.
void closedLine(SDL_Renderer* target, std::vector<SDL_FPoint> points, SDL_Color colour) {
    if (points.empty())
        return;
    // Repeating the first point draws the closing side. The vector is a copy, so the caller's
    // points stay as they were, and the empty test above keeps front() valid.
    points.push_back(points.front());
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, colour.a);
    const RenderScale::State& st = RenderScale::state(target);
    if (st.current.scaleX == 1 && st.current.scaleY == 1)
        SDL_RenderDrawLinesF(target, points.data(), int(points.size()));
    else
        drawScaledPolyline(target, st, points.data(), int(points.size()));
}

// A tile's quad at its own corner heights, inset by `inset` of a tile on each side.
bool tileQuad(const WorldRenderer& view, const WorldMap& map, int x, int y, float inset, SDL_FPoint (&out)[4]) {
    const WorldMap::Tile* t = map.tile(x, y);
    if (!t)
        return false;
    for (size_t c = 0; c < 4; ++c) {
        // With x = 5 and an inset of 0.02 the corners fall at 5.02 and 5.98. An inset of 0 gives
        // the full tile.
        const float px = float(x) + (kCornerX[c] ? 1 - inset : inset);
        const float py = float(y) + (kCornerY[c] ? 1 - inset : inset);
        const WorldRenderer::Screen s = view.worldToScreen(px, py, float(t->corner[c]));
        out[c] = {s.x, s.y};
    }
    return true;
}

} // namespace

void World::collectFencePreviews(const WorldRenderer& view, std::vector<Drawable>& list) {
    // Runs a fence collection with the given pieces set as the preview. The result goes to a
    // scratch list from which only tinted drawables are kept, because World::draw has already
    // collected the standing fences into the frame's list.
    auto previewInto = [&](const std::vector<Fences::PreviewPiece>& pieces, bool remove) {
        fences.previewPieces = pieces;
        fences.previewRemove = remove;
        std::vector<Drawable> preview;
        fences.collect(view, map, preview);
        // The preview fields belong to the shared fences object, so they are emptied at once;
        // otherwise the next collection would show these pieces again.
        fences.previewPieces.clear();
        fences.previewRemove = false;
        for (Drawable& d : preview)
            if (d.tinted)
                list.push_back(std::move(d));
    };
    // The blocks below overwrite the preview type, so it is saved here and put back at the end.
    const int savedType = fences.previewType;
    // The pieces the bulldozer's area drag has picked, shown as it shows a hovered piece.
    if (bulldozerOn && bulldozeAreaOn && !bulldozeFences.empty()) {
        std::vector<Fences::PreviewPiece> pieces;
        for (const Fences::Edge& e : bulldozeFences)
            if (const Fences::Piece* standing = fences.at(e)) {
                // The preview type is one value for a whole collection, while the picked pieces
                // may differ in type. So each piece gets its own run with a list of one.
                fences.previewType = standing->type;
                pieces.push_back({e, false});
                previewInto(pieces, true);
                pieces.clear();
            }
    }
    // The fence a drag will build, in the fence's own pictures: green where a piece goes up, red where it
    // cannot (all of a rectangle that runs off the map or cannot close, which builds nothing).
    if (fenceType >= 0 && !filterMode && fenceDragOn && !fenceDragPieces.empty()) {
        const bool none = fenceDragRefused();
        std::vector<Fences::PreviewPiece> pieces;
        for (const FenceDragPiece& p : fenceDragPieces)
            if (Fences::insideMap(p.edge, map))
                pieces.push_back({p.edge, p.mayLay && !none});
        fences.previewType = fenceType;
        previewInto(pieces, false);
    }
    // A negative coordinate means no fence edge is hovered.
    if ((bulldozerOn || gateTool) && hoveredFence.y >= 0 && hoveredFence.x >= 0) {
        if (const Fences::Piece* standing = fences.at(hoveredFence))
            fences.previewType = standing->type;
        previewInto({{hoveredFence, gateTool}}, bulldozerOn);
    }
    fences.previewType = savedType;
}

void World::drawFootprintOutlines(SDL_Renderer* target, const WorldRenderer& view) {
    if (!footprintOutlines)
        return;
    for (const PlacedObjects::Object& o : objects.objects) {
        // An id of 0 in heldObjectId means nothing is held, so it must not be compared with the
        // objects' ids.
        if (o.hidden || (heldObjectId != 0 && o.id == heldObjectId))
            continue;
        auto [fx, fy] = footprintOf(o);
        // An odd facing turns the footprint by a quarter: 4 by 2 becomes 2 by 4.
        if (o.facing % 2 == 1)
            std::swap(fx, fy);
        const WorldMap::Tile* t = map.tile(int(std::floor(o.x)), int(std::floor(o.y)));
        // All four points use the height of corner 0 of the tile under the object's centre, so the
        // outline stays level on a slope. Off the map the height is 0.
        const float h = t ? float(t->corner[0]) : 0.0f;
        // These are half extents in tiles: a footprint of 4 reaches 1 tile to each side, 2 tiles
        // across.
        const float hx = float(fx) / 4, hy = float(fy) / 4;
        std::vector<SDL_FPoint> points;
        for (const auto& [px, py] : {std::pair{o.x - hx, o.y - hy}, std::pair{o.x + hx, o.y - hy},
                                     std::pair{o.x + hx, o.y + hy}, std::pair{o.x - hx, o.y + hy}}) {
            const WorldRenderer::Screen s = view.worldToScreen(px, py, h);
            points.push_back({s.x, s.y});
        }
        closedLine(target, points, SDL_Color{255, 0, 255, 255});
    }
}

void World::drawTerrainToolOutline(SDL_Renderer* target, const WorldRenderer& view) {
    if (!terrain.active || terrain.x1 <= terrain.x0)
        return;
    // A grid corner at the highest height the tiles around it give it.
    auto corner = [&](int x, int y) {
        float h = -1000;
        bool any = false;
        // Each row names a tile touching this grid corner and which of its own corners lies there.
        // The tile at x - 1, y - 1 meets it with its corner 2, the (1,1) one.
        const int around[4][3] = {{x - 1, y - 1, 2}, {x, y - 1, 3}, {x - 1, y, 1}, {x, y, 0}};
        for (const auto& a : around)
            if (const WorldMap::Tile* t = map.tile(a[0], a[1])) {
                const float c = float(t->corner[size_t(a[2])]);
                h = any ? std::max(h, c) : c;
                any = true;
            }
        const WorldRenderer::Screen s = view.worldToScreen(float(x), float(y), h);
        return SDL_FPoint{s.x, s.y};
    };
    const int x0 = terrain.x0, y0 = terrain.y0, x1 = terrain.x1, y1 = terrain.y1;
    std::vector<SDL_FPoint> points;
    // The four loops walk the edge once round, each starting after the corner already added; the
    // last stops short of the start, which closedLine repeats. An area of 2 by 1 tiles gives 3 + 1
    // + 2 + 0 = 6 points.
    for (int x = x0; x <= x1; ++x)
        points.push_back(corner(x, y0));
    for (int y = y0 + 1; y <= y1; ++y)
        points.push_back(corner(x1, y));
    for (int x = x1 - 1; x >= x0; --x)
        points.push_back(corner(x, y1));
    for (int y = y1 - 1; y > y0; --y)
        points.push_back(corner(x0, y));
    closedLine(target, points, SDL_Color{60, 255, 60, 255});
}

void World::drawPathDragTiles(SDL_Renderer* target, const WorldRenderer& view) {
    if (pathType.empty())
        return;
    for (const PathDragTile& p : pendingTiles) {
        if (walkwayDragOn) {
            // During a walkway drag only tiles that the plan marks as on the ground are painted
            // here.
            const bool flagged = std::any_of(walkwayPlan.begin(), walkwayPlan.end(), [&](const WalkwayPlanTile& w) {
                return w.x == p.x && w.y == p.y && w.onGround;
            });
            if (!flagged)
                continue;
        }
        SDL_FPoint quad[4];
        if (!tileQuad(view, map, p.x, p.y, 0, quad))
            continue;
        // Code 0 is green, 2 is brown and any other code is red.
        const SDL_Color colour = p.code == 0   ? SDL_Color{49, 150, 24, 225}
                                 : p.code == 2 ? SDL_Color{165, 97, 24, 225}
                                               : SDL_Color{170, 30, 24, 225};
        fillQuad(target, quad, colour);
    }
}

void World::drawPathDebug(SDL_Renderer* target, const WorldRenderer& view) {
    if (!pathDebug)
        return;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            SDL_FPoint quad[4];
            // The inset leaves a gap of 0.04 of a tile between neighbours, so blocked tiles can be
            // told apart.
            if (index.blockAt(x, y) != 0 && tileQuad(view, map, x, y, 0.02f, quad))
                fillQuad(target, quad, SDL_Color{230, 40, 40, 90});
        }
    static const SDL_Color kRouteColours[6] = {{60, 220, 255, 110},  {255, 220, 40, 110}, {120, 255, 90, 110},
                                               {255, 120, 220, 110}, {255, 150, 50, 110}, {170, 130, 255, 110}};
    for (const Staff::Member& m : staff.members) {
        if (m.route.empty())
            continue;
        // The remainder is taken before abs, so a negative id still lands in 0 to 5: -8 gives -2,
        // then colour 2.
        const SDL_Color colour = kRouteColours[size_t(std::abs(m.id % 6))];
        for (const Staff::Tile& t : m.routeTiles) {
            SDL_FPoint quad[4];
            if (tileQuad(view, map, t.x, t.y, 0.02f, quad))
                fillQuad(target, quad, colour);
        }
        SDL_FPoint goal[4];
        if (tileQuad(view, map, m.goalX, m.goalY, 0, goal))
            closedLine(target, {goal[0], goal[1], goal[2], goal[3]}, SDL_Color{255, 255, 255, 255});
        auto groundPoint = [&](float x, float y) {
            const WorldMap::Tile* t = map.tile(int(std::floor(x)), int(std::floor(y)));
            const WorldRenderer::Screen s = view.worldToScreen(x, y, t ? float(t->corner[0]) : 0.0f);
            return SDL_FPoint{s.x, s.y};
        };
        std::vector<SDL_FPoint> line{groundPoint(m.x, m.y)};
        // Only the part of the route still ahead is added. An index at or past the end leaves just
        // the member's own position, and the size test below then skips the line.
        for (size_t i = size_t(std::min<uint64_t>(m.routeIndex, m.route.size())); i < m.route.size(); ++i)
            line.push_back(groundPoint(m.route[i].x, m.route[i].y));
        if (line.size() < 2)
            continue;
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(target, colour.r, colour.g, colour.b, 255);
        const RenderScale::State& st = RenderScale::state(target);
        // The line is drawn twice, the second time 1 lower, which thickens it. Each pass shifts a
        // fresh copy.
        for (float dy : {0.0f, 1.0f}) {
            std::vector<SDL_FPoint> shifted = line;
            for (SDL_FPoint& p : shifted)
                p.y += dy;
            drawScaledPolyline(target, st, shifted.data(), int(shifted.size()));
        }
    }
}

} // namespace kx1
