#pragma once
// The speed and timing checks: the shared game clock driven with probe steps, the camera on small blank
// worlds, then one main stage (the show management stage, the soak matrix with its rendered driver, or the
// renderer equivalence comparisons). Every check of every stage goes through one recorder.

#include "checks/CheckKit.h"
#include "ui/GameClock.h"

#include <SDL.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;
class ZooSim;

// "PASS "/"FAIL " lines into speed-checks.txt, each flushed and logged with "[SpeedCheck]".
class SpeedRecorder {
public:
    bool check(bool ok, const std::string& text);
    // A line of measured values, written as it is and never counted.
    void text(const std::string& line);
    void total(const std::string& tail);
    int passed = 0, failed = 0;
    std::ofstream report;
};

// The environment of one run, read once at its start.
struct SpeedSettings {
    int seconds = 360;
    bool showSoak = false;
    bool management = false;
    bool hzSet = false, rateSet = false;
    int hz = 0, rate = 0;
    int guests = 30;
    bool fenceCompare = false;
    // KX_FENCE_COMPARE may name parts of the matrix, comma-separated: the viewport ("uncentred", "centred") and the
    // lighting hours ("off", "day", "sunset", "night"). Only the views of the named parts are compared, so that the
    // parts can run as processes side by side; a group none of whose words is named (as with 1) is compared whole.
    std::vector<std::string> fenceParts;
    bool fenceView(bool centred, const char* hourWord) const;
    bool pixelsAtSet = false;
    int pixelsAt = 0;
    static SpeedSettings fromEnvironment();
};

// Everything the stages share.
struct SpeedRun {
    ResourceManager* resources = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string outDir;
    SpeedRecorder rec;
    SpeedSettings settings;
    std::ofstream frames, summary, phases, device;
    bool dayNightAtStart = false;
};

// The 60 Hz steps that fall into display frame `frame` at `speed` on a display of `hz`.
int stepsForFrame(int frame, int speed, int hz);
// The first integer of a text ("12abc" 12, text that is no number 0).
int leadingInt(const char* text);

// The clock probes without a world: 15 checks.
void runClockProbes(SpeedRecorder& rec);
// The camera on small blank worlds at 1x, 2x and 5x: 6 checks.
void runCameraChecks(SpeedRecorder& rec, ResourceManager* resources);

// Chain-link paddock of tiles x..x+w-1 by y..y+h-1; the exhibit id at (x, y), -1 when none.
int makeSpeedExhibit(World& world, int x, int y, int w, int h, int tag);
// The world's and books' state: clock, cash, day, animals, staff, guests and shows.
std::string speedStateDump(const World& world, const ZooSim& sim);
// The soak matrix (or the comparisons when asked for); false when the paddocks could not be made.
bool runSoakMatrix(SpeedRun& run);

// The soaked 60 Hz zoo drawn as the game does it, off and then with the day-night lighting; `step` is one soak
// step that refuses more while the world is paused.
void runRenderedDriver(SpeedRun& run, World& world, GameClock& clock, int speed, const GameClock::Step& step);

// The pixel comparison of the drawing paths on the fixture world.
void runNativeEquivalence(SpeedRun& run, World& world);

// The comparisons' frame: 1280 x 720 in R, G, B, A byte order.
constexpr int kFrameWidth = 1280, kFrameHeight = 720, kFramePitch = kFrameWidth * 4;
// Reads the whole output into a frame of that size; false, with the frame left zero-filled, when the output
// has another size or the read-back fails. Nothing is written past the frame.
bool readComparisonFrame(SDL_Renderer* renderer, std::vector<uint8_t>& frame);

} // namespace kx1
