// The loading job, the reload after a change of mods and the destructor.

#include "foundation/Config.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>

namespace kx1 {

ResourceManager::~ResourceManager() {
    // Pictures still being read ahead read the tables: they end first, and what nobody took is freed.
    std::vector<std::future<PreparedPicture>> untaken;
    for (auto& [name, entry] : preparedTextures) {
        {
            std::lock_guard<std::mutex> held(entry.run->lock);
            entry.run->abandoned = true; // the reader goes on to the end
        }
        entry.run->changed.notify_all();
        untaken.push_back(std::move(entry.picture));
    }
    preparedTextures.clear();
    for (std::future<PreparedPicture>& picture : untaken) {
        PreparedPicture unused = picture.get();
        SDL_FreeSurface(unused.native);
        SDL_FreeSurface(unused.enlarged);
    }
    for (std::future<void>& job : preparing)
        job.wait();
    if (preparedLoading.valid()) {
        PreparedPicture unused = preparedLoading.get();
        SDL_FreeSurface(unused.native);
        SDL_FreeSurface(unused.enlarged);
    }
    // A catalogue build on another thread may still read the tables.
    std::unique_lock<std::shared_mutex> tables(tablesLock);
    if (assetHooks().release)
        assetHooks().release(*this, true);
    pallets.reset();
    fonts.reset();
}

void ResourceManager::load(float* progress, std::atomic<bool>* done) {
    {
        std::unique_lock<std::shared_mutex> tables(tablesLock);
        loadResourceMap(progress, 33);
        loadStrings(progress, 66);
        loadPalettes(progress, 100);
        if (assetHooks().loaded)
            assetHooks().loaded(*this);
    }
    // Start-up ends with the loading job: from now on an archive that cannot be opened never ends the
    // program.
    KxdFile::setEndOnOpenFailure(false);
    if (done)
        done->exchange(true);
}

bool ResourceManager::reload() {
    // Waits for every reader on another thread (the catalogue build) before the tables are emptied.
    std::unique_lock<std::shared_mutex> tables(tablesLock);
    if (assetHooks().release)
        assetHooks().release(*this, false);
    resourceMap.clear();
    providers.clear();
    archiveRank.clear();
    strings.clear();
    forgetPalettes();
    forgetLooseFiles();
    mapLoaded = false;
    float progress = 0;
    loadResourceMap(&progress, 33);
    loadStrings(&progress, 66);
    loadPalettes(&progress, 100);
    if (assetHooks().loaded)
        assetHooks().loaded(*this);
    return true;
}

void ResourceManager::loadPalettes(float* progress, float target) {
    // Only the locations are registered; a palette is decoded when it is first asked for.
    for (const auto& [name, archive] : resourceMap)
        if (upperExtension(name) == "PAL")
            pallets.setLocation(name, archive);
    pallets.setLoaded(progress, target);
}

void ResourceManager::forgetPalettes() {
    pallets.reset();
}

} // namespace kx1
