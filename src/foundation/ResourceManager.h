#pragma once
// All access to game data. The resource map says for every resource name which archive supplies it; it is
// built from the switched-on mods, the folders of zoo.ini's `resource` path list and the expansion folders,
// in that order: the first folder holding a name supplies it, and inside one folder the archive last in
// lower-cased name order wins. A loose file under the game folder beats every archive.
//
// One manager per process, made by the shell from the Config. The tables are filled by `load` on the
// loading worker and read without a lock afterwards; only `reload`, on the main thread, changes them.

#include "foundation/Fnv1a.h"
#include "foundation/PalletManager.h"
#include "foundation/PeResource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
struct SDL_Cursor;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace kx1 {

class Animation;
class Config;
class FontManager;
class IniReader;

// A resource name in normal form: A to Z lower-cased, backslashes turned into "/", no leading or trailing
// "/".
std::string normalizeName(const std::string& name);

// A regular file (links followed) exists at the path under the game folder, its name matched without
// regard to case. Each path is tested once; the answer is kept until `forgetLooseFiles`.
bool isLooseFile(const std::string& path);
void forgetLooseFiles();

class ResourceManager {
public:
    struct ModSource {
        std::string prefix; // the mod folder, lexically normal, forward slashes, lower case, ending in "/"
        std::string name;   // the folder's last component as listed
    };
    using TextHook = std::function<std::string(ResourceManager*)>;

    // The font manager belongs to the UI toolkit, which is built on top of this code: the toolkit installs
    // a factory here (FontManager::installFactory) that makes one with the given string lookup. Without a
    // factory the manager has no fonts.
    using FontHandle = std::unique_ptr<FontManager, void (*)(FontManager*)>;
    using FontFactory = std::function<FontHandle(std::function<std::string(uint32_t)> lookup)>;
    static FontFactory& fontFactory();

    // The art, sound and animation members are defined above this code, on the renderer (src/assets/); the
    // manager reaches them only through these hooks, which that code installs (installResourceAssets). Without
    // them a manager answers bytes and texts and holds no art, sound or animation.
    struct AssetHooks {
        // Deletes the owned animations; with `closing` (the destructor) also the high-definition art and the
        // menu music.
        std::function<void(ResourceManager&, bool closing)> release;
        // After the tables were built or rebuilt: starts the menu music.
        std::function<void(ResourceManager&)> loaded;
    };
    static AssetHooks& assetHooks();

    explicit ResourceManager(Config* config);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The loading job, run on the loading screen's worker: `progress` runs towards 100 (33 after the map, 66
    // after the strings, 100 after the palettes) and `done` is set at the end.
    void load(float* progress, std::atomic<bool>* done);
    // Rebuilds the tables after the switched-on mods changed (main thread); answers true. Waits for every
    // reader that holds `readTables` first.
    bool reload();
    void loadResourceMap(float* progress, float target);
    // The string tables of every language library of the game folder, in byte order of their names.
    void loadStrings(float* progress, float target);
    // Registers where every palette file lives; none is decoded here.
    void loadPalettes(float* progress, float target);
    // Deletes every animation the manager owns, after collecting the background load.
    void clearAnimations();
    // Loads and starts the menu music when it is on and none is loaded.
    void startMenuMusic();
    // Stops and frees the menu music.
    void releaseMenuMusic();
    // The bytes held by the textures of the owned animations.
    uint64_t ownedAnimationBytes() const;
    // Counts the times the owned animations were deleted (reloads): caches of owned animations compare it.
    uint32_t animationGeneration() const { return animationGeneration_; }

    // Animations by loose name: a folder of the art (animals/elephant/adult/walk) or an .ani name. The
    // caller owns what getAnimation answers; owned animations are deleted at a reload and at the end
    // (deleting one earlier takes it out of the owned set). None of these may run on two threads at once.
    Animation* getAnimation(const std::string& name);
    Animation* own(Animation* animation);
    Animation* ownAnimation(const std::string& name);
    // Owned, loaded once per name (a missing one is not looked for again).
    Animation* cachedAnimation(const std::string& name);
    // Starts loading one animation on a background thread of low priority; false while another still
    // loads. Its result is taken (and owned) by takeAnimationAhead, or by the next loadAnimationAhead.
    bool loadAnimationAhead(const std::string& name);
    // True when the pending load is for that name and its result (possibly null) was stored in `out`;
    // without `wait` only when it has finished.
    bool takeAnimationAhead(const std::string& name, Animation** out, bool wait);
    // Whether a background load for that name is pending (running or finished, not yet taken).
    bool loadingAhead(const std::string& name) const { return aheadLoad.valid() && aheadName == name; }

    // Code that reads the tables from another thread while the main thread may reload them (the item
    // catalogue's build) holds this for its whole run; reload and the destructor wait for it.
    std::shared_lock<std::shared_mutex> readTables() const { return std::shared_lock<std::shared_mutex>(tablesLock); }

    // Texts of the language libraries, the loading-screen picture and the mouse cursors. The texture and the
    // cursor are the caller's; both are null when the library or the resource is missing.
    std::string getString(uint32_t id) const;
    // The loading picture as read from the language library, before any enlargement; null when missing.
    SDL_Surface* loadingPicture();
    // Reads the loading picture and enlarges it with the art scaler's mode, factor and sharpness given, on a
    // thread of its own, for the next loadingBitmap (the renderer can start meanwhile). When the art
    // scaler's run settings turn out otherwise, loadingBitmap enlarges the picture read as usual.
    void prepareLoadingPicture(int mode, int factor, float sharpness);
    SDL_Texture* loadingBitmap(SDL_Renderer* renderer);
    SDL_Cursor* loadCursor(int id, int hotX, int hotY, int factor);

    // Name resolution.
    std::string canonicalName(const std::string& name) const;
    std::string withExtension(const std::string& canonical) const;
    std::string locate(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> list(const std::string& prefix, const std::string& suffix) const;
    // A copy of the resource map: every name with the location (archive or folder path) that holds it, in the
    // map's own order; folder entries end with "/".
    std::vector<std::pair<std::string, std::string>> entries() const;

    // Bytes and texts. Buffers come from the C allocator with a zero byte after the data; the caller frees
    // them. IniReaders are the caller's to delete.
    char* getFile(const std::string& name, int* size);
    char* readFile(const std::string& name, int* size);
    std::string getText(const std::string& name);
    IniReader* getIniReader(const std::string& name);
    void setTextHook(const std::string& name, TextHook hook);
    std::unordered_map<std::string, std::string> readResources(const std::vector<std::string>& names);

    // Where a resource comes from.
    int sourceRank(const std::string& name) const;
    std::string modOf(const std::string& name) const;
    bool inBaseGame(const std::string& name) const;
    bool modsProviding(const std::string& name, const std::string& mod) const;
    std::string baseText(const std::string& name);
    // A switched-on mod supplies the resource.
    bool isModResource(const std::string& name) const;

    // Pictures and sounds, on the renderer's thread; the caller owns every texture and sound answered. These,
    // the animations, the loading-screen picture and the cursors are defined in src/assets/.
    // A one-frame graphic of the game's own format drawn with its own palette; x and y (may be null)
    // receive the anchor offsets. With `hd`, high-definition art of the name replaces it when present.
    SDL_Texture* getGraphic(SDL_Renderer* renderer, const std::string& name, int* x, int* y, bool hd);
    // A tolerant picture for interface previews, drawn with the named palette (the interface's own when
    // that is missing); magenta is transparent.
    SDL_Texture* getGraphicPreview(SDL_Renderer* renderer, const std::string& image, const std::string& palette, int* x,
                                   int* y);
    // Any image resource: PNG, BMP and TGA files, loose or in archives.
    SDL_Texture* getTexture(SDL_Renderer* renderer, const std::string& name, bool scaled, int factor, bool wrap);
    // Reads the named image resources and enlarges them as the art scaler is set now, one after another on
    // a thread of their own, for the next getTexture of each that scales them at the run's factor without
    // wrapping (a screen's pictures are then read while the screen is built and drawn). Names already
    // prepared are passed over.
    void prepareTextures(const std::vector<std::string>& names);
    Mix_Chunk* loadSound(const std::string& name);

    // The font manager, or null when the UI toolkit installed no factory.
    FontManager* fontManager() const { return fonts.get(); }
    PalletManager& palletManager() { return pallets; }
    // The menu music loaded by the loading job; null when there is none.
    Mix_Chunk* menuMusicSound() const { return menuMusic; }

private:
    using NameMap = std::unordered_map<std::string, std::string, Fnv1aHash>;

    // The archive's mod source, or null when it lies in no mod.
    const ModSource* modSourceOf(const std::string& archive) const;
    // The bytes of the entry from an archive (with the loose-file override when `loose`); when that
    // archive turned out unreadable, from the next archive that supplies the name.
    char* archiveBytes(const std::string& archive, const std::string& entry, int* size, bool loose);
    std::string fallbackArchive(const std::string& entry, const std::string& failed) const;
    // Of the archives that supply the entry and are not skipped, the one the map would answer; empty when none.
    std::string bestProvider(const std::string& entry, const std::function<bool(const std::string&)>& skip) const;
    void debugDump() const;
    // Empties the palette manager's cache and locations (at a reload).
    void forgetPalettes();
    // The bytes of an entry at a location: from its archive, or the loose file the location names.
    char* locatedBytes(const std::string& location, const std::string& entry, int* size);
    // The result of the background load, waiting for it to end; null when it failed. The load is taken.
    Animation* collectAhead();
    // Records where an animation came from: interface or world art, its folder, real shadows, recolouring.
    Animation* tagAnimation(Animation* animation, const std::string& requested, const std::string& resolved);

    std::unordered_map<std::string, TextHook, Fnv1aHash> textHooks;
    std::mutex hookLock;
    mutable std::shared_mutex tablesLock;
    std::future<Animation*> aheadLoad;
    std::string aheadName;
    NameMap resourceMap;
    std::unordered_map<std::string, std::vector<std::string>, Fnv1aHash> providers;
    std::vector<ModSource> modSources;
    std::unordered_map<std::string, int, Fnv1aHash> archiveRank;
    int modCount = 0;
    std::unordered_map<uint32_t, std::string> strings;
    std::unordered_set<Animation*> ownedAnimations;
    std::unordered_map<std::string, Animation*, Fnv1aHash> animationCache;
    bool mapLoaded = false;
    uint32_t animationGeneration_ = 0;
    Mix_Chunk* menuMusic = nullptr;
    // A picture read ahead (the loading picture, or an image for prepareTextures), with its enlargement and
    // the art scaler's settings that made it.
    struct PreparedPicture {
        SDL_Surface* native = nullptr;
        SDL_Surface* enlarged = nullptr;
        int mode = 0, factor = 0;
        float sharpness = 0;
    };
    std::future<PreparedPicture> preparedLoading;
    // One prepareTextures call's pictures: the reader goes on to picture i + 1 once picture i is released (its taker
    // holds it no longer) or a later one is asked for, so that two enlargements are held at once only when the pictures
    // are asked for out of order.
    struct PrepareRun {
        std::mutex lock;
        std::condition_variable changed;
        int wanted = -1; // the highest index asked for
        std::vector<char> released;
        bool abandoned = false;
    };
    // An image that prepareTextures reads, with its place in its call and the generation of the art it
    // belongs to; they are kept by canonical name, and `preparing` holds the threads that make them.
    struct PreparedTexture {
        std::future<PreparedPicture> picture;
        std::shared_ptr<PrepareRun> run;
        int index = 0;
        uint32_t generation = 0;
    };
    std::unordered_map<std::string, PreparedTexture> preparedTextures;
    std::vector<std::future<void>> preparing;
    // The image resource's pixels as read, or null (logged for loose files that cannot be read).
    SDL_Surface* imageSurface(const std::string& canonical);
    // The prepared pixels and enlargement of the image, when prepareTextures made them for this art.
    // The caller drops `hold` once it no longer holds the pictures.
    bool takePrepared(const std::string& canonical, PreparedPicture* out, std::shared_ptr<void>* hold);
    Config* config = nullptr;
    FontHandle fonts;
    PalletManager pallets;
};

// A library of the game folder named relative to the working folder (the game folder), its name matched without
// regard to case as everywhere in the game's files; null when the name is empty or the library is unreadable.
PeResource* openGameLibrary(const std::string& name);

// A texture of native art: high-definition art of the name (without its extension) when present, else
// the surface enlarged as the art scaler says (factor 0 or less: the scaler's own). The caller keeps the
// surface.
SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name, int factor, bool wrap);

} // namespace kx1
