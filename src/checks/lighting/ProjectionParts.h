#pragma once
// The pieces the projection, fixture and high-definition groups share beyond the harness.

#include "checks/lighting/ProjectionChecks.h"

#include <string>

namespace kx1 {

namespace ProjectionChecks {

// A salt tank walled on the tile edges of x0 <= x < x1 at y0 and y1 and of y0 <= y < y1 at x0 and x1, each new
// exhibit finished under `name` and the one at (x0 + 1, y0 + 1) filled with salt water; nothing without a tank
// wall type.
struct TankRect {
    int x0, y0, x1, y1;
};
void buildSaltTank(World& world, const TankRect& rect, const std::string& name);
// Lighting off, drawn and read; on, drawn; off, drawn and read again: whether both reads are the same frame.
// The lighting is left on.
bool switchOffRestores(Harness& h);
// The synthetic light-model checks and the showcase scene's checks, in their report order.
void projectionFirstHalf(Harness& h);
// The receiver probes on the showcase, the day ground, the clearance shortcut and the reports.
void projectionSecondHalf(Harness& h, bool video);

} // namespace ProjectionChecks

} // namespace kx1
