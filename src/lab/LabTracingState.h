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

// The tool that the Lab's mouse hands to the world.
struct LabTool {
    std::string kind = "select";
    std::string item;
    bool female = false;
    int facing = 0;
    bool painting = true;
    int terrainType = 0;
    int size = 2;
    int mode = 0;
};

struct LabTracing {
    // The pause: set while a traced step holds the simulation, with the step's unit and place.
    bool traceHalted = false;
    LabTrace::WhoEntry pausedWho{nullptr, -1};
    std::string pausedAt;
    // Step events built so far, and the rate window of the steps sent live.
    int stepSerial = 0;
    uint32_t secondStart = 0;
    int sentThisSecond = 0;

    // The last search of every traced unit, by kind and id; the route test's own search and start tile.
    std::map<std::pair<std::string, int>, Pathfinder::Search> searches;
    bool capturingSearch = false;
    bool searchCaptured = false;
    Pathfinder::Search capturedSearch;
    bool routeStartSet = false;
    int routeStartX = 0, routeStartY = 0;

    // The mouse: the tool, whether a world tool's button is held, the tile of the last recorded stroke point
    // and the question waiting for the app's answer ("remove", "drain" or "").
    LabTool tool;
    bool toolDown = false;
    int lastSentTileX = -1, lastSentTileY = -1;
    std::string pendingConfirm;

    // The overlays and where the scene is drawn in the frame.
    bool showGrid = false;
    bool showExhibits = true;
    bool showRoutes = false;
    bool showFootprints = false;
    SDL_Rect sceneRect{0, 0, 0, 0};
    // Geometry batches drawn by the overlays since the LabApp was made.
    int geometryBatches = 0;
};

} // namespace kx1
