#pragma once
// The process-wide cache of animations by name, initialised and cleared together with the sprite database.

#include "assets/Animation.h"
#include "foundation/Fnv1a.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace kx1 {

class ResourceManager;

class SpriteManager {
public:
    static SpriteManager& instance();
    ~SpriteManager();

    void initialise(ResourceManager* resources);
    // Forgets the resources when they are these; a null pointer changes nothing.
    void release(ResourceManager* resources) {
        if (resources && resources == this->resources) {
            this->resources = nullptr;
            initialised = false;
        }
    }
    void clearCache();

    ResourceManager* resources = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Animation>, Fnv1aHash> animations;
    bool initialised = false;
};

} // namespace kx1
