#pragma once
// The live-scene script runner: a text file of one command a line played against the running zoo. Commands
// edit the world, let simulation time pass through the caller's step, take pictures, save the zoo, report what
// they see to the log and observe the simulation's trace steps. Each line is logged "ok" or "FAILED"; the run
// answers 1 when any line failed.

#include "foundation/LabTrace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class World;
class ZooSim;

// The "ui" command's handler, installed by the panel-shot harness's live-scene mode for its run and kept until
// the program ends; unset, a script's "ui" lines fail.
extern std::function<bool(const std::string&)> liveSceneUiHook;

// Plays the script. `capture` draws the screen and saves it under a name in the output folder, `save` saves the
// running zoo to a file of the output folder and answers whether it worked, `step` runs one simulation step of
// the given seconds. Names the script gives for pictures and files are made file-safe first; "readback" reads
// only files of `outDir`. A missing callback fails the lines that need it. 0 when every line succeeded; 1 when
// one failed or the script cannot be opened (nothing is stepped then).
int runLiveScene(World& world, ZooSim& sim, const std::string& scriptPath,
                 const std::function<void(const char*)>& capture, const std::function<bool(const std::string&)>& save,
                 const std::function<void(float)>& step, const std::string& outDir);

// The steps of 0.1 s that `seconds` of "run" make: a 32-bit counter grows by 0.1 after each step while it is
// below the seconds, as the scripts were timed with (3 s make 31 steps, 60 s 601). Past 1000 s the count goes
// on in whole tenths, so a long run ends.
int64_t liveSceneSteps(double seconds);
// Calls `step` (0.1) that many times; an empty step is no step.
void liveSceneRunSeconds(const std::function<void(float)>& step, double seconds);

// One script line: the text before its first "#", and its words read in order as the commands ask for them.
// A missing argument keeps its default; a word that is not a number reads as 0 and every later argument of
// the line keeps its default.
class LiveSceneArgs {
public:
    explicit LiveSceneArgs(std::string line);
    // The line with its comment cut off: what the line report shows.
    static std::string cutComment(const std::string& line);
    std::string word();
    int integer(int def = 0);
    double number(double def = 0);
    // The rest of the line after the words read so far, unchanged (leading blanks included).
    std::string rest() const;

private:
    bool next(std::string& out);
    std::string line_;
    size_t at_ = 0;
    bool failed_ = false;
};

// The trace observers' state: the tally of step kinds (created by the first "trace", emptied by each later
// one) and the unit that "follow" watches.
struct LiveSceneTrace {
    std::map<std::string, int64_t>* tally = nullptr;
    std::string followName;
    int followId = 0;
    std::string followAddress;
};
LiveSceneTrace& liveSceneTrace();
// The tally as "trace" counts it: the key of a step ("address description") and the observers' line texts.
void liveSceneTallyStep(const LabTrace::Step& step);
void liveSceneFollowStep(const LabTrace::Step& step);
void liveSceneRatingStep(const LabTrace::Step& step);
// The tally's entries by count, greatest first, and among equal counts by key in descending byte order.
std::vector<std::pair<int64_t, std::string>> liveSceneTallyOrder(const std::map<std::string, int64_t>& tally);
// A step's fields as the observers write them: " key=text", " key=%g" or, with `changes`, " key=%g->%g" (the
// value before, then the value) for a number with one; each piece cut to 95 characters.
std::string liveSceneFields(const LabTrace::Step& step, bool changes);

} // namespace kx1
