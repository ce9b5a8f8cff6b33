// The minimap: one colour per terrain type (paths their own), in the view's rotation, rebuilt only when the
// map, the rotation or the size changes, with the visible part outlined.

#include "world/WorldMinimap.h"

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "world/World.h"
#include "worldcore/SpriteDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kx1 {

// Keeps a cached texture of the whole map and draws it with a frame around what the main view
// shows. drawMinimap compares the cache with the map's revision, the rotation and the size and
// calls buildMinimap when one differs; that looks up its colours through minimapColour. Building,
// framing and centerOnMinimap share one projection: across is u - v, down is u + v, both scaled by
// d, the sum of the view extents. Change it in one of them and clicks, frame and picture no longer
// agree.
SDL_Color minimapColour(const IniReader* ini, const std::string& section, SDL_Color fallback) {
    if (!ini)
        return fallback;
    const std::vector<std::string> items = ini->getList(section, "color");
    if (items.size() < 3)
        return fallback;
    auto byte = [](const std::string& s) { return uint8_t(std::strtol(s.c_str(), nullptr, 10)); };
    return {byte(items[0]), byte(items[1]), byte(items[2]), 255};
}

void World::buildMinimap(SDL_Renderer* target, int w, int h) {
    // The old texture goes and the keys are stored before any early return. A build that fails
    // leaves a null texture, so the next drawMinimap tries again.
    if (minimapTexture)
        SDL_DestroyTexture(minimapTexture);
    minimapTexture = nullptr;
    minimapRevision = map.revision;
    minimapRotation = renderer.rotation;
    minimapW = w;
    minimapH = h;
    if (w <= 0 || h <= 0 || map.width <= 0)
        return;
    std::unique_ptr<IniReader> ini(resources ? resources->getIniReader("ui/miniclr.cfg") : nullptr);
    std::array<SDL_Color, 32> colours{};
    for (int id = 0; id < 32; ++id) {
        std::string name = SpriteDatabase::instance().terrainById(id);
        // Waterfalls take the colour section of fresh water.
        if (name == "Waterfall")
            name = "FreshWater";
        colours[size_t(id)] = minimapColour(ini.get(), name, {0, 0, 0, 255});
    }
    const SDL_Color pathColour = minimapColour(ini.get(), "path", {231, 232, 167, 255});
    ini.reset();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    // Pixels that meet no tile keep alpha 0, so the corners around the turned map stay
    // transparent.
    SDL_FillRect(surface, nullptr, 0);
    const WorldRenderer::Point extents = renderer.viewExtents();
    const float eu = extents.x, ev = extents.y, d = eu + ev;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Sampled at pixel centres. With both extents 100 and a 200 by 200 picture, pixel
            // (100, 100) gives e = 100.5 and f = 0.5, hence cell (50, 50). Pixel (0, 0) gives
            // (-50, 50), outside the map; floor keeps such negatives from rounding towards cell 0.
            const float e = (float(j) + 0.5f) / float(h) * d;
            const float f = (float(i) + 0.5f) / float(w) * d - ev;
            const WorldRenderer::Cell cell =
                renderer.viewCellToTile(int(std::floor((f + e) / 2)), int(std::floor((e - f) / 2)));
            if (!cell.inside)
                continue;
            const WorldMap::Tile* t = map.tile(cell.x, cell.y);
            if (!t)
                continue;
            // A path hides the terrain below it. The mask keeps the index inside the 32 colours.
            const SDL_Color c = pathNameAt(cell.x, cell.y).empty() ? colours[t->terrain & 31] : pathColour;
            // Rows are stepped by the pitch, which may be larger than w * 4.
            uint8_t* p = pixels + size_t(j) * size_t(surface->pitch) + size_t(i) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    ++minimapBuilds;
    if (textureCreationHook && target == RenderScale::frameRenderer)
        minimapTexture = textureCreationHook(target, surface);
    // Also the way out when the hook returned no texture.
    if (!minimapTexture)
        minimapTexture = SDL_CreateTextureFromSurface(target, surface);
    SDL_FreeSurface(surface);
}

void World::drawMinimap(SDL_Renderer* target, const SDL_Rect& rect) {
    if (map.width <= 0)
        return;
    if (!minimapTexture || minimapRevision != map.revision || minimapRotation != renderer.rotation ||
        minimapW != rect.w || minimapH != rect.h)
        buildMinimap(target, rect.w, rect.h);
    if (!minimapTexture)
        return;
    RenderScale::renderTexture(target, minimapTexture, nullptr, &rect);
    const WorldRenderer::Point extents = renderer.viewExtents();
    const float ev = extents.y, d = extents.x + extents.y;
    if (d <= 0)
        return;
    const WorldRenderer::Point centre = renderer.viewCentre();
    // The zoom's lower bound of 0.5 matches no smaller divisor below. A view 800 wide at r = 1
    // with tiles 64 wide reaches 400 / 32 = 12.5 units to each side of the centre.
    const float r = std::max(0.5f, renderer.effectiveZoom()) * viewportScale;
    const float hu = (float(viewW) / r * 0.5f) / (float(renderer.tileWidth) / 2);
    const float hv = (float(viewH) / r * 0.5f) / (float(renderer.tileHeight) / 2);
    const float uc = centre.x, vc = centre.y;
    const float left = ((uc - vc) - hu + ev) / d * float(rect.w) + float(rect.x);
    const float top = ((uc + vc) - hv) / d * float(rect.h) + float(rect.y);
    const float right = ((uc - vc) + hu + ev) / d * float(rect.w) + float(rect.x);
    const float bottom = ((uc + vc) + hv) / d * float(rect.h) + float(rect.y);
    const SDL_Rect seen{int(left), int(top), int(right - left), int(bottom - top)};
    SDL_Rect shown;
    // Clipped to the minimap; a view wholly outside it gets no frame.
    if (!SDL_IntersectRect(&seen, &rect, &shown))
        return;
    SDL_SetRenderDrawColor(target, 255, 223, 115, 255);
    const RenderScale::State& st = RenderScale::state(target);
    if (st.current.scaleX == 1 && st.current.scaleY == 1) {
        SDL_RenderDrawRect(target, &shown);
        return;
    }
    const float x = float(shown.x), y = float(shown.y), x1 = float(shown.x + shown.w - 1),
                y1 = float(shown.y + shown.h - 1);
    // The fifth point repeats the first to close the frame, and x1 and y1 are the last pixels
    // inside it.
    const SDL_FPoint points[5] = {{x, y}, {x1, y}, {x1, y1}, {x, y1}, {x, y}};
    drawScaledPolyline(target, st, points, 5);
}

// The inverse of the build's projection, with fx and fy as fractions of the minimap's width and
// height. With both extents 100, (0.5, 0.5) gives (50, 50), the middle.
void World::centerOnMinimap(float fx, float fy) {
    const WorldRenderer::Point extents = renderer.viewExtents();
    const float eu = extents.x, ev = extents.y, d = eu + ev;
    renderer.centerOnView((d * fy + d * fx - ev) / 2, (d * fy - (d * fx - ev)) / 2);
}

} // namespace kx1
