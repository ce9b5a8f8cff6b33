/*
 * Runs the tile search, the straight-line check, the route smoothing and the node graph search on
 * small known maps and compares routes, records and refusals with worked-out answers. Grid turns
 * rows of text into the enter callback, and tests write their own callbacks where a single step or
 * a cost matters. Traced occupies the static hooks of Pathfinder and LabTrace while it lives, so
 * searches made in that time leave records to check. One maze from a fixed seed serves both the
 * pinned route and the comparison between threads.
 */
#include "animals/Pathfinder.h"

#include "foundation/LabTrace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {
namespace {

using Route = Pathfinder::Route;

// A grid of '.' open and '#' blocked tiles, rows from the top.
struct Grid {
    // Indexed as rows[y][x]. There must be at least one row, and all rows need the length of the
    // first, which width() reports for the whole grid.
    std::vector<std::string> rows;
    int width() const { return static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
    // There is no bounds check here, so callers may only ask about tiles on the grid.
    bool open(int x, int y) const { return rows[y][x] != '#'; }
    // The callback keeps a pointer to this Grid, so the Grid has to outlive each search that uses
    // it.
    Pathfinder::CanEnter enter() const {
        return [this](int x, int y) { return open(x, y); };
    }
};

const Pathfinder::CanStep kAnyStep = [](int, int, int, int) { return true; };

// Runs a traced search and hands back its record.
struct Traced {
    // The hooks hold a pointer to this object and are shared by the whole program, so only one
    // Traced may be alive at a time and it must not be copied or moved.
    Traced() {
        LabTrace::enabled = true;
        Pathfinder::searchCallback = [this](const Pathfinder::Search& s) { records.push_back(s); };
        LabTrace::onStep = [this](const LabTrace::Step& step) {
            if (std::string(step.description) != "Route search done")
                return;
            // Keeps only the keys, in the order they were reported, so a test can pin the layout
            // without depending on values such as the time taken.
            for (const LabTrace::Field& f : step.fields)
                doneFields.push_back(f.key);
        };
    }
    // Hooks left in place would write into a dead object during the next test. The filter is reset
    // here too, though a test sets it itself, so that it can't silence later searches.
    ~Traced() {
        LabTrace::enabled = false;
        LabTrace::onStep = nullptr;
        Pathfinder::searchCallback = nullptr;
        Pathfinder::searchFilter = nullptr;
    }
    std::vector<Pathfinder::Search> records;
    std::vector<std::string> doneFields;
};

TEST(PathfinderFind, SentenceOfEachOutcome) {
    // The middle tile (2,2) is open but closed in on all sides. The way from corner to corner has
    // 9 tiles because no corner can be cut: the diagonal from (3,0) to (4,1) would pass the
    // blocked (3,1).
    Grid walled{{".....", ".###.", ".#.#.", ".###.", "....."}};
    struct Case {
        const char* what;
        int fromX, fromY, toX, toY, limit;
        bool found, gaveUp;
        const char* result;
        size_t routeTiles;
    } cases[] = {
        {"same tile", 1, 0, 1, 0, 100, true, false, "already there", 1},
        {"round the walls", 0, 0, 4, 4, 100, true, false, "found", 9},
        {"limit of one", 0, 0, 4, 4, 1, false, true, "gave up: looked at its limit of tiles", 0},
        {"walled off", 0, 0, 2, 2, 100, false, false, "no way there: everywhere it could reach was looked at", 0},
        {"start left of the map", -1, 0, 2, 2, 100, false, false, "the start or the goal is off the map", 0},
        {"goal at the width", 0, 0, 5, 0, 100, false, false, "the start or the goal is off the map", 0},
        {"goal below the map", 0, 0, 0, 5, 100, false, false, "the start or the goal is off the map", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Traced traced;
        // Starts with a stray tile so that the expected count of 0 shows that a failed search
        // empties the route, even when it ends before looking at any tile.
        Route route{{9, 9}};
        bool found = Pathfinder::find(5, 5, c.fromX, c.fromY, c.toX, c.toY, walled.enter(), kAnyStep, route, c.limit);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(route.size(), c.routeTiles);
        ASSERT_EQ(traced.records.size(), 1u);
        const Pathfinder::Search& s = traced.records[0];
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(s.found, c.found);
        EXPECT_EQ(s.gaveUp, c.gaveUp);
        EXPECT_EQ(s.route, route);
        EXPECT_EQ(s.limit, c.limit);
        EXPECT_EQ(traced.doneFields,
                  (std::vector<std::string>{"from x", "from y", "to x", "to y", "result", "tiles looked at", "limit",
                                            "route tiles", "couldn't enter", "steps refused", "ms"}));
    }
}

TEST(PathfinderFind, RecordListsWhatTheSearchMet) {
    // From the left column to the right one across a wall with one refused step through its gap.
    Grid grid{{"..#..", ".....", "..#.."}};
    // Refuses exactly the step from (1,1) into the gap at (2,1). The diagonals into the gap pass a
    // blocked tile, so the right side can't be reached.
    auto step = [](int x0, int y0, int x1, int y1) { return !(x0 == 1 && y0 == 1 && x1 == 2 && y1 == 1); };
    Traced traced;
    Route route;
    EXPECT_FALSE(Pathfinder::find(5, 3, 0, 1, 4, 1, grid.enter(), step, route, 1000));
    const Pathfinder::Search& s = traced.records.at(0);
    EXPECT_EQ(s.looked.size(), 6u); // the six tiles left of the wall
    // Tiles are numbered y * width + x: 2 is (2,0) and 12 is (2,2), the two wall tiles. In the
    // next check 6 is (1,1) and 7 is the gap (2,1).
    EXPECT_EQ(s.couldntEnter, (std::vector<int>{2, 12}));
    EXPECT_EQ(s.stepsRefused, (std::vector<std::pair<int, int>>{{6, 7}}));
    EXPECT_TRUE(s.open.empty());

    // With the filter saying no, nothing is traced.
    Pathfinder::searchFilter = [] { return false; };
    // This search would succeed, but the record count stays at the 1 from the search above.
    Pathfinder::find(5, 3, 0, 1, 1, 1, grid.enter(), kAnyStep, route, 1000);
    EXPECT_EQ(traced.records.size(), 1u);
}

TEST(PathfinderFind, GoalRefusedByEnterIsStillReached) {
    Grid grid{{"..#"}};
    Route route;
    // Tile (2,0) is blocked in the grid. The goal is exempt from the enter callback, so a route
    // can end on a tile that could not be walked through.
    ASSERT_TRUE(Pathfinder::find(3, 1, 0, 0, 2, 0, grid.enter(), kAnyStep, route, 100));
    EXPECT_EQ(route, (Route{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(PathfinderFind, NeverCutsACornerPastARefusedTile) {
    // The diagonal from (0,0) to (1,1) passes (1,0), which is refused; the step (0,1)->(1,1) is refused too in
    // the second case, so the only way round is longer or none.
    Grid grid{{".#.", "...", "..."}};
    Route route;
    ASSERT_TRUE(Pathfinder::find(3, 3, 0, 0, 1, 1, grid.enter(), kAnyStep, route, 100));
    EXPECT_EQ(route, (Route{{0, 0}, {0, 1}, {1, 1}}));

    // With the step from (0,1) to (1,1) refused, the goal has to be entered from another side, for
    // example from below by way of row 2, which takes more than three tiles.
    auto noStepRight = [](int x0, int y0, int x1, int y1) { return !(x0 == 0 && y0 == 1 && x1 == 1 && y1 == 1); };
    ASSERT_TRUE(Pathfinder::find(3, 3, 0, 0, 1, 1, grid.enter(), noStepRight, route, 100));
    for (size_t i = 1; i < route.size(); ++i)
        EXPECT_FALSE(route[i - 1] == std::make_pair(0, 0) && route[i] == std::make_pair(1, 1));
    EXPECT_GT(route.size(), 3u);
}

TEST(PathfinderFind, CostSteersAndEmptyCallbacksRefuse) {
    Grid open{{".....", ".....", "....."}};
    Route route;
    // Entering the middle row costs ten times as much, so the route keeps to the top row.
    auto cost = [](int, int y) { return y == 1 ? 10.0f : 1.0f; };
    // Straight along the top costs about 4, while a single tile of the middle row already costs
    // 10.
    ASSERT_TRUE(Pathfinder::find(5, 3, 0, 0, 4, 0, open.enter(), kAnyStep, route, 100, cost));
    for (const auto& tile : route)
        EXPECT_EQ(tile.second, 0);
    // The goal is exempt from enter, so it lies four tiles away here: the tiles between need the
    // missing callback. The next call has the goal next door, which still needs a step.
    EXPECT_FALSE(Pathfinder::find(5, 3, 0, 0, 4, 0, {}, kAnyStep, route, 100));
    EXPECT_FALSE(Pathfinder::find(5, 3, 0, 0, 1, 0, open.enter(), {}, route, 100));
    EXPECT_TRUE(route.empty());
}

// A 32x32 maze dug by a fixed generator: 16x16 cells on the even tiles, passages through the odd ones, and a
// few extra openings so that there are loops and ties to break.
Grid maze32() {
    Grid g;
    g.rows.assign(32, std::string(32, '#'));
    // An own generator gives the same maze on every platform, because unsigned arithmetic wraps in
    // a defined way. The pinned route further down depends on the seed, on the order of kDirs and
    // on the order of the draws.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, as the low bits of such a generator repeat after short periods.
        return (seed >> 16) & 0x7fff;
    };
    std::vector<bool> dug(16 * 16, false);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    dug[0] = true;
    g.rows[0][0] = '.';
    static const int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Digs depth first: go on from the newest cell into a random undug neighbour, and step back
    // when there is none. It ends when the stack is empty, with each cell dug and connected to the
    // first.
    while (!stack.empty()) {
        // A copy and not a reference, since emplace_back below may move the stack's memory.
        auto [cx, cy] = stack.back();
        std::vector<int> choices;
        for (int d = 0; d < 4; ++d) {
            int nx = cx + kDirs[d][0], ny = cy + kDirs[d][1];
            if (nx >= 0 && ny >= 0 && nx < 16 && ny < 16 && !dug[ny * 16 + nx])
                choices.push_back(d);
        }
        if (choices.empty()) {
            stack.pop_back();
            continue;
        }
        int d = choices[next() % choices.size()];
        int nx = cx + kDirs[d][0], ny = cy + kDirs[d][1];
        dug[ny * 16 + nx] = true;
        // Cell (cx, cy) lies on tile (2cx, 2cy), so one step in direction d from there is the wall
        // between two cells. Going right from cell (0,0) opens tile (1,0) and then tile (2,0).
        g.rows[cy * 2 + kDirs[d][1]][cx * 2 + kDirs[d][0]] = '.';
        g.rows[ny * 2][nx * 2] = '.';
        stack.emplace_back(nx, ny);
    }
    // At most 40 new openings, since a draw may hit a tile that is already open. The row is drawn
    // before the column, an order that C++17 fixes for subscripts.
    for (int i = 0; i < 40; ++i)
        g.rows[next() % 32][next() % 32] = '.';
    return g;
}

// The multiplication after each xor makes the order count, so (1,2) and (2,1) give different
// values. Overflow simply wraps.
uint64_t routeHash(const Route& route) {
    uint64_t h = 1469598103934665603ull;
    for (const auto& [x, y] : route) {
        h = (h ^ static_cast<uint64_t>(x)) * 1099511628211ull;
        h = (h ^ static_cast<uint64_t>(y)) * 1099511628211ull;
    }
    return h;
}

TEST(PathfinderFind, GoldenRouteThroughAFixedMaze) {
    Grid maze = maze32();
    Traced traced;
    Route route;
    // The limit of 4000 is above the 1024 tiles of the maze, so it can't be what ends the search.
    // The goal (30,30) is the last cell, which the digging always connects.
    ASSERT_TRUE(Pathfinder::find(32, 32, 0, 0, 30, 30, maze.enter(), kAnyStep, route, 4000));
    // These checks hold for any valid route, so they tell a broken route from one that merely
    // differs from the pinned values.
    for (size_t i = 1; i < route.size(); ++i) {
        EXPECT_LE(std::abs(route[i].first - route[i - 1].first), 1);
        EXPECT_LE(std::abs(route[i].second - route[i - 1].second), 1);
        EXPECT_TRUE(maze.open(route[i].first, route[i].second));
    }
    // Pinned: any change of the tie order or the costs moves these.
    EXPECT_EQ(route.size(), 74u);
    // Catches a change in the order of the search that happens to end in the same route.
    EXPECT_EQ(traced.records.at(0).looked.size(), 291u);
    EXPECT_EQ(routeHash(route), 9104268720608054432ull);
}

TEST(PathfinderFind, SameAnswerOnEightThreadsAndAcrossGridSizes) {
    Grid maze = maze32();
    Route expected;
    ASSERT_TRUE(Pathfinder::find(32, 32, 0, 0, 30, 30, maze.enter(), kAnyStep, expected, 4000));
    // Sized before the threads start, and each thread writes only its own entry, so no lock is
    // needed. No Traced is used here, as its vectors would be written by several threads at once.
    std::vector<Route> routes(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            Grid small{{"...", "...", "..."}};
            // The small search falls in different rounds for different threads: thread 0 makes it
            // in rounds 0, 5, 10 and 15, thread 1 in rounds 1, 6, 11 and 16.
            for (int round = 0; round < 20; ++round) {
                Route scratch;
                // A search on another grid size in between remakes the thread's arrays.
                if (round % 5 == t % 5)
                    Pathfinder::find(3, 3, 0, 0, 2, 2, small.enter(), kAnyStep, scratch, 100);
                Pathfinder::find(32, 32, 0, 0, 30, 30, maze.enter(), kAnyStep, routes[t], 4000);
                // Stops at the first wrong route and leaves it in place, so that the comparison
                // after the joins reports it.
                if (routes[t] != expected)
                    return;
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (const Route& r : routes)
        EXPECT_EQ(r, expected);
}

TEST(PathfinderLine, ClearStraightLines) {
    int asked = 0;
    auto countEnter = [&](int, int) { return ++asked, true; };
    auto countStep = [&](int, int, int, int) { return ++asked, true; };
    // Both points lie in tile (2,3), so neither callback may be asked.
    EXPECT_TRUE(Pathfinder::lineClear(2.1f, 3.2f, 2.9f, 3.8f, countEnter, countStep));
    EXPECT_EQ(asked, 0);

    Grid grid{{"....", ".#..", "...."}};
    EXPECT_TRUE(Pathfinder::lineClear(0.5f, 0.5f, 3.5f, 0.5f, grid.enter(), kAnyStep));
    EXPECT_FALSE(Pathfinder::lineClear(0.5f, 1.5f, 3.5f, 1.5f, grid.enter(), kAnyStep));
    // Exactly through a corner: both side tiles must be free.
    EXPECT_FALSE(Pathfinder::lineClear(1.5f, 0.5f, 0.5f, 1.5f, grid.enter(), kAnyStep));
    // The temporary Grid lives until the end of the whole expression, which is as long as its
    // callback is needed.
    EXPECT_TRUE(Pathfinder::lineClear(1.5f, 0.5f, 3.5f, 2.5f, Grid{{"....", "....", "...."}}.enter(), kAnyStep));
    // Column 0 is open all the way down, so the refusal can only come from the step callback.
    auto noStepDown = [](int, int y0, int, int y1) { return y0 == y1; };
    EXPECT_FALSE(Pathfinder::lineClear(0.5f, 0.5f, 0.5f, 2.5f, grid.enter(), noStepDown));

    // A line longer than a thousand tiles is walked to its end: a refusal after the thousandth tile counts.
    auto wallAt1400 = [](int x, int) { return x != 1400; };
    EXPECT_FALSE(Pathfinder::lineClear(0.5f, 0.5f, 1500.5f, 0.5f, wallAt1400, kAnyStep));
    EXPECT_TRUE(Pathfinder::lineClear(0.5f, 0.5f, 1300.5f, 0.5f, wallAt1400, kAnyStep));
    // Allows only the diagonal and the tiles beside it. The line stays within 0.1 of the diagonal,
    // so a walk that drifted over its 1500 tiles would leave the band and fail.
    auto band = [](int x, int y) { return std::abs(x - y) <= 1; };
    EXPECT_TRUE(Pathfinder::lineClear(0.5f, 0.6f, 1500.5f, 1500.4f, band, kAnyStep));
}

TEST(PathfinderSmooth, KeepsTheEnds) {
    Grid open{{"..........", "..........", ".........."}};
    std::vector<Pathfinder::Point> two{{0.5f, 0.5f}, {3.5f, 2.5f}};
    Pathfinder::smooth(two, open.enter(), kAnyStep);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].x, 3.5f);

    std::vector<Pathfinder::Point> corridor;
    for (int i = 0; i < 10; ++i)
        corridor.push_back({i + 0.5f, 1.5f});
    Pathfinder::smooth(corridor, open.enter(), kAnyStep);
    ASSERT_EQ(corridor.size(), 2u);
    EXPECT_EQ(corridor[0].x, 0.5f);
    EXPECT_EQ(corridor[1].x, 9.5f);

    // Round a wall the corner waypoint stays.
    Grid walled{{"....", "###.", "...."}};
    // The wall in row 1 is open only at (3,1). The direct line from the first point to the last
    // crosses the blocked (0,1), so at least one point between them has to stay.
    std::vector<Pathfinder::Point> around{{0.5f, 0.5f}, {1.5f, 0.5f}, {2.5f, 0.5f},
                                          {3.5f, 1.5f}, {2.5f, 2.5f}, {0.5f, 2.5f}};
    Pathfinder::smooth(around, walled.enter(), kAnyStep);
    ASSERT_GE(around.size(), 3u);
    EXPECT_EQ(around.front().x, 0.5f);
    EXPECT_EQ(around.back().y, 2.5f);
}

TEST(PathfinderGraph, SearchOverNodes) {
    // 0 -1-> 1 -1-> 3 and 0 -5-> 3; node 2 is offered with bad neighbour numbers.
    auto neighbours = [](int node, std::vector<std::pair<int, float>>& out) {
        if (node == 0)
            out = {{1, 1.0f}, {3, 5.0f}, {-4, 0.0f}, {99, 0.0f}};
        else if (node == 1)
            out = {{3, 1.0f}, {2, 0.5f}};
        else if (node == 2)
            out = {{7, 0.0f}};
    };
    // With an estimate of zero the search goes by the cost of the edges alone.
    auto zero = [](int) { return 0.0f; };
    std::vector<int> route{5};
    EXPECT_TRUE(Pathfinder::graphSearch(4, 2, 2, neighbours, zero, route, 100));
    EXPECT_EQ(route, std::vector<int>{2});
    // The way over node 1 costs 2 and beats the direct edge of 5. The neighbours -4 and 99 cost
    // nothing but lie outside the four nodes, so they must be skipped.
    EXPECT_TRUE(Pathfinder::graphSearch(4, 0, 3, neighbours, zero, route, 100));
    EXPECT_EQ(route, (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(Pathfinder::graphSearch(4, 0, 3, neighbours, zero, route, 1));
    EXPECT_TRUE(route.empty());
    // Edges lead one way only, and node 3 offers no neighbours, so there is no way back to 0.
    EXPECT_FALSE(Pathfinder::graphSearch(4, 3, 0, neighbours, zero, route, 100));
    // Nodes run from 0 to 3, so 4 is the first number past the end, and -1 in the next call lies
    // just before the start.
    EXPECT_FALSE(Pathfinder::graphSearch(4, 0, 4, neighbours, zero, route, 100));
    EXPECT_FALSE(Pathfinder::graphSearch(4, -1, 0, neighbours, zero, route, 100));
}

} // namespace
} // namespace kx1
