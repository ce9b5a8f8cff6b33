#pragma once
// The post effects applied to the drawn world. None exist yet: applying them changes nothing.

#include <SDL.h>

namespace GraphicsEffects {

void apply(SDL_Renderer* renderer);

} // namespace GraphicsEffects
