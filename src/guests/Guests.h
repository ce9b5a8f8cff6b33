#pragma once
// The guests of a zoo. This first form has none.

#include <random>
#include <vector>

namespace kx1 {

class Research;
struct ResearchProgram;

struct Guests {
    // Counts of the live guests' needs.
    struct Census {
        int live = 0;
        int hungry = 0;
        int thirsty = 0;
        int tired = 0;
        int bathroom = 0;
        int unhappy = 0;
        int lost = 0;
        int happiness = 0;
    };

    Census census() const { return {}; }
    // The finished or free research programs that change the object type, in order.
    std::vector<ResearchProgram*> researchFor(Research& research, int typeId) const { return {}; }

    struct Guest {
        float x = -999, y = -999;
    };

    std::vector<Guest> guests;
    std::mt19937 rng{1977}; // the guests' own generator, fixed seed
    int members = 0;        // the zoo's membership

    // The tile where guests enter; -1, -1 while unknown.
    int entranceX = -1, entranceY = -1;
    void clear() { guests.clear(); }
};

} // namespace kx1
