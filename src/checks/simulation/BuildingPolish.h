#pragma once
// The building polish suite: the recovery team's helicopter (the BRT) and its mission against an escaped land
// dinosaur, the keeper and scientist around it, the helicopter's art and drawing order, an audit of the
// catalogue's buildings and the animations of nine food and drink stores. One run over the live world with its
// report text and tally; the sections are functions of the run so that a test can drive one on its own.

#include "checks/CheckKit.h"

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace kx1 {

class ResourceManager;
class World;

namespace polish {

inline constexpr char kRefusal[] = "Load flat Basic Grass (ff01) in the Test Zoo first.";
inline constexpr char kLiveFixtureReady[] = "Live fixture ready: escaped adult dinosaur, keeper, scientist, BRT and "
                                            "nine stores. Advance Test Zoo time to watch.\n";
// The stores in their grid order.
inline constexpr const char* kStores[] = {"bgrstnd",  "hdogstnd", "drkstnd",  "pizzstnd", "restrant",
                                          "dbrgstnd", "ddogstnd", "ddnkstnd", "dpzzastd"};

struct PolishRun {
    PolishRun(World& world, ResourceManager* resources, bool demo) : world(world), resources(resources), demo(demo) {}

    World& world;
    ResourceManager* resources;
    bool demo;

    std::ostringstream report;
    int checks = 0;
    int failures = 0;

    int heliType = -1, keeperType = -1, scientistType = -1, dinosaurType = -1;
    int dinosaur = -1, keeper = -1, scientist = -1, brt = -1;
    float x0 = 0, y0 = 0; // the BRT's base anchor

    // One counted verdict: "PASS "/"FAIL ", the text and a newline in the report, and the log line.
    void check(const std::string& text, bool ok);
    void note(const std::string& text) { report << text; }
    // An escaped adult of the type put down at the point; the id adopt answered.
    int adoptEscaped(int type, float x, float y);
    // The staff alone stepped by 0.05 s, seconds x 20 times.
    void advanceStaff(float seconds);
    void step();
    // The world saved in the own and the combined format and loaded back, one verdict per file.
    void saveRoundTrip(const std::string& label);

    // The private folder of the round trips' files; made on the first round trip.
    std::unique_ptr<ScratchFolder> scratch;
};

// True when the map is at least 55 tiles wide and deep.
bool fixtureMapFits(const World& world);
// The first dinosaur type that neither lives under water nor preys on people; -1 when there is none.
int landDinosaurType(const World& world);
// No staff, no animals, none of the objects placed since the map loaded.
void resetFixture(World& world);
// The fixture up to the hired BRT: false when the suite cannot go on (its report then ends there).
bool buildFixture(PolishRun& run);
void mission(PolishRun& run);
void flightArtAndRotations(PolishRun& run);
void removedTargetAndEscapee(PolishRun& run);
void buildingAudit(PolishRun& run);
void stores(PolishRun& run);
std::string summary(PolishRun& run);

} // namespace polish

std::string runBuildingPolishChecks(World& world, ResourceManager* resources, bool demo);
// The panel-shots mode: the suite's text into "polish-checks.txt" (a refusal as a line of its own); 0 only when
// the file was written and the text is a full report with no "FAIL " line.
int polishHandOff(const std::string& outDir, const std::function<std::string()>& suite);

} // namespace kx1
