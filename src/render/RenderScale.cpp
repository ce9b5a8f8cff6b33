// The render-scale layer's state: per-renderer views, viewport, clip, scale, render targets,
// read-back, present and the renderer description.

#include "render/RenderScale.h"

#include "render/TargetAttachments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kx1 {

namespace RenderScale {

// While these are set, a null target on this renderer means `frameTexture`: setRenderTarget binds
// it in place of the window and getRenderTarget reports it as null.
SDL_Renderer* frameRenderer = nullptr;
SDL_Texture* frameTexture = nullptr;
std::function<bool(SDL_Renderer*)> presentHook;
std::function<void()> readBackHook;
bool zoomedInArt = false;
float zoomedInZoom = 1.0f;
SpriteFilter spriteFilter = SpriteFilter::Own;

namespace {

std::unordered_map<SDL_Renderer*, State>& states() {
    static std::unordered_map<SDL_Renderer*, State> map;
    return map;
}

// The renderer last asked for: most frames draw on one renderer, so this answers without hashing.
SDL_Renderer* memoRenderer = nullptr;
// Points into the map in states(). Adding other renderers does not move an unordered_map's
// elements, so only erasing can leave it dangling, and destroyRenderer clears it then.
State* memoState = nullptr;

// Rounds down on both sides of zero: -0.5 becomes -1, where a plain cast would give 0 and shift
// edges left of the origin the other way.
int floorInt(double v) {
    return static_cast<int>(std::floor(v));
}

// The size of whatever SDL draws into now: the target texture, else the window's output.
void currentOutputSize(SDL_Renderer* renderer, int* w, int* h) {
    *w = 0;
    *h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, w, h);
        return;
    }
    SDL_GetRendererOutputSize(renderer, w, h);
}

// The pixel format of the current target: the target texture's, the window's, or for a renderer that
// draws into a surface of its own the first format it lists.
uint32_t targetFormat(SDL_Renderer* renderer) {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        format = SDL_GetWindowPixelFormat(window);
    SDL_RendererInfo info;
    if (format == SDL_PIXELFORMAT_UNKNOWN && SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0)
        format = info.texture_formats[0];
    return format;
}

} // namespace

// The first request for a renderer inserts a default State, so no set-up call is needed.
// References stay valid until destroyRenderer erases the entry.
State& state(SDL_Renderer* renderer) {
    if (memoState && memoRenderer == renderer)
        return *memoState;
    State& st = states()[renderer];
    memoRenderer = renderer;
    memoState = &st;
    return st;
}

// Takes the rectangle in scaled units and stores it in output pixels. At scale 2, x 10 and width
// 100 are kept as 20 and 200; if the scale then becomes 4, those pixels stay and getViewport
// answers 5 and 50. Set the scale before the viewport.
bool setViewport(SDL_Renderer* renderer, const SDL_Rect* rect) {
    State& st = state(renderer);
    View& v = st.current;
    if (!rect) {
        v.wholeOutput = true;
    } else {
        v.wholeOutput = false;
        v.viewportX = static_cast<double>(rect->x) * v.scaleX;
        v.viewportY = static_cast<double>(rect->y) * v.scaleY;
        v.viewportW = static_cast<double>(rect->w) * v.scaleX;
        v.viewportH = static_cast<double>(rect->h) * v.scaleY;
    }
    applyViewport(renderer, st);
    // The clip sent to SDL may have been trimmed against the old viewport (see gpuClipRectIn), so
    // it is worked out again for the new one.
    if (v.clipEnabled)
        applyClipRect(renderer, st);
    return true;
}

bool getViewport(SDL_Renderer* renderer, SDL_Rect* rect) {
    if (!rect)
        return true;
    const View& v = state(renderer).current;
    double x = v.viewportX, y = v.viewportY, w = v.viewportW, h = v.viewportH;
    // The stored numbers are stale while the whole output is in use, so the size is asked for on
    // each call and follows a resized window or another target.
    if (v.wholeOutput) {
        int ow = 0, oh = 0;
        currentOutputSize(renderer, &ow, &oh);
        x = 0;
        y = 0;
        w = ow;
        h = oh;
    }
    rect->x = floorInt(x / v.scaleX);
    rect->y = floorInt(y / v.scaleY);
    rect->w = floorInt(w / v.scaleX);
    rect->h = floorInt(h / v.scaleY);
    return true;
}

bool setClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    State& st = state(renderer);
    View& v = st.current;
    // A rectangle of zero size still switches clipping on; null or a negative width or height
    // switches it off.
    if (rect && rect->w >= 0 && rect->h >= 0) {
        v.clipEnabled = true;
        v.clipX = static_cast<double>(rect->x) * v.scaleX;
        v.clipY = static_cast<double>(rect->y) * v.scaleY;
        v.clipW = static_cast<double>(rect->w) * v.scaleX;
        v.clipH = static_cast<double>(rect->h) * v.scaleY;
    } else {
        v.clipEnabled = false;
        v.clipX = v.clipY = v.clipW = v.clipH = 0;
    }
    applyClipRect(renderer, st);
    return true;
}

bool getClipRect(SDL_Renderer* renderer, SDL_Rect* rect) {
    if (!rect)
        return true;
    const View& v = state(renderer).current;
    rect->x = floorInt(v.clipX / v.scaleX);
    rect->y = floorInt(v.clipY / v.scaleY);
    rect->w = floorInt(v.clipW / v.scaleX);
    rect->h = floorInt(v.clipH / v.scaleY);
    return true;
}

bool clipEnabled(SDL_Renderer* renderer) {
    return state(renderer).current.clipEnabled;
}

// Only stores the factors: a viewport or clip set earlier keeps its output pixels, and SDL's own
// scale stays at 1. Both must be non-zero, because getViewport and getClipRect divide by them.
bool setScale(SDL_Renderer* renderer, float sx, float sy) {
    View& v = state(renderer).current;
    v.scaleX = sx;
    v.scaleY = sy;
    return true;
}

bool getScale(SDL_Renderer* renderer, float* sx, float* sy) {
    const View& v = state(renderer).current;
    if (sx)
        *sx = v.scaleX;
    if (sy)
        *sy = v.scaleY;
    return true;
}

bool setRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    SDL_Texture* sdlTarget = texture;
    if (!texture && renderer == frameRenderer)
        sdlTarget = frameTexture;
    SDL_Texture* outgoing = SDL_GetRenderTarget(renderer);
    // Has to come before SDL_SetRenderTarget, while the outgoing texture is still the bound one.
    if (outgoing && outgoing != sdlTarget)
        detachOutgoingTarget(renderer);
    if (SDL_SetRenderTarget(renderer, sdlTarget) != 0)
        return false;
    if (sdlTarget && sdlTarget != outgoing)
        noteTargetBound(renderer);
    State& st = state(renderer);
    // Only the step from the window to a texture saves the window's view; going from one texture
    // to another leaves that copy alone, so a later null target still restores it. A newly bound
    // texture starts with a default view, and binding the same one again keeps its view.
    if (texture != st.target) {
        if (texture) {
            if (!st.target)
                st.savedWindow = st.current;
            st.current = View{};
        } else {
            st.current = st.savedWindow;
        }
        st.target = texture;
    }
    // SDL swaps its own scale, viewport and clip when the target changes, so this layer's values
    // are sent again after each bind.
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    applyViewport(renderer, st);
    applyClipRect(renderer, st);
    return true;
}

SDL_Texture* getRenderTarget(SDL_Renderer* renderer) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target && renderer == frameRenderer && target == frameTexture)
        return nullptr;
    return target;
}

bool applyViewport(SDL_Renderer* renderer, const State& st) {
    const View& v = st.current;
    if (v.wholeOutput)
        return SDL_RenderSetViewport(renderer, nullptr) == 0;
    SDL_Rect r{floorInt(v.viewportX), floorInt(v.viewportY), floorInt(v.viewportW), floorInt(v.viewportH)};
    return SDL_RenderSetViewport(renderer, &r) == 0;
}

bool applyClipRect(SDL_Renderer* renderer, const State& st) {
    const View& v = st.current;
    if (!v.clipEnabled)
        return SDL_RenderSetClipRect(renderer, nullptr) == 0;
    SDL_Rect r{floorInt(v.clipX), floorInt(v.clipY), floorInt(v.clipW), floorInt(v.clipH)};
    // Trimming affects only the rectangle given to SDL; the stored clip stays whole, so
    // getClipRect still reports what was set.
    r = gpuClipRect(renderer, st, r);
    return SDL_RenderSetClipRect(renderer, &r) == 0;
}

SDL_Rect gpuClipRect(SDL_Renderer* renderer, const State& st, SDL_Rect rect) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "gpu") != 0)
        return rect;
    int w = 0, h = 0;
    currentOutputSize(renderer, &w, &h);
    return gpuClipRectIn(w, h, st.current, rect);
}

// The clip is relative to the viewport: it is moved into output coordinates, cut to the output and
// moved back. With an 800x600 output, a viewport at (100, 50) and a clip of (-150, 10, 400, 700),
// the visible part runs from (0, 60) to (350, 600), and the result is (-100, 10, 350, 540).
SDL_Rect gpuClipRectIn(int outputW, int outputH, const View& view, SDL_Rect rect) {
    int vx = view.wholeOutput ? 0 : floorInt(view.viewportX);
    int vy = view.wholeOutput ? 0 : floorInt(view.viewportY);
    int x0 = std::max(rect.x + vx, 0);
    int y0 = std::max(rect.y + vy, 0);
    int x1 = std::min(rect.x + rect.w + vx, outputW);
    int y1 = std::min(rect.y + rect.h + vy, outputH);
    if (x1 > x0 && y1 > y0)
        return SDL_Rect{x0 - vx, y0 - vy, x1 - x0, y1 - y0};
    // Nothing visible: an empty rectangle at the viewport origin, kept inside the output.
    auto clampTo = [](int value, int a, int b) { return std::clamp(value, std::min(a, b), std::max(a, b)); };
    // With an output 800 wide and a viewport at x 900 the bounds are 0 and -100, in reverse order;
    // std::clamp needs the lower one first, hence the min and max. The result is -100, which is
    // output column 800.
    return SDL_Rect{clampTo(-vx, 0, outputW - vx), clampTo(-vy, 0, outputH - vy), 0, 0};
}

// For use after `current` was replaced directly or SDL's own viewport was changed: it sends the
// stored view to SDL without altering it.
void reapply(SDL_Renderer* renderer) {
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    const State& st = state(renderer);
    applyViewport(renderer, st);
    applyClipRect(renderer, st);
}

namespace {

struct RendererWatch {
    int token;
    std::function<void(SDL_Renderer*)> destroyed;
};
// Guards `watches` and `lastWatch` only; the per-renderer states are not covered by it.
std::mutex watchLock;
std::vector<RendererWatch> watches;
int lastWatch = 0;

} // namespace

int watchRenderers(std::function<void(SDL_Renderer*)> destroyed) {
    std::lock_guard<std::mutex> lock(watchLock);
    // Tokens start at 1, so a caller can keep 0 for "not registered".
    watches.push_back({++lastWatch, std::move(destroyed)});
    return lastWatch;
}

void unwatchRenderers(int token) {
    std::lock_guard<std::mutex> lock(watchLock);
    std::erase_if(watches, [token](const RendererWatch& w) { return w.token == token; });
}

// The watchers run first, while the renderer still exists, so that they can destroy their
// textures; then its state goes, and SDL destroys it last. For null the watchers and the SDL call
// are skipped.
bool destroyRenderer(SDL_Renderer* renderer) {
    if (renderer) {
        std::vector<RendererWatch> current;
        {
            std::lock_guard<std::mutex> lock(watchLock);
            // The callbacks run on a copy with the lock released, so one may add or remove watches
            // without deadlocking on this non-recursive mutex. A watch removed during the run is
            // still called from the copy.
            current = watches;
        }
        for (const RendererWatch& w : current)
            w.destroyed(renderer);
    }
    forgetSpriteFiltering(renderer);
    states().erase(renderer);
    // The remembered State may be the one just erased, and a later renderer could get the same
    // address and match it.
    memoRenderer = nullptr;
    memoState = nullptr;
    if (renderer)
        SDL_DestroyRenderer(renderer);
    return true;
}

SDL_Renderer* createSoftwareRenderer(SDL_Surface* surface) {
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // Remembered so that outputSurface can return it, since such a renderer need not have a window
    // to ask.
    if (renderer)
        state(renderer).surface = surface;
    return renderer;
}

// Gives direct access to the pixels being drawn to, or null when a texture is bound, the output is
// not a software surface, or its pixels are not 4 bytes wide.
SDL_Surface* outputSurface(SDL_Renderer* renderer) {
    if (!renderer || SDL_GetRenderTarget(renderer))
        return nullptr;
    SDL_Surface* surface = state(renderer).surface;
    if (!surface) {
        // Asking for a window's surface is safe only for a software renderer, which draws into it anyway.
        SDL_RendererInfo info;
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        if (!window || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
            return nullptr;
        surface = SDL_GetWindowSurface(window);
    }
    if (!surface || surface->format->BytesPerPixel != 4)
        return nullptr;
    // SDL queues draw calls; without the flush the surface could lack the latest ones, or they
    // could land on top of pixels written directly.
    SDL_RenderFlush(renderer);
    return surface;
}

int readPixels(SDL_Renderer* renderer, const SDL_Rect* rect, uint32_t format, void* pixels, int pitch) {
    // The hook runs before the target's format is looked up, so whatever it draws or binds counts
    // for this read.
    if (readBackHook && renderer == frameRenderer)
        readBackHook();
    if (format == 0)
        format = targetFormat(renderer);
    return SDL_RenderReadPixels(renderer, rect, format, pixels, pitch) == 0 ? 0 : -1;
}

// Packs the rectangles one after another without padding, in pixels of 4 bytes, which `format`
// must match. For 10x2 and 5x5 the second starts at pixel 20 and the buffer needs 45.
bool readOutputPixels(SDL_Renderer* renderer, const SDL_Rect* rects, size_t count, uint32_t format, uint32_t* pixels) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
        return false;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    // All rectangles are checked before the first read, so one that is empty or outside the output
    // fails the call with the buffer untouched.
    for (size_t i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > w || r.y + r.h > h)
            return false;
    }
    // SDL reads within the viewport: the whole output for the reads, the layer's own view after them.
    SDL_RenderSetViewport(renderer, nullptr);
    bool read = true;
    for (size_t i = 0; i < count && read; ++i) {
        const SDL_Rect& r = rects[i];
        read = SDL_RenderReadPixels(renderer, &r, format, pixels, r.w * 4) == 0;
        pixels += static_cast<ptrdiff_t>(r.w) * r.h;
    }
    // Runs after a failed read too, since the viewport was changed either way.
    reapply(renderer);
    return read;
}

// On the frame renderer the hook replaces SDL's present entirely, and its result is passed on;
// without a hook the answer is true.
bool renderPresent(SDL_Renderer* renderer) {
    if (presentHook && renderer == frameRenderer)
        return presentHook(renderer);
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace RenderScale

std::function<SDL_Texture*(SDL_Renderer*, SDL_Surface*)> textureCreationHook;

// Gives the viewport in output pixels, without getViewport's division by the scale: a viewport set
// as 100 wide at scale 2 is 200 here.
SDL_Rect scaledViewport(SDL_Renderer* renderer) {
    const RenderScale::View& v = RenderScale::state(renderer).current;
    if (v.wholeOutput) {
        SDL_Rect r{0, 0, 0, 0};
        RenderScale::currentOutputSize(renderer, &r.w, &r.h);
        return r;
    }
    return SDL_Rect{RenderScale::floorInt(v.viewportX), RenderScale::floorInt(v.viewportY),
                    RenderScale::floorInt(v.viewportW), RenderScale::floorInt(v.viewportH)};
}

int getRendererInfo(SDL_Renderer* renderer, RendererInfo* info) {
    if (!renderer || !info)
        return -1;
    SDL_RendererInfo sdl;
    if (SDL_GetRendererInfo(renderer, &sdl) != 0)
        return -1;
    info->name = sdl.name ? sdl.name : "";
    // A software renderer gets 1 | 8 = 9 and another one 2 | 8 = 10; vertical sync adds 4, making
    // 13 or 14.
    info->flags = (std::strcmp(info->name, "software") == 0 ? 1u : 2u) | 8u;
    if (sdl.flags & SDL_RENDERER_PRESENTVSYNC)
        info->flags |= 4u;
    info->maxTextureWidth = sdl.max_texture_width;
    info->maxTextureHeight = sdl.max_texture_height;
    return 0;
}

int bindGlTexture(SDL_Texture* texture, float* texWidthScale, float* texHeightScale) {
    if (!texture)
        return -1;
    // The results are written only after a successful bind, so on failure the caller's values stay
    // as they were. Either pointer may be null.
    float w = 1.0f, h = 1.0f;
    if (SDL_GL_BindTexture(texture, &w, &h) != 0)
        return -1;
    if (texWidthScale)
        *texWidthScale = w;
    if (texHeightScale)
        *texHeightScale = h;
    return 0;
}

int unbindGlTexture(SDL_Texture* texture) {
    if (!texture)
        return -1;
    return SDL_GL_UnbindTexture(texture) == 0 ? 0 : -1;
}

} // namespace kx1
