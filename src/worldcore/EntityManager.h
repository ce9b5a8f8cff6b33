#pragma once
// A small list of moving map entities with a spatial hash of the cells they have visited. Map loading adds
// none; the world steps and draws it all the same.

#include "assets/Animation.h"
#include "worldcore/ZooReader.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx1 {

class EntityManager {
public:
    struct Entity {
        int32_t id = 0;
        int32_t state = 0; // 0 idle, 1 moving, 2 first need pressing, 3 second need pressing
        float x = 0, y = 0;
        int32_t height = 0;
        std::string name;
        Animation* sprite = nullptr; // not owned
        int32_t direction = 0;       // 0 north, clockwise in steps of 45 degrees
        float firstNeed = 0, secondNeed = 0;
        float velocityX = 0, velocityY = 0;
    };

    // FNV-1a over the four bytes of a cell key.
    struct KeyHash {
        size_t operator()(int32_t key) const noexcept;
    };

    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    void loadFromMap(const ZooReader& reader);
    void update(float dt);
    void draw(SDL_Renderer* renderer, int camX, int camY, int halfW, int halfH);

    // The cell key of a position: row in the high half, column in the low 16 bits, both truncated.
    static int32_t cellKey(float x, float y);
    static CompassDirection compassOf(int32_t direction);

    std::vector<Entity> entities;
    int32_t nextId = 1;
    std::unordered_map<int32_t, std::vector<int32_t>, KeyHash> cells;
};

} // namespace kx1
