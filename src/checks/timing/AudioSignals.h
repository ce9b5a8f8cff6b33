#pragma once
// The audio checks' tools: test sounds as WAV bytes in memory, a recorder that plays through the mixer while
// SDL's disk driver writes the mixed output to a raw file, and the measurements of such a recording.
// A recording is interleaved stereo floats (a signed 16-bit sample / 32768) at 44100 frames a second.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1::audiocheck {

using Recording = std::vector<float>;

// The first and last frame that can be heard; both 0 and heard false when nothing can.
struct HeardRange {
    size_t first = 0;
    size_t last = 0;
    bool heard = false;
};

struct ToneStats {
    double level = 0;
    double distortion = 0;
    double frequency = 0;
};

// A 16-bit PCM WAV of `frames` frames; `sample(frame, channel)` is clamped to -1..1 and scaled by 32767.
std::vector<uint8_t> makeWav(int rate, int channels, int frames, const std::function<double(int, int)>& sample);
// A 1000 Hz sine of the amplitude; the channel `silentChannel` (-1: none) holds zeros.
std::vector<uint8_t> tone(int rate, int channels, double seconds, double amplitude, int silentChannel);

// The raw file's bytes as a recording (cut to an even length); empty when it cannot be read.
Recording readRecording(const std::string& path);
// Reopens the mixer on SDL's disk driver writing to `path`, runs `play`, waits for the playing to end (at most
// 10 s, then 150 ms more), closes the mixer and reads the file. Empty when the mixer cannot be opened.
Recording recordPlayback(const std::string& path, const std::function<void()>& play);

HeardRange heardRange(const Recording& recording);
// The middle half of the heard range, [begin, end): the attack and the tail left out.
std::pair<size_t, size_t> middleHalf(const HeardRange& range);
// Runs of three or more frames of exact silence on both sides within first..last.
int countGaps(const Recording& recording, size_t first, size_t last);
// RMS level, the residue of a least-squares 1000 Hz sine fit relative to the level, and the zero-crossing pitch
// over frames [begin, end) of one channel.
ToneStats analyseTone(const Recording& recording, int channel, size_t begin, size_t end);
// Within the tolerance relative to |want|; a want of 0 matches only 0.
bool isNear(double value, double want, double tolerance);
std::string format4(double value);

} // namespace kx1::audiocheck
