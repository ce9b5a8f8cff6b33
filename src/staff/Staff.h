#pragma once
// The zoo's staff. This first form employs nobody.

#include "world/ViewingAreas.h"

#include <random>
#include <vector>

namespace kx1 {

struct Staff {
    struct Member {
        int id = 0;
        int typeIndex = -1;
        float x = 0, y = 0; // position in tiles
    };

    // The member with that id, or null.
    Member* member(int id) {
        for (Member& m : members)
            if (m.id == id)
                return &m;
        return nullptr;
    }

    // The staff members' monthly costs in whole dollars.
    int monthlyCost() const { return 0; }

    std::vector<Member> members;
    std::mt19937 rng{2001}; // the staff's own generator, fixed seed
    // Where guests watch each exhibit; rebuilt by the world's step.
    ViewingAreas viewingAreas;
};

} // namespace kx1
