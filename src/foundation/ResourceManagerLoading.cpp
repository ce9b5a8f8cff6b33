// The loading job, the reload after a change of mods, disposing of animations and the destructor.

#include "foundation/Animation.h"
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
    // The background load may still run: wait for it, so that no worker of the manager outlives the
    // tables, and delete what it made with the rest.
    if (aheadLoad.valid())
        own(collectAhead());
    HdArt::forgetResources(this);
    while (!ownedAnimations.empty()) {
        Animation* animation = *ownedAnimations.begin();
        ownedAnimations.erase(ownedAnimations.begin());
        animation->releaseCallback = nullptr;
        delete animation;
    }
    animationCache.clear();
}

uint64_t ResourceManager::ownedAnimationBytes() const {
    uint64_t bytes = 0;
    for (const Animation* animation : ownedAnimations)
        bytes += artCacheBytes(animation);
    return bytes;
}

void ResourceManager::startMenuMusic() {
    if (menuMusic || !config || !config->menuMusicOn())
        return;
    menuMusic = loadSound(config->menuMusic());
    if (menuMusic)
        Audio::playMusic(menuMusic, -1);
}
