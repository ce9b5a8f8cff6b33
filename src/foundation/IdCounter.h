#pragma once
// Ids that count up from 1 for the life of a system. A saved or imported zoo can bring the counter to the top of
// the 32-bit range; from there on ids are still given out, never by overflowing the counter.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace kx1 {

// The id for a new unit of `units` (each with an int32 `id`): the counter's value, which then grows by one,
// while it is below the top of the range. At the top the counter stays there: the top id while no unit holds
// it, else the lowest id from 1 that no unit holds.
template <class Units> int32_t takeNextId(int32_t& next, const Units& units) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    if (next < top)
        return next++;
    std::vector<int32_t> used;
    used.reserve(units.size());
    for (const auto& unit : units)
        used.push_back(unit.id);
    if (std::find(used.begin(), used.end(), top) == used.end())
        return top;
    std::sort(used.begin(), used.end());
    int32_t id = 1;
    for (int32_t u : used) {
        if (u > id)
            break;
        if (u == id)
            ++id;
    }
    return id;
}

} // namespace kx1
