// The finance checks of days and months: staff wages from the staff types; the whole-day rule of a building's
// months open and of a tank filter's months in operation; the filter's month count taken every 3 seconds,
// moving this month's upkeep to last month's; and that a building's opening day and visitors and a filter's
// built day, service day and months survive a save, in both parts of the combined file. The saves go into the
// run's own scratch folder.

#include "checks/simulation/FinanceChecks.h"
#include "objects/Fences.h"
#include "objects/MonthsOpen.h"
#include "save/SaveGame.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

namespace {

constexpr uint64_t kEpoch2001 = 126227808000000000ull; // 1 January 2001 in 100-ns ticks since 1601
// 86,400 seconds of 10,000,000 ticks each.
constexpr double kTicksPerDay = 864000000000.0;

// Short name for the many check titles that splice in a number. Wider or narrower integers all
// pass through long long.
std::string n(long long value) {
    return std::to_string(value);
}

// Reads four bytes, lowest first, so 07 00 00 00 gives 7. A position outside the bytes gives 0,
// the same as a stored zero, so a caller that must tell the two apart tests the size itself.
uint32_t u32At(const std::vector<uint8_t>& bytes, uint64_t at) {
    // The position is compared with the size first, because the subtraction is unsigned and would
    // wrap to a huge number if `at` lay past the end.
    if (at > bytes.size() || bytes.size() - at < 4)
        return 0;
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Two little-endian halves, the low one first. Each half is bounds-checked on its own, so a value
// cut off in the middle keeps its low half and gets zeros for the high one.
uint64_t u64At(const std::vector<uint8_t>& bytes, uint64_t at) {
    return uint64_t(u32At(bytes, at)) | uint64_t(u32At(bytes, at + 4)) << 32;
}

// Both sides become doubles before the subtraction, so a time before 2001 gives a negative day
// instead of wrapping: 0 ticks is day -146097. At this size a double steps by 16 ticks, far less
// than the millionth of a day the checks allow.
double dayOfTicks(uint64_t ticks) {
    return (double(ticks) - double(kEpoch2001)) / kTicksPerDay;
}

// Decodes the original's part of a saved file; false when it cannot be read or decoded.
bool readOriginal(const std::string& file, ZooReader& reader) {
    std::vector<uint8_t> bytes;
    // The decoder runs only when the file could be read, so `bytes` is never decoded after a
    // failed read.
    return SaveGame::readFile(file, bytes, false) && reader.read({bytes.data(), bytes.size()});
}

} // namespace

// Dereferences the world, the books and the screen without testing them, so all three must be set
// before a check saves. On false the callers take the reason from SaveGame::lastError().
bool FinanceChecks::saveZoo(const std::string& file) {
    return SaveGame::save(file, *world_, *zooSim_, *screen_, "freeform/ff03.scn");
}

// Checks the wages first, then follows one building through placing, saving, decoding and loading.
// Later steps depend on earlier ones through `object`, `saved` and `loaded`, so a failed step
// makes the following checks fail rather than read something that is not there.
void FinanceChecks::wagesAndOpeningDay() {
    World& w = *world_;
    const Staff::Type* keeper = nullptr;
    const Staff::Type* helicopter = nullptr; // by its name; else the last type of the helicopter's kind
    const Staff::Type* helicopterKind = nullptr;
    // The loop runs to the end, so if several types match, the last one wins. The pointers lead
    // into the type list itself and hold only while that list is left alone.
    for (const Staff::Type& t : w.staff.types) {
        if (t.stem == "keeper")
            keeper = &t;
        if (t.stem == "helicopt")
            helicopter = &t;
        if (t.kind == Staff::Helicopter)
            helicopterKind = &t;
    }
    if (!helicopter)
        helicopter = helicopterKind;
    // A missing keeper type shows as $-1, and the leading pointer test makes the check fail before
    // any field is read.
    check("a keeper's wage is its cPurchaseCost ($" + n(keeper ? keeper->monthlyCost : -1) + ")",
          keeper && keeper->monthlyCost == keeper->purchaseCost && keeper->monthlyCost > 0);
    // A game without the recovery team has no helicopter's wage to compare.
    if (helicopter) {
        check("the helicopter's is its cMonthlyCost ($" + n(helicopter->monthlyCost) + ")",
              helicopter->monthlyCost == 2000);
    } else {
        report_.skip("the helicopter's is its cMonthlyCost", "this game has no helicopter staff type");
        SDL_Log("[Finance] SKIP the helicopter's is its cMonthlyCost (this game has no helicopter staff type)");
    }

    auto m = [](double a, double b) { return monthsOpen(a, b); };
    // The expected values are whole days divided by 30 and rounded up, but at least 1: day 30
    // gives 1, day 31 gives 2. 30.99 counts as 30 days and so stays in the first month.
    check("months open: day 0 and day 30 are 1, day 31 is 2, day 60 is 2, day 61 is 3 (" + n(m(0, 0)) + " " +
              n(m(0, 30)) + " " + n(m(0, 31)) + " " + n(m(0, 60)) + " " + n(m(0, 61)) + ")",
          m(0, 0) == 1 && m(0, 30) == 1 && m(0, 31) == 2 && m(0, 60) == 2 && m(0, 61) == 3 && m(0, 30.99) == 1);
    // The fraction must be dropped from the difference, not from each day: 41.4 - 10.5 is 30.9, so
    // 30 days, while cutting both first would give 41 - 10 = 31 and a second month. At 41.6 the
    // difference is 31.1 and the second month is due.
    check("whole days only: opened at 10.5, on 41.4 is 30 days, 1 month (" + n(m(10.5, 41.4)) + ")",
          m(10.5, 41.4) == 1 && m(10.5, 41.6) == 2);

    // The day a newly placed object takes is the objects' clock.
    bool added = false;
    {
        // The inner block keeps the guard's life to this one placing. 45.25 has an exact binary
        // form, which lets the checks below compare it with ==.
        ValueGuard<double> today(w.objects.clock, 45.25);
        added = w.objects.add("scenery/building/bgrstnd.ai", 30.5f, 30.5f, 4);
    }
    // The pointer is taken after the add, since adding may move the list, and the new building is
    // expected at its end. The id is kept because it can still find the building after a load.
    PlacedObjects::Object* object = added && !w.objects.objects.empty() ? &w.objects.objects.back() : nullptr;
    const int id = object ? object->id : -1;
    check("a building put down on day 45.25 opens that day", added && object && object->placedAt == 45.25);

    if (object) {
        // Two different numbers, so that a swap of this month and last month would show.
        object->usersThisMonth = 7;
        object->usersLastMonth = 3;
    }
    w.rebuildIndex();
    ScratchFolder scratch("kx1-finance");
    // Without a scratch folder the name stays empty, and the test below then skips the save.
    const std::string file = scratch.ok() ? scratch.file("opened-day.zoo").string() : std::string();
    const bool saved = object && !file.empty() && saveZoo(file);
    // No day of -1 is expected, so it stands for a building that was not found in the file.
    double day = -1;
    uint32_t lastMonth = 0, thisMonth = 0;
    if (saved) {
        ZooReader reader;
        if (readOriginal(file, reader))
            for (const ZooReader::Entity& e : reader.entities) {
                // Other entities, and those whose placementEnd is 0, are passed over. If several
                // stands match, the values of the last one remain.
                if (e.className != "building" || e.itemName != "bgrstnd" || e.placementEnd == 0)
                    continue;
                // The occupant count comes from the file: the sizes are reckoned in 64 bits, so that no count
                // wraps past the payload's end.
                const uint64_t at = e.placementEnd, size = e.payload.size();
                // The count occupies bytes 16 to 19 after the placement, so 20 bytes must be there
                // before it is read.
                if (size < at + 20)
                    continue;
                const uint64_t count = u32At(e.payload, at + 16);
                // Each counted entry shifts the later fields by 8 bytes. With the placement ending
                // at 100 and a count of 2, `after` is 116: the visitors are at 148 and 152, the
                // day fills 156 to 163, and the payload needs 164 bytes, which is the 48 tested
                // below.
                const uint64_t after = at + 8 * count;
                if (size >= after + 48) {
                    lastMonth = u32At(e.payload, after + 32);
                    thisMonth = u32At(e.payload, after + 36);
                    day = dayOfTicks(u64At(e.payload, after + 40));
                } else {
                    // A payload too short for the fields shows as day -146097, which tells it
                    // apart from the -1 of a building not found. Both fail the check.
                    day = dayOfTicks(0);
                }
            }
    }
    check("saved, the original's part holds it as a FILETIME (day " + financeFloating(day) + ")",
          saved && std::fabs(day - 45.25) < 0.000001);
    check("and its visitors, last month's (+0x194) then this month's (+0x198): " + std::to_string(lastMonth) + ", " +
              std::to_string(thisMonth),
          saved && lastMonth == 3 && thisMonth == 7);
    if (!saved)
        report_.line("SAVE ERROR " + SaveGame::lastError());

    // Spoilt after the save, so that a day of 45.25 seen after the load must have come from the
    // file.
    if (object)
        object->placedAt = 0;
    const bool loaded = saved && SaveGame::load(file, world_, zooSim_, screen_);
    // The building is searched for by id, because the load may have rebuilt the list that `object`
    // pointed into.
    const PlacedObjects::Object* back = nullptr;
    if (loaded)
        for (const PlacedObjects::Object& o : w.objects.objects)
            if (o.id == id)
                back = &o;
    check("loaded, 7 visitors this month and 3 last (" + n(back ? back->usersThisMonth : -1) + ", " +
              n(back ? static_cast<long long>(back->usersLastMonth) : -1) + ")",
          loaded && back && back->usersThisMonth == 7 && back->usersLastMonth == 3);
    check("loaded, it opened on day 45.25 still (" + financeFloating(back ? back->placedAt : -1) + ")",
          back && back->placedAt == 45.25);
    if (saved && !loaded)
        report_.line("LOAD ERROR " + SaveGame::lastError());
}

// Takes one filter through a month change and a service, then saves it, spoils it in memory and
// loads it back. It leaves the filter with three distinct values, built 100, serviced 140.5 and 2
// months, so that mixed-up fields would be noticed.
void FinanceChecks::filterDays() {
    World& w = *world_;
    Fences& f = w.fences;
    auto b = [](double a, double c) { return monthsBetween(a, c); };
    // Unlike a building's months open, this count has no lowest value of 1: it is 0 on the day
    // itself and then whole days divided by 30, rounded up.
    check("filter months: day 0 is 0, days 1 and 30 are 1, day 31 is 2 (" + n(b(0, 0)) + " " + n(b(0, 1)) + " " +
              n(b(0, 30)) + " " + n(b(0, 31)) + ")",
          b(0, 0) == 0 && b(0, 1) == 1 && b(0, 30) == 1 && b(0, 30.9) == 1 && b(0, 31) == 2 && b(0, 61) == 3);

    int index = -1;
    {
        ValueGuard<double> today(f.gameDay, 100);
        ValueGuard<std::string> type(f.defaultFilterPath, "scenery/other/filter1.ai");
        // Tries 11 rows of 12 tiles and stops both loops at the first tile where filterFits
        // answers 0 and the placing succeeds. The new filter is taken to be the last in the list.
        for (int y = 27; y <= 37 && index < 0; ++y)
            for (int x = 40; x <= 51 && index < 0; ++x)
                if (f.filterFits(x, y, w.map, nullptr) == 0 && f.placeFilter(x, y, w.map))
                    index = int(f.filters.size()) - 1;
        Fences::Filter* filter = index >= 0 ? &f.filters[size_t(index)] : nullptr;
        check("a filter put down on day 100: built and serviced that day, 1 month in operation",
              filter && filter->placedDay == 100 && filter->servicedDay == 100 && filter->monthNumber == 1);
        if (filter) {
            filter->cleanClock = 0;
            filter->monthUpkeep = 40;
            filter->lastMonthUpkeep = 0;
            // 130.9 - 100 is 30 whole days, still month 1. The 3.1 seconds pass the three-second
            // interval, so the count is really taken and has to leave the 40 in place.
            f.gameDay = 130.9;
            f.update(3.1f);
            // The pointer is fetched again by index after each call that may change the filters,
            // in case the list has moved.
            filter = &f.filters[size_t(index)];
            check("day 130.9 (30 whole days): still 1 month, its upkeep where it was ($" +
                      financeMoney(filter->monthUpkeep) + ")",
                  filter->monthNumber == 1 && filter->monthUpkeep == 40);
            filter->cleanClock = 0;
            // 31 whole days now make a second month due, but only about a second has passed since
            // the last count, so the number must still be 1.
            f.gameDay = 131;
            f.update(1.0f);
            filter = &f.filters[size_t(index)];
            check("day 131 a second later: not counted yet (every 3 s)", filter->monthNumber == 1);
            filter->cleanClock = 0;
            // Together with the second before, this is past three seconds, so the count is taken:
            // the month becomes 2, the 40 moves to last month and this month starts again at 0.
            f.update(3.0f);
            filter = &f.filters[size_t(index)];
            check("3 s on: 2 months, this month's $" + financeMoney(filter->lastMonthUpkeep) +
                      " now last month's, this month's $" + financeMoney(filter->monthUpkeep),
                  filter->monthNumber == 2 && filter->lastMonthUpkeep == 40 && filter->monthUpkeep == 0);
            f.gameDay = 140.5;
            f.serviceFilter(index);
            filter = &f.filters[size_t(index)];
            check("serviced on day 140.5: its last service that day (" + financeFloating(filter->servicedDay) + ")",
                  filter->servicedDay == 140.5);
        }
    }

    w.rebuildIndex();
    ScratchFolder scratch("kx1-finance");
    const std::string file = scratch.ok() ? scratch.file("filter-days.zoo").string() : std::string();
    const bool saved = index >= 0 && !file.empty() && saveZoo(file);
    double built = -1, serviced = -1;
    uint32_t months = 0;
    if (saved) {
        ZooReader reader;
        // The last filter in the file wins, which matches the load check below, where the filter
        // is looked for at the end of the list.
        if (readOriginal(file, reader))
            for (const ZooReader::Entity& e : reader.entities)
                if (e.className == "filter") {
                    built = dayOfTicks(e.filterPairA);
                    serviced = dayOfTicks(e.filterPairB);
                    months = uint32_t(e.filterTail);
                }
    }
    check("saved, the original's part holds built day " + financeFloating(built) + ", serviced " +
              financeFloating(serviced) + ", " + std::to_string(months) + " months in operation",
          saved && std::fabs(built - 100) < 0.000001 && std::fabs(serviced - 140.5) < 0.000001 && months == 2);

    // Wrong values in all three fields, so that the loaded ones cannot be leftovers in memory.
    if (index >= 0 && size_t(index) < f.filters.size()) {
        Fences::Filter& spoilt = f.filters[size_t(index)];
        spoilt.servicedDay = 0;
        spoilt.placedDay = 0;
        spoilt.monthNumber = 9;
    }
    const bool loaded = saved && SaveGame::load(file, world_, zooSim_, screen_);
    const Fences::Filter* last = loaded && !w.fences.filters.empty() ? &w.fences.filters.back() : nullptr;
    const std::string shown = last ? financeFloating(last->placedDay) + ", " + financeFloating(last->servicedDay) +
                                         ", " + n(last->monthNumber)
                                   : std::string("none");
    // The comparison is exact here, while the decoded FILETIME above is given a millionth of a
    // day.
    check("loaded, built day 100, serviced 140.5 and 2 months still (" + shown + ")",
          loaded && last && last->placedDay == 100 && last->servicedDay == 140.5 && last->monthNumber == 2);
    if (saved && !loaded)
        report_.line("LOAD ERROR " + SaveGame::lastError());
}

} // namespace kx1
