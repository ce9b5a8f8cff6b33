#pragma once
// Block-compressed (BC7) high-definition textures on the OpenGL renderer: pictures are encoded by the
// system's own BC7 encoder and uploaded under an ordinary SDL texture tagged with its art factor, padding
// and compressed flag. The first upload a driver refuses switches the compressed path off for that
// renderer. Every null answer leaves the caller to make an uncompressed texture.
//
// encodeBc7 runs on any thread; everything that touches a renderer runs on the main thread.

#include "render/HdArt.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx1 {

namespace GpuCompressed {

// BC7 textures can be made on this renderer now (logs the answer once per renderer and name).
bool available(SDL_Renderer* renderer);
// Fills `out` with the BC7 blocks of the surface, padded to multiples of 4 by repeating its right column and
// bottom row. threads 0: as many as the encoder chooses, 1: on the calling thread.
bool encodeBc7(SDL_Surface* surface, bool best, HdArt::Blocks* out, int threads);
// A texture of padded width x padded height holding the blocks, or null. Blocks that do not fill exactly
// that size (or sizes that are no positive multiples of 4) answer null before anything is uploaded.
SDL_Texture* createTexture(SDL_Renderer* renderer, int paddedWidth, int paddedHeight,
                           const std::vector<uint8_t>& blocks);
// Encodes the surface and makes its tagged, blended, linearly sampled texture; null when not available.
SDL_Texture* encodeAndCreate(SDL_Renderer* renderer, SDL_Surface* surface, int factor, bool best);
// The texture of blocks encoded earlier (the record stays the caller's).
SDL_Texture* createFromBlocks(SDL_Renderer* renderer, const HdArt::Blocks& blocks, int factor);
// Switches the compressed path off for the renderer, logging the reason the first time.
void logOnce(SDL_Renderer* renderer, const char* reason);
// Proves that encoded blocks are close to the picture and draw on the graphics card as they decode here;
// empty when every check passes, else the first problem.
std::string check(SDL_Renderer* renderer);

// For tests: the extension query (null: SDL's), and forgetting every renderer's answer.
void setExtensionQuery(std::function<bool(const char*)> query);
void forgetRenderers();

} // namespace GpuCompressed

} // namespace kx1
