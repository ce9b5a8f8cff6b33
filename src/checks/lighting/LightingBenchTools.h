#pragma once
// The lighting tools that the bench runner hands its words to: the model audit ("audit"), the frame-timing
// bench (the scene words), the material export and checks ("materials") and the detail checks ("details").

#include <SDL.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace kx1 {

class Animation;
class ResourceManager;
class World;

// Builds the lighting model of one item or actor and writes its "model-audit.csv" line: the model's faces,
// cells and reserved bytes, the milliseconds the build and frame decoding took, the frame count, whether it
// has a surface and the bytes of its decoded frames. A null art writes zeros but the time.
void writeModelAuditRow(std::ostream& out, const std::string& name, const std::string& category, Animation* art,
                        float footprintX, float footprintY, bool actor);
// The audit of every scenery item, animal type (with its female, young and components), staff and guest type
// into outDir + "/model-audit.csv"; answers 0, or 1 (with the path logged) when the table could not be written.
int runModelAudit(World& world, ResourceManager* resources, const std::string& outDir);
// The bench scene of `word`, drawn and timed in two passes of the four lighting modes into "fixture.txt",
// "frames.csv", "phases.csv" and "frame_phases.csv"; answers 0, or 1 when one of them could not be written (each
// lost file logged with its path; one that cannot be opened ends the bench before anything is timed).
int runFrameBench(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                  const std::function<void()>& drawFrame, const std::string& word, bool simulation);
// Every authored definition's art by day, at night and as its light mask, with "materials.csv" and
// "material-checks.txt"; 1 when a check failed or the canvas could not be made.
int runMaterialChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir);
// The checks of structures, incremental placement, brief effects and fixtures, with "detail-checks.txt",
// "effects.csv" and their pictures; 1 when a check failed.
int runLightingDetails(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                       const std::function<void()>& drawFrame);

namespace LightingBench {

// The most lamps a "lamps" scene places: rows of 16 that stay on the 80-tile bench map.
constexpr int kMaxBenchLamps = 512;
// The widest camera circle of the bench, in tiles: it keeps the view over the bench map.
constexpr double kMaxPanRadius = 30;

// Whether the word asks for a lamp scene (it begins with "lamps").
bool isLampWord(const std::string& word);
// The lamp count of a lamp word: the decimal number after "lamps", 0 to kMaxBenchLamps; nothing, with the
// reason in `error`, for no number, other characters, or a number out of that range.
std::optional<int> lampCount(const std::string& word, std::string& error);
// The camera circle's radius from KX_LIGHTING_BENCH_PAN: a finite number above 0 and at most kMaxPanRadius;
// 5 otherwise (unset, 0, negative, text, infinite or too large).
double panRadius(const char* text);

} // namespace LightingBench

} // namespace kx1
