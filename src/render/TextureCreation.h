#pragma once
// The one way art becomes textures: the own texture-upload hook first, CPU upscaling of native art when
// it is on, high-definition replacement art, and the scale tag that lets drawing code use native sizes.
// The caller owns every texture answered and keeps the surfaces it passes.

#include <SDL.h>

#include <string>

namespace kx1 {

// The upload hook's texture when it applies (set, and the renderer is the frame renderer), else SDL's.
SDL_Texture* createTexture(SDL_Renderer* renderer, SDL_Surface* surface);
// As createTexture; a factor above 1 tags the texture, blends it and samples it linearly.
SDL_Texture* createTextureWithFactor(SDL_Renderer* renderer, SDL_Surface* surface, int factor);
// Native art, enlarged by the art scaler when it is on (factor 0 or less = the scaler's own factor).
// `wrap` only for art that tiles.
SDL_Texture* createScaledTexture(SDL_Renderer* renderer, SDL_Surface* surface, int factor, bool wrap);
// The texture createScaledTexture(renderer, surface, 0, false) makes, from `enlarged`: an enlargement of the
// surface under the art scaler's run settings made earlier (taken over; when null, it is made now).
SDL_Texture* createScaledTextureFrom(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Surface* enlarged);
// High-definition art for a frame of the given native size; null when it is no whole multiple of it.
SDL_Texture* createHdTexture(SDL_Renderer* renderer, SDL_Surface* surface, int nativeWidth, int nativeHeight,
                             const std::string& name);
// Frees a surface as SDL_FreeSurface does, the pixels of a large one on another thread (the caller need
// not wait while the system takes their pages back).
void releaseSurface(SDL_Surface* surface);
// Frees the pixels a surface owns as releaseSurface does, leaving it with its size and format and no pixels.
void releasePixels(SDL_Surface* surface);
// The high-definition picture of a frame name, or null; the caller frees it.
SDL_Surface* loadHdArtSurface(const std::string& frame);

} // namespace kx1
