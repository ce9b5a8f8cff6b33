/*
 * Creates each store on the first call of its instance(), and gives the SpriteManager a
 * ResourceManager pointer that it never deletes.
 */
#include "world/WorldSprites.h"

#include <SDL.h>

namespace kx1 {

SpriteDatabase& SpriteDatabase::instance() {
    static SpriteDatabase database;
    return database;
}

SpriteManager& SpriteManager::instance() {
    static SpriteManager manager;
    return manager;
}

void SpriteManager::initialise(ResourceManager* resources) {
    this->resources = resources;
    SDL_Log("[SpriteManager] Initialized");
}

} // namespace kx1
