// What the lighting keeps between frames, counted, and given back when the zoo is left.

#include "lighting/DayNightLighting.h"
#include "lighting/LightResolve.h"

#include <SDL.h>

#include <set>

namespace kx1 {

namespace {

// Counts the capacity, not the size, because a vector keeps its allocation when it shrinks. Only
// the elements themselves are covered: whatever they own on the heap has to be added by the
// caller, as the loops in heldBytes do.
template <class T> uint64_t bytesOf(const std::vector<T>& v) {
    return static_cast<uint64_t>(v.capacity()) * sizeof(T);
}

// The swap hands the old storage to an empty temporary, which frees it at the end of the
// statement. A plain clear would destroy the elements but keep the capacity, and bytesOf would go
// on counting it.
template <class T> void drop(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

uint64_t depthBytes(const LightingAssets::SunDepth& d) {
    return bytesOf(d.tileTouched) + bytesOf(d.staticHeights) + bytesOf(d.heights) + bytesOf(d.staticIds) +
           bytesOf(d.ids) + bytesOf(d.dirtyRects);
}

uint64_t cellBytes(const SunCellIndex& c) {
    return bytesOf(c.offsets) + bytesOf(c.items) + bytesOf(c.footprints);
}

// Counts four bytes for each pixel whatever the texture's real format, so the result is an
// estimate. A null texture or a failed query counts 0. Both sides are widened before the product
// is taken: 256 x 128 gives 131072 bytes.
uint64_t textureBytes(SDL_Texture* texture) {
    int w = 0, h = 0;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0)
        return 0;
    return static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4;
}

} // namespace

// An estimate of what is held, made by walking the containers anew on each call. The nodes of the
// keyed containers are left out. A list added to the lighting needs a line here and, if it should
// go with the zoo, one in releaseFrameCaches.
uint64_t DayNightLighting::heldBytes() const {
    uint64_t bytes = bufferBytes();
    // The sun maps, and the jobs still out, each counted at the size of a slot.
    for (const LightingAssets::SunDepth& slot : sunSlots)
        bytes += depthBytes(slot);
    // A future counts only while it is valid, whereas each retired job counts as it stands. Two
    // retired jobs, a valid next one and one valid pending one make 4, charged at four times the
    // size of slot 0.
    size_t jobs = retiredSunJobs.size() + (nextSunJob.valid() ? 1 : 0);
    for (const SunFuture& future : pendingSunJobs)
        jobs += future.valid() ? 1 : 0;
    bytes += jobs * depthBytes(sunSlots[0]);
    for (const std::vector<CornerValues>& values : projectedSun)
        bytes += bytesOf(values);
    // The braced list deduces a single pointer type, so both members must keep the same type for
    // this loop to compile.
    for (const auto* cells : {&groundCells, &surfaceCells})
        for (const SunCellIndex& c : *cells)
            bytes += cellBytes(c);
    bytes += bytesOf(sunOpacity);
    // The placed objects' kept lighting, with the type paths it spells out.
    bytes += bytesOf(objectLighting);
    // The line above covers the ObjectLighting elements alone; the text their strings allocate
    // lies outside them and is added here.
    for (const ObjectLighting& o : objectLighting)
        bytes += o.main.text.capacity() + o.secondary.text.capacity() + o.subtype.capacity() + o.typeName.capacity() +
                 o.extension.capacity();
    // The scene, the ground and the terrain can each be absent, as they are after
    // releaseFrameCaches, so each is tested before it is read.
    if (sunScene)
        bytes += bytesOf(sunScene->occluders) + bytesOf(sunScene->corners) + bytesOf(sunScene->samplingNormals) +
                 bytesOf(sunScene->owners) + bytesOf(sunScene->lit) + bytesOf(sunScene->selectionKeys) +
                 bytesOf(sunScene->surfaceSelection) + bytesOf(sunScene->quads);
    if (sunGround)
        bytes += bytesOf(sunGround->positions) + bytesOf(sunGround->normals);
    if (sunTerrain)
        bytes += bytesOf(sunTerrain->quads);
    // The shadow receivers and the drawing of the ground.
    bytes += bytesOf(receivers) + bytesOf(receiverPoints) + bytesOf(previousPoints) + bytesOf(pointMatch) +
             bytesOf(matchGrid) + bytesOf(matchNext) + bytesOf(missedPoints) + bytesOf(liveFlags) +
             bytesOf(shadeBytes) + bytesOf(visibleReceivers) + bytesOf(onScreenReceivers) + bytesOf(onScreenPoints) +
             bytesOf(onScreenPointStart) + bytesOf(onScreenPointReceivers) + bytesOf(shadedPoints) +
             bytesOf(shadedReceivers) + bytesOf(liveNow) + bytesOf(wasLive) + bytesOf(shadowVertices) +
             bytesOf(shadowIndices) + shadowStore.bytes() + surfaceStore.bytes() + frameRaster.heldBytes() +
             lightRaster.heldBytes() + bytesOf(groundVertices) + bytesOf(groundIndices) + bytesOf(gpuOrder) +
             bytesOf(gpuDrawList) + bytesOf(liveBits) + bytesOf(litReceivers) + bytesOf(litFlags) +
             bytesOf(pointReceiverStart) + bytesOf(pointReceivers) + bytesOf(receiverStamp);
    // The projected surfaces, their pose cache and the lit surfaces' buffers.
    bytes += bytesOf(projectedSurfaces) + bytesOf(projectedInstanceIds) + bytesOf(surfaceEntries) +
             bytesOf(surfaceSelection) + bytesOf(selectionKeys) + bytesOf(selectionEntries) + bytesOf(surfaceOrder) +
             bytesOf(surfaceOrderScratch) + bytesOf(surfacePositions) + bytesOf(surfaceVertices) +
             bytesOf(surfaceIndices) + bytesOf(shadeOrder) + bytesOf(staticCull) + bytesOf(visibleStatics) +
             bytesOf(visibleReach) + bytesOf(nearCorners) + bytesOf(instanceSky) + bytesOf(instanceMasks) +
             bytesOf(gpuFaces) + bytesOf(gpuBatches) + bytesOf(casterTriangles) + bytesOf(actorTriangles);
    for (const auto& [key, entry] : projectionCache)
        bytes += bytesOf(entry.surfaces) + bytesOf(entry.sun[0]) + bytesOf(entry.sun[1]);
    for (const ShadedSlice& slice : shadedSlices)
        bytes += bytesOf(slice.vertices) + bytesOf(slice.polygons) + bytesOf(slice.poly) + bytesOf(slice.scratch);
    for (const auto& quads : surfaceLight)
        bytes += bytesOf(quads);
    for (const auto& [key, entry] : lightFieldCache)
        bytes += bytesOf(entry.samples);
    for (const auto& [key, entry] : surfaceLightCache) {
        bytes += bytesOf(entry.quads);
        // The sweep is a list of lists, so the quads of each beam are added one beam at a time.
        for (const auto& beam : entry.sweep)
            bytes += bytesOf(beam);
    }
    for (const auto& [key, shape] : gateModels)
        bytes += bytesOf(shape.quads) + shape.solid.capacity();
    bytes += bytesOf(instances) + bytesOf(actorInstances) + bytesOf(structureInstances) + bytesOf(sprites);
    // Pictures: the silhouettes, the read-back light and the textures the lighting made.
    for (const auto& [key, texels] : shadowTexels)
        bytes += bytesOf(texels.alpha);
    for (const auto& [texture, texels] : maskTexels)
        bytes += bytesOf(texels.alpha);
    bytes += bytesOf(lightPixels) + bytesOf(convertedPixels) + lightResolveBytes();
    // Textures that do not exist yet are null here and add nothing, so no test is needed before
    // the calls.
    bytes += textureBytes(lightTarget) + textureBytes(ambientPicture);
    for (SDL_Texture* band : framePictures)
        bytes += textureBytes(band);
    // Several mask pages can share one texture. The insertion succeeds only the first time a
    // texture is met, so three pages on two textures add two textures, not three.
    std::set<SDL_Texture*> pages;
    for (const MaskPage& page : maskPages)
        if (page.texture && pages.insert(page.texture).second)
            bytes += textureBytes(page.texture);
    return bytes;
}

// Works group by group: running work is finished first, then the lists are freed, and the keys and
// generations that describe them are set back. Dropping a list before its jobs have finished would
// pull the memory from under them, and a key left standing could make an emptied list pass for a
// current one.
void DayNightLighting::releaseFrameCaches() {
    // The shadows and the surfaces left to the pool read what is dropped here.
    finishShadows();
    finishShadingAhead();
    shadedAhead = lightAhead = false;
    // The sun: no job may still write what is dropped here.
    finishSunJobs();
    // The entries stay in place and only lose their job, so heldBytes finds them invalid and
    // counts nothing for them.
    for (SunFuture& future : pendingSunJobs)
        future = SunFuture{};
    nextSunJob = SunFuture{};
    retiredSunJobs.clear();
    pendingSunValid = false;
    sunScene.reset();
    sunGround.reset();
    sunTerrain.reset();
    // The slots are emptied, not removed, because heldBytes reads slot 0 even when no job is out.
    for (LightingAssets::SunDepth& slot : sunSlots)
        slot = LightingAssets::SunDepth{};
    sunOrigin[0] = sunOrigin[1] = 0;
    sunExtent = 0;
    structureHashSeen = 0;
    groundCells = {};
    surfaceCells = {};
    drop(sunOpacity);
    for (std::vector<CornerValues>& values : projectedSun)
        drop(values);
    // Set back together with the lists above, so that no old generation stands beside emptied
    // values.
    projectedSunGeneration[0] = projectedSunGeneration[1] = 0;

    // The receivers, made again for the view of the next lit frame.
    finishReceiverJobs();
    // Comes after finishReceiverJobs and before the lists below are freed; keep that order.
    forgetReceivers();
    retiredReceiverJobs.clear();
    drop(receivers);
    drop(receiverPoints);
    drop(previousPoints);
    drop(pointMatch);
    drop(matchGrid);
    drop(matchNext);
    drop(missedPoints);
    drop(liveFlags);
    drop(shadeBytes);
    drop(visibleReceivers);
    drop(onScreenReceivers);
    drop(onScreenPoints);
    drop(onScreenPointStart);
    drop(onScreenPointReceivers);
    onScreenKey = 0;
    drop(shadedPoints);
    drop(shadedReceivers);
    drop(liveNow);
    drop(wasLive);
    shadedKey = 0;
    drop(shadowVertices);
    drop(shadowIndices);
    shadowStore.release();
    surfaceStore.release();
    frameRaster.release();
    lightRaster.release();
    drop(groundVertices);
    drop(groundIndices);
    // All 64 bits set, not 0, because 0 could be a real early generation while a counter rising
    // from zero does not get this far in practice.
    groundVertexGeneration = ~uint64_t{0};
    drop(gpuOrder);
    drop(gpuDrawList);
    drop(liveBits);
    drop(litReceivers);
    drop(litFlags);
    drop(pointReceiverStart);
    drop(pointReceivers);
    drop(receiverStamp);
    gpuFrame = gpuFrameGeneration = ~uint64_t{0};
    // These keys have their own marker for "nothing", which is used here in place of 0 or the
    // all-ones value.
    litSunKey = adjacencyKey = GpuSurfaces::kNone;

    // Models, projections and what is keyed by them, as after a reload of the game's data.
    forgetGameData();
    // The lists below are freed even if they are already empty by now, since an emptied vector can
    // still hold its capacity.
    drop(projectedSurfaces);
    drop(projectedInstanceIds);
    drop(surfaceOrder);
    drop(surfaceOrderScratch);
    drop(surfacePositions);
    drop(surfaceVertices);
    drop(surfaceIndices);
    drop(shadeOrder);
    drop(staticCull);
    staticCullGeneration = ~uint64_t{0};
    drop(visibleStatics);
    drop(visibleReach);
    visibleGeneration = ~uint64_t{0};
    drop(objectLighting);
    // Destroying the slices also frees the four vectors inside each, so no inner loop is needed
    // here as it is in heldBytes.
    drop(shadedSlices);
    drop(surfaceEntries);
    drop(surfaceSelection);
    drop(selectionKeys);
    drop(selectionEntries);
    drop(nearCorners);
    drop(instanceSky);
    drop(instanceMasks);
    drop(gpuFaces);
    drop(gpuBatches);
    drop(casterTriangles);
    drop(actorTriangles);
    casterSceneHash = casterProjection = 0;
    casterRotation = -1;
    drop(actorFaces);
    drop(actorFaceScratch);
    drop(faceKeys);
    drop(faceKeyScratch);
    drop(actorLight);
    drop(actorSelection);
    drop(surfaceLight);
    // Clearing a keyed container destroys its entries and the vectors they own, so the swap used
    // for plain vectors is not needed.
    lightFieldCache.clear();
    surfaceLightCache.clear();
    drop(irradiance);
    drop(lightBounds);
    // Both keys go back to 0 with the lights and irradiance they stand for.
    irradianceKey = lightsKey = 0;
    drop(lights);
    drop(patches);
    drop(fieldVertices);
    drop(fieldIndices);
    drop(paintedFieldIndices);
    drop(poolVertices);
    drop(poolIndices);
    drop(viewGround);
    drop(viewReach);
    // Cleared with the two lists above, so that no pointer is kept to a map that may be gone by
    // the next lit frame.
    viewGroundMap = nullptr;
    drop(instances);
    drop(actorInstances);
    drop(structureInstances);
    drop(sprites);
    shadowTexels.clear();
    modelHeights.clear();
    drop(lightPixels);
    drop(convertedPixels);
    releaseLightResolveBuffers();
    releaseTextures();
}

} // namespace kx1
