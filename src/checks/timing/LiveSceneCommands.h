#pragma once
// The runner's command groups: each answers whether it knows the word and, when it does, runs the command and
// clears `ok` when the command's work failed.

#include "checks/timing/LiveScene.h"

#include <functional>
#include <string>

namespace kx1 {

class World;
class ZooSim;

struct LiveSceneRun {
    World& world;
    ZooSim& sim;
    const std::function<void(const char*)>& capture;
    const std::function<bool(const std::string&)>& save;
    const std::function<void(float)>& step;
    std::string outDir;
    int tag = 1000; // the next fence-piece tag of "exhibit"
    bool ok = true; // the current line's success
};

// Logs one line through SDL's log at information priority, formatted printf-style without a length limit.
void liveSceneSay(const char* format, ...) __attribute__((format(printf, 1, 2)));

bool liveSceneEdit(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run);
bool liveSceneReport(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run);
bool liveSceneTraceCommand(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run);

// Coordinates a script gives, held to a range far beyond any map, so that the arithmetic on them stays exact.
constexpr int kLiveSceneReach = 1 << 20;
inline int liveSceneTile(int v) {
    return v < -kLiveSceneReach ? -kLiveSceneReach : v > kLiveSceneReach ? kLiveSceneReach : v;
}
inline double liveScenePoint(double v) {
    return v < -kLiveSceneReach ? -kLiveSceneReach : v > kLiveSceneReach ? kLiveSceneReach : v;
}

// The calendar's month (1 to 12) and day of the month (from 1).
int liveSceneMonth(const ZooSim& sim);
int liveSceneDay(const ZooSim& sim);

} // namespace kx1
