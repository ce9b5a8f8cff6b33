#pragma once
// The speed control's face picture, held in the program.

#include <cstddef>

namespace kx1 {

extern const unsigned char speedFacePng[];
extern const size_t speedFacePngSize;

} // namespace kx1
