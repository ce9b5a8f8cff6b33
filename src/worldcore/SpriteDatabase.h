#pragma once
// The process-wide store of ground art: terrain definitions, the ground texture of each terrain type, the
// atlas of cliff fringe pieces and the pieces of path art, all kept for one renderer at a time.

#include "assets/Animation.h"
#include "foundation/Fnv1a.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace kx1 {

class ResourceManager;

// Integer keys hashed with FNV-1a over their four little-endian bytes.
struct IntFnv1aHash {
    size_t operator()(int32_t key) const noexcept {
        uint64_t h = 0xcbf29ce484222325ull;
        uint32_t v = static_cast<uint32_t>(key);
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 0x100000001b3ull;
        }
        return static_cast<size_t>(h);
    }
};

class SpriteDatabase {
public:
    struct PathArt {
        SDL_Texture* texture = nullptr;
        SDL_Texture* zoomedTexture = nullptr;
        bool zoomedTried = false;
        int32_t width = 0, height = 0;               // the frame size of the graphic
        int32_t textureWidth = 0, textureHeight = 0; // the texture's own size; 0 when missing
    };

    template <class T> using ById = std::unordered_map<int32_t, T, IntFnv1aHash>;
    template <class T> using ByName = std::unordered_map<std::string, T, Fnv1aHash>;

    static constexpr int kFringeSlots = 10;
    static constexpr int kFringeSlotWidth = 32;
    static constexpr int kFringeHeight = 64;

    static SpriteDatabase& instance();
    ~SpriteDatabase();

    void initialise(ResourceManager* resources);
    // Forgets the resources when they are these; a null pointer changes nothing.
    void release(ResourceManager* resources) {
        if (resources && resources == this->resources) {
            this->resources = nullptr;
            initialised = false;
        }
    }
    void loadTerrainTypes();
    int loadTerrainFile(const std::string& path);

    std::string terrainById(int32_t id) const;
    bool terrainBlends(int32_t id) const;
    SDL_Texture* groundTexture(SDL_Renderer* renderer, int32_t id, int variant);
    static int fringeSlot(bool right, const char* code);
    SDL_Texture* fringeTexture(SDL_Renderer* renderer);
    const PathArt& pathArt(SDL_Renderer* renderer, const std::string& name, int code, bool zoomed);
    void clearCache();

    ResourceManager* resources = nullptr;
    ById<std::unique_ptr<Animation>> icons;
    ById<std::string> textures;
    ById<bool> blends;
    ById<std::string> names;
    ById<SDL_Texture*> groundCache[2];
    SDL_Renderer* groundRenderer = nullptr;
    SDL_Texture* fringeAtlas = nullptr;
    SDL_Renderer* fringeRenderer = nullptr;
    bool fringeTried = false;
    uint32_t generation = 0;
    ByName<PathArt> pathArtCache;
    SDL_Renderer* pathRenderer = nullptr; // the renderer of the path pieces in the cache
    ByName<std::string> pathFolders;
    bool initialised = false;

private:
    // Textures are kept for one renderer each; a renderer that is destroyed takes them with it, so they are
    // forgotten then rather than destroyed a second time.
    void watchRenderers();
    void forgetRenderer(SDL_Renderer* renderer);
    int rendererWatch = 0;
    void dropGroundTextures();
    void destroyPathArt();
    std::string pathFolder(const std::string& name);
};

} // namespace kx1
