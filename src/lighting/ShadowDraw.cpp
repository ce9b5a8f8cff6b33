// The sun's shadow on the ground and the terrain walls, drawn as black receiver quads whose corner alphas follow
// the shadow at their points, then the cast shadows of units standing on the ground, drawn as their sprites
// laid flat along the sun. The points' values against the static layers are kept per sun map; only the points
// an actor may shade are sampled again each frame.

#include "assets/Animation.h"
#include "lighting/DayNightLighting.h"
#include "lighting/ShadowRaster.h"
#include "lighting/WorkerPool.h"
#include "render/RenderScale.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

namespace kx1 {

namespace {

constexpr uint64_t kGroundActor = uint64_t{1} << 54, kOtherActor = uint64_t{1} << 55;
constexpr int kQuadOrder[6] = {0, 1, 2, 0, 2, 3};

} // namespace

const ShadowTexels* DayNightLighting::silhouetteOf(Animation& art, CompassDirection facing, int frame,
                                                   SDL_Texture* texture) {
    const Animation::LightingFrame pixels = art.litQuadPixels(facing, frame);
    int tw = 0, th = 0;
    if (!pixels.surface || !texture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0)
        return nullptr;
    const SDL_Surface* source = pixels.surface;
    if (source->w > tw || source->h > th)
        return nullptr;
    auto [it, made] = shadowTexels.try_emplace({source, pixels.shadowSpans != nullptr});
    ShadowTexels& t = it->second;
    if (made || t.width != tw || t.height != th) {
        t.width = tw;
        t.height = th;
        t.alpha.assign(static_cast<size_t>(tw) * static_cast<size_t>(th), 0);
        // A padded texture is transparent beyond the picture.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(source), SDL_PIXELFORMAT_ARGB8888, 0);
        if (!argb) {
            shadowTexels.erase(it);
            return nullptr;
        }
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                static_cast<ptrdiff_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                t.alpha[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)] =
                    static_cast<uint8_t>(row[x] >> 24);
        }
        if (pixels.shadowSpans)
            for (const uint64_t run : *pixels.shadowSpans) {
                const uint64_t first = run >> 32, length = run & 0xFFFFFFFFu;
                for (uint64_t i = first; i < first + length; ++i) {
                    const uint64_t y = i / static_cast<uint64_t>(argb->w), x = i % static_cast<uint64_t>(argb->w);
                    if (y < static_cast<uint64_t>(argb->h))
                        t.alpha[y * static_cast<uint64_t>(tw) + x] = 0;
                }
            }
        SDL_FreeSurface(argb);
    }
    return &t;
}

void DayNightLighting::refreshPointSun() {
    const size_t count = receiverPoints.size();
    for (int k = 0; k < 2; ++k) {
        const LightingAssets::SunDepth& depth = sunSlots[static_cast<size_t>(k)];
        if (receiverSunGeneration[k] == depth.generation)
            continue;
        receiverSunGeneration[k] = depth.generation;
        parallelFor(
            count,
            [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    ReceiverPoint& p = receiverPoints[i];
                    (k == 0 ? p.sun0 : p.sun1) = depth.shadowAt(p.position, {p.normal.x, p.normal.y}, ~0u, true);
                }
            },
            4096);
    }
    liveFlags.assign(count, 0);
    const SunCellIndex::PointOf pointOf = [this](uint32_t i) { return receiverPoints[i].position; };
    for (int k = 0; k < 2; ++k) {
        if (sunSlots[static_cast<size_t>(k)].resolution == 0)
            continue;
        groundCells[static_cast<size_t>(k)].rebuild(sunSlots[static_cast<size_t>(k)], receiverGeneration, count,
                                                    pointOf);
        groundCells[static_cast<size_t>(k)].collect(sunSlots[static_cast<size_t>(k)], pointOf, liveFlags);
    }
}

void DayNightLighting::keepOnScreenReceivers(float originX, float originY) {
    uint64_t key = 1469598103934665603ull;
    for (const uint64_t word :
         {receiverGeneration, uint64_t{receivers.size()}, uint64_t{receiverPoints.size()},
          uint64_t{std::bit_cast<uint32_t>(originX)}, uint64_t{std::bit_cast<uint32_t>(originY)},
          uint64_t{std::bit_cast<uint32_t>(viewWidth)}, uint64_t{std::bit_cast<uint32_t>(viewHeight)}})
        key = (key ^ word) * 1099511628211ull;
    if (key == onScreenKey)
        return;
    onScreenKey = key;
    onScreenReceivers.clear();
    onScreenPoints.clear();
    std::vector<uint8_t> used(receiverPoints.size(), 0);
    for (size_t r = 0; r < receivers.size(); ++r) {
        const Receiver& q = receivers[r];
        if (!receiverOnScreen(q, originX, originY))
            continue;
        onScreenReceivers.push_back(static_cast<uint32_t>(r));
        for (const uint32_t k : q.point)
            used[k] = 1;
    }
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i])
            onScreenPoints.push_back(static_cast<uint32_t>(i));
    // For each point, the receivers on screen that use it.
    onScreenPointStart.assign(receiverPoints.size() + 1, 0);
    for (const uint32_t r : onScreenReceivers)
        for (const uint32_t k : receivers[r].point)
            ++onScreenPointStart[k + 1];
    for (size_t i = 1; i < onScreenPointStart.size(); ++i)
        onScreenPointStart[i] += onScreenPointStart[i - 1];
    onScreenPointReceivers.resize(onScreenPointStart.back());
    std::vector<uint32_t> fill(onScreenPointStart.begin(), onScreenPointStart.end() - 1);
    for (const uint32_t r : onScreenReceivers)
        for (const uint32_t k : receivers[r].point)
            onScreenPointReceivers[fill[k]++] = r;
}

void DayNightLighting::shadeOnScreen(float b) {
    shadeBytes.resize(receiverPoints.size());
    // The points with a sun value above 0 in either map, and the receivers touching one: without an actor no other
    // point of the screen can be in shadow. Made again when the maps' values or the points on screen change; all
    // shades start at 0 then.
    const uint64_t key = (onScreenKey ^ receiverSunGeneration[0]) * 1099511628211ull ^ receiverSunGeneration[1];
    if (key != shadedKey || shadeBytes.size() != receiverPoints.size()) {
        shadedKey = key;
        std::fill(shadeBytes.begin(), shadeBytes.end(), 0);
        shadedPoints.clear();
        shadedReceivers.clear();
        wasLive.clear();
        for (const uint32_t i : onScreenPoints)
            if (receiverPoints[i].sun0 > 0 || receiverPoints[i].sun1 > 0)
                shadedPoints.push_back(i);
        for (const uint32_t r : onScreenReceivers) {
            const Receiver& q = receivers[r];
            for (const uint32_t k : q.point)
                if (receiverPoints[k].sun0 > 0 || receiverPoints[k].sun1 > 0) {
                    shadedReceivers.push_back(r);
                    break;
                }
        }
    }
    const LightingAssets::SunDepth &slot0 = sunSlots[0], &slot1 = sunSlots[1];
    const float strength = sky.sunStrength * 100;
    auto still = [&](uint32_t i) {
        ReceiverPoint& p = receiverPoints[i];
        p.shade = (1 - b) * p.sun0 + b * p.sun1;
        shadeBytes[i] = static_cast<uint8_t>(std::clamp(strength * p.shade, 0.0f, 255.0f));
    };
    // The points that actors shaded last frame go back to the maps' own values first.
    for (const uint32_t i : wasLive)
        still(i);
    parallelFor(
        shadedPoints.size(),
        [&](size_t begin, size_t end) {
            for (size_t n = begin; n < end; ++n)
                still(shadedPoints[n]);
        },
        4096);
    // The points actors may shade this frame, sampled with the actors drawn in.
    liveNow.clear();
    for (const uint32_t i : onScreenPoints)
        if (liveFlags[i])
            liveNow.push_back(i);
    parallelFor(
        liveNow.size(),
        [&](size_t begin, size_t end) {
            for (size_t n = begin; n < end; ++n) {
                ReceiverPoint& p = receiverPoints[liveNow[n]];
                const std::array<float, 2> spread{p.normal.x, p.normal.y};
                p.shade = (1 - b) * slot0.shadowAt(p.position, spread, ~0u, false) +
                          b * slot1.shadowAt(p.position, spread, ~0u, false);
                shadeBytes[liveNow[n]] = static_cast<uint8_t>(std::clamp(strength * p.shade, 0.0f, 255.0f));
            }
        },
        4096);
    wasLive.swap(liveNow);

    // The receivers drawn, in their own order: those touching a shaded or a live point whose corners are not
    // all 0.
    visibleReceivers.clear();
    auto shows = [&](uint32_t r) {
        const Receiver& q = receivers[r];
        return (shadeBytes[q.point[0]] | shadeBytes[q.point[1]] | shadeBytes[q.point[2]] | shadeBytes[q.point[3]]) != 0;
    };
    for (const uint32_t r : shadedReceivers)
        if (shows(r))
            visibleReceivers.push_back(r);
    if (!wasLive.empty()) {
        const size_t before = visibleReceivers.size();
        for (const uint32_t i : wasLive)
            for (uint32_t k = onScreenPointStart[i]; k < onScreenPointStart[i + 1]; ++k)
                if (shows(onScreenPointReceivers[k]))
                    visibleReceivers.push_back(onScreenPointReceivers[k]);
        if (visibleReceivers.size() > before) {
            // The shaded receivers came in order: only the live points' receivers are sorted, then merged in.
            const auto middle = visibleReceivers.begin() + static_cast<std::ptrdiff_t>(before);
            std::sort(middle, visibleReceivers.end());
            std::inplace_merge(visibleReceivers.begin(), middle, visibleReceivers.end());
            visibleReceivers.erase(std::unique(visibleReceivers.begin(), visibleReceivers.end()),
                                   visibleReceivers.end());
        }
    }
}

void DayNightLighting::drawShadows(SDL_Renderer* target, const WorldRenderer& frameView, const WorldMap& worldMap,
                                   const std::function<bool(float x, float y)>& filter) {
    // However the frame's shadows end, the store keeps room only for what this frame's flushes took.
    struct Settle {
        ShadowStore& store;
        ~Settle() { store.settle(); }
    } settle{shadowStore};
    if (sky.sunElevation <= 0.001f || (!gpuAtlasBuilt && sunSlots[0].resolution == 0))
        return;
    std::optional<ProfileScope> step(std::in_place, "ground receivers");
    prepareReceivers(worldMap, frameView);
    step.emplace("ground shade");

    const auto origin = frameView.worldToScreen(0, 0, 0);
    // The card draws the receivers from its own copy of the sun maps; the sprite shadows follow it as they
    // follow the processor's ground.
    const char* gpuSwitch = GpuLighting::switchValue();
    if (gpuSunReady && !(gpuSwitch && std::strcmp(gpuSwitch, "surface") == 0)) {
        if (groundVertexGeneration != receiverGeneration || groundVertices.size() != receiverPoints.size()) {
            groundVertexGeneration = receiverGeneration;
            groundVertices.resize(receiverPoints.size());
            for (size_t i = 0; i < receiverPoints.size(); ++i) {
                const ReceiverPoint& p = receiverPoints[i];
                GpuLighting::GroundVertex& v = groundVertices[i];
                v.world[0] = p.position.x;
                v.world[1] = p.position.y;
                v.world[2] = p.position.z;
                v.normal[0] = p.normal.x;
                v.normal[1] = p.normal.y;
                v.normal[2] = p.normal.z;
            }
            // The screen corners the processor draws: relative to the origin at zoom 1, so that a change of zoom
            // leaves the uploaded vertices valid.
            for (const Receiver& q : receivers)
                for (int k = 0; k < 4; ++k) {
                    GpuLighting::GroundVertex& v = groundVertices[q.point[k]];
                    v.screen[0] = q.screen[k][0];
                    v.screen[1] = q.screen[k][1];
                }
        }
        groundIndices.clear();
        for (const Receiver& q : receivers) {
            if (filter && !filter((q.corner[0].x + q.corner[2].x) * 0.5f, (q.corner[0].y + q.corner[2].y) * 0.5f))
                continue;
            for (int k : {0, 1, 2, 0, 2, 3})
                groundIndices.push_back(q.point[k]);
        }
        if (gpuLighting.drawGround(target, groundVertices, groundIndices, receiverGeneration, origin.x, origin.y)) {
            drawnShadowQuads = static_cast<uint32_t>(groundIndices.size() / 6);
            drawSpriteShadows(target, frameView, worldMap, filter);
            return;
        }
    }
    // The graphics card holds this frame's sun maps and the processor slots are a frame old: no shadows from them.
    if (gpuAtlasBuilt)
        return;
    if (drawCardGround(target, frameView, filter)) {
        drawSpriteShadows(target, frameView, worldMap, filter);
        statistics.bufferTotal +=
            receivers.capacity() * sizeof(Receiver) + receiverPoints.capacity() * sizeof(ReceiverPoint);
        return;
    }
    const float b = sunBlend;
    if (shadeFrame != sunVersion) {
        shadeFrame = sunVersion;
        refreshPointSun();
        keepOnScreenReceivers(origin.x, origin.y);
        shadeOnScreen(b);
    }

    step.emplace("ground raster");
    if (shadowVertices.capacity() < 8192)
        shadowVertices.reserve(8192);
    if (shadowIndices.capacity() < 12288)
        shadowIndices.reserve(12288);
    shadowVertices.clear();
    shadowIndices.clear();
    for (uint32_t r : visibleReceivers) {
        const Receiver& q = receivers[r];
        if (filter && !filter((q.corner[0].x + q.corner[2].x) * 0.5f, (q.corner[0].y + q.corner[2].y) * 0.5f))
            continue;
        const int n = static_cast<int>(shadowVertices.size());
        for (int k = 0; k < 4; ++k) {
            SDL_Vertex v{};
            v.position = {origin.x + q.screen[k][0], origin.y + q.screen[k][1]};
            v.color = {0, 0, 0, shadeBytes[q.point[k]]};
            shadowVertices.push_back(v);
        }
        for (int i : {n, n + 1, n + 2, n, n + 2, n + 3})
            shadowIndices.push_back(i);
    }
    // The ground's triangles stay queued: the units' shadows join them, and one pass over the pool draws both
    // in their order.
    ShadowRaster& raster = frameRaster;
    if (target && !shadowVertices.empty() && raster.begin(target, &shadowStore)) {
        raster.queue(shadowVertices.data(), shadowIndices.data(), shadowIndices.size());
    } else if (target && !shadowVertices.empty()) {
        SDL_BlendMode saved = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(target, &saved);
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        RenderScale::renderGeometry(target, nullptr, shadowVertices.data(), static_cast<int>(shadowVertices.size()),
                                    shadowIndices.data(), static_cast<int>(shadowIndices.size()));
        SDL_SetRenderDrawBlendMode(target, saved);
    }
    drawnShadowQuads = static_cast<uint32_t>(shadowIndices.size() / 6);

    step.emplace("sprite shadows");
    drawSpriteShadows(target, frameView, worldMap, filter);
    raster.endLater();
    statistics.bufferTotal +=
        receivers.capacity() * sizeof(Receiver) + receiverPoints.capacity() * sizeof(ReceiverPoint);
}

void DayNightLighting::drawSpriteShadows(SDL_Renderer* target, const WorldRenderer& frameView, const WorldMap& worldMap,
                                         const std::function<bool(float x, float y)>& filter) {
    drawnSpriteShadows = 0;
    const LightingAssets::SunDepth &slot0 = sunSlots[0], &slot1 = sunSlots[1];
    // Without drawn heights a sprite offset has no ground length: no sprite shadows then.
    const float hs = frameView.heightScale();
    if (!target || sky.sunStrength <= 0.001f || slot0.resolution == 0 || !(hs > 0))
        return;
    const float b = slot1.resolution != 0 ? sunBlend : 0.0f;
    const float dx = (1 - b) * slot0.shiftX + b * slot1.shiftX, dy = (1 - b) * slot0.shiftY + b * slot1.shiftY;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    const float length = std::hypot(dx, dy);
    float px = 0, py = 0;
    if (length >= 0.0001f) {
        px = -dy / length;
        py = dx / length;
    } else {
        const float l = std::max(std::hypot(sky.sunX, sky.sunY), 0.0001f);
        px = -sky.sunY / l;
        py = sky.sunX / l;
    }
    const float s = static_cast<float>(frameView.tileWidth) / 1.4142135f;
    if (!(s > 0))
        return;
    const auto o = frameView.worldToScreen(0, 0, 0);
    const float gx = frameView.worldToScreen(1, 0, 0).x - o.x, gy = frameView.worldToScreen(0, 1, 0).x - o.x;
    const float along = (px * gx + py * gy) / std::max(std::hypot(gx, gy), 0.0001f);
    if (along < 0) {
        px = -px;
        py = -py;
    }
    const float squeeze = std::min(std::fabs(along) + 0.4f, 1.0f);
    const float spread = (1 - sky.sunStrength) * 0.1f + 0.035f;

    // The shadow's three directions: along the sun and spread to either side of it.
    float directions[3][2];
    for (int k = 0; k < 3; ++k) {
        const float angle = static_cast<float>(k - 1) * spread, c = std::cos(angle), sn = std::sin(angle);
        directions[k][0] = dx * c - dy * sn;
        directions[k][1] = dx * sn + dy * c;
    }

    // On a frame the processor can reach, the silhouettes are laid down here rather than by the renderer.
    // A raster still holding the ground's triangles takes these after them.
    ShadowRaster& raster = frameRaster;
    if (!raster.active())
        raster.begin(target, &shadowStore);
    auto cast = [&](const Instance& instance) {
        if (!instance.model || !instance.art)
            return;
        if (filter && !filter(instance.x, instance.y))
            return;
        const auto at = frameView.worldToScreen(instance.x, instance.y, instance.z);
        if (at.x < -400 || at.x > viewWidth + 400 || at.y < -400 || at.y > viewHeight + 500)
            return;
        const Point place{instance.x, instance.y, instance.z};
        const float occlusion =
            (1 - b) * slot0.shadowAt(place, {0, 0}, ~0u, true) + b * slot1.shadowAt(place, {0, 0}, ~0u, true);
        const int strength =
            static_cast<int>(std::clamp(sky.sunStrength * 100 * instance.opacity * (1 - occlusion), 0.0f, 255.0f));
        if ((strength & 0xff) == 0)
            return;
        auto top = modelHeights.find(instance.model);
        if (top == modelHeights.end()) {
            float highest = 0;
            for (const LightingAssets::SurfaceQuad& q : instance.model->quads)
                for (const Point& c : q.corners)
                    highest = std::max(highest, c.z);
            top = modelHeights.emplace(instance.model, highest).first;
        }
        if (top->second < 0.4f)
            return;
        const int base =
            static_cast<int>(std::clamp(255 * (1 - std::cbrt(1 - static_cast<float>(strength) / 255)), 0.0f, 255.0f));
        const int tip = static_cast<int>(0.45f * static_cast<float>(base));
        const CompassDirection facing = actorFacing(instance, frameView);
        const int frame = wrapActorFrame(instance.frame, instance.art->maxFrames);
        // A point of the sprite (in its own units) laid along one of the shadow's directions.
        auto laid = [&](float u, float v, const float(&direction)[2]) {
            const float wx = instance.x + squeeze * u / s * px + v / hs * direction[0];
            const float wy = instance.y + squeeze * u / s * py + v / hs * direction[1];
            const auto p = frameView.worldToScreen(wx, wy, instance.z);
            return std::isfinite(p.x) && std::isfinite(p.y) ? SDL_FPoint{p.x, p.y} : SDL_FPoint{at.x, at.y};
        };
        if (!raster.active()) {
            for (const auto& direction : directions) {
                const Animation::Projection projection = [&](float u, float v, SDL_FPoint* out) {
                    *out = laid(u, v, direction);
                };
                if (instance.art->drawLit(target, facing, frame, projection, static_cast<uint8_t>(base),
                                          static_cast<uint8_t>(tip)))
                    ++drawnSpriteShadows;
            }
            return;
        }
        // On the processor's frame the sprite's quad and silhouette are looked up once, then laid three times.
        SDL_Vertex flat[4];
        SDL_Texture* texture = nullptr;
        const Animation::Projection unmoved = [](float u, float v, SDL_FPoint* out) { *out = {u, v}; };
        if (!instance.art->litQuad(target, facing, frame, unmoved, static_cast<uint8_t>(base),
                                   static_cast<uint8_t>(tip), flat, texture))
            return;
        const ShadowTexels* texels = silhouetteOf(*instance.art, facing, frame, texture);
        for (const auto& direction : directions) {
            SDL_Vertex quad[4];
            for (int k = 0; k < 4; ++k) {
                quad[k] = flat[k];
                quad[k].position = laid(flat[k].position.x, flat[k].position.y, direction);
            }
            if (texels) {
                raster.queueSprite(quad, *texels);
            } else {
                // Art whose pixels the processor cannot see goes through the renderer after what was laid.
                raster.end();
                RenderScale::renderGeometry(target, texture, quad, 4, kQuadOrder, 6);
                raster.begin(target, &shadowStore);
            }
            ++drawnSpriteShadows;
        }
    };
    for (const Instance& instance : instances)
        if (instance.onGround)
            cast(instance);
    for (const Instance& actor : actorInstances)
        if ((actor.ownerId & kGroundActor) && !(actor.ownerId & kOtherActor) &&
            actor.z <= groundHeightAt(worldMap, actor.x, actor.y) + 0.5f)
            cast(actor);
    // The shadows are laid on the pool while the caller goes on; finishShadows() waits for them.
    raster.endLater();
}

} // namespace kx1
