// The state message the app gets every 150 ms and the scene object inside it: the script run, the view, the
// lab exhibit, the script's rows, every animal, and the lab zoo's map, mouse, counts, overlays and labels.

#include "foundation/LabTrace.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabViews.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kx1 {

namespace {

// The screen pixel of a world point on the first corner of the tile under it, as whole pixels.
World::ScreenPoint onFirstCorner(const World& world, float x, float y) {
    // Truncation picks the tile: (3.7, 5.2) lies on tile (3, 5). A point with no tile under it
    // gets height 0, so callers still receive a pixel.
    const WorldMap::Tile* t = world.map.tile(int(x), int(y));
    return world.worldToScreen(x, y, t ? float(t->corner[0]) : 0.0f);
}

// The species' name as the Lab's requests take it: its file's stem ("zebra" for animals/zebra.ai).
std::string speciesOf(const Animals::Type& type) {
    // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept. Without
    // a "." the npos passed as a length likewise keeps everything.
    std::string stem = type.file.substr(type.file.rfind('/') + 1);
    return stem.substr(0, stem.rfind('.'));
}

// One animal object appended to `out`. The keys are fixed texts: the message lists every animal of the zoo
// every 150 ms, so the object is written straight into the message.
void appendAnimal(std::string& out, LabApp& lab, const Animals::Member& m) {
    const std::vector<Animals::Type>& types = lab.world->animals.types;
    // A type outside the list is still reported, with species "?" and nameId 0, so the animal
    // doesn't drop out of the message.
    const bool known = m.type >= 0 && size_t(m.type) < types.size();
    int sx = 0, sy = 0;
    // Screen positions are worked out only for the scene view; in other views sx and sy stay 0 and
    // mean nothing.
    if (lab.viewKind == "scene") {
        const World::ScreenPoint p = onFirstCorner(*lab.world, m.x, m.y);
        sx = p.x;
        sy = p.y;
    }
    const bool ours = std::find(lab.labAnimals.begin(), lab.labAnimals.end(), m.id) != lab.labAnimals.end();
    // The keys handed to these helpers already carry the leading comma, the quotes and the colon.
    // Only "id" is written without a comma, so it has to stay the first member.
    auto flag = [&out](const char* key, bool v) {
        out += key;
        out += v ? "true" : "false";
    };
    auto number = [&out](const char* key, double v) {
        out += key;
        out += jsonNumber(v);
    };
    out += "{\"id\":";
    out += std::to_string(m.id);
    out += ",\"species\":";
    // The species is the object's one text value, so it alone goes through jsonString; the others
    // are numbers or true and false.
    out += jsonString(known ? speciesOf(types[size_t(m.type)]) : "?");
    out += ",\"nameId\":";
    out += std::to_string(known ? types[size_t(m.type)].nameId : 0);
    flag(",\"female\":", m.female);
    flag(",\"baby\":", m.baby);
    flag(",\"lab\":", ours);
    out += ",\"exhibit\":";
    out += std::to_string(m.exhibit);
    number(",\"x\":", m.x);
    number(",\"y\":", m.y);
    out += ",\"sx\":";
    out += std::to_string(sx);
    out += ",\"sy\":";
    out += std::to_string(sy);
    number(",\"happiness\":", m.happiness);
    number(",\"pending\":", m.pending);
    number(",\"hunger\":", m.hunger);
    number(",\"health\":", m.health);
    number(",\"energy\":", m.energy);
    number(",\"dirty\":", m.dirty);
    flag(",\"sick\":", m.sick);
    out += '}';
}

// Builds one label per enclosed exhibit that has tiles and lies near the viewport. The result is a
// JSON list in all cases, "[]" when the exhibit overlay is off or another view is open.
std::string labelsJson(LabApp& lab) {
    if (!lab.views.showExhibits || lab.viewKind != "scene")
        return "[]";
    const World& world = *lab.world;
    std::string out;
    for (const Fences::Exhibit& e : world.fences.exhibits) {
        if (!e.enclosed || e.tiles.empty())
            continue;
        // The label sits at the mean of the tile centres: tiles (2, 3) and (3, 3) give (3.0, 3.5).
        // In a bent exhibit that point can fall on a tile outside it, whose first corner then sets
        // the height. The check for empty tiles above also prevents a division by zero.
        double cx = 0, cy = 0;
        for (const auto& [tx, ty] : e.tiles) {
            cx += tx + 0.5;
            cy += ty + 0.5;
        }
        cx /= double(e.tiles.size());
        cy /= double(e.tiles.size());
        const World::ScreenPoint p = onFirstCorner(world, float(cx), float(cy));
        // A margin of about 200 pixels keeps labels whose anchor is just out of view, since their
        // text may still reach into it. In a viewport 800 wide, x = 999 stays and x = 1000 is
        // dropped.
        if (p.x < -199 || p.y < -199 || p.x >= lab.viewportWidth + 200 || p.y >= lab.viewportHeight + 200)
            continue;
        std::string b = "\"id\":" + std::to_string(e.id);
        addString(b, "name", e.name);
        addBool(b, "tank", e.isTank);
        addMember(b, "sx", std::to_string(p.x));
        addMember(b, "sy", std::to_string(p.y));
        out += (out.empty() ? "" : ",") + jsonObject(b);
    }
    return "[" + out + "]";
}

} // namespace

// Describes the tile under the mouse. The answer is the JSON value null when the hover isn't valid
// or its coordinates are off the map, so a reader has to expect null as well as an object.
std::string hoverJson(LabApp& lab) {
    const World& world = *lab.world;
    const int x = lab.hoverTileX, y = lab.hoverTileY;
    const WorldMap::Tile* t = lab.hoverValid ? world.map.tile(x, y) : nullptr;
    if (!t)
        return "null";
    // The first enclosed exhibit that holds the tile gives the name, and it stays "" when none
    // does. Fence outlines that aren't enclosed are passed over, as they are for the labels.
    std::string exhibit;
    for (const Fences::Exhibit& e : world.fences.exhibits)
        if (e.enclosed && e.tiles.count({x, y})) {
            exhibit = e.name;
            break;
        }
    std::string b;
    addNumber(b, "x", x);
    addNumber(b, "y", y);
    // The height is the mean of the four corners; dividing by 4.0 keeps the fraction, so corners
    // 1, 1, 2, 2 give 1.5.
    addNumber(b, "h", (t->corner[0] + t->corner[1] + t->corner[2] + t->corner[3]) / 4.0);
    addString(b, "terrain", lab.terrainName(t->terrain));
    addString(b, "path", world.pathNameAt(x, y));
    addString(b, "exhibit", exhibit);
    addBool(b, "inZoo", world.fences.insideZoo(x, y));
    return jsonObject(b);
}

// Totals for the whole zoo, counted afresh from the world's lists on each call. Exhibits count
// only when enclosed, while animals, staff and objects are plain list sizes.
std::string countsJson(LabApp& lab) {
    const World& world = *lab.world;
    int exhibits = 0;
    for (const Fences::Exhibit& e : world.fences.exhibits)
        exhibits += e.enclosed ? 1 : 0;
    int guests = 0;
    double happiness = 0;
    // Guests at x = -999 or below are left out of both the count and the happiness sum, so they
    // don't pull the average.
    for (const Guests::Guest& g : world.guests.guests)
        if (g.x > -999) {
            ++guests;
            happiness += g.happiness;
        }
    std::string b;
    addNumber(b, "exhibits", exhibits);
    addNumber(b, "animals", double(world.animals.members.size()));
    addNumber(b, "guests", guests);
    // The average is rounded to a whole number: three guests with 200 in total give 67. With no
    // guests it is 0, which avoids dividing by zero.
    addNumber(b, "guestHappiness", guests ? std::round(happiness / guests) : 0.0);
    addNumber(b, "rating", world.guestParamA);
    addNumber(b, "staff", double(world.staff.members.size()));
    addNumber(b, "objects", double(world.objects.objects.size()));
    return jsonObject(b);
}

// Joins the smaller builders into one object. addString takes plain text, while addMember takes a
// value that is already JSON; mixing them up would quote an object or leave a text without quotes.
std::string sceneJson(LabApp& lab) {
    const World& world = *lab.world;
    const LabViews& v = lab.views;
    std::string b;
    addString(b, "map", lab.mapName);
    addString(b, "mapName", lab.mapTitle);
    addBool(b, "flat", lab.flat);
    addBool(b, "editing", world.mapEdit);
    addNumber(b, "loads", lab.loadCount);
    addNumber(b, "clock", lab.clock);
    addNumber(b, "speed", lab.speed);
    addMember(b, "tool", toolJson(lab));
    addMember(b, "hover", hoverJson(lab));
    addMember(b, "sel", selectionJson(lab));
    addMember(b, "counts", countsJson(lab));
    std::string overlays;
    addBool(overlays, "grid", v.showGrid);
    addBool(overlays, "exhibits", v.showExhibits);
    addBool(overlays, "routes", v.showRoutes);
    // This overlay's switch lives in the world, unlike the other four, which are in lab.views.
    addBool(overlays, "paths", world.pathDebug);
    addBool(overlays, "footprints", v.showFootprints);
    addMember(b, "overlays", jsonObject(overlays));
    addMember(b, "routeTest", routeTestJson(lab));
    addMember(b, "labels", labelsJson(lab));
    addString(b, "asking", pendingQuestion(lab));
    addBool(b, "canUndo", !world.undoSteps.empty());
    addMember(b, "pins", pinsJson(lab));
    addMember(b, "trace", traceJson(lab));
    return jsonObject(b);
}

// Builds the complete state each time and no differences, so a receiver can replace what it had.
// The lists are made first as bare items joined by commas, and the brackets go on when the message
// is put together.
std::string stateMessage(LabApp& lab) {
    // Stays alive until the function returns, so it covers the nested builders too.
    LabTrace::Quiet quiet;
    std::string watches;
    for (const LabWatch& w : lab.watches) {
        std::string b;
        addString(b, "label", w.label);
        addNumber(b, "value", w.value);
        addString(b, "where", w.where);
        watches += (watches.empty() ? "" : ",") + jsonObject(b);
    }
    std::string checks;
    for (const LabCheck& c : lab.checks) {
        std::string b;
        addString(b, "what", c.what);
        // The same rule as the Inspector's colours: one failure makes the check not ok for good,
        // as long as its count stands.
        addBool(b, "ok", c.fails == 0);
        addMember(b, "times", std::to_string(c.times));
        addMember(b, "fails", std::to_string(c.fails));
        checks += (checks.empty() ? "" : ",") + jsonObject(b);
    }
    std::string plots;
    for (const auto& [name, series] : lab.plots) {
        std::string values;
        // Only the last 200 values go out: a series of 250 starts at index 50. The size is
        // compared before subtracting because size_t would wrap below zero.
        for (size_t i = series.size() > 200 ? series.size() - 200 : 0; i < series.size(); ++i)
            values += (values.empty() ? "" : ",") + jsonNumber(series[i]);
        addMember(plots, name, "[" + values + "]");
    }
    const std::vector<Animals::Member>& members = lab.world->animals.members;
    std::string animals;
    // Room for 256 characters per animal is set aside up front to save repeated copying as the
    // text grows. It is an estimate and not a limit.
    animals.reserve(members.size() * 256);
    for (size_t i = 0; i < members.size(); ++i) {
        if (i)
            animals += ',';
        appendAnimal(animals, lab, members[i]);
    }
    const std::string scene = sceneJson(lab);

    std::string b;
    addString(b, "t", "state");
    addMember(b, "step", std::to_string(lab.stepCount));
    addBool(b, "live", lab.running);
    addBool(b, "auto", lab.autoRun);
    addBool(b, "loaded", lab.scriptLibrary != nullptr);
    addNumber(b, "sps", lab.stepsPerSecond);
    addBool(b, "playing", lab.playing);
    addString(b, "script", lab.scriptName);
    // Only the value 1 reads as "building"; any other state is sent as "idle".
    addString(b, "build", lab.buildState.load() == 1 ? "building" : "idle");
    addString(b, "view", lab.viewKind);
    addString(b, "what", lab.viewName);
    addNumber(b, "zoom", programZoom());
    addMember(b, "exhibit",
              "{\"x\":" + std::to_string(lab.exhibitX) + ",\"y\":" + std::to_string(lab.exhibitY) +
                  ",\"w\":" + std::to_string(lab.exhibitWidth) + ",\"h\":" + std::to_string(lab.exhibitHeight) + "}");
    addMember(b, "watches", "[" + watches + "]");
    addMember(b, "checks", "[" + checks + "]");
    addMember(b, "plots", jsonObject(plots));
    addMember(b, "animals", "[" + animals + "]");
    addMember(b, "scene", scene);
    return jsonObject(b);
}

// Besides the regular sending, the trace pause calls this from inside a simulation step, so what
// it reads can be a world halfway through its update.
void sendState(LabApp& lab) {
    const std::string line = stateMessage(lab);
    lab.sendLine(line);
}

} // namespace kx1
