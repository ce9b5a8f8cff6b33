#pragma once
// The parity suite: checks that the engine behaves as the base game does, in chapters that each build a small
// fixture on the suite's flat map, check it and take it down again. Every chapter writes its check lines with
// `recordCheck` into its own text and counts them in the suite's two counters.

#include <SDL.h>

#include <ostream>
#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;
class World;

// The suite's check writer: the counters it adds to and the report it writes into.
struct ParityCheckContext {
    int& total;
    int& passed;
    std::ostream& report;
};

// Adds 1 to total (and to passed when pass) and writes "PASS " or "FAIL ", the text and a newline.
std::ostream& recordCheck(ParityCheckContext& context, const std::string& text, bool pass);

// One text entry for an animation frame: "direction/index/WxH:" and the pixel bytes row by row, each row cut to
// its width times the bytes per pixel. Equal entries mean equal frames. A null image gives a size of 0x0.
void frameFingerprint(std::vector<std::string>& out, const std::string& direction, int index, const SDL_Surface* image);

// The freeform map the suite runs on.
inline constexpr const char* kParityMap = "freeform/ff01.scn";

// The chapters, each on the world as it finds it, answering its report text.
std::string pickupParityChecks(World& world, ResourceManager* resources, int& passed, int& total);
std::string runPanelMessageChecks(World& world, ResourceManager* resources, int& passed, int& total);
std::string terrainParityChecks(World& world, ResourceManager* resources, int& passed, int& total);

// Clears the animals, staff and guests and rebuilds the world's index: the state each chapter starts from.
void clearForParityChapter(World& world);

} // namespace kx1
