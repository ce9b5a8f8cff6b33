#pragma once
// A stretched texture copy that a clip rectangle cuts, drawn so that its pixels do not depend on the clip.

#include <SDL.h>

namespace kx1 {

// On a software renderer with its clip on, a copy whose size on screen differs from its source is first
// stretched whole into a scratch texture and then copied pixel for pixel, so that the clip only hides
// pixels: SDL's own clipped stretch cuts and rounds the source rectangle, which changes the step between
// source pixels and so which source pixel each screen pixel shows. `dst` is in output pixels. Returns
// false, having drawn nothing, when the copy needs no such care or the scratch texture cannot be made; the
// caller then draws as usual.
bool drawClippedStretch(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst,
                        SDL_RendererFlip flip);

} // namespace kx1
