/*
 * Keeps the resource pointer and a map of owned animations in one shared instance; initialise
 * refuses a null pointer, and clearCache frees the animations but leaves the pointer set.
 */
#include "worldcore/SpriteManager.h"

#include "assets/Animation.h"

#include <SDL.h>

namespace kx1 {

SpriteManager& SpriteManager::instance() {
    static SpriteManager manager;
    return manager;
}

SpriteManager::~SpriteManager() = default;

void SpriteManager::initialise(ResourceManager* resources) {
    if (!resources) {
        SDL_Log("[SpriteManager] ERROR: Null ResourceManager!");
        return;
    }
    this->resources = resources;
    initialised = true;
    SDL_Log("[SpriteManager] Initialized");
}

void SpriteManager::clearCache() {
    animations.clear();
    SDL_Log("[SpriteManager] Cache cleared");
}

} // namespace kx1
