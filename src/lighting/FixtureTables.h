#pragma once
// The operations behind the authored fixture tables of the registry build, and the pieces they share: the
// building tables run one after another by `addBuildingTables`, the window-pane grid rule, and the builder of
// the painted signs. Every table appends to the registry under construction or amends rows already in it.

#include "lighting/LightingAssets.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace kx1 {

namespace LightingAssets {

using Outline = std::vector<std::pair<float, float>>;

// The building tables in the order `addBuildingTables` runs them (ids 200 to 288).
void addBuildingsSantaToAsitheat(std::vector<Definition>& registry);
void addBuildingsAtlshopToCompost(std::vector<Definition>& registry);
void addBuildingsCrabhousToDinoputt(std::vector<Definition>& registry);
void addBuildingsDkarcadeToFbatroom(std::vector<Definition>& registry);
void addBuildingsFishhousToHelibase(std::vector<Definition>& registry);
void addBuildingsIcecreamToMexnacho(std::vector<Definition>& registry);
void addBuildingsPetzooToStable2(std::vector<Definition>& registry);
void addBuildingsStable3ToXmastree(std::vector<Definition>& registry);
void addWindowPanes(std::vector<Definition>& registry);
void addBuildingsBuild6ToHotel(std::vector<Definition>& registry);
void addBuildingsJaplantToStorch2(std::vector<Definition>& registry);
void addStreetLightTable(std::vector<Definition>& registry);

// One grid of window panes: n columns by m rows cut from a quadrilateral with two sides parallel to the y axis
// (side A at xA, side B at xB; edge 0 from (xA, yA0) to (xB, yB0), edge 1 from (xA, yA1) to (xB, yB1)).
struct PaneGrid {
    int columns = 1, rows = 1;
    double xA = 0, xB = 0, yA0 = 0, yB0 = 0, yA1 = 0, yB1 = 0;
};

// The corners of the pane in row r, column c, in thousandths of a pixel: each coordinate is the bilinear
// point of the cell shrunk by 0.12 on every side, worked out in double precision and rounded by itself.
std::array<std::pair<int64_t, int64_t>, 4> paneCorners(const PaneGrid& grid, int row, int column);
// The 32-bit float nearest to a decimal of thousandths.
float fromThousandths(int64_t thousandths);

// A ring along pixel edges round the cell [x0, x1] x [y0, y1] with `points` vertices and `holes` one-pixel holes.
Outline staircaseRing(int x0, int y0, int x1, int y1, int points, int holes);

// Painted signs: finds the first row of the name (exact, case-sensitive) or appends a new one under the next
// id, then appends the outline to the view as a "painted sign". A view outside 0 to 3 changes nothing.
struct SignBuilder {
    std::vector<Definition>* registry = nullptr;
    int32_t* nextId = nullptr;

    void add(const char* name, int view, Outline outline);
};

// Moves the Features of [first, last) onto dest, dest + 1, ... and returns the position after the last one.
Feature* moveFeatures(Feature* first, Feature* last, Feature* dest);

} // namespace LightingAssets

} // namespace kx1
