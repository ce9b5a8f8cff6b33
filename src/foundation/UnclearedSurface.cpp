#include "foundation/UnclearedSurface.h"

#include <cstdint>

namespace kx1 {

SDL_Surface* createUnclearedSurface(int width, int height, size_t slack) {
    if (width <= 0 || height <= 0)
        return nullptr;
    const size_t pitch = static_cast<size_t>(width) * 4;
    if (pitch > static_cast<size_t>(INT32_MAX))
        return nullptr;
    // SDL's aligned allocation, flagged as SDL flags the surfaces it allocates, so that SDL_FreeSurface
    // frees the pixels with the matching call.
    void* pixels = SDL_SIMDAlloc(pitch * static_cast<size_t>(height) + slack);
    if (!pixels)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, static_cast<int>(pitch),
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        SDL_SIMDFree(pixels);
        return nullptr;
    }
    surface->flags = (surface->flags & ~static_cast<Uint32>(SDL_PREALLOC)) | SDL_SIMD_ALIGNED;
    return surface;
}

} // namespace kx1
