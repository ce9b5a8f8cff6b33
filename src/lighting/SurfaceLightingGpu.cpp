// The lit surfaces drawn by the shadow-surface module's card: the frame's surfaces, masks and sky colours laid
// out as the module's buffers, the sun maps brought over while the sun is up, and one draw with the common mask
// page. Any failure leaves the frame to the processor path, which runs in the same call; nothing is latched.

#include "lighting/DayNightLighting.h"
#include "lighting/GpuSurfaces.h"
#include "lighting/GpuSurfacesOrder.h"
#include "render/GraphicsQuality.h"

#include <SDL.h>

namespace kx1 {

// Kept between calls by drawCardSurfaces, which refills the vectors in place and so reuses their
// capacity.
struct DayNightLighting::CardSurfaces {
    GpuSurfaces::SurfaceBuffers buffers;
    std::vector<ProjectedSurface> moving; // the actor faces in the projected-surface layout
    std::vector<GpuSurfaces::ShapeSource> shapes;
    std::vector<uint8_t> nearBits; // per static surface, bit c for corner c
};

// The deletion stands here because CardSurfaces is a complete type only after the definition
// above.
void DayNightLighting::CardSurfacesDeleter::operator()(CardSurfaces* p) const {
    delete p;
}

namespace {

// The size of what the renderer draws into now: its target texture, else its output.
void targetSize(SDL_Renderer* renderer, int& w, int& h) {
    // Zeroed first because the SDL results are not checked: a query that fails without writing
    // leaves 0 by 0.
    w = h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return;
    }
    SDL_GetRendererOutputSize(renderer, &w, &h);
}

} // namespace

bool DayNightLighting::drawCardSurfaces(SDL_Renderer* target, const SurfaceShading& shading, float zoom, float originX,
                                        float originY, const std::function<void()>& prepared) {
    // The draw at the end takes a single page, so the masks must agree on one texture. Masks
    // without a texture are passed over.
    SDL_Texture* common = nullptr;
    for (const MaskPlacementLit& m : instanceMasks) {
        if (!m.texture)
            continue;
        if (!common)
            common = m.texture;
        else if (m.texture != common)
            return false; // more than one page
    }
    // Night alone does not count as lamp light: with sky.night at 0.5 and both lists empty this
    // stays false, and the card may still draw.
    const bool lampsLit = sky.night > 0.001f && (!projectors.empty() || !effectLights.empty());
    // With no textured mask common is still null and the frame is refused. choose(target) is
    // reached only when the tests before it have passed.
    if (!common || lampsLit || forceSurfaceClip || !GraphicsQuality::gpuLighting() || !GpuSurfaces::choose(target))
        return false;
    if (!cardSurfaces)
        cardSurfaces.reset(new CardSurfaces);
    CardSurfaces& card = *cardSurfaces;

    // Entries survive from the last call, so a ProjectedSurface field left out of this loop would
    // keep an old actor's value.
    card.moving.resize(actorFaces.size());
    for (size_t i = 0; i < actorFaces.size(); ++i) {
        const Face& a = actorFaces[i];
        ProjectedSurface& p = card.moving[i];
        for (int c = 0; c < 4; ++c) {
            p.screen[c][0] = a.screen[c][0];
            p.screen[c][1] = a.screen[c][1];
            p.corners[c] = a.world[c];
            p.clearance[c] = a.clearance[c];
            p.bounds[c] = a.box[c];
        }
        p.depth = a.depth;
        p.samplingNormal = a.normal;
        p.facingNormal = a.faceNormal;
        p.lampLight[0] = a.localLight[0];
        p.lampLight[1] = a.localLight[1];
        p.lampLight[2] = a.localLight[2];
        p.instance = a.instance;
        p.quad = 0;
        p.lit = a.sun ? 1 : 0;
    }

    // An untextured mask keeps its slot, so shape n stays in step with instanceMasks[n];
    // instanceSky must hold at least as many entries.
    card.shapes.resize(instanceMasks.size());
    for (size_t n = 0; n < instanceMasks.size(); ++n) {
        const MaskPlacementLit& m = instanceMasks[n];
        GpuSurfaces::ShapeSource& s = card.shapes[n];
        s.texture = m.texture != nullptr;
        s.mapped = m.mapped;
        s.mirrored = m.mirrored;
        for (int c = 0; c < 4; ++c) {
            s.bounds[c] = m.bounds[c];
            s.uv[c] = m.uv[c];
        }
        for (int c = 0; c < 3; ++c)
            s.sky[c] = instanceSky[n][c];
    }

    const float e = sky.sunElevation;
    const bool sunUp = e > 0.001f;
    const size_t statics = projectedSurfaces.size();
    // One zeroed byte per static surface, or none at all when the sun is down or nearCorners does
    // not hold four entries for each static; 3 statics need 12.
    card.nearBits.assign(sunUp && nearCorners.size() == 4 * statics ? statics : 0, 0);
    // Corners flagged 1, 0, 1, 1 pack to binary 1101, which is 13.
    for (size_t j = 0; j < card.nearBits.size(); ++j)
        for (size_t c = 0; c < 4; ++c)
            card.nearBits[j] |= static_cast<uint8_t>((nearCorners[4 * j + c] ? 1u : 0u) << c);

    int tw = 0, th = 0;
    targetSize(target, tw, th);
    GpuSurfaces::SurfaceFrame f;
    f.statics = projectedSurfaces;
    f.moving = card.moving;
    f.shapes = card.shapes;
    f.nearCorners = card.nearBits;
    f.projectionGeneration = projectionGeneration;
    f.lightListHash = lightsKey;
    f.irradianceSerial = irradianceGeneration;
    f.projectedSunGeneration[0] = projectedSunGeneration[0];
    f.projectedSunGeneration[1] = projectedSunGeneration[1];
    f.projectedSun[0] = projectedSun[0];
    f.projectedSun[1] = projectedSun[1];
    f.surfaceLight = &surfaceLight;
    // The view rectangle with the origin taken off: originX 100 and viewWidth 800 give -100 to
    // 700.
    f.viewMinX = -originX;
    f.viewMinY = -originY;
    f.viewMaxX = viewWidth - originX;
    f.viewMaxY = viewHeight - originY;
    f.sunElevation = e;
    GpuSurfaces::SurfaceConstants& k = f.constants;
    k.originX = originX;
    k.originY = originY;
    k.scale = zoom;
    k.lamps = sky.night;
    k.sunX = shading.sun.x;
    k.sunY = shading.sun.y;
    k.sunZ = shading.sun.z;
    k.sunW = shading.direct;
    k.reference = shading.reference;
    k.shadowK = sunUp ? sky.sunStrength : 0;
    k.sunBlend = sunBlend;
    k.targetW = tw;
    k.targetH = th;

    if (!card.buffers.prepare(f))
        return false;
    // Runs once the buffers are ready but before the upload and the draw, so a caller can get
    // false even though its callback has run.
    if (prepared)
        prepared();
    if (sunUp && !GpuSurfaces::uploadSunMaps(sunSlots, sunOpacity, sunVersion))
        return false;
    if (!GpuSurfaces::drawSurfaces(target, common, card.buffers.order, card.buffers.movingFaces, card.buffers.shapes,
                                   k))
        return false;
    // Set after a successful draw only; a refused frame leaves both counters as they were.
    surfaceDraws = 1;
    surfacesDrawn = static_cast<uint32_t>(card.buffers.order.size());
    return true;
}

} // namespace kx1
