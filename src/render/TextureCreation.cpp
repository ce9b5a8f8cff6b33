#include "render/TextureCreation.h"

#include "platform/LargeBlocks.h"
#include "render/ArtScaler.h"
#include "render/GpuCompressed.h"
#include "render/HdArt.h"
#include "render/RenderScale.h"
#include "render/TextureTags.h"

#include <algorithm>

namespace kx1 {

namespace {

SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (textureCreationHook && renderer == RenderScale::frameRenderer)
        if (SDL_Texture* t = textureCreationHook(renderer, surface))
            return t;
    return SDL_CreateTextureFromSurface(renderer, surface);
}

// The factor an enlargement of the surface is tagged with, from the sizes: MMPX enlarges by powers of two,
// so a factor of 3 gives a 4x texture.
int taggedFactor(const SDL_Surface* surface, const SDL_Surface* enlarged) {
    return enlarged->w / (surface->w < 2 ? 1 : surface->w);
}

} // namespace

SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (!renderer || !surface)
        return nullptr;
    return makeTexture(renderer, surface);
}

SDL_Texture* createTextureWithFactor(SDL_Renderer* renderer, SDL_Surface* surface, int factor) {
    if (!renderer || !surface)
        return nullptr;
    SDL_Texture* texture = makeTexture(renderer, surface);
    if (texture && factor > 1) {
        // The factor alone, clamped so that it cannot spill into the padding bits.
        setTextureUserData(texture, static_cast<uint64_t>(std::min(factor, 255)));
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

SDL_Texture* createScaledTexture(SDL_Renderer* renderer, SDL_Surface* surface, int factor, bool wrap) {
    if (!renderer || !surface)
        return nullptr;
    if (factor <= 0)
        factor = ArtScaler::factor();
    if (ArtScaler::mode() == ArtScaler::Off || factor <= 1)
        return makeTexture(renderer, surface);
    SDL_Surface* upscaled = upscaleSurface(surface, factor, wrap);
    if (!upscaled)
        return makeTexture(renderer, surface);
    SDL_Texture* texture = createTextureWithFactor(renderer, upscaled, taggedFactor(surface, upscaled));
    releaseSurface(upscaled);
    return texture;
}

SDL_Texture* createScaledTextureFrom(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Surface* enlarged) {
    if (!enlarged)
        return createScaledTexture(renderer, surface, 0, false);
    SDL_Texture* texture = nullptr;
    if (renderer && surface)
        texture = createTextureWithFactor(renderer, enlarged, taggedFactor(surface, enlarged));
    releaseSurface(enlarged);
    return texture;
}

SDL_Texture* createHdTexture(SDL_Renderer* renderer, SDL_Surface* surface, int nativeWidth, int nativeHeight,
                             const std::string& name) {
    if (!renderer || !surface || nativeWidth <= 0 || nativeHeight <= 0)
        return nullptr;
    int factor = surface->w / nativeWidth;
    if (factor < 1 || factor * nativeWidth != surface->w || factor * nativeHeight != surface->h) {
        SDL_Log("[ArtScaler] HD art %s is %dx%d, not a whole multiple of the original %dx%d - ignored", name.c_str(),
                surface->w, surface->h, nativeWidth, nativeHeight);
        return nullptr;
    }
    int compression = HdArt::compression();
    if (compression > 0 && factor > 1) {
        const HdArt::Blocks* blocks = HdArt::blocksOf(surface);
        SDL_Texture* t = nullptr;
        if (blocks && (blocks->bestQuality != 0) == (compression == 2) && blocks->width == surface->w &&
            blocks->height == surface->h)
            t = GpuCompressed::createFromBlocks(renderer, *blocks, factor);
        else
            t = GpuCompressed::encodeAndCreate(renderer, surface, factor, false); // fast setting, whatever the choice
        if (t)
            return t;
    }
    return createTextureWithFactor(renderer, surface, factor);
}

namespace {

// Takes the pixels that the surface owns out of it and frees them (on another thread when large); false
// for pixels it does not own alone (its caller's, shared or run-length encoded), which stay.
bool takeAndFreePixels(SDL_Surface* surface) {
    if (!surface || surface->refcount != 1 || !surface->pixels || surface->locked ||
        (surface->flags & (SDL_PREALLOC | SDL_RLEACCEL | SDL_DONTFREE)))
        return false;
    void* pixels = surface->pixels;
    void (*release)(void*) = (surface->flags & SDL_SIMD_ALIGNED) ? SDL_SIMDFree : SDL_free;
    surface->pixels = nullptr;
    surface->flags &= ~static_cast<Uint32>(SDL_SIMD_ALIGNED);
    // Pixels of a MiB or more are a mapping of their own, whose release costs about a millisecond a few MiB.
    constexpr size_t kLarge = size_t{1} << 20;
    if (static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h) >= kLarge)
        platform::releaseInBackground(pixels, release);
    else
        release(pixels);
    return true;
}

} // namespace

void releaseSurface(SDL_Surface* surface) {
    takeAndFreePixels(surface);
    SDL_FreeSurface(surface);
}

void releasePixels(SDL_Surface* surface) {
    // SDL leaves the pixels of a surface marked as allocated by its caller: none now.
    if (takeAndFreePixels(surface))
        surface->flags |= SDL_PREALLOC;
}

SDL_Surface* loadHdArtSurface(const std::string& frame) {
    return HdArt::loadSurface(frame);
}

} // namespace kx1
