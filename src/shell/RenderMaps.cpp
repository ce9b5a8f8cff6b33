/*
 * Renders freeform maps into BMP files without a running game. The run walks the scenario
 * manager's list, saves a map's stored preview if there is one, loads the map into the given world
 * and draws its ground in up to three passes. A pass works out tile width, picture size and
 * camera, draws into an offscreen texture and hands that over for read-back and saving. The passes
 * share the world's renderer and change its tile size, flags, zoom and camera without putting them
 * back. The renderer's normal target is set again after drawing.
 */
#include "shell/RenderMaps.h"

#include "foundation/ResourceManager.h"
#include "render/RenderScale.h"
#include "shell/Pickers.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kx1 {

int renderTileWidth = 0;
std::string renderMapFilter;
int renderQuarterTurns = 0;

namespace {

// Larger pictures are refused rather than allocated: the textures and the read-back would run to gigabytes.
constexpr int kMaxPictureSide = 16384;

// Target access is what allows drawing into the texture, and the pixel format is the one the
// read-back asks for. The caller destroys the texture; null means SDL couldn't make it.
SDL_Texture* makeTarget(SDL_Renderer* renderer, int w, int h) {
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
}

} // namespace

int renderTileWidthFor(int configured, int w, int h) {
    if (configured > 0)
        return configured;
    const int s = w + h;
    // A 128 x 32 map gives 2400 / 160 = 15, and clearing the lowest bit makes it 14, so that the
    // half height t / 2 is exact. A sum of 601 gives 3, then 2, and is raised to 4. An empty map
    // skips the division.
    const int t = s > 0 ? (2400 / s) & ~1 : 4;
    return t < 4 ? 4 : t;
}

// The ground is a diamond (w + h) * t / 2 wide and half as high, with 16 pixels to spare and room
// for the heights. With t 12, a 100 x 100 map, heights 0 to 3 and scale 6, that is 1216 wide and
// 600 + 16 + 24 = 640 high. The sums run in 64 bits and are cut to the int range at the end, so a
// huge map gives a huge size and not a wrapped one.
RenderPictureSize renderPictureSize(int t, int w, int h, int minH, int maxH, float hs) {
    const int64_t s = int64_t(w) + h;
    RenderPictureSize size;
    const int64_t width = t * s / 2 + 16;
    const int64_t height = (t / 2) * s / 2 + 16 + int64_t(std::trunc(double(int64_t(maxH) - minH + 1) * hs));
    size.width = width > INT32_MAX ? INT32_MAX : int(width);
    size.height = height > INT32_MAX ? INT32_MAX : height < 0 ? 0 : int(height);
    return size;
}

bool renderFilterPasses(const std::string& filter, const std::string& name) {
    // Commas around both sides make whole names match: "lake" is not found in ",lakeside,hill,".
    // Case and spaces count.
    return filter.empty() || ("," + filter + ",").find("," + name + ",") != std::string::npos;
}

bool saveRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture, const std::string& path) {
    int w = 0, h = 0;
    // A missing texture or a failed query leaves the size at 0, which skips the read-back and logs
    // the default text.
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0)
        w = h = 0;
    bool saved = false;
    std::string error = "no picture to save";
    if (w > 0 && h > 0 && RenderScale::setRenderTarget(renderer, texture)) {
        // The read-back takes the surface's own size and pitch; the render-scale layer runs its read-back hook
        // for the frame renderer first.
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            saved = RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                            surface->pitch) == 0 &&
                    SDL_SaveBMP(surface, path.c_str()) == 0;
            // The error is copied right away, because the SDL calls that follow could replace it.
            if (!saved)
                error = SDL_GetError();
            SDL_FreeSurface(surface);
        } else {
            error = SDL_GetError();
        }
    } else if (w > 0 && h > 0) {
        error = SDL_GetError();
    }
    // The frame's own target again, whatever happened above.
    RenderScale::setRenderTarget(renderer, nullptr);
    if (!saved)
        SDL_Log("[RenderCheck] Failed to save %s: %s", path.c_str(), error.c_str());
    return saved;
}

bool renderMapPass(SDL_Renderer* renderer, World* world, bool plainColours, bool heights, const std::string& path) {
    if (!renderer || !world)
        return false;
    WorldRenderer& view = world->renderer;
    const WorldMap& map = world->map;
    const int w = map.width, h = map.height, s = w + h;
    const int t = renderTileWidthFor(renderTileWidth, w, h);
    view.setTileSize(t, t / 2);
    if (view.terrainIds != plainColours)
        view.terrainIds = plainColours;
    if (view.heightsOn != heights)
        view.heightsOn = heights;
    // The scale is read after the tile size and the heights flag are set, so that it belongs to
    // this picture.
    const float hs = view.heightScale();
    view.zoom = 1.0f;
    const RenderPictureSize size = renderPictureSize(t, w, h, map.minHeight, map.maxHeight, hs);
    // This stands before the texture is made. Sizes that were cut to the int maximum end here too.
    if (size.width > kMaxPictureSide || size.height > kMaxPictureSide) {
        SDL_Log("[RenderCheck] A tile width of %d makes a picture of %dx%d, too large for %s", t, size.width,
                size.height, path.c_str());
        return false;
    }
    view.halfWidth = size.width / 2;
    view.halfHeight = size.height / 2;
    // An odd number of quarter turns swaps the map's sides, and so the sign. A 100 x 60 map at t
    // 14 gives 140 unturned and -140 after one turn; a square map gives 0.
    view.camX = (view.rotation & 1) == 0 ? -((h - w) * t / 4) : -((w - h) * t / 4);
    // The first part goes to the middle of the flat diamond, the second shifts by the middle of
    // the heights. With t 12, s 200, heights 0 to 3 and scale 6 this is -300 + 6 = -294.
    view.camY = -((t / 2) * s / 4) - int(std::trunc(double(map.maxHeight + map.minHeight - 1) * -0.5 * hs));

    SDL_Texture* target = makeTarget(renderer, size.width, size.height);
    if (!target) {
        SDL_Log("[RenderCheck] Failed to save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    bool saved = false;
    if (RenderScale::setRenderTarget(renderer, target)) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        world->drawTerrain(renderer);
        saved = saveRenderTarget(renderer, target, path);
    } else {
        SDL_Log("[RenderCheck] Failed to save %s: %s", path.c_str(), SDL_GetError());
    }
    // The target is released before the texture is destroyed, also when the save never ran.
    RenderScale::setRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(target);
    return saved;
}

int runRenderCheck(SDL_Renderer* renderer, ResourceManager* resources, ScenarioManager* scenarios, World* world,
                   const std::string& folder) {
    // The pictures go straight into the folder, which is made first when it is missing.
    std::error_code ec;
    // create_directories can answer false without an error code, hence the second text. The run
    // goes on regardless, and the saves report their own failures.
    if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))
        SDL_Log("[RenderCheck] Couldn't make the folder %s: %s", folder.c_str(),
                ec ? ec.message().c_str() : "something else has that name");
    // A map counts as rendered when at least one of its ground pictures was written.
    int rendered = 0;
    // The first missing record ends the list. Without scenarios or a world nothing is rendered and
    // the exit code is 1.
    for (int i = 0; scenarios && world; ++i) {
        const ScenarioManager::FreeformMap* record = scenarios->getFreeform(i);
        if (!record)
            break;
        const std::string path = record->file;
        const std::string name = mapDisplayName(path);
        if (!renderFilterPasses(renderMapFilter, name))
            continue;
        SDL_Log("[RenderCheck] %s (%s)", record->title.c_str(), path.c_str());
        const std::string base = folder + "/" + name;

        const std::string dir = pathFolder(path);
        // For "maps/lake.scn" this looks for "maps/lake/N" and "maps/lake/lake.pal".
        const std::string graphic = dir + "/" + name + "/N";
        const std::string palette = dir + "/" + name + "/" + name + ".pal";
        if (resources && resources->exists(graphic) && resources->exists(palette))
            if (SDL_Texture* preview = resources->getGraphicPreview(renderer, graphic, palette, nullptr, nullptr)) {
                int w = 0, h = 0;
                SDL_QueryTexture(preview, nullptr, nullptr, &w, &h);
                // The preview is drawn into a target texture first, since saving reads back from a
                // render target.
                if (SDL_Texture* target = w > 0 && h > 0 ? makeTarget(renderer, w, h) : nullptr) {
                    if (RenderScale::setRenderTarget(renderer, target)) {
                        RenderScale::renderTexture(renderer, preview, nullptr, nullptr);
                        // The result is not counted: a map with just a preview saved doesn't count
                        // as rendered.
                        saveRenderTarget(renderer, target, base + "_preview.bmp");
                    }
                    RenderScale::setRenderTarget(renderer, nullptr);
                    SDL_DestroyTexture(target);
                }
                SDL_DestroyTexture(preview);
            }

        if (!world->loadFreeform(path)) {
            SDL_Log("[RenderCheck]   map failed to load");
            continue;
        }
        world->renderer.rotate(renderQuarterTurns);
        int pictures = 0;
        if (renderTileWidth == 0) {
            pictures += renderMapPass(renderer, world, true, false, base + "_flat.bmp") ? 1 : 0;
            pictures += renderMapPass(renderer, world, true, true, base + "_debug.bmp") ? 1 : 0;
        }
        pictures += renderMapPass(renderer, world, false, true, base + "_textured.bmp") ? 1 : 0;
        if (pictures > 0)
            ++rendered;
    }
    SDL_Log("[RenderCheck] Rendered %d maps to %s", rendered, folder.c_str());
    return rendered <= 0 ? 1 : 0;
}

} // namespace kx1
