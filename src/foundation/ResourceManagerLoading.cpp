// The loading job, the reload after a change of mods, disposing of animations and the destructor.

#include "foundation/Config.h"
#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"
#include "render/Audio.h"
#include "render/HdArt.h"

#include <SDL.h>

ResourceManager::~ResourceManager() {
    // A catalogue build on another thread may still read the tables.
    std::unique_lock<std::shared_mutex> tables(tablesLock);
    clearAnimations();
    HdArt::forgetResources(nullptr);
    Audio::stopMusic();
    if (menuMusic)
        Audio::freeSound(menuMusic);
    menuMusic = nullptr;
    pallets.reset();
    fonts.reset();
}

void ResourceManager::load(float* progress, std::atomic<bool>* done) {
    {
        std::unique_lock<std::shared_mutex> tables(tablesLock);
        loadResourceMap(progress, 33);
        loadStrings(progress, 66);
        loadPalettes(progress, 100);
        startMenuMusic();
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
    clearAnimations();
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
    startMenuMusic();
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

void ResourceManager::clearAnimations() {
    // Here the background animation load is to be collected and handed over, and every owned animation
    // deleted (its release callback cleared first), then the animation cache emptied. The manager owns no
    // animations yet; only the high-definition art forgets it.
    HdArt::forgetResources(this);
}

void ResourceManager::startMenuMusic() {
    if (menuMusic || !config || !config->menuMusicOn())
        return;
    menuMusic = loadSound(config->menuMusic());
    if (menuMusic)
        Audio::playMusic(menuMusic, -1);
}
