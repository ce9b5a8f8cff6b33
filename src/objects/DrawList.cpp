/*
 * Settles the depth of objects beside fences and runs drawing callbacks through a scaled layer or
 * under a clip. sortAgainstFences changes depths only and leaves the list's order alone, so it
 * takes effect in a later sort by depth. drawLayered has the callback paint at scale 1 into a
 * texture kept between calls, then copies the touched part to the former target at the current
 * scale. paintClipped narrows the clip that is already set. Both work by changing RenderScale's
 * state for the renderer and putting it back after the callback.
 */
#include "objects/DrawList.h"

#include "assets/Animation.h"
#include "render/RenderScale.h"
#include "ui/UiScale.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kx1 {

// Fences are gathered by index first, and without a fence or a flagged object nothing is done.
// Each flagged object then meets the fences in list order, every match working on the depth the
// one before left.
void sortAgainstFences(std::vector<Drawable>& list) {
    std::vector<size_t> halves;
    bool anyFlagged = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].fenceAxis >= 0)
            halves.push_back(i);
        anyFlagged = anyFlagged || list[i].orderAgainstFences;
    }
    if (halves.empty() || !anyFlagged)
        return;
    for (Drawable& r : list) {
        if (!r.orderAgainstFences)
            continue;
        for (size_t h : halves) {
            const Drawable& f = list[h];
            // The two must overlap on screen; spans that merely touch don't count.
            if (!(r.clipRight > f.fenceLeft && r.clipLeft < f.fenceRight))
                continue;
            // With axis 0 the fence runs along x at a fixed y; otherwise it runs along y at a
            // fixed x.
            const float across = f.fenceAxis == 0 ? r.worldY : r.worldX;
            const float along = f.fenceAxis == 0 ? r.worldX : r.worldY;
            // Only objects near this piece of fence are moved: within 3 of its line, and from 3
            // before its start to 4 after it. A start of 10 covers 7 to 14.
            if (std::fabs(across - f.fenceLine) > 3 || along < f.fenceStart - 3 || along > f.fenceStart + 4)
                continue;
            // A lower depth is behind. With the line at 5 and highSideNear set, an object at 4 is
            // pushed to at least 0.002 behind the fence and one at 6 to at least 0.002 in front.
            // An object already beyond that margin keeps its depth.
            if ((across < f.fenceLine) == f.highSideNear)
                r.depth = std::min(r.depth, f.depth - 0.002f);
            else
                r.depth = std::max(r.depth, f.depth + 0.002f);
        }
    }
}

LayeredDrawStats& layeredDrawStats() {
    static LayeredDrawStats stats;
    return stats;
}

namespace {

// The one layer of drawLayered. It belongs to the renderer that made it and is forgotten when that renderer
// is destroyed (SDL frees its textures then). Outside `dirty` it holds transparent black, so that a call
// clears only what the last one drew and copies back only what it drew itself.
struct Layer {
    SDL_Renderer* owner = nullptr;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool usable = false; // the renderer accepted the layer's blend mode
    // Zero until the callback for destroyed renderers is registered. forget() leaves it alone, so
    // that the registration happens once.
    int watch = 0;
    SDL_Rect dirty{};

    // Doesn't destroy the texture: after the renderer's end it is already gone, and layerFor
    // destroys it itself beforehand when the renderer still lives.
    void forget() {
        owner = nullptr;
        texture = nullptr;
        w = h = 0;
        usable = false;
        dirty = SDL_Rect{};
    }
};

Layer& layer() {
    static Layer l;
    return l;
}

// Returns a layer of at least w by h, or nullptr when the caller has to draw directly. The layer
// only grows for one renderer: 800x600 asked for 700x900 becomes 800x900, so alternating sizes
// don't recreate it each time.
SDL_Texture* layerFor(SDL_Renderer* renderer, int w, int h) {
    Layer& l = layer();
    if (!l.watch)
        l.watch = RenderScale::watchRenderers([](SDL_Renderer* r) {
            if (layer().owner == r)
                layer().forget();
        });
    if (l.owner != renderer && l.texture) {
        SDL_DestroyTexture(l.texture);
        l.forget();
    }
    // A layer whose blend mode was refused is kept too, so the texture isn't created again on
    // every call.
    if (l.texture && w <= l.w && h <= l.h)
        return l.usable ? l.texture : nullptr;
    const int nw = std::max(w, l.w), nh = std::max(h, l.h);
    if (l.texture)
        SDL_DestroyTexture(l.texture);
    l.forget();
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, nw, nh);
    if (!t)
        return nullptr;
    l.owner = renderer;
    l.texture = t;
    l.w = nw;
    l.h = nh;
    l.dirty = SDL_Rect{0, 0, nw, nh}; // a new target's pixels are not known
    // Premultiplied "over": what the sprites drew onto transparent black is already multiplied by its alpha.
    SDL_BlendMode over =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    l.usable = SDL_SetTextureBlendMode(t, over) == 0;
    SDL_ClearError();
    return l.usable ? t : nullptr;
}

// The whole layer pixels within `region` that the drawing calls of `drawn` may have changed.
SDL_Rect drawnWithin(const RenderScale::DrawnBounds& drawn, const SDL_Rect& region) {
    if (drawn.whole)
        return region;
    if (!drawn.any)
        return SDL_Rect{};
    // One pixel of margin on each side, for edges that touch a neighbouring pixel. Bounds from
    // 10.3 to 20.6 give x 9 and width 13, which covers pixels 9 to 21.
    const SDL_Rect box{int(std::floor(drawn.x0)) - 1, int(std::floor(drawn.y0)) - 1,
                       int(std::ceil(drawn.x1)) - int(std::floor(drawn.x0)) + 2,
                       int(std::ceil(drawn.y1)) - int(std::floor(drawn.y0)) + 2};
    SDL_Rect within{};
    return SDL_IntersectRect(&box, &region, &within) ? within : SDL_Rect{};
}

} // namespace

void drawLayered(SDL_Renderer* renderer, const std::function<void()>& draw) {
    LayeredDrawStats& stats = layeredDrawStats();
    RenderScale::State& st = RenderScale::state(renderer);
    const float sx = st.current.scaleX, sy = st.current.scaleY;
    // Without magnification the layer would gain nothing; the small tolerance absorbs rounding in
    // the scale.
    if (sx <= 1.001f && sy <= 1.001f) {
        ++stats.direct;
        draw();
        return;
    }
    ++stats.layered;
    SDL_Texture* previous = RenderScale::getRenderTarget(renderer);
    const RenderScale::View saved = st.current;
    SDL_Rect viewport{};
    RenderScale::getViewport(renderer, &viewport);

    // The region to compose, in logical pixels at the viewport's origin.
    double left = 0, top = 0, right = viewport.w, bottom = viewport.h;
    if (saved.clipEnabled) {
        // The clip is in output pixels, so it is divided by the scale and widened by one logical
        // pixel. With a scale of 2, a clip from 101 to 301 gives 49 to 152.
        left = std::max(left, std::floor(saved.clipX / sx - 1));
        top = std::max(top, std::floor(saved.clipY / sy - 1));
        right = std::min(right, std::ceil((saved.clipX + saved.clipW) / sx + 1));
        bottom = std::min(bottom, std::ceil((saved.clipY + saved.clipH) / sy + 1));
    }
    if (right - left < 1 || bottom - top < 1)
        return;
    const SDL_Rect region{int(left), int(top), int(right - left), int(bottom - top)};

    SDL_Texture* t = layerFor(renderer, viewport.w, viewport.h);
    // No view has been changed yet, so the callback can draw straight to the former target at its
    // scale.
    if (!t || !RenderScale::setRenderTarget(renderer, t)) {
        draw();
        return;
    }
    Layer& l = layer();
    RenderScale::setScale(renderer, 1, 1);
    RenderScale::setViewport(renderer, nullptr);
    if (!SDL_RectEmpty(&l.dirty)) {
        // Back to transparent black where the last call drew.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer, &mode);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        RenderScale::setClipRect(renderer, &l.dirty);
        // Blending has to be off, as transparent black blended over old pixels would leave them as
        // they are. The draw colour and mode are put back because the callback may count on them.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        RenderScale::fillRect(renderer, &l.dirty);
        SDL_SetRenderDrawBlendMode(renderer, mode);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        l.dirty = SDL_Rect{};
    }
    // Keeps the callback within the region, so that `dirty` can't miss pixels drawn outside it.
    RenderScale::setClipRect(renderer, &region);

    const bool zoomed = Animation::zoomedInAllowed, inLayer = Animation::layerDrawing;
    Animation::zoomedInAllowed = false;
    Animation::layerDrawing = true;
    RenderScale::DrawnBounds drawn;
    RenderScale::DrawnBounds* outer = RenderScale::collectDrawnBounds(&drawn);
    draw();
    RenderScale::collectDrawnBounds(outer);
    Animation::zoomedInAllowed = zoomed;
    Animation::layerDrawing = inLayer;
    // Recorded before any of the returns below, because the next call relies on it to clear the
    // layer.
    l.dirty = drawnWithin(drawn, region);

    const SDL_ScaleMode filter = needsFilteredScaling(sx) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode current = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(t, &current) != 0 || current != filter)
        SDL_SetTextureScaleMode(t, filter);
    stats.lastFilter = filter;

    // The target comes first, since the saved view belongs to it and is then applied again in
    // full.
    RenderScale::setRenderTarget(renderer, previous);
    st.current = saved;
    RenderScale::reapply(renderer);
    if (SDL_RectEmpty(&l.dirty))
        return;
    // The whole region is copied as before, but only the output pixels whose filtered read can reach a drawn
    // layer pixel (one layer pixel around it) are let through the clip: elsewhere the layer is transparent and
    // the copy would leave the target as it is.
    const double x0 = std::max(0.0, std::floor((l.dirty.x - 1) * double(sx)) - 1);
    const double y0 = std::max(0.0, std::floor((l.dirty.y - 1) * double(sy)) - 1);
    const double x1 = std::ceil((l.dirty.x + l.dirty.w + 1) * sx) + 1;
    const double y1 = std::ceil((l.dirty.y + l.dirty.h + 1) * sy) + 1;
    RenderScale::View through = saved;
    through.clipEnabled = true;
    through.clipX = saved.clipEnabled ? std::max(x0, saved.clipX) : x0;
    through.clipY = saved.clipEnabled ? std::max(y0, saved.clipY) : y0;
    through.clipW = (saved.clipEnabled ? std::min(x1, saved.clipX + saved.clipW) : x1) - through.clipX;
    through.clipH = (saved.clipEnabled ? std::min(y1, saved.clipY + saved.clipH) : y1) - through.clipY;
    // Nothing drawn falls inside the caller's clip. The saved view is already back in place, so
    // returning here is enough.
    if (through.clipW < 1 || through.clipH < 1)
        return;
    st.current = through;
    RenderScale::applyClipRect(renderer, st);
    // Source and destination stay the full region, so the mapping of layer pixels to output
    // doesn't shift with what was drawn; the clip alone does the cropping.
    const SDL_Rect from = region;
    const SDL_FRect to{float(region.x), float(region.y), float(region.w), float(region.h)};
    RenderScale::renderTextureRectF(renderer, t, &from, &to);
    st.current = saved;
    RenderScale::applyClipRect(renderer, st);
}

// Runs `draw` with the clip narrowed on the left, right and bottom; there is no limit at the top.
// The time spent on the clip, without the drawing itself, is added to clipMs if given.
void paintClipped(SDL_Renderer* renderer, bool clip, float clipLeft, float clipRight, float clipBottom,
                  const std::function<void()>& draw, double* clipMs) {
    if (!clip) {
        draw();
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    RenderScale::State& st = RenderScale::state(renderer);
    const RenderScale::View saved = st.current;
    const double sx = saved.scaleX, sy = saved.scaleY;
    // Limits beyond 1e8 mean an open side. They become a million logical pixels, which can be
    // scaled and rounded without trouble.
    const double l = clipLeft < -1e8f ? -1000000.0 : clipLeft;
    const double r = clipRight > 1e8f ? 1000000.0 : clipRight;
    const double b = clipBottom > 1e8f ? 1000000.0 : clipBottom;
    // Edges are rounded, not widths, so two strips sharing an edge meet without a gap or overlap:
    // 10.3 at a scale of 1.5 is 15.45, and both use 15.
    double x0 = std::round(l * sx), x1 = std::round(r * sx);
    double y0 = std::round(-1000000.0 * sy), y1 = std::round(b * sy);
    if (saved.clipEnabled) {
        x0 = std::max(x0, saved.clipX);
        y0 = std::max(y0, saved.clipY);
        x1 = std::min(x1, saved.clipX + saved.clipW);
        y1 = std::min(y1, saved.clipY + saved.clipH);
    }
    // With less than one output pixel left, `draw` isn't called at all, so it must not be relied
    // on for side effects.
    if (x1 - x0 < 1 || y1 - y0 < 1) {
        if (clipMs)
            *clipMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return;
    }
    st.current.clipEnabled = true;
    st.current.clipX = x0;
    st.current.clipY = y0;
    st.current.clipW = x1 - x0;
    st.current.clipH = y1 - y0;
    RenderScale::applyClipRect(renderer, st);
    const Clock::time_point set = Clock::now();
    draw();
    const Clock::time_point drawn = Clock::now();
    // Only the clip is restored; other changes the callback makes to the view stay.
    st.current.clipEnabled = saved.clipEnabled;
    st.current.clipX = saved.clipX;
    st.current.clipY = saved.clipY;
    st.current.clipW = saved.clipW;
    st.current.clipH = saved.clipH;
    RenderScale::applyClipRect(renderer, st);
    if (clipMs)
        *clipMs += std::chrono::duration<double, std::milli>((set - start) + (Clock::now() - drawn)).count();
}

} // namespace kx1
