/*
 * Times a run of frames and logs a summary at the end. startFrameProfile arms the recording,
 * beginFrameProfile opens each frame, marks, scopes and the camera sample add to it, and
 * frameProfileReport closes it. The report that reaches the frame limit writes the summary and
 * switches recording off. All of them work on one shared state object.
 */
#include "worldcore/FrameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace kx1 {

namespace {

constexpr double kSlowMs = 33.333;
constexpr int kDefaultFrames = 240;
constexpr int kSlowLinesShort = 8;

// The frames to record: 240, or more when the environment asks for more (up to a bound a run can hold).
int readFrameLimit() {
    int limit = kDefaultFrames;
    if (const char* text = std::getenv("KX_FRAME_PROFILE_FRAMES")) {
        char* end = nullptr;
        long v = std::strtol(text, &end, 10);
        // Only a larger number has an effect: 500 gives 500, while 100 or plain text leaves 240.
        // Anything above 1000000 is cut to that.
        if (end != text && v > limit)
            limit = static_cast<int>(std::min<long>(v, 1000000));
    }
    return limit;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

FrameProfileState& frameProfileState() {
    static FrameProfileState state;
    return state;
}

void startFrameProfile() {
    FrameProfileState& s = frameProfileState();
    s.recording = true;
    // A recording started in the middle of a frame waits for the next beginFrameProfile, so no
    // partial frame time is stored.
    s.frameStarted = false;
    s.frameTimes.clear();
    s.runTotals.clear();
    s.cameraTravel = 0;
    s.slowLines = 0;
    s.pausedFrames = 0;
    s.movedFrames = 0;
    s.cameraSamples = 0;
    SDL_Log("[FrameProfile] recording 240 visible frames");
}

void beginFrameProfile() {
    FrameProfileState& s = frameProfileState();
    if (!s.recording) {
        s.frameStarted = false;
        return;
    }
    // Both stamps start equal, so the first mark measures from the start of the frame.
    s.frameStart = s.lastStamp = s.stamp();
    s.frameStarted = true;
    s.frameTotals.clear();
}

double profileElapsedMs(uint64_t stamp) {
    const FrameProfileState& s = frameProfileState();
    return double(s.stamp() - stamp) * 1000.0 / double(s.ticksPerSecond());
}

void profileAdd(const char* name, double ms) {
    FrameProfileState& s = frameProfileState();
    if (!s.recording)
        return;
    // The same name used twice in a frame adds up. The frame totals are cleared at each frame
    // start and feed the slow-frame line; the run totals feed the summary.
    s.frameTotals[name] += ms;
    s.runTotals[name] += ms;
}

void profileMark(const char* name) {
    FrameProfileState& s = frameProfileState();
    if (!s.recording || !s.frameStarted)
        return;
    uint64_t now = s.stamp();
    // The name labels the stretch that just ended, from the previous mark or the frame start.
    // Moving the stamp on afterwards keeps consecutive marks from overlapping.
    profileAdd(name, double(now - s.lastStamp) * 1000.0 / double(s.ticksPerSecond()));
    s.lastStamp = now;
}

void profileCameraSample(int camX, int camY, bool paused) {
    FrameProfileState& s = frameProfileState();
    if (!s.recording || !s.frameStarted)
        return;
    // The first sample has nothing to compare with, as the stored position may come from an
    // earlier recording. A move of 3 across and 4 down adds 5 pixels of travel.
    if (s.cameraSamples > 0 && (camX != s.lastCameraX || camY != s.lastCameraY)) {
        ++s.movedFrames;
        s.cameraTravel += std::hypot(double(camX - s.lastCameraX), double(camY - s.lastCameraY));
    }
    ++s.cameraSamples;
    if (paused)
        ++s.pausedFrames;
    s.lastCameraX = camX;
    s.lastCameraY = camY;
}

void frameProfileReport() {
    FrameProfileState& s = frameProfileState();
    if (!s.recording || !s.frameStarted)
        return;
    double ms = profileElapsedMs(s.frameStart);
    // Read once and then kept, also for later recordings, until the state is reset.
    if (s.frameLimit == 0)
        s.frameLimit = readFrameLimit();

    if (ms > kSlowMs) {
        // Slow frames are counted even when their line is held back. A default run prints the
        // first 8; a longer one has room for every slow frame.
        int before = s.slowLines++;
        int allowed = s.frameLimit > kDefaultFrames ? s.frameLimit : kSlowLinesShort;
        if (before < allowed) {
            std::string line = "slow=" + number(ms) + "ms";
            for (const auto& [name, total] : s.frameTotals)
                if (total > 0.2)
                    line += " " + name + "=" + number(total) + "ms";
            SDL_Log("[FrameProfile] %s", line.c_str());
        }
    }

    s.frameTimes.push_back(ms);
    if (s.frameTimes.size() < size_t(s.frameLimit))
        return;
    s.recording = false;
    std::vector<double> t = s.frameTimes;
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    const double sum = std::accumulate(t.begin(), t.end(), 0.0);
    const double mean = sum / double(n);
    // With 240 frames the median averages entries 119 and 120, p95 is entry 228 and p99 entry 237.
    // Integer division keeps both percentile indexes below n.
    const double median = n >= 2 ? (t[n / 2 - 1] + t[n / 2]) / 2 : t[0];
    const double p95 = t[n * 95 / 100];
    const double p99 = t[n * 99 / 100];
    // Frames over total time, not a mean of single rates: 240 frames in 4000 ms are 60 fps.
    const double observed = sum > 0 ? double(n) * 1000.0 / sum : 0.0;
    SDL_Log("[FrameProfile] frames=%zu mean=%.3fms median=%.3fms p95=%.3fms p99=%.3fms observed=%.1ffps", n, mean,
            median, p95, p99, observed);
    size_t over33 = size_t(std::count_if(t.begin(), t.end(), [](double v) { return v > kSlowMs; }));
    size_t over50 = size_t(std::count_if(t.begin(), t.end(), [](double v) { return v > 50.0; }));
    SDL_Log("[FrameProfile] max=%.3fms over33ms=%zu over50ms=%zu cameraSamples=%d movedFrames=%d "
            "cameraTravel=%.1fpx pausedFrames=%d",
            t.back(), over33, over50, s.cameraSamples, s.movedFrames, s.cameraTravel, s.pausedFrames);
    // Divides by all frames, including those where the name did not occur: 12 ms in one of 240
    // frames shows as 0.050 ms.
    for (const auto& [name, total] : s.runTotals)
        SDL_Log("[FrameProfile] %s mean=%.3fms", name.c_str(), total / double(n));
}

} // namespace kx1
