// The export's game state: the date from the calendar, the finance tables from the ledger, the research
// records and the running scenario's goal states.

#include "save/SaveExport.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

namespace kx1 {

namespace SaveGame {

namespace {

// Years kept in each category's history, one slot a year, reused in a circle.
constexpr int kRing = 20;
constexpr size_t kNet = 14;
constexpr size_t kGuestCount = 25;

// The base game's money categories that each ledger line sums, the first taking what the line changes;
// lines 0 to 5 are income, 6 to 11 expenses.
const std::vector<size_t> kLineCategories[12] = {{4}, {5}, {8, 20},    {6, 7},       {30}, {9, 10},
                                                 {3}, {2}, {0, 1, 28}, {11, 12, 13}, {19}, {29}};

// A remainder in 0 to n - 1, whatever the sign of the value.
int64_t wrap(int64_t value, int64_t n) {
    return ((value % n) + n) % n;
}

// The tables hold floats as raw 32-bit patterns, so they must be converted before any arithmetic;
// infinities and NaN read as 0.
double valueOf(int32_t bits) {
    const float f = std::bit_cast<float>(bits);
    return std::isfinite(f) ? double(f) : 0.0;
}

void add(int32_t& bits, double amount) {
    bits = std::bit_cast<int32_t>(float(double(std::bit_cast<float>(bits)) + amount));
}

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The ledger's last month as (year counted from 2000, month 0 to 11); without a ledger the calendar's own month,
// found by walking its day count from the first day of year 1.
std::pair<int, int> lastMonth(const ZooSim& sim) {
    if (!sim.months.empty())
        return {sim.months.back().year, std::clamp(sim.months.back().month, 0, 11)};
    int year = 1, month = 0;
    int64_t days = std::max<int64_t>(sim.dayCount, 0);
    // With a 31-day first month, a day count of 40 leaves 9 days and gives year 1, month 1. The
    // year limit ends the walk for huge counts.
    while (year < 9999 && days >= ZooSim::daysInMonth(month, year)) {
        days -= ZooSim::daysInMonth(month, year);
        if (++month == 12) {
            month = 0;
            ++year;
        }
    }
    return {year, month};
}

} // namespace

// Turns the zero-based, fractional day of the month into calendar fields: 14.75 becomes day 15 at
// 18:00:00. It has to run before anything that counts ages back through agoTicks, which subtracts
// from the ticks set here.
void exportDate(Export& ex) {
    const ZooSim& sim = ex.sim;
    const auto [ledgerYear, month] = lastMonth(sim);
    ExportDate& d = ex.date;
    d.year = std::clamp(2000 + ledgerYear, 1601, 9999);
    d.month = month + 1;
    const double dayValue = std::isfinite(sim.dayOfMonth) && sim.dayOfMonth > 0 ? sim.dayOfMonth : 0.0;
    const double whole = std::floor(dayValue);
    const int days = ZooSim::daysInMonth(month, d.year - 2000);
    // A day past the month's end is held to the last day, while the time of day is still taken
    // from the fraction.
    d.day = int(std::min(whole, double(days - 1))) + 1;
    // The fraction's seconds; a time that the import wrote as whole seconds comes back as those seconds.
    const int seconds = int(std::clamp(std::floor((dayValue - whole) * 86400.0 + 1e-6), 0.0, 86399.0));
    d.hour = seconds / 3600;
    d.minute = seconds / 60 % 60;
    d.second = seconds % 60;
    d.weekday = int(wrap(sim.weekday(), 7));
    // One second is 10,000,000 ticks. The year's lower limit of 1601 keeps the day count from
    // going negative before the unsigned cast.
    d.ticks = uint64_t(daysSince1601(d.year, d.month, d.day)) * kTicksPerDay + uint64_t(seconds) * 10000000ull;
    ex.model.date = {int16_t(d.year), int16_t(d.month),  int16_t(d.weekday), int16_t(d.day),
                     int16_t(d.hour), int16_t(d.minute), int16_t(d.second),  0};
}

// Starts from the world archive's tables, clears the slots that time has passed over, then brings
// in each ledger month. Months already in those tables add only their difference, so they are not
// counted twice.
bool exportBooks(Export& ex) {
    ZooReader& m = ex.model;
    const ZooReader& own = ex.world.reader;
    const bool exact = ex.worldExact;
    const size_t rows = m.booksMonths.size();
    if (rows < 15 || m.booksTable.size() != rows || m.booksTotals.size() != rows ||
        std::any_of(m.booksTable.begin(), m.booksTable.end(), [](const auto& ring) { return ring.size() != kRing; }))
        return ex.fail("The original finance layout cannot represent these books.");

    // The world archive's tables as far as they fit, or empty books.
    for (size_t r = 0; r < rows; ++r) {
        // The model may be the template while the world's archive is still exact, so the two can
        // differ in row count; rows that only the model has start at zero.
        m.booksMonths[r] = exact && r < own.booksMonths.size() ? own.booksMonths[r] : std::array<int32_t, 12>{};
        for (size_t i = 0; i < size_t(kRing); ++i)
            m.booksTable[r][i] =
                exact && r < own.booksTable.size() && i < own.booksTable[r].size() ? own.booksTable[r][i] : 0;
        m.booksTotals[r] = exact && r < own.booksTotals.size() ? own.booksTotals[r] : 0;
    }
    // The slot of the base year; the other years are placed relative to it.
    const int64_t ring = exact ? own.booksHeaderB : 0;
    // Copied before the clearing below, because the differences are measured against the base's
    // untouched months.
    const std::vector<std::array<int32_t, 12>> start = m.booksMonths;

    // Month indices: b counts the base month from 2000 (as the base game dates its books), c and the ledger's
    // months count from 2001, so the base month's own index is b - 12.
    int64_t baseYear = 2001, baseMonth = 1;
    if (exact) {
        baseYear = own.date[0] <= 2000 ? 2001 : std::min<int64_t>(own.date[0], 11999);
        baseMonth = std::clamp<int64_t>(own.date[1], 1, 12);
    }
    // March 2003 gives b = 2 + 36 = 38, while the same month in the ledger's count is 26.
    const int64_t b = (baseMonth - 1) + 12 * (baseYear - 2000);
    const auto [lastYear, lastMonthIndex] = lastMonth(ex.sim);
    const int64_t c = lastMonthIndex + 12 * int64_t(lastYear) - 12;
    const int64_t currentYear = 2000 + int64_t(lastYear);

    // With the base year 2003 in slot 18, 2006 falls on 21, which wraps to slot 1.
    auto ringSlot = [&](int64_t year) { return size_t(wrap(ring + year - baseYear, kRing)); };
    // After twenty years or more every slot is out of date; otherwise only the years since the
    // base are cleared, as their slots still hold years twenty earlier.
    if (currentYear - baseYear >= kRing) {
        for (auto& history : m.booksTable)
            std::fill(history.begin(), history.end(), 0);
    } else {
        for (int64_t year = baseYear + 1; year <= currentYear; ++year)
            for (auto& history : m.booksTable)
                history[ringSlot(year)] = 0;
    }
    // In the ledger's count, b - 11 is the month after the base month. From March 2003 to June
    // 2003 this runs 27 to 29 and clears April to June; a gap of a year or more clears all twelve.
    for (int64_t month = b - 11; month <= std::min(b, c); ++month)
        for (auto& row : m.booksMonths)
            row[size_t(wrap(month, 12))] = 0;

    auto groupSum = [&](const std::vector<std::array<int32_t, 12>>& table, const std::vector<size_t>& group,
                        size_t slot) {
        double sum = 0;
        for (size_t category : group)
            if (category < rows)
                sum += valueOf(table[category][slot]);
        return sum;
    };
    for (const ZooSim::Month& record : ex.sim.months) {
        const int64_t index = int64_t(record.month) + 12 * int64_t(record.year) - 12;
        const size_t slot = size_t(wrap(record.month, 12));
        const int64_t year = 2000 + int64_t(record.year);
        const bool recent = index > c - 12 && index <= c;
        for (size_t line = 0; line < 12; ++line) {
            const std::vector<size_t>& group = kLineCategories[line];
            const size_t first = group.front();
            if (first >= rows)
                continue;
            // Expenses change sign on the way into their category and back again for the net row:
            // -200 in the ledger adds 200 to the category and -200 to the net.
            const double sign = line < 6 ? 1.0 : -1.0;
            const double value = std::isfinite(record.amounts[line]) ? record.amounts[line] : 0.0;
            const double amount = sign * value;
            // The twelve months ending with the base month, the ones the copied month table
            // covers.
            const bool inBase = exact && index > b - 24 && index <= b - 12;
            const double difference = amount - (inBase ? groupSum(start, group, slot) : 0.0);
            const bool net = line != 0 && kNet < rows;
            if (recent) {
                // Brings the whole group to the ledger's amount by changing its first category
                // alone. If categories 8 and 20 hold 30 and 10 and the ledger says 55, category 8
                // gains 15 and 20 keeps its 10.
                add(m.booksMonths[first][slot], amount - groupSum(m.booksMonths, group, slot));
                if (net)
                    add(m.booksMonths[kNet][slot], sign * difference);
            }
            // An older year would land in a newer year's slot, so it counts in the totals only.
            if (year > currentYear - kRing && year <= currentYear) {
                add(m.booksTable[first][ringSlot(year)], difference);
                if (net)
                    add(m.booksTable[kNet][ringSlot(year)], sign * difference);
            }
            add(m.booksTotals[first], difference);
            if (net)
                add(m.booksTotals[kNet], sign * difference);
        }
        if (recent && rows > kGuestCount)
            m.booksMonths[kGuestCount][slot] =
                std::bit_cast<int32_t>(std::isfinite(record.amounts[13]) ? float(record.amounts[13]) : 0.0f);
    }
    // The month is stored from 1, and the slot is that of the current year, the pairing with the
    // archive's date that this function reads from its base.
    m.booksHeaderA = lastMonthIndex + 1;
    m.booksHeaderB = int32_t(wrap(currentYear + ring - baseYear, kRing));
    return true;
}

void exportResearchAndGoals(Export& ex) {
    ZooReader& m = ex.model;
    // Replaces the value of the record with this kind and id or appends a new one, so base records
    // the engine does not know stay as they were.
    auto put = [&](int32_t kind, int32_t id, int32_t value) {
        for (ZooReader::ResearchRecord& r : m.research)
            if (r.kind == kind && r.id == id) {
                r.value = value;
                return;
            }
        m.research.push_back({kind, id, value});
    };
    const Research& research = Research::instance();
    for (const Research::Branch& branch : research.branches)
        put(0, branch.id, branch.fundingLevel);
    // A category without an enabled flag counts as enabled.
    for (const Research::Branch& branch : research.branches)
        for (size_t i = 0; i < branch.categories.size(); ++i)
            put(1, branch.categories[i].id, i >= branch.enabled.size() || branch.enabled[i] ? 1 : 0);
    // Progress is stored as its bit pattern, not as a rounded number.
    for (const Research::Branch& branch : research.branches)
        for (const Research::Category& category : branch.categories)
            for (const ResearchProgram& program : category.programs)
                put(2, program.id, std::bit_cast<int32_t>(program.progress));

    Goals* goals = activeGoals;
    // Without a usable running scenario the base archive's scenario name and values stay in place.
    if (!goals || goals->loadFailed || goals->scenarioFile().empty())
        return;
    std::vector<int32_t> previous;
    // Earlier values are passed on only when they belong to the same scenario file, compared
    // without regard to case.
    if (lower(goals->scenarioFile()) == lower(m.scenarioName))
        previous = m.scenarioValues;
    std::vector<int32_t> states = goals->originalStates(previous, m.version);
    if (states.empty())
        return;
    m.scenarioName = goals->scenarioFile();
    m.scenarioValues = std::move(states);
    m.scenarioChanged = true;
}

} // namespace SaveGame

} // namespace kx1
