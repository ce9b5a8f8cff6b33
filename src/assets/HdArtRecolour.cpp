// HD pictures of palette-substituted animations: the per-pixel colour differences between the animation's
// native frame and its reference animation's frame carried over to the HD picture.

#include "assets/HdArtTools.h"
#include "foundation/ResourceManager.h"

#include <cmath>
#include <cstdlib>
#include <map>

namespace kx1 {

namespace HdArt {

namespace {

// The reference animations by name (null where none loads), emptied when the manager or the folders
// change. Only the texture builder, on the main thread, uses it.
struct ReferenceCache {
    std::map<std::string, Animation*> animations;
    // The folder generation that the cached entries belong to. `recolour` compares it with
    // generation() and empties the cache when they differ.
    int generation = -1;

    // Deletes the animations themselves, so a pointer obtained from the cache must not be kept
    // across a call. Null entries for names that did not load pass through the same loop, as
    // deleting null does nothing.
    void empty() {
        for (auto& [name, animation] : animations)
            delete animation;
        animations.clear();
    }
};

ReferenceCache& references() {
    static ReferenceCache cache;
    return cache;
}

SDL_Surface* rgbaCopy(SDL_Surface* s) {
    return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
}

// Works only for surfaces with four bytes a pixel, which is why the pictures go through rgbaCopy
// first. Rows are stepped by pitch, which may be larger than w * 4: with a pitch of 64, pixel (2,
// 1) lies at byte 64 + 8 = 72.
inline uint8_t* pixel(SDL_Surface* s, int x, int y) {
    return static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(x) * 4;
}

} // namespace

void setResources(ResourceManager* resources) {
    storeResources(resources);
    references().empty();
}

SDL_Surface* recolour(SDL_Surface* hd, SDL_Surface* native, const std::string& reference, const std::string& direction,
                      int frame) {
    ResourceManager* rm = HdArt::resources();
    if (!hd || !native || !rm || native->w <= 0)
        return hd;
    ReferenceCache& cache = references();
    if (cache.generation != generation()) {
        cache.empty();
        cache.generation = generation();
    }
    auto it = cache.animations.find(reference);
    if (it == cache.animations.end()) {
        // A name without a resource is stored as null, so later frames of the same animation do
        // not search for it again.
        Animation* loaded = rm->exists(reference + ".ani") ? rm->ownAnimation(reference) : nullptr;
        it = cache.animations.emplace(reference, loaded).first;
    }
    SDL_Surface* refFrame = it->second && frame >= 0 ? it->second->frameSurface(direction, frame) : nullptr;
    const int nw = native->w, nh = native->h;
    // The HD picture must be a whole multiple of the native frame, the same in both directions.
    // 256x192 over 64x48 gives f = 4 and passes; a width of 250 gives f = 3, and 3 * 64 = 192 is
    // not 250, so the picture is returned unchanged.
    const int f = hd->w / nw;
    if (!refFrame || refFrame->w != nw || refFrame->h != nh || f <= 0 || hd->w != f * nw || hd->h != f * nh)
        return hd;

    SDL_Surface* ref = rgbaCopy(refFrame);
    SDL_Surface* own = rgbaCopy(native);
    SDL_Surface* out = rgbaCopy(hd);
    if (!ref || !own || !out) {
        SDL_FreeSurface(ref);
        SDL_FreeSurface(own);
        SDL_FreeSurface(out);
        return hd;
    }
    // Three signed differences for each native pixel. Pixels that are transparent in the reference
    // stay at 0.
    std::vector<int> diff(static_cast<size_t>(nw) * nh * 3, 0);
    bool any = false;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            const uint8_t* r = pixel(ref, x, y);
            if (r[3] == 0)
                continue;
            const uint8_t* n = pixel(own, x, y);
            for (int c = 0; c < 3; ++c) {
                const int d = n[c] - r[c];
                diff[(static_cast<size_t>(y) * nw + x) * 3 + c] = d;
                any = any || d != 0;
            }
        }
    if (!any) {
        SDL_FreeSurface(ref);
        SDL_FreeSurface(own);
        SDL_FreeSurface(out);
        return hd;
    }
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) {
            uint8_t* p = pixel(out, x, y);
            if (p[3] == 0)
                continue;
            // Finds the upper left of the four native pixels whose centres surround this HD pixel.
            // With f = 4, x = 5 gives 5.5 / 4 - 0.5 = 0.875, so columns 0 and 1 are tried; x = 0
            // gives -0.375, so column -1, which the clamp below turns into 0.
            const int c0 = static_cast<int>(std::floor((x + 0.5) / f - 0.5));
            const int r0 = static_cast<int>(std::floor((y + 0.5) / f - 0.5));
            int best = -1, bestDistance = 0;
            for (int k = 0; k < 4; ++k) {
                const int cx = std::clamp(c0 + (k & 1), 0, nw - 1), cy = std::clamp(r0 + (k >> 1), 0, nh - 1);
                const uint8_t* r = pixel(ref, cx, cy);
                if (r[3] == 0)
                    continue;
                // Of the opaque neighbours, the one closest in colour to the HD pixel supplies the
                // difference. At an edge between two colours the pixel thus follows the side it
                // resembles instead of a mixture of both.
                const int distance = std::abs(r[0] - p[0]) + std::abs(r[1] - p[1]) + std::abs(r[2] - p[2]);
                if (best < 0 || distance < bestDistance) {
                    best = cy * nw + cx;
                    bestDistance = distance;
                }
            }
            if (best < 0)
                continue;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::clamp(p[c] + diff[static_cast<size_t>(best) * 3 + c], 0, 255));
        }
    SDL_FreeSurface(ref);
    SDL_FreeSurface(own);
    // Ownership changes hands only here: on the earlier returns the caller still holds `hd`, while
    // from now on it must use `out` alone.
    freeSurface(hd);
    return out;
}

} // namespace HdArt

} // namespace kx1
