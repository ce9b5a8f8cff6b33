// The route searches that the Lab keeps: the last one of every traced unit, and the route test, which asks the
// simulation's own route rules whether an animal, a guest or a staff member could walk to a clicked tile.

#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "world/World.h"

namespace kx1 {

namespace labtrace {

namespace {
// Compared before a search is added, so the store can reach 301 entries; the next search kept then
// empties it first.
constexpr size_t kMaxSearches = 300;
}

// A search is wanted while the route test is capturing, or when the unit now at work is being
// traced.
bool wantsSearch(LabApp& lab) {
    return lab.tracing.capturingSearch || traces(lab, LabTrace::currentWho());
}

// During a route test the search goes to capturedSearch alone, so a unit's own last search isn't
// replaced by a trial. If one test makes several searches, the last one stays.
void keepSearch(LabApp& lab, const Pathfinder::Search& search) {
    LabTracing& t = lab.tracing;
    if (t.capturingSearch) {
        t.capturedSearch = search;
        lab.searchCaptured = true;
        return;
    }
    const LabTrace::WhoEntry who = LabTrace::currentWho();
    // A bounded store: past 300 units it starts again rather than growing with a long-running zoo.
    if (t.searches.size() > kMaxSearches)
        t.searches.clear();
    // A later search of the same unit replaces its earlier one. Searches without a name are kept
    // under "world".
    t.searches[{who.name ? who.name : "world", who.id}] = search;
}

// The pointer leads into the store itself, so use it before the next keepSearch, which may
// overwrite or clear the entry. Null means no search is kept for that unit.
const Pathfinder::Search* lastSearch(LabApp& lab, const std::string& kind, int id) {
    auto it = lab.tracing.searches.find({kind, id});
    return it == lab.tracing.searches.end() ? nullptr : &it->second;
}

// An animal's test takes one click, the goal, since it starts where the animal stands. Guests and
// staff take a first click for the start; it stays set here, so each further click tries another
// goal from the same place.
void routeTestClick(LabApp& lab, int x, int y) {
    LabTracing& t = lab.tracing;
    const std::string kind = lab.tool.item.empty() ? "guest" : lab.tool.item;
    World& w = *lab.world;
    if (kind == "animal") {
        if (lab.selection.kind != "animal" || !w.animals.member(lab.selection.id)) {
            lab.note("Pick an animal first: its route goes from where it stands.");
            return;
        }
    } else if (!lab.routeStartSet) {
        lab.routeStartSet = true;
        t.routeStartX = x;
        t.routeStartY = y;
        // Forgets the earlier capture, so its result isn't shown for the new start.
        lab.searchCaptured = false;
        lab.note("From " + std::to_string(x) + ", " + std::to_string(y) + ": now click where to.");
        return;
    }
    Pathfinder::Route route;
    // Must be set before testRoute and cleared after it, because wantsSearch and keepSearch read
    // it while the search runs.
    t.capturingSearch = true;
    // The test records its search whatever the trace mode says.
    const bool tracing = LabTrace::enabled;
    LabTrace::enabled = true;
    bool found = false;
    if (kind == "animal")
        found = w.animals.testRoute(lab.selection.id, x, y, w.map, w.fenceAnswers, route);
    else if (kind == "staff")
        found = w.staff.testRoute(t.routeStartX, t.routeStartY, x, y, w.map, w.fences, route);
    else
        found = w.guests.testRoute(t.routeStartX, t.routeStartY, x, y, route);
    LabTrace::enabled = tracing;
    t.capturingSearch = false;
    lab.updateTraceSwitch();
    if (found)
        lab.note("A " + kind + " can get there: " + std::to_string(route.size()) + " tiles");
    else
        lab.note("No route for a " + kind + ": " + (lab.searchCaptured ? t.capturedSearch.result : std::string()));
}

// The tile lists are sent only as their sizes, which keeps the answer short however far the search
// spread.
std::string searchJson(const Pathfinder::Search& s) {
    std::string body;
    addBool(body, "found", s.found);
    addBool(body, "gaveUp", s.gaveUp);
    addString(body, "why", s.result);
    addNumber(body, "fromX", s.fromX);
    addNumber(body, "fromY", s.fromY);
    addNumber(body, "toX", s.toX);
    addNumber(body, "toY", s.toY);
    addNumber(body, "looked", static_cast<double>(s.looked.size()));
    addNumber(body, "limit", s.limit);
    addNumber(body, "open", static_cast<double>(s.open.size()));
    addNumber(body, "blocked", static_cast<double>(s.couldntEnter.size()));
    addNumber(body, "walls", static_cast<double>(s.stepsRefused.size()));
    addNumber(body, "routeTiles", static_cast<double>(s.route.size()));
    addNumber(body, "ms", s.ms);
    return jsonObject(body);
}

std::string routeSummary(LabApp& lab, const std::string& kind, int id,
                         const std::vector<std::pair<float, float>>& route, size_t next) {
    std::string body;
    // Being below the size also proves the route isn't empty, which back() needs. With 10 points
    // and next at 4, legsLeft is 6.
    const bool going = next < route.size();
    addBool(body, "going", going);
    if (going) {
        addNumber(body, "goalX", route.back().first);
        addNumber(body, "goalY", route.back().second);
        addNumber(body, "legsLeft", static_cast<double>(route.size() - next));
    }
    // Added even when the unit isn't going anywhere, so the reason for a failed search can still
    // be read.
    if (const Pathfinder::Search* s = lastSearch(lab, kind, id))
        addMember(body, "search", searchJson(*s));
    return jsonObject(body);
}

// Gives the JSON word null when another tool is in hand, and a null search until one has been
// captured.
std::string routeTestJson(LabApp& lab) {
    const LabTracing& t = lab.tracing;
    if (lab.tool.kind != "route")
        return "null";
    std::string body;
    addBool(body, "startSet", lab.routeStartSet);
    addNumber(body, "startX", t.routeStartX);
    addNumber(body, "startY", t.routeStartY);
    addMember(body, "search", lab.searchCaptured ? searchJson(t.capturedSearch) : "null");
    return jsonObject(body);
}

} // namespace labtrace

} // namespace kx1
