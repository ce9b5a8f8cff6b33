#include "world/World.h"

namespace kx1 {

// The ground is drawn by the terrain drawer; until it stands this pass draws nothing.
void World::drawTerrain(SDL_Renderer*) {}

} // namespace kx1
