// Guests in water: a guest in a lake makes for land a few times and, when it finds none, is set on land
// (women and children) or drowns (men); the swimming route over open water, the size of a lake, and the
// water step that the update runs whenever a guest's play in the water is over.

#include "animals/Pathfinder.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "render/SoundManager.h"
#include "worldcore/WorldMap.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace {

// Floors instead of casting, because a cast rounds toward zero: -0.4 must give tile -1, while a
// plain int conversion would give 0 and place an off-map guest on the map.
int tileOf(float v) {
    return int(std::floor(v));
}

// Terrain codes 9 and 10 count as water. A null tile is not water, so callers may probe
// coordinates before checking them.
bool waterTile(const WorldMap& map, int x, int y) {
    const WorldMap::Tile* t = map.tile(x, y);
    return t && (t->terrain == 9 || t->terrain == 10);
}

// A news text with its first "%s" filled by the guest's name.
std::string named(const std::string& text, const std::string& name) {
    std::string out = text;
    if (size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, name);
    return out;
}

} // namespace

// Water inside an exhibit does not count, so a lost guest is never routed through a tank. With no
// fences set, the terrain alone decides.
bool Guests::swimmable(int x, int y) const {
    return map && waterTile(*map, x, y) && (!fences || fences->exhibitAt(x, y) < 0);
}

// Flood fill over the four direct neighbours, so two ponds that touch only at a corner are counted
// apart. Counting stops at 100, which therefore means "100 tiles or more"; a start tile that is
// not swimmable gives 0.
int Guests::waterSize(int x, int y) const {
    if (!map || !swimmable(x, y))
        return 0;
    std::vector<uint8_t> seen(size_t(map->width) * size_t(map->height), 0);
    std::vector<std::pair<int, int>> stack{{x, y}};
    seen[size_t(y) * size_t(map->width) + size_t(x)] = 1;
    int count = 0;
    static constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty() && count < 100) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        ++count;
        // Pushed in reverse so that the first neighbour is the next one looked at.
        for (int i = 3; i >= 0; --i) {
            const int nx = cx + steps[i][0], ny = cy + steps[i][1];
            if (!swimmable(nx, ny))
                continue;
            uint8_t& mark = seen[size_t(ny) * size_t(map->width) + size_t(nx)];
            if (!mark) {
                // Marked when pushed, not when popped; otherwise a tile reached from two sides
                // would be stacked and counted twice.
                mark = 1;
                stack.push_back({nx, ny});
            }
        }
    }
    return count;
}

// Takes the look and pace of the swim from the first play of "binwater", or a plain swim when the
// guest has no such set.
bool Guests::waterTo(Guest& g, int x, int y) {
    std::vector<Move> set = behaviorSet(g, "binwater");
    return waterTo(g, x, y, set.empty() ? Move{"swim", "", 56, 0, ""} : set.front());
}

// Builds a swimming route and hands it to the guest. Each false return comes before the guest is
// changed, so a caller can try one target after another.
bool Guests::waterTo(Guest& g, int x, int y, const Move& move) {
    if (!map || !fences)
        return false;
    const int gx = tileOf(g.x), gy = tileOf(g.y);
    if (x == gx && y == gy)
        return false;
    // The start and target tiles are exempt from the water test: the target is normally land, and
    // the guest's own tile may not be swimmable. Everything between must be open water.
    Pathfinder::CanEnter enter = [this, x, y, gx, gy](int tx, int ty) {
        return swimmable(tx, ty) || (tx == x && ty == y) || (tx == gx && ty == gy);
    };
    Pathfinder::CanStep step = [this](int ax, int ay, int bx, int by) {
        // The larger coordinate names the shared edge, so both directions find the same fence:
        // stepping between (4,6) and (4,7) checks edge {1, 4, 7}, and between (4,6) and (5,6) edge
        // {0, 5, 6}.
        const Fences::Edge edge =
            ax == bx ? Fences::Edge{1, ax, std::max(ay, by)} : Fences::Edge{0, std::max(ax, bx), ay};
        return fences->at(edge) == nullptr;
    };
    Pathfinder::Route tiles;
    if (!Pathfinder::find(map->width, map->height, gx, gy, x, y, enter, step, tiles, 20000))
        return false;
    // The path begins at the guest's exact position, and the loop skips the start tile, so the
    // guest does not first jump to another spot in it. Later points fall at random between 0.3 and
    // 0.7 of their tile.
    std::vector<Pathfinder::Point> points{{g.x, g.y}};
    for (size_t i = 1; i < tiles.size(); ++i) {
        const float u = frac24(random()), v = frac24(random());
        points.push_back(
            {float(tiles[i].first) + 0.3f + u * 0.39999998f, float(tiles[i].second) + 0.3f + v * 0.39999998f});
    }
    Pathfinder::smooth(points, enter, step);
    if (points.size() < 2)
        return false;
    g.route.clear();
    for (size_t i = 1; i < points.size(); ++i)
        g.route.push_back({points[i].x, points[i].y});
    g.routeIndex = 0;
    const Type* t = typeOf(g);
    // A rate below 1 means the type's own walking speed; without a type the guest keeps its
    // present speed.
    g.speed = move.rate < 1 ? (t ? t->walkSpeed : g.speed) : speedFromRate(move.rate);
    g.animation = t && t->animations.count(move.anim) ? move.anim : "walk";
    // The update follows a route before it looks at the animation's end, so a zero length does not
    // cut the swim short.
    g.animTime = g.animLength = 0;
    if (!move.sound.empty())
        playSound(move.sound, 600);
    return true;
}

void Guests::enterWater(Guest& g) {
    g.ride = 0;
    g.setName.clear();
    g.leaving = false;
    inWater(g);
    think(g, 10568, "");
    LabTrace::step("src/Guests", __LINE__, "Guests::enterWater", "0x46b6a3",
                   "In the lake: no longer leaving, making for land (task 0x83)", {{"tries", g.landTries}});
}

// Puts the guest in state 7 with task 131, which makes waterNext search for land. The empty route
// and zero length let that happen at the next update. setName is kept, since waterNext uses it to
// choose the swimming set.
void Guests::inWater(Guest& g) {
    g.state = 7;
    g.task = 131;
    g.inWaterFlag = true;
    // Gives 2 to 4 tries: a shifted draw of 7 makes 7 % 3 + 2 = 3.
    g.landTries = int32_t((random() >> 17) % 3 + 2);
    g.building = -1;
    g.errand.clear();
    g.hidden = false;
    g.route.clear();
    g.routeIndex = 0;
    g.animLength = 0;
    LabTrace::step("src/Guests", __LINE__, "Guests::inWater", "0x5a5f69", "In the water: making for land",
                   {{"tries", g.landTries}});
}

// One step of a small state machine keyed by task, run by stepOver once a state 7 guest has no
// route left and its play has ended. A branch has to leave a new route, play, task or state
// behind, or the same step repeats at the next update.
void Guests::waterNext(Guest& g) {
    const int tx = tileOf(g.x), ty = tileOf(g.y);
    const bool water = map && waterTile(*map, tx, ty);
    switch (g.task) {
    case 102:
        if (objects && g.building >= 0 && size_t(g.building) < objects->objects.size()) {
            useBuilding(g);
            // State 5 shows that the building took the guest in. In any other case it is treated
            // as lost in the water.
            if (g.state == 5)
                return;
        }
        inWater(g);
        return;
    case 127:
        if (water) {
            swimToPath(g);
            return;
        }
        g.task = 0;
        g.state = 1;
        // Reached land on the way back to a path: the guest must be in the free state before
        // decide picks its next goal.
        g.predatorNear = false;
        g.justDone = true;
        decide(g);
        return;
    case 130:
        if (g.legsLeft < 0)
            rideBack(g);
        else
            rideLeg(g);
        return;
    case 131:
        break;
    case 132: {
        const std::vector<Move> plays = behaviorSet(g, g.setName);
        // setStep is the next play to show and moves on before the play starts, so each call shows
        // one. Past the end, or with an empty set, the guest is dead.
        if (g.setStep >= 0 && size_t(g.setStep) < plays.size()) {
            const Move& m = plays[size_t(g.setStep)];
            ++g.setStep;
            const Type* t = typeOf(g);
            const std::string anim = t && t->animations.count(m.anim) ? m.anim : "water_idle";
            const float length = playLength(g, anim, 1.5f);
            // The second 1.5 catches art whose computed length is 0, which playLength returns as
            // it is; without it the play would be over at once.
            play(g, anim, length > 0 ? length : 1.5f);
            if (!m.sound.empty())
                playSound(m.sound, 600);
            return;
        }
        if (resources)
            events.push_back({named(resources->getString(10251), g.name), 2, g.id});
        LabTrace::step("src/Guests", __LINE__, "Guests::waterNext", "0x61abb2", "Drowned", {{"guest", g.name}});
        // Only marks the guest; the update erases it after its loop, so the indices in use there
        // stay valid.
        g.x = -1000;
        return;
    }
    default:
        inWater(g);
        return;
    }

    // Making for land.
    if (!water && g.landTries > 0) {
        LabTrace::step("src/Guests", __LINE__, "Guests::waterNext", "0x5a5d73", "Made it to land",
                       {{"tries left", g.landTries}});
        endRide(g);
        g.justDone = true;
        decide(g);
        return;
    }
    if (!water || g.landTries <= 0) {
        drown(g);
        return;
    }
    std::vector<Move> set = behaviorSet(g, g.setName.empty() ? "binwater" : g.setName);
    if (set.empty())
        set = behaviorSet(g, "binwater");
    const Move move = set.empty() ? Move{"walk", "", 56, 0, ""} : set.front();
    // The cheap tile tests run before the route search. waterTo sets the route as it succeeds, so
    // a true result means the guest is already on its way.
    auto tryLand = [&](int cx, int cy) {
        return map->tile(cx, cy) && !waterTile(*map, cx, cy) && canStand(cx, cy) && waterTo(g, cx, cy, move);
    };
    bool found = false;
    // Up to 300 random tiles are tried, each offset from -5 to 4: a shifted draw of 137 gives 137
    // % 10 - 5 = 2.
    for (int i = 0; i < 300 && !found; ++i) {
        const int dx = int((random() >> 17) % 10) - 5;
        const int dy = int((random() >> 17) % 10) - 5;
        found = tryLand(tx + dx, ty + dy);
    }
    if (!found) {
        // Last resort: go along the row toward higher x to the first tile that is not water. From
        // (10,5) with water up to x 14 this tests (15,5); running off the map finds nothing.
        int ex = tx + 1;
        while (map->tile(ex, ty) && waterTile(*map, ex, ty))
            ++ex;
        found = map->tile(ex, ty) && tryLand(ex, ty);
    }
    if (found)
        return;
    // Only a failed search costs a try. Starting with 3, the guest idles after the first and
    // second failure and drowns at the third.
    --g.landTries;
    LabTrace::step("src/Guests", __LINE__, "Guests::waterNext", "0x5e8d47", "No way to land: a try fewer",
                   {{"tries left", g.landTries}});
    if (g.landTries > 0) {
        const Type* t = typeOf(g);
        play(g, t && t->animations.count("water_idle") ? "water_idle" : "stand", 0);
        return;
    }
    drown(g);
}

void Guests::drown(Guest& g) {
    const Type* t = typeOf(g);
    if (t && (t->female || t->child)) {
        const int tx = tileOf(g.x), ty = tileOf(g.y);
        // Searches square rings of growing size, so nearness is the larger of the x and y
        // distances, not the straight line. Within a ring the lowest row wins, then the lowest x.
        for (int k = 1; k <= 150; ++k)
            for (int y = ty - k; y <= ty + k; ++y)
                for (int x = tx - k; x <= tx + k; ++x) {
                    // Inside a row only the two ends lie on the ring, except on its first and last rows.
                    if (y != ty - k && y != ty + k && x != tx - k && x != tx + k)
                        x = tx + k;
                    if (!canStand(x, y))
                        continue;
                    g.x = float(x) + 0.5f;
                    g.y = float(y) + 0.5f;
                    endRide(g);
                    g.route.clear();
                    g.routeIndex = 0;
                    g.justDone = true;
                    LabTrace::step("src/Guests", __LINE__, "Guests::drown", "0x61a93c",
                                   "Not a man: put on the nearest land", {{"x", x}, {"y", y}});
                    decide(g);
                    return;
                }
        // No land within 150 tiles: the task and tries stay as they are, so the next water step
        // leads back here and searches again.
        play(g, t->animations.count("water_idle") ? "water_idle" : "stand", 2);
        return;
    }
    if (resources)
        events.push_back({named(resources->getString(10528), g.name), 2, g.id});
    think(g, 10566, "");
    // Reads the old set name before replacing it: it decides which of the two drowning sets is
    // played.
    g.setName = g.setName == "breturnchroom0" ? "bsuitdrown" : "bsurfdrown";
    g.ride = 0;
    g.state = 7;
    g.task = 132;
    g.setStep = 0;
    g.route.clear();
    g.routeIndex = 0;
    g.animLength = 0;
    LabTrace::step("src/Guests", __LINE__, "Guests::drown", "0x61a705", "Drowning", {{"set", g.setName}});
    // The set's first play shows from this step on, not what the guest did while treading water.
    if (!behaviorSet(g, g.setName).empty())
        waterNext(g);
}

} // namespace kx1
