/*
 * Reads terrain definitions from configuration files and makes the ground, fringe and path
 * textures the first time they are asked for. The definitions need initialise before
 * loadTerrainTypes; after that, textures are looked up by terrain id or path name. Each of the
 * three texture groups remembers one renderer, and a request with another renderer drops that
 * group and starts it again. A watch on renderers clears the stored pointers when a renderer goes
 * away, without destroying the textures. The generation number rises whenever the ground textures
 * are dropped, so that holders of old pointers can notice.
 */
#include "worldcore/SpriteDatabase.h"

#include "assets/Animation.h"
#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "render/ArtScaler.h"
#include "render/RenderScale.h"
#include "render/TextureCreation.h"

#include <cstdlib>
#include <cstring>

namespace kx1 {

namespace {

// A code's position here is its atlas slot for a left piece; the right piece sits five slots
// further on.
const char* const kFringeCodes[5] = {"0011", "0001", "0010", "0110", "1011"};
// The slot is taken from each section's image name, not from the section number, so the order here
// does not decide the layout.
const char* const kFringeSections[SpriteDatabase::kFringeSlots] = {"1",  "2",  "3",  "4",  "5",
                                                                   "11", "12", "13", "14", "15"};

bool debugResources() {
    // The environment is read once, on the first call; later changes to the variable have no
    // effect.
    static const bool on = std::getenv("KX_DEBUG_RESOURCES") != nullptr;
    return on;
}

// Frames can sit in either of two containers, and one non-empty list in either is enough.
bool hasFrames(Animation& animation) {
    for (const auto& [name, direction] : animation.packed)
        if (!direction.frames.empty())
            return true;
    for (const auto& [name, frames] : animation.sources)
        if (!frames.empty())
            return true;
    return false;
}

// The colour key of the fringe pieces: near-magenta pixels are the holes.
bool keyedOut(const uint8_t* p) {
    return p[0] >= 248 && p[1] <= 7 && p[2] >= 121 && p[2] <= 135;
}

} // namespace

SpriteDatabase& SpriteDatabase::instance() {
    static SpriteDatabase database;
    return database;
}

// The textures belong to renderers that may already be gone at exit; SDL frees them with the renderer.
SpriteDatabase::~SpriteDatabase() {
    // The watch's callback captures this, so it has to be removed before the object goes.
    if (rendererWatch)
        RenderScale::unwatchRenderers(rendererWatch);
}

void SpriteDatabase::watchRenderers() {
    // A zero id means no watch yet, which lets every texture request call this while only the
    // first one registers.
    if (!rendererWatch)
        rendererWatch = RenderScale::watchRenderers([this](SDL_Renderer* r) { forgetRenderer(r); });
}

void SpriteDatabase::forgetRenderer(SDL_Renderer* renderer) {
    // The three groups are tested separately because one renderer may serve several of them.
    if (renderer == groundRenderer) {
        for (auto& cache : groundCache)
            cache.clear();
        groundRenderer = nullptr;
        ++generation;
    }
    if (renderer == fringeRenderer) {
        fringeAtlas = nullptr;
        // Clearing the flag lets a later renderer build the atlas again, even if it gets the same
        // address.
        fringeTried = false;
        fringeRenderer = nullptr;
    }
    if (renderer == pathRenderer) {
        pathArtCache.clear();
        pathRenderer = nullptr;
    }
}

void SpriteDatabase::initialise(ResourceManager* resources) {
    if (!resources) {
        SDL_Log("[SpriteDatabase] ERROR: Null ResourceManager!");
        return;
    }
    this->resources = resources;
    initialised = true;
    SDL_Log("[SpriteDatabase] Initialized");
}

void SpriteDatabase::loadTerrainTypes() {
    if (!initialised) {
        SDL_Log("[SpriteDatabase] ERROR: Not initialized!");
        return;
    }
    // The second file is read last, so its blend and name replace those of a type that the first
    // file also defines. A type defined in both is counted twice.
    int count = loadTerrainFile("terrain/tiletex.cfg");
    count += loadTerrainFile("terrain/tiletex1.cfg");
    SDL_Log("[SpriteDatabase] Loaded %d terrain definitions", count);
}

int SpriteDatabase::loadTerrainFile(const std::string& path) {
    if (!resources || !resources->exists(path))
        return 0;
    std::unique_ptr<IniReader> ini(resources->getIniReader(path));
    if (!ini) {
        SDL_Log("[SpriteDatabase] ERROR: Failed to load %s", path.c_str());
        return 0;
    }
    int count = 0;
    for (const auto& [section, keys] : ini->getSections()) {
        // A section without a type is skipped and not counted; -1 marks the missing key.
        int type = ini->getIntOr(section, "type", -1);
        if (type == -1)
            continue;
        std::string texture = ini->get(section, "texture", "");
        // A section without a texture leaves the path from an earlier definition in place.
        if (!texture.empty())
            textures[type] = texture;
        blends[type] = ini->getIntOr(section, "blend", 1) != 0;
        // The name drops a leading "tt": "ttsand" becomes "sand", while "sand" stays as it is.
        names[type] = section.size() >= 2 && section.compare(0, 2, "tt") == 0 ? section.substr(2) : section;
        std::string icon = ini->get(section, "icon", "");
        if (!icon.empty()) {
            Animation* animation = resources->ownAnimation(icon);
            // Recolouring with a function that returns its input keeps the colours and yields a
            // separate animation, which icons then owns. An animation without frames is treated as
            // a failed load.
            Animation* copy =
                animation && hasFrames(*animation) ? animation->recoloured([](uint32_t c) { return c; }) : nullptr;
            if (copy) {
                icons[type].reset(copy);
                if (debugResources())
                    SDL_Log("[SpriteDatabase]   \xE2\x9C\x93 Loaded terrain ID %d from %s", type, icon.c_str());
            } else {
                SDL_Log("[SpriteDatabase]   \xE2\x9C\x97 Failed to load terrain ID %d from %s", type, icon.c_str());
            }
        }
        ++count;
    }
    return count;
}

std::string SpriteDatabase::terrainById(int32_t id) const {
    auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

// An unknown id blends, matching the default for a section with no blend key.
bool SpriteDatabase::terrainBlends(int32_t id) const {
    auto it = blends.find(id);
    return it == blends.end() ? true : it->second;
}

// This leaves generation and groundRenderer alone; the callers update them.
void SpriteDatabase::dropGroundTextures() {
    for (auto& cache : groundCache) {
        for (auto& [id, texture] : cache)
            if (texture)
                SDL_DestroyTexture(texture);
        cache.clear();
    }
}

SDL_Texture* SpriteDatabase::groundTexture(SDL_Renderer* renderer, int32_t id, int variant) {
    if (!renderer || !resources)
        return nullptr;
    // Only two caches exist, so any variant other than 1 is served as 0.
    variant = variant == 1 ? 1 : 0;
    watchRenderers();
    // One cache cannot mix renderers: the old textures are destroyed and generation raised before
    // the new renderer is recorded.
    if (renderer != groundRenderer) {
        dropGroundTextures();
        ++generation;
        groundRenderer = renderer;
    }
    auto& cache = groundCache[variant];
    // A null entry is a valid hit: a failed load is remembered, so it is not tried or logged again
    // until the cache is dropped.
    if (auto it = cache.find(id); it != cache.end())
        return it->second;
    SDL_Texture* texture = nullptr;
    if (auto path = textures.find(id); path != textures.end()) {
        texture = variant == 0 ? resources->getTexture(renderer, path->second, false, 0, false)
                               : resources->getTexture(renderer, path->second, true, ArtScaler::loadFactor(), false);
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else
            SDL_Log("[SpriteDatabase] Failed to load ground texture %s", path->second.c_str());
    }
    cache[id] = texture;
    return texture;
}

// Turns a side and a four-digit code into an atlas slot, or -1 for a null or unknown code. "0010"
// is at index 2, so it gives slot 2 on the left and 7 on the right.
int SpriteDatabase::fringeSlot(bool right, const char* code) {
    if (!code)
        return -1;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(code, kFringeCodes[i]) == 0)
            return right ? i + 5 : i;
    return -1;
}

SDL_Texture* SpriteDatabase::fringeTexture(SDL_Renderer* renderer) {
    if (!renderer || !resources)
        return nullptr;
    watchRenderers();
    if (renderer != fringeRenderer) {
        if (fringeAtlas)
            SDL_DestroyTexture(fringeAtlas);
        fringeAtlas = nullptr;
        fringeTried = false;
        fringeRenderer = renderer;
    }
    if (fringeTried)
        return fringeAtlas;
    // Set before the early returns below, so that a failure is remembered too and the files are
    // not read again on each call.
    fringeTried = true;
    if (!resources->exists("fringe.cfg"))
        return nullptr;
    std::unique_ptr<IniReader> ini(resources->getIniReader("fringe.cfg"));
    if (!ini)
        return nullptr;
    const int atlasWidth = kFringeSlots * kFringeSlotWidth;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, atlasWidth, kFringeHeight, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!atlas)
        return nullptr;
    // Starts fully transparent, since every byte is zero.
    SDL_FillRect(atlas, nullptr, 0);
    int placed = 0;
    for (const char* section : kFringeSections) {
        std::string image = ini->get(section, "image", "");
        size_t slash = image.rfind('/');
        // The file name carries the slot: "r0010.bmp" has the side in its first letter and the
        // code in the next four, giving slot 7. Names under five characters cannot hold both.
        std::string file = slash == std::string::npos ? image : image.substr(slash + 1);
        if (file.size() < 5)
            continue;
        int slot = fringeSlot(file[0] == 'r', file.substr(1, 4).c_str());
        if (slot < 0)
            continue;
        int size = 0;
        char* bytes = resources->getFile(image, &size);
        if (!bytes)
            continue;
        SDL_Surface* decoded = nullptr;
        // The stream reads straight from bytes, so they may be freed only after decoding. The
        // argument 1 makes SDL close the stream.
        if (SDL_RWops* in = SDL_RWFromConstMem(bytes, size))
            decoded = SDL_LoadBMP_RW(in, 1);
        std::free(bytes);
        if (!decoded)
            continue;
        // On a little-endian machine this format lays the bytes out as red, green, blue, alpha,
        // the order keyedOut and the alpha write below rely on.
        SDL_Surface* piece = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(decoded);
        if (!piece)
            continue;
        // A piece of another size is left out, which keeps the count short and so prevents the
        // atlas from being made.
        if (piece->w == kFringeSlotWidth && piece->h == kFringeHeight && SDL_LockSurface(piece) == 0) {
            for (int y = 0; y < piece->h; ++y) {
                uint8_t* row = static_cast<uint8_t*>(piece->pixels) + size_t(y) * size_t(piece->pitch);
                for (int x = 0; x < piece->w; ++x) {
                    uint8_t* p = row + 4 * x;
                    if (keyedOut(p))
                        std::memset(p, 0, 4);
                    else
                        p[3] = 255;
                }
            }
            SDL_UnlockSurface(piece);
            // Without blending, the blit copies the alpha as it is, holes included.
            SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
            SDL_Rect to{slot * kFringeSlotWidth, 0, kFringeSlotWidth, kFringeHeight};
            if (SDL_BlitSurface(piece, nullptr, atlas, &to) == 0)
                ++placed;
        }
        SDL_FreeSurface(piece);
    }
    // The atlas is all or nothing: with nine pieces placed, no texture is made and the caller gets
    // null.
    if (placed == kFringeSlots) {
        fringeAtlas = createTexture(renderer, atlas);
        if (fringeAtlas) {
            SDL_SetTextureBlendMode(fringeAtlas, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(fringeAtlas, SDL_ScaleModeNearest);
        }
    } else {
        SDL_Log("[SpriteDatabase] fringe.cfg: %d of %d cliff pieces", placed, kFringeSlots);
    }
    SDL_FreeSurface(atlas);
    return fringeAtlas;
}

// Finds the folder of a path's art from its "idle" animation. "art/stone/idle.ani" loses its
// extension and last part, giving "art/stone"; a plain "idle" for the path "stone" gives
// "paths/stone/idle". The result is kept until clearCache, as it does not depend on a renderer.
std::string SpriteDatabase::pathFolder(const std::string& name) {
    if (auto it = pathFolders.find(name); it != pathFolders.end())
        return it->second;
    std::string idle = "idle";
    std::string ai = "paths/" + name + ".ai";
    if (resources->exists(ai))
        if (std::unique_ptr<IniReader> ini(resources->getIniReader(ai)); ini)
            idle = ini->get("animations", "idle", "idle");
    if (idle.size() > 4 && idle.compare(idle.size() - 4, 4, ".ani") == 0)
        idle.resize(idle.size() - 4);
    size_t slash = idle.rfind('/');
    std::string folder = slash != std::string::npos ? idle.substr(0, slash) : "paths/" + name + "/" + idle;
    pathFolders[name] = folder;
    return folder;
}

// The returned reference points into the cache. Adding other entries does not move it, but a
// change of renderer or clearCache ends its life.
const SpriteDatabase::PathArt& SpriteDatabase::pathArt(SDL_Renderer* renderer, const std::string& name, int code,
                                                       bool zoomed) {
    static const PathArt empty{};
    if (!renderer || !resources || name.empty())
        return empty;
    watchRenderers();
    if (renderer != pathRenderer) {
        destroyPathArt();
        pathRenderer = renderer;
    }
    std::string key = name + "#" + std::to_string(code);
    if (auto it = pathArtCache.find(key); it != pathArtCache.end()) {
        PathArt& art = it->second;
        // The zoomed texture is loaded on first demand and tried once, and only where the normal
        // one exists.
        if (zoomed && !art.zoomedTried && art.texture) {
            art.zoomedTried = true;
            art.zoomedTexture =
                resources->getGraphic(renderer, pathFolder(name) + "/" + std::to_string(code), nullptr, nullptr, true);
        }
        return art;
    }
    std::string folder = pathFolder(name);
    PathArt art;
    art.texture = resources->getGraphic(renderer, folder + "/" + std::to_string(code), &art.width, &art.height, false);
    if (art.texture)
        SDL_QueryTexture(art.texture, nullptr, nullptr, &art.textureWidth, &art.textureHeight);
    else
        SDL_Log("[SpriteDatabase] Missing path art %s/%d", folder.c_str(), code);
    // Missing art is stored as well, with a null texture, so the failure is logged once.
    pathArtCache[key] = art;
    if (zoomed)
        return pathArt(renderer, name, code, true);
    return pathArtCache[key];
}

// Leaves pathRenderer unchanged; both callers set it afterwards.
void SpriteDatabase::destroyPathArt() {
    for (auto& [key, art] : pathArtCache) {
        if (art.texture)
            SDL_DestroyTexture(art.texture);
        if (art.zoomedTexture)
            SDL_DestroyTexture(art.zoomedTexture);
    }
    pathArtCache.clear();
}

// Drops definitions as well as textures, so loadTerrainTypes has to run again before ids resolve.
// The resources and the renderer watch stay, and texture pointers handed out earlier are no longer
// valid.
void SpriteDatabase::clearCache() {
    icons.clear();
    textures.clear();
    blends.clear();
    names.clear();
    // The path pieces were made here too: destroying them keeps a data reload from leaking them.
    destroyPathArt();
    pathFolders.clear();
    dropGroundTextures();
    if (fringeAtlas)
        SDL_DestroyTexture(fringeAtlas);
    fringeAtlas = nullptr;
    groundRenderer = nullptr;
    fringeRenderer = nullptr;
    pathRenderer = nullptr;
    fringeTried = false;
    ++generation;
    SDL_Log("[SpriteDatabase] Cache cleared");
}

} // namespace kx1
