#pragma once
// The frame profile: named per-frame timing scopes and phase marks; a recording of the next frames ends with a
// summary in the log. While no recording runs, a scope or mark costs one flag test.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kx1 {

// Process-wide state of the frame profile (main thread only).
struct FrameProfileState {
    bool recording = false;
    bool frameStarted = false;
    uint64_t frameStart = 0;
    uint64_t lastStamp = 0;
    std::map<std::string, double> frameTotals;
    std::map<std::string, double> runTotals;
    std::vector<double> frameTimes;
    int frameLimit = 0; // 0 until the first report reads it
    int slowLines = 0;
    int cameraSamples = 0;
    int movedFrames = 0;
    double cameraTravel = 0;
    int pausedFrames = 0;
    int lastCameraX = 0;
    int lastCameraY = 0;
    // The clock a test sets; unset, SDL's performance counter.
    std::function<uint64_t()> now;
    uint64_t frequency = 0;

    void reset() { *this = FrameProfileState(); }
    uint64_t stamp() const { return now ? now() : SDL_GetPerformanceCounter(); }
    uint64_t ticksPerSecond() const { return frequency ? frequency : SDL_GetPerformanceFrequency(); }
};

FrameProfileState& frameProfileState();

void startFrameProfile();
void beginFrameProfile();
void profileMark(const char* name);
void profileAdd(const char* name, double ms);
double profileElapsedMs(uint64_t stamp);
void frameProfileReport();
// One sample of the camera, taken by the world's draw.
void profileCameraSample(int camX, int camY, bool paused);

// Adds the time of a block to a scope while a recording runs.
class ProfileScope {
public:
    explicit ProfileScope(const char* name) : name_(name) {
        if (frameProfileState().recording) {
            start_ = frameProfileState().stamp();
            timed_ = true;
        }
    }
    ~ProfileScope() {
        if (timed_ && frameProfileState().recording)
            profileAdd(name_, profileElapsedMs(start_));
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    const char* name_;
    uint64_t start_ = 0;
    bool timed_ = false;
};

} // namespace kx1
