#include "world/World.h"
#include "worldcore/SpriteDatabase.h"

namespace kx1 {

// The terrain pass: the ground, cliffs and paths of the map through the view's terrain drawer.
void World::drawTerrain(SDL_Renderer* target) {
    renderer.drawTerrain(target, map, SpriteDatabase::instance());
}

} // namespace kx1
