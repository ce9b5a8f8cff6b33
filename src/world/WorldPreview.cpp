// The tool previews of the frame: the bulldozer's area and path marks, the path tool's walkway highlight and
// the edges and outlines of the fence and filter tools. Nothing here changes the zoo.

#include "render/RenderScale.h"
#include "world/World.h"

#include <algorithm>
#include <array>

namespace kx1 {

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};
constexpr Rgba kAreaOutline{60, 230, 120, 230};
constexpr Rgba kPathMark{230, 40, 20, 150};
constexpr Rgba kWalkwayHover{49, 150, 24, 200};
// Indexed by the fit codes: 0 shows green, 1 red and 2 orange.
constexpr Rgba kCodeColour[3] = {{71, 198, 110, 255}, {230, 50, 40, 255}, {235, 150, 35, 255}};
constexpr Rgba kOverPiece{225, 112, 0, 255};

Rgba codeColour(int code) {
    // Codes below 0 show as 0 and codes above 2 as 2, so an unexpected code cannot read past the
    // table.
    return kCodeColour[std::clamp(code, 0, 2)];
}

} // namespace

// The view in logical pixels that the frame draws with: its zoom is the render scale's.
static WorldRenderer logicalView(const WorldRenderer& renderer, int viewW, int viewH) {
    // Works on a copy, so the world's own renderer keeps its zoom. Since the render scale does the
    // zooming, the view's half size shrinks instead: 1600 pixels at zoom 2 give a half width of
    // 400.
    WorldRenderer logical = renderer;
    const float z = renderer.effectiveZoom();
    logical.zoom = 1.0f;
    logical.halfWidth = int(float(viewW) / (2 * z));
    logical.halfHeight = int(float(viewH) / (2 * z));
    return logical;
}

// Fills every path tile marked for removal, and the hovered one, with a translucent quad that
// follows the tile's slope. The marked list is copied so that adding the hovered tile does not
// mark it for removal.
void World::drawAreaPathMarks(SDL_Renderer* target) {
    if (!bulldozerOn)
        return;
    const WorldRenderer view = logicalView(renderer, viewW, viewH);
    std::vector<std::pair<int, int>> tiles = bulldozePaths;
    if (hoveredPathX >= 0)
        tiles.push_back({hoveredPathX, hoveredPathY});
    const SDL_Color colour{kPathMark.r, kPathMark.g, kPathMark.b, kPathMark.a};
    // These offsets go round the tile in the same order as its corner heights; a different order
    // would pair heights with the wrong points and twist the quad.
    static const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (const auto& [x, y] : tiles) {
        const WorldMap::Tile* t = map.tile(x, y);
        if (!t)
            continue;
        float xy[8];
        SDL_Color colours[4] = {colour, colour, colour, colour};
        for (size_t c = 0; c < 4; ++c) {
            const WorldRenderer::Screen s = view.worldToScreen(float(x + cx[c]), float(y + cy[c]), float(t->corner[c]));
            xy[2 * c] = s.x;
            xy[2 * c + 1] = s.y;
        }
        // The quad is drawn as two triangles that share the diagonal from corner 0 to corner 2.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometryRaw(target, nullptr, xy, 2 * sizeof(float), colours, sizeof(SDL_Color), nullptr, 0,
                                       4, indices, 6, sizeof(int));
    }
}

// Draws the preview of one tool at most. The bulldozer's area comes first, then its hovered path,
// then the path tool, and the filter and fence tools come last. Each branch returns, so a later
// one runs only when the earlier ones do not apply.
void World::drawToolPreview(SDL_Renderer* target) {
    const WorldRenderer view = logicalView(renderer, viewW, viewH);
    static const int cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    auto setColour = [target](const Rgba& c) {
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
    };
    if (bulldozerOn && bulldozeAreaOn) {
        drawAreaPathMarks(target);
        setColour(kAreaOutline);
        const RenderScale::State& st = RenderScale::state(target);
        const bool unscaled = st.current.scaleX == 1 && st.current.scaleY == 1;
        // The area can be dragged in any direction, so the two corners are put in order before the
        // loop.
        for (int y = std::min(areaTileY, areaCurY); y <= std::max(areaTileY, areaCurY); ++y)
            for (int x = std::min(areaTileX, areaCurX); x <= std::max(areaTileX, areaCurX); ++x) {
                const WorldMap::Tile* t = map.tile(x, y);
                if (!t)
                    continue;
                SDL_FPoint points[5];
                for (size_t c = 0; c < 4; ++c) {
                    const WorldRenderer::Screen s =
                        view.worldToScreen(float(x + cx[c]), float(y + cy[c]), float(t->corner[c]));
                    points[c] = {s.x, s.y};
                }
                // Repeating the first point closes the outline.
                points[4] = points[0];
                if (unscaled)
                    SDL_RenderDrawLinesF(target, points, 5);
                else
                    drawScaledPolyline(target, st, points, 5);
            }
        return;
    }
    if (bulldozerOn && hoveredPathX >= 0) {
        drawAreaPathMarks(target);
        return;
    }
    if (!pathType.empty()) {
        // The quad is only prepared here; drawWalkwayHover draws it later. Clearing it first means
        // that a drag, or a pointer off any deck, leaves no stale highlight behind.
        walkwayHoverQuad.clear();
        if (pathDragOn || walkwayDragOn || pathHoverWalkwayX < 0)
            return;
        const PathTile* deck = walkwayAt(walkways, pathHoverWalkwayX, pathHoverWalkwayY);
        if (!deck)
            return;
        for (size_t c = 0; c < 4; ++c) {
            // Lifting the quad slightly above the deck keeps it from lying in the same plane as
            // the surface it marks.
            const WorldRenderer::Screen s = view.worldToScreen(
                float(pathHoverWalkwayX + cx[c]), float(pathHoverWalkwayY + cy[c]), float(deck->corner[c]) + 0.05f);
            walkwayHoverQuad.push_back(
                {{s.x, s.y}, {kWalkwayHover.r, kWalkwayHover.g, kWalkwayHover.b, kWalkwayHover.a}, {0, 0}});
        }
        return;
    }
    const bool filterGhost = filterMode && fences.filterPreviewX >= 0;
    const bool fenceHover = !filterMode && fenceType >= 0 && fenceHoverX >= 0;
    if (!filterGhost && !fenceHover)
        return;
    // A grid corner's screen point at the highest height the tiles meeting there have at it.
    auto corner = [this, &view](int x, int y) {
        int h = 0;
        bool any = false;
        // Each entry names a tile touching the grid corner and which of its four corners that is.
        // Tile (x-1, y-1) touches it with its corner 2, the one offset by (1,1).
        const int sharers[4][3] = {{x - 1, y - 1, 2}, {x, y - 1, 3}, {x - 1, y, 1}, {x, y, 0}};
        for (const auto& s : sharers)
            if (const WorldMap::Tile* t = map.tile(s[0], s[1])) {
                // The first tile found sets the height outright, so heights below zero are not
                // beaten by the initial 0.
                h = any ? std::max(h, t->corner[size_t(s[2])]) : t->corner[size_t(s[2])];
                any = true;
            }
        return view.worldToScreen(float(x), float(y), float(h));
    };
    auto line = [&](int x0, int y0, int x1, int y1) {
        const WorldRenderer::Screen a = corner(x0, y0), b = corner(x1, y1);
        drawScaledLine(target, a.x, a.y, b.x, b.y);
        // A second line one pixel lower makes the stroke thicker.
        drawScaledLine(target, a.x, a.y + 1, b.x, b.y + 1);
    };
    const bool offMap = !filterMode && fenceDragRefused();
    if (!filterMode)
        for (const FenceDragPiece& p : fenceDragPieces) {
            // A refused drag turns even its layable pieces red. A piece that cannot be laid shows
            // the colour of its own fit code.
            Rgba c = p.mayLay && !offMap ? kCodeColour[0] : codeColour(p.mayLay ? 1 : fences.fitCheck(p.edge, map));
            // Covering an existing piece takes precedence over the refused colour.
            if (p.mayLay && fences.at(p.edge))
                c = kOverPiece;
            setColour(c);
            // Side 1 is the edge along x from the tile's origin corner; the other side runs along
            // y.
            if (p.edge.side == 1)
                line(p.edge.x, p.edge.y, p.edge.x + 1, p.edge.y);
            else
                line(p.edge.x, p.edge.y, p.edge.x, p.edge.y + 1);
        }
    int t = 0, u = 0, w = 1, h = 1, code = 0;
    if (filterGhost) {
        t = fences.filterPreviewX;
        u = fences.filterPreviewY;
        w = fences.defaultFilterType.footprintX;
        h = fences.defaultFilterType.footprintY;
        code = fences.filterPreviewFit;
    } else {
        // Once the fence drag has moved, its pieces are the preview and the hovered tile's outline
        // is left out.
        if (fenceDragOn && fenceDragMoved)
            return;
        t = fenceHoverX;
        u = fenceHoverY;
        code = fences.tileAccess(t, u, map, false);
    }
    setColour(codeColour(code));
    line(t, u, t + w, u);
    line(t + w, u, t + w, u + h);
    line(t + w, u + h, t, u + h);
    line(t, u + h, t, u);
}

// Draws only a complete quad and then empties it, so a highlight lasts for one draw and has to be
// prepared again by drawToolPreview.
void World::drawWalkwayHover(SDL_Renderer* target) {
    if (walkwayHoverQuad.size() == 4) {
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometry(target, nullptr, walkwayHoverQuad.data(), 4, indices, 6);
    }
    walkwayHoverQuad.clear();
}

} // namespace kx1
