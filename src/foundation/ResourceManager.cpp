// The manager as a whole and its resource map: building the map, the name normal form and resolution.

#include "foundation/ResourceManager.h"

#include "foundation/Config.h"
#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"
#include "foundation/ModLink.h"
#include "platform/CaseLookup.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// Tried in this order wherever a name is resolved.
const char* const kExtensions[] = {"",     ".ini", ".lyt", ".uca", ".ucb", ".ai", ".txt",
                                   ".ani", ".tga", ".bmp", ".png", ".pal", ".wav"};

// Guards looseTable, which may be asked from several threads. It is held across the disk test as
// well, so two callers with the same new path cannot both test it.
std::mutex looseLock;
std::unordered_map<std::string, bool, Fnv1aHash> looseTable;

// The extension is compared in upper case, so "Art.zip" and "ART.ZIP" both count as archives.
bool isArchiveName(const std::string& name) {
    std::string ext = upperExtension(name);
    return ext == "KXD" || ext == "ZIP";
}

// The folder to list for an entry of the search list: relative folders are matched without regard to case
// (the game was made for a file system that ignores it); others are taken as written.
std::string realFolder(const std::string& folder) {
    // When nothing on disk matches, the name as written is returned, so the scan that follows
    // fails on it and logs the folder the user configured.
    if (platform::isSafeRelativeName(folder)) {
        fs::path real = platform::resolveCaseInsensitive(".", folder);
        if (!real.empty())
            return real.string();
    }
    return folder;
}

std::string withoutTrailingSeparators(std::string path) {
    // Stops at one character so that the root "/" stays "/" instead of becoming an empty path.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// The progress value is a plain float owned by the caller and may be read by another thread while
// the job writes it, hence the atomic_ref here and in storeProgress. A null pointer means nobody
// is watching and counts as 0.
float loadProgress(float* progress) {
    return progress ? std::atomic_ref<float>(*progress).load() : 0.0f;
}

void storeProgress(float* progress, float value) {
    if (progress)
        std::atomic_ref<float>(*progress).store(value);
}

// Assembles a little-endian number byte by byte, so neither the host's byte order nor the
// alignment of p matters: the bytes 01 02 00 00 give 513. Going through unsigned char keeps bytes
// of 0x80 and above from being sign-extended.
uint32_t get32(const char* p) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) | (static_cast<uint32_t>(u[2]) << 16) |
           (static_cast<uint32_t>(u[3]) << 24);
}

} // namespace

// Only ASCII letters are changed, whatever the locale, so keys come out the same on every machine.
// "\Animals\Elephant\" becomes "animals/elephant"; a name made only of slashes becomes empty. Map
// keys are built with this, so a lookup with a name not in this form misses.
std::string normalizeName(const std::string& name) {
    std::string out = name;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '\\')
            c = '/';
    }
    size_t first = out.find_first_not_of('/');
    if (first == std::string::npos)
        return {};
    size_t last = out.find_last_not_of('/');
    return out.substr(first, last - first + 1);
}

// Misses are remembered as well as hits, because resolution tries many extensions that do not
// exist. A file created or deleted later therefore goes unnoticed until forgetLooseFiles. The
// table is keyed by the path as spelled, so two spellings of one file take two entries.
bool isLooseFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(looseLock);
    auto it = looseTable.find(path);
    if (it != looseTable.end())
        return it->second;
    fs::path real = platform::resolveCaseInsensitive(".", path);
    struct stat st {};
    bool regular = !real.empty() && !path.empty() && stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    looseTable.emplace(path, regular);
    return regular;
}

void forgetLooseFiles() {
    std::lock_guard<std::mutex> lock(looseLock);
    looseTable.clear();
}

// The static lives inside the function so that it exists at its first use, even when that comes
// from another file's static initialiser. The constructor reads the factory once, so a factory
// installed after a manager was made does not give that manager fonts.
ResourceManager::FontFactory& ResourceManager::fontFactory() {
    static FontFactory factory;
    return factory;
}

ResourceManager::AssetHooks& ResourceManager::assetHooks() {
    static AssetHooks hooks;
    return hooks;
}

// The handle starts with a deleter that does nothing, because its deleter is a plain function
// pointer and needs a value even when no factory replaces it. The lookup holds `this` and reads
// the string table at the time of each call, so strings loaded later are found; an unknown id
// gives an empty text.
ResourceManager::ResourceManager(Config* config) : config(config), fonts(nullptr, [](FontManager*) {}) {
    if (fontFactory())
        fonts = fontFactory()([this](uint32_t id) {
            auto it = strings.find(id);
            return it == strings.end() ? std::string() : it->second;
        });
}

// Does nothing, not even to the progress, while mapLoaded is set. A folder's index in the list
// built here is its rank: the lower rank wins a name, so mods must be added first, then the
// configured paths, then the expansions.
void ResourceManager::loadResourceMap(float* progress, float target) {
    if (mapLoaded)
        return;
    SDL_Log("Loading resource map...");
    std::vector<std::string> folders = ModLink::enabledFolders();
    modCount = static_cast<int>(folders.size());
    if (config)
        for (const std::string& path : config->resourcePaths())
            folders.push_back(path);

    modSources.clear();
    for (int i = 0; i < modCount; ++i) {
        // The separators have to go first, since filename() of a path ending in one is empty.
        // "Mods/Foo/" gives the prefix "mods/foo/" and the name "Foo"; the closing slash keeps it
        // from also being a prefix of "mods/foobar/a.zip".
        std::string folder = withoutTrailingSeparators(folders[i]);
        std::string prefix = fs::path(folder).lexically_normal().generic_string();
        prefix = withoutTrailingSeparators(asciiLower(prefix)) + "/";
        modSources.push_back({prefix, fs::path(folder).filename().string()});
        SDL_Log("Mod loaded: %s", folders[i].c_str());
    }

    // The expansions, each real folder once: "xpack1" and "XPACK1" name one folder where case is ignored.
    std::vector<std::string> seen;
    for (const std::string& folder : folders)
        if (!folder.empty())
            seen.push_back(fs::path(realFolder(folder)).lexically_normal().generic_string());
    // Both spellings are tried for disks that hold them as separate folders. An expansion that the
    // configuration already lists is in `seen` and keeps its earlier, stronger rank.
    for (const char* name : {"xpack1", "XPACK1", "xpack2", "XPACK2"}) {
        fs::path real = platform::resolveCaseInsensitive(".", name);
        if (real.empty())
            continue;
        std::string key = real.lexically_normal().generic_string();
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        folders.push_back(real.string());
    }

    float current = loadProgress(progress);
    // Each folder gets an equal share of what remains to the target: three folders from 0 to 33
    // advance by 11 each. An empty list would otherwise divide by zero.
    float step = folders.empty() ? 0.0f : (target - current) / static_cast<float>(folders.size());

    for (size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        if (folder.empty())
            continue;
        // The first modCount entries of the list are the mods, so the index alone tells which side
        // a folder is on.
        bool inMod = static_cast<int>(i) < modCount;
        std::string scan = inMod ? folder : realFolder(folder);

        std::vector<std::pair<std::string, std::string>> found; // lower-cased file name, path
        std::error_code ec;
        fs::directory_iterator it(scan, ec), end;
        // The error code form is used so that an unreadable folder ends the loop instead of
        // throwing. Archives found before the error are still indexed.
        for (; !ec && it != end; it.increment(ec)) {
            std::string file = it->path().filename().string();
            if (isArchiveName(file))
                found.emplace_back(asciiLower(file), it->path().string());
        }
        if (ec)
            SDL_Log("Warning: Could not scan path %s: %s", folder.c_str(), ec.message().c_str());
        // Directory order is unspecified, while the winner inside a folder depends on the order of
        // indexing; sorting by lower-cased name makes the result the same on every system.
        std::sort(found.begin(), found.end());

        int rank = static_cast<int>(i);
        for (const auto& [lowered, archive] : found) {
            KxdFile kxd(archive);
            if (inMod)
                kxd.markOutsideInput();
            std::vector<std::string> entries = kxd.listEntries();
            // emplace keeps the first rank, so an archive reached again through a folder listed
            // twice stays at its stronger place.
            archiveRank.emplace(archive, rank);
            for (const std::string& entry : entries) {
                std::string key = normalizeName(entry);
                if (inMod) {
                    providers[key].push_back(archive);
                } else {
                    // Outside the mods an archive is recorded only for names that some mod already
                    // supplies. This works because the mods are scanned first, and it keeps the
                    // table small: names without a mod have no list and so no fallback.
                    auto p = providers.find(key);
                    if (p != providers.end())
                        p->second.push_back(archive);
                }
                // If a.zip and b.zip of one folder both hold "ui/main.lyt", a.zip takes the slot
                // and b.zip, having the same rank, replaces it. An archive of a later folder has
                // another rank and leaves the slot alone.
                auto [slot, inserted] = resourceMap.emplace(key, archive);
                if (!inserted) {
                    auto holder = archiveRank.find(slot->second);
                    if (holder != archiveRank.end() && holder->second == rank)
                        slot->second = archive;
                }
            }
        }
        current = std::min(current + step, target);
        storeProgress(progress, current);
    }

    // Empty entries of the list take no step, so the steps alone may fall short of the target.
    storeProgress(progress, std::max(loadProgress(progress), target));
    mapLoaded = true;
    SDL_Log("Loading resource map done. Total files indexed: %zu", resourceMap.size());
    if (debugResources())
        debugDump();
}

void ResourceManager::debugDump() const {
    SDL_Log("=== DEBUG: Terrain Sprite Entries ===");
    int terrain = 0;
    for (const auto& [key, archive] : resourceMap) {
        if (key.find("terrain/ic") == std::string::npos)
            continue;
        if (terrain == 50) {
            SDL_Log("  ... (showing first 50 terrain entries)");
            break;
        }
        SDL_Log("  %s -> %s", key.c_str(), archive.c_str());
        ++terrain;
    }
    SDL_Log("=== Total terrain/* entries: %d ===", terrain);

    SDL_Log("========================================");
    SDL_Log("      INTERNAL MAP ARCHIVE SCAN");
    SDL_Log("========================================");
    int maps = 0;
    for (const auto& [key, archive] : resourceMap) {
        // Requires at least one character before the extension.
        if (key.size() < 5 || key.compare(key.size() - 4, 4, ".zoo") != 0)
            continue;
        int size = 0;
        char* bytes = KxdFile(archive).getFile(key, &size);
        // The size test comes before the two reads, which reach up to byte 39.
        if (bytes && size > 40) {
            SDL_Log("MAP DETECTED: %-20s | BaseID: %-2u | Type: %-6u", key.c_str(), get32(bytes + 32),
                    get32(bytes + 36));
            ++maps;
        }
        std::free(bytes);
    }
    SDL_Log("Total Maps Found in KXDs: %d", maps);
    SDL_Log("========================================");
}

// Drops a last component that repeats the folder before it: "animals/elephant/elephant" becomes
// "animals/elephant", while "animals/elephant/walk" stays as it is. Names with a single component
// are only normalised.
std::string ResourceManager::canonicalName(const std::string& name) const {
    std::string n = normalizeName(name);
    size_t slash = n.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return n;
    size_t before = n.rfind('/', slash - 1);
    size_t start = before == std::string::npos ? 0 : before + 1;
    if (n.compare(slash + 1, std::string::npos, n, start, slash - start) == 0)
        return n.substr(0, slash);
    return n;
}

// Gives the exact key under which the map holds a name. The empty extension is tried first, so a
// full name wins over a longer one. Loose files are not considered, and a name the map lacks comes
// back unchanged.
std::string ResourceManager::withExtension(const std::string& canonical) const {
    std::string candidate = canonical;
    for (const char* ext : kExtensions) {
        candidate.resize(canonical.size());
        candidate += ext;
        if (resourceMap.count(candidate))
            return candidate;
    }
    return canonical;
}

// Answers either a loose file's path or an archive's path, and callers tell them apart by
// extension; empty means not found. All extensions are tried on disk before the map is asked, so a
// loose "ui/main.txt" beats an archived "ui/main.lyt" for "ui/main".
std::string ResourceManager::locate(const std::string& name) const {
    std::string c = canonicalName(name);
    // One buffer serves every candidate: resolution is asked for constantly.
    std::string candidate = c;
    // A name that leads out of the game folder is barred from the disk pass only; the map is still
    // searched, since its keys are just strings.
    bool inside = platform::isSafeRelativeName(c);
    if (!inside)
        SDL_Log("Refusing to look for %s outside the game folder", c.c_str());
    for (const char* ext : kExtensions) {
        candidate.resize(c.size());
        candidate += ext;
        if (inside && isLooseFile(candidate))
            return candidate;
    }
    for (const char* ext : kExtensions) {
        candidate.resize(c.size());
        candidate += ext;
        auto it = resourceMap.find(candidate);
        if (it != resourceMap.end())
            return it->second;
    }
    if (debugResources() && c.find("terrain/") != std::string::npos) {
        static const char* const kQuiet[] = {"bkgnd", "backdrop", "_N", "_H", "_S", "_G", "_n", "_h", "_s", "_g"};
        bool quiet = std::any_of(std::begin(kQuiet), std::end(kQuiet),
                                 [&](const char* part) { return c.find(part) != std::string::npos; });
        if (!quiet)
            SDL_Log("[WARNING] Terrain resource not found: %s", c.c_str());
    }
    return {};
}

// Answers false until the map is complete, even for loose files. The map is asked before the disk
// because it is cheaper, and the order cannot change a yes or no.
bool ResourceManager::exists(const std::string& name) const {
    if (!mapLoaded)
        return false;
    std::string c = canonicalName(name);
    std::string candidate = c;
    for (const char* ext : kExtensions) {
        candidate.resize(c.size());
        candidate += ext;
        if (resourceMap.count(candidate))
            return true;
    }
    for (const char* ext : kExtensions) {
        candidate.resize(c.size());
        candidate += ext;
        if (isLooseFile(candidate))
            return true;
    }
    return false;
}

std::vector<std::string> ResourceManager::list(const std::string& prefix, const std::string& suffix) const {
    std::vector<std::string> out;
    for (const auto& [key, archive] : resourceMap) {
        // Keeps prefix and suffix from sharing characters ("abc" does not match "ab" with "bc")
        // and the subtraction below from wrapping. Both must be given in normal form, as the keys
        // are.
        if (key.size() < prefix.size() + suffix.size())
            continue;
        if (key.compare(0, prefix.size(), prefix) == 0 &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(key);
    }
    // The hash map has no useful order, so callers get a sorted list.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<std::string, std::string>> ResourceManager::entries() const {
    return {resourceMap.begin(), resourceMap.end()};
}

} // namespace kx1
