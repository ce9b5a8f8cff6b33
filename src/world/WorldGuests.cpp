// What the World does for its guests: the hooks that show them the viewing areas and play building sounds,
// and the work after their update (the exhibits' donations, the crowd loop and the voices over the viewing
// areas that hold guests).

#include "world/World.h"

#include <cmath>

namespace kx1 {

void World::installGuestHooks() {
    guests.playUseSound = [this](int index) { startUseSound(index); };
    // Both lookups rebuild the areas first when the guests' clock went back or on by a second.
    auto refresh = [this, refreshed = std::make_shared<double>(-1.0)] {
        if (guests.time < *refreshed || guests.time >= *refreshed + 1) {
            rebuildViewingAreas();
            *refreshed = guests.time;
        }
    };
    auto copy = [](const ViewingAreas::Area& a) {
        Guests::ViewArea v;
        v.tiles = a.tiles;
        v.seen = a.visible;
        v.guests = a.guests;
        v.exhibit = a.exhibit;
        return v;
    };
    guests.viewAreas = [this, refresh, copy](int exhibit) {
        refresh();
        std::vector<Guests::ViewArea> out;
        for (int i : staff.viewingAreas.areasOf(exhibit))
            out.push_back(copy(staff.viewingAreas.areas[size_t(i)]));
        return out;
    };
    guests.viewAreaAt = [this, refresh, copy](int x, int y, int side, Guests::ViewArea& out) {
        refresh();
        const int i = staff.viewingAreas.areaAt(x, y, side);
        if (i < 0 || size_t(i) >= staff.viewingAreas.areas.size())
            return false;
        out = copy(staff.viewingAreas.areas[size_t(i)]);
        return true;
    };
}

void World::guestsAfterUpdate(float dt) {
    std::map<int32_t, std::array<double, 2>> income;
    income.swap(guests.exhibitIncome);
    // The guests tally game seconds; an exhibit keeps its viewing time in zoo days of 12 game seconds.
    constexpr double secondsPerDay = 12.0;
    for (const auto& [id, tally] : income)
        if (Fences::Exhibit* e = fences.exhibit(id)) {
            e->viewingDays += tally[0] / secondsPerDay;
            e->monthIncome += tally[1];
            e->totalIncome += tally[1];
        }
    for (Fences::Exhibit& e : fences.exhibits)
        if (std::isnan(e.openedAt))
            e.openedAt = guests.time;
    guests.updateSounds(dt);
}

void World::guestCrowdVoices(float dt) {
    if (!guests.soundsOn || !animals.soundPosition)
        return;
    for (const ViewingAreas::Area& a : staff.viewingAreas.areas) {
        if (a.guests <= 0 || a.tiles.empty())
            continue;
        const float cx = float(a.tiles.front().first) + 0.5f, cy = float(a.tiles.front().second) + 0.5f;
        guests.crowdVoice(dt, 100, [this, cx, cy](float& x, float& y) { return animals.soundPosition(cx, cy, x, y); });
    }
}

} // namespace kx1
