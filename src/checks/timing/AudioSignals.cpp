/*
 * Builds test sounds, records what the mixer makes of them and measures the result. A sound is
 * made as WAV bytes in memory; the recorder restarts audio on the disk driver, lets the caller
 * start the playback and turns the raw file into floats. The measurements work on these floats in
 * order: first the heard range, then its middle half, then level, distortion and pitch within it.
 * They keep no state, whereas recording changes the process's environment and SDL's audio, so
 * recordings must not overlap.
 */
#include "checks/timing/AudioSignals.h"

#include "render/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace kx1::audiocheck {

namespace {

constexpr double twoPi = 6.283185307179586;

// Writes the low byte first whatever the machine's own order: 44100 (0xAC44) in two bytes becomes
// 44 AC.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Sets an environment variable for the scope and puts the old value (or its absence) back.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        // Copied at once, since `setenv` may invalidate the pointer that `getenv` returned.
        if (const char* old = std::getenv(name))
            saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        // The optional tells a variable that was set but empty from one that was not set at all.
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Kept as a pointer, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> saved_;
};

// SDL chooses its driver when the audio subsystem starts, so closing the mixer alone would not let
// the next opening change it.
void closeAudio() {
    Audio::close();
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

std::vector<uint8_t> makeWav(int rate, int channels, int frames, const std::function<double(int, int)>& sample) {
    // Negative counts become 0 before the unsigned casts, which would otherwise turn -1 into a
    // huge size. The result is then a header with no data.
    frames = std::max(frames, 0);
    channels = std::max(channels, 0);
    const uint32_t dataSize = static_cast<uint32_t>(frames) * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    const auto text = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(t[i]));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes plus the data. 4410
    // mono frames give 8820 + 36 = 8856.
    putLe(out, dataSize + 36, 4);
    text("WAVE");
    text("fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, static_cast<uint32_t>(channels), 2);
    putLe(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame, both from 2-byte samples: 22050 Hz mono gives 44100
    // and 2.
    putLe(out, static_cast<uint32_t>(rate * channels * 2), 4);
    putLe(out, static_cast<uint32_t>(channels * 2), 2);
    putLe(out, 16, 2);
    text("data");
    putLe(out, dataSize, 4);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // Without a `sample` function the sound is silence of the requested length.
            const double v = sample ? std::clamp(sample(f, c), -1.0, 1.0) : 0.0;
            const auto s = static_cast<int16_t>(std::lround(v * 32767.0));
            putLe(out, static_cast<uint16_t>(s), 2);
        }
    return out;
}

std::vector<uint8_t> tone(int rate, int channels, double seconds, double amplitude, int silentChannel) {
    const int frames = static_cast<int>(rate * seconds);
    return makeWav(rate, channels, frames, [&](int frame, int channel) {
        return channel == silentChannel ? 0.0 : std::sin(frame * twoPi * 1000.0 / rate) * amplitude;
    });
}

Recording readRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The bytes go through uint8_t so that a low byte of 0x80 or more is not sign-extended
        // over the high one. Bytes 00 40 make 16384, which is 0.5.
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        out.push_back(static_cast<float>(v) / 32768.0f);
    }
    return out;
}

Recording recordPlayback(const std::string& path, const std::function<void()>& play) {
    // Audio that is already running would keep its present driver, so it is shut down first.
    closeAudio();
    {
        // SDL's disk driver writes exactly what the mixer mixes, in the format the mixer opens with.
        EnvGuard driver("SDL_AUDIODRIVER", "disk");
        EnvGuard file("SDL_DISKAUDIOFILE", path);
        // The override priority makes the hint win over an environment value. It is needed only
        // while the mixer opens and is reset straight after.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
        const bool opened = Audio::open();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            closeAudio();
            return {};
        }
        if (play)
            play();
        const Uint64 start = SDL_GetTicks64();
        // The time limit keeps a sound that never ends from hanging the checks.
        while ((Audio::isPlaying(-1) || Audio::musicActive()) && SDL_GetTicks64() - start < 10000)
            SDL_Delay(10);
        // Playing may be reported as over while the last mixed buffers are still on their way to
        // the file.
        SDL_Delay(150);
        // Closing comes before the reading below, so that the file is complete by then.
        closeAudio();
    }
    return readRecording(path);
}

HeardRange heardRange(const Recording& recording) {
    HeardRange r;
    for (size_t i = 0; 2 * i + 1 < recording.size(); ++i) {
        // One audible side is enough. The limit is about 65.5 steps of a 16-bit sample, so a value
        // of 66 counts as heard and 65 does not.
        if (std::fabs(recording[2 * i]) > 0.002f || std::fabs(recording[2 * i + 1]) > 0.002f) {
            if (!r.heard)
                r.first = i;
            r.last = i;
            r.heard = true;
        }
    }
    return r;
}

std::pair<size_t, size_t> middleHalf(const HeardRange& range) {
    const size_t q = (range.last - range.first) / 4;
    return {range.first + q, range.last - q};
}

int countGaps(const Recording& recording, size_t first, size_t last) {
    if (last < first)
        return 0;
    int gaps = 0, run = 0;
    for (size_t i = first; i <= last && 2 * i + 1 < recording.size(); ++i) {
        if (recording[2 * i] == 0.0f && recording[2 * i + 1] == 0.0f) {
            // Tested for equality so that a long run counts once. Shorter runs are let through,
            // since a wave may touch zero as it crosses.
            if (++run == 3)
                ++gaps;
        } else {
            run = 0;
        }
    }
    return gaps;
}

// Fits a * cos + b * sin at 1000 Hz, so the phase at which the tone starts does not matter. What
// the fit cannot explain, including a tone of another pitch, counts as distortion.
ToneStats analyseTone(const Recording& recording, int channel, size_t begin, size_t end) {
    ToneStats t;
    // Frames beyond the recording are left out.
    end = std::min(end, recording.size() / 2);
    if (begin >= end || channel < 0 || channel > 1)
        return t;
    const double n = static_cast<double>(end - begin);
    const double w = twoPi * 1000.0 / 44100.0;
    double sumSq = 0, sss = 0, scc = 0, ssc = 0, sxs = 0, sxc = 0;
    int crossings = 0;
    bool previousNegative = recording[2 * begin + channel] < 0;
    for (size_t i = begin; i < end; ++i) {
        const double x = recording[2 * i + channel];
        const bool negative = x < 0;
        if (negative != previousNegative)
            ++crossings;
        previousNegative = negative;
        const double s = std::sin(w * static_cast<double>(i)), c = std::cos(w * static_cast<double>(i));
        sumSq += x * x;
        sss += s * s;
        scc += c * c;
        ssc += s * c;
        sxs += x * s;
        sxc += x * c;
    }
    t.level = std::sqrt(sumSq / n);
    const double d = scc * sss - ssc * ssc;
    double a = 0, b = 0;
    // Solves the two normal equations of the fit. If they have no single solution, both factors
    // stay 0 and the whole signal is left as residue, a distortion of 1.
    if (d > 0) {
        b = (sxs * scc - sxc * ssc) / d;
        a = (sxc * sss - sxs * ssc) / d;
    }
    if (t.level > 0) {
        double residue = 0;
        for (size_t i = begin; i < end; ++i) {
            const double x = recording[2 * i + channel];
            const double e = x - a * std::cos(w * static_cast<double>(i)) - b * std::sin(w * static_cast<double>(i));
            residue += e * e;
        }
        t.distortion = std::sqrt(residue / n) / t.level;
    }
    // A period has two crossings: 400 of them in 8820 frames (0.2 s) give 1000 Hz.
    t.frequency = crossings * 0.5 / (n / 44100.0);
    return t;
}

bool isNear(double value, double want, double tolerance) {
    // A NaN makes the comparison false, so a measurement gone wrong fails its check.
    return std::fabs(want) * tolerance >= std::fabs(value - want);
}

std::string format4(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

} // namespace kx1::audiocheck
