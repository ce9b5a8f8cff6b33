// The pool of offscreen layer textures and the texture-upload entry. A pool entry belongs to one renderer and
// size; a layer holds its entry by generation, so a released pool leaves old layers answering false instead of
// drawing a destroyed texture.

#include "render/OffscreenLayers.h"

#include "render/D3D11.h"
#include "render/GpuFsr.h"
#include "render/RenderScale.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace kx1 {

float drawnZoom = 1.0f;

namespace {

// Owns its texture: releasing an entry means destroying the texture, subtracting its bytes from
// the pool's total and erasing the entry, all together. The generation stays the same when a free
// entry passes to another layer.
struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;
    bool inUse = false;
    uint64_t generation = 0;
};

// `total` counts free entries as well as those in use, since both hold memory. Generations come
// from a counter that only rises, so the number of an erased entry is not given out again.
struct Pool {
    std::vector<Entry> entries;
    uint64_t total = 0;
    uint64_t nextGeneration = 0;
    OffscreenLayerStats stats;
    int watch = 0;
};

Pool& pool() {
    static Pool p;
    return p;
}

uint64_t bytesOf(int w, int h) {
    return uint64_t(w) * uint64_t(h) * 4;
}

Entry* entryOf(uint64_t generation) {
    if (!generation)
        return nullptr;
    for (Entry& e : pool().entries)
        if (e.generation == generation)
            return &e;
    return nullptr;
}

// A renderer's textures go with it: its entries are released before SDL destroys them.
void watchDestroyedRenderers() {
    Pool& p = pool();
    if (!p.watch)
        p.watch = RenderScale::watchRenderers([](SDL_Renderer* r) { releaseOffscreenLayers(r); });
}

// An in-use entry of the size for the renderer: a free one reused, else a new texture within the pool's cap.
Entry* takeEntry(SDL_Renderer* renderer, int w, int h) {
    Pool& p = pool();
    for (Entry& e : p.entries)
        if (!e.inUse && e.renderer == renderer && e.width == w && e.height == h) {
            e.inUse = true;
            return &e;
        }
    // Without an exact match, the free entries left for this renderer have other sizes, as after a
    // window resize. They are destroyed before the cap is checked, so stale sizes don't use up the
    // budget.
    for (auto it = p.entries.begin(); it != p.entries.end();) {
        if (!it->inUse && it->renderer == renderer) {
            SDL_DestroyTexture(it->texture);
            p.total -= bytesOf(it->width, it->height);
            it = p.entries.erase(it);
        } else {
            ++it;
        }
    }
    // A 1920x1080 layer takes 8,294,400 bytes, so eight fit under the cap of 67,108,864 and a
    // ninth is refused.
    const uint64_t bytes = bytesOf(w, h);
    if (p.total + bytes > GpuTankLayer::kPoolLimit)
        return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        SDL_ClearError();
        return nullptr;
    }
    // Drawing onto a transparent layer leaves colours already multiplied by their alpha, so the
    // layer's colour is added with factor one. White at alpha 0.5 is stored as 0.5; ordinary
    // blending would multiply again and add only 0.25.
    const SDL_BlendMode premultiplied =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(t, premultiplied) != 0) {
        SDL_DestroyTexture(t);
        SDL_ClearError();
        return nullptr;
    }
    watchDestroyedRenderers();
    p.total += bytes;
    // The returned pointer goes into the vector, so it holds only until the next insertion or
    // erasure.
    p.entries.push_back({t, renderer, w, h, true, ++p.nextGeneration});
    return &p.entries.back();
}

} // namespace

GpuTankLayer::~GpuTankLayer() {
    if (Entry* e = entryOf(generation_))
        e->inUse = false;
}

bool GpuTankLayer::render(SDL_Renderer* renderer, const LayerDrawable& d) {
    if (!renderer || drawnZoom > 1.001f)
        return false;
    RenderScale::State& st = RenderScale::state(renderer);
    if (st.current.scaleX != 1.0f || st.current.scaleY != 1.0f)
        return false;
    SDL_Rect viewport{};
    RenderScale::getViewport(renderer, &viewport);
    if (viewport.x < 0 || viewport.y < 0)
        return false;
    SDL_Texture* target = RenderScale::getRenderTarget(renderer);
    int tw = 0, th = 0;
    if (target) {
        if (SDL_QueryTexture(target, nullptr, nullptr, &tw, &th) != 0)
            return false;
    } else if (SDL_GetRendererOutputSize(renderer, &tw, &th) != 0) {
        return false;
    }
    if (tw <= 0 || th <= 0 || viewport.x + viewport.w > tw || viewport.y + viewport.h > th)
        return false;

    if (!rendered) {
        // Set before anything can fail, so a refused first attempt is not repeated: later calls
        // find no texture and answer false.
        rendered = true;
        if (bytesOf(tw, th) > kLayerLimit || !d.draw)
            return false;
        Entry* e = takeEntry(renderer, tw, th);
        if (!e)
            return false;
        Pool& p = pool();
        texture = e->texture;
        generation_ = e->generation;
        bytes = bytesOf(tw, th);
        p.stats.peak = std::max(p.stats.peak, p.total);

        const RenderScale::View saved = st.current;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        // On failure the entry is free again at once, and generation 0 keeps this layer's
        // destructor from freeing it after another layer has taken it.
        if (!RenderScale::setRenderTarget(renderer, texture)) {
            e->inUse = false;
            texture = nullptr;
            generation_ = 0;
            bytes = 0;
            SDL_ClearError();
            return false;
        }
        // The scale comes first because setViewport multiplies by it. Keeping the caller's
        // viewport puts the picture on the same pixels it would cover on the target.
        RenderScale::setScale(renderer, 1, 1);
        RenderScale::setViewport(renderer, &viewport);
        RenderScale::setClipRect(renderer, nullptr);
        // A reused texture still holds an earlier picture, so it is cleared to transparent black.
        // The caller's blend mode and colour return before the picture is drawn.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        d.draw(renderer);
        ++p.stats.renders;
        RenderScale::setRenderTarget(renderer, target);
        // setRenderTarget gives a newly bound texture a fresh view, which would lose the caller's
        // view if the caller was itself drawing into a texture; the saved one is put back and sent
        // to SDL.
        st.current = saved;
        RenderScale::reapply(renderer);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
    }
    // The pool may have been released since: the texture is then gone with its entry.
    if (!texture || !entryOf(generation_))
        return false;
    // Destination coordinates count from the viewport's corner, while the layer covers the whole
    // target. With a viewport at (100, 40) the quad starts at (-100, -40), so layer pixel (100,
    // 40) falls on target pixel (100, 40).
    const SDL_Rect dst{-viewport.x, -viewport.y, tw, th};
    if (RenderScale::renderTexture(renderer, texture, nullptr, &dst) != 0)
        return false;
    ++pool().stats.draws;
    return true;
}

void releaseOffscreenLayers(SDL_Renderer* renderer) {
    GpuFsr::releaseLayers(renderer);
    Pool& p = pool();
    for (auto it = p.entries.begin(); it != p.entries.end();) {
        if (it->renderer == renderer) {
            SDL_DestroyTexture(it->texture);
            p.total -= bytesOf(it->width, it->height);
            it = p.entries.erase(it);
        } else {
            ++it;
        }
    }
}

void resetOffscreenLayerStats() {
    OffscreenLayerStats& s = pool().stats;
    // The peak restarts at 0, not at the current total, and rises again when a layer next takes an
    // entry.
    s = OffscreenLayerStats{};
}

OffscreenLayerStats offscreenLayerStats() {
    return pool().stats;
}
uint64_t offscreenLayerBytes() {
    return pool().total;
}
size_t offscreenLayerCount() {
    return pool().entries.size();
}

bool uploadTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    if (!texture || !pixels)
        return false;
    if (ownUploadTexture(renderer, texture, rect, pixels, pitch))
        return true;
    if (renderer && D3D11::init(renderer) && D3D11::updateTexture(texture, rect, pixels, pitch))
        return true;
    return SDL_UpdateTexture(texture, rect, pixels, pitch) == 0;
}

bool ownUploadTexture(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const void*, int) {
    // Own uploads exist only on SDL's GPU renderer, which this platform lacks: never installed.
    return false;
}

SDL_Texture* ownTextureFromSurface(SDL_Renderer*, SDL_Surface*) {
    return nullptr;
}

void releaseOwnUploadBuffer() {}

namespace OwnUpload {

std::optional<SDL_Rect> region(int textureW, int textureH, const SDL_Rect* rect) {
    const SDL_Rect r = rect ? *rect : SDL_Rect{0, 0, textureW, textureH};
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0)
        return std::nullopt;
    // Summed in 64 bits: x 2147483647 with width 1 gives 2147483648 and is refused, where an int
    // would overflow.
    if (int64_t(r.x) + r.w > textureW || int64_t(r.y) + r.h > textureH)
        return std::nullopt;
    return r;
}

std::optional<uint64_t> blockSize(int w, int h) {
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // For 50x3 the row grows to 64 pixels, 64 * 3 * 4 is 768 bytes, and the block rounds up to
    // 1024.
    const uint64_t row = (uint64_t(w) + 63) / 64 * 64;
    const uint64_t size = (row * uint64_t(h) * 4 + 511) / 512 * 512;
    if (size > kMaxBlock)
        return std::nullopt;
    return size;
}

Placement place(uint64_t capacity, uint64_t pending, uint64_t size) {
    Placement p;
    // With 16 MiB of capacity and 12 pending, 3 MiB goes at offset 12 MiB; 5 MiB submits first and
    // starts at 0 in the same buffer.
    if (capacity > 0 && pending + size <= capacity) {
        p.capacity = capacity;
        p.offset = pending;
        return p;
    }
    p.submitFirst = pending > 0;
    const uint64_t mib = 1ull << 20;
    // A buffer that is too small is replaced by one of whole MiB, at least 16: a block of 20.5 MiB
    // asks for 21.
    p.capacity = capacity >= size ? capacity : std::max(kMinBuffer, (size + mib - 1) / mib * mib);
    p.offset = 0;
    return p;
}

} // namespace OwnUpload

} // namespace kx1
