/*
 * Finds a palette in three steps: the calling thread's substitution, then the cache, then the
 * archive recorded for the name, whose bytes are decoded into the cache. The mutex is held through
 * a load, so two threads asking for the same new palette read it once, while other requests wait.
 * Substitutions are thread-local and need no lock.
 */
#include "foundation/PalletManager.h"

#include "foundation/IniReader.h"
#include "foundation/KxdFile.h"

#include <SDL.h>

#include <cstdlib>

namespace kx1 {

namespace {

std::unordered_map<std::string, std::string, Fnv1aHash>& substitutions() {
    thread_local std::unordered_map<std::string, std::string, Fnv1aHash> table;
    return table;
}

} // namespace

PalletManager::PalletManager() : locations(8), cache(8) {
    locations.max_load_factor(1.0f);
    cache.max_load_factor(1.0f);
}

const Pallet* PalletManager::getPallet(const std::string& requested) {
    std::string name = asciiLower(requested);
    const Table& subs = substitutions();
    if (!subs.empty()) {
        // A single lookup: with a standing for b and b for c, a request for a loads b.
        auto sub = subs.find(name);
        if (sub != subs.end())
            name = sub->second;
    }

    std::lock_guard<std::mutex> lock(mutex);
    auto cached = cache.find(name);
    if (cached != cache.end())
        return &cached->second;
    auto where = locations.find(name);
    if (where == locations.end()) {
        SDL_Log("Could not find pallet file %s, returning nullptr", name.c_str());
        // Unlike a failed read, an unknown name leaves nothing in the cache, so a location
        // recorded later is still found.
        return nullptr;
    }
    int size = 0;
    char* bytes = KxdFile(where->second).getFile(name, &size);
    if (!bytes) {
        SDL_Log("Could not load pallet %s from %s, returning", name.c_str(), where->second.c_str());
        return &cache.emplace(name, Pallet{}).first->second;
    }
    Pallet pallet = decodePallet(bytes, static_cast<size_t>(size));
    std::free(bytes);
    return &cache.emplace(name, pallet).first->second;
}

void PalletManager::addPallet(const std::string& name, const Pallet& pallet) {
    Pallet copy = pallet;
    std::string key = asciiLower(name);
    std::lock_guard<std::mutex> lock(mutex);
    cache[key] = copy;
}

void PalletManager::setLocation(const std::string& name, const std::string& location) {
    locations[name] = location;
}

void PalletManager::setLoaded(float* progress, float value) {
    // The progress is stored before the flag, so a thread that sees isLoaded() answer true can
    // also see this progress.
    if (progress)
        std::atomic_ref<float>(*progress).store(value);
    loaded = true;
}

void PalletManager::reset() {
    std::lock_guard<std::mutex> lock(mutex);
    cache.clear();
    locations.clear();
    loaded = false;
    // Takes no lock of its own, so calling it with the mutex held cannot deadlock.
    clearSubstitutes();
}

void PalletManager::substitute(const std::string& name, const std::string& substitute) {
    substitutions()[asciiLower(name)] = asciiLower(substitute);
}

void PalletManager::clearSubstitutes() {
    substitutions().clear();
}

bool PalletManager::hasSubstitutes() {
    return !substitutions().empty();
}

} // namespace kx1
