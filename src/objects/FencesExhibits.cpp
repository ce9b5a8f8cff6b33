// Exhibits worked out from the pieces: regions cut along enclosing pieces, the identity of an exhibit across
// changes of its fence, new exhibits and tanks, finishing an exhibit with a gate and the search for a gate.
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace kx1 {

namespace {

using Tile = std::pair<int, int>;

bool holds(const Fences::Exhibit& e, int x, int y) {
    return e.tiles.count({x, y}) > 0;
}

struct Region {
    std::vector<Tile> tiles; // in the order the fill reached them
    // Set once the region holds a tile on the border of the map; such a region never becomes an
    // exhibit.
    bool open = false;
};

} // namespace

// The pointer leads into the exhibits list, so adding or erasing an exhibit can leave it dangling.
// Keep the id across such changes and look it up again.
Fences::Exhibit* Fences::exhibit(int id) {
    for (Exhibit& e : exhibits)
        if (e.id == id)
            return &e;
    return nullptr;
}

const Fences::Exhibit* Fences::exhibit(int id) const {
    return const_cast<Fences*>(this)->exhibit(id);
}

// Only finished exhibits are found, since enclosed is required; -1 means none.
int Fences::exhibitAt(int x, int y) const {
    // The tiles are ordered by x first: the first and last tile bound the exhibit's columns, which rules most
    // exhibits out before the set is searched.
    for (const Exhibit& e : exhibits)
        if (e.enclosed && !e.tiles.empty() && x >= e.tiles.begin()->first && x <= e.tiles.rbegin()->first &&
            holds(e, x, y))
            return e.id;
    return -1;
}

// Where the edge parts two exhibits, the one on the near tile is returned.
int Fences::exhibitOf(const Edge& edge) const {
    auto [nx, ny] = edge.nearTile();
    int id = exhibitAt(nx, ny);
    return id >= 0 ? id : exhibitAt(edge.x, edge.y);
}

// An edge appears once, since only one of its two tiles is in the set, and edges round a hole
// within the exhibit are included. The order follows the tile set, by x and then y, which makes
// searches along the boundary repeatable.
std::vector<Fences::Edge> Fences::boundary(const Exhibit& e) const {
    std::vector<Edge> out;
    for (auto [x, y] : e.tiles)
        for (auto [nx, ny] : {Tile{x + 1, y}, Tile{x - 1, y}, Tile{x, y + 1}, Tile{x, y - 1}})
            if (!holds(e, nx, ny))
                out.push_back(Edge::between(x, y, nx, ny));
    return out;
}

// Clears the links that pieces hold to this tank and moves a second tank up into the first place:
// a piece with tank 3 and otherTank 5 ends with tank 5 and otherTank -1 when 3 is detached.
// otherTank is cleared first so that the detached id cannot be moved up.
void Fences::detachExhibit(Exhibit& e) {
    e.fillLevel = 0;
    e.isTank = false;
    for (auto& [edge, p] : pieces) {
        if (p.otherTank == e.id)
            p.otherTank = -1;
        if (p.tank == e.id) {
            p.tank = p.otherTank;
            p.otherTank = -1;
        }
    }
}

// A gate outside tanks stays only if exactly one of its sides is a finished exhibit, and then only
// the first such gate of that exhibit in edge order. The others turn back into plain pieces.
void Fences::dropStrayGates() {
    std::set<int> gated;
    for (auto& [edge, p] : pieces) {
        if (!p.isGate || p.tank >= 0)
            continue;
        auto [nx, ny] = edge.nearTile();
        const int a = exhibitAt(nx, ny), b = exhibitAt(edge.x, edge.y);
        if ((a >= 0) == (b >= 0)) {
            p.isGate = false;
            continue;
        }
        const int owner = a >= 0 ? a : b;
        if (!gated.insert(owner).second)
            p.isGate = false;
    }
}

// Rebuilds the exhibits after the pieces change: it fills the map into regions, lets existing
// exhibits claim closed ones so that they keep their id, erases those that no longer match a
// region, and makes new exhibits of the unclaimed rest. With fromMap, claiming is skipped and the
// new exhibits are provisional, without date, tank test or gate.
void Fences::updateExhibits(std::vector<int>& newIds, const WorldMap& m, int day, int month, int year, bool fromMap) {
    portalCache.clear();
    const int w = std::max(0, m.width), h = std::max(0, m.height);
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    auto index = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };

    // The enclosing pieces as two bit grids: a wall on a tile's low-x side (side 0) and on its low-y side (side 1).
    std::vector<uint8_t> wallX(cells, 0), wallY(cells, 0);
    for (const std::map<Edge, Piece>* list : {&pieces, &stackedPieces})
        for (const auto& [edge, p] : *list) {
            // Edges on the far border of the map are left out without harm, since a region
            // touching the border is open in any case.
            if (!encloses(p) || edge.x < 0 || edge.y < 0 || edge.x >= w || edge.y >= h)
                continue;
            (edge.side == 0 ? wallX : wallY)[index(edge.x, edge.y)] = 1;
        }

    // Each tile gets the number of its region, and -1 means not reached yet. A tile is labelled
    // when queued, not when taken out, so it cannot be queued twice.
    std::vector<int> label(cells, -1);
    std::vector<Region> regions;
    std::deque<Tile> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (label[index(x, y)] >= 0)
                continue;
            const int r = static_cast<int>(regions.size());
            regions.emplace_back();
            Region& region = regions.back();
            label[index(x, y)] = r;
            queue.push_back({x, y});
            while (!queue.empty()) {
                auto [cx, cy] = queue.front();
                queue.pop_front();
                region.tiles.push_back({cx, cy});
                if (cx == 0 || cy == 0 || cx == w - 1 || cy == h - 1)
                    region.open = true;
                auto visit = [&](int nx, int ny, bool walled) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || walled || label[index(nx, ny)] >= 0)
                        return;
                    label[index(nx, ny)] = r;
                    queue.push_back({nx, ny});
                };
                // A wall is stored with the tile on its high side. A step toward higher x
                // therefore tests the target tile, and a step toward lower x tests the current
                // one; y works alike.
                visit(cx + 1, cy, cx + 1 < w && wallX[index(cx + 1, cy)]);
                visit(cx - 1, cy, wallX[index(cx, cy)]);
                visit(cx, cy + 1, cy + 1 < h && wallY[index(cx, cy + 1)]);
                visit(cx, cy - 1, wallY[index(cx, cy)]);
            }
        }
    auto regionOf = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h ? label[index(x, y)] : -1; };
    auto closed = [&](int r) { return r >= 0 && !regions[static_cast<size_t>(r)].open; };
    auto tileSet = [&](int r) {
        const std::vector<Tile>& t = regions[static_cast<size_t>(r)].tiles;
        return std::set<Tile>(t.begin(), t.end());
    };
    // Marks regions that already have an exhibit; the closed ones left unmarked become new
    // exhibits.
    std::vector<bool> taken(regions.size(), false);

    newIds.clear();

    if (!fromMap) {
        std::map<int, std::vector<size_t>> candidates; // closed region -> exhibits, in list order
        for (size_t i = 0; i < exhibits.size(); ++i) {
            const Exhibit& e = exhibits[i];
            // Tanks do not claim regions by overlap. They survive only if their tiles match a
            // region exactly, in the loop further down.
            if (e.isTank || !e.enclosed || e.tiles.empty())
                continue;
            // An exhibit split by a new fence becomes a candidate for each closed part, but just
            // once per part.
            std::set<int> seen;
            for (auto [x, y] : e.tiles) {
                int r = regionOf(x, y);
                if (closed(r) && seen.insert(r).second)
                    candidates[r].push_back(i);
            }
        }
        for (auto& [r, list] : candidates) {
            if (taken[static_cast<size_t>(r)])
                continue;
            size_t winner = list.front();
            bool takes = false;
            if (list.size() == 1) {
                Exhibit& u = exhibits[winner];
                const Tile* gate = nullptr;
                Tile gateAt;
                // The gate decides which part of a split exhibit keeps its identity: the part
                // holding the tile on the inner side of the gate. The first gate in edge order
                // that touches the exhibit is used, and tank pieces are passed over.
                for (const auto& [edge, p] : pieces) {
                    if (!p.isGate || p.tank >= 0)
                        continue;
                    auto near = edge.nearTile();
                    if (holds(u, near.first, near.second))
                        gateAt = near;
                    else if (holds(u, edge.x, edge.y))
                        gateAt = edge.farTile();
                    else
                        continue;
                    gate = &gateAt;
                    break;
                }
                const int gateRegion = gate ? regionOf(gate->first, gate->second) : -1;
                if (gate && gateRegion == r) {
                    // Without a gate, or with a gate whose part is now open, the closed part with
                    // the most of the old tiles wins.
                    takes = true;
                } else if (!(gate && closed(gateRegion))) {
                    std::map<int, int> counts;
                    for (auto [x, y] : u.tiles)
                        ++counts[regionOf(x, y)];
                    const int here = counts[r];
                    takes = true;
                    // Only a larger count refuses, so of two parts of 10 tiles the lower-numbered
                    // region takes the exhibit. Its tiles are then replaced, so for the second
                    // part the counts are 0 against 10 and it becomes a new exhibit.
                    for (auto [other, count] : counts)
                        if (closed(other) && count > here)
                            takes = false;
                }
            } else {
                // Several exhibits have merged into one region. The one that lost its gate stands
                // back, then the largest wins: 12 tiles beat 9. On a tie the owner of the removed
                // piece is preferred over the best so far, and otherwise the earlier in the list
                // stays.
                std::vector<size_t> copy = list;
                if (removedGateOwner >= 0 && copy.size() >= 2) {
                    auto gone = std::find_if(copy.begin(), copy.end(),
                                             [&](size_t i) { return exhibits[i].id == removedGateOwner; });
                    if (gone != copy.end())
                        copy.erase(gone);
                }
                winner = copy.front();
                for (size_t k = 1; k < copy.size(); ++k) {
                    const size_t c = copy[k];
                    const size_t mine = exhibits[c].tiles.size(), best = exhibits[winner].tiles.size();
                    if (mine > best || (mine == best && exhibits[c].id == removedPieceOwner))
                        winner = c;
                }
                takes = true;
            }
            if (takes) {
                exhibits[winner].tiles = tileSet(r);
                taken[static_cast<size_t>(r)] = true;
            }
        }
    }

    // These two hints describe a single removal; left standing, they would sway a later merge.
    removedGateOwner = -1;
    removedPieceOwner = -1;

    // An exhibit stays only if its tiles are exactly one closed region. The sizes are compared
    // first to avoid building a set for each exhibit. The index moves on only when an exhibit is
    // kept, because erasing shifts the next one into its place.
    for (size_t i = 0; i < exhibits.size();) {
        Exhibit& e = exhibits[i];
        bool keep = false;
        if (!e.tiles.empty()) {
            auto [x, y] = *e.tiles.begin();
            int r = regionOf(x, y);
            if (closed(r) && regions[static_cast<size_t>(r)].tiles.size() == e.tiles.size() && tileSet(r) == e.tiles) {
                keep = true;
                taken[static_cast<size_t>(r)] = true;
            }
        }
        if (keep) {
            ++i;
            continue;
        }
        if (e.isTank) {
            // Pieces refer to the tank by id, so they are detached, and its tiles are used, before
            // it is erased.
            detachExhibit(e);
            if (!fromMap) {
                restoreTankFloor(e);
                removedTanks.push_back(e.tiles);
            }
        }
        exhibits.erase(exhibits.begin() + static_cast<long>(i));
    }

    for (size_t r = 0; r < regions.size(); ++r) {
        if (regions[r].open || taken[r])
            continue;
        Exhibit e;
        e.tiles = tileSet(static_cast<int>(r));
        if (fromMap) {
            // Provisional ids are negative: region 3 gives -4. Region 0 contains the corner tile
            // 0,0 and is therefore open, so -1, the mark for no exhibit, is never given out.
            e.id = ~static_cast<int>(r);
            e.provisional = true;
            exhibits.push_back(std::move(e));
            continue;
        }
        e.id = ++lastExhibitId;
        e.builtDay = day;
        e.builtMonth = month;
        e.builtYear = year;
        bool present = false, showWall = false, allShared = true, allTankWalls = true;
        int showType = -1;
        std::vector<Edge> shared;
        const Piece* last = nullptr;
        // Edges without a piece are skipped, and the pieces present decide what the exhibit is. It
        // is a tank if there is at least one and all are tank walls. It is a show tank if one is
        // also a show fence and the others all belong to tanks already there.
        for (const Edge& edge : boundary(e)) {
            const Piece* p = at(edge);
            if (!p)
                continue;
            present = true;
            const bool known = validType(p->type);
            const FenceType* t = known ? &types[static_cast<size_t>(p->type)] : nullptr;
            if (t && t->showFence) {
                if (!showWall)
                    showType = p->type;
                showWall = true;
            } else if (const Exhibit* tank = p->tank >= 0 ? exhibit(p->tank) : nullptr; tank && tank->isTank) {
                shared.push_back(edge);
            } else {
                allShared = false;
            }
            if (!t || !t->tankWall)
                allTankWalls = false;
            // Piece ids rise as pieces are laid, so the highest id is the newest piece. access
            // begins its walk there.
            if (!last || p->id > last->id) {
                last = p;
                e.lastPiece = edge;
            }
        }
        e.hasLastPiece = present;
        e.isTank = present && allTankWalls;
        e.isShowTank = e.isTank && showWall && allShared;
        // The walls shared with neighbouring tanks take on the type of the first show fence found,
        // so the whole boundary is of show fence.
        if (e.isShowTank)
            for (const Edge& edge : shared)
                pieces[edge].type = showType;
        const int id = e.id;
        exhibits.push_back(std::move(e));
        if (exhibits.back().isTank)
            lowerTankFloor(exhibits.back());
        newIds.push_back(id);
        if (!fromMap)
            newExhibitIds.push_back(id);
    }

    if (!fromMap) {
        // Finished tanks are gone over again because a change nearby can close off the outer side
        // of a gate. The ids are gathered first and looked up one by one, and the name is copied
        // because finishExhibit assigns to the very field it comes from.
        std::vector<int> tanks;
        for (const Exhibit& e : exhibits)
            if (e.isTank && e.enclosed)
                tanks.push_back(e.id);
        for (int id : tanks)
            if (const Exhibit* e = exhibit(id))
                finishExhibit(id, std::string(e->name), m);
    }
}

// Names the exhibit, marks it enclosed and sees that it has a gate. Returns the price of a gate it
// places, or 0 if one was there or none could be placed. The name and the enclosed mark stay even
// when no gate is placed.
int Fences::finishExhibit(int id, const std::string& name, const WorldMap& m) {
    Exhibit* e = exhibit(id);
    if (!e)
        return 0;
    e->name = name;
    e->enclosed = true;
    const bool tank = e->isTank;
    for (const Edge& edge : boundary(*e)) {
        Piece* p = at(edge);
        if (!p || !p->isGate)
            continue;
        // Any gate will do for an exhibit that is no tank. A tank's gate must also open onto a
        // tile that is outside all finished exhibits and not blocked; otherwise it turns back into
        // a plain piece and a new place is sought.
        if (!tank)
            return 0;
        auto near = edge.nearTile();
        auto outside = holds(*e, near.first, near.second) ? edge.farTile() : near;
        if (exhibitAt(outside.first, outside.second) < 0 &&
            !(gateOutsideBlocked && gateOutsideBlocked(outside.first, outside.second)))
            return 0;
        p->isGate = false;
    }
    AccessResult r = access(id, m, accessStep, gateReachable);
    if (!r.found)
        return 0;
    Piece* p = at(r.gate);
    if (!p || p->isGate)
        return 0;
    p->isGate = true;
    return validType(p->type) ? types[static_cast<size_t>(p->type)].gatePrice : 0;
}

// Without an inside grid every tile on the map passes, whereas insideZoo then refuses them all.
bool Fences::walkInside(int x, int y) const {
    if (!onGrid(x, y))
        return false;
    if (insideGrid.empty() || allInside)
        return true;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return at < insideGrid.size() && insideGrid[at] == 1;
}

// Seeks the best edge for a gate by walking once round the exhibit. It returns at once at a
// reachable place with plain tiles on both sides and free land outside. Otherwise it settles for
// the last reachable place (code 5), then the cheapest permitted one (code 6).
Fences::AccessResult Fences::access(int id, const WorldMap& m, const StepHook& step, const ReachHook& reachable) const {
    const AccessResult none;
    const Exhibit* e = exhibit(id);
    if (!e || e->tiles.empty())
        return none;

    Edge start{};
    bool haveStart = false;
    if (e->hasLastPiece) {
        start = e->lastPiece;
        haveStart = true;
    } else {
        // Without a recorded last piece the walk starts at the first gate on the boundary, or
        // failing that at the piece with the highest id. A boundary without pieces gives no
        // result.
        int bestId = 0;
        for (const Edge& edge : boundary(*e)) {
            const Piece* p = at(edge);
            if (!p)
                continue;
            if (p->isGate) {
                start = edge;
                haveStart = true;
                break;
            }
            if (!haveStart || p->id > bestId) {
                start = edge;
                bestId = p->id;
                haveStart = true;
            }
        }
    }
    if (!haveStart)
        return none;

    Tile in = start.nearTile(), out = start.farTile();
    // From here on, in is the tile of the exhibit and out the one across the edge. A start that no
    // longer lies on the boundary ends the search.
    if (!holds(*e, in.first, in.second))
        std::swap(in, out);
    if (!holds(*e, in.first, in.second) || holds(*e, out.first, out.second))
        return none;

    auto freeLand = [&](int x, int y) {
        if (!walkInside(x, y))
            return false;
        for (const Exhibit& other : exhibits)
            if (holds(other, x, y))
                return false;
        return true;
    };

    // An exhibit of n tiles has at most 4n boundary edges, so the limit leaves room for a full
    // circle and still ends a walk that never returns to its start.
    const long limit = 8L * static_cast<long>(e->tiles.size()) + 16;
    // Goes round the exhibit with its tiles on one hand; false when the walk cannot go on.
    auto moveOn = [&](Tile& i, Tile& o) {
        for (long tries = 0; tries < limit; ++tries) {
            // With in at 5,5 and out at 6,5 the step along the fence is (0, 1), giving 5,6 and
            // 6,6. If 5,6 is not in the exhibit, the walk turns the corner and out becomes 5,6. If
            // both are, in becomes 6,6. If only 5,6 is, both tiles move on. Edges whose outer tile
            // fails walkInside are passed over.
            const int dx = o.first - i.first, dy = o.second - i.second;
            const int px = -dy, py = dx;
            const Tile ip{i.first + px, i.second + py}, op{o.first + px, o.second + py};
            if (!holds(*e, ip.first, ip.second)) {
                // Here two tiles of the exhibit meet only at a corner, and the walk gives up.
                if (holds(*e, op.first, op.second))
                    return false;
                o = ip;
            } else if (holds(*e, op.first, op.second)) {
                i = op;
            } else {
                i = ip;
                o = op;
            }
            if (walkInside(o.first, o.second))
                return true;
        }
        return false;
    };

    const Tile startIn = in, startOut = out;
    Tile bestIn = in, bestOut = out;
    int cheapest = 20, code = 0;
    bool outsideFound = false;
    const AccessResult stuck{7, false, Edge{}};
    for (long counter = 0; counter < limit;) {
        int cost = 20;
        int verdict;
        // The hook can refuse an edge with a nonzero verdict or set its cost. Without it, zoo wall
        // is refused, as is a tank edge with a blocked outer tile, and all others cost 1.
        if (step) {
            verdict = step(id, in.first, in.second, out.first, out.second, cost);
        } else {
            cost = 1;
            const Piece* p = at(Edge::between(in.first, in.second, out.first, out.second));
            if (p && validType(p->type) && types[static_cast<size_t>(p->type)].zooWall)
                verdict = 4;
            else if (e->isTank && gateOutsideBlocked && gateOutsideBlocked(out.first, out.second))
                verdict = 3;
            else
                verdict = 0;
        }
        // The first refusal is kept as the code only until a permitted place turns up.
        if (verdict != 0) {
            if (!outsideFound && code == 0)
                code = verdict;
        } else {
            // Places are compared by cost only while none is reachable; a cost of 20 or more never
            // replaces the start edge.
            if (!outsideFound && cost < cheapest) {
                bestIn = in;
                bestOut = out;
                cheapest = cost;
                code = 6;
            }
            const bool reach = reachable ? reachable(id, out.first, out.second) : freeLand(out.first, out.second);
            if (!reach) {
                if (!outsideFound && code == 0)
                    code = 6;
            } else {
                if (m.isPlainTile(in.first, in.second) && m.isPlainTile(out.first, out.second) &&
                    freeLand(out.first, out.second))
                    return {0, true, Edge::between(in.first, in.second, out.first, out.second)};
                // Each later reachable place replaces this one, whatever its cost, while the walk
                // goes on looking for one on plain ground.
                outsideFound = true;
                bestIn = in;
                bestOut = out;
                code = 5;
                if (!moveOn(in, out))
                    return {0, true, Edge::between(bestIn.first, bestIn.second, bestOut.first, bestOut.second)};
                if (in == startIn && out == startOut)
                    return {code, true, Edge::between(bestIn.first, bestIn.second, bestOut.first, bestOut.second)};
                ++counter;
                continue;
            }
        }
        if (!moveOn(in, out))
            return stuck;
        // After a full circle found is true even if every edge was refused. The gate is then the
        // start edge, and only the code tells of the refusal.
        if (in == startIn && out == startOut)
            return {code, true, Edge::between(bestIn.first, bestIn.second, bestOut.first, bestOut.second)};
        ++counter;
    }
    return {code, true, Edge::between(bestIn.first, bestIn.second, bestOut.first, bestOut.second)};
}

bool Fences::insideZoo(int x, int y) const {
    if (!onGrid(x, y) || insideGrid.empty())
        return false;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return allInside || (at < insideGrid.size() && insideGrid[at] == 1);
}

void Fences::newMonth() {
    for (Exhibit& e : exhibits) {
        // The totals are copied before they are cleared, so this must run once a month; a second
        // call would overwrite last month's figures with zeros.
        e.lastMonthIncome = e.monthIncome;
        e.monthIncome = 0;
        e.lastMonthExpense = e.monthExpense;
        e.monthExpense = 0;
    }
}

// A due of 12.75 returns 12 and leaves 0.75, and -3.5 returns -3 and leaves -0.5.
int Fences::takeFilterUpkeep() {
    // Whole units toward zero, so a negative due (a refund) is handed on as well; the fraction stays.
    const double whole = std::trunc(filterUpkeepDue);
    // Written as a negation so that a NaN also returns 0 instead of reaching the cast.
    if (!(std::abs(whole) >= 1))
        return 0;
    // A double outside the range of int cannot be converted, so the amount is clamped; what is cut
    // off stays due for the next call.
    const double taken =
        std::clamp(whole, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    filterUpkeepDue -= taken;
    return static_cast<int>(taken);
}

} // namespace kx1
