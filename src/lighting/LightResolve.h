#pragma once
// The last step of the composite on a renderer whose output the processor can reach: the frame's pixels are
// multiplied by the light picture stretched over a rectangle of them, bilinearly, on the worker pool.

#include <SDL.h>

#include <cstdint>

namespace kx1 {

// Multiplies the pixels of `frame` (32 bits a pixel) inside `to` by the light picture of `width` x `height`
// pixels stretched over `to`; `light` holds its rows one after another in the frame's pixel format. The
// frame's alpha stays. Parts of `to` outside the frame are skipped; the stretch is still over all of `to`.
void multiplyByLight(SDL_Surface* frame, const SDL_Rect& to, const uint32_t* light, int width, int height);
// The bytes the multiply keeps between calls (its stretched light rows), and giving them back.
uint64_t lightResolveBytes();
void releaseLightResolveBuffers();

} // namespace kx1
