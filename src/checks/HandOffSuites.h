#pragma once
// The check suites of the other areas that the harness's hand-off modes start, and the rules that turn what a
// text suite answered into its report file and the run's exit code. A suite this build does not hold answers
// that it is not here: a text suite with one FAIL line, the others with exit code 1.

#include <SDL.h>

#include <functional>
#include <string>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class World;
class ZooSim;

int runSpeedChecks(ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir);
std::string runActivityPolishChecks(World& world, ResourceManager* resources, bool demo);
// Whether the activity suite's answer is its refusal of a map it cannot build its fixtures on.
bool activityRefused(const std::string& text);
std::string runParityChecks(World& world, ResourceManager* resources);
int runLightingGallery(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir);
int runShowAllChecks(World& world, UiGameScreen& screen, ZooSim& zooSim, ResourceManager* resources,
                     const std::string& outDir);
int runCelebrationChecks(World& world, UiGameScreen& screen, ZooSim& zooSim, ResourceManager* resources,
                         const std::string& outDir, const std::function<std::string(bool)>& yearSummary);

// The answer of a suite that is not in this build, as a text suite gives it.
std::string notInThisBuildText(const std::string& suite);

// "activity-checks.txt": the activity text, the camera text and a newline; 1 when that holds "FAIL " or the
// file could not be written.
int writeActivityReport(const std::string& outDir, const std::string& activity, const std::string& camera);
// "parity-checks.txt": the text; 1 when it holds "FAIL ", holds no "PASS " or could not be written.
int writeParityReport(const std::string& outDir, const std::string& text);

// The two text hand-offs with their suites given: the camera suite runs before the activity suite.
int activityHandOff(const std::string& outDir, const std::function<std::string()>& camera,
                    const std::function<std::string()>& activity);
int parityHandOff(const std::string& outDir, const std::function<std::string()>& parity);

} // namespace kx1
