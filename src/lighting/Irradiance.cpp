// The lamp light of the night, precomputed when the lights or the lit instances change: a grid of samples on
// the ground around each lamp, the exposure of every surface quad of the budgeted instances, and the sweeping
// beams' intensities at the quads' corners without their turning cone. Both kinds are cached by content key,
// so a rebuild computes only what a changed lamp or instance touches.

#include "lighting/DayNightLighting.h"
#include "lighting/SunDepth.h"
#include "lighting/WordKey.h"
#include "lighting/WorkerPool.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Computes how strongly the lamps light the ground and the surface quads, and stores the results
// for drawing. A first key per light gathers its parameters and nearby instances; the keys of
// ground fields and instances are built from it, and results cached under those keys are copied.
// The misses are queued, computed on the worker pool, then put into the caches on the calling
// thread. The steps depend on their order: projectors and first keys, then ground fields and
// surfaces, then projected surfaces and cache trimming.
constexpr uint64_t kNoOwner = ~uint64_t{0};

bool sweeping(const DayNightLighting::Light& light) {
    return light.cone > 0 && light.sweep != 0;
}

// The radius around the model origin that the model's grid, or without solid cells its quads, reaches.
float modelRadius(const LightingAssets::Model& m) {
    // The radius is that of the farthest corner of a box around the origin, so it holds for any
    // turn about it. An origin of (-2, -1) with 8 x 8 cells of 0.5 ends at (2, 3): rx 2, ry 3,
    // radius about 3.6.
    const float ex = m.origin.x + static_cast<float>(m.nx) * m.cell.x;
    const float ey = m.origin.y + static_cast<float>(m.ny) * m.cell.y;
    float rx = std::max(std::fabs(m.origin.x), std::fabs(ex)), ry = std::max(std::fabs(m.origin.y), std::fabs(ey));
    if (m.solid.empty())
        for (const LightingAssets::SurfaceQuad& q : m.quads)
            for (const LightingAssets::Point& c : q.corners) {
                rx = std::max(rx, std::fabs(c.x));
                ry = std::max(ry, std::fabs(c.y));
            }
    return std::hypot(rx, ry);
}

} // namespace

// The results are indexed by position: irradiance by light, surfaceLight by instance and quad,
// projectorSamples by place in projectors, then instance, quad and corner. Instances outside the
// budget keep empty lists.
void DayNightLighting::buildIrradiance(const WorldMap& worldMap) {
    indexInstances();
    irradiance.clear();
    surfaceLight.clear();
    projectors.clear();
    lightBounds.clear();
    for (size_t i = 0; i < lights.size(); ++i)
        if (sweeping(lights[i]))
            projectors.push_back(i);
    projectorSamples.assign(projectors.size(), std::vector<std::vector<std::array<float, 4>>>(instances.size()));
    // Advanced before the lookups, because a cache entry stamped with the present number counts as
    // used by this build and survives the trimming at the end.
    ++irradianceGeneration;

    // A light's first key: its parameters and the models and poses of the instances its square touches.
    std::vector<uint64_t> firstKeys(lights.size());
    std::vector<size_t> shortlist;
    for (size_t l = 0; l < lights.size(); ++l) {
        const Light& light = lights[l];
        WordKey key;
        for (float v : {light.x, light.y, light.z, light.reach, light.power, light.baseDirection.x,
                        light.baseDirection.y, light.baseDirection.z, light.cone, light.sweep})
            key.addFloat(v);
        for (int c = 0; c < 3; ++c)
            key.add(light.colour[c]);
        key.add(light.ground ? 1 : 0);
        shortlist.clear();
        if (std::isfinite(light.x) && std::isfinite(light.y) && std::isfinite(light.reach)) {
            const float r = std::max(light.reach, 0.0f);
            auto cell = [&](float v) {
                // Cells are 4 units wide: x 5 with reach 10 covers -5 to 15, cells -2 to 3.
                // Clamping before the cast keeps the loops between cellLow and cellHigh however
                // large the reach.
                return static_cast<int32_t>(
                    std::clamp(std::floor(v * 0.25f), static_cast<float>(cellLow), static_cast<float>(cellHigh)));
            };
            for (int32_t cy = cell(light.y - r); cy <= cell(light.y + r); ++cy)
                for (int32_t cx = cell(light.x - r); cx <= cell(light.x + r); ++cx) {
                    const auto found = instanceCells.find(cellKey(cx, cy));
                    if (found != instanceCells.end())
                        shortlist.insert(shortlist.end(), found->second.begin(), found->second.end());
                }
            // An instance can turn up in several cells; sorting and removing duplicates lets it
            // count once, in an order that does not depend on the cells.
            std::sort(shortlist.begin(), shortlist.end());
            shortlist.erase(std::unique(shortlist.begin(), shortlist.end()), shortlist.end());
        }
        for (size_t i : shortlist) {
            const Instance& instance = instances[i];
            // Instances of the light's own owner stay out of the key, so a change to them alone
            // does not renew the light.
            if (instance.ownerId == light.ownerId)
                continue;
            key.addPointer(instance.model);
            key.add(instance.model->quads.size());
            key.addSigned(instance.model->solidCount);
            for (float v : {instance.x, instance.y, instance.z, instance.cosA, instance.sinA})
                key.addFloat(v);
        }
        firstKeys[l] = key.h;
    }

    // Ground fields: the first key and the ground under the grid; the grid follows the lamp quality.
    const float lampScale = GraphicsQuality::lampScale();
    std::vector<int> grids(lights.size());
    std::vector<uint64_t> fieldKeys(lights.size());
    std::vector<size_t> queued;
    irradiance.resize(lights.size());
    for (size_t l = 0; l < lights.size(); ++l) {
        const Light& light = lights[l];
        // The grid has n intervals and n + 1 points a side. At a lamp scale of 0.5 a lamp without
        // a cone gets n = 10, or 121 samples; at 0.25 the 5 is raised to 8.
        const int base = sweeping(light) ? 48 : light.cone > 0 ? 32 : 20;
        const int n = std::max(static_cast<int>(std::lround(lampScale * base)), 8);
        grids[l] = n;
        WordKey key;
        key.h = firstKeys[l];
        // The sampling loop below uses the same positions, so the key covers the very heights the
        // samples rest on; the two formulas must stay alike. With reach 10 and n = 20, j = 5 lies
        // at light.x - 5.
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                key.addFloat(groundHeightAt(worldMap, light.x + (2.0f * j / n - 1) * light.reach,
                                            light.y + (2.0f * i / n - 1) * light.reach));
        fieldKeys[l] = key.h;
        const auto found = lightFieldCache.find(key.h);
        if (found != lightFieldCache.end()) {
            found->second.lastUse = irradianceGeneration;
            irradiance[l] = found->second.samples;
        } else {
            queued.push_back(l);
        }
    }
    std::vector<uint32_t> litSamples(lights.size(), 0);
    parallelFor(
        queued.size(),
        [&](size_t begin, size_t end) {
            for (size_t q = begin; q < end; ++q) {
                const size_t l = queued[q];
                const Light& light = lights[l];
                const int n = grids[l];
                auto& samples = irradiance[l];
                // A lamp at no finite place lights nothing.
                if (!std::isfinite(light.x) || !std::isfinite(light.y) || !std::isfinite(light.z) ||
                    !std::isfinite(light.reach))
                    continue;
                samples.reserve(static_cast<size_t>(n + 1) * (n + 1));
                // A sweeping lamp is sampled without its cone, so the field does not depend on
                // where the beam points; a fixed cone is part of the samples.
                const bool cone = !sweeping(light);
                for (int i = 0; i <= n; ++i) {
                    const float y = light.y + (2.0f * i / n - 1) * light.reach;
                    for (int j = 0; j <= n; ++j) {
                        const float x = light.x + (2.0f * j / n - 1) * light.reach;
                        const float z = groundHeightAt(worldMap, x, y); // 0 off the map
                        if (light.reach > std::hypot(light.x - x, light.y - y) && light.z > z)
                            ++litSamples[l];
                        const float intensity = lightReaching(light, {x, y, z}, {0, 0, 1}, kNoOwner, cone);
                        // Compresses the intensity so that the colour stays within the lamp's own:
                        // intensity 1 gives k 0.632, and a channel of 200 becomes 126. attenuation
                        // keeps the uncompressed value.
                        const float k = 1 - std::exp(-intensity);
                        IrradiancePoint p;
                        p.x = x;
                        p.y = y;
                        p.z = z;
                        for (int c = 0; c < 3; ++c)
                            p.colour[c] = static_cast<uint8_t>(light.colour[c] * k);
                        p.colour[3] = 255;
                        p.attenuation = intensity;
                        samples.push_back(p);
                    }
                }
            }
        },
        1);
    // The cache is written here, after the workers are done, because inserting into the map from
    // several threads would race.
    for (size_t l : queued) {
        statistics.irradiancePoints += litSamples[l];
        LightFieldEntry& entry = lightFieldCache[fieldKeys[l]];
        entry.samples = irradiance[l];
        entry.lastUse = irradianceGeneration;
    }

    // Surfaces: the same budgeted selection as the projection.
    surfaceLight.resize(instances.size());
    struct Queued {
        size_t instance;
        uint64_t key;
    };
    std::vector<Queued> surfaces;
    for (size_t i : budgetedInstances()) {
        const Instance& instance = instances[i];
        const size_t q = instance.model->quads.size();
        WordKey key;
        key.addPointer(instance.model);
        key.add(q);
        key.addSigned(instance.model->solidCount);
        for (float v : {instance.x, instance.y, instance.z, instance.cosA, instance.sinA})
            key.addFloat(v);
        key.add(instance.ownerId);
        const float radius = modelRadius(*instance.model);
        // Height is ignored, so a light far above still counts, which costs at worst a needless
        // rebuild. A radius of 3.6 and a reach of 10 take in lights up to 13.6 away.
        for (size_t l = 0; l < lights.size(); ++l)
            if (std::hypot(lights[l].x - instance.x, lights[l].y - instance.y) <= radius + lights[l].reach)
                key.add(firstKeys[l]);
        // Sweeping lights are added whatever their distance, since a cached entry holds one set of
        // corners per projector: adding, removing or changing one renews the surfaces of the
        // budgeted instances.
        for (size_t s : projectors)
            key.add(firstKeys[s]);
        const auto found = surfaceLightCache.find(key.h);
        if (found != surfaceLightCache.end()) {
            found->second.lastUse = irradianceGeneration;
            surfaceLight[i] = found->second.quads;
            if (found->second.sweep.size() == projectors.size())
                for (size_t s = 0; s < projectors.size(); ++s)
                    projectorSamples[s][i] = found->second.sweep[s];
        } else {
            surfaces.push_back({i, key.h});
        }
    }
    // A worker writes only the lists of its own instances, so an instance must not be queued
    // twice.
    parallelFor(
        surfaces.size(),
        [&](size_t begin, size_t end) {
            for (size_t n = begin; n < end; ++n) {
                const size_t i = surfaces[n].instance;
                const Instance& instance = instances[i];
                const auto& quads = instance.model->quads;
                auto& rgb = surfaceLight[i];
                rgb.reserve(quads.size());
                for (size_t s = 0; s < projectors.size(); ++s)
                    projectorSamples[s][i].reserve(quads.size());
                for (const LightingAssets::SurfaceQuad& quad : quads) {
                    Point mean;
                    for (const Point& c : quad.corners) {
                        mean.x += c.x / 4;
                        mean.y += c.y / 4;
                        mean.z += c.z / 4;
                    }
                    const Point p = instance.toWorld(mean);
                    // Only the turn about z applies to a direction, not the instance's position:
                    // cosA 0 and sinA 1 turn (1, 0, 0) into (0, 1, 0).
                    const Point normal{quad.normal.x * instance.cosA - quad.normal.y * instance.sinA,
                                       quad.normal.x * instance.sinA + quad.normal.y * instance.cosA, quad.normal.z};
                    // The lamps only: effect lights come and go without a key and are added when drawing.
                    rgb.push_back(lampLightAt(p, normal, instance.ownerId));
                    for (size_t s = 0; s < projectors.size(); ++s) {
                        // A beam gets four values per quad where the lamps get one at the mean.
                        // The false passed below leaves out the cone, so the values stay valid
                        // while the beam turns.
                        std::array<float, 4> corners{};
                        for (int k = 0; k < 4; ++k)
                            corners[k] = lightReaching(lights[projectors[s]], instance.toWorld(quad.corners[k]), normal,
                                                       instance.ownerId, false);
                        projectorSamples[s][i].push_back(corners);
                    }
                }
            }
        },
        1);
    for (const Queued& q : surfaces) {
        SurfaceLightEntry& entry = surfaceLightCache[q.key];
        entry.quads = surfaceLight[q.instance];
        entry.sweep.resize(projectors.size());
        for (size_t s = 0; s < projectors.size(); ++s)
            entry.sweep[s] = projectorSamples[s][q.instance];
        entry.lastUse = irradianceGeneration;
    }

    // The projected surfaces carry the lamp light of the build they were projected after; a build under an
    // unchanged projection renews it there too.
    for (ProjectedSurface& surface : projectedSurfaces) {
        const size_t i = surface.instance;
        // Surfaces of an instance outside the budget find no list entry, and get 0 rather than the
        // light of an earlier build.
        const bool known = i < surfaceLight.size() && surface.quad < surfaceLight[i].size();
        for (int c = 0; c < 3; ++c)
            surface.lampLight[c] = known ? surfaceLight[i][surface.quad][c] : 0.0f;
    }

    // Old entries stay until the limit is passed, so going back to earlier lights finds them
    // again. 10 lights allow 256 entries, 100 lights 400; beyond that, only those used by this
    // build are kept.
    if (lightFieldCache.size() > std::max<size_t>(256, 4 * lights.size()))
        std::erase_if(lightFieldCache, [&](const auto& e) { return e.second.lastUse != irradianceGeneration; });
    if (surfaceLightCache.size() > std::max<size_t>(1024, 3 * instances.size()))
        std::erase_if(surfaceLightCache, [&](const auto& e) { return e.second.lastUse != irradianceGeneration; });
}

} // namespace kx1
