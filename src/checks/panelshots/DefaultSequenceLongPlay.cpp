// The default sequence's long play: ten minutes of the whole zoo without drawing, then a test animal in its
// exhibit with a lean-to it goes into, two elephant houses (against the exhibit's fence and behind a fence
// along its front), the exhibit's walkable ground, the animal drinking at a water edge it never walks into, and
// a hippo that swims. Everything built for the checks is taken away again and the species' figures put back.

#include "checks/panelshots/DefaultSequence.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

// The steps share what earlier ones find: the test animal and its exhibit in the sequence state,
// the exhibit's centre in cx and cy, and the walkable tiles and changed terrain in reach and
// water.
class LongPlay {
public:
    LongPlay(PanelShots& ps, SequenceState& state) : ps(ps), st(state) {}

    // pickTestAnimal must come before everything that needs the exhibit, and reachableGround
    // before drinks and hippoSwims, which use its tiles and water. The terrain goes back after
    // both are done.
    void run() {
        tenMinutes();
        pickTestAnimal();
        // Without an animal in an exhibit none of the later steps has a subject, and nothing has
        // been built yet that would need taking away.
        if (st.testAnimal < 0)
            return;
        const bool leanTo = shelter();
        houseAgainstFence();
        houseBehindFence();
        // Searches from the end, so the lean-to added last is the one removed. The loop stops
        // right after, because removing an object shifts the indices behind it.
        if (leanTo)
            for (int i = static_cast<int>(w().objects.objects.size()) - 1; i >= 0; --i)
                if (w().objects.objects[static_cast<size_t>(i)].typeName == "leanto1") {
                    w().objects.remove(i);
                    w().rebuildIndex();
                    break;
                }
        reachableGround();
        drinks();
        hippoSwims();
        // The saved terrain types are written back first; refreshWater then goes over the same
        // tiles, and the index is rebuilt from the finished map.
        for (const auto& [xy, old] : water)
            if (WorldMap::Tile* t = w().map.tile(xy.first, xy.second))
                t->terrain = static_cast<uint8_t>(old);
        refreshWater();
        w().rebuildIndex();
    }

private:
    PanelShots& ps;
    SequenceState& st;
    // Filled by reachableGround and sorted farthest from the animal first, so its first three
    // tiles are the ones turned into water.
    std::vector<std::pair<int, int>> reach;
    std::vector<std::pair<std::pair<int, int>, int>> water; // tile, its old terrain type
    // The mean of the exhibit's tile centres, in tiles. Both stay 0 when the exhibit is missing or
    // has no tiles.
    float cx = 0, cy = 0;

    World& w() { return *ps.world; }
    // One step is a tenth of a second, so 6000 of them make the ten minutes and 1500 make 150
    // seconds.
    void step() { w().update(nullptr, 0.1f, -1); }
    // Looks the animal up by its id again on every call. Callers fetch it anew after a step or a
    // move instead of keeping the old pointer, and get null once it is gone.
    Animals::Member* animal() { return w().animals.member(st.testAnimal); }
    const Fences::Exhibit* exhibit() { return w().fences.exhibit(st.testExhibit); }
    // The result is the entry shared by all animals of the species, so a chance changed through it
    // changes for all of them until it is put back. Null when the type is outside the table.
    Animals::Type* speciesOf(const Animals::Member& m) {
        return m.type >= 0 && m.type < static_cast<int>(w().animals.types.size())
                   ? &w().animals.types[static_cast<size_t>(m.type)]
                   : nullptr;
    }
    static int nearest(double v) { return static_cast<int>(std::lround(v)); }

    // Runs the world for 6000 steps without drawing and keeps the worst hunger and the highest
    // number of guests seen on the way.
    void tenMinutes() {
        const uint64_t t0 = SDL_GetPerformanceCounter();
        float worst = 0;
        size_t guests = 0;
        for (int i = 0; i < 6000; ++i) {
            step();
            // Admission, spending, staff costs, events and messages are dropped at each step, so
            // ten minutes of them do not pile up for the checks that follow.
            w().guests.admissionTotal = 0;
            w().guests.takeSpent();
            w().staff.takeCosts();
            w().animals.takeEvents();
            w().animals.messages.clear();
            guests = std::max(guests, w().guests.guests.size());
            // Hunger counts from just after the halfway mark, about 300 seconds in, so what the
            // animals started with has no say. Animals outside an exhibit are left out.
            if (i >= 3001)
                for (const Animals::Member& m : w().animals.members)
                    if (m.exhibit >= 0)
                        worst = std::max(worst, m.hunger);
        }
        // This is real time, not play time. The text keeps four characters: 12.345678 becomes
        // "12.3" and 5.25 stays "5.25".
        const double secs =
            static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(SDL_GetPerformanceFrequency());
        ps.report("10 minutes of play (" + std::to_string(secs).substr(0, 4) +
                      " s): " + std::to_string(w().animals.members.size()) + " animals, worst hunger " +
                      std::to_string(static_cast<int>(worst)) + ", up to " + std::to_string(guests) + " guests",
                  worst < 100 && guests >= 1);
        ps.shot("soak_end");
    }

    // There is no break, so the last animal in an exhibit becomes the test animal. Both ids are
    // reset first, so -1 remains when there is none.
    void pickTestAnimal() {
        st.testAnimal = st.testExhibit = -1;
        for (const Animals::Member& m : w().animals.members)
            if (m.exhibit >= 0)
                st.testAnimal = m.id, st.testExhibit = m.exhibit;
        if (const Fences::Exhibit* e = exhibit(); e && !e->tiles.empty()) {
            double sx = 0, sy = 0;
            // Half a tile is added because a tile's coordinates are its corner. Tiles 4 and 5 in a
            // row give (4.5 + 5.5) / 2 = 5.0.
            for (const auto& [x, y] : e->tiles)
                sx += x + 0.5, sy += y + 0.5;
            cx = static_cast<float>(sx / static_cast<double>(e->tiles.size()));
            cy = static_cast<float>(sy / static_cast<double>(e->tiles.size()));
        }
    }

    // The exhibit tile farthest from (px, py) where the species may stand; false when there is none.
    bool farthestTile(int type, float px, float py, int& bx, int& by) {
        // Starting at -1 lets a tile at distance 0 win if it is the only one. Of tiles equally far
        // away the first is kept.
        double best = -1;
        bx = by = -1;
        if (const Fences::Exhibit* e = exhibit())
            for (const auto& [x, y] : e->tiles) {
                // canPlace answers 0 when the species may stand there; other answers rule the tile
                // out.
                if (w().animals.canPlace(type, x + 0.5, y + 0.5, w().map, w().fenceAnswers, 4, false) != 0)
                    continue;
                const double d = std::hypot(x + 0.5 - px, y + 0.5 - py);
                if (d > best)
                    best = d, bx = x, by = y;
            }
        return bx >= 0;
    }

    // Places a lean-to on the first tile where it fits, raises the species' chance of using one to
    // 100 and follows the animal for up to 1200 steps, two minutes of play. It returns whether the
    // lean-to was placed, not whether it was used, because run must take it away either way.
    bool shelter() {
        bool placed = false;
        float lx = 0, ly = 0;
        if (const Fences::Exhibit* e = exhibit())
            for (const auto& [x, y] : e->tiles)
                if (w().objectFit("scenery/other/leanto1.ai", x + 1.0, y + 0.5, 4) == 0) {
                    placed = w().objects.add("scenery/other/leanto1.ai", x + 1.0f, y + 0.5f, 4);
                    lx = x + 1.0f, ly = y + 0.5f;
                    break;
                }
        w().rebuildIndex();
        ps.report("a lean-to in the zebra's exhibit", placed);
        Animals::Member* m = animal();
        if (placed && m) {
            int bx, by;
            // The animal starts as far from the lean-to as it can stand, so it has to walk there.
            // Its old route began at the old place and is thrown away.
            if (farthestTile(m->type, lx, ly, bx, by)) {
                w().animals.moveTo(m->id, bx + 0.5f, by + 0.5f);
                m = animal();
                m->route.clear();
                m->routeIndex = 0;
            }
        }
        bool went = false, out = false;
        if (m)
            if (Animals::Type* t = speciesOf(*m)) {
                // The chance belongs to the whole species, so it is remembered and put back after
                // the walk.
                const int saved = t->cbuildingusechance;
                t->cbuildingusechance = 100;
                m->buildingCountdown = 0;
                for (int i = 0; i < 1200; ++i) {
                    step();
                    const Animals::Member* a = animal();
                    if (!a)
                        break;
                    const bool in = a->inside;
                    went = went || in;
                    // Being outside counts once the animal has been inside, so one that never went
                    // in cannot pass as having come out.
                    if (went && !in) {
                        out = true;
                        break;
                    }
                }
                if (Animals::Member* a = animal(); a && speciesOf(*a))
                    speciesOf(*a)->cbuildingusechance = saved;
            }
        ps.report("the zebra goes into the shelter and comes out", went && out);
        return placed;
    }

    // Of the positions around the exhibit's centre where the house fits, on whole and half tiles,
    // the one nearest the centre is used.
    void houseAgainstFence() {
        const char* house = "scenery/building/elehous1.ai";
        double best = 1e9;
        float hx = 0, hy = 0;
        bool found = false;
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -10; dx <= 10; ++dx)
                for (float o : {0.0f, 0.5f}) {
                    const float px = std::floor(cx) + dx + o, py = std::floor(cy) + dy + o;
                    const double d = std::hypot(px - cx, py - cy);
                    // The distance is compared first, so the fit is worked out just for positions
                    // that would be better than the best so far.
                    if (d < best && w().objectFit(house, px, py, 4) == 0)
                        best = d, hx = px, hy = py, found = true;
                }
        const bool placed = found && w().objects.add(house, hx, hy, 4);
        w().rebuildIndex();
        if (placed) {
            // Takes the last object in the list to be the house just added.
            const size_t at = w().objects.objects.size() - 1;
            w().centerOn(hx, hy);
            // Four quarter turns bring the view back to where it began.
            for (int i = 0; i < 4; ++i) {
                ps.shot(("house_fence_rot" + std::to_string(i)).c_str());
                w().rotateView(1);
            }
            w().footprintOutlines = true;
            // The facing is written straight into the object for the pictures; afterwards it goes
            // back to 4, the facing it was placed with.
            for (int f : {0, 2, 4, 6}) {
                w().objects.objects[at].facing = f;
                ps.shot(("house_facing" + std::to_string(f)).c_str());
            }
            w().footprintOutlines = false;
            w().objects.objects[at].facing = 4;
            // Two edges through the middle of the house, one in each direction. For a house at
            // 10.5, 7.5 they are {1, 10, 8} and {0, 11, 7}, since lround takes a half upwards
            // here.
            const Fences::Edge a{1, static_cast<int>(std::floor(hx)), nearest(hy)};
            const Fences::Edge b{0, nearest(hx), static_cast<int>(std::floor(hy))};
            ps.report("no fence through a building",
                      !w().fences.canPlace(a, w().map) && !w().fences.canPlace(b, w().map));
            w().objects.remove(static_cast<int>(at));
            w().rebuildIndex();
        }
        ps.report("an elephant house against the fence, four views", placed);
    }

    // Looks for ground where the house fits and four fence edges can stand along its front, builds
    // the fence first and then the house behind it, and removes both after the pictures.
    void houseBehindFence() {
        const char* house = "scenery/building/elehous1.ai";
        const auto [fw, fh] = w().footprintOf(house);
        // The footprint counts two units to a tile. A depth of 6 is three tiles: 6 % 4 is not 0,
        // so the house centres on a half tile, and its front lies at 0.5 + 1.5 = 2 tiles from J. A
        // depth of 8 gives 0 + 2 = 2.
        const float ox = fw % 4 != 0 ? 0.5f : 0.0f, oy = fh % 4 != 0 ? 0.5f : 0.0f;
        const int row = nearest(oy + fh / 4.0);
        const int chain = w().fences.typeIndex("chainlnk");
        bool taken = false;
        int I = 0, J = 0;
        std::vector<Fences::Edge> edges;
        for (int dy = -12; dy <= 12 && !taken; ++dy)
            for (int dx = -12; dx <= 12 && !taken; ++dx) {
                I = static_cast<int>(cx) + dx, J = static_cast<int>(cy) + dy;
                if (w().objectFit(house, I + ox, J + oy, 4) != 0)
                    continue;
                edges.clear();
                bool fits = true;
                // Four edges in a row, from I - 2 to I + 2, all on the line along the house's
                // front.
                for (int k = -2; k <= 1; ++k) {
                    edges.push_back({1, I + k, J + row});
                    fits = fits && w().fences.canPlace(edges.back(), w().map);
                }
                if (!fits)
                    continue;
                for (const Fences::Edge& e : edges)
                    w().fences.place(e, chain, 0, w().map);
                w().rebuildIndex();
                // The fit is asked again with the fence standing, which is the point of the check:
                // a fence along the front must not keep the house out. If it does, the fence is
                // removed and the search goes on from unchanged ground.
                if (w().objectFit(house, I + ox, J + oy, 4) == 0 && w().objects.add(house, I + ox, J + oy, 4)) {
                    taken = true;
                } else {
                    for (const Fences::Edge& e : edges)
                        w().fences.remove(e, w().map, true);
                    w().rebuildIndex();
                }
            }
        if (taken) {
            w().rebuildIndex();
            w().centerOn(static_cast<float>(I), static_cast<float>(J));
            for (int i = 0; i < 4; ++i) {
                ps.shot(("house_fenceline_rot" + std::to_string(i)).c_str());
                w().rotateView(1);
            }
            // The house is the last object in the list; fence and house both go before the index
            // is rebuilt.
            for (const Fences::Edge& e : edges)
                w().fences.remove(e, w().map, true);
            w().objects.remove(static_cast<int>(w().objects.objects.size()) - 1);
            w().rebuildIndex();
        }
        ps.report("an elephant house with a fence along its front, four views", taken);
    }

    // Tiles meet level along their shared edge, corners numbered as the map numbers them.
    bool level(int ax, int ay, int bx, int by) {
        const WorldMap::Tile* a = w().map.tile(ax, ay);
        const WorldMap::Tile* b = w().map.tile(bx, by);
        if (!a || !b)
            return false;
        const auto& A = a->corner;
        const auto& B = b->corner;
        // Corners 1 and 2 are on a tile's +x side, 0 and 3 on its -x side, 0 and 1 towards -y, 3
        // and 2 towards +y. The last return takes b to be the +y neighbour, so the two tiles must
        // share an edge.
        if (bx == ax + 1)
            return A[1] == B[0] && A[2] == B[3];
        if (bx == ax - 1)
            return A[0] == B[1] && A[3] == B[2];
        if (by == ay - 1)
            return A[0] == B[3] && A[1] == B[2];
        return A[3] == B[0] && A[2] == B[1];
    }

    // Spreads from the animal's tile to its neighbours. A step stays inside the exhibit, between
    // tiles that meet level, with no fence between them and nothing blocking the next tile. The
    // farthest three tiles then become water.
    void reachableGround() {
        const Animals::Member* m = animal();
        const Fences::Exhibit* e = exhibit();
        if (!m || !e)
            return;
        const int sx = static_cast<int>(std::floor(m->x)), sy = static_cast<int>(std::floor(m->y));
        // A tile is marked when it goes on the stack, not when it comes off, so it cannot enter
        // reach twice. The animal's own tile goes in untested.
        std::set<std::pair<int, int>> marked{{sx, sy}};
        std::vector<std::pair<int, int>> stack{{sx, sy}};
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            reach.push_back({x, y});
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (!e->tiles.count({nx, ny}) || marked.count({nx, ny}) || !level(x, y, nx, ny))
                    continue;
                const Fences::Edge edge = Fences::Edge::between(x, y, nx, ny);
                if (w().fences.at(edge) || w().index.blockAt(nx, ny) != 0)
                    continue;
                marked.insert({nx, ny});
                stack.push_back({nx, ny});
            }
        }
        const float px = m->x, py = m->y;
        // Distances run from the animal to the tiles' centres. The position is copied before
        // sorting, and tiles equally far keep the order they were found in.
        std::stable_sort(reach.begin(), reach.end(), [px, py](const auto& a, const auto& b) {
            return std::hypot(a.first + 0.5f - px, a.second + 0.5f - py) >
                   std::hypot(b.first + 0.5f - px, b.second + 0.5f - py);
        });
        ps.report("water test: " + std::to_string(reach.size()) + " reachable tiles", reach.size() >= 5);
        // The old terrain is noted before it is overwritten, which is what lets run put it back.
        // With the five tiles the report asks for, at least two stay as they were.
        for (size_t i = 0; i < reach.size() && i < 3; ++i)
            if (WorldMap::Tile* t = w().map.tile(reach[i].first, reach[i].second)) {
                water.push_back({reach[i], t->terrain});
                t->terrain = 9;
            }
        refreshWater();
        w().rebuildIndex();
    }

    // Used after the water is made and again after it is taken away, since both change the same
    // tiles. The map is marked as changed once, after all of them.
    void refreshWater() {
        for (const auto& [xy, old] : water)
            w().map.refreshAround(xy.first, xy.second);
        w().map.touch();
    }

    // Rounds down before the cast: -0.5 belongs to tile -1, while a plain cast would give 0.
    bool waterUnder(float x, float y) {
        return w().map.isWater(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }

    // Makes the species sure to drink and unlikely to do anything else, then follows the animal
    // for up to 150 seconds until it stands drinking beside the water.
    void drinks() {
        Animals::Member* m = animal();
        if (!m)
            return;
        // Moves the animal out if its own tile has become water. A tile where it may stand but
        // which is itself water does not end the loop; the next one is tried.
        for (size_t i = 0; i < reach.size() && waterUnder(m->x, m->y); ++i) {
            const auto [x, y] = reach[i];
            if (w().animals.canPlace(m->type, x + 0.5, y + 0.5, w().map, w().fenceAnswers, 4, false) == 0) {
                w().animals.moveTo(m->id, x + 0.5f, y + 0.5f);
                m = animal();
            }
        }
        Animals::Type* t = speciesOf(*m);
        if (!t)
            return;
        // Both chances are the species' own and are put back below. Chasing is switched off,
        // hunger cleared and the plan emptied, so nothing else holds the animal up before it
        // drinks.
        const int drink = t->cdrinkwaterchance, chase = t->cchaseanimalchance;
        t->cdrinkwaterchance = 100;
        t->cchaseanimalchance = 0;
        m->drinkCountdown = 1;
        m->hunger = 0;
        m->plan.clear();
        m->pendingAnimations.clear();
        bool inWater = false, drank = false;
        for (int i = 0; i < 1500 && animal(); ++i) {
            step();
            const Animals::Member* a = animal();
            if (!a)
                break;
            // Remembered over all steps, so a single step in the water fails the report even if
            // the animal drinks properly later.
            inWater = inWater || waterUnder(a->x, a->y);
            // The animation's name does not say by itself that the animal drinks, so a drinking
            // place must be set as well and lie less than 1.2 tiles away.
            if (a->drinkX >= 0 && a->animation == "eat" && std::hypot(a->drinkX - a->x, a->drinkY - a->y) < 1.2f) {
                w().centerOn(a->x, a->y);
                ps.shot("zebra_drinking");
                drank = true;
                break;
            }
        }
        t->cdrinkwaterchance = drink;
        t->cchaseanimalchance = chase;
        ps.report("a zebra drinks at the water's edge, never in it", drank && !inWater);
    }

    // Adopts a hippo for this check alone and removes it again whether or not it swam.
    void hippoSwims() {
        const int s = w().animals.typeIndex("animals/hippo.ai");
        int hippo = -1;
        if (s >= 0)
            for (const auto& [x, y] : reach)
                if (!w().map.isWater(x, y) && (hippo = w().animals.adopt(s, false, x + 0.5f, y + 0.5f, &w().map,
                                                                         &w().fenceAnswers, false, -1)) >= 0)
                    break;
        bool swam = false;
        if (hippo >= 0) {
            // Entering water becomes certain and the needed water 0, so three tiles are enough.
            // Both figures belong to the species and are restored after the loop.
            Animals::Type& t = w().animals.types[static_cast<size_t>(s)];
            const int enter = t.centerwaterchance, needed = t.cwaterneeded;
            t.centerwaterchance = 100;
            t.cwaterneeded = 0;
            if (Animals::Member* h = w().animals.member(hippo))
                h->waterMoveCountdown = 1;
            for (int i = 0; i < 1500; ++i) {
                step();
                const Animals::Member* h = w().animals.member(hippo);
                if (!h)
                    break;
                // Asks both the animal's own flag and the tile under it, so a flag set while it
                // still stands on land does not count.
                if (h->inWater && waterUnder(h->x, h->y)) {
                    w().centerOn(h->x, h->y);
                    ps.shot("hippo_swimming");
                    swam = true;
                    break;
                }
            }
            t.centerwaterchance = enter;
            t.cwaterneeded = needed;
            w().animals.remove(hippo);
        }
        ps.report("a hippo goes into the water and swims", swam);
    }
};

} // namespace

// Needs just the world. It runs without a game screen, because nothing here works through the
// panels.
void runLongPlayBlock(PanelShots& ps, SequenceState& state) {
    if (!ps.world)
        return;
    LongPlay(ps, state).run();
}

} // namespace kx1
