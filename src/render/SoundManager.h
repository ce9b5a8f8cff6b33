#pragma once
// The sound-effect cache: plays named sounds once or looping, centred or positional, on the mixer's 32
// sound tracks. A loudness is an attenuation in hundredths of a decibel; a total A plays at the mixer
// volume round(10^(-A/2000) x 128). Each name is read and decoded once; a name that could not be had
// stays missing until `clear`. The music track is not touched. Main thread only.

#include "render/Audio.h"

#include <map>
#include <string>

namespace kx1 {

class ResourceManager;

class SoundManager {
public:
    static SoundManager& instance();

    // The resources sounds are read from (ResourceManager::getFile); null reads nothing.
    void setResources(ResourceManager* resources);
    // The loaded sound of a name, or null.
    Audio::Sound* load(const std::string& name);
    // The track the sound plays on, or -1. `pan` from -1 (left) to 1 (right); `loops` 0 once, -1 forever.
    int playSound(Audio::Sound* sound, int attenuation, float pan, int loops);
    void play(const std::string& name, int attenuation);
    int playLoop(const std::string& name, int attenuation);
    // A source at (dx, dy) from the listening point: quieter with distance, panned to its side.
    int playAt(const std::string& name, float dx, float dy, int attenuation);
    int playLoopAt(const std::string& name, float dx, float dy, int attenuation);
    // False when the track was too far to keep and has been stopped.
    bool updateAt(int track, float dx, float dy, int attenuation);
    void setTrackAttenuation(int track, int attenuation);
    bool isPlaying(int track) const;
    // A negative track is no track: nothing is stopped.
    void stop(int track);
    void setPaused(bool paused);
    void clear();

    // The mixer volume (0..128) of a total attenuation, and the left and right gains (0..255) of a pan.
    static int volumeOf(int attenuation);
    static void gainsOf(float pan, int* left, int* right);

    int userAttenuation = 0; // 0..5000, added to every sound
    // The most recent positional start, for the parity checks (which reset them to "" and -1).
    std::string lastPositionalName;
    int lastPositionalAttenuation = -1;

private:
    SoundManager() = default;
    ~SoundManager();
    int startAt(const std::string& name, float dx, float dy, int attenuation, int loops);

    ResourceManager* resources_ = nullptr;
    std::map<std::string, Audio::Sound*> cache_;
    bool paused_ = false;
};

} // namespace kx1
