#include "world/World.h"

#include <algorithm>

namespace kx1 {

World::World(ResourceManager* resources) : resources_(resources) {}

World::~World() = default;

void World::update(const Uint8*, float, float) {}

void World::draw(SDL_Renderer*) {}

bool World::loadFreeform(const std::string&) {
    return false;
}

std::string World::customContentInUse(const std::string&) const {
    return {};
}

void World::stepZoom(int direction) {
    renderer.zoom = std::clamp(direction > 0 ? renderer.zoom * 2 : renderer.zoom / 2, 0.5f, 2.0f);
}

void World::rotateView(int) {}
void World::stepPathHeight(int) {}
void World::cyclePathShape(int) {}
void World::cycleFenceMode(int) {}

bool World::cancelPathDrag() {
    return false;
}

} // namespace kx1
