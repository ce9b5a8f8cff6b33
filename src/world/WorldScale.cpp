// How a frame of the World is scaled: straight into the target at the view's zoom, through the World's own
// offscreen layer (drawn unzoomed, then halved down a short chain of smaller layers and drawn into the
// viewport, so zooming out stays smooth), or through the graphics card upscaler's layer.

#include "render/RenderScale.h"
#include "world/World.h"

#include <cmath>

namespace kx1 {

// Picks one of three routes in a fixed order: the own layer, then the graphics card layer, then
// straight drawing. A view too large for the own layer is not refused but falls through to the
// later routes.
World::ScalePlan World::planScale(float z, int viewW, int viewH, bool gpu, bool hd, int filterKind, int loadFactor) {
    ScalePlan plan;
    // Zooming out needs a layer larger than the viewport, and rounding up keeps the last partial
    // pixel covered: 1000 pixels at zoom 0.75 give 1333.3, so 1334.
    const int w = int(std::ceil(float(viewW) / z)), h = int(std::ceil(float(viewH) / z));
    const bool smooth = filterKind == 2;
    // Zooming in takes this route only for smooth filtering without the card or HD art. The 0.001
    // margins keep a zoom that is 1 but for rounding out of it.
    if ((z < 0.999f || (!gpu && !hd && z > 1.001f && smooth)) && w <= kMaxLayerSide && h <= kMaxLayerSide) {
        plan.path = ScalePath::OwnLayer;
        plan.layerW = w;
        plan.layerH = h;
        return plan;
    }
    if (gpu) {
        plan.path = ScalePath::GpuLayer;
        plan.layerW = w;
        plan.layerH = h;
        return plan;
    }
    if (z > 1.001f)
        plan.zoomedArt = loadFactor > 1 || hd;
    plan.filter = straightFilter(z, filterKind);
    return plan;
}

// Kinds 1 and 2 force nearest and linear; other kinds decide by the zoom. Zoom 2.005 is 0.005 from
// 2 and stays nearest, while 1.5 is 0.5 away and becomes linear.
World::ScaleFilter World::straightFilter(float z, int filterKind) {
    if (!(z > 1.001f))
        return ScaleFilter::Unchanged;
    // Whole zooms stay sharp: every texel covers the same number of pixels.
    const bool whole = std::fabs(z - std::round(z)) <= 0.01f;
    return filterKind == 1   ? ScaleFilter::Nearest
           : filterKind == 2 ? ScaleFilter::Linear
           : whole           ? ScaleFilter::Nearest
                             : ScaleFilter::Linear;
}

// Writes a setting shared by all sprite drawing, so Unchanged keeps whatever filter was set
// before.
void World::applySpriteFilter(ScaleFilter filter) {
    if (filter != ScaleFilter::Unchanged)
        RenderScale::spriteFilter =
            filter == ScaleFilter::Linear ? RenderScale::SpriteFilter::Linear : RenderScale::SpriteFilter::Nearest;
}

// Keeps the texture of a level while its size stays the same, and replaces it otherwise. On
// failure after the old texture is destroyed the slot is left empty.
bool World::ensureLayerTarget(SDL_Renderer* target, int level, int w, int h) {
    if (level < 0 || level >= int(layerTargets.size()) || w < 1 || h < 1)
        return false;
    LayerTarget& layer = layerTargets[size_t(level)];
    if (layer.texture && layer.w == w && layer.h == h)
        return true;
    if (layer.texture)
        SDL_DestroyTexture(layer.texture);
    // Emptied before the new texture is made, so that a failed creation leaves no pointer to the
    // destroyed one.
    layer = {};
    SDL_Texture* texture = SDL_CreateTexture(target, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture)
        return false;
    // The halving chain and the final copy depend on linear sampling of these textures.
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeLinear)
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    layer = {texture, w, h};
    return true;
}

void World::releaseLayerTargets(size_t from) {
    for (size_t level = from; level < layerTargets.size(); ++level) {
        LayerTarget& layer = layerTargets[level];
        if (layer.texture)
            SDL_DestroyTexture(layer.texture);
        // An emptied slot makes the next ensureLayerTarget build the texture anew.
        layer = {};
    }
}

void World::releaseDrawTextures() {
    releaseLayerTargets();
    lighting.releaseFrameCaches();
    WorldRenderer::releaseGroundPicture();
}

bool World::beginOwnLayer(SDL_Renderer* target, int w, int h) {
    if (!ensureLayerTarget(target, 0, w, h) || !RenderScale::setRenderTarget(target, layerTargets[0].texture))
        return false;
    RenderScale::setViewport(target, nullptr);
    RenderScale::setScale(target, 1, 1);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    return true;
}

// Returns the number of layers used. For an 800x600 view at zoom 0.25, layer 0 is 3200x2400 and is
// halved to 1600x1200 and 800x600, giving 3.
int World::finishOwnLayer(SDL_Renderer* target, const SDL_Rect& view, SDL_Texture* saved) {
    int level = 0, w = layerTargets[0].w, h = layerTargets[0].h;
    // Halving while the half still covers the viewport keeps each step a plain 2:1 linear filter.
    while (level < 3 && w / 2 >= view.w && h / 2 >= view.h) {
        // If a smaller layer cannot be had, level still names the last filled one, and that is
        // drawn into the view instead.
        if (!ensureLayerTarget(target, level + 1, w / 2, h / 2) ||
            !RenderScale::setRenderTarget(target, layerTargets[size_t(level) + 1].texture))
            break;
        RenderScale::setViewport(target, nullptr);
        RenderScale::setScale(target, 1, 1);
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
        SDL_RenderCopy(target, layerTargets[size_t(level)].texture, nullptr, nullptr);
        ++level;
        const int before = w;
        w /= 2;
        h /= 2;
        if (before / 4 < view.w)
            break;
    }
    RenderScale::setRenderTarget(target, saved == RenderScale::frameTexture ? nullptr : saved);
    RenderScale::setViewport(target, nullptr);
    RenderScale::setScale(target, 1, 1);
    const LayerTarget& last = layerTargets[size_t(level)];
    const SDL_Rect from{0, 0, last.w, last.h};
    // This copy makes up the remaining scale. When zooming in, the layer is smaller than the view,
    // no halving happens, and the copy enlarges it.
    SDL_RenderCopy(target, last.texture, &from, &view);
    return level + 1;
}

} // namespace kx1
