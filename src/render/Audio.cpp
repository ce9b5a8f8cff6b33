// The 32 sound tracks are mixer channels 0..31; the music track is channel 32, so music is a
// fully decoded sound like any other and plays, pauses and fades through the same calls.

#include "render/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

constexpr int missing = -1;

struct Mixer {
    bool open = false;
    std::vector<int> tracks; // mixer channel per sound track, `missing` where none could be had
    std::vector<int> volumes;
    std::vector<std::pair<int, int>> pans; // left and right gains, 0..255
    int musicTrack = missing;
    // Paused mixer channels. The mixer keeps the time of the pause as its paused flag, so a channel paused at
    // tick 0 would read as not paused: the state is kept here.
    std::vector<bool> paused;
    std::unordered_set<Mix_Chunk*> sounds; // every sound made by this mixer and not yet freed
};

Mixer mixer;
int musicVolume = MIX_MAX_VOLUME;

int trackAt(int index) {
    if (!mixer.open || index < 0 || index >= static_cast<int>(mixer.tracks.size()))
        return missing;
    return mixer.tracks[index];
}

bool isPausedChannel(int channel) {
    return channel >= 0 && channel < static_cast<int>(mixer.paused.size()) && mixer.paused[channel];
}

void setPausedChannel(int channel, bool paused) {
    if (channel >= 0 && channel < static_cast<int>(mixer.paused.size()))
        mixer.paused[channel] = paused;
}

bool busy(int channel) {
    return Mix_Playing(channel) != 0 || isPausedChannel(channel);
}

void halt(int channel) {
    Mix_HaltChannel(channel);
    setPausedChannel(channel, false);
}

void pauseChannel(int channel) {
    Mix_Pause(channel);
    setPausedChannel(channel, true);
}

void resumeChannel(int channel) {
    Mix_Resume(channel);
    setPausedChannel(channel, false);
}

template <class Fn> void forTracks(int index, Fn fn) {
    if (!mixer.open)
        return;
    if (index < 0) {
        for (int channel : mixer.tracks)
            if (channel != missing)
                fn(channel);
        return;
    }
    int channel = trackAt(index);
    if (channel != missing)
        fn(channel);
}

void applyGains(int index, int channel) {
    Mix_Volume(channel, std::clamp(mixer.volumes[index], 0, MIX_MAX_VOLUME));
    Mix_SetPanning(channel, static_cast<Uint8>(mixer.pans[index].first), static_cast<Uint8>(mixer.pans[index].second));
}

} // namespace

namespace Audio {

bool open() {
    if (mixer.open)
        return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // Decoders that are not there only narrow the formats loadSound accepts; WAV needs none.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(44100, AUDIO_S16LSB, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        Mix_Quit();
        return false;
    }
    int channels = Mix_AllocateChannels(trackCount + 1);
    mixer = Mixer{};
    mixer.open = true;
    for (int i = 0; i < trackCount; ++i)
        mixer.tracks.push_back(i < channels ? i : missing);
    mixer.volumes.assign(trackCount, MIX_MAX_VOLUME);
    mixer.pans.assign(trackCount, {255, 255});
    mixer.musicTrack = channels > trackCount ? trackCount : missing;
    mixer.paused.assign(std::max(channels, 0), false);
    for (int i = 0; i < trackCount; ++i)
        if (mixer.tracks[i] != missing)
            applyGains(i, mixer.tracks[i]);
    return true;
}

void close() {
    if (!mixer.open)
        return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* sound : mixer.sounds)
        Mix_FreeChunk(sound);
    mixer = Mixer{};
    Mix_CloseAudio();
    Mix_Quit();
}

bool isOpen() {
    return mixer.open;
}

bool outputFormat(int* frequency, int* channels) {
    if (!mixer.open)
        return false;
    int f = 0, c = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&f, &format, &c) == 0)
        return false;
    if (frequency)
        *frequency = f;
    if (channels)
        *channels = c;
    return true;
}

Sound* loadSound(const void* bytes, size_t length) {
    if (!mixer.open || !bytes || length == 0 || length > static_cast<size_t>(INT_MAX))
        return nullptr;
    // The mixer reads WAV itself and decodes the other formats fully, converting to its output format.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (!stream)
        return nullptr;
    Mix_Chunk* sound = Mix_LoadWAV_RW(stream, 1);
    if (sound)
        mixer.sounds.insert(sound);
    return sound;
}

void freeSound(Sound* sound) {
    if (!sound || !mixer.sounds.erase(sound))
        return;
    Mix_FreeChunk(sound);
}

int play(Sound* sound, int loops) {
    if (!mixer.open || !sound)
        return -1;
    for (int i = 0; i < static_cast<int>(mixer.tracks.size()); ++i) {
        int channel = mixer.tracks[i];
        if (channel == missing || busy(channel))
            continue;
        applyGains(i, channel);
        setPausedChannel(channel, false);
        return Mix_PlayChannel(channel, sound, loops) == channel ? i : -1;
    }
    return -1;
}

void stop(int index) {
    forTracks(index, halt);
}

void pause(int index) {
    forTracks(index, pauseChannel);
}

void resume(int index) {
    forTracks(index, resumeChannel);
}

bool isPaused(int index) {
    if (index >= static_cast<int>(mixer.tracks.size()))
        return false;
    bool any = false;
    forTracks(index, [&any](int channel) { any = any || isPausedChannel(channel); });
    return any;
}

bool isPlaying(int index) {
    if (!mixer.open)
        return false;
    if (index >= static_cast<int>(mixer.tracks.size()))
        return false;
    bool any = false;
    forTracks(index, [&any](int channel) { any = any || busy(channel); });
    return any;
}

void setVolume(int index, int volume) {
    int channel = trackAt(index);
    if (channel == missing)
        return;
    mixer.volumes[index] = std::clamp(volume, 0, MIX_MAX_VOLUME);
    Mix_Volume(channel, mixer.volumes[index]);
}

void setPan(int index, int left, int right) {
    int channel = trackAt(index);
    if (channel == missing)
        return;
    mixer.pans[index] = {std::clamp(left, 0, 255), std::clamp(right, 0, 255)};
    Mix_SetPanning(channel, static_cast<Uint8>(mixer.pans[index].first), static_cast<Uint8>(mixer.pans[index].second));
}

void playMusic(Sound* sound, int loops) {
    if (!mixer.open || mixer.musicTrack == missing || !sound)
        return;
    Mix_Volume(mixer.musicTrack, musicVolume);
    setPausedChannel(mixer.musicTrack, false);
    Mix_PlayChannel(mixer.musicTrack, sound, loops);
}

void stopMusic() {
    if (mixer.open && mixer.musicTrack != missing)
        halt(mixer.musicTrack);
}

void fadeOutMusic(int milliseconds) {
    if (!mixer.open || mixer.musicTrack == missing)
        return;
    if (milliseconds <= 0)
        halt(mixer.musicTrack);
    else
        Mix_FadeOutChannel(mixer.musicTrack, milliseconds);
}

void pauseMusic() {
    if (mixer.open && mixer.musicTrack != missing)
        pauseChannel(mixer.musicTrack);
}

void resumeMusic() {
    if (mixer.open && mixer.musicTrack != missing)
        resumeChannel(mixer.musicTrack);
}

bool musicActive() {
    return mixer.open && mixer.musicTrack != missing && busy(mixer.musicTrack);
}

void setMusicVolume(int volume) {
    musicVolume = std::clamp(volume, 0, MIX_MAX_VOLUME);
    if (mixer.open && mixer.musicTrack != missing)
        Mix_Volume(mixer.musicTrack, musicVolume);
}

} // namespace Audio

} // namespace kx1
