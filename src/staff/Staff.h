#pragma once
// The zoo's staff. This first form employs nobody.

#include <vector>

namespace kx1 {

struct Staff {
    struct Member {
        int id = 0;
        int typeIndex = -1;
    };

    // The staff members' monthly costs in whole dollars.
    int monthlyCost() const { return 0; }

    std::vector<Member> members;
};

} // namespace kx1
