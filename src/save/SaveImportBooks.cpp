// The calendar, the books and the research of a base-game saved zoo.

#include "gamescreen/UiGameScreen.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kx1 {

namespace SaveGame {

namespace {

// Reinterprets the archive's raw 32 bits as a float; a plain conversion would turn the bit pattern
// itself into a huge number.
float floatOf(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The base game's money categories that each ledger line sums; lines 0 to 5 add them, 6 to 11 subtract.
const std::vector<int> ledgerSources[12] = {{4}, {5}, {8, 20},    {6, 7},       {30}, {9, 10},
                                            {3}, {2}, {0, 1, 28}, {11, 12, 13}, {19}, {29}};

} // namespace

// Rebuilds the ledger months first, then the day counters, all from one clamped date. An inexact
// archive returns before anything in the sim is touched.
void importCalendar(World& world, ZooSim& sim) {
    const ZooReader& model = world.reader;
    if (!model.exact)
        return;
    const int savedYear = model.date[0], savedMonth = model.date[1], savedDay = model.date[3];
    const int m = std::clamp(savedMonth - 1, 0, 11);
    // Saved years map to game years starting at 1, so 2001 becomes 1 and 2005 becomes 5; the
    // limits keep the result within 1 to 9999.
    const int y = savedYear <= 2000 ? 1 : savedYear >= 12000 ? 9999 : savedYear - 2000;

    sim.months.clear();
    sim.importedMonthLists = model.booksTable;
    sim.importedMonthValues = model.booksTotals;

    // Months are numbered 12 * year + month, so year 1 January is 12 and nothing earlier may be
    // listed. May of year 1 gives newest 16 and k 5, so indexes 12 to 16; from December of year 1
    // on, the full twelve months are listed.
    const int newest = 12 * y + m;
    const int k = std::min(12, newest - 11);
    const std::vector<std::array<int32_t, 12>>& rows = model.booksMonths;
    for (int index = newest - (k - 1); index <= newest; ++index) {
        ZooSim::Month record;
        record.month = index % 12;
        record.year = index / 12;
        for (int line = 0; line < 12; ++line)
            for (int category : ledgerSources[line]) {
                // An archive with fewer category rows just contributes nothing for the absent
                // ones.
                if (size_t(category) >= rows.size())
                    continue;
                // Rows are indexed by calendar month, not by age. At most twelve consecutive
                // months are read, so no slot is used twice.
                const float v = floatOf(rows[size_t(category)][size_t(record.month)]);
                if (std::isfinite(v))
                    record.amounts[line] += line < 6 ? double(v) : -double(v);
            }
        // Every rebuilt month gets the current rating.
        record.amounts[12] = sim.rating;
        if (rows.size() > 25) {
            const float v = floatOf(rows[25][size_t(record.month)]);
            if (std::isfinite(v))
                record.amounts[13] = double(v);
        }
        sim.months.push_back(record);
    }

    const int days = ZooSim::daysInMonth(m, y);
    // The saved day counts from 1 and the index from 0. A day past the month's end falls on the
    // last day: 31 in a 30-day month gives 29.
    const int dayIndex = savedDay <= 0 ? 0 : std::min(savedDay - 1, days - 1);
    // The time of day stays a fraction of the day, whatever the archive's clock says.
    const int hour = std::clamp<int>(model.date[4], 0, 23), minute = std::clamp<int>(model.date[5], 0, 59),
              second = std::clamp<int>(model.date[6], 0, 59);
    sim.dayOfMonth = dayIndex + double(hour * 3600 + minute * 60 + second) / 86400.0;
    // Whole days from the start of year 1 up to the saved date, summed with the same month lengths
    // that limited dayIndex.
    int64_t count = 0;
    for (int year = 1; year < y; ++year)
        for (int month = 0; month < 12; ++month)
            count += ZooSim::daysInMonth(month, year);
    for (int month = 0; month < m; ++month)
        count += ZooSim::daysInMonth(month, y);
    sim.dayCount = int32_t(count + dayIndex);
    sim.changed = true;
}

// Clears the old progress, applies each record to the branches by its kind and id, and only then
// picks the next programs and hands on the locks.
void importResearch(World& world, UiGameScreen* screen) {
    const ZooReader& model = world.reader;
    if (!model.exact)
        return;
    Research& research = Research::instance();
    research.resetProgress();
    for (const ZooReader::ResearchRecord& record : model.research)
        for (Research::Branch& branch : research.branches) {
            if (record.kind == 0 && record.id == branch.id) {
                const int levels = int(branch.fundingLevels.size());
                // Keeps the level a valid index: with 4 levels a saved 9 becomes 3.
                branch.fundingLevel = levels == 0 ? 0 : std::clamp(record.value, 0, levels - 1);
            } else if (record.kind == 1) {
                for (size_t c = 0; c < branch.categories.size() && c < branch.enabled.size(); ++c)
                    if (branch.categories[c].id == record.id)
                        branch.enabled[c] = record.value != 0;
            } else if (record.kind == 2) {
                const float progress = floatOf(record.value);
                if (!std::isfinite(progress) || progress < 0)
                    continue;
                for (Research::Category& category : branch.categories)
                    for (ResearchProgram& program : category.programs)
                        if (program.id == record.id) {
                            program.progress = progress;
                            // Completion is derived from the progress: a cost of 500 is done at
                            // 500, not at 499.
                            program.done = progress >= program.cost;
                        }
            }
        }
    // Waits until all records are applied, so the pick doesn't run on half-restored progress.
    for (Research::Branch& branch : research.branches)
        research.pickNext(branch);

    // Sorted and without duplicates, so the goals and the screen receive the same set of ids;
    // either may be null and is then skipped.
    std::vector<int32_t> locked(model.awards.begin(), model.awards.end());
    std::sort(locked.begin(), locked.end());
    locked.erase(std::unique(locked.begin(), locked.end()), locked.end());
    if (activeGoals)
        activeGoals->lockedElements = locked;
    if (screen) {
        const int entries = int(screen->admissionEntries.size());
        screen->admissionEntry = entries == 0 ? 0 : std::clamp(int32_t(model.marketing), 0, entries - 1);
        screen->lockedElements = std::set<int>(locked.begin(), locked.end());
        screen->lockedElementCursor = -1;
    }
}

} // namespace SaveGame

} // namespace kx1
