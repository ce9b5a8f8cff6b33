#pragma once

namespace kx1 {

// The marine shows of a zoo. This first form has no show tanks.

struct Shows {
    // Moves each show tank's month counters to last month.
    void newMonth() {}
};

} // namespace kx1
