// The lit surfaces of the models in view, drawn into the light target: every projected surface becomes a quad
// of its object's mask, coloured with the sky's ambient shaded by the sun's angle, darkened where the sun is
// shadowed and brightened by lamps. Statics and actors are merged in depth order; surfaces that dip below the
// terrain or leave their mask's bounds are clipped to polygons. Quads sharing a mask texture go in one draw.
// The graphics card is tried first: the OpenGL lighting takes one record per surface and shades, clips and masks
// them itself (a failure falls back for good); the shadow-surface module takes the frame's buffers when every
// mask lies on one page (a failure falls back for that frame). The processor path is the reference of both.

#include "lighting/DayNightLighting.h"
#include "lighting/ShadowRaster.h"
#include "lighting/WorkerPool.h"
#include "render/RenderScale.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace kx1 {

bool skipSurfaceLighting = false;
bool forceSurfaceClip = false;

namespace {

using Point = LightingAssets::Point;

using ClipVertex = DayNightLighting::ClipVertex;
using ShadedSlice = DayNightLighting::ShadedSlice;

ClipVertex crossing(const ClipVertex& a, const ClipVertex& b, float da, float db) {
    const float t = da / (da - db);
    ClipVertex c;
    c.v.position = {a.v.position.x + (b.v.position.x - a.v.position.x) * t,
                    a.v.position.y + (b.v.position.y - a.v.position.y) * t};
    c.v.tex_coord = {a.v.tex_coord.x + (b.v.tex_coord.x - a.v.tex_coord.x) * t,
                     a.v.tex_coord.y + (b.v.tex_coord.y - a.v.tex_coord.y) * t};
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
    };
    c.v.color = {mix(a.v.color.r, b.v.color.r), mix(a.v.color.g, b.v.color.g), mix(a.v.color.b, b.v.color.b), 255};
    c.terrain = a.terrain + (b.terrain - a.terrain) * t;
    return c;
}

// Sutherland-Hodgman against one plane given by the distance of a vertex.
template <class Distance> void clipAgainst(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& out, Distance d) {
    out.clear();
    if (poly.empty())
        return;
    const ClipVertex* prev = &poly.back();
    float dp = d(*prev);
    for (const ClipVertex& cur : poly) {
        const float dc = d(cur);
        if ((dp >= 0) != (dc >= 0))
            out.push_back(crossing(*prev, cur, dp, dc));
        if (dc >= 0)
            out.push_back(cur);
        prev = &cur;
        dp = dc;
    }
    poly.swap(out);
}

// What the draw needs of one surface, whether a model's or an actor's.
struct SurfaceView {
    const float (*screen)[2];
    const Point* corners;
    const float* clearance;
    const float* bounds;
    const float* ownLight;
    Point normal;
    uint64_t instance;
    uint64_t quad;
    bool lit;
};

SurfaceView viewOf(const DayNightLighting::ProjectedSurface& s) {
    return {s.screen, s.corners, s.clearance, s.bounds, s.lampLight, s.samplingNormal, s.instance, s.quad, s.lit != 0};
}

// Adds the time since the last label (or restart) to the frame profile under each label's name, while the
// profile records.
class StepLabels {
public:
    void operator()(const char* name) {
        if (!timing_)
            return;
        profileAdd(name, profileElapsedMs(stamp_));
        restart();
    }
    void restart() {
        if (timing_)
            stamp_ = frameProfileState().stamp();
    }

private:
    bool timing_ = frameProfileState().recording;
    uint64_t stamp_ = timing_ ? frameProfileState().stamp() : 0;
};

SurfaceView viewOf(const DayNightLighting::Face& f) {
    return {f.screen, f.world, f.clearance, f.box, f.localLight, f.normal, f.instance, 0, f.sun};
}

} // namespace

DayNightLighting::SurfaceShading DayNightLighting::surfaceShading(float e, float sunX, float sunY) {
    SurfaceShading out;
    const float a = e * 1.13f, length = std::hypot(sunX, sunY);
    out.sun = {length > 0 ? std::cos(a) * (-sunX / length) : 0.0f, length > 0 ? std::cos(a) * (-sunY / length) : 0.0f,
               std::sin(a)};
    out.direct = std::clamp(e / 0.06f, 0.0f, 1.0f) * 0.35f;
    out.reference = std::sin(a) * out.direct + 0.65f;
    return out;
}

float DayNightLighting::sunShadowAt(const Point& p, const Point& normal, size_t receiverId) const {
    if (sky.sunElevation <= 0.001f)
        return 0;
    const uint32_t id = static_cast<uint32_t>(receiverId);
    return (1 - sunBlend) * sunSlots[0].shadowAt(p, {normal.x, normal.y}, id, false) +
           sunBlend * sunSlots[1].shadowAt(p, {normal.x, normal.y}, id, false);
}

void DayNightLighting::flushSurfaceBatch(SDL_Renderer* target) {
    if (!surfaceVertices.empty()) {
        RenderScale::renderGeometry(target, surfaceBatchTexture, surfaceVertices.data(),
                                    static_cast<int>(surfaceVertices.size()), surfaceIndices.data(),
                                    static_cast<int>(surfaceIndices.size()));
        ++surfaceDraws;
    }
    surfaceVertices.clear();
    surfaceIndices.clear();
}

void DayNightLighting::refreshStaticCull() {
    const size_t staticCount = projectedSurfaces.size();
    if (staticCullGeneration == projectionGeneration && staticCull.size() == staticCount)
        return;
    staticCull.resize(staticCount);
    for (size_t n = 0; n < staticCount; ++n) {
        const ProjectedSurface& surface = projectedSurfaces[n];
        staticCull[n] = {
            surface.depth, {surface.bounds[0], surface.bounds[1], surface.bounds[2], surface.bounds[3]}, surface.lit};
    }
    staticCullGeneration = projectionGeneration;
}

bool DayNightLighting::anySurfaceToShade(const WorldRenderer& frameView) {
    refreshStaticCull();
    const auto origin = frameView.worldToScreen(0, 0, 0);
    const float x0 = -origin.x, y0 = -origin.y, x1 = viewWidth - origin.x, y1 = viewHeight - origin.y;
    auto inView = [&](const float* b) { return !(x0 > b[0] + b[2] || b[0] > x1 || y0 > b[1] + b[3] || b[1] > y1); };
    return std::any_of(actorFaces.begin(), actorFaces.end(), [&](const Face& f) { return f.sun && inView(f.box); }) ||
           std::any_of(staticCull.begin(), staticCull.end(),
                       [&](const SurfaceCull& c) { return c.lit && inView(c.bounds); });
}

bool DayNightLighting::masksOnProcessor() const {
    return std::all_of(instanceMasks.begin(), instanceMasks.end(),
                       [this](const MaskPlacementLit& m) { return !m.texture || maskTexels.contains(m.texture); });
}

uint32_t DayNightLighting::paintSurfaces(ShadowRaster& raster, size_t sliceCount) const {
    // The caller found every mask's texels on the processor; the raster draws the polygons in order over the
    // worker pool, as SDL's textured triangles would one after another.
    uint32_t drawn = 0;
    const SDL_Texture* known = nullptr;
    const ShadowTexels* texels = nullptr;
    for (size_t n = 0; n < sliceCount; ++n) {
        const ShadedSlice& slice = shadedSlices[n];
        for (const ShadedSlice::Polygon& polygon : slice.polygons) {
            if (polygon.texture != known) {
                known = polygon.texture;
                const auto found = maskTexels.find(polygon.texture);
                texels = found != maskTexels.end() ? &found->second : nullptr;
            }
            if (!texels)
                continue;
            raster.queuePainted(slice.vertices.data() + polygon.first, polygon.count, *texels);
            ++drawn;
        }
    }
    raster.flush();
    return drawn;
}

void DayNightLighting::surfaceInputs(const WorldRenderer& frameView, float mapMiddleX,
                                     const std::function<void(const char*)>& label) {
    const float e = sky.sunElevation;
    const size_t statics = instances.size(), total = statics + actorInstances.size();
    auto instanceAt = [&](size_t n) -> const Instance& {
        return n < statics ? instances[n] : actorInstances[n - statics];
    };

    instanceSky.resize(total);
    for (size_t n = 0; n < total; ++n) {
        const float dx = instanceAt(n).x - mapMiddleX;
        const SkyState at = skyAtHour(hour + static_cast<double>(dx) * 0.008);
        instanceSky[n] = at.ambient;
    }

    instanceMasks.assign(total, MaskPlacementLit{});
    for (size_t n = 0; n < total; ++n) {
        const Instance& instance = instanceAt(n);
        if (!instance.selected)
            continue;
        const MaskRef m = actorMask(instance, frameView);
        MaskPlacementLit& out = instanceMasks[n];
        out.texture = m.texture;
        out.bounds[0] = m.left;
        out.bounds[1] = m.top;
        out.bounds[2] = m.width;
        out.bounds[3] = m.height;
        out.uv[0] = m.u;
        out.uv[1] = m.v;
        out.uv[2] = m.du;
        out.uv[3] = m.dv;
        out.mirrored = m.mirrored;
        out.mapped = m.hasArt;
        // A mapped mask without area would give coordinates that are not finite: its surfaces draw nothing.
        if (out.mapped && !(out.bounds[2] > 0 && out.bounds[3] > 0))
            out.texture = nullptr;
    }
    label("surface masks");

    const size_t staticCount = projectedSurfaces.size();
    if (e > 0.001f) {
        nearCorners.assign(4 * staticCount, 0);
        const SunCellIndex::PointOf pointOf = [this](uint32_t i) { return projectedSurfaces[i / 4].corners[i % 4]; };
        for (size_t s = 0; s < 2; ++s) {
            if (sunSlots[s].resolution == 0)
                continue;
            // The index a sun job made beside its map serves while the projection is the one it sampled.
            surfaceCells[s].rebuild(sunSlots[s], projectionGeneration, 4 * staticCount, pointOf);
            surfaceCells[s].collect(sunSlots[s], pointOf, nearCorners);
        }
    }
    label("surface near");
}

DayNightLighting::SurfaceShadeFrame DayNightLighting::surfaceShadeFrame(const WorldRenderer& frameView, float zoom,
                                                                        float mapMiddleX) const {
    SurfaceShadeFrame f;
    const auto originPoint = frameView.worldToScreen(0, 0, 0);
    f.originX = originPoint.x;
    f.originY = originPoint.y;
    f.zoom = zoom;
    f.viewZoom = frameView.effectiveZoom();
    f.mapMiddleX = mapMiddleX;
    f.hour = hour;
    f.rotation = frameView.rotation;
    f.view = {-f.originX, -f.originY, viewWidth - f.originX, viewHeight - f.originY};
    f.elevation = sky.sunElevation;
    f.shading = surfaceShading(sky.sunElevation, sky.sunX, sky.sunY);
    f.lampStrength = sky.night;
    f.lampsOn = f.lampStrength > 0.001f && !projectors.empty();
    f.sunBlend = sunBlend;
    f.statics = instances.size();
    f.actors = actorInstances.size();
    f.staticSurfaces = projectedSurfaces.size();
    f.actorFaces = actorFaces.size();
    f.staticSun = projectedSun[0].size() == f.staticSurfaces && projectedSun[1].size() == f.staticSurfaces;
    f.projection = projectionGeneration;
    f.effectLights = effectLights.size();
    return f;
}

bool DayNightLighting::SurfaceShadeFrame::operator==(const SurfaceShadeFrame& o) const {
    return originX == o.originX && originY == o.originY && zoom == o.zoom && viewZoom == o.viewZoom &&
           mapMiddleX == o.mapMiddleX && hour == o.hour && rotation == o.rotation && view == o.view &&
           elevation == o.elevation && lampStrength == o.lampStrength && sunBlend == o.sunBlend &&
           shading.sun.x == o.shading.sun.x && shading.sun.y == o.shading.sun.y && shading.sun.z == o.shading.sun.z &&
           shading.direct == o.shading.direct && shading.reference == o.shading.reference && painting == o.painting &&
           lampsOn == o.lampsOn && staticSun == o.staticSun && statics == o.statics && actors == o.actors &&
           staticSurfaces == o.staticSurfaces && actorFaces == o.actorFaces && projection == o.projection &&
           effectLights == o.effectLights;
}

size_t DayNightLighting::shadeSurfaces(const SurfaceShadeFrame& frame, bool onCard) {
    const bool painting = frame.painting;
    const float ox = frame.originX, oy = frame.originY, zoom = frame.zoom, e = frame.elevation;
    const SurfaceShading& shading = frame.shading;
    const size_t statics = frame.statics, total = statics + frame.actors, staticCount = frame.staticSurfaces;
    auto instanceAt = [&](size_t n) -> const Instance& {
        return n < statics ? instances[n] : actorInstances[n - statics];
    };
    const float viewMin[2] = {frame.view[0], frame.view[1]}, viewMax[2] = {frame.view[2], frame.view[3]};
    const float lampStrength = frame.lampStrength;
    const bool lampsOn = frame.lampsOn;
    const float b = frame.sunBlend;
    const bool staticSun = frame.staticSun;

    // On the processor each surface's polygon goes to its slice's output; the batches are made from the
    // slices in order afterwards, so that the surfaces can be shaded on the worker pool.
    // Whether screen bounds (min x, min y, width, height) lie wholly outside the view.
    auto outOfView = [&](const float* bounds) {
        return viewMin[0] > bounds[0] + bounds[2] || bounds[0] > viewMax[0] || viewMin[1] > bounds[1] + bounds[3] ||
               bounds[1] > viewMax[1];
    };
    auto shade = [&](const SurfaceView& p, bool moving, size_t index, ShadedSlice* out) {
        if (!p.lit || outOfView(p.bounds))
            return;
        // The lighting's raster takes corners at whole pixels: a surface whose corners all fall in one column or
        // one row of them covers no pixel centre, and no clip of it can.
        if (painting) {
            int column[4], line[4];
            for (int i = 0; i < 4; ++i) {
                column[i] = static_cast<int>((ox + p.screen[i][0]) * zoom);
                line[i] = static_cast<int>((oy + p.screen[i][1]) * zoom);
            }
            if ((column[0] == column[1] && column[0] == column[2] && column[0] == column[3]) ||
                (line[0] == line[1] && line[0] == line[2] && line[0] == line[3]))
                return;
        }
        const size_t n = static_cast<size_t>(p.instance);
        if (n >= total)
            return;
        const MaskPlacementLit& mask = instanceMasks[n];
        if (!mask.texture)
            return;
        int below = 0;
        for (int k = 0; k < 4; ++k)
            below += p.clearance[k] < 0 ? 1 : 0;
        if (below == 4)
            return;
        const bool terrainClip = below > 0;
        const bool boundsClip =
            mask.mapped && (mask.bounds[0] > p.bounds[0] + ox || mask.bounds[1] > p.bounds[1] + oy ||
                            p.bounds[0] + ox + p.bounds[2] > mask.bounds[0] + mask.bounds[2] ||
                            p.bounds[1] + oy + p.bounds[3] > mask.bounds[1] + mask.bounds[3]);
        const bool clipPath = terrainClip || boundsClip || forceSurfaceClip;

        std::array<float, 3> local{0, 0, 0};
        if (moving) {
            local = {p.ownLight[0], p.ownLight[1], p.ownLight[2]};
        } else {
            if (n < surfaceLight.size() && p.quad < surfaceLight[n].size())
                local = surfaceLight[n][p.quad];
            if (!effectLights.empty()) {
                Point mid{0, 0, 0};
                for (int k = 0; k < 4; ++k)
                    mid = {mid.x + p.corners[k].x * 0.25f, mid.y + p.corners[k].y * 0.25f,
                           mid.z + p.corners[k].z * 0.25f};
                const auto l = localLightAt(mid, p.normal, instanceAt(n).ownerId, true, true);
                for (int c = 0; c < 3; ++c)
                    local[c] = 1 - (1 - local[c]) * (1 - l[c]);
            }
        }

        auto maskAt = [&](float sx, float sy) -> SDL_FPoint {
            if (!mask.mapped)
                return {mask.uv[0], mask.uv[1]};
            float u = (ox + sx - mask.bounds[0]) / mask.bounds[2];
            const float w = (oy + sy - mask.bounds[1]) / mask.bounds[3];
            if (mask.mirrored)
                u = 1 - u;
            return {mask.uv[0] + u * mask.uv[2], mask.uv[1] + w * mask.uv[3]};
        };
        auto cornerLight = [&](int i) {
            return lampsOn && !moving ? accumulateLights(n, p.quad, i, p.corners[i], local[0], local[1], local[2])
                                      : local;
        };

        if (onCard) {
            GpuLighting::Face& f = gpuFaces.emplace_back();
            for (int i = 0; i < 4; ++i) {
                const std::array<float, 3> l = cornerLight(i);
                const SDL_FPoint uv = maskAt(p.screen[i][0], p.screen[i][1]);
                f.world[i][0] = p.corners[i].x;
                f.world[i][1] = p.corners[i].y;
                f.world[i][2] = p.corners[i].z;
                f.world[i][3] = uv.x;
                f.screen[i][0] = p.screen[i][0];
                f.screen[i][1] = p.screen[i][1];
                f.screen[i][2] = p.clearance[i];
                f.illumination[i][0] = l[0];
                f.illumination[i][1] = l[1];
                f.illumination[i][2] = l[2];
                f.illumination[i][3] = uv.y;
            }
            f.normal[0] = p.normal.x;
            f.normal[1] = p.normal.y;
            f.normal[2] = p.normal.z;
            for (int c = 0; c < 3; ++c)
                f.ambient[c] = instanceSky[n][c];
            for (int c = 0; c < 4; ++c) {
                f.bounds[c] = mask.bounds[c];
                f.maskUv[c] = mask.uv[c];
            }
            f.flags[0] = static_cast<uint32_t>(n + 1);
            f.flags[1] = mask.mapped ? 1 : 0;
            f.flags[2] = mask.mirrored ? 1 : 0;
            f.flags[3] = (terrainClip || forceSurfaceClip ? 1u : 0u) |
                         (boundsClip || (mask.mapped && forceSurfaceClip) ? 2u : 0u);
            if (gpuBatches.empty() || gpuBatches.back().mask != mask.texture)
                gpuBatches.push_back({mask.texture, static_cast<uint32_t>(gpuFaces.size() - 1), 0});
            ++gpuBatches.back().faceCount;
            ++surfacesDrawn;
            return;
        }

        const Point& nrm = p.normal;
        const float lit = std::max(nrm.x * shading.sun.x + nrm.y * shading.sun.y + nrm.z * shading.sun.z, 0.0f);
        const float factor = (lit * shading.direct + 0.65f) / shading.reference;
        const auto& skyColour = instanceSky[n];
        const float base[3] = {skyColour[0] * factor, skyColour[1] * factor, skyColour[2] * factor};

        ClipVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const std::array<float, 3> l = cornerLight(i);
            float shadow = 0;
            if (e > 0.001f) {
                if (!moving && staticSun && !nearCorners[4 * index + static_cast<size_t>(i)])
                    shadow = (1 - b) * projectedSun[0][index].value[i] + b * projectedSun[1][index].value[i];
                else
                    shadow = sunShadowAt(p.corners[i], nrm, n + 1);
            }
            uint8_t rgb[3];
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<uint8_t>(std::clamp(
                    l[c] * 255 * lampStrength + base[c] * (1 - sky.sunStrength * 0.39f * shadow), 0.0f, 255.0f));
            const float sx = p.screen[i][0], sy = p.screen[i][1];
            SDL_Vertex& v = quad[i].v;
            v.position = {(ox + sx) * zoom, (oy + sy) * zoom};
            v.color = {rgb[0], rgb[1], rgb[2], 255};
            v.tex_coord = maskAt(sx, sy);
            quad[i].terrain = p.clearance[i];
        }

        if (!clipPath) {
            out->add(mask.texture, quad, 4);
            return;
        }
        std::vector<ClipVertex>& poly = out->poly;
        std::vector<ClipVertex>& scratch = out->scratch;
        poly.assign(quad, quad + 4);
        if (terrainClip || forceSurfaceClip)
            clipAgainst(poly, scratch, [](const ClipVertex& c) { return c.terrain; });
        if (boundsClip || (mask.mapped && forceSurfaceClip)) {
            const float x0 = mask.bounds[0] * zoom, x1 = (mask.bounds[0] + mask.bounds[2]) * zoom;
            const float y0 = mask.bounds[1] * zoom, y1 = (mask.bounds[1] + mask.bounds[3]) * zoom;
            clipAgainst(poly, scratch, [x0](const ClipVertex& c) { return c.v.position.x - x0; });
            clipAgainst(poly, scratch, [x1](const ClipVertex& c) { return x1 - c.v.position.x; });
            clipAgainst(poly, scratch, [y0](const ClipVertex& c) { return c.v.position.y - y0; });
            clipAgainst(poly, scratch, [y1](const ClipVertex& c) { return y1 - c.v.position.y; });
        }
        if (poly.size() >= 3)
            out->add(mask.texture, poly.data(), poly.size());
    };

    // Statics and actors in depth order; on equal depth the actor goes first. An entry is a static surface's
    // index, or an actor face's with the top bit set.
    constexpr uint32_t kActor = 0x80000000u;
    shadeOrder.clear();
    shadeOrder.reserve(staticCount + actorFaces.size());
    refreshStaticCull();
    // A static surface that is unlit or out of view draws nothing and is left out of the order; the others
    // keep their places among the actors' faces. Those are found again only when the projection or the view
    // changes: the statics are many more than the surfaces in view.
    const std::array<float, 4> view{viewMin[0], viewMin[1], viewMax[0], viewMax[1]};
    if (visibleGeneration != staticCullGeneration || visibleCount != staticCount || visibleView != view) {
        visibleStatics.clear();
        visibleReach.clear();
        float reach = -std::numeric_limits<float>::infinity();
        for (size_t j = 0; j < staticCount; ++j) {
            const SurfaceCull& cull = staticCull[j];
            reach = std::max(reach, cull.depth);
            if (cull.lit && !outOfView(cull.bounds)) {
                visibleStatics.push_back(static_cast<uint32_t>(j));
                visibleReach.push_back(reach);
            }
        }
        visibleGeneration = staticCullGeneration;
        visibleCount = staticCount;
        visibleView = view;
    }
    // The faces come in depth order: one goes before the first static in view once any static up to that one
    // is at least as deep, as it would going over every static in turn.
    size_t k = 0;
    for (size_t i = 0; i < visibleStatics.size(); ++i) {
        while (k < actorFaces.size() && actorFaces[k].depth <= visibleReach[i])
            shadeOrder.push_back(static_cast<uint32_t>(k++) | kActor);
        shadeOrder.push_back(visibleStatics[i]);
    }
    for (; k < actorFaces.size(); ++k)
        shadeOrder.push_back(static_cast<uint32_t>(k) | kActor);
    auto shadeEntry = [&](uint32_t entry, ShadedSlice* out) {
        const size_t at = entry & ~kActor;
        if (entry & kActor)
            shade(viewOf(actorFaces[at]), true, at, out);
        else
            shade(viewOf(projectedSurfaces[at]), false, at, out);
    };
    if (onCard) {
        for (const uint32_t entry : shadeOrder)
            shadeEntry(entry, nullptr);
        return 0;
    }
    // Slices of the order, shaded on the pool, then batched one after another: a batch ends where the
    // mask changes, as one surface after another would end it.
    constexpr size_t kPerSlice = 256;
    const size_t sliceCount = (shadeOrder.size() + kPerSlice - 1) / kPerSlice;
    if (shadedSlices.size() < sliceCount)
        shadedSlices.resize(sliceCount);
    parallelFor(
        sliceCount,
        [&](size_t first, size_t last) {
            for (size_t n = first; n < last; ++n) {
                ShadedSlice& slice = shadedSlices[n];
                slice.clear();
                const size_t end = std::min(shadeOrder.size(), (n + 1) * kPerSlice);
                for (size_t e = n * kPerSlice; e < end; ++e)
                    shadeEntry(shadeOrder[e], &slice);
            }
        },
        2);
    return sliceCount;
}

void DayNightLighting::shadeSurfacesAhead(SDL_Renderer* target, const WorldRenderer& frameView,
                                          const WorldMap& worldMap, const SDL_Rect& frame) {
    finishShadingAhead();
    shadedAhead = aheadShaded = false;
    // Only a software renderer shades its surfaces on the processor; by day with no lit surface in view, and
    // without a light target, the composite shades none.
    SDL_RendererInfo info;
    if (skipSurfaceLighting || lightTargetFailed || !target || frame.w <= 0 || frame.h <= 0 ||
        SDL_GetRendererInfo(target, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
        (sky.night <= 0.001f && !anySurfaceToShade(frameView)))
        return;
    StepLabels label;
    int tw = 0, th = 0;
    lightTargetSize(frame.w, frame.h, tw, th);
    const float zoom = static_cast<float>(tw) / static_cast<float>(frame.w) * frameView.effectiveZoom();
    const float mapMiddleX = static_cast<float>(worldMap.width) * 0.5f;
    surfaceInputs(frameView, mapMiddleX, std::ref(label));
    aheadFrame = surfaceShadeFrame(frameView, zoom, mapMiddleX);
    // The raster reaches a software renderer's light target: it paints when every mask's texels are known.
    aheadFrame.painting = masksOnProcessor();
    shadedAhead = true;
    aheadJob.start([this] {
        try {
            aheadSlices = shadeSurfaces(aheadFrame, false);
            aheadShaded = true;
        } catch (...) {
            // The composite shades them again, and meets the failure itself.
            aheadShaded = false;
        }
    });
}

void DayNightLighting::finishShadingAhead() {
    aheadJob.wait();
    lightJob.wait();
    if (lightAheadPicture)
        SDL_FreeSurface(lightAheadPicture);
    lightAheadPicture = nullptr;
}

void DayNightLighting::drawSurfaceLighting(SDL_Renderer* target, WorldRenderer& frameView, float zoom,
                                           float mapMiddleX) {
    surfaceDraws = surfacesDrawn = 0;
    // However the call ends, the raster's store keeps room only for what this frame took.
    struct Settle {
        ShadowStore& store;
        ~Settle() { store.settle(); }
    } settle{surfaceStore};
    // What was shaded ahead serves this call only, and only for the frame it was shaded for.
    finishShadingAhead();
    const bool aheadMade = std::exchange(shadedAhead, false);
    if (skipSurfaceLighting)
        return;
    StepLabels label;

    SurfaceShadeFrame shadeFrame = surfaceShadeFrame(frameView, zoom, mapMiddleX);
    const float e = shadeFrame.elevation;
    const SurfaceShading shading = shadeFrame.shading;
    // The inputs made ahead serve a frame like the one they were made for (the painting is known below).
    shadeFrame.painting = aheadFrame.painting;
    const bool inputsAhead = aheadMade && shadeFrame == aheadFrame;
    if (!inputsAhead)
        surfaceInputs(frameView, mapMiddleX, std::ref(label));
    const size_t staticCount = projectedSurfaces.size();
    const size_t surfaces = staticCount + actorFaces.size();
    const float ox = shadeFrame.originX, oy = shadeFrame.originY;
    surfaceVertices.clear();
    surfaceIndices.clear();
    surfaceBatchTexture = nullptr;
    surfaceVertices.reserve(4 * surfaces);
    surfaceIndices.reserve(6 * surfaces);

    // The OpenGL path while it has not failed and the card holds this frame's sun maps (or the sun is down);
    // else the shadow-surface module's path, which ends the call when it drew everything; else the processor.
    const char* gpuSwitch = GpuLighting::switchValue();
    const bool onCard = gpuLighting.ready(target) && !(gpuSwitch && std::strcmp(gpuSwitch, "ground") == 0) &&
                        !gpuSurfaceFailed && (e <= 0.001f || gpuSunReady);
    if (onCard) {
        gpuFaces.clear();
        gpuBatches.clear();
        gpuFaces.reserve(surfaces);
    } else if (drawCardSurfaces(target, shading, zoom, ox, oy, [&] { label.restart(); })) {
        label("surface project");
        label("surface geometry queue");
        return;
    }

    // The processor's polygons go to the lighting's raster when it reaches the target and every mask's texels.
    bool painting = false;
    if (!onCard) {
        painting = masksOnProcessor() && frameRaster.begin(target, &surfaceStore);
        frameRaster.end();
    }

    const float lampStrength = sky.night;
    shadeFrame.painting = painting;
    // The slices shaded ahead serve when the frame is still the one they were shaded for; else they are
    // shaded now.
    size_t sliceCount = 0;
    if (!onCard && inputsAhead && aheadShaded && shadeFrame == aheadFrame)
        sliceCount = aheadSlices;
    else
        sliceCount = shadeSurfaces(shadeFrame, onCard);
    if (!onCard) {
        label("surface shade");
        if (painting && frameRaster.begin(target, &surfaceStore)) {
            surfacesDrawn = paintSurfaces(frameRaster, sliceCount);
            frameRaster.end();
            surfaceDraws = surfacesDrawn > 0 ? 1 : 0;
            label("surface raster");
            return;
        }
        for (size_t n = 0; n < sliceCount; ++n) {
            const ShadedSlice& slice = shadedSlices[n];
            for (const ShadedSlice::Polygon& polygon : slice.polygons) {
                if (polygon.texture != surfaceBatchTexture) {
                    flushSurfaceBatch(target);
                    surfaceBatchTexture = polygon.texture;
                }
                const int first = static_cast<int>(surfaceVertices.size());
                surfaceVertices.insert(surfaceVertices.end(), slice.vertices.begin() + polygon.first,
                                       slice.vertices.begin() + polygon.first + polygon.count);
                for (int c = 1; c + 1 < static_cast<int>(polygon.count); ++c)
                    for (int i : {first, first + c, first + c + 1})
                        surfaceIndices.push_back(i);
                ++surfacesDrawn;
            }
        }
    }
    label("surface project");

    if (onCard) {
        // The masks are sampled with the scale mode the processor's draw gives them.
        for (const GpuLighting::SurfaceBatch& batch : gpuBatches)
            RenderScale::filterForSprites(target, batch.mask);
        const float sunStrength = e > 0.001f ? sky.sunStrength : 0.0f;
        if (!gpuLighting.drawSurfaces(target, gpuFaces, gpuBatches, zoom, ox, oy, shading.sun.x, shading.sun.y,
                                      shading.sun.z, shading.direct, shading.reference, lampStrength, sunStrength)) {
            // Drawn on the processor from now on; an atlas frame first gets the processor's sun maps.
            gpuSurfaceFailed = true;
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "[GpuLighting] surface fallback: mask bind failed");
            if (gpuAtlasBuilt && map)
                updateSun(*map, frameView);
            drawSurfaceLighting(target, frameView, zoom, mapMiddleX);
            return;
        }
        surfaceDraws = static_cast<uint32_t>(gpuBatches.size());
    }

    flushSurfaceBatch(target);
    surfaceBatchTexture = nullptr;
    label("surface geometry queue");
}

} // namespace kx1
