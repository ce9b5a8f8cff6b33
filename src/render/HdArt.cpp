// The HD art folders of the switched-on mods, their packed archives and the settings read with them, and
// how one picture is found.

#include "render/HdArt.h"

#include "foundation/KxdFile.h"
#include "foundation/ModLink.h"
#include "foundation/ResourceManager.h"
#include "foundation/Settings.h"

#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <shared_mutex>

namespace kx1 {

namespace HdArt {

namespace fs = std::filesystem;

namespace {

// The lock guards folders, modNames and archives, which rescan rebuilds together: archives[i]
// belongs to folders[i], while modNames has no entry for the working directory's "hd" and may be
// one shorter. The atomics are read without the lock.
struct Folders {
    std::shared_mutex lock; // exclusive while rescanning, shared while looking up
    std::vector<std::string> folders;
    std::vector<std::string> modNames;
    std::vector<std::map<std::string, std::string>> archives; // archive key -> path, one map per folder
    std::atomic<float> sharpness{0.2f};
    std::atomic<int> compression{1};
    std::atomic<int> generation{0};
    std::atomic<bool> scanned{false};
    std::mutex firstScan;
    std::atomic<int> found{0};
    std::atomic<int> missing{0};
    std::mutex lastMissingMutex;
    std::string lastMissing;
    std::atomic<ResourceManager*> resources{nullptr};
};

Folders& state() {
    static Folders* f = new Folders; // never destroyed: loader threads may still look up during exit
    return *f;
}

// The first test spares later queries the mutex; the second, made under firstScan, keeps threads
// that arrive together from scanning one after the other. Call it before taking the folder lock,
// since rescan takes that lock exclusively.
void ensureScanned() {
    Folders& f = state();
    if (f.scanned.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> once(f.firstScan);
    if (!f.scanned.load(std::memory_order_acquire))
        rescan();
}

// The path itself is tested and links are not followed, so a link whose target is gone still
// counts as present and ends a lookup at its folder.
bool existsOnDisk(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool isFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Just A to Z change, so the bytes of UTF-8 names pass through and the result does not depend on
// the locale.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The text as a decimal number: strtod's reading, where text that is no finite number gives 0.
double decimalOrZero(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    // "abc" and "inf" both give 0, while "0.5x" gives 0.5 because strtod stops at the first
    // character it cannot use.
    if (end == start || !std::isfinite(v))
        return 0;
    return v;
}

// Index of the packed archives one level below an HD folder.
std::map<std::string, std::string> indexArchives(const std::string& folder) {
    std::map<std::string, std::string> index;
    std::error_code ec;
    fs::directory_iterator outer(folder, ec), end;
    // Errors go into ec instead of being thrown: a folder that cannot be opened gives an empty
    // index, and a failure midway keeps what was indexed so far.
    for (; !ec && outer != end; outer.increment(ec)) {
        std::error_code typeError;
        if (!outer->is_directory(typeError))
            continue;
        const std::string sub = outer->path().filename().string();
        std::error_code innerError;
        fs::directory_iterator inner(outer->path(), innerError);
        for (; !innerError && inner != end; inner.increment(innerError)) {
            std::error_code fileError;
            if (!inner->is_regular_file(fileError))
                continue;
            const fs::path file = inner->path();
            if (lowerAscii(file.extension().string()) != ".kxd")
                continue;
            KxdFile(file.string()).markOutsideInput();
            // The key has the form archiveKey builds: animals/Elephant.kxd becomes
            // "animals/elephant/". Names that differ only in ASCII case share one key, and the one
            // visited last stays.
            index[lowerAscii(sub + "/" + file.stem().string() + "/")] = file.string();
        }
    }
    return index;
}

// HD art frames are PNG pictures: only the PNG decoder reads them, whatever else their bytes could pass for.
SDL_Surface* decodePng(SDL_RWops* rw) {
    if (!rw)
        return nullptr;
    SDL_Surface* surface = nullptr;
    // IMG_isPNG puts the stream back where it was, so the decoder starts at the first byte.
    // IMG_LoadPNG_RW leaves the stream open, which is why it is closed here on both branches.
    if (IMG_isPNG(rw))
        surface = IMG_LoadPNG_RW(rw);
    else
        SDL_SetError("not a PNG picture");
    SDL_RWclose(rw);
    return surface;
}

SDL_Surface* decodeBytes(const char* bytes, int size) {
    if (!bytes || size <= 0)
        return nullptr;
    // The stream reads the caller's buffer in place, so the buffer must stay alive until this
    // returns; the surface has its own pixels.
    return decodePng(SDL_RWFromConstMem(bytes, size));
}

SDL_Surface* readPacked(const std::string& archive, const std::string& entry) {
    int size = 0;
    char* bytes = KxdFile(archive).readEntry(entry, &size);
    SDL_Surface* surface = decodeBytes(bytes, size);
    // The buffer belongs to this function and goes after decoding. When nothing was read,
    // decodeBytes has already given null and free accepts the null pointer.
    std::free(bytes);
    return surface;
}

} // namespace

// Splits the name at its slashes and joins two parts in lower case. "animals/Elephant/walk" gives
// "animals/elephant/", while "animals/elephant" has two parts and gives nothing, since no entry is
// named below the archive.
std::string archiveKey(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    // Names under "_lighting" carry the archive's two parts at positions 4 and 5, behind four
    // leading ones, and need a seventh part to name an entry.
    if (!parts.empty() && parts[0] == "_lighting") {
        if (parts.size() < 7)
            return {};
        return lowerAscii(parts[4] + "/" + parts[5] + "/");
    }
    if (parts.size() < 3)
        return {};
    return lowerAscii(parts[0] + "/" + parts[1] + "/");
}

void rescan() {
    // Pictures loaded from the previous folders are dropped first. clear takes and releases the
    // registry's mutex before the folder lock is taken, so the two are not nested here.
    clear();
    Folders& f = state();
    std::unique_lock<std::shared_mutex> lock(f.lock);
    // The flag is set while the exclusive lock is held: a lookup that sees it passes ensureScanned
    // and then waits on the shared lock until the lists are complete.
    f.scanned.store(true, std::memory_order_release);
    f.folders.clear();
    f.modNames.clear();
    for (const std::string& mod : ModLink::enabledFolders()) {
        const fs::path hd = fs::path(mod) / "hd";
        if (!isFolder(hd))
            continue;
        f.folders.push_back(hd.string() + "/");
        f.modNames.push_back(fs::path(mod).filename().string());
    }
    // Pushed last because lookups walk the list from the front, so the mods' folders win over it.
    if (isFolder("hd"))
        f.folders.push_back("hd/");
    f.archives.clear();
    for (const std::string& folder : f.folders)
        f.archives.push_back(indexArchives(folder));

    const double stored = decimalOrZero(readSetting("user", "artsharpness", "0.2"));
    // A stored "5" becomes 2 and "-1" becomes 0; the value -1 that turns sharpening off comes from
    // the environment variable alone.
    float sharp = static_cast<float>(std::clamp(stored, 0.0, 2.0));
    if (std::getenv("KX_HD_NO_SHARPEN"))
        sharp = -1;
    f.sharpness.store(sharp);
    // The first mod that has an "hd" folder decides the compression; with the working directory's
    // folder alone it is 1.
    f.compression.store(f.modNames.empty() ? 1 : ModLink::hdCompression(f.modNames.front()));
    f.generation.fetch_add(1);
    SDL_Log("[HdArt] %d HD art folder(s) at work", static_cast<int>(f.folders.size()));
}

bool active() {
    ensureScanned();
    std::shared_lock<std::shared_mutex> lock(state().lock);
    return !state().folders.empty();
}

int folderCount() {
    ensureScanned();
    std::shared_lock<std::shared_mutex> lock(state().lock);
    return static_cast<int>(state().folders.size());
}

int compression() {
    ensureScanned();
    return state().compression.load();
}

int generation() {
    ensureScanned();
    return state().generation.load();
}

float sharpness() {
    ensureScanned();
    return state().sharpness.load();
}

void storeResources(ResourceManager* resources) {
    state().resources.store(resources);
}

ResourceManager* resources() {
    return state().resources.load();
}

// Archive names match without regard to ASCII case, but the entry is passed to the archive as
// spelled. It takes no lock itself because its callers already hold the shared one.
std::string packedFolder(size_t folder, const std::string& entry) {
    Folders& f = state();
    if (folder >= f.archives.size() || f.archives[folder].empty())
        return {};
    const std::string key = archiveKey(entry);
    if (key.empty())
        return {};
    auto it = f.archives[folder].find(key);
    // An empty entry holds no picture: a later folder's copy of it is the one to use.
    if (it == f.archives[folder].end() || KxdFile(it->second).entrySize(entry) == 0)
        return {};
    return it->second;
}

// Walks the folders in order and takes the loose file before the packed one in each. The first
// folder that has the frame ends the search even if its picture cannot be decoded, so null can
// mean missing or broken.
SDL_Surface* loadSurface(const std::string& frame) {
    ensureScanned();
    Folders& f = state();
    std::shared_lock<std::shared_mutex> lock(f.lock);
    const std::string entry = frame + ".png";
    bool held = false;
    SDL_Surface* surface = nullptr;
    for (size_t i = 0; i < f.folders.size() && !held; ++i) {
        const std::string loose = f.folders[i] + entry;
        if (existsOnDisk(loose)) {
            held = true;
            surface = decodePng(SDL_RWFromFile(loose.c_str(), "rb"));
            if (!surface)
                SDL_Log("[HdArt] could not load %s: %s", loose.c_str(), SDL_GetError());
            continue;
        }
        const std::string archive = packedFolder(i, entry);
        if (!archive.empty()) {
            held = true;
            surface = readPacked(archive, entry);
            if (!surface)
                SDL_Log("[HdArt] could not load %s from %s", entry.c_str(), archive.c_str());
        }
    }
    // A frame that was found but not decoded counts as found. The counters count lookups, so one
    // frame asked for twice adds 2, and nothing counts as missing while there are no HD folders.
    if (held) {
        f.found.fetch_add(1);
    } else if (!f.folders.empty()) {
        f.missing.fetch_add(1);
        std::lock_guard<std::mutex> guard(f.lastMissingMutex);
        f.lastMissing = frame;
    }
    return surface;
}

// The first folder holding the frame is the one searched for the variant. If it lacks the variant
// the result is null, so a frame from one mod is not paired with a variant from another.
SDL_Surface* openVariant(const std::string& frame, const std::string& variant) {
    ensureScanned();
    Folders& f = state();
    std::shared_lock<std::shared_mutex> lock(f.lock);
    const std::string frameEntry = frame + ".png", variantEntry = variant + ".png";
    for (size_t i = 0; i < f.folders.size(); ++i) {
        if (existsOnDisk(f.folders[i] + frameEntry)) {
            const std::string loose = f.folders[i] + variantEntry;
            if (existsOnDisk(loose))
                return decodePng(SDL_RWFromFile(loose.c_str(), "rb"));
            const std::string archive = packedFolder(i, variantEntry);
            return archive.empty() ? nullptr : readPacked(archive, variantEntry);
        }
        if (!packedFolder(i, frameEntry).empty()) {
            const std::string archive = packedFolder(i, variantEntry);
            return archive.empty() ? nullptr : KxdFile(archive).loadImage(variantEntry);
        }
    }
    return nullptr;
}

SDL_Surface* loadImage(const std::string& name) {
    ResourceManager* rm = resources();
    const std::string file = name + ".png";
    if (!rm || !rm->exists(file))
        return nullptr;
    int size = 0;
    char* bytes = rm->getFile(file, &size);
    SDL_Surface* surface = decodeBytes(bytes, size);
    std::free(bytes);
    return surface;
}

std::string summary() {
    ensureScanned();
    Folders& f = state();
    std::string text = std::to_string(f.found.load()) + " HD frames in use, " + std::to_string(f.missing.load()) +
                       " looked for and not in the mod";
    {
        // This mutex is released before the folder lock is taken. loadSurface takes them in the
        // opposite order, and holding both here could deadlock with a rescan waiting in between.
        std::lock_guard<std::mutex> guard(f.lastMissingMutex);
        if (!f.lastMissing.empty())
            text += " (last: " + f.lastMissing + ")";
    }
    std::shared_lock<std::shared_mutex> lock(f.lock);
    for (size_t i = 0; i < f.folders.size(); ++i) {
        text += "\n  from " + f.folders[i];
        if (i < f.archives.size() && !f.archives[i].empty())
            text += " (" + std::to_string(f.archives[i].size()) + " packed folders)";
    }
    return text;
}

} // namespace HdArt

} // namespace kx1
