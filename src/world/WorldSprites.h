#pragma once
// The process-wide stores of ground art and of animations by name, which every World binds to its resources.
// This first form keeps the binding; the art itself comes later.

#include "foundation/ResourceManager.h"

namespace kx1 {

class SpriteDatabase {
public:
    static SpriteDatabase& instance();
    void initialise(ResourceManager* resources) { this->resources = resources; }
    void loadTerrainTypes() {}

    ResourceManager* resources = nullptr;
    int generation = 0;
};

class SpriteManager {
public:
    static SpriteManager& instance();
    void initialise(ResourceManager* resources);

    ResourceManager* resources = nullptr;
};

} // namespace kx1
