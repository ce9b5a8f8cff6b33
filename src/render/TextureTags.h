#pragma once
// Texture scale tags: one 64-bit value per texture telling the art scale factor of its pixels, the
// padding of block-compressed pictures and whether the pixels are held compressed, so that drawing
// code can keep working in the art's native sizes.
//
//   bits 0-7    art scale factor 1..255 (0 and 1 read as 1)
//   bits 8-9    padding columns at the right edge, 0..3
//   bits 10-11  padding rows at the bottom edge, 0..3
//   bits 12-19  flags; bit 12 = held block-compressed (one byte per pixel)
//
// The tag lives in the texture's own user data, so it dies with the texture: a new texture that gets
// the address of a destroyed one starts untagged. Main thread only.

#include <SDL.h>

#include <cstdint>

namespace kx1 {

constexpr uint8_t textureFlagCompressed = 1;

// -1 for a null texture, else stores the tag and answers 0.
int setTextureUserData(SDL_Texture* texture, uint64_t tag);
// The tag; 0 for a null or untagged texture.
uint64_t getTextureUserData(SDL_Texture* texture);

void setTextureScaleInfo(SDL_Texture* texture, int factor, int padColumns, int padRows, uint8_t flags);
// For factor > 1: the tag becomes the factor alone and the texture samples linearly.
void setTextureFactor(SDL_Texture* texture, int factor);
int textureFactor(SDL_Texture* texture);
// The native size: (size - padding) / factor.
void textureLogicalSize(SDL_Texture* texture, int* w, int* h);
// The part of the texture that holds picture; false (output untouched) without padding.
bool textureSourceRect(SDL_Texture* texture, SDL_Rect* out);
bool textureUsedFraction(SDL_Texture* texture, float* fx, float* fy);
// A rectangle in native units made one in texture pixels.
SDL_Rect* scaleRectByFactor(SDL_Rect* out, SDL_Texture* texture, const SDL_Rect* in);
// Graphics-memory estimate: 4 bytes per pixel, 1 when held compressed.
int64_t textureBytes(SDL_Texture* texture);
int queryTexture(SDL_Texture* texture, uint32_t* format, int* access, int* w, int* h);

} // namespace kx1
