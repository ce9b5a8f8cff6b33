// Animations by name: resolving the loose names game code uses to an .ani resource, recording where an
// animation came from, ownership, the per-name cache and the one background load ahead.

#include "assets/Animation.h"
#include "assets/ResourceAssets.h"
#include "foundation/AniFile.h"
#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>

#include <chrono>
#include <exception>
#include <memory>
#include <system_error>

namespace kx1 {

namespace {

// A wait of zero only polls. The future must be valid, so callers test valid() first.
bool ready(const std::future<Animation*>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

bool isArchiveLocation(const std::string& location) {
    std::string ext = upperExtension(location);
    return ext == "KXD" || ext == "ZIP";
}

// The .ani name to read at a location. A loose location is itself the file (the archive reader's loose-file
// override reads it), and it is marked so that a direction file missing beside it answers nothing instead
// of the path being opened as an archive that cannot be read.
std::string aniNameAt(const std::string& location, const std::string& entry) {
    if (isArchiveLocation(location))
        return entry;
    KxdFile(location).markOutsideInput();
    return location;
}

} // namespace

// Tries the folder form from the table, then the name as given, then the name with ".ani", then
// the folder form through `locate`; the first that loads is tagged and returned, and null means
// none did. The result is not yet owned: the callers in this class pass it to `own`. It also runs
// on the background thread of loadAnimationAhead, so anything it touches must allow that.
Animation* ResourceManager::getAnimation(const std::string& name) {
    const bool debug = AniFile::debugResources();
    const bool terrain = debug && name.size() >= 8 && name.find("terrain/") != std::string::npos;
    const std::string fixed = canonicalName(name);
    const size_t slash = fixed.rfind('/');
    const std::string last = slash == std::string::npos ? fixed : fixed.substr(slash + 1);

    // The folder form: animals/elephant/adult/walk names animals/elephant/adult/walk/walk.ani.
    const std::string inFolder = fixed + "/" + last + ".ani";
    // The shortcut applies only when no resource has the exact name, so "x.ani" wins over
    // "x/x.ani". Loose files are left to the lookups below, which read them by their location. A
    // failed load here falls through to those lookups too.
    if (!resourceMap.count(fixed + ".ani")) {
        auto it = resourceMap.find(inFolder);
        if (it != resourceMap.end() && !isLooseFile(inFolder))
            if (Animation* a = AniFile::getAnimation(pallets, it->second, inFolder))
                return tagAnimation(a, name, inFolder);
    }

    std::string location = locate(fixed);
    if (terrain)
        SDL_Log("[TERRAIN] getAnimation: name_raw='%s' -> fixed='%s' loc='%s'", name.c_str(), fixed.c_str(),
                location.c_str());
    if (!location.empty()) {
        std::string key = aniNameAt(location, withExtension(fixed));
        if (debug)
            SDL_Log("getAnimation: trying actual_key='%s'", key.c_str());
        if (Animation* a = AniFile::getAnimation(pallets, location, key))
            return tagAnimation(a, name, key);
    }

    const std::string withAni = fixed + ".ani";
    location = locate(withAni);
    if (terrain)
        SDL_Log("[TERRAIN] trying name_ani='%s' loc='%s'", withAni.c_str(), location.c_str());
    if (!location.empty())
        if (Animation* a = AniFile::getAnimation(pallets, location, aniNameAt(location, withAni))) {
            if (terrain)
                SDL_Log("[TERRAIN] SUCCESS with name_ani!");
            return tagAnimation(a, name, withAni);
        }

    // The folder form again, now for the cases the shortcut passed over: a loose file, an exact
    // ".ani" name that did not load, or a name missing from the table.
    location = locate(inFolder);
    if (terrain)
        SDL_Log("[TERRAIN] trying dir_ani='%s' loc='%s'", inFolder.c_str(), location.c_str());
    if (!location.empty()) {
        if (Animation* a = AniFile::getAnimation(pallets, location, aniNameAt(location, inFolder))) {
            if (terrain)
                SDL_Log("[TERRAIN] SUCCESS with dir_ani!");
            return tagAnimation(a, name, inFolder);
        }
        if (terrain)
            SDL_Log("[TERRAIN] AniFile::getAnimation returned nullptr for dir_ani!");
    }

    if (terrain)
        SDL_Log("[TERRAIN] FAILED to load animation for '%s'", name.c_str());
    return nullptr;
}

// The requested name decides between interface and world, while the folder comes from the resolved
// one: "animals/elephant/adult/walk/walk.ani" gives "animals/elephant/adult/walk". Interface
// animations return early and get neither a shadow setting nor a source name.
Animation* ResourceManager::tagAnimation(Animation* animation, const std::string& requested,
                                         const std::string& resolved) {
    const std::string lowered = asciiLower(requested);
    const size_t slash = resolved.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : resolved.substr(0, slash);
    if (startsWith(lowered, "ui/")) {
        animation->isUi = true;
        animation->folder = folder;
        return animation;
    }
    animation->isWorld = true;
    animation->folder = folder;
    if (startsWith(lowered, "animals/") || startsWith(lowered, "staff/") || startsWith(lowered, "guests/")) {
        // Finds the end of the type's name. In "animals/elephant/adult/walk" the slashes are at 7
        // and 16, so the first 16 characters are "animals/elephant". With a single slash there is
        // no second one, and no type file is read.
        const size_t second = lowered.find('/', lowered.find('/') + 1);
        if (second != std::string::npos) {
            // The type's own file: animals/elephant/adult/walk belongs to animals/elephant.ai.
            const std::string type = lowered.substr(0, second) + ".ai";
            if (exists(type)) {
                std::unique_ptr<IniReader> reader(getIniReader(type));
                // Either setting is enough, and a missing one counts as 0.
                if (reader)
                    animation->usesRealShadows =
                        reader->getIntOr("characteristics/integers", "cusesrealshadows", 0) != 0 ||
                        reader->getIntOr("characteristics/integers", "chasshadowimages", 0) != 0;
            }
        }
    }
    if (PalletManager::hasSubstitutes())
        animation->sourceName = requested;
    return animation;
}

// Records the animation for deletion by clearAnimations and returns it; null passes through, so a
// failed load can be handed in directly. The callback takes the animation out of the set when it
// is released elsewhere, so that clearAnimations does not delete it a second time.
Animation* ResourceManager::own(Animation* animation) {
    if (!animation)
        return nullptr;
    // An owned animation must be deleted with the manager, even where no composition root connected it.
    if (!assetHooks().release)
        installResourceAssets();
    ownedAnimations.insert(animation);
    animation->releaseCallback = [this, animation] { ownedAnimations.erase(animation); };
    return animation;
}

Animation* ResourceManager::ownAnimation(const std::string& name) {
    return own(getAnimation(name));
}

// The manager keeps ownership, and callers must not delete the result: the release callback
// removes it from ownedAnimations only, and the cache would keep the old pointer. Names are
// compared as given, so two spellings of one animation make two entries.
Animation* ResourceManager::cachedAnimation(const std::string& name) {
    auto it = animationCache.find(name);
    if (it != animationCache.end())
        return it->second;
    Animation* a = own(getAnimation(name));
    // Null is stored as well, so a name that failed is not tried again until clearAnimations
    // empties the cache.
    animationCache.emplace(name, a);
    return a;
}

Animation* ResourceManager::collectAhead() {
    // A load that failed on its thread (out of memory) answers no animation rather than throwing here.
    try {
        // Blocks until the load ends and leaves the future invalid, even when it throws. Call it
        // once for each load, after testing valid().
        return aheadLoad.get();
    } catch (const std::exception& e) {
        SDL_Log("Warning: Loading an animation ahead failed: %s", e.what());
        return nullptr;
    }
}

// Holds one load at a time: false means that one is still running or that no thread could be
// started. True says only that loading began; whether it succeeded shows in takeAnimationAhead.
bool ResourceManager::loadAnimationAhead(const std::string& name) {
    if (aheadLoad.valid()) {
        if (!ready(aheadLoad))
            return false;
        // A finished load that was not taken is given to the manager rather than deleted, so it
        // stays in memory until clearAnimations or its own release.
        own(collectAhead());
    }
    aheadName = name;
    try {
        // The async policy matters: a deferred task would not run until get(), and `ready` would
        // keep answering false. The name is copied because the caller's string may be gone before
        // the thread reads it. Ownership is recorded later, by the thread that collects the
        // result.
        aheadLoad = std::async(std::launch::async, [this, name] {
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            return getAnimation(name);
        });
    } catch (const std::system_error& e) {
        SDL_Log("Warning: Could not start loading %s ahead: %s", name.c_str(), e.what());
        return false;
    }
    return true;
}

// False means there is nothing to take: no load, a load of another name, or one still running when
// `wait` is false. True with a null animation means that the load ended without one. The animation
// taken remains owned by the manager.
bool ResourceManager::takeAnimationAhead(const std::string& name, Animation** out, bool wait) {
    if (!aheadLoad.valid() || aheadName != name)
        return false;
    if (!wait && !ready(aheadLoad))
        return false;
    Animation* a = own(collectAhead());
    if (out)
        *out = a;
    return true;
}

} // namespace kx1
