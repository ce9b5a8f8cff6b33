#pragma once

namespace kx1 {

// The fences, exhibits, tanks and water filters of a zoo. This first form has none of them.

struct Fences {
    // Moves each exhibit's month figures to last month.
    void newMonth() {}
    // The whole dollars of water-filter upkeep accrued since the last call; the fraction stays.
    int takeFilterUpkeep() { return 0; }
};

} // namespace kx1
