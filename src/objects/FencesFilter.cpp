// Water filters: placing one beside a tank, picking it on screen, its sound, service and sale value, and
// the step in which filters wear, clean their tank's water and run up upkeep.

#include "foundation/ItemCatalog.h"
#include "objects/Fences.h"
#include "worldcore/WorldMap.h"
#include "worldcore/WorldRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kx1 {

// Relaxed order is enough because callers need only distinct numbers, not ordering against other
// memory. The counter is static, so all `Fences` objects draw from one sequence, which starts at
// 1.
uint64_t Fences::newFilterIdentity() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// An empty path stands for `defaultFilterPath`, and a path the table does not hold falls back to
// `defaultFilterType`, so the caller gets a usable type either way.
const Fences::FilterType& Fences::filterType(const std::string& path) const {
    auto found = filterTypes.find(path.empty() ? defaultFilterPath : path);
    return found != filterTypes.end() ? found->second : defaultFilterType;
}

bool Fences::placeFilter(int x, int y, const WorldMap& m) {
    int tank = -1;
    // Any code but 0 refuses the placing, so a spot that has a tank but is blocked (2) fails just
    // like a spot with no tank (1).
    if (filterFits(x, y, m, &tank) != 0)
        return false;
    const Exhibit* e = exhibit(tank);
    if (!e)
        return false;
    const FilterType& type = filterType(defaultFilterPath);
    Filter f;
    f.type = defaultFilterPath;
    f.x = x;
    f.y = y;
    f.tank = tank;
    f.health = float(type.startingHealth);
    f.placedMonth = ledgerMonths;
    f.placedDay = f.servicedDay = gameDay;
    f.monthNumber = 1;
    f.monthCheckTimer = 3;

    // The serial only climbs here and `removeFilter` leaves it alone, so a number is not handed
    // out again after a filter is sold.
    ++filterSerial;
    const ItemCatalog::Item* item = ItemCatalog::instance()->find(defaultFilterPath);
    f.name = (item && !item->name.empty() ? item->name : std::string("Filter")) + " " + std::to_string(filterSerial);

    // The filter faces the tank: the mean of the tank's tile centres is compared with the centre
    // of the footprint, and the longer axis decides. With the filter's centre at (4.5, 4.5) and
    // the tank's at (7.5, 5.5) the differences are 3 and 1, so facingX becomes 1. A tie goes to x.
    double cx = 0, cy = 0;
    for (const auto& [tx, ty] : e->tiles) {
        cx += tx + 0.5;
        cy += ty + 0.5;
    }
    if (!e->tiles.empty()) {
        cx /= double(e->tiles.size());
        cy /= double(e->tiles.size());
    }
    const double fx = x + type.footprintX * 0.5, fy = y + type.footprintY * 0.5;
    if (std::fabs(cx - fx) >= std::fabs(cy - fy))
        f.facingX = cx > fx ? 1.0f : -1.0f;
    else
        f.facingY = cy > fy ? 1.0f : -1.0f;
    filters.push_back(std::move(f));
    return true;
}

int Fences::filterAt(float screenX, float screenY, const WorldRenderer& view, const WorldMap& m) const {
    int best = -1;
    // Squared pixels: a filter must lie less than 30 pixels from the point. Each closer hit lowers
    // the limit, and on equal distance the earlier filter stays.
    float bestDistance = 900;
    for (size_t i = 0; i < filters.size(); ++i) {
        const Filter& f = filters[i];
        const FilterType& type = filterType(f.type);
        const WorldRenderer::Screen s =
            view.worldToScreen(float(f.x) + float(type.footprintX) * 0.5f, float(f.y) + float(type.footprintY) * 0.5f,
                               filterHeight(f, m) + 1);
        const float dx = s.x - screenX, dy = s.y - screenY;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

std::pair<std::string, int> Fences::filterSound(const Filter& filter) const {
    const FilterType& type = filterType(filter.type);
    switch (filterState(filter)) {
    case 0:
        return {type.healthySound, type.healthyAtten};
    case 1:
        return {type.decayedSound, type.decayedAtten};
    // States 2 and 3, a broken filter or a tank without water, are silent.
    default:
        return {std::string(), 0};
    }
}

// Service restores full health even from zero. The decay clock is not reset, so the part of a
// period already worn still counts towards the next lost point.
void Fences::serviceFilter(int index) {
    if (index < 0 || size_t(index) >= filters.size())
        return;
    Filter& f = filters[size_t(index)];
    f.health = float(filterType(f.type).startingHealth);
    f.servicedDay = gameDay;
}

float Fences::filterSellValue(int index) const {
    if (index < 0 || size_t(index) >= filters.size())
        return 0;
    const Filter& f = filters[size_t(index)];
    if (f.health <= 0)
        return 0;
    const FilterType& type = filterType(f.type);
    // A healthy filter sells for 80% of its price, a decayed one for half of that and a broken one
    // for nothing: about 400, 200 and 0 for a price of 500.
    const float value = float(type.price) * 0.8f;
    return f.health <= float(type.decayedHealth) ? value * 0.5f : value;
}

void Fences::removeFilter(int index) {
    if (index < 0 || size_t(index) >= filters.size())
        return;
    // Later filters move down by one, so an index kept from before the removal then means another
    // filter.
    filters.erase(filters.begin() + index);
}

void Fences::updateFilters(float dt) {
    for (Filter& f : filters) {
        const FilterType& type = filterType(f.type);
        f.monthCheckTimer -= dt;
        // Months are compared only about every three seconds, as upkeep totals need no finer
        // timing.
        if (!(f.monthCheckTimer > 0)) {
            f.monthCheckTimer = 3;
            if (f.placedDay > -1e300) {
                const int m = monthsBetween(f.placedDay, gameDay);
                // Months count from 1, and 0 means that no full day has passed or the dates are
                // unusable, so it does not close a month. On a change the running sum becomes last
                // month's and starts again at zero.
                if (m != 0 && m != f.monthNumber) {
                    f.lastMonthUpkeep = f.monthUpkeep;
                    f.monthNumber = m;
                    f.monthUpkeep = 0;
                }
            }
        }

        // A type read with a zero period would never leave these loops: a period is at least one second.
        const float decayTime = std::max(type.decayTime, 1.0f);
        f.decayClock += dt;
        // A long step is caught up in whole periods and the rest is carried over: with a period of
        // 10, a step of 25 costs 2 health and leaves 5 on the clock.
        while (f.decayClock >= decayTime) {
            f.decayClock -= decayTime;
            f.health = std::max(f.health - 1, 0.0f);
        }

        // Wear above goes on regardless, but a broken filter or one at a dry tank stops here, so
        // it neither cleans nor costs upkeep.
        Exhibit* tank = f.tank >= 0 ? exhibit(f.tank) : nullptr;
        if (!(f.health > 0) || !tank || !tank->isTank || !(tank->fillLevel > 0))
            continue;
        const float delay = std::max(type.filterDelay, 1.0f);
        f.cleanClock += dt;
        while (f.cleanClock >= delay) {
            f.cleanClock -= delay;
            // The strict comparison matches `filterState`: health equal to decayedHealth already
            // counts as decayed.
            const int amount = f.health > float(type.decayedHealth) ? type.cleanAmount : type.decayedCleanAmount;
            tank->purity = std::min(tank->purity + float(amount), 100.0f);
            // Upkeep falls due once per cleaning, even when the water is already at 100. The
            // shared sum, the month's and the lifetime's must grow together to agree.
            filterUpkeepDue += type.upkeep;
            f.monthUpkeep += type.upkeep;
            f.totalUpkeep += type.upkeep;
        }
    }
}

} // namespace kx1
