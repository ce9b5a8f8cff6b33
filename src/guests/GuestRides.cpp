// Rides over the water from a return building: the guest goes out for a number of legs that grows with the
// size of the lake, idling rides alternate idle and moving legs, viewing rides look into the exhibits they
// pass, and the last leg brings the guest back to the nearest return slot of a building of the same ride.

#include "animals/Animals.h"
#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Rounds down, so a position of -0.5 lies on tile -1; a plain cast would put it on tile 0.
int tileOf(float v) {
    return int(std::floor(v));
}

// Never gives 0: endRide writes 0 into the guest's ride, so buildings without a name id share ride
// 1 instead.
int rideId(const Guests::BuildingInfo& info) {
    return info.buildingNameId != 0 ? info.buildingNameId : 1;
}

int stepOf(float d) {
    return d > 0.38f ? 1 : d < -0.38f ? -1 : 0;
}

} // namespace

// Builds the name of the ride's behavior set from the file name of the building's definition. A
// path ending in "/boat.ai" at level 2 gives "breturnboat2"; if that set is empty, "breturnboat0"
// is used.
void Guests::rideOut(Guest& g, const PlacedObjects::Object& o, const BuildingInfo& info) {
    std::string name = asciiLower(o.definitionPath());
    if (size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    g.ride = rideId(info);
    const int level = std::max(o.researchChoice, 0);
    g.setName = "breturn" + name + std::to_string(level);
    if (behaviorSet(g, g.setName).empty())
        g.setName = "breturn" + name + "0";
    g.rideObject = o.id;
    // The first slot with an exit on the water places the guest; without one it stays where it is.
    // The direction and the lake size below are both taken from this new position.
    for (const BuildingSlot& s : info.slots)
        if (s.exitOnWater) {
            const Point p = buildingPoint(o, float(s.exitX), float(s.exitY));
            g.x = p.x;
            g.y = p.y;
            break;
        }
    const float dx = g.x - o.x, dy = g.y - o.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Faces the guest away from the building's centre. At almost no distance the division is
    // skipped, since it could divide by zero.
    if (d > 0.01f) {
        g.dirX = dx / d;
        g.dirY = dy / d;
    } else {
        g.dirX = dx;
        g.dirY = dy;
    }
    g.building = -1;
    g.errand.clear();
    g.hidden = false;
    g.exhibit = -1;
    g.scenery = -1;
    g.tourGuide = -1;
    g.tourBonusGiven = false;
    g.route.clear();
    g.routeIndex = 0;
    // State 7 also holds back parts of Guests::tick: the flight from predators, the searches for
    // buildings and the water check.
    g.state = 7;
    g.task = 130;
    g.rideIdler = info.idler;
    g.rideViewer = info.exhibitViewer;
    g.rideIdling = false;
    g.rideTime = time;
    const int tiles = waterSize(tileOf(g.x), tileOf(g.y));
    // Rounds to tens with a cap of 10: 2 tiles give 0 legs, 3 give 1, 25 give 3, and 93 or more
    // give 10.
    g.legsLeft = std::min((tiles + 7) / 10, 10);
    g.animTime = g.animLength = 0;
    LabTrace::step("src/Guests", __LINE__, "Guests::rideOut", "0x42d858", "Out onto the water: its ride",
                   {{"ride", g.setName},
                    {"lake tiles", tiles},
                    {"legs", g.legsLeft},
                    {"idler", std::string(g.rideIdler ? "yes" : "no")},
                    {"exhibit viewer", std::string(g.rideViewer ? "yes" : "no")}});
}

void Guests::rideLeg(Guest& g) {
    const int n = g.legsLeft;
    g.legsLeft = n - 1;
    // Idling flips on each leg of an idling ride, but a leg started with one left always moves. As
    // rideOut clears the flag, four legs run idle, move, idle, move, and three run idle, move,
    // move.
    g.rideIdling = g.rideIdler && n >= 2 ? !g.rideIdling : false;
    const Type* t = typeOf(g);
    if (g.rideIdling) {
        // An idle leg lasts 6 to 12, and the same length goes to the ride's clock and to the
        // animation.
        const int v = uniformInt(random, 0, 32767) % 7 + 6;
        g.rideTime = time + v;
        const std::vector<Move> idle = behaviorSet(g, "bsuitidle");
        play(g, !idle.empty() ? idle.front().anim : "water_idle", float(v));
    } else {
        const std::vector<Move> set = behaviorSet(g, g.setName);
        const Move move = set.empty() ? Move{"swim", "", 56, 0, ""} : set.front();
        const int width = g.rideIdler ? 6 : 10, offset = g.rideIdler ? 3 : 5;
        bool moved = false;
        // Up to 30 random tiles around the guest are tried, from -3 to 2 on each axis for idling
        // rides and from -5 to 4 for others. A route is only asked for once the tile is known to
        // be swimmable.
        for (int i = 0; i < 30 && !moved; ++i) {
            const int dx = int((random() / 131072u) % uint32_t(width));
            const int dy = int((random() / 131072u) % uint32_t(width));
            const int x = tileOf(g.x) + dx - offset, y = tileOf(g.y) + dy - offset;
            moved = swimmable(x, y) && waterTo(g, x, y, move);
        }
        if (!moved)
            play(g, t && t->animations.count("water_idle") ? "water_idle" : "stand", 1);
    }
    LabTrace::step(
        "src/Guests", __LINE__, "Guests::rideLeg", "0x5a01ef", "A ride's next leg",
        {{"legs left", g.legsLeft}, {"idling", std::string(g.rideIdling ? "yes" : "no")}, {"animation", g.animation}});
    if (!g.rideViewer || !fences || !animals)
        return;
    // Looks three tiles ahead along the guest's direction: from tile (20, 14) heading (0.7, -0.7)
    // it checks tile (23, 11).
    const int ax = tileOf(g.x) + 3 * stepOf(g.dirX), ay = tileOf(g.y) + 3 * stepOf(g.dirY);
    const int exhibit = fences->exhibitAt(ax, ay);
    if (exhibit < 0)
        return;
    std::vector<const Animals::Member*> happy;
    for (const Animals::Member& m : animals->members)
        if (m.exhibit == exhibit && m.happiness >= 81 && m.happiness <= 100)
            happy.push_back(&m);
    // Without this return the draw below would run from 0 to -1 and index an empty list.
    if (happy.empty())
        return;
    const Animals::Member& seen = *happy[size_t(uniformInt(random, 0, int(happy.size()) - 1))];
    think(g, 10098, seen.name, seen.id, exhibit);
}

void Guests::rideBack(Guest& g) {
    int best = -1, bestX = 0, bestY = 0;
    float bestD = 0;
    if (objects)
        for (size_t i = 0; i < objects->objects.size(); ++i) {
            const PlacedObjects::Object& o = objects->objects[i];
            if (o.excluded)
                continue;
            const BuildingInfo& info = buildingInfo(o.definitionPath());
            // A building that tracks its user takes back only guests who set out from that very
            // object; otherwise one with the same ride id will do.
            if (!info.returnBuilding || rideId(info) != g.ride || (info.userTracker && o.id != g.rideObject))
                continue;
            for (const BuildingSlot& s : info.slots) {
                if (!s.isReturnSlot)
                    continue;
                const Point p = buildingPoint(o, float(s.entranceX), float(s.entranceY));
                const float dx = p.x - g.x, dy = p.y - g.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                // On equal distances the slot found first is kept.
                if (best < 0 || d < bestD) {
                    best = int(i);
                    bestD = d;
                    bestX = tileOf(p.x);
                    bestY = tileOf(p.y);
                }
            }
        }
    const std::vector<Move> set = behaviorSet(g, g.setName);
    const Move move = set.empty() ? Move{"swim", "", 56, 0, ""} : set.front();
    LabTrace::step("src/Guests", __LINE__, "Guests::rideBack", "0x5a05e7",
                   "The ride over: back to the nearest of its kind",
                   {{"found", std::string(best >= 0 ? "yes" : "no")}, {"distance", best >= 0 ? bestD : 0.0f}});
    if (best < 0) {
        inWater(g);
        return;
    }
    // A guest already on the slot's tile needs no route, so waterTo is skipped and the animation
    // length is zeroed below.
    const bool there = tileOf(g.x) == bestX && tileOf(g.y) == bestY;
    if (!there && !waterTo(g, bestX, bestY, move)) {
        inWater(g);
        return;
    }
    // This is an index into the object list, as Guests::tick reads it, while rideObject holds an
    // object id.
    g.building = best;
    g.errand = "fun";
    g.task = 102;
    g.rideIdling = false;
    if (there)
        g.animLength = 0;
}

void Guests::endRide(Guest& g) {
    g.ride = 0;
    g.setName.clear();
    g.inWaterFlag = false;
    g.rideObject = -1;
    g.task = 0;
    g.legsLeft = 0;
    g.landTries = 0;
    g.setStep = 0;
    g.rideIdler = g.rideIdling = g.rideViewer = false;
    // Only state 7 is reset, so a guest that has meanwhile been given another state keeps it.
    if (g.state == 7)
        g.state = 1;
}

} // namespace kx1
