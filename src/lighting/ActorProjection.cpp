// The last actor step of a frame: the surface quads of the selected actor instances become screen faces
// with their world corners, turned normals, lamp light, clearance towards the viewer and depth, computed on
// the worker pool and ordered by depth with a radix sort.

#include "lighting/DayNightLighting.h"
#include "lighting/SlowPaths.h"
#include "lighting/WorkerPool.h"
#include "render/GraphicsQuality.h"
#include "worldcore/FrameProfile.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace kx1 {

namespace {

// Projects the quads of chosen actors into screen faces and leaves them in `actorFaces` in
// ascending depth order. projectActorFaces first picks actors within a face budget and gives each
// a fixed range of the output, then refreshes the ground grid and samples lamp light per actor.
// With those ready, the workers fill the faces, each writing only its own slots, so no locking is
// needed. faceDepthKey and sortFaceKeys then give the order in which the faces are copied, after
// which patches are culled and the statistics filled in.
constexpr size_t kFaceBudget = 16000;
// Both bits must be set in an owner's id for its actor to be selected while the creature shadow
// setting is below 2.
constexpr uint64_t kGateBits = (uint64_t{1} << 48) | (uint64_t{1} << 56);

// The horizontal direction towards the viewer for each of the four rotations; together with a z of
// 2 it decides whether a face is turned to the viewer.
constexpr float kViewer[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};

} // namespace

// Maps a float to an unsigned number with the same order and puts the face index below it.
// Positive values get the top bit set and negative ones are inverted whole: -2 becomes 0x3fffffff,
// -1 becomes 0x407fffff and 1 becomes 0xbf800000.
uint64_t faceDepthKey(float depth, uint32_t index) {
    if (depth == 0)
        depth = 0; // -0 sorts with +0
    uint32_t u = 0;
    std::memcpy(&u, &depth, sizeof u);
    u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    return (static_cast<uint64_t>(u) << 32) | index;
}

// Four stable passes, lowest byte first, over the upper 32 bits only. The index is never sorted
// on, but since the keys arrive in index order, faces of equal depth keep that order.
void sortFaceKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch) {
    scratch.resize(keys.size());
    for (int pass = 0; pass < 4; ++pass) {
        const int shift = 32 + 8 * pass;
        size_t counts[257] = {};
        for (uint64_t k : keys)
            ++counts[((k >> shift) & 0xff) + 1];
        // The counts were stored one slot up, so the running sum turns counts[b] into the first
        // position for byte b. For the bytes 2, 0, 2 it gives 0 for byte 0 and 1 for byte 2.
        for (int b = 0; b < 256; ++b)
            counts[b + 1] += counts[b];
        for (uint64_t k : keys)
            scratch[counts[(k >> shift) & 0xff]++] = k;
        keys.swap(scratch);
    }
}

void DayNightLighting::projectActorFaces(const WorldMap& worldMap, const WorldRenderer& frameView) {
    const auto origin = frameView.worldToScreen(0, 0, 0);
    const bool allActors = GraphicsQuality::creatureShadows() >= 2;
    actorSelection.clear();
    size_t remaining = kFaceBudget, total = 0;
    for (size_t i = 0; i < actorInstances.size(); ++i) {
        const Instance& instance = actorInstances[i];
        const size_t n = instance.model ? instance.model->quads.size() : 0;
        // An actor is taken whole or not at all, and one that is too big doesn't end the search:
        // with 100 faces remaining, an actor of 120 is passed over and a later one of 80 still
        // fits.
        if (n > remaining || !(allActors || (instance.ownerId & kGateBits) == kGateBits))
            continue;
        // Stores the actor's index with the number of its first face, so the second members never
        // decrease; the binary search below relies on that.
        actorSelection.emplace_back(i, total);
        total += n;
        remaining -= n;
    }
    // Each emplace destroys the previous scope before it starts the next, so the steps are timed
    // one after another without overlap.
    std::optional<ProfileScope> step(std::in_place, "faces ground");
    actorFaces.assign(total, Face{});
    // Has to run before any corner is projected, because heightAboveGround and the bounded march
    // read the grids it fills for this map and view.
    updateGroundHeights(worldMap, frameView);
    step.emplace("faces lamps");
    const bool slow = lightingSlowPaths();

    // By day the zeros stand and no lamp is sampled, unless the slow paths are on. One sample,
    // taken 1 above the actor's position with an upward normal, serves all its faces.
    actorLight.assign(actorSelection.size() * 3, 0.0f);
    if (sky.night > 0 || slow) {
        parallelFor(
            actorSelection.size(),
            [&](size_t a, size_t b) {
                for (size_t k = a; k < b; ++k) {
                    const Instance& instance = actorInstances[actorSelection[k].first];
                    const auto light =
                        localLightAt({instance.x, instance.y, instance.z + 1}, {0, 0, 1}, ~uint64_t{0}, false, true);
                    for (int c = 0; c < 3; ++c)
                        actorLight[k * 3 + c] = light[c];
                }
            },
            8);
    }

    step.emplace("faces corners");
    // Whether each selected instance is under water, looked up once rather than for each of its faces.
    std::vector<uint8_t> submerged(actorSelection.size(), 0);
    if (!submergedActors.empty())
        for (size_t k = 0; k < actorSelection.size(); ++k)
            submerged[k] = submergedActors.count(actorInstances[actorSelection[k].first].ownerId) ? 1 : 0;
    const int r = frameView.rotation & 3;
    const float vx = kViewer[r][0], vy = kViewer[r][1];
    const bool weakSun = sky.sunStrength < 0.02f;
    auto project = [&](size_t selected, size_t quad, Face& face) {
        const Instance& instance = actorInstances[actorSelection[selected].first];
        const LightingAssets::SurfaceQuad& q = instance.model->quads[quad];
        const float c = instance.cosA, s = instance.sinA;
        // Actors are numbered after the entries of `instances`, so one index covers both lists.
        face.instance = instances.size() + actorSelection[selected].first;
        std::copy(actorLight.begin() + static_cast<std::ptrdiff_t>(selected * 3),
                  actorLight.begin() + static_cast<std::ptrdiff_t>(selected * 3 + 3), face.localLight);
        // Turns the model's normals about the vertical axis by the instance's angle. With cosA 0
        // and sinA 1, a normal along (1, 0) becomes (0, 1); z is unchanged.
        face.normal = {c * q.normal.x - s * q.normal.y, c * q.normal.y + s * q.normal.x, q.normal.z};
        face.faceNormal = {c * q.faceNormal.x - s * q.faceNormal.y, c * q.faceNormal.y + s * q.faceNormal.x,
                           q.faceNormal.z};
        // Only the shading normal is made to point up. `faceNormal` keeps the real direction,
        // which the sun test below needs.
        if (submerged[selected])
            face.normal = {0, 0, 1};
        bool low = false;
        for (int k = 0; k < 4; ++k) {
            face.world[k] = instance.toWorld(q.corners[k]);
            face.modelHeight[k] = q.corners[k].z;
            face.clearance[k] = heightAboveGround(face.world[k]);
            low = low || face.clearance[k] <= 0.005f;
        }
        // A corner at or near the ground, or one for which the grid gave -1, sends all four
        // corners through the march, so that a face never mixes results of the two methods.
        if (low)
            for (int k = 0; k < 4; ++k)
                face.clearance[k] = actorViewClearance(*this, face.world[k], frameView);
        float depth = 0;
        for (int k = 0; k < 4; ++k) {
            const auto p = frameView.worldToScreen(face.world[k].x, face.world[k].y, face.world[k].z);
            face.screen[k][0] = p.x - origin.x;
            face.screen[k][1] = p.y - origin.y;
            // The depth is the mean over the corners, with half the world height added to each
            // corner's own depth.
            depth += (face.world[k].z * 0.5f + p.depth) * 0.25f;
        }
        face.depth = depth;
        float lo[2] = {face.screen[0][0], face.screen[0][1]}, hi[2] = {lo[0], lo[1]};
        for (int k = 1; k < 4; ++k)
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], face.screen[k][a]);
                hi[a] = std::max(hi[a], face.screen[k][a]);
            }
        face.box[0] = lo[0];
        face.box[1] = lo[1];
        face.box[2] = hi[0] - lo[0];
        face.box[3] = hi[1] - lo[1];
        const bool lit = instance.surfaceFlags[0] || (instance.surfaceFlags[1] && weakSun);
        const Point& n = face.faceNormal;
        // Keeps the sun only on faces turned to the viewer. At rotation 0 an upward normal gives 2
        // and passes, while (1, 0, 0) gives -1 and fails.
        face.sun = lit && vx * n.x + vy * n.y + 2 * n.z > 0;
    };
    if (slow) {
        parallelFor(
            actorSelection.size(),
            [&](size_t a, size_t b) {
                for (size_t k = a; k < b; ++k) {
                    const size_t first = actorSelection[k].second;
                    const size_t n = actorInstances[actorSelection[k].first].model->quads.size();
                    for (size_t q = 0; q < n; ++q)
                        project(k, q, actorFaces[first + q]);
                }
            },
            8);
    } else {
        parallelFor(
            total,
            [&](size_t a, size_t b) {
                // A count of 0 still calls the body once, with an empty chunk.
                if (a >= b)
                    return;
                // A range may begin in the middle of an actor, so the last entry starting at or
                // before `a` is looked up. With starts 0, 120 and 300 and a = 250, that is the
                // second entry and its quad 130.
                auto pair = std::upper_bound(actorSelection.begin(), actorSelection.end(), a,
                                             [](size_t face, const auto& entry) { return face < entry.second; });
                size_t k = static_cast<size_t>(pair - actorSelection.begin()) - 1;
                for (size_t f = a; f < b; ++f) {
                    // A loop rather than a single step, because an actor without quads has the
                    // same start as the next one and must be passed over.
                    while (k + 1 < actorSelection.size() && actorSelection[k + 1].second <= f)
                        ++k;
                    project(k, f - actorSelection[k].second, actorFaces[f]);
                }
            },
            256);
    }

    step.emplace("faces order");
    faceKeys.resize(actorFaces.size());
    for (size_t i = 0; i < actorFaces.size(); ++i)
        faceKeys[i] = faceDepthKey(actorFaces[i].depth, static_cast<uint32_t>(i));
    sortFaceKeys(faceKeys, faceKeyScratch);
    actorFaceScratch.resize(actorFaces.size());
    // The low half of a key is the face's old index. After the swap the ranges in `actorSelection`
    // no longer match `actorFaces`.
    for (size_t i = 0; i < faceKeys.size(); ++i)
        actorFaceScratch[i] = actorFaces[faceKeys[i] & 0xffffffffu];
    actorFaces.swap(actorFaceScratch);

    step.emplace("faces patches");
    cullPatches();
    step.reset();

    // Counts all actor instances, including those not selected, whereas the face count covers only
    // projected ones.
    statistics.actors = static_cast<uint32_t>(actorInstances.size());
    statistics.actorFaceCount = static_cast<uint32_t>(actorFaces.size());
    uint64_t bytes = actorFaces.capacity() * sizeof(Face);
    for (const auto& [key, model] : models)
        bytes += model.quads.capacity() * sizeof(LightingAssets::SurfaceQuad) + model.solid.capacity();
    for (const auto& [key, entry] : actorModels)
        bytes += entry.model.quads.capacity() * sizeof(LightingAssets::SurfaceQuad) + entry.model.solid.capacity();
    statistics.bufferTotal = bytes;
}

// Adds up reserved capacity rather than used size, plus an allowance per map node. It covers more
// than `statistics.bufferTotal`, such as the structure models, lights, patches and view grids.
uint64_t DayNightLighting::bufferBytes() const {
    auto vectorBytes = [](const auto& v) { return static_cast<uint64_t>(v.capacity()) * sizeof(v[0]); };
    constexpr uint64_t kNode = 48; // the bookkeeping of one map node
    uint64_t bytes = vectorBytes(actorFaces) + vectorBytes(actorFaceScratch) + vectorBytes(faceKeys) +
                     vectorBytes(faceKeyScratch) + vectorBytes(actorLight) + vectorBytes(actorSelection);
    auto modelBytes = [&](const LightingAssets::Model& m) {
        return vectorBytes(m.quads) + static_cast<uint64_t>(m.solid.capacity()) + kNode;
    };
    for (const auto& [key, model] : models)
        bytes += modelBytes(model);
    for (const auto& [key, model] : structureModels)
        bytes += modelBytes(model);
    for (const auto& [key, entry] : actorModels)
        bytes += modelBytes(entry.model);
    bytes += vectorBytes(lights) + vectorBytes(patches) + vectorBytes(effectLights) + vectorBytes(glowRequests) +
             vectorBytes(fieldVertices) + vectorBytes(fieldIndices) + vectorBytes(paintedFieldIndices) +
             vectorBytes(viewGround) + vectorBytes(viewReach);
    for (const auto& points : irradiance)
        bytes += vectorBytes(points);
    for (const auto& [key, mask] : patchMasks)
        bytes += vectorBytes(mask.spans) + kNode;
    for (const auto& [model, fixtures] : windowLightCache)
        bytes += vectorBytes(fixtures) + kNode;
    // The entries are held in the nodes themselves, so their number is multiplied by the entry
    // size plus the node allowance.
    bytes += static_cast<uint64_t>(projectorReach.size()) * (sizeof(ProjectorReach) + kNode);
    return bytes;
}

} // namespace kx1
