// The fences add nothing to the frame until their drawing is built.

#include "objects/Fences.h"

namespace kx1 {

void Fences::collect(const WorldRenderer&, const WorldMap&, std::vector<Drawable>&) {}

} // namespace kx1
