#pragma once
// The entry of the lighting tools under KX_LIGHTING_BENCH: the mode word picks one tool; "audit" and every
// other word prepare a blank bench map, list the item catalogue in "catalogue.csv" and run the model audit or
// the frame-timing bench.

#include "foundation/ItemCatalog.h"

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>

namespace kx1 {

class ResourceManager;
class World;

// The tool's result, which the harness makes the exit code. `drawFrame` draws one whole frame of `world` and
// the HUD into the renderer's current target without presenting. A tool that this build does not hold, or a
// catalogue that could not be written, answers 1 with a log line.
int runLightingBench(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                     const std::function<void()>& drawFrame);

// The category word of a catalogue item: "animals", "staff", "foliage", "rocks", "buildings", "fences", "paths"
// or "other", by the first rule that applies.
std::string assetCategory(const ItemCatalog::Item& item);

namespace LightingBench {

// The name the item's lighting definition goes by: the path after its last "/", less its last three
// characters when longer than three.
std::string definitionKey(const std::string& path);
// The bench height that KX_BENCH_RES asks for: a decimal number of digits whose 16:9 width fits a 32-bit int
// and is at least 1; nothing (and a log line) for text, a sign, zero or a number too large.
std::optional<int> benchHeight(const char* text);
// Writes the catalogue listing to `path`; false, with the path and the reason logged, when it could not be opened,
// written or closed.
bool writeCatalogue(const std::string& path);

} // namespace LightingBench

} // namespace kx1
