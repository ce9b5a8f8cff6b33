#pragma once
// Straightforward forms of the decoders and kernels that have fast paths, kept as references: tests
// compare the fast paths' results with these, and benchmarks measure the fast paths beside them.

#include "foundation/Pallet.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx1 {
namespace reference {

// A width x height ABGR8888 picture of the rows at `rows`: a zero-filled surface, then one lookup per
// index placed (magenta left transparent when asked). Null for sizes of 0 or less.
SDL_Surface* decodeRows(const char* data, size_t size, size_t rows, int width, int height, const Pallet& pallet,
                        bool magentaTransparent);

// One MMPX 2x pass over w x h pixels on the calling thread, pixel by pixel as published; edges clamp, or
// wrap when asked. Answers 2w x 2h pixels.
std::vector<uint32_t> mmpx2x(const std::vector<uint32_t>& pixels, int w, int h, bool wrap);

} // namespace reference
} // namespace kx1
