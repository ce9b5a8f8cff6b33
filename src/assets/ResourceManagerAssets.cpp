// The manager's hooks into the art, sound and animation members: disposing of animations and the menu music.

#include "assets/Animation.h"
#include "assets/HdArtTools.h"
#include "assets/ResourceAssets.h"
#include "foundation/Config.h"
#include "foundation/ResourceManager.h"
#include "render/Audio.h"

namespace kx1 {

void installResourceAssets() {
    ResourceManager::AssetHooks& hooks = ResourceManager::assetHooks();
    hooks.release = [](ResourceManager& manager, bool closing) {
        manager.clearAnimations();
        if (closing) {
            HdArt::setResources(nullptr);
            manager.releaseMenuMusic();
        }
    };
    hooks.loaded = [](ResourceManager& manager) { manager.startMenuMusic(); };
}

void ResourceManager::clearAnimations() {
    // The background load may still run: wait for it, so that no worker of the manager outlives the
    // tables, and delete what it made with the rest.
    if (aheadLoad.valid())
        own(collectAhead());
    HdArt::setResources(this);
    while (!ownedAnimations.empty()) {
        Animation* animation = *ownedAnimations.begin();
        ownedAnimations.erase(ownedAnimations.begin());
        animation->releaseCallback = nullptr;
        delete animation;
    }
    animationCache.clear();
    ++animationGeneration_;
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

void ResourceManager::releaseMenuMusic() {
    Audio::stopMusic();
    if (menuMusic)
        Audio::freeSound(menuMusic);
    menuMusic = nullptr;
}

} // namespace kx1
