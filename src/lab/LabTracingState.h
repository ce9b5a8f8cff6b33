#pragma once
// What the Lab keeps for its trace debugger, its recorded route searches, the mouse tools and the overlays
// drawn over the app's frames. Held by the LabApp; main thread only.

#include "animals/Pathfinder.h"
#include "foundation/LabTrace.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace kx1 {

struct LabTracing {
    // The pause's unit and place while a traced step holds the simulation (the selection record holds the
    // halted flag).
    LabTrace::WhoEntry pausedWho{nullptr, -1};
    std::string pausedAt;
    // Step events built so far, and the rate window of the steps sent live.
    int stepSerial = 0;
    uint32_t secondStart = 0;
    int sentThisSecond = 0;

    // The last search of every traced unit, by kind and id; the route test's own search and start tile (the
    // selection record holds whether each is set).
    std::map<std::pair<std::string, int>, Pathfinder::Search> searches;
    bool capturingSearch = false;
    Pathfinder::Search capturedSearch;
    int routeStartX = 0, routeStartY = 0;

    // The mouse: whether a world tool's button is held and the tile of the last recorded stroke point (the
    // selection record holds the tool and the question waiting for the app's answer).
    bool toolDown = false;
    int lastSentTileX = -1, lastSentTileY = -1;

    // Geometry batches drawn by the overlays since the LabApp was made.
    int geometryBatches = 0;
};

} // namespace kx1
