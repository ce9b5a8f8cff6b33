#pragma once
// The fences, exhibits, tanks and water filters of a zoo. This first form has none of them.

#include <random>

namespace kx1 {

struct Fences {
    // Moves each exhibit's month figures to last month.
    void newMonth() {}
    // The whole dollars of water-filter upkeep accrued since the last call; the fraction stays.
    int takeFilterUpkeep() { return 0; }

    std::mt19937 rng{2001}; // the fences' own generator, fixed seed
};

} // namespace kx1
