#pragma once
// The mixer: the only code that talks to SDL's mixer. One mixer on the default playback device
// (signed 16-bit, stereo, 44100 Hz), 32 sound tracks and one music track, sounds loaded from memory
// and fully decoded. Callers name a playing sound by the track index `play` answered.
// Main thread only.

#include <cstddef>

struct Mix_Chunk;

namespace kx1 {

namespace Audio {

// A decoded sound; the caller owns it and frees it with `freeSound` (closing the mixer frees the rest).
using Sound = Mix_Chunk;

constexpr int trackCount = 32;

// Starts loading the mixer library on a thread of its own (open waits for it, or loads it itself).
void loadAhead();
bool open();
void close();
bool isOpen();
bool outputFormat(int* frequency, int* channels);

// Null when closed, for no bytes, or when nothing can decode them. The bytes are not kept.
Sound* loadSound(const void* bytes, size_t length);
void freeSound(Sound* sound);

// The first free sound track (neither playing nor paused) plays the sound; its index, or -1.
int play(Sound* sound, int loops);
// A negative index means every sound track; an index out of range does nothing.
void stop(int index);
void pause(int index);
void resume(int index);
bool isPlaying(int index);
// Paused by `pause` and not resumed, stopped or started again since (any sound track for a negative index).
bool isPaused(int index);
// Remembered per track (0..128 and 0..255 each side) and applied to whatever plays on it next.
void setVolume(int index, int volume);
void setPan(int index, int left, int right);

void playMusic(Sound* sound, int loops);
void stopMusic();
void fadeOutMusic(int milliseconds);
void pauseMusic();
void resumeMusic();
bool musicActive();
// Remembered also while closed.
void setMusicVolume(int volume);
// The volume of everything the mixer plays, 0..128; remembered also while closed. Any thread.
void setMasterVolume(int volume);
int masterVolume();

} // namespace Audio

} // namespace kx1
