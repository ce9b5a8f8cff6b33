// Stretched copies under a clip on the software renderer, stretched whole first so that the clip cannot
// change which source pixel lands where.

#include "render/ClippedStretch.h"

#include "render/RenderScale.h"

#include <cstring>

namespace kx1 {

bool drawClippedStretch(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                        SDL_RendererFlip flip) {
    if (!renderer || !texture || !SDL_RenderIsClipEnabled(renderer))
        return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
        return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0)
        return false;
    const int sw = src ? src->w : tw, sh = src ? src->h : th;
    // The software renderer places a copy at its rectangle's truncated position and size.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || (w == sw && h == sh))
        return false;
    SDL_Texture* scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scratch)
        return false;

    SDL_BlendMode blend = SDL_BLENDMODE_BLEND, drawBlend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255, dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
    SDL_GetRenderDrawColor(renderer, &dr, &dg, &db, &da);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);

    // The stretch itself: the source's own pixels, unblended and unmodulated, over a clear scratch.
    bool stretched = SDL_SetRenderTarget(renderer, scratch) == 0;
    if (stretched) {
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        const SDL_Rect whole{0, 0, w, h};
        stretched = SDL_RenderCopyEx(renderer, texture, src, &whole, 0.0, nullptr, flip) == 0;
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
    }
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    SDL_SetRenderDrawColor(renderer, dr, dg, db, da);
    RenderScale::reapply(renderer);

    bool drawn = false;
    if (stretched) {
        // Blending and tint apply once, on the way to the screen, as they would for a direct copy.
        SDL_SetTextureBlendMode(scratch, blend);
        SDL_SetTextureColorMod(scratch, r, g, b);
        SDL_SetTextureAlphaMod(scratch, a);
        const SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
        drawn = SDL_RenderCopyF(renderer, scratch, nullptr, &at) == 0;
    }
    SDL_DestroyTexture(scratch);
    return drawn;
}

} // namespace kx1
