// The per-frame sun step: chooses the square of the map the two sun slots cover, follows the hour by swapping
// the slots and taking over the look-ahead job, builds a slot on the frame only when no job fits, draws the
// actors into both maps and remakes the surfaces' sun values of a slot whose map changed.

#include "lighting/DayNightLighting.h"
#include "lighting/WorkerPool.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace kx1 {

namespace {

// An empty future counts as ready, so readiness alone does not show that a job exists. The zero
// wait only polls and does not hold up the frame.
bool ready(const DayNightLighting::SunFuture& future) {
    return !future.valid() || future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The hour has a tolerance because t0 and sums such as t0 + 0.02 can round differently. The origin
// and extent must match exactly. A resolution of 0 marks an empty slot, which is current for
// nothing.
bool currentFor(const LightingAssets::SunDepth& depth, double time, float originX, float originY, float extent) {
    return depth.resolution != 0 && std::fabs(depth.hour - time) <= 1e-6 && depth.originX == originX &&
           depth.originY == originY && depth.extent == extent;
}

// Bits of an actor's ownerId, read by standsOnGround below.
constexpr uint64_t kGroundActor = uint64_t{1} << 54, kOtherActor = uint64_t{1} << 55;

} // namespace

// Samples the map at the four corners under the id instance + 1, the numbering that sunOpacity and
// currentId share; id 0 belongs to no instance.
DayNightLighting::CornerValues DayNightLighting::staticSunAt(const LightingAssets::SunDepth& depth,
                                                             const ProjectedSurface& surface) {
    CornerValues values;
    const std::array<float, 2> spread{surface.samplingNormal.x, surface.samplingNormal.y};
    for (int k = 0; k < 4; ++k)
        values.value[k] = depth.shadowAt(surface.corners[k], spread, static_cast<uint32_t>(surface.instance + 1), true);
    return values;
}

// Settles the square first, then the hour of each slot, then the static values, and draws the
// actors last. Later steps rely on that order. drawSurfaceLighting calls it again when the card
// fails after an atlas frame.
void DayNightLighting::updateSun(const WorldMap& worldMap, const WorldRenderer& renderer) {
    // Cleared ahead of the early returns, so a frame that makes no card maps does not pass for one
    // that did.
    gpuSunReady = gpuAtlasBuilt = false;
    ++sunVersion;
    if (sky.sunElevation <= 0.001f)
        return;
    // Instances outside the surface budget have no projected surfaces but still cast into the sun maps.
    const bool unbudgetedCasters = std::any_of(instances.begin(), instances.end(), [](const Instance& instance) {
        return instance.model && !instance.onGround && !instance.selected && !instance.model->quads.empty();
    });
    // With flat terrain and nothing to cast, both slots are emptied and the rest is skipped.
    if (projectedSurfaces.empty() && actorFaces.empty() && !unbudgetedCasters &&
        worldMap.minHeight == worldMap.maxHeight) {
        sunSlots[0].resolution = sunSlots[1].resolution = 0;
        return;
    }

    // The square: the view and a margin, snapped to 16 tiles.
    const float w = viewWidth, h = viewHeight;
    const WorldRenderer::Point centre = renderer.screenToWorld(w / 2, h / 2, 0);
    const float cx = centre.x, cy = centre.y;
    // A 1920 by 1080 view gives 33.75 + 30 + 64 = 127.75, rounded up to 128 tiles. Then tol is 24
    // and reuse is 28.125, the distances the view's centre may lie from the square's middle before
    // the choices below change.
    const float extent = std::max(32 * std::ceil((h / 32 + w / 64 + 64) / 32), 96.0f);
    const float tol = extent / 4 - 8;
    const float reuse = std::max((extent - (w / 64 + h / 32)) / 2 - 4, tol);
    // Rounding down leaves the square's middle less than 16 tiles from the view's centre on each
    // axis. The smallest tol is 16, at extent 96, so a fresh square is within tol. With extent 128
    // and cx 100 the origin is 96 - 64 = 32.
    const float snapped[2] = {std::floor(cx / 16) * 16 - extent / 2, std::floor(cy / 16) * 16 - extent / 2};
    auto within = [&](float d, const float* origin) {
        return std::fabs(cx - (origin[0] + extent / 2)) <= d && std::fabs(cy - (origin[1] + extent / 2)) <= d;
    };
    // The slots hold the steps on either side of the hour: at 12.05 they are 12.04 and 12.06, and
    // sunBlend becomes 0.5.
    const double t0 = std::floor(hour / 0.02) * 0.02;

    // Jobs no longer wanted stay here until they finish, and their results are then dropped.
    std::erase_if(retiredSunJobs, [&](SunFuture& future) {
        if (!ready(future))
            return false;
        takeSunJob(future);
        return true;
    });

    // Three steps are started, not two, because the hour may pass into the next step before the
    // maps are adopted; the pair then needed is t0 + 0.02 and t0 + 0.04.
    auto launchPending = [&](const float* origin) {
        pendingSunOrigin[0] = origin[0];
        pendingSunOrigin[1] = origin[1];
        pendingSunExtent = extent;
        pendingSunValid = true;
        for (int i = 0; i < 3; ++i)
            pendingSunJobs[i] = launchSunJob(worldMap, t0 + i * 0.02, origin[0], origin[1], extent);
    };

    const bool pendingReady = std::all_of(pendingSunJobs.begin(), pendingSunJobs.end(), ready);
    // Maps worked out ahead for where the view now rests are taken up once ready, even while the current ones
    // still cover the view: a view that stops part way would otherwise hold both sets for as long as it rests.
    const bool restingOnPending = pendingSunValid && pendingReady && pendingSunExtent == extent &&
                                  within(tol / 2, pendingSunOrigin) && !within(tol / 2, sunOrigin);
    bool adoptPending = false;
    float chosen[2] = {sunOrigin[0], sunOrigin[1]};
    // Four cases, nearest first: keep the square; move to the pending one when it is ready or the
    // current one is outgrown; keep the square a little longer while a pending one is worked out;
    // or jump to the snapped square. With extent 128, a centre 20 tiles off normally keeps the
    // square, 26 starts or awaits a pending one, and 30 must move.
    if (sunExtent == extent && within(tol, sunOrigin) && !restingOnPending) {
        if (pendingSunValid && within(tol / 2, sunOrigin))
            retireSunJobs();
    } else if (pendingSunValid && sunExtent == extent && pendingSunExtent == extent && within(tol, pendingSunOrigin) &&
               (pendingReady || !within(reuse, sunOrigin))) {
        chosen[0] = pendingSunOrigin[0];
        chosen[1] = pendingSunOrigin[1];
        adoptPending = true;
    } else if (sunExtent == extent && within(reuse, sunOrigin) && sceneKey == structureHashSeen) {
        // A pending square that still suits the view is left to finish, since restarting it on
        // each frame of a scroll would never deliver it.
        if (!(pendingSunValid && within(tol, pendingSunOrigin))) {
            retireSunJobs();
            launchPending(snapped);
        }
    } else {
        chosen[0] = snapped[0];
        chosen[1] = snapped[1];
        retireSunJobs();
    }
    sunOrigin[0] = chosen[0];
    sunOrigin[1] = chosen[1];
    sunExtent = extent;
    sunBlend = static_cast<float>((hour - t0) / 0.02);
    // On success the card holds the maps and the processor's slots are left as they are. The
    // square and the blend are set above because both paths use them.
    if (buildGpuSunAtlas(worldMap, renderer, t0))
        return;

    const uint64_t previousHash = structureHashSeen;
    structureHashSeen = sceneKey;
    const bool structureChanged = previousHash != sceneKey;
    std::shared_ptr<SunJob> taken[3];
    // Jobs started for the former scene hold its casters, so none is adopted and both slots are
    // built anew.
    if (structureChanged) {
        retireSunJobs();
        adoptPending = false;
    } else {
        if (adoptPending) {
            for (int i = 0; i < 3; ++i)
                taken[i] = takeSunJob(pendingSunJobs[i]);
            pendingSunValid = false;
        }
        // When the hour passes from 12.059 to 12.061, slot 1 already holds 12.06 and becomes slot
        // 0. Whatever is kept per slot must swap with it, or cached values would be blended from
        // the wrong map.
        if (currentFor(sunSlots[1], t0, sunOrigin[0], sunOrigin[1], extent)) {
            std::swap(sunSlots[0], sunSlots[1]);
            std::swap(projectedSunGeneration[0], projectedSunGeneration[1]);
            std::swap(projectedSun[0], projectedSun[1]);
            std::swap(receiverSunGeneration[0], receiverSunGeneration[1]);
            for (ReceiverPoint& p : receiverPoints)
                std::swap(p.sun0, p.sun1);
            std::swap(groundCells[0], groundCells[1]);
            std::swap(surfaceCells[0], surfaceCells[1]);
        }
    }

    // Entry 0 stands for no instance and actors keep 1, so only the statics' opacities are copied,
    // each shifted by one to match its id.
    sunOpacity.assign(instances.size() + actorInstances.size() + 1, 1.0f);
    for (size_t i = 0; i < instances.size(); ++i)
        sunOpacity[i + 1] = instances[i].opacity;

    bool build[2] = {false, false};
    for (int s = 0; s < 2; ++s) {
        const double ts = t0 + s * 0.02;
        sunSlots[s].opacity = &sunOpacity;
        if (structureChanged) {
            build[s] = true;
            continue;
        }
        if (currentFor(sunSlots[s], ts, sunOrigin[0], sunOrigin[1], extent))
            continue;
        bool filled = false;
        if (adoptPending)
            for (const auto& job : taken)
                if (!filled && job && std::fabs(job->time - ts) < 1e-6)
                    filled = adoptSunJob(s, job, ts, sunOrigin[0], sunOrigin[1], extent, worldMap);
        // The look-ahead job is used up by the first slot that lacks a map, whether or not it
        // fits; a slot left unfilled is built on this frame.
        if (!filled && nextSunJob.valid()) {
            const std::shared_ptr<SunJob> job = takeSunJob(nextSunJob);
            filled = adoptSunJob(s, job, ts, sunOrigin[0], sunOrigin[1], extent, worldMap);
        }
        build[s] = !filled;
    }

    // A slot whose build fails stays empty: the frame is drawn without its shadows.
    auto failed = [&](int s, const char* what) {
        sunSlots[s].resolution = 0;
        if (!sunFailureLogged)
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "[Lighting] a sun map could not be built: %s", what);
        sunFailureLogged = true;
    };
    auto buildHere = [&](int s) {
        try {
            computeSunSlot(s, worldMap, t0 + s * 0.02, sunOrigin[0], sunOrigin[1], extent);
        } catch (const std::exception& e) {
            failed(s, e.what());
        }
    };
    if (build[0] && build[1]) {
        GraphicsQuality::sunMapSize(); // the settings are loaded here, before the task reads them
        // Slot 1 on a task of its own beside the frame; both only read the live state.
        std::future<void> task = std::async(std::launch::async, [this, &worldMap, t0, extent] {
            computeSunSlot(1, worldMap, t0 + 0.02, sunOrigin[0], sunOrigin[1], extent);
        });
        buildHere(0);
        try {
            // Waits for slot 1 before anything below reads it, and rethrows here what the task
            // threw.
            task.get();
        } catch (const std::exception& e) {
            failed(1, e.what());
        }
    } else {
        for (int s = 0; s < 2; ++s)
            if (build[s])
                buildHere(s);
    }
    for (int s = 0; s < 2; ++s)
        if (build[s]) {
            ++statistics.sunResults;
            sunSlotsSceneKey = sunSceneKey;
        }

    // This runs before the actors are drawn, so the cached values hold static casters only. The
    // surface shading samples the maps directly for corners marked in nearCorners. A slot whose
    // generation is unchanged keeps its values, even after a swap.
    for (int s = 0; s < 2; ++s) {
        const LightingAssets::SunDepth& depth = sunSlots[s];
        if (projectedSunGeneration[s] == depth.generation)
            continue;
        projectedSunGeneration[s] = depth.generation;
        auto& values = projectedSun[s];
        values.resize(projectedSurfaces.size());
        parallelFor(
            projectedSurfaces.size(),
            [&](size_t begin, size_t end) {
                for (size_t a = begin; a < end; ++a)
                    if (projectedSurfaces[a].lit)
                        values[a] = staticSunAt(depth, projectedSurfaces[a]);
            },
            4096);
    }

    // Actors, every frame: their old rectangles get the terrain back, then their boxes are recorded and the faces
    // of those not standing on the ground are drawn in.
    auto standsOnGround = [&](const Instance& actor) {
        // An actor level with the terrain or below it is left out of the maps; one raised above
        // it, as on an upper floor, is drawn.
        return actor.art && (actor.ownerId & kGroundActor) && !(actor.ownerId & kOtherActor) &&
               groundHeightAt(worldMap, actor.x, actor.y + 0.5f) >= actor.z;
    };
    std::vector<uint8_t>& skipped = actorSkipScratch;
    skipped.assign(actorInstances.size(), 0);
    for (size_t k = 0; k < actorInstances.size(); ++k)
        skipped[k] = standsOnGround(actorInstances[k]) ? 1 : 0;
    for (LightingAssets::SunDepth& depth : sunSlots) {
        // Must precede this frame's boxes and faces, or the actors' previous shadows would remain
        // in the map.
        depth.restoreTerrain();
        if (depth.resolution == 0)
            continue;
        for (size_t k = 0; k < actorInstances.size(); ++k) {
            const Instance& actor = actorInstances[k];
            if (!actor.model || skipped[k])
                continue;
            const LightingAssets::Model& m = *actor.model;
            Point lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
            // The bits of c choose the box's corners: c = 5 takes the far x, near y and far z. All
            // eight are needed because toWorld may turn the box.
            for (int c = 0; c < 8; ++c) {
                const Point p = actor.toWorld({m.origin.x + ((c & 1) ? m.nx * m.cell.x : 0),
                                               m.origin.y + ((c & 2) ? m.ny * m.cell.y : 0),
                                               m.origin.z + ((c & 4) ? m.nz * m.cell.z : 0)});
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            depth.boxRect(lo, hi);
        }
        for (const Face& face : actorFaces) {
            const Point& n = face.faceNormal;
            // Keeps faces turned towards the sun: an upward normal gives 0.5 and is drawn, a
            // downward one gives -0.5 and is not. With shiftX 0.3 a side facing +x gives -0.3 and
            // is skipped.
            if (-n.x * depth.shiftX - n.y * depth.shiftY + n.z * 0.5f <= 0)
                continue;
            // Instance numbers run through the statics and then the actors: with 200 statics, 203
            // is actor 3.
            if (face.instance >= instances.size()) {
                const size_t k = face.instance - instances.size();
                if (k >= actorInstances.size() || skipped[k])
                    continue;
            }
            depth.currentId = static_cast<uint32_t>(face.instance + 1);
            depth.addTriangle(face.world[0], face.world[1], face.world[2]);
            depth.addTriangle(face.world[0], face.world[2], face.world[3]);
        }
        depth.currentId = 0;
    }

    // After a move to the pending square, a job still waiting here was started for the old one.
    if (adoptPending && nextSunJob.valid())
        retiredSunJobs.push_back(std::move(nextSunJob));
    // Works out the step after slot 1, which the swap above will need once the hour moves on.
    if (!nextSunJob.valid())
        nextSunJob = launchSunJob(worldMap, t0 + 0.04, sunOrigin[0], sunOrigin[1], extent);
    const bool snappedMoved = snapped[0] != sunOrigin[0] || snapped[1] != sunOrigin[1];
    // A pending square the view has left is dropped only if a new start would choose a different
    // one.
    if (pendingSunValid && !within(tol / 2, pendingSunOrigin) &&
        (snapped[0] != pendingSunOrigin[0] || snapped[1] != pendingSunOrigin[1]))
        retireSunJobs();
    // Work starts at half of tol, 12 tiles for extent 128, so the maps have time to finish before
    // the square is given up. The snappedMoved test avoids jobs for the square already in use.
    if (!pendingSunValid && !structureChanged && !within(tol / 2, sunOrigin) && snappedMoved)
        launchPending(snapped);
    // Comes last so that the uploaded maps include the actors.
    uploadSunSlots();
}

} // namespace kx1
