#pragma once
// Block-compressed (BC7) high-definition textures. Not available yet: both ways of making one answer
// null, and callers make full-size textures instead.

#include "render/HdArt.h"

#include <SDL.h>

namespace kx1 {

namespace GpuCompressed {

bool available();
SDL_Texture* encodeAndCreate(SDL_Renderer* renderer, SDL_Surface* surface, int factor, bool best);
SDL_Texture* createFromBlocks(SDL_Renderer* renderer, const HdArt::Blocks& blocks, int factor);

} // namespace GpuCompressed

} // namespace kx1
