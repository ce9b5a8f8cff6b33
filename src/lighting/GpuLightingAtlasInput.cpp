// What the card's sun atlas pass needs of the frame: the caster triangles (terrain, projected surfaces and the
// model quads of the instances outside the projection budget, as the processor maps have them), the actor faces,
// the two slot headers and the flat terrain height.

#include "lighting/DayNightLighting.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kx1 {

namespace {

using Point = LightingAssets::Point;

constexpr uint64_t kGroundActor = uint64_t{1} << 54, kOtherActor = uint64_t{1} << 55;

bool switchIs(const char* value) {
    const char* set = GpuLighting::switchValue();
    return set && std::strcmp(set, value) == 0;
}

} // namespace

bool DayNightLighting::buildGpuSunAtlas(const WorldMap& worldMap, const WorldRenderer& frameView, double t0) {
    // Once the card's surfaces have failed, the surfaces sample the processor's maps: they are built here.
    if (!switchIs("atlas") || gpuSurfaceFailed || !gpuLighting.ready(renderer))
        return false;

    if (casterSceneHash != sceneKey || casterProjection != projectionGeneration ||
        casterRotation != frameView.rotation || casterGeneration == 0) {
        casterSceneHash = sceneKey;
        casterProjection = projectionGeneration;
        casterRotation = frameView.rotation;
        ++casterGeneration;
        casterTriangles.clear();
        forEachTerrainTriangle(worldMap, [&](const Point(&q)[4]) {
            GpuLighting::addQuadTriangles(casterTriangles, q, Point{0, 0, 0}, 0);
        });
        for (const ProjectedSurface& s : projectedSurfaces) {
            if (s.instance < instances.size() && instances[s.instance].onGround)
                continue;
            GpuLighting::addQuadTriangles(casterTriangles, s.corners, s.facingNormal,
                                          static_cast<uint32_t>(s.instance + 1));
        }
        // The instances outside the budget cast through their whole model, as on the processor.
        for (size_t i = 0; i < instances.size(); ++i) {
            const Instance& instance = instances[i];
            if (!instance.model || instance.onGround || instance.selected)
                continue;
            for (const LightingAssets::SurfaceQuad& q : instance.model->quads) {
                Point c[4];
                for (int k = 0; k < 4; ++k)
                    c[k] = instance.toWorld(q.corners[k]);
                const Point& n = q.faceNormal;
                GpuLighting::addQuadTriangles(
                    casterTriangles, c,
                    {n.x * instance.cosA - n.y * instance.sinA, n.x * instance.sinA + n.y * instance.cosA, n.z},
                    static_cast<uint32_t>(i + 1));
            }
        }
    }

    // Actor faces; those of actors standing on the ground are left out, as the processor maps leave them (their
    // sprite shadows stand in).
    actorTriangles.clear();
    for (const Face& face : actorFaces) {
        if (face.instance >= instances.size()) {
            const size_t a = face.instance - instances.size();
            if (a < actorInstances.size()) {
                const Instance& actor = actorInstances[a];
                if (actor.art && (actor.ownerId & kGroundActor) && !(actor.ownerId & kOtherActor) &&
                    groundHeightAt(worldMap, actor.x, actor.y + 0.5f) >= actor.z)
                    continue;
            }
        }
        GpuLighting::addQuadTriangles(actorTriangles, face.world, face.faceNormal,
                                      static_cast<uint32_t>(face.instance + 1));
    }

    // Headers only: the maps stay unallocated.
    LightingAssets::SunDepth headers[2];
    for (int s = 0; s < 2; ++s) {
        const double ts = t0 + s * 0.02;
        const SkyState at = skyAtHour(ts);
        const float d = std::max(std::hypot(at.sunX, at.sunY), 0.001f);
        LightingAssets::SunDepth& h = headers[s];
        h.resolution =
            std::min(static_cast<int>(GraphicsQuality::sunTexelsPerTile() * sunExtent), GraphicsQuality::sunMapSize());
        h.originX = sunOrigin[0];
        h.originY = sunOrigin[1];
        h.extent = sunExtent;
        h.hour = ts;
        h.shiftX = at.sunX / d * at.shadowLength * 0.5f;
        h.shiftY = at.sunY / d * at.shadowLength * 0.5f;
        h.softness = sunSoftnessAt(ts);
        h.opacity = &sunOpacity;
    }
    const float flat = worldMap.minHeight == worldMap.maxHeight ? static_cast<float>(worldMap.minHeight)
                                                                : -std::numeric_limits<float>::infinity();
    gpuAtlasBuilt = gpuLighting.buildSunAtlas(renderer, headers[0], headers[1], sunBlend, sky.sunStrength,
                                              casterTriangles, actorTriangles, casterGeneration, flat);
    if (gpuAtlasBuilt)
        gpuSunReady = true;
    return gpuAtlasBuilt;
}

void DayNightLighting::uploadSunSlots() {
    gpuSunReady = gpuLighting.uploadDepth(renderer, sunSlots[0], sunSlots[1], sunBlend, sky.sunStrength);
}

} // namespace kx1
