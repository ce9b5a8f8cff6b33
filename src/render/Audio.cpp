// The 32 sound tracks are mixer channels 0..31; the music track is channel 32, so music is a
// fully decoded sound like any other and plays, pauses and fades through the same calls.

#include "render/Audio.h"

#include "platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

// The mixer library and the decoders it brings along are loaded while the program runs, on a thread of
// their own from the start (loadAhead), so that start-up need not wait for them before its window.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// Each name listed here becomes a function pointer in MixerCalls and a symbol lookup in loadMixer,
// so a mixer function newly called through `mix` has to be added to this list first.
#define KX1_MIXER_CALLS(X)                                                                                             \
    X(Mix_AllocateChannels)                                                                                            \
    X(Mix_CloseAudio)                                                                                                  \
    X(Mix_FadeOutChannel)                                                                                              \
    X(Mix_FreeChunk)                                                                                                   \
    X(Mix_HaltChannel)                                                                                                 \
    X(Mix_Init)                                                                                                        \
    X(Mix_LoadWAV_RW)                                                                                                  \
    X(Mix_MasterVolume)                                                                                                \
    X(Mix_OpenAudioDevice)                                                                                             \
    X(Mix_Pause)                                                                                                       \
    X(Mix_PlayChannel)                                                                                                 \
    X(Mix_Playing)                                                                                                     \
    X(Mix_QuerySpec)                                                                                                   \
    X(Mix_Quit)                                                                                                        \
    X(Mix_Resume)                                                                                                      \
    X(Mix_SetPanning)                                                                                                  \
    X(Mix_Volume)

// The pointer types come from the mixer's own header through decltype, which only names the
// functions and never uses them, so the program needs no link to the library.
struct MixerCalls {
#define KX1_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    KX1_MIXER_CALLS(KX1_MIXER_MEMBER)
#undef KX1_MIXER_MEMBER
};

// Its pointers are null until loadMixer succeeds. Code reaches them only after mixerReady, with
// `mixer.open` set, or behind `mixerLoaded`.
MixerCalls mix;
std::once_flag mixerLoading;
std::string mixerProblem; // why the library could not be had; empty once it is loaded
std::future<void> mixerAhead;
std::atomic<bool> mixerLoaded{false}; // set once `mix` holds the library's functions
// Kept apart from the mixer so that a level set before open, or while closed, is remembered and
// applied by open.
std::atomic<int> masterLevel{MIX_MAX_VOLUME};
// Guards `mixerAhead`, which loadAhead sets and mixerReady consumes.
std::mutex aheadLock;

// Runs at most once, on whichever thread comes first; a second caller blocks until the first is
// through. A failure is as final as a success: the flag is spent either way, and later calls find
// the same `mixerProblem`.
void loadMixer() {
    std::call_once(mixerLoading, [] {
        std::string error;
        void* library = platform::openLibrary(kMixerLibrary, &error);
        if (!library) {
            mixerProblem = "the sound library " + std::string(kMixerLibrary) + " cannot be loaded: " + error;
            return;
        }
        // Filled as a local copy and published only when every symbol was found, so `mix` is never
        // half set. Of several absent symbols, the first is the one reported.
        MixerCalls calls;
#define KX1_MIXER_LOOKUP(name)                                                                                         \
    calls.name = reinterpret_cast<decltype(&::name)>(platform::librarySymbol(library, #name));                         \
    if (!calls.name && mixerProblem.empty())                                                                           \
        mixerProblem = "the sound library " + std::string(kMixerLibrary) + " has no " #name;
        KX1_MIXER_CALLS(KX1_MIXER_LOOKUP)
#undef KX1_MIXER_LOOKUP
        if (mixerProblem.empty()) {
            mix = calls;
            // Stored after the table is copied: a thread that reads true here also sees all of the
            // pointers.
            mixerLoaded = true;
        }
    });
}

// The library's functions are there, loaded ahead or now.
bool mixerReady() {
    {
        std::lock_guard<std::mutex> held(aheadLock);
        // get() waits for the loading thread and leaves the future invalid, so a later call passes
        // straight on.
        if (mixerAhead.valid())
            mixerAhead.get();
    }
    // Does nothing when the thread ahead has already loaded the library; otherwise, as when
    // loadAhead was not called or got no thread, the loading happens here.
    loadMixer();
    if (!mixerProblem.empty())
        SDL_SetError("%s", mixerProblem.c_str());
    return mixerProblem.empty();
}

// The mixer itself reads channel -1 as "all channels" or "any free one", so this value must be
// filtered out before a call reaches it.
constexpr int missing = -1;

// `tracks`, `volumes` and `pans` are indexed by sound track, `paused` by mixer channel, music
// included. A default-made Mixer is the closed state. No lock guards it, so calls that use it must
// not overlap.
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
// Lives outside Mixer so that it survives close; playMusic applies it each time.
int musicVolume = MIX_MAX_VOLUME;

// Any answer but `missing` also proves `index` valid for `volumes` and `pans`, which open makes as
// long as `tracks`.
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

// A channel marked paused counts as taken, so play gives it to no other sound until halt or
// resumeChannel clears the mark.
bool busy(int channel) {
    return mix.Mix_Playing(channel) != 0 || isPausedChannel(channel);
}

void halt(int channel) {
    mix.Mix_HaltChannel(channel);
    setPausedChannel(channel, false);
}

void pauseChannel(int channel) {
    mix.Mix_Pause(channel);
    setPausedChannel(channel, true);
}

void resumeChannel(int channel) {
    mix.Mix_Resume(channel);
    setPausedChannel(channel, false);
}

// A negative index means every sound track that has a channel. The music channel is not in
// `tracks`, so stopping or pausing all tracks leaves music alone.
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

// `index` must be a valid track and `channel` its channel. The clamp matters because the mixer
// takes a negative volume as a question and changes nothing.
void applyGains(int index, int channel) {
    mix.Mix_Volume(channel, std::clamp(mixer.volumes[index], 0, MIX_MAX_VOLUME));
    mix.Mix_SetPanning(channel, static_cast<Uint8>(mixer.pans[index].first),
                       static_cast<Uint8>(mixer.pans[index].second));
}

} // namespace

namespace Audio {

void loadAhead() {
    std::lock_guard<std::mutex> held(aheadLock);
    if (mixerAhead.valid())
        return;
    try {
        // The future has to be kept: one returned by std::async waits in its destructor, so
        // dropping it would make this call block until the library is loaded.
        mixerAhead = std::async(std::launch::async, loadMixer);
    } catch (const std::system_error&) {
        // No thread to be had: open loads the library itself.
    }
}

// Brings up SDL audio, the library, the decoders and the device in that order, and builds the
// track tables last, so a failure on the way leaves the mixer closed. Calling it while open
// changes nothing.
bool open() {
    if (mixer.open)
        return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (!mixerReady())
        return false;
    // Decoders that are not there only narrow the formats loadSound accepts; WAV needs none.
    mix.Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    // The device may settle on another frequency or channel count than asked, which outputFormat
    // reports; the sample format stays 16-bit.
    if (mix.Mix_OpenAudioDevice(44100, AUDIO_S16LSB, 2, 1024, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        mix.Mix_Quit();
        return false;
    }
    // One channel beyond the sound tracks is for music. Sound tracks are served first: with 32
    // tracks and only 20 channels granted, tracks 0 to 19 get channels, 20 to 31 are `missing`,
    // and so is music.
    int channels = mix.Mix_AllocateChannels(trackCount + 1);
    mixer = Mixer{};
    mixer.open = true;
    for (int i = 0; i < trackCount; ++i)
        mixer.tracks.push_back(i < channels ? i : missing);
    mixer.volumes.assign(trackCount, MIX_MAX_VOLUME);
    mixer.pans.assign(trackCount, {255, 255});
    mixer.musicTrack = channels > trackCount ? trackCount : missing;
    mixer.paused.assign(std::max(channels, 0), false);
    mix.Mix_MasterVolume(masterLevel);
    for (int i = 0; i < trackCount; ++i)
        if (mixer.tracks[i] != missing)
            applyGains(i, mixer.tracks[i]);
    return true;
}

// Frees every sound still held, so pointers from loadSound must not be played afterwards. Playback
// is halted before the sounds go, and the library stays loaded for another open.
void close() {
    if (!mixer.open)
        return;
    mix.Mix_HaltChannel(-1);
    for (Mix_Chunk* sound : mixer.sounds)
        mix.Mix_FreeChunk(sound);
    mixer = Mixer{};
    mix.Mix_CloseAudio();
    mix.Mix_Quit();
}

bool isOpen() {
    return mixer.open;
}

bool outputFormat(int* frequency, int* channels) {
    if (!mixer.open)
        return false;
    int f = 0, c = 0;
    Uint16 format = 0;
    if (mix.Mix_QuerySpec(&f, &format, &c) == 0)
        return false;
    if (frequency)
        *frequency = f;
    if (channels)
        *channels = c;
    return true;
}

Sound* loadSound(const void* bytes, size_t length) {
    // The stream takes its length as an int, hence the upper limit.
    if (!mixer.open || !bytes || length == 0 || length > static_cast<size_t>(INT_MAX))
        return nullptr;
    // The mixer reads WAV itself and decodes the other formats fully, converting to its output format.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (!stream)
        return nullptr;
    // The 1 hands the stream to the mixer, which closes it even when loading fails.
    Mix_Chunk* sound = mix.Mix_LoadWAV_RW(stream, 1);
    if (sound)
        mixer.sounds.insert(sound);
    return sound;
}

void freeSound(Sound* sound) {
    // Erasing first makes this harmless for a pointer the set does not hold, such as one already
    // freed here or by close.
    if (!sound || !mixer.sounds.erase(sound))
        return;
    mix.Mix_FreeChunk(sound);
}

// Uses the lowest free track and answers its index, or -1 when none is free or the mixer refuses.
// `loops` counts repeats: 0 plays once, 2 plays three times, -1 repeats without end.
int play(Sound* sound, int loops) {
    if (!mixer.open || !sound)
        return -1;
    for (int i = 0; i < static_cast<int>(mixer.tracks.size()); ++i) {
        int channel = mixer.tracks[i];
        if (channel == missing || busy(channel))
            continue;
        // The mixer drops a channel's panning when its sound ends, so the track's stored gains are
        // set again before each play.
        applyGains(i, channel);
        setPausedChannel(channel, false);
        return mix.Mix_PlayChannel(channel, sound, loops) == channel ? i : -1;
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

// With a negative index, tells whether at least one sound track is paused.
bool isPaused(int index) {
    if (index >= static_cast<int>(mixer.tracks.size()))
        return false;
    bool any = false;
    forTracks(index, [&any](int channel) { any = any || isPausedChannel(channel); });
    return any;
}

// A paused track counts as playing, since busy includes it; a negative index asks about all sound
// tracks together.
bool isPlaying(int index) {
    if (!mixer.open)
        return false;
    if (index >= static_cast<int>(mixer.tracks.size()))
        return false;
    bool any = false;
    forTracks(index, [&any](int channel) { any = any || busy(channel); });
    return any;
}

// Takes a single track; a negative index does nothing here, unlike in stop, pause and resume. The
// stored value also serves the sounds played on this track later.
void setVolume(int index, int volume) {
    int channel = trackAt(index);
    if (channel == missing)
        return;
    mixer.volumes[index] = std::clamp(volume, 0, MIX_MAX_VOLUME);
    mix.Mix_Volume(channel, mixer.volumes[index]);
}

void setPan(int index, int left, int right) {
    int channel = trackAt(index);
    if (channel == missing)
        return;
    mixer.pans[index] = {std::clamp(left, 0, 255), std::clamp(right, 0, 255)};
    mix.Mix_SetPanning(channel, static_cast<Uint8>(mixer.pans[index].first),
                       static_cast<Uint8>(mixer.pans[index].second));
}

// Replaces whatever the music channel is playing, without asking busy. The paused mark is cleared
// because a newly started sound is not paused.
void playMusic(Sound* sound, int loops) {
    if (!mixer.open || mixer.musicTrack == missing || !sound)
        return;
    mix.Mix_Volume(mixer.musicTrack, musicVolume);
    setPausedChannel(mixer.musicTrack, false);
    mix.Mix_PlayChannel(mixer.musicTrack, sound, loops);
}

void stopMusic() {
    if (mixer.open && mixer.musicTrack != missing)
        halt(mixer.musicTrack);
}

// While the fade runs the channel still plays, so musicActive stays true until it ends. Zero or a
// negative time halts at once.
void fadeOutMusic(int milliseconds) {
    if (!mixer.open || mixer.musicTrack == missing)
        return;
    if (milliseconds <= 0)
        halt(mixer.musicTrack);
    else
        mix.Mix_FadeOutChannel(mixer.musicTrack, milliseconds);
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
        mix.Mix_Volume(mixer.musicTrack, musicVolume);
}

// The level is stored first, so open picks it up even if the library is not loaded yet.
void setMasterVolume(int volume) {
    masterLevel = std::clamp(volume, 0, MIX_MAX_VOLUME);
    if (mixerLoaded)
        mix.Mix_MasterVolume(masterLevel);
}

int masterVolume() {
    // Passing -1 reads the mixer's level without changing it.
    return mixerLoaded && mixer.open ? mix.Mix_MasterVolume(-1) : masterLevel.load();
}

} // namespace Audio

} // namespace kx1
