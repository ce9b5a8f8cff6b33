/*
 * Moves a list of entities by their velocity, raises their two needs and draws them in an
 * isometric view. Each update also notes the entity's id under the cell it stands in, through a
 * packed cell key and its own hash. Drawing uses the entity list alone and does not consult the
 * cells.
 */
#include "worldcore/EntityManager.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

size_t EntityManager::KeyHash::operator()(int32_t key) const noexcept {
    uint64_t h = 0xcbf29ce484222325ull;
    // The unsigned copy keeps the shifts well defined for negative keys; the lowest byte is mixed
    // in first.
    uint32_t k = static_cast<uint32_t>(key);
    for (int i = 0; i < 4; ++i) {
        h ^= (k >> (8 * i)) & 0xff;
        h *= 0x100000001b3ull;
    }
    return static_cast<size_t>(h);
}

EntityManager::EntityManager() : cells(8) {
    cells.max_load_factor(1.0f);
}

EntityManager::~EntityManager() {
    entities.clear();
    cells.clear();
    nextId = 1;
    SDL_Log("[EntityManager] Cleared all entities");
}

void EntityManager::loadFromMap(const ZooReader&) {
    SDL_Log("[EntityManager] Loading entities from map...");
    SDL_Log("[EntityManager] Entities loaded");
}

int32_t EntityManager::cellKey(float x, float y) {
    // Truncation toward zero, as the cells were always keyed; shifted as unsigned so a negative row is defined.
    int32_t row = static_cast<int32_t>(y), column = static_cast<int32_t>(x);
    // Position (5.9, 3.2) gives 3 * 65536 + 5 = 196613. The mask keeps a negative column from
    // overwriting the row bits.
    return static_cast<int32_t>((static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xffffu));
}

CompassDirection EntityManager::compassOf(int32_t direction) {
    static const CompassDirection byDirection[8] = {CompassDirection::N,  CompassDirection::NE, CompassDirection::E,
                                                    CompassDirection::SE, CompassDirection::S,  CompassDirection::SW,
                                                    CompassDirection::W,  CompassDirection::NW};
    return direction >= 0 && direction < 8 ? byDirection[direction] : CompassDirection::S;
}

void EntityManager::update(float dt) {
    for (Entity& e : entities) {
        e.x += e.velocityX * dt;
        e.y += e.velocityY * dt;
        // Converting a float outside the int32 range is undefined, so an infinite, NaN or huge
        // position skips the cells. The needs still advance.
        if (std::isfinite(e.x) && std::isfinite(e.y) && std::fabs(e.x) < 1e9f && std::fabs(e.y) < 1e9f) {
            std::vector<int32_t>& ids = cells[cellKey(e.x, e.y)];
            // Ids are not taken out when an entity leaves a cell, so the search is what prevents
            // duplicates on a second visit.
            if (std::find(ids.begin(), ids.end(), e.id) == ids.end())
                ids.push_back(e.id);
        }
        e.firstNeed = std::min(e.firstNeed + dt * 0.01f, 1.0f);
        e.secondNeed = std::min(e.secondNeed + dt * 0.015f, 1.0f);
        if (e.firstNeed > 0.7f && e.state != 2)
            e.state = 2;
        else if (e.secondNeed > 0.7f && e.state != 3)
            e.state = 3;
        else if (std::fabs(e.velocityX) > 0.01f || std::fabs(e.velocityY) > 0.01f)
            e.state = 1;
        else
            e.state = 0;
    }
}

void EntityManager::draw(SDL_Renderer* renderer, int camX, int camY, int halfW, int halfH) {
    for (Entity& e : entities) {
        if (!e.sprite)
            continue;
        int x = static_cast<int>(e.x), y = static_cast<int>(e.y);
        // A step along x goes 32 pixels right and 16 down, a step along y 32 left and 16 down, and
        // each height unit 16 up. Tile (5, 3) at height 0 lands at (64, 128) before the camera and
        // half-size offsets.
        float sx = float((x - y) * 32 + camX + halfW);
        float sy = float((x + y - e.height) * 16 + camY + halfH);
        e.sprite->draw(renderer, sx, sy, compassOf(e.direction));
    }
}

} // namespace kx1
