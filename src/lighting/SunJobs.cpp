// Background sun jobs: a job builds one sun map for one time and square, with the sun values of the projected
// surfaces and its cell index, from snapshots of the scene and terrain that nothing writes after publication.
// The frame takes a finished job over into a slot only when it still fits the map, the structures, the
// opacities and the time.

#include "lighting/DayNightLighting.h"
#include "lighting/WorkerPool.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace kx1 {

namespace LightingAssets {

// Makes the live layer the new baseline. The dirty list marks where the live layer differs from
// the saved one, so once the two are equal the list has to be empty.
void SunDepth::saveTerrain() {
    staticHeights = heights;
    staticIds = ids;
    dirtyRects.clear();
}

} // namespace LightingAssets

namespace {

using Point = LightingAssets::Point;

// The shift per height unit along the sun at an hour.
std::array<float, 2> sunOffset(const SkyState& sky) {
    // The floor keeps the division defined when the sun has no horizontal part; the shift is then
    // simply zero.
    const float d = std::max(std::hypot(sky.sunX, sky.sunY), 0.001f);
    // The horizontal direction is scaled to length one, then by half the shadow length: sunX 3,
    // sunY 4 and shadowLength 2 give d = 5 and a shift of (0.6, 0.8).
    return {sky.sunX / d * sky.shadowLength * 0.5f, sky.sunY / d * sky.shadowLength * 0.5f};
}

// Sign of a dot product against the shift. With a shift of (0.6, 0.8), a normal of (-1, 0, 0)
// gives 0.6 and passes, (1, 0, 0) gives -0.6 and fails. A level top gives 0.5 for any shift, and a
// face exactly edge-on gives 0 and is left out.
bool facesSun(const Point& n, const std::array<float, 2>& offset) {
    return -n.x * offset[0] - n.y * offset[1] + n.z * 0.5f > 0;
}

// Pixel density is constant until the cap; beyond it a larger square gets coarser pixels. At 16
// texels per tile an extent of 40 asks for 640 pixels, and a cap of 512 spreads 512 over the same
// 40 units.
int resolutionFor(float extent) {
    return std::min(static_cast<int>(GraphicsQuality::sunTexelsPerTile() * extent), GraphicsQuality::sunMapSize());
}

// Writes with whatever `currentId` holds, so callers set the owner first.
void addQuad(LightingAssets::SunDepth& depth, const Point (&c)[4]) {
    const float record[12] = {c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z,
                              c[2].x, c[2].y, c[2].z, c[3].x, c[3].y, c[3].z};
    depth.addTriangleRecord(record);
}

// Rotation about the vertical axis without the instance's translation, because a normal is a
// direction; z passes through unchanged.
Point turned(const DayNightLighting::Instance& instance, const Point& n) {
    return {n.x * instance.cosA - n.y * instance.sinA, n.x * instance.sinA + n.y * instance.cosA, n.z};
}

bool sameTime(double a, double b) {
    return std::fabs(a - b) <= 1e-6;
}

} // namespace

// Refreshes the three snapshots on the calling thread, then starts the job on its own thread. A
// stale snapshot is replaced by a new object and never rewritten, since a running job may still
// read the old one through its own shared pointer.
DayNightLighting::SunFuture DayNightLighting::launchSunJob(const WorldMap& worldMap, double time, float originX,
                                                           float originY, float extent) {
    if (!sunScene || sunScene->structureHash != sceneKey || sunScene->projectionGeneration != projectionGeneration) {
        auto scene = std::make_shared<SunScene>();
        scene->structureHash = sceneKey;
        scene->projectionGeneration = projectionGeneration;
        const size_t surfaces = projectedSurfaces.size();
        // Running sums that give every caster its output position before the parallel passes
        // start. Surfaces counted 1, 0, 1 yield 0, 1, 1, 2: the first writes entry 0, the third
        // entry 1, and an unchanged sum means skip. Chunks thus write separate entries without a
        // lock, in the order of a serial loop.
        std::vector<size_t> surfaceAt(surfaces + 1, 0), instanceAt(instances.size() + 1, 0);
        for (size_t a = 0; a < surfaces; ++a) {
            const size_t i = projectedSurfaces[a].instance;
            surfaceAt[a + 1] = surfaceAt[a] + (i < instances.size() && !instances[i].onGround ? 1 : 0);
        }
        for (size_t i = 0; i < instances.size(); ++i) {
            const Instance& instance = instances[i];
            // Instances that pass add all their model quads as casters; a selected one adds none
            // here, nor does one on the ground.
            const bool static_ = instance.model && !instance.onGround && !instance.selected;
            instanceAt[i + 1] = instanceAt[i] + (static_ ? instance.model->quads.size() : 0);
        }
        const size_t fromSurfaces = surfaceAt.back();
        scene->occluders.resize(fromSurfaces + instanceAt.back());
        parallelFor(
            surfaces,
            [&](size_t begin, size_t end) {
                for (size_t a = begin; a < end; ++a) {
                    if (surfaceAt[a + 1] == surfaceAt[a])
                        continue;
                    const ProjectedSurface& s = projectedSurfaces[a];
                    OccluderQuad& o = scene->occluders[surfaceAt[a]];
                    std::copy(s.corners, s.corners + 4, o.corners);
                    o.normal = s.facingNormal;
                    // Id 0 belongs to the terrain, so instance 0 casts as id 1.
                    o.owner = static_cast<uint32_t>(s.instance + 1);
                }
            },
            4096);
        parallelFor(
            instances.size(),
            [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i) {
                    if (instanceAt[i + 1] == instanceAt[i])
                        continue;
                    const Instance& instance = instances[i];
                    // Model quads follow the block of projected surfaces: with 10 surface casters
                    // and a running sum of 6, this instance starts at entry 16.
                    size_t at = fromSurfaces + instanceAt[i];
                    for (const LightingAssets::SurfaceQuad& q : instance.model->quads) {
                        OccluderQuad& o = scene->occluders[at++];
                        // Corners are stored in world space so that the job needs neither the
                        // instances nor their models.
                        for (int k = 0; k < 4; ++k)
                            o.corners[k] = instance.toWorld(q.corners[k]);
                        o.normal = turned(instance, q.faceNormal);
                        o.owner = static_cast<uint32_t>(i + 1);
                    }
                }
            },
            8);
        // The receiving side keeps one entry per projected surface, casters or not, at the same
        // index as in `projectedSurfaces`. That lets adoptSunJob hand the results back as a whole.
        scene->corners.resize(surfaces);
        scene->samplingNormals.resize(surfaces);
        scene->owners.resize(surfaces);
        scene->lit.resize(surfaces);
        scene->quads.resize(surfaces);
        parallelFor(
            surfaces,
            [&](size_t begin, size_t end) {
                for (size_t a = begin; a < end; ++a) {
                    const ProjectedSurface& s = projectedSurfaces[a];
                    std::copy(s.corners, s.corners + 4, scene->corners[a].begin());
                    scene->samplingNormals[a] = s.samplingNormal;
                    scene->owners[a] = static_cast<uint32_t>(s.instance + 1);
                    scene->lit[a] = s.lit;
                    scene->quads[a] = static_cast<uint32_t>(s.quad);
                }
            },
            4096);
        // Copied only when it runs parallel to the surfaces. Otherwise it stays empty, and
        // adoptSunJob sees the size mismatch and does not use the pose cache.
        if (surfaceSelection.size() == surfaces) {
            scene->surfaceSelection = surfaceSelection;
            scene->selectionKeys = selectionKeys;
        }
        sunScene = std::move(scene);
    }
    if (!sunGround || sunGround->receiverGeneration != receiverGeneration ||
        sunGround->positions.size() != receiverPoints.size()) {
        // Positions and normals are copied out because the frame goes on writing sun values into
        // `receiverPoints` while jobs run.
        auto ground = std::make_shared<SunGround>();
        ground->receiverGeneration = receiverGeneration;
        ground->positions.reserve(receiverPoints.size());
        ground->normals.reserve(receiverPoints.size());
        for (const ReceiverPoint& p : receiverPoints) {
            ground->positions.push_back(p.position);
            ground->normals.push_back(p.normal);
        }
        sunGround = std::move(ground);
    }
    if (!sunTerrain || sunTerrain->changeCounter != static_cast<int32_t>(worldMap.revision)) {
        auto terrain = std::make_shared<SunTerrain>();
        terrain->changeCounter = static_cast<int32_t>(worldMap.revision);
        // A flat map needs only its height; the quad list stays empty and run() fills the map in
        // one go.
        terrain->flat = worldMap.minHeight == worldMap.maxHeight;
        terrain->flatHeight = static_cast<float>(worldMap.minHeight);
        if (!terrain->flat)
            forEachTerrainTriangle(worldMap, [&](const Point(&q)[4]) {
                terrain->quads.push_back({q[0], q[1], q[2], q[3]});
            });
        sunTerrain = std::move(terrain);
    }

    auto job = std::make_shared<SunJob>();
    job->time = time;
    job->originX = originX;
    job->originY = originY;
    job->extent = extent;
    job->scene = sunScene;
    job->ground = sunGround;
    job->terrain = sunTerrain;
    // The table is indexed by caster id, so three instances need entries 0 to 3. If `sunOpacity`
    // is shorter, the copy is too, and adoptSunJob later turns the job down by its size.
    job->opacities.assign(sunOpacity.begin(), sunOpacity.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                       instances.size() + 1, sunOpacity.size())));
    // Resolution and softness are fixed at launch, so the job does not read the quality settings
    // from its own thread.
    job->resolution = resolutionFor(extent);
    job->softness = sunSoftnessAt(time);
    // The lambda holds the job alive until it has run. A future from std::async blocks in its
    // destructor until the task ends, so dropping the result would stall the caller; see
    // retireSunJobs.
    return std::async(std::launch::async, [job] {
        job->run();
        return job;
    });
}

// Works on the job's own map and the snapshots only. The order matters: terrain, casters, saving
// the static layer, then sampling, then the cell indexes, which record the generation that the
// reset gave the map.
void DayNightLighting::SunJob::run() {
    const SkyState sky = skyAtHour(time);
    const std::array<float, 2> offset = sunOffset(sky);
    depth.reset(resolution, originX, originY, extent, time, offset[0], offset[1]);
    depth.softness = softness;
    // Terrain goes in first, while `currentId` still has its initial 0, the terrain's id.
    if (terrain->flat)
        std::fill(depth.heights.begin(), depth.heights.end(), terrain->flatHeight);
    else
        for (const auto& q : terrain->quads) {
            // Both triangles share the edge between corners 0 and 2, the same diagonal
            // addTriangleRecord uses.
            depth.addTriangle(q[0], q[1], q[2]);
            depth.addTriangle(q[3], q[2], q[0]);
        }
    for (const OccluderQuad& o : scene->occluders) {
        if (!facesSun(o.normal, offset))
            continue;
        depth.currentId = o.owner;
        addQuad(depth, o.corners);
    }
    // Has to come before the sampling below, which reads the saved layer through the static-only
    // flag.
    depth.saveTerrain();
    // Points into this job, so adoptSunJob must redirect it when the map moves out.
    depth.opacity = &opacities;

    const size_t surfaces = scene->corners.size();
    // Surfaces that are not lit keep these zeros, meaning nothing blocked.
    surfaceValues.assign(surfaces, CornerValues{});
    parallelFor(
        surfaces,
        [&](size_t begin, size_t end) {
            for (size_t a = begin; a < end; ++a) {
                if (!scene->lit[a])
                    continue;
                // The horizontal part of the normal widens the bias, and the surface's own
                // instance is ignored so that it cannot shade itself.
                const Point& n = scene->samplingNormals[a];
                for (int k = 0; k < 4; ++k)
                    surfaceValues[a].value[k] =
                        depth.shadowAt(scene->corners[a][k], {n.x, n.y}, scene->owners[a], true);
            }
        },
        4096);
    const size_t points = ground->positions.size();
    receiverValues.assign(points, 0);
    parallelFor(
        points,
        [&](size_t begin, size_t end) {
            // Receivers belong to no caster, so the all-ones id ignores nothing.
            for (size_t i = begin; i < end; ++i)
                receiverValues[i] =
                    depth.shadowAt(ground->positions[i], {ground->normals[i].x, ground->normals[i].y}, ~0u, true);
        },
        4096);
    // Corners are numbered through all surfaces, four each: item 13 is corner 1 of surface 3.
    surfaceCells.rebuild(depth, scene->projectionGeneration, 4 * surfaces,
                         [&](uint32_t i) { return scene->corners[i / 4][i % 4]; });
    groundCells.rebuild(depth, ground->receiverGeneration, points, [&](uint32_t i) { return ground->positions[i]; });
}

// All tests come before the first write, so a false return leaves the slot as it was. On success
// the map and values are moved out of the job, which must not be adopted again.
bool DayNightLighting::adoptSunJob(int slot, const std::shared_ptr<SunJob>& job, double time, float originX,
                                   float originY, float extent, const WorldMap& worldMap) {
    if (!job || !sameTime(job->time, time))
        return false;
    // Exact comparison works because the job stores the floats it was launched with, without
    // recomputing them.
    if (!(job->originX == originX && job->originY == originY && job->extent == extent))
        return false;
    if (job->scene->structureHash != sceneKey || job->terrain->changeCounter != static_cast<int32_t>(worldMap.revision))
        return false;
    // The size test goes first because std::equal would otherwise read past the end of
    // `sunOpacity`.
    if (job->opacities.size() > sunOpacity.size() ||
        !std::equal(job->opacities.begin(), job->opacities.end(), sunOpacity.begin()))
        return false;
    if (job->opacities.size() != instances.size() + 1)
        return false;

    // The generation moves along with the map, so the job's cell indexes still match it.
    sunSlots[slot] = std::move(job->depth);
    sunSlots[slot].opacity = &sunOpacity;
    sunSlotsSceneKey = sunSceneKey;
    ++statistics.sunResults;
    const uint64_t generation = sunSlots[slot].generation;
    const SunScene& scene = *job->scene;
    // With an unchanged projection, index a means the same surface on both sides and everything
    // moves over whole. If neither branch applies, the values are dropped and the slot's old
    // generation no longer equals the new map's.
    if (scene.projectionGeneration == projectionGeneration && scene.corners.size() == projectedSurfaces.size()) {
        projectedSunGeneration[slot] = generation;
        projectedSun[slot] = std::move(job->surfaceValues);
        surfaceCells[slot] = std::move(job->surfaceCells);
    } else if (job->surfaceValues.size() == scene.surfaceSelection.size() &&
               job->surfaceValues.size() == scene.quads.size()) {
        // The projection changed since the launch: the values go to the instances through the pose cache.
        std::vector<ProjectionEntry*> entries(scene.selectionKeys.size(), nullptr);
        // Each pose is looked up once; one that has left the cache stays null and its values are
        // skipped below.
        for (size_t k = 0; k < scene.selectionKeys.size(); ++k) {
            const auto found = projectionCache.find(scene.selectionKeys[k]);
            if (found == projectionCache.end())
                continue;
            ProjectionEntry& entry = found->second;
            if (entry.sun[slot].size() != entry.surfaces.size())
                entry.sun[slot].resize(entry.surfaces.size());
            entry.sunGeneration[slot] = generation;
            entries[k] = &entry;
        }
        // A surface with selection 2 and quad 5 writes value 5 of the third entry. Both indexes
        // are checked since the cache may have changed after the launch.
        for (size_t a = 0; a < job->surfaceValues.size(); ++a) {
            const uint32_t k = scene.surfaceSelection[a];
            ProjectionEntry* entry = k < entries.size() ? entries[k] : nullptr;
            if (entry && scene.quads[a] < entry->sun[slot].size())
                entry->sun[slot][scene.quads[a]] = job->surfaceValues[a];
        }
        carryProjectedSun(slot);
    }
    // The receivers' values come along while the set is the one the job sampled; else the frame samples them.
    const SunGround& ground = *job->ground;
    if (ground.receiverGeneration == receiverGeneration && ground.positions.size() == receiverPoints.size() &&
        job->receiverValues.size() == receiverPoints.size()) {
        for (size_t i = 0; i < receiverPoints.size(); ++i)
            (slot == 0 ? receiverPoints[i].sun0 : receiverPoints[i].sun1) = job->receiverValues[i];
        receiverSunGeneration[slot] = generation;
        groundCells[slot] = std::move(job->groundCells);
    } else {
        // 0 is the generation of a map that was never reset, so the old receiver values do not
        // pass for this map's.
        receiverSunGeneration[slot] = 0;
    }
    return true;
}

// Outdated jobs cannot be cancelled, and overwriting their futures would wait for them. They are
// parked in the retired list instead, which leaves the pending futures invalid and free for reuse.
void DayNightLighting::retireSunJobs() {
    for (SunFuture& future : pendingSunJobs)
        if (future.valid())
            retiredSunJobs.push_back(std::move(future));
    pendingSunValid = false;
}

// Blocks until the job is done and leaves the future invalid, so a second call returns null. An
// exception from the job resurfaces in get(); it becomes null, which adoptSunJob refuses, and only
// the first failure is logged.
std::shared_ptr<DayNightLighting::SunJob> DayNightLighting::takeSunJob(SunFuture& future) {
    if (!future.valid())
        return nullptr;
    try {
        return future.get();
    } catch (const std::exception& e) {
        if (!sunFailureLogged)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "[Lighting] a sun map could not be built: %s", e.what());
        sunFailureLogged = true;
    } catch (...) {
        if (!sunFailureLogged)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "[Lighting] a sun map could not be built");
        sunFailureLogged = true;
    }
    return nullptr;
}

// Waits without collecting: the futures stay valid, and a job's exception is not thrown here.
void DayNightLighting::finishSunJobs() {
    for (SunFuture& future : pendingSunJobs)
        if (future.valid())
            future.wait();
    if (nextSunJob.valid())
        nextSunJob.wait();
    for (SunFuture& future : retiredSunJobs)
        if (future.valid())
            future.wait();
}

// The same map built at once on the calling thread from the current lists instead of snapshots. It
// fills only the map; surface values, receiver values and cell indexes are not touched.
void DayNightLighting::computeSunSlot(int slot, const WorldMap& worldMap, double time, float originX, float originY,
                                      float extent) {
    LightingAssets::SunDepth& depth = sunSlots[slot];
    const std::array<float, 2> offset = sunOffset(skyAtHour(time));
    depth.reset(resolutionFor(extent), originX, originY, extent, time, offset[0], offset[1]);
    depth.softness = sunSoftnessAt(time);
    // A slot is reused and may still hold the last caster's id, so it returns to 0 before the
    // terrain is drawn.
    depth.currentId = 0;
    depth.terrain(worldMap);
    for (const ProjectedSurface& s : projectedSurfaces) {
        if (s.instance < instances.size() && instances[s.instance].onGround)
            continue;
        if (!facesSun(s.facingNormal, offset))
            continue;
        depth.currentId = static_cast<uint32_t>(s.instance + 1);
        addQuad(depth, s.corners);
    }
    for (size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        if (!instance.model || instance.onGround || instance.selected)
            continue;
        for (const LightingAssets::SurfaceQuad& q : instance.model->quads) {
            // The normal is turned and tested before the corners, which spares four transforms for
            // every face turned away.
            const Point n = turned(instance, q.faceNormal);
            if (!facesSun(n, offset))
                continue;
            Point c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = instance.toWorld(q.corners[k]);
            depth.currentId = static_cast<uint32_t>(i + 1);
            addQuad(depth, c);
        }
    }
    depth.saveTerrain();
    depth.opacity = &sunOpacity;
}

// A weaker sun gives a wider filter: strength 1 yields 1 pixel, 0.6 yields 2, and 0 yields 3.5.
// With sun shadows off the 0 selects a single tap.
float DayNightLighting::sunSoftnessAt(double time) {
    return GraphicsQuality::sunShadows() ? (1 - skyAtHour(time).sunStrength) * 2.5f + 1 : 0.0f;
}

} // namespace kx1
