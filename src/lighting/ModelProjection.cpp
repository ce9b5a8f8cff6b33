// The surface quads of the budgeted model instances projected for the view: screen and world corners, normals,
// a depth key, per-corner terrain clearance and a lit flag, in drawing order. Projections are cached per
// instance pose and view, so a frame re-projects only what moved; the sun values of a surface survive a
// re-projection through the cache.

#include "lighting/DayNightLighting.h"
#include "lighting/WordKey.h"
#include "lighting/WorkerPool.h"
#include "render/GraphicsQuality.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kx1 {

namespace {

// A float's bits mapped so that unsigned order is numeric order; -0 as +0.
uint32_t orderOf(float d) {
    // Without this step -0 would map to 0x7FFFFFFF and +0 to 0x80000000, so two equal depths would
    // sort apart and lose their tie order.
    if (d == 0)
        d = 0;
    uint32_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    // Negative values have all bits inverted, so a larger magnitude gives a smaller key; the
    // others only gain the top bit. For example -1 (0xBF800000) becomes 0x407FFFFF and 1
    // (0x3F800000) becomes 0xBF800000, which keeps -1 below 1.
    return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

// Keys and comparisons use the exact bits, so the smallest change of a value counts as a change.
uint32_t floatBits(float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

// Takes instances greedily in index order and returns their indices ascending. One that does not
// fit is skipped whole, yet later smaller ones may still get in: with 100 quads to spend and
// instances of 60, 50 and 30, the first and third are taken.
std::vector<size_t> DayNightLighting::budgetedInstances() const {
    size_t budget = static_cast<size_t>(std::min(GraphicsQuality::shadowRange(), 80000));
    std::vector<size_t> selection;
    for (size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        if (!instance.selected || !instance.model)
            continue;
        const size_t q = instance.model->quads.size();
        if (q > budget)
            continue;
        budget -= q;
        selection.push_back(i);
    }
    return selection;
}

// Runs in stages: store the old sun values, look up or project each selected instance, sort all
// surfaces by depth, then refill the per-surface arrays. These arrays share one index, the drawing
// position, so they must be resized and reordered together.
void DayNightLighting::projectModels(const WorldRenderer& renderer) {
    const int rotation = renderer.rotation;
    const float heightScale = renderer.heightScale();
    const bool dark = sky.sunStrength < 0.02f;
    // The view key: the clearances follow the terrain, so a map edit re-projects as a turn of the view does.
    WordKey view;
    view.addSigned(rotation);
    view.add(floatBits(heightScale));
    view.add(map ? map->revision : 0);
    // Darkness belongs to the key because the cached lit flags depend on it for instances that
    // have only the second surface flag.
    view.add(dark ? 1 : 0);
    if (projectedOnce && sunSceneKey == projectedSignature && rotation == projectedRotation &&
        floatBits(heightScale) == floatBits(projectedHeightScale) && view.h == projectedViewKey) {
        statistics.projectedSurfaces = static_cast<uint32_t>(projectedSurfaces.size());
        return;
    }

    // This must come before anything is cleared: it reads the old surfaces and their sun values,
    // and writes through pointers into the cache entries.
    keepProjectedSun();
    projectedOnce = true;
    projectedSignature = sunSceneKey;
    projectedRotation = rotation;
    projectedHeightScale = heightScale;
    projectedViewKey = view.h;
    projectedSurfaces.clear();
    // Generation 0 means that a slot holds no sun values for the current surfaces;
    // carryProjectedSun() sets it again once they are filled.
    projectedSunGeneration[0] = projectedSunGeneration[1] = 0;
    ++projectionGeneration;

    const WorldRenderer::Screen origin = renderer.worldToScreen(0, 0, 0);
    const std::vector<size_t> selection = budgetedInstances();
    // A running sum turns quad counts into start positions, with unselected instances counting 0.
    // If instances 0 and 2 of three are selected with 3 and 2 quads, the offsets become 0, 3, 3,
    // 5, and the last one is the total.
    std::vector<size_t> offset(instances.size() + 1, 0);
    for (size_t i : selection)
        offset[i + 1] = instances[i].model->quads.size();
    for (size_t i = 0; i < instances.size(); ++i)
        offset[i + 1] += offset[i];

    // Entries hold screen corners, clearances and lit flags of one view only, so another view
    // empties the whole cache, including the sun values just stored in it. The old entry pointers
    // dangle from here until the selection loop replaces them.
    if (view.h != projectionViewKey) {
        projectionCache.clear();
        projectionViewKey = view.h;
    }
    ++projectionUse;

    selectionKeys.resize(selection.size());
    selectionEntries.resize(selection.size());
    std::vector<size_t> queued;
    for (size_t s = 0; s < selection.size(); ++s) {
        const Instance& instance = instances[selection[s]];
        // The key covers what the projection takes from the instance itself: model, pose and
        // flags, plus its owner. The instance's index is left out, as it may differ the next time
        // the entry is used.
        WordKey key;
        key.add(instance.ownerId);
        key.addPointer(instance.model);
        for (float v : {instance.x, instance.y, instance.z, instance.cosA, instance.sinA})
            key.add(floatBits(v));
        key.add(instance.surfaceFlags[0]);
        key.add(instance.surfaceFlags[1]);
        const auto [it, inserted] = projectionCache.try_emplace(key.h);
        ProjectionEntry& entry = it->second;
        entry.lastUse = projectionUse;
        selectionKeys[s] = key.h;
        // The pointer is held while further keys are inserted, so the cache's container must not
        // move its elements when it grows.
        selectionEntries[s] = &entry;
        // A new entry has no surfaces yet, and one whose count differs from the model's quads
        // cannot be indexed by quad, so both are projected again.
        if (inserted || entry.surfaces.size() != instance.model->quads.size())
            queued.push_back(s);
    }

    const float clearanceScale = renderer.heightScale() / static_cast<float>(std::max(renderer.tileHeight, 1));
    const WorldMap* worldMap = map;
    // Done once before the workers start, and skipped when each selected instance was found in the
    // cache.
    if (worldMap && !queued.empty())
        updateGroundHeights(*worldMap, renderer);
    parallelFor(
        queued.size(),
        [&](size_t begin, size_t end) {
            // Signs of the normal's y and x parts for the four view rotations, used by the lit
            // test below.
            static constexpr float A[4] = {1, -1, -1, 1}, B[4] = {-1, -1, 1, 1};
            for (size_t n = begin; n < end; ++n) {
                const size_t s = queued[n];
                const Instance& instance = instances[selection[s]];
                ProjectionEntry& entry = *selectionEntries[s];
                const auto& quads = instance.model->quads;
                entry.surfaces.assign(quads.size(), ProjectedSurface{});
                // The first flag makes the instance's surfaces eligible at any hour, the second
                // only in the dark.
                const bool litView = instance.surfaceFlags[0] || (instance.surfaceFlags[1] && dark);
                for (size_t j = 0; j < quads.size(); ++j) {
                    const LightingAssets::SurfaceQuad& quad = quads[j];
                    ProjectedSurface& out = entry.surfaces[j];
                    float depth = 0;
                    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
                    for (int k = 0; k < 4; ++k) {
                        const Point w = instance.toWorld(quad.corners[k]);
                        out.corners[k] = w;
                        // This is the height within the model, before the instance's own z is
                        // applied.
                        out.heights[k] = quad.corners[k].z;
                        const WorldRenderer::Screen p = renderer.worldToScreen(w.x, w.y, w.z);
                        // Corners are stored relative to the projected world origin, so a shift
                        // that moves both equally leaves the cached values usable.
                        out.screen[k][0] = p.x - origin.x;
                        out.screen[k][1] = p.y - origin.y;
                        depth += w.z * 0.5f + p.depth;
                        lo[0] = std::min(lo[0], out.screen[k][0]);
                        lo[1] = std::min(lo[1], out.screen[k][1]);
                        hi[0] = std::max(hi[0], out.screen[k][0]);
                        hi[1] = std::max(hi[1], out.screen[k][1]);
                        out.clearance[k] =
                            worldMap ? boundedViewClearance(*this, *worldMap, rotation, clearanceScale, w) : 1;
                    }
                    out.depth = depth / 4;
                    // Normals are only turned about the vertical axis, never moved: with cosA 0
                    // and sinA 1, (1, 0, 0) becomes (0, 1, 0).
                    auto turn = [&](const Point& v) {
                        return Point{v.x * instance.cosA - v.y * instance.sinA,
                                     v.x * instance.sinA + v.y * instance.cosA, v.z};
                    };
                    out.samplingNormal = turn(quad.normal);
                    out.facingNormal = turn(quad.faceNormal);
                    // Sorting scatters an instance's surfaces, so each keeps its quad number; the
                    // sun values are stored and found again by it.
                    out.quad = j;
                    out.bounds[0] = lo[0];
                    out.bounds[1] = lo[1];
                    out.bounds[2] = hi[0] - lo[0];
                    out.bounds[3] = hi[1] - lo[1];
                    const Point& f = out.facingNormal;
                    const int r = rotation & 3;
                    // At rotation 0 a normal of (0, 1, 0) scores 1 and is lit, (1, 0, 0) scores -1
                    // and is not, and one pointing straight up scores 2 at every rotation. A score
                    // of exactly 0 is unlit.
                    out.lit = litView && f.y * A[r] + f.x * B[r] + 2 * f.z > 0 ? 1 : 0;
                }
            }
        },
        1);

    // Drawing order: a stable radix sort of (depth order, position) keys on the depth's 32 bits.
    const size_t total = offset.back();
    surfaceOrder.resize(total);
    surfaceOrderScratch.resize(total);
    surfacePositions.resize(total);
    parallelFor(
        selection.size(),
        [&](size_t begin, size_t end) {
            for (size_t s = begin; s < end; ++s) {
                const size_t i = selection[s];
                const auto& surfaces = selectionEntries[s]->surfaces;
                for (size_t j = 0; j < surfaces.size(); ++j) {
                    const size_t p = offset[i] + j;
                    // The depth order fills the high half and the position the low half, so the
                    // position must fit in 32 bits. The sort reads only the high half and carries
                    // the position along.
                    surfaceOrder[p] = (static_cast<uint64_t>(orderOf(surfaces[j].depth)) << 32) | p;
                    surfacePositions[p] = static_cast<uint32_t>(s);
                }
            }
        },
        4);
    // The passes go from the lowest depth byte to the highest, and each must keep the order of the
    // one before. Keys start in position order, so equal depths stay in instance and quad order.
    for (int pass = 0; pass < 4; ++pass) {
        const int shift = 32 + 8 * pass;
        size_t counts[257] = {};
        for (uint64_t key : surfaceOrder)
            ++counts[((key >> shift) & 0xff) + 1];
        // Counts were stored one place up, so the sum gives each byte value its first slot. For
        // bytes 2, 0, 2 the 0 goes to slot 0 and the 2s to slots 1 and 2.
        for (int b = 0; b < 256; ++b)
            counts[b + 1] += counts[b];
        for (uint64_t key : surfaceOrder)
            surfaceOrderScratch[counts[(key >> shift) & 0xff]++] = key;
        surfaceOrder.swap(surfaceOrderScratch);
    }

    projectedSurfaces.resize(total);
    surfaceEntries.resize(total);
    surfaceSelection.resize(total);
    parallelFor(
        total,
        [&](size_t begin, size_t end) {
            for (size_t a = begin; a < end; ++a) {
                // The cast drops the depth half and leaves the position before sorting, from which
                // the instance and quad are recovered.
                const size_t p = static_cast<uint32_t>(surfaceOrder[a]);
                const uint32_t s = surfacePositions[p];
                const size_t i = selection[s];
                const size_t j = p - offset[i];
                ProjectionEntry* entry = selectionEntries[s];
                surfaceEntries[a] = entry;
                surfaceSelection[a] = s;
                ProjectedSurface& out = projectedSurfaces[a];
                out = entry->surfaces[j];
                // Index and lamp light are set after the copy, which would overwrite them; they
                // belong to this projection and not to the cached entry.
                out.instance = i;
                if (i < surfaceLight.size() && surfaceLight[i].size() > j)
                    for (int c = 0; c < 3; ++c)
                        out.lampLight[c] = surfaceLight[i][j][c];
            }
        },
        4096);

    // The counter advances per re-projection, not per frame. An entry last used at 10 survives
    // through 14 and goes at 15. Those of the current selection were stamped above, so the
    // pointers held to them stay valid.
    std::erase_if(projectionCache, [&](const auto& e) { return e.second.lastUse + 4 < projectionUse; });

    for (auto& values : projectedSun)
        values.assign(total, CornerValues{});
    // Values are carried only when the sun is up and the slots were made for this same scene;
    // otherwise the zeros assigned above stand.
    if (sky.sunElevation > 0.001f && sunSceneKey == sunSlotsSceneKey)
        for (int slot = 0; slot < 2; ++slot)
            if (sunSlots[slot].resolution != 0 && sunSlots[slot].generation != 0)
                carryProjectedSun(slot);

    projectedInstanceIds.resize(total);
    for (size_t a = 0; a < total; ++a)
        projectedInstanceIds[a] = instances[projectedSurfaces[a].instance].ownerId;
    statistics.projectedSurfaces = static_cast<uint32_t>(total);
}

// The pointer lists must be emptied along with the cache they point into. Clearing projectedOnce
// makes the next projectModels() run in full even if its keys are unchanged.
void DayNightLighting::forgetProjections() {
    projectionCache.clear();
    surfaceEntries.clear();
    selectionEntries.clear();
    selectionKeys.clear();
    surfaceSelection.clear();
    projectedOnce = false;
}

// Fills one slot's sun values in drawing order: from the cache entry if its values are of the
// slot's present generation, else by sampling the depth map for lit surfaces, else with the
// default value.
void DayNightLighting::carryProjectedSun(int slot) {
    if (surfaceEntries.size() != projectedSurfaces.size())
        return;
    const LightingAssets::SunDepth& depth = sunSlots[slot];
    const uint64_t generation = depth.generation;
    auto& values = projectedSun[slot];
    values.resize(projectedSurfaces.size());
    parallelFor(
        projectedSurfaces.size(),
        [&](size_t begin, size_t end) {
            for (size_t a = begin; a < end; ++a) {
                const ProjectedSurface& surface = projectedSurfaces[a];
                const ProjectionEntry* entry = surfaceEntries[a];
                if (entry && entry->sunGeneration[slot] == generation &&
                    entry->sun[slot].size() == entry->surfaces.size() && surface.quad < entry->sun[slot].size()) {
                    values[a] = entry->sun[slot][surface.quad];
                } else if (surface.lit) {
                    values[a] = staticSunAt(depth, surface);
                } else {
                    values[a] = CornerValues{};
                }
            }
        },
        2048);
    projectedSunGeneration[slot] = generation;
}

// The counterpart of carryProjectedSun(): writes the values back from drawing order to quad order
// in the cache entries, where the next projection can find them.
void DayNightLighting::keepProjectedSun() {
    if (surfaceEntries.size() != projectedSurfaces.size())
        return;
    for (int slot = 0; slot < 2; ++slot) {
        const uint64_t generation = projectedSunGeneration[slot];
        const auto& values = projectedSun[slot];
        if (generation == 0 || values.size() != projectedSurfaces.size())
            continue;
        // Sizing and stamping happen before the parallel loop because one entry's surfaces may be
        // spread over several workers; a resize there would disturb the others' writes.
        for (ProjectionEntry* entry : selectionEntries) {
            if (entry->sun[slot].size() != entry->surfaces.size())
                entry->sun[slot].resize(entry->surfaces.size());
            entry->sunGeneration[slot] = generation;
        }
        parallelFor(
            projectedSurfaces.size(),
            [&](size_t begin, size_t end) {
                for (size_t a = begin; a < end; ++a) {
                    ProjectionEntry* entry = surfaceEntries[a];
                    const size_t q = projectedSurfaces[a].quad;
                    if (entry && q < entry->sun[slot].size())
                        entry->sun[slot][q] = values[a];
                }
            },
            4096);
    }
}

} // namespace kx1
