#pragma once
// The route search of the whole zoo: A* over the tile grid, where the caller's callbacks decide which tiles a
// unit may stand on, which steps between orthogonal neighbours it may take and what entering a tile costs;
// A* over numbered nodes; a straight-line test through the grid; and the smoothing of a route into fewer
// waypoints. Nothing lasts between calls but per-thread scratch arrays, so searches may run on any thread.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

class Pathfinder {
public:
    using Route = std::vector<std::pair<int, int>>;
    using CanEnter = std::function<bool(int x, int y)>;
    using CanStep = std::function<bool(int x0, int y0, int x1, int y1)>;
    using Cost = std::function<float(int x, int y)>;
    using Neighbours = std::function<void(int node, std::vector<std::pair<int, float>>& neighbours)>;
    using Heuristic = std::function<float(int node)>;

    // A waypoint in tiles.
    struct Point {
        float x = 0;
        float y = 0;
    };

    // One traced grid search, as the Lab receives it. Tiles are given by index x + width * y.
    struct Search {
        int width = 0;
        int height = 0;
        int fromX = 0;
        int fromY = 0;
        int toX = 0;
        int toY = 0;
        bool found = false;
        bool gaveUp = false; // stopped at the limit before reaching the goal
        std::string result;  // one sentence
        int limit = 0;
        std::vector<int> looked;                       // in the order they were looked at
        std::vector<int> open;                         // still waiting at the end, ascending, unique
        std::vector<int> couldntEnter;                 // orthogonal neighbours refused, ascending, unique
        std::vector<std::pair<int, int>> stepsRefused; // (from, to), ascending, unique
        Route route;
        double ms = 0; // how long the search took
    };

    // The route from one tile to another, both included; false with an empty route when there is none within
    // `limit` tiles looked at. An empty `canEnter` or `canStep` refuses everything.
    static bool find(int width, int height, int fromX, int fromY, int toX, int toY, const CanEnter& canEnter,
                     const CanStep& canStep, Route& route, int limit, const Cost& cost = {});
    // The search itself; fills the record when one is given.
    static bool astar(int width, int height, int fromX, int fromY, int toX, int toY, const CanEnter& canEnter,
                      const CanStep& canStep, Route& route, int limit, const Cost& cost, Search* record);
    // A* over nodes 0 .. nodeCount - 1; neighbour numbers outside that range are skipped.
    static bool graphSearch(int nodeCount, int start, int goal, const Neighbours& neighbours,
                            const Heuristic& heuristic, std::vector<int>& route, int limit);
    // Whether a unit may go straight from a to b through the tiles the segment crosses.
    static bool lineClear(float ax, float ay, float bx, float by, const CanEnter& canEnter, const CanStep& canStep);
    // Removes the waypoints that a straight line can skip; the first and the last stay.
    static void smooth(std::vector<Point>& waypoints, const CanEnter& canEnter, const CanStep& canStep);

    // The Lab's hooks, installed while its host runs: the receiver of every traced search, and the filter
    // that says whether the current search is traced (every search is while the filter is unset).
    static inline std::function<void(const Search&)> searchCallback;
    static inline std::function<bool()> searchFilter;
};

} // namespace kx1
