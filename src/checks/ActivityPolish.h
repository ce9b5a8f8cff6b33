#pragma once
// The activity polish suite: one run over the live world, with its report text, its tally and the values its
// sections share. Each section is a function of the run, so a test can run one section on a fixture of its own.

#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

class Animation;
class ResourceManager;
class World;

namespace activity {

// What the suite answers, instead of its report, on a map it cannot build its fixtures on.
inline constexpr char kRefusal[] = "Load flat Basic Grass (ff01), with no exhibits, in the Test Zoo first.";
inline constexpr char kLiveFixtureReady[] =
    "Live fixture ready: marine specialist, tank ladder, carousel, restaurant and two stands.\n";

struct ActivityRun {
    ActivityRun(World& world, ResourceManager* resources, bool demo) : world(world), resources(resources), demo(demo) {}

    World& world;
    ResourceManager* resources;
    bool demo;

    std::ostringstream report;
    int checks = 0;
    int failures = 0;

    // Set by the tank sections as they build their fixtures; -1 until then.
    int tankWallType = -1; // "atltank"
    int trainerType = -1;  // "staff/trainer.ai"
    int ladderTank = -1;   // the id of the ladder tank

    // One counted verdict: "PASS "/"FAIL ", the text and a newline in the report, and the log line.
    void check(const std::string& text, bool ok);
    // A line of the report only (audits, skips, save errors); not counted, not logged.
    void note(const std::string& text) { report << text; }
    // The world saved in both formats and loaded back: three verdicts per call (two when the .zoo save fails).
    void saveRoundTrip(const std::string& label);
};

// The sections, in the suite's order.
void artLoadedAhead(ActivityRun& run, const std::string& animationName = "animals/dolphin/m/belyflop/belyflop");
void guestOutfits(ActivityRun& run, const std::string& outfitLine);
// True when the world is a map the fixtures fit on: 55 x 55 tiles or more and no exhibit.
bool fixtureMapFits(const World& world);
void resetWorld(World& world);
void buildingAnimationChecks(ActivityRun& run);
void landGateAndBeaconChecks(ActivityRun& run);
void liveFixture(ActivityRun& run);
std::string summary(ActivityRun& run);

// Every frame of every direction of the animation as "direction/frame/WxH:" followed by its pixel bytes, sorted;
// empty for none.
std::vector<std::string> frameList(Animation* animation);
// The synthetic two-frame animation whose second frame stands 10 pixels above its declared box.
Animation* airborneAnimation();
// The frames of the animation holding exactly `pixels` drawn pixels.
int framesWithPixels(Animation& animation, int pixels);

} // namespace activity

} // namespace kx1
