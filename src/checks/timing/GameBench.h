#pragma once
// The game benchmark: the ordinary frame loop timed over a stock fixture zoo (the cycle bench) or over a saved
// zoo run through fixed day and night phases (the zoo bench). The start-up makes one record for the whole run
// and the frame loop calls its hooks at fixed points of every frame; every hook does nothing while the output
// folder is empty.

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

struct GameBench {
    // One phase of the zoo bench.
    struct Phase {
        const char* name;
        double seconds;
        double hour;
        bool pan;
        bool record;
    };
    // The frame statistics of one recorded phase.
    struct FrameStats {
        std::size_t n = 0;
        double fps = 0, median = 0, mean = 0, p95 = 0, p99 = 0, max = 0;
        std::size_t slow = 0; // frames above 33.333 ms
    };
    static const std::array<Phase, 7>& zooPhases();
    // The statistics of a phase's frame times (milliseconds); all zero without frames.
    static FrameStats frameStats(std::vector<double> times);
    // The status line of a phase's statistics, newline included.
    static std::string statsLine(const char* phase, const FrameStats& stats);
    // The zoo bench's walking step at a zoom: 10 / zoom rounded half away from zero, at least 1.
    static int walkStep(float zoom);

    bool zooMode = false;
    int phase = -1;
    int phaseFrames = 0;
    int panDirection = 1;
    float panRemainder = 0;
    uint64_t phaseStart = 0;
    std::vector<double> frameTimes;
    std::vector<std::pair<int, int>> savedCamera;
    std::string outputFolder;
    std::string name;
    std::ofstream framesFile, statusFile, checksFile;
    uint64_t start = 0;
    uint64_t frameStart = 0;
    uint64_t measureStart = 0;
    uint64_t lastFrame = 0;
    double warmupSeconds = 20.0;
    double minimumSeconds = 180.0;
    double simulationMs = 0;
    int requestedRate = 1;
    int rotation = 0;
    int state = 0;
    int captureFrames = 0;
    int progressMark = -1;
    bool speedControl = false;
    bool lighting = false;
    bool cycleRequired = false;
    bool smoke = false;
    double gameSecondsAtStart = 0;
    // A FAIL line was written into checks.txt: the finished run exits 1.
    bool failed = false;

    bool active() const { return !outputFolder.empty(); }

    bool startCycle(World& world, ResourceManager* resources, SDL_Renderer* renderer);
    bool startZoo(World& world, SDL_Renderer* renderer);
    void beginFrame(World& world);
    void markFrameStart();
    void endFrame();
    void afterDraw(World& world, SDL_Renderer* renderer);
    // Once a frame after the present; true when the benchmark is over.
    bool update(World& world, double pending, double discarded);
    // The render output as "<name>.png" in the output folder; false when it could not be read back or saved.
    bool takeShot(SDL_Renderer* renderer, const char* name);

    void beginZooFrame(World& world);
    void zooCaptures(World& world, SDL_Renderer* renderer);
    bool updateZoo(World& world);

private:
    // Creates the output folder that KX_GAME_BENCH_OUT names; false, with the reason logged, when it cannot be
    // made.
    bool makeOutputFolder();
    void checkLine(bool ok, const std::string& text);
    // A capture of the run: a failure is a FAIL line; answers whether it was written.
    bool capture(SDL_Renderer* renderer, const std::string& shot);
    void turnTo(World& world, int r);
    bool captureOk = true;
};

} // namespace kx1
