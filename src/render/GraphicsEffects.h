#pragma once
// The post effects applied to the drawn world. None exist yet: applying them changes nothing.

#include <SDL.h>

namespace kx1 {

namespace GraphicsEffects {

void apply(SDL_Renderer* renderer);

} // namespace GraphicsEffects

} // namespace kx1
