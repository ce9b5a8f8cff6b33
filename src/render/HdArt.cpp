#include "render/HdArt.h"

namespace kx1 {

namespace HdArt {

bool active() {
    return false;
}

void rescan() {}

int folderCount() {
    return 0;
}

int compression() {
    return 0;
}

bool hasFrame(uint64_t, const std::string&, int) {
    return false;
}

bool noteUse(uint64_t, const std::string&, int, std::vector<SDL_Surface*>&) {
    return false;
}

void lookFor(uint64_t, const std::string&, int, const std::vector<std::string>&, int) {}

std::vector<SDL_Surface*> loadFrames(const std::vector<std::string>& frames, int) {
    return std::vector<SDL_Surface*>(frames.size(), nullptr);
}

SDL_Surface* loadSurface(const std::string&) {
    return nullptr;
}

SDL_Surface* loadSurfaceLevel(const std::string& frame, int) {
    return loadSurface(frame);
}

Blocks* blocksOf(SDL_Surface*) {
    return nullptr;
}

void dropBlocks(SDL_Surface* surface) {
    if (surface)
        SDL_FreeSurface(surface);
}

void forgetSurface(uint64_t) {}

void trim() {}

void forgetResources(ResourceManager*) {}

SDL_Surface* prepare(SDL_Surface* hd, SDL_Surface*, const std::string&, const std::string&, int) {
    return hd;
}

} // namespace HdArt

namespace HdArt {

SDL_Surface* halfSize(SDL_Surface* surface) {
    if (!surface || surface->w < 2 || surface->h < 2 || surface->format->BytesPerPixel != 4)
        return nullptr;
    const int w = surface->w / 2, h = surface->h / 2;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
    if (!out)
        return nullptr;
    if (SDL_LockSurface(surface) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    // Each channel averaged over its 2x2 block, whatever the byte order of the 32-bit format.
    for (int y = 0; y < h; ++y) {
        const uint8_t* a = static_cast<const uint8_t*>(surface->pixels) + (2 * y) * surface->pitch;
        const uint8_t* b = a + surface->pitch;
        uint8_t* o = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w * 4; ++x) {
            int at = (x / 4) * 8 + x % 4;
            o[x] = static_cast<uint8_t>((a[at] + a[at + 4] + b[at] + b[at + 4] + 2) / 4);
        }
    }
    SDL_UnlockSurface(surface);
    return out;
}

} // namespace HdArt

} // namespace kx1
