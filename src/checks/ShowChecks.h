#pragma once
// The show checks of the Test Zoo: the show start check and the show management check, with the pieces they
// share with the later show suites (the world step, the paused-flag guard and the check recorder).

#include <sstream>
#include <string>

namespace kx1 {

class World;

// The refusal of every show check that needs a freshly loaded map.
inline const char* const kShowNeedsBlankMap = "Load flat ff01 with no exhibits first.";

// One world step of a show check: the world's update with the current key state, 0.05 zoo seconds and no real
// time, so that twenty steps make one zoo second while the books, calendar and goals stand still.
void showWorldStep(World& world);
// Steps the world while the steps run so far are below seconds x 20: 0.1 s is 2 steps, 1 s is 20, 0 s none.
int advanceWorld(World& world, double seconds);

// Keeps the world's paused flag: clears it for the check and writes the saved value back on every way out.
class PausedFlagGuard {
public:
    explicit PausedFlagGuard(World& world);
    ~PausedFlagGuard();
    PausedFlagGuard(const PausedFlagGuard&) = delete;
    PausedFlagGuard& operator=(const PausedFlagGuard&) = delete;

private:
    World& world_;
    bool saved_;
};

// The report of a show check: "PASS "/"FAIL " lines with their counters, each also logged with the suite's
// prefix ("[ShowCheck] PASS text"); diagnostic lines go straight into `out` and are never counted.
struct ShowCheckReport {
    explicit ShowCheckReport(const char* logPrefix) : prefix(logPrefix) {}
    bool record(bool ok, const std::string& text);
    std::string text() const { return out.str(); }
    std::ostringstream out;
    int passed = 0, total = 0;
    const char* prefix;
};

// Builds the linked show and home tanks with an orca, a marine specialist, a show toy, a filter and a held
// whale shark, and drives the show state through its start rules. Answers the report (18 checks ending in
// "<passed>/<total> show-start checks passed") or the refusal when the zoo has an exhibit.
std::string showStartCheck(World& world);

// Runs the show start check, then the management side of marine shows on its fixture: marine plants, the
// bulldozer under water, a second home tank, the platform moves, a show from two homes, grandstand links and
// prices, the guests' choice of a show, food in show tanks and cancelled or interrupted shows. Answers the report
// ending in "<passed>/<total> show-management checks passed", or the refusal when the zoo has an exhibit.
// A fault seeded by the check's own tests: the demolition click lands with the bulldozer switched off, so the
// object stays where it was.
struct ShowManagementFaults {
    bool bulldozerLeavesObject = false;
};
std::string showManagementCheck(World& world, const ShowManagementFaults& faults = {});

class ResourceManager;
// Runs the show start check, then the finish of the marine shows on its two tanks: the show gating stage, an orca
// show before a full grandstand with the specialist on the platform and a save round trip in every new phase, a
// dolphin show and the shows of four more species taken by a roaming specialist. Answers the report ending in
// "<passed>/<total> show-polish checks passed", or the refusal when the zoo has an exhibit. The demo form stops
// in the orca show once twelve guests sit, and leaves that moment on screen.
std::string showPolishCheck(World& world, ResourceManager* resources, bool demo);

} // namespace kx1
