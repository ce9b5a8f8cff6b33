/*
 * Searches for routes with A* on a tile grid and on numbered nodes, walks straight lines across
 * tiles, and thins out waypoint lists. find() hands the work to astar() and, while tracing is on,
 * also fills a Search record and passes it to the Lab's hook. astar() keeps its tile arrays in
 * per-thread scratch space, so a callback it invokes must not start another grid search on that
 * thread. graphSearch() shares the heap but has arrays of its own, and smooth() asks lineClear()
 * which waypoints may go.
 */
#include "animals/Pathfinder.h"

#include "foundation/LabTrace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kx1 {

namespace {

struct OpenEntry {
    float estimate;
    int index;
};

// A binary heap with the smallest estimate on top. Pushes and pops move entries exactly as the standard
// library's heap operations do with a greater-than comparison, so ties leave in the same order everywhere.
void heapPush(std::vector<OpenEntry>& heap, OpenEntry entry) {
    heap.push_back(entry);
    size_t hole = heap.size() - 1;
    while (hole > 0) {
        size_t parent = (hole - 1) / 2;
        if (!(heap[parent].estimate > entry.estimate))
            break;
        heap[hole] = heap[parent];
        hole = parent;
    }
    heap[hole] = entry;
}

// The heap must not be empty, since front() and back() need an entry; both searches test for that
// first.
OpenEntry heapPop(std::vector<OpenEntry>& heap) {
    OpenEntry top = heap.front();
    OpenEntry value = heap.back();
    heap.pop_back();
    size_t len = heap.size();
    if (len == 0)
        return top;
    // The hole left at the root descends to the bottom through the child with the smaller estimate (the right
    // one on a tie); the former last entry then rises from there.
    size_t hole = 0;
    size_t child = 0;
    while (child < (len - 1) / 2) {
        child = 2 * (child + 1);
        if (heap[child].estimate > heap[child - 1].estimate)
            --child;
        heap[hole] = heap[child];
        hole = child;
    }
    // With an even number of entries left, the last parent has a left child and no right one,
    // which the loop above does not handle. With len 2 the loop does not run, child is 0, and the
    // entry at index 1 moves up to the root.
    if ((len & 1) == 0 && child == (len - 2) / 2) {
        child = 2 * (child + 1);
        heap[hole] = heap[child - 1];
        hole = child - 1;
    }
    while (hole > 0) {
        size_t parent = (hole - 1) / 2;
        if (!(heap[parent].estimate > value.estimate))
            break;
        heap[hole] = heap[parent];
        hole = parent;
    }
    heap[hole] = value;
    return top;
}

// The grid search's arrays of one thread. Tiles count as seen or closed only when their stamp equals the
// current generation, so nothing is cleared between searches of the same grid size.
struct Scratch {
    // No real grid has this size, so a thread's first search finds a mismatch and sizes the
    // arrays.
    int width = -1;
    int height = -1;
    int generation = 0;
    std::vector<int> seen;
    std::vector<int> closed;
    std::vector<float> cost;
    std::vector<int> parent;
    std::vector<OpenEntry> open;
};

Scratch& scratch() {
    thread_local Scratch s;
    return s;
}

// The square root of 2. octile() uses the same value less 1, so on open ground without extra cost
// the estimate equals the true cost: 3 tiles across and 1 down give 0.414 + 3 = 3.414.
constexpr float kDiagonal = 1.4142135f;

// The octile distance from a tile to the goal.
float octile(int x, int y, int toX, int toY) {
    float dx = static_cast<float>(std::abs(x - toX));
    float dy = static_cast<float>(std::abs(y - toY));
    return std::min(dx, dy) * 0.41421354f + std::max(dx, dy);
}

// A width or height of 0 or less puts every tile off the map, so code after this test can divide
// by the width.
bool offMap(int width, int height, int x, int y) {
    return x < 0 || y < 0 || x >= width || y >= height;
}

template <class T> void sortUnique(std::vector<T>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

} // namespace

bool Pathfinder::astar(int width, int height, int fromX, int fromY, int toX, int toY, const CanEnter& canEnterFn,
                       const CanStep& canStepFn, Route& route, int limit, const Cost& cost, Search* record) {
    route.clear();
    if (offMap(width, height, fromX, fromY) || offMap(width, height, toX, toY)) {
        if (record)
            record->result = "the start or the goal is off the map";
        return false;
    }
    if (fromX == toX && fromY == toY) {
        route.emplace_back(fromX, fromY);
        if (record)
            record->result = "already there";
        return true;
    }
    auto canEnter = [&](int x, int y) { return canEnterFn && canEnterFn(x, y); };
    auto canStep = [&](int x0, int y0, int x1, int y1) { return canStepFn && canStepFn(x0, y0, x1, y1); };

    Scratch& s = scratch();
    const size_t tiles = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (s.width != width || s.height != height) {
        s.seen.assign(tiles, 0);
        s.closed.assign(tiles, 0);
        s.cost.assign(tiles, 0.0f);
        s.parent.assign(tiles, -1);
        s.width = width;
        s.height = height;
        s.generation = 0;
    }
    // The sum is done unsigned because signed overflow is undefined. When the count comes round to
    // 0, the stamp of untouched tiles, both arrays are wiped; otherwise tiles from very old
    // searches would count as seen.
    s.generation = static_cast<int>(static_cast<uint32_t>(s.generation) + 1u);
    if (s.generation == 0) {
        std::fill(s.seen.begin(), s.seen.end(), 0);
        std::fill(s.closed.begin(), s.closed.end(), 0);
        s.generation = 1;
    }
    const int gen = s.generation;
    const int start = fromX + width * fromY;
    const int goal = toX + width * toY;

    s.open.clear();
    s.seen[start] = gen;
    s.cost[start] = 0.0f;
    s.parent[start] = -1;
    heapPush(s.open, {octile(fromX, fromY, toX, toY), start});

    // The order of the neighbours can settle which of several equally good routes comes out.
    static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    int looked = 0;
    while (!s.open.empty()) {
        // The limit counts tiles closed, not entries popped. With a limit of 0 the search fails
        // before the start is looked at.
        if (looked >= limit)
            break;
        OpenEntry entry = heapPop(s.open);
        const int current = entry.index;
        // A tile is pushed again whenever a cheaper way to it turns up, and its older entries stay
        // in the heap. The cheapest comes out first; the rest are skipped here without counting
        // toward the limit.
        if (s.closed[current] == gen)
            continue;
        s.closed[current] = gen;
        ++looked;
        if (record)
            record->looked.push_back(current);
        if (current == goal)
            break;
        const int x = current % width;
        const int y = current / width;
        for (const auto& offset : kOffsets) {
            const int nx = x + offset[0];
            const int ny = y + offset[1];
            if (offMap(width, height, nx, ny))
                continue;
            const int next = nx + width * ny;
            if (s.closed[next] == gen)
                continue;
            const bool diagonal = offset[0] != 0 && offset[1] != 0;
            // The goal is exempt from canEnter, so a route may end on a tile that refuses entry;
            // the step onto it must still be allowed. The start is not tested either.
            if (next != goal && !canEnter(nx, ny)) {
                if (record && !diagonal)
                    record->couldntEnter.push_back(next);
                continue;
            }
            float step;
            if (!diagonal) {
                if (!canStep(x, y, nx, ny)) {
                    if (record)
                        record->stepsRefused.emplace_back(current, next);
                    continue;
                }
                step = 1.0f;
            } else {
                // Both tiles beside the corner must be enterable and every step around the 2x2 square allowed.
                if (!canEnter(nx, y) || !canEnter(x, ny) || !canStep(x, y, nx, y) || !canStep(nx, y, nx, ny) ||
                    !canStep(x, y, x, ny) || !canStep(x, ny, nx, ny))
                    continue;
                step = kDiagonal;
            }
            // The factor belongs to the tile being entered: a diagonal step into a tile of cost 2
            // counts about 2.83. Factors below 1 would let octile() overrate the way left, and as
            // closed tiles are not reopened, the route found might not be the cheapest.
            if (cost)
                step *= cost(nx, ny);
            const float newCost = s.cost[current] + step;
            // The stamp must be tested first, because an unseen tile still holds the cost of an
            // earlier search. An equal cost does not replace the parent, so the first way found
            // wins a tie.
            if (s.seen[next] == gen && !(newCost < s.cost[next]))
                continue;
            s.seen[next] = gen;
            s.cost[next] = newCost;
            s.parent[next] = current;
            heapPush(s.open, {newCost + octile(nx, ny, toX, toY), next});
        }
    }

    const bool reached = s.closed[goal] == gen;
    if (reached) {
        // The parent chain holds at most one tile per tile looked at.
        for (int at = goal; at != -1 && route.size() <= static_cast<size_t>(looked); at = s.parent[at])
            route.emplace_back(at % width, at / width);
        std::reverse(route.begin(), route.end());
    }
    if (record) {
        record->gaveUp = looked >= limit && !reached;
        for (const OpenEntry& e : s.open)
            if (s.closed[e.index] != gen)
                record->open.push_back(e.index);
        sortUnique(record->open);
        sortUnique(record->couldntEnter);
        std::vector<int> lookedSorted = record->looked;
        std::sort(lookedSorted.begin(), lookedSorted.end());
        std::erase_if(record->couldntEnter,
                      [&](int i) { return std::binary_search(lookedSorted.begin(), lookedSorted.end(), i); });
        sortUnique(record->stepsRefused);
    }
    return reached;
}

bool Pathfinder::find(int width, int height, int fromX, int fromY, int toX, int toY, const CanEnter& canEnter,
                      const CanStep& canStep, Route& route, int limit, const Cost& cost) {
    if (!LabTrace::enabled || !searchCallback || (searchFilter && !searchFilter()))
        return astar(width, height, fromX, fromY, toX, toY, canEnter, canStep, route, limit, cost, nullptr);

    LabTrace::Scope scope("src/Pathfinder", 64, "Pathfinder::find", "", "Finds a route (A*)");
    Search record;
    record.width = width;
    record.height = height;
    record.fromX = fromX;
    record.fromY = fromY;
    record.toX = toX;
    record.toY = toY;
    record.limit = limit;
    auto began = std::chrono::steady_clock::now();
    bool found = astar(width, height, fromX, fromY, toX, toY, canEnter, canStep, route, limit, cost, &record);
    float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
    record.route = route;
    record.ms = ms;
    // astar() names the outcome itself when the start or the goal is off the map or both are one
    // tile; other outcomes get their wording here.
    if (record.result.empty())
        record.result = found           ? "found"
                        : record.gaveUp ? "gave up: looked at its limit of tiles"
                                        : "no way there: everywhere it could reach was looked at";
    record.found = found;
    // Tested again because the hook may have been removed while the search ran; calling an empty
    // std::function throws.
    if (searchCallback)
        searchCallback(record);
    if (LabTrace::enabled)
        LabTrace::step("src/Pathfinder", 80, "Pathfinder::find", "", "Route search done",
                       {{"from x", fromX},
                        {"from y", fromY},
                        {"to x", toX},
                        {"to y", toY},
                        {"result", record.result},
                        {"tiles looked at", static_cast<int>(record.looked.size())},
                        {"limit", limit},
                        {"route tiles", static_cast<int>(route.size())},
                        {"couldn't enter", static_cast<int>(record.couldntEnter.size())},
                        {"steps refused", static_cast<int>(record.stepsRefused.size())},
                        {"ms", ms}});
    return found;
}

// A* as in astar(), with nodes instead of tiles. Without a heuristic the estimate is 0 and nodes
// are closed in order of cost, which is Dijkstra's search. Steps must not be negative, since a
// closed node is not opened again.
bool Pathfinder::graphSearch(int nodeCount, int start, int goal, const Neighbours& neighbours,
                             const Heuristic& heuristic, std::vector<int>& route, int limit) {
    route.clear();
    if (start < 0 || goal < 0 || start >= nodeCount || goal >= nodeCount)
        return false;
    auto estimate = [&](int node) { return heuristic ? heuristic(node) : 0.0f; };
    const size_t count = static_cast<size_t>(nodeCount);
    std::vector<float> cost(count, 1e30f);
    std::vector<int> parent(count, -1);
    std::vector<char> closed(count, 0);
    std::vector<OpenEntry> open;
    std::vector<std::pair<int, float>> next;

    cost[start] = 0.0f;
    heapPush(open, {estimate(start), start});
    int looked = 0;
    while (!open.empty() && looked < limit) {
        const int node = heapPop(open).index;
        if (closed[node])
            continue;
        closed[node] = 1;
        ++looked;
        if (node == goal)
            break;
        next.clear();
        if (neighbours)
            neighbours(node, next);
        for (const auto& [neighbour, step] : next) {
            if (neighbour < 0 || neighbour >= nodeCount || closed[neighbour])
                continue;
            const float newCost = step + cost[node];
            if (!(newCost < cost[neighbour]))
                continue;
            cost[neighbour] = newCost;
            parent[neighbour] = node;
            heapPush(open, {newCost + estimate(neighbour), neighbour});
        }
    }
    if (!closed[goal])
        return false;
    for (int at = goal; at != -1 && route.size() <= count; at = parent[at])
        route.push_back(at);
    std::reverse(route.begin(), route.end());
    return true;
}

// Walks from tile to tile along the segment, crossing whichever border comes next. Whether the
// first and the last tile may be entered is not asked; the steps between tiles are.
bool Pathfinder::lineClear(float ax, float ay, float bx, float by, const CanEnter& canEnterFn,
                           const CanStep& canStepFn) {
    auto canEnter = [&](int x, int y) { return canEnterFn && canEnterFn(x, y); };
    auto canStep = [&](int x0, int y0, int x1, int y1) { return canStepFn && canStepFn(x0, y0, x1, y1); };
    int x = static_cast<int>(std::floor(ax));
    int y = static_cast<int>(std::floor(ay));
    const int endX = static_cast<int>(std::floor(bx));
    const int endY = static_cast<int>(std::floor(by));
    const float dx = bx - ax;
    const float dy = by - ay;
    const int stepX = dx > 0 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    float deltaX = 1e30f, nextX = 1e30f, deltaY = 1e30f, nextY = 1e30f;
    // Distances are shares of the segment, 0 at a and 1 at b. From x 0.5 to 2.5, deltaX is 0.5 and
    // nextX 0.25, so vertical borders are crossed at 0.25 and 0.75. An axis without movement keeps
    // 1e30 and is not chosen.
    if (dx != 0) {
        deltaX = std::fabs(1.0f / dx);
        nextX = (stepX > 0 ? static_cast<float>(x + 1) - ax : ax - static_cast<float>(x)) * deltaX;
    }
    if (dy != 0) {
        deltaY = std::fabs(1.0f / dy);
        nextY = (stepY > 0 ? static_cast<float>(y + 1) - ay : ay - static_cast<float>(y)) * deltaY;
    }
    // A straight segment crosses at most one tile border per tile of distance on each axis; the slack covers
    // corners. A walk that has not arrived by then has lost its way, and the answer is no.
    const long maxSteps = std::labs(static_cast<long>(endX) - x) + std::labs(static_cast<long>(endY) - y) + 2;
    for (long i = 0; i < maxSteps; ++i) {
        if (x == endX && y == endY)
            return true;
        const int nx = x + stepX;
        const int ny = y + stepY;
        // Both borders are crossed at one point, so the line passes through a corner and the rule
        // for a diagonal step in astar() applies: both ways round must be open.
        if (std::fabs(nextX - nextY) < 0.00001f) {
            if (!canEnter(nx, y) || !canEnter(x, ny) || !canStep(x, y, nx, y) || !canStep(x, y, x, ny) ||
                !canStep(nx, y, nx, ny) || !canStep(x, ny, nx, ny))
                return false;
            x = nx;
            y = ny;
            nextX += deltaX;
            nextY += deltaY;
        } else if (nextX < nextY) {
            if (!canStep(x, y, nx, y))
                return false;
            x = nx;
            nextX += deltaX;
        } else {
            if (!canStep(x, y, x, ny))
                return false;
            y = ny;
            nextY += deltaY;
        }
        if ((x != endX || y != endY) && !canEnter(x, y))
            return false;
    }
    return x == endX && y == endY;
}

void Pathfinder::smooth(std::vector<Point>& waypoints, const CanEnter& canEnter, const CanStep& canStep) {
    if (waypoints.size() < 3)
        return;
    std::vector<Point> kept{waypoints.front()};
    size_t i = 0;
    const size_t last = waypoints.size() - 1;
    while (i < last) {
        size_t j = i + 1;
        // The farthest waypoint is tried first. With five waypoints and a clear line from 0 to 3
        // but not to 4, waypoints 1 and 2 go and the search resumes at 3. When no line is clear,
        // the next waypoint stays without a test of its own.
        for (size_t k = last; k >= i + 2; --k)
            if (lineClear(waypoints[i].x, waypoints[i].y, waypoints[k].x, waypoints[k].y, canEnter, canStep)) {
                j = k;
                break;
            }
        kept.push_back(waypoints[j]);
        i = j;
    }
    waypoints = std::move(kept);
}

} // namespace kx1
