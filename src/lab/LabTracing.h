#pragma once
// The Lab's trace debugger (the step callback, the filter of traced units, the pause with its nested command
// loop), the step messages, the route test and the recorded searches, the mouse tools and the overlays over
// the app's frames.

#include "animals/Pathfinder.h"
#include "foundation/Json.h"
#include "foundation/LabTrace.h"
#include "world/World.h"

#include <string>
#include <vector>

namespace kx1 {

class LabApp;

namespace labtrace {

// The short form of a source path: slashes for backslashes, and from "src/" on when it holds "/src/".
std::string shortSourcePath(const char* path);
// A readable name of the unit that acts.
std::string whoName(LabApp& lab, LabTrace::WhoEntry who);
// Whether the steps of this unit are traced.
bool traces(LabApp& lab, LabTrace::WhoEntry who);
// The step callback that the host installs.
void onTraceStep(LabApp& lab, const LabTrace::Step& step);
// The step event's line; counts the step.
std::string stepMessage(LabApp& lab, const LabTrace::Step& step, const std::string& file, LabTrace::WhoEntry who,
                        int depth, bool paused, bool breakpoint);
// Holds the simulation inside a traced step until the app says how to go on, the app leaves or the Lab quits.
void tracePause(LabApp& lab, int depth);
// The state message's "trace" object.
std::string traceJson(LabApp& lab);
// The three callbacks of the host: the step callback and the path finder's predicate and sink.
void installHooks(LabApp& lab);
void removeHooks();

// The path finder asks whether to record its search, and hands the record over.
bool wantsSearch(LabApp& lab);
void keepSearch(LabApp& lab, const Pathfinder::Search& search);
const Pathfinder::Search* lastSearch(LabApp& lab, const std::string& kind, int id);
// One click of the route tool on a tile.
void routeTestClick(LabApp& lab, int x, int y);
std::string searchJson(const Pathfinder::Search& search);
// A unit's route and its recorded search, for the selection's details.
std::string routeSummary(LabApp& lab, const std::string& kind, int id,
                         const std::vector<std::pair<float, float>>& route, size_t next);
// The state message's "routeTest" member: an object while the route tool is chosen, else null.
std::string routeTestJson(LabApp& lab);

// A mouse event at a pixel of the scene: "move", "leave", "down", "up", "click" or "cancel".
void mouseEvent(LabApp& lab, const std::string& event, int x, int y);
// Hands the Lab's tool to the world.
void applyTool(LabApp& lab);
// What a press, a release or a click did: new exhibits, a question, a message and, for a click, the selection.
void takeToolResult(LabApp& lab, const World::ToolResult& result, bool click, int x, int y);

// The overlays over the scene, into the current render target.
void drawOverlays(LabApp& lab);
void drawSearch(LabApp& lab, const Pathfinder::Search& search);
void drawFootprints(LabApp& lab);

} // namespace labtrace

} // namespace kx1
