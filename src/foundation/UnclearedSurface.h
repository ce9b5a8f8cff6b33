#pragma once
// ABGR8888 surfaces whose pixels are left as allocated, for writers that set every pixel themselves:
// SDL's own surface creation clears the pixels first, a full pass over memory that such writers waste.

#include <SDL.h>

#include <cstddef>

namespace kx1 {

// A width x height surface with packed rows (pitch width x 4) and `slack` writable bytes after the last
// row, for writers that store a few pixels past a row's end. SDL_FreeSurface releases it as any of its
// own surfaces. Null when a size is not positive, the rows would not fit an int pitch, or memory is short.
SDL_Surface* createUnclearedSurface(int width, int height, size_t slack = 0);

} // namespace kx1
