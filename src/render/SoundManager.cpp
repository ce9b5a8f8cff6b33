/*
 * Plays WAV sounds by name, with volume and stereo balance worked out from attenuation and
 * position. The play methods fetch the sound from a cache shared by all of them, add the user's
 * attenuation and refuse to start what would be too quiet. They hand out a track number, or -1
 * when nothing started; for a moving source the caller passes that number to updateAt, which
 * adjusts or stops the track. Attenuations are hundredths of a decibel, so larger means quieter.
 */
#include "render/SoundManager.h"

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kx1 {

namespace {

constexpr int startLimit = 6000; // quieter than this is not started
// Higher than the start limit, so a loop near the edge of hearing isn't stopped and started over
// and over. Between the two it runs on at volume 0 and can swell again.
constexpr int keepLimit = 9000;  // quieter than this is stopped by an update

// The distance attenuation of a source at (dx, dy): 2.75 per unit, at most 10000.
int distanceAttenuation(float dx, float dy) {
    double e = std::hypot(static_cast<double>(dx), static_cast<double>(dy)) * 2.75;
    return e >= 10000 ? 10000 : static_cast<int>(e);
}

// Full pan is reached at about 1667 units sideways; 1000 units give 0.6.
float panOf(float dx) {
    return std::clamp(dx * 6.0f, -10000.0f, 10000.0f) / 10000.0f;
}

void applyPan(int track, float pan) {
    int left = 255, right = 255;
    SoundManager::gainsOf(pan, &left, &right);
    Audio::setPan(track, left, right);
}

} // namespace

SoundManager& SoundManager::instance() {
    static SoundManager manager;
    return manager;
}

SoundManager::~SoundManager() {
    // The mixer frees whatever it still holds when it closes; sounds are not freed after it.
    cache_.clear();
}

int SoundManager::volumeOf(int attenuation) {
    // 0 gives 128, 600 gives 64, 2000 gives 13 and 6000 rounds to 0.
    long volume = std::lround(std::pow(10.0, -attenuation / 2000.0) * 128.0);
    return static_cast<int>(std::clamp(volume, 0L, 128L));
}

void SoundManager::gainsOf(float pan, int* left, int* right) {
    // Only the far side is turned down: pan 0.6 gives left 102 and right 255.
    float p = std::clamp(pan, -1.0f, 1.0f);
    *left = p > 0 ? static_cast<int>(std::lround((1.0f - p) * 255.0f)) : 255;
    *right = p < 0 ? static_cast<int>(std::lround((1.0f + p) * 255.0f)) : 255;
}

// Set this before sounds are asked for: load also caches the null it gets without resources.
void SoundManager::setResources(ResourceManager* resources) {
    resources_ = resources;
}

Audio::Sound* SoundManager::load(const std::string& name) {
    // "Roar" and "roar.WAV" share the key "roar.wav".
    std::string key = asciiLower(name);
    if (key.size() < 4 || key.compare(key.size() - 4, 4, ".wav") != 0)
        key += ".wav";
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    Audio::Sound* sound = nullptr;
    if (resources_) {
        int size = 0;
        char* bytes = resources_->getFile(key, &size);
        if (bytes && size > 0) {
            sound = Audio::loadSound(bytes, static_cast<size_t>(size));
            if (!sound)
                SDL_Log("[Sound] can't read %s: %s", key.c_str(), SDL_GetError());
        }
        std::free(bytes);
    }
    // Failures are cached as null too, so a missing file is looked up and logged once, not at
    // every play, until clear.
    cache_[key] = sound;
    if (sound)
        SDL_Log("[Sound] loaded %s", key.c_str());
    return sound;
}

int SoundManager::playSound(Audio::Sound* sound, int attenuation, float pan, int loops) {
    if (!sound)
        return -1;
    // A negative sum counts as 1, which still rounds to full volume.
    int total = std::max(1, userAttenuation + attenuation);
    if (total > startLimit)
        return -1;
    int track = Audio::play(sound, loops);
    if (track < 0)
        return -1;
    Audio::setVolume(track, volumeOf(total));
    applyPan(track, pan);
    return track;
}

void SoundManager::play(const std::string& name, int attenuation) {
    if (!name.empty())
        playSound(load(name), attenuation, 0.0f, 0);
}

int SoundManager::playLoop(const std::string& name, int attenuation) {
    return name.empty() ? -1 : playSound(load(name), attenuation, 0.0f, -1);
}

int SoundManager::startAt(const std::string& name, float dx, float dy, int attenuation, int loops) {
    int distance = distanceAttenuation(dx, dy);
    // Tested before load, so a sound too far away costs no file read.
    if (distance + userAttenuation + attenuation > startLimit)
        return -1;
    return playSound(load(name), attenuation + distance, panOf(dx), loops);
}

int SoundManager::playAt(const std::string& name, float dx, float dy, int attenuation) {
    if (name.empty())
        return -1;
    // Remembered even when the sound turns out too quiet to start.
    lastPositionalName = name;
    lastPositionalAttenuation = attenuation;
    return startAt(name, dx, dy, attenuation, 0);
}

int SoundManager::playLoopAt(const std::string& name, float dx, float dy, int attenuation) {
    return name.empty() ? -1 : startAt(name, dx, dy, attenuation, -1);
}

// False means the track is gone and the caller should drop its number.
bool SoundManager::updateAt(int track, float dx, float dy, int attenuation) {
    if (track < 0)
        return false;
    int total = std::max(1, distanceAttenuation(dx, dy) + userAttenuation + attenuation);
    if (total > keepLimit) {
        Audio::stop(track);
        return false;
    }
    Audio::setVolume(track, volumeOf(total));
    applyPan(track, panOf(dx));
    return true;
}

void SoundManager::setTrackAttenuation(int track, int attenuation) {
    if (track < 0)
        return;
    int total = std::max(1, userAttenuation + attenuation);
    // Mutes instead of stopping, so the track can be turned up again later.
    Audio::setVolume(track, total > startLimit ? 0 : volumeOf(total));
}

bool SoundManager::isPlaying(int track) const {
    return track >= 0 && Audio::isPlaying(track);
}

void SoundManager::stop(int track) {
    // The test matters: -1 is what a failed start returns, but to the mixer layer it means every
    // track.
    if (track >= 0)
        Audio::stop(track);
}

void SoundManager::setPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    if (paused)
        Audio::pause(-1);
    else
        Audio::resume(-1);
}

void SoundManager::clear() {
    // Tracks stop before their sounds are freed, since they may still be playing from them. Sound
    // pointers from load are invalid afterwards.
    Audio::stop(-1);
    for (auto& [name, sound] : cache_)
        if (sound)
            Audio::freeSound(sound);
    cache_.clear();
    paused_ = false;
}

} // namespace kx1
