/*
 * Answers fence queries by arithmetic alone, with no stored state. Tiles 0 to 79 by 0 to 39 map to
 * ids 1 to 50, row by row, and tilesOf inverts that numbering, so the two must change together.
 * Walls come from the coordinates too, while wallsOf gives an empty list for any id.
 */
#pragma once
// The animals' benchmarks' zoo: ten by five exhibits of 8 x 8 tiles side by side, each walled on its border.

#include "animals/FenceQueries.h"

#include <optional>
#include <utility>
#include <vector>

namespace kx1 {

class GridFences : public FenceQueries {
public:
    static constexpr int kSize = 8;
    int exhibitAt(int x, int y) const override {
        if (x < 0 || y < 0 || x >= 10 * kSize || y >= 5 * kSize)
            return -1;
        // Tile (17, 9) gives 1 + 2 + 10 = 13, and tilesOf(13) starts at (16, 8).
        return 1 + x / kSize + 10 * (y / kSize);
    }
    std::optional<Exhibit> exhibit(int id) const override {
        if (id < 1 || id > 50)
            return std::nullopt;
        Exhibit e;
        e.enclosed = true;
        return e;
    }
    std::vector<int> exhibitIds() const override {
        std::vector<int> ids;
        for (int i = 1; i <= 50; ++i)
            ids.push_back(i);
        return ids;
    }
    std::optional<Piece> at(const FenceEdge& edge) const override {
        // Side 0 is tested on x, other sides on y: {0, 16, 3} has a piece, {0, 17, 3} none.
        int along = edge.side == 0 ? edge.x : edge.y;
        if (along % kSize == 0)
            return Piece{};
        return std::nullopt;
    }
    bool insideZoo(int, int) const override { return true; }
    std::vector<FenceEdge> wallsOf(int) const override { return {}; }
    std::vector<std::pair<int, int>> tilesOf(int id) const override {
        std::vector<std::pair<int, int>> out;
        if (id < 1 || id > 50)
            return out;
        int x0 = (id - 1) % 10 * kSize, y0 = (id - 1) / 10 * kSize;
        for (int x = x0; x < x0 + kSize; ++x)
            for (int y = y0; y < y0 + kSize; ++y)
                out.push_back({x, y});
        return out;
    }
};

} // namespace kx1
