#pragma once
// The activity polish suite: one run over the live world, with its report text, its tally and the values its
// sections share. Each section is a function of the run, so a test can run one section on a fixture of its own.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace kx1 {

class Animation;
class PlacedObjects;
class ResourceManager;
class World;
struct Drawable;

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

    // The drawings the tank sections compare, the world's own unless a test puts in a faulty one: the
    // contents of one tank, and the placed objects with a draw list.
    std::function<void(SDL_Renderer*, int tank)> drawTank;
    std::function<void(SDL_Renderer*, PlacedObjects&, const std::vector<Drawable>&)> drawObjects;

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
// The ladder tank and the tank and sprite drawing checks; false when the suite must stop there (no tank wall
// or specialist type, or no tank), the report then ending without a summary.
bool tankDrawingChecks(ActivityRun& run);
// The dolphin in the ladder tank (both modes).
void ladderSaveFixture(ActivityRun& run);
void ladderChecks(ActivityRun& run);
void pumpChecks(ActivityRun& run);
void portalChecks(ActivityRun& run);
// Lays a 4 x 4 tank of the wall type with its top-left tile at (x, y); the new exhibit's id, -1 for none.
int buildTank(World& world, int wallType, int x, int y);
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
