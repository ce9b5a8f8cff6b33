/*
 * Encodes raw pixels as a PNG by wrapping them in an SDL surface, saving it into a memory buffer
 * and cutting the buffer to the length written.
 */
#include "PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace kx1 {

namespace testkit {

std::string pngFile(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return {};
    // The surface uses the caller's pixels without copying them, so it must be freed before they
    // go.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        return {};
    // The encoded file is never larger than the raw pixels and the format's few headers.
    std::string out(rgba.size() + static_cast<size_t>(height) * 8 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 keeps the stream open after saving, because its position is still needed as the file's
    // length.
    const bool ok = rw && IMG_SavePNG_RW(surface, rw, 0) == 0;
    const Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw)
        SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (!ok || size <= 0)
        return {};
    out.resize(static_cast<size_t>(size));
    return out;
}

} // namespace testkit

} // namespace kx1
