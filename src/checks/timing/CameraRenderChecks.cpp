// The ground drawing checked with pixels read back from the renderer: drawing only the visible ground gives the
// picture drawing all of it gives, at four zooms, four rotations and seven camera positions, for the whole ground
// and for a block of tiles; an unchanged ground is drawn again from the kept draw calls with the same pixels; and a
// changed ground is drawn afresh, exactly as a new renderer draws it.

#include "checks/Checks.h"
#include "render/RenderScale.h"
#include "worldcore/SpriteDatabase.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace kx1 {

namespace {

constexpr int kWidth = 517, kHeight = 389;
constexpr int kPitch = kWidth * 4;
constexpr int kComparisons = 224, kKeptRedraws = 112;

using Picture = std::vector<uint32_t>;

// 200 x 120 tiles: a raised block with cliffs, a deep pit, a raised corner on every 19th column, six terrains in
// bands, and paths along row 40 and column 138.
void buildCheckMap(WorldMap& map) {
    map.makeBlank(200, 120, 0);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            WorldMap::Tile& t = *map.tile(x, y);
            int h = 0;
            if (x >= 60 && x <= 79 && y >= 30 && y <= 49)
                h = 18;
            else if (x >= 128 && x <= 147 && y >= 70 && y <= 89)
                h = -12;
            t.height = h;
            t.corner = {h, h, h, h};
            if (x % 19 == 0)
                t.corner[1] = h + 1;
            t.terrain = uint8_t((y / 13 + x / 17) % 6);
        }
    for (int x = 0; x < map.width; ++x)
        map.setPath(x, 40, "path");
    for (int y = 0; y < map.height; ++y)
        map.setPath(138, y, "path");
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            map.updateCliffs(x, y);
    map.touch();
}

bool allBlack(const Picture& p) {
    return std::all_of(p.begin(), p.end(), [](uint32_t px) { return px == 0x000000FFu; });
}

void centre(WorldRenderer& view, const WorldMap& map, int x, int y) {
    const WorldMap::Tile* t = map.tile(x, y);
    view.centerOn(float(x) + 0.5f, float(y) + 0.5f, t ? float(t->height) : 0.0f);
}

} // namespace

std::string runCameraRenderChecks(SDL_Renderer* renderer) {
    return runCameraRenderChecks(renderer, CameraRenderSeeds{});
}

std::string runCameraRenderChecks(SDL_Renderer* renderer, const CameraRenderSeeds& seeds) {
    // The renderer's state, put back at the end.
    SDL_Texture* savedTarget = RenderScale::getRenderTarget(renderer);
    if (savedTarget == RenderScale::frameTexture)
        savedTarget = nullptr;
    float savedScaleX = 1, savedScaleY = 1;
    RenderScale::getScale(renderer, &savedScaleX, &savedScaleY);
    // Viewport and clip are read and put back at a scale of 1, in target pixels, so that they come back the same
    // under any scale.
    RenderScale::setScale(renderer, 1, 1);
    SDL_Rect savedViewport{}, savedClip{};
    const bool wholeOutput = RenderScale::state(renderer).current.wholeOutput;
    RenderScale::getViewport(renderer, &savedViewport);
    RenderScale::getClipRect(renderer, &savedClip);
    const bool clipped = RenderScale::clipEnabled(renderer);
    const bool culling = groundCulling();

    SDL_Texture* target = seeds.noTarget ? nullptr
                                         : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888,
                                                             SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!target) {
        RenderScale::setScale(renderer, savedScaleX, savedScaleY);
        return "FAIL camera render target unavailable";
    }
    RenderScale::setRenderTarget(renderer, target);
    RenderScale::setViewport(renderer, nullptr);
    RenderScale::setClipRect(renderer, nullptr);

    SpriteDatabase& sprites = SpriteDatabase::instance();
    WorldMap map;
    buildCheckMap(map);
    WorldRenderer view;
    view.halfWidth = kWidth / 2;
    view.halfHeight = kHeight / 2;
    view.drawTerrain(renderer, map, sprites);

    // Clears to opaque black, draws at a render scale and reads the whole target back; false when the read-back
    // failed.
    const auto draw = [&](WorldRenderer& ground, Picture& picture, float scale,
                          const std::set<std::pair<int, int>>* block) {
        RenderScale::setScale(renderer, 1, 1);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        RenderScale::setScale(renderer, scale, scale);
        if (block)
            ground.drawTerrainReplay(renderer, map, sprites, *block);
        else
            ground.drawTerrain(renderer, map, sprites);
        SDL_RenderFlush(renderer);
        RenderScale::setScale(renderer, 1, 1);
        picture.assign(size_t(kWidth) * kHeight, 0);
        return RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, picture.data(), kPitch) == 0;
    };

    std::set<std::pair<int, int>> block;
    for (int x = 56; x <= 83; ++x)
        for (int y = 26; y <= 53; ++y)
            block.insert({x, y});
    const std::array<std::pair<int, int>, 7> positions = {
        {{0, 0}, {199, 0}, {199, 119}, {0, 119}, {100, 60}, {70, 40}, {138, 80}}};
    int comparisons = 0, keptRedraws = 0;
    bool allHeld = true, drawn = false;
    for (float zoom : {0.45f, 1.0f, 1.1f, 2.25f}) {
        for (int turn = 0; turn < 4; ++turn) {
            for (const auto& [px, py] : positions) {
                view.zoom = zoom;
                centre(view, map, px, py);
                for (const std::set<std::pair<int, int>>* kind : {static_cast<decltype(&block)>(nullptr), &block}) {
                    Picture reference, culled;
                    setGroundCulling(false);
                    bool ok = draw(view, reference, zoom, kind);
                    setGroundCulling(true);
                    ok = draw(view, culled, zoom, kind) && ok;
                    drawn = drawn || (ok && !allBlack(reference));
                    ok = ok && culled == reference;
                    if (!kind) {
                        const uint32_t before = view.replayCount;
                        if (seeds.forgetKeptCalls)
                            view.cacheValid = false;
                        Picture again;
                        ok = draw(view, again, zoom, nullptr) && again == reference && ok;
                        keptRedraws += view.replayCount == before + 1 ? 1 : 0;
                    }
                    allHeld = allHeld && ok;
                    ++comparisons;
                }
            }
            view.rotate(1);
        }
    }

    // The ground changes under an unchanged camera: the kept calls must not be drawn again.
    view.zoom = 1.0f;
    centre(view, map, 70, 40);
    Picture p1, p2, p3;
    bool fresh = draw(view, p1, 1, nullptr);
    const uint32_t revision = map.revision;
    for (int x = 66; x <= 74; ++x)
        for (int y = 36; y <= 44; ++y)
            map.tile(x, y)->terrain = uint8_t((map.tile(x, y)->terrain + 3) % 6);
    map.setPath(71, 41, "path");
    map.touch();
    if (seeds.staleGround)
        map.revision = revision; // the change goes unannounced
    const uint32_t before = view.replayCount;
    fresh = draw(view, p2, 1, nullptr) && fresh;
    fresh = fresh && view.replayCount == before;
    {
        WorldRenderer second;
        for (int turn = 0; turn < view.rotation; ++turn)
            second.rotate(1);
        second.camX = view.camX;
        second.camY = view.camY;
        second.zoom = view.zoom;
        second.halfWidth = view.halfWidth;
        second.halfHeight = view.halfHeight;
        fresh = draw(second, p3, 1, nullptr) && fresh;
    }
    fresh = fresh && p2 == p3 && p2 != p1;

    setGroundCulling(culling);
    RenderScale::setRenderTarget(renderer, savedTarget);
    RenderScale::setScale(renderer, 1, 1);
    RenderScale::setViewport(renderer, wholeOutput ? nullptr : &savedViewport);
    RenderScale::setClipRect(renderer, clipped ? &savedClip : nullptr);
    RenderScale::setScale(renderer, savedScaleX, savedScaleY);
    SDL_DestroyTexture(target);

    const bool pass = allHeld && fresh && drawn && comparisons == kComparisons && keptRedraws == kKeptRedraws;
    std::string line = std::string(pass ? "PASS " : "FAIL ") + std::to_string(comparisons) +
                       " terrain pixel comparisons: four zooms, four rotations, map edges, raised cliffs, deep pits, "
                       "paths and partial ground redraw; " +
                       std::to_string(keptRedraws) +
                       " of 112 whole-ground draws again from the kept calls, the same pixels; a changed ground drawn "
                       "afresh";
    if (!fresh)
        line += " (FAILED)";
    SDL_Log("[CameraRender] %s", line.c_str());
    return line;
}

} // namespace kx1
