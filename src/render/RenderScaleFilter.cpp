// The world frame's sprite filtering: textures drawn while a filtering is chosen take its scale mode for the
// frame, and get their own modes back at its end, after the draws queued with the frame's mode have run.

#include "render/RenderScale.h"

#include <algorithm>
#include <vector>

namespace kx1 {

namespace RenderScale {

namespace {

struct Changed {
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_ScaleMode own;
};

std::vector<Changed>& changed() {
    static std::vector<Changed> list;
    return list;
}

} // namespace

void filterForSprites(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (spriteFilter == SpriteFilter::Own || !texture)
        return;
    const SDL_ScaleMode wanted = spriteFilter == SpriteFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode mode = wanted;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode == wanted)
        return;
    std::vector<Changed>& list = changed();
    if (std::none_of(list.begin(), list.end(), [texture](const Changed& c) { return c.texture == texture; }))
        list.push_back({renderer, texture, mode});
    SDL_SetTextureScaleMode(texture, wanted);
}

void restoreSpriteFiltering() {
    std::vector<Changed>& list = changed();
    std::vector<SDL_Renderer*> flushed;
    for (const Changed& c : list) {
        if (std::find(flushed.begin(), flushed.end(), c.renderer) == flushed.end()) {
            SDL_RenderFlush(c.renderer);
            flushed.push_back(c.renderer);
        }
        SDL_SetTextureScaleMode(c.texture, c.own);
    }
    list.clear();
}

void forgetSpriteFiltering(SDL_Renderer* renderer) {
    std::vector<Changed>& list = changed();
    list.erase(
        std::remove_if(list.begin(), list.end(), [renderer](const Changed& c) { return c.renderer == renderer; }),
        list.end());
}

} // namespace RenderScale

} // namespace kx1
