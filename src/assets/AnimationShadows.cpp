// Baked shadows: the masks that take them out of the lit textures, and the frames the lighting reads.

#include "assets/Animation.h"
#include "foundation/Extras.h"

#include <cstring>

namespace kx1 {

// Handles shadows painted into the frames, stored as spans of pixel offsets per direction name and
// frame. litSetsApply decides whether textures without those shadows are in use. shadowMask
// expands a frame's spans into one byte per pixel, and applyShadowMask clears the marked pixels of
// a surface, which may be larger or smaller than the frame. lightingFrame instead hands out the
// untouched source surface together with its spans, borrowed from the animation.
bool Animation::litSetsApply() const {
    return isWorld && !usesRealShadows && lightingActive && ExtraFlags::daynight && hasShadowPixels;
}

// w must be the frame's own width, since offsets run row by row: at width 10, offset 25 with
// length 3 marks row 2, columns 5 to 7. An empty result means there is nothing to remove, and
// applyShadowMask accepts it as such.
std::vector<uint8_t> Animation::shadowMask(const std::string& name, int frame, int w, int h) const {
    auto it = shadowSpans.find(name);
    if (it == shadowSpans.end() || frame < 0 || static_cast<size_t>(frame) >= it->second.size() || w <= 0 || h <= 0)
        return {};
    const Spans& spans = it->second[static_cast<size_t>(frame)];
    const uint64_t total = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    std::vector<uint8_t> mask;
    for (uint64_t span : spans) {
        uint64_t offset = span >> 32, length = span & 0xFFFFFFFFu;
        // A span running past the frame is dropped whole, not shortened, which keeps memset inside
        // the mask.
        if (length == 0 || offset + length > total)
            continue;
        if (mask.empty())
            mask.assign(static_cast<size_t>(total), 0);
        std::memset(mask.data() + offset, 1, static_cast<size_t>(length));
    }
    return mask;
}

void Animation::applyShadowMask(SDL_Surface* surface, const std::vector<uint8_t>& mask, int w, int h) {
    if (!surface || mask.empty() || w <= 0 || h <= 0 || surface->format->BytesPerPixel != 4 ||
        mask.size() < static_cast<size_t>(w) * static_cast<size_t>(h))
        return;
    const int W = surface->w, H = surface->h;
    if (W <= 0 || H <= 0 || SDL_LockSurface(surface) != 0)
        return;
    for (int k = 0; k < H; ++k) {
        // Picks the nearest mask row for a scaled surface: with h = 50 and H = 100, row 99 reads
        // mask row 49. The 64-bit product cannot overflow for large sizes.
        const uint8_t* maskRow = mask.data() + static_cast<size_t>(w) * static_cast<size_t>(int64_t(k) * h / H);
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + k * surface->pitch);
        for (int j = 0; j < W; ++j)
            if (maskRow[int64_t(j) * w / W])
                row[j] = 0;
    }
    SDL_UnlockSurface(surface);
}

Animation::LightingFrame Animation::lightingFrame(CompassDirection direction, int frame) {
    const std::string* source = sourceKey(direction);
    if (!source)
        return {};
    const std::string& name = *source;
    auto slots = sources.find(name);
    if (slots == sources.end() || slots->second.empty())
        return {};
    const size_t count = slots->second.size();
    const uint32_t index = static_cast<uint32_t>(static_cast<size_t>(frame < 0 ? 0 : frame) % count);
    const bool mirrored = lastMirrored == 1;
    LightingFrame out;
    if (!usesRealShadows) {
        auto spans = shadowSpans.find(name);
        if (spans != shadowSpans.end() && index < spans->second.size())
            out.shadowSpans = &spans->second[index];
    }
    // This shortcut bypasses sourceFrame, so it has to set the use stamp itself; otherwise evict
    // could take the surface for idle and free it.
    if (SDL_Surface* unpacked = slots->second[index]) {
        lastSourceUse = frameCounter;
        out.surface = unpacked;
    } else {
        out.surface = sourceFrame(name, index);
    }
    auto origin = origins.find(name);
    if (origin != origins.end()) {
        out.originX = origin->second.first;
        out.originY = origin->second.second;
    }
    out.mirrored = mirrored;
    return out;
}

} // namespace kx1
