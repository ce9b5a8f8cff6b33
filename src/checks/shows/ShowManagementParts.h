#pragma once
// The state the two halves of the show management check share: the report, the fixture's tanks, animals and
// trainer, the tank builder with its tag counter and the world steps.

#include "checks/ShowChecks.h"
#include "world/World.h"

#include <utility>
#include <vector>

namespace kx1 {

struct ShowManagementRun {
    ShowManagementRun(World& w, const ShowManagementFaults& f) : world(w), faults(f), report("[ShowCheck]") {}

    // Fences the rectangle (an edge that holds a piece already is skipped; one tag per new piece), names the
    // areas it closed "Management test" and answers the exhibit at (x, y), or -1.
    int buildTank(int x, int y, int w, int h, const std::string& fenceType);
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            showWorldStep(world);
    }
    float wallTop(int tank) const {
        const Fences::Exhibit* e = world.fences.exhibit(tank);
        return e ? float(e->floorHeight + e->wallHeight) : 0.0f;
    }
    // The gate pieces of the show tank (one of its two tanks is 1), in piece-map order.
    std::vector<Fences::Edge> showGates() const;
    // The inside (tank) and bank tiles of an edge for the tank.
    std::pair<std::pair<int, int>, std::pair<int, int>> insideAndBank(const Fences::Edge& edge, int tank) const;
    bool bankFree(int x, int y) const { return !world.gateOutsideBlocked(x, y); }

    World& world;
    ShowManagementFaults faults;
    ShowCheckReport report;
    int tag = 2200;
    int home2 = -1;
    int orcaA = -1, orcaB = -1;
    int trainer = -1;
    std::vector<Shows::Portal> links;
};

// Stages 9 to 16: grandstands, the guests' choice of a show, food in show tanks, cancelled, restored and
// interrupted shows, a fired specialist and performers without a way home. False when the run ended early
// (the grandstand had no doors), with its FAIL line written.
bool showManagementStands(ShowManagementRun& run);

} // namespace kx1
