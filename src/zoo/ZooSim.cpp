/*
 * Keeps the zoo's cash, its calendar and a ledger with one entry per month, whose slots hold
 * income as positive and expenses as negative amounts beside some counts and the rating. Bookings
 * go to the last entry, so a month has to exist, as start creates it, before money or time can
 * move. The update method drives the calendar: it advances the day, charges running costs in small
 * ticks and opens the next month when one is full. Bookings and new days raise a flag that
 * takeChanged reads and clears.
 */
#include "zoo/ZooSim.h"

#include "foundation/IniReader.h"
#include "foundation/Settings.h"
#include "zoo/EconomyLoad.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace kx1 {

namespace {

bool leapYear(int calendarYear) {
    return (calendarYear % 4 == 0 && calendarYear % 100 != 0) || calendarYear % 400 == 0;
}

} // namespace

// Adds slots 1 to 11 only, so the counts in slots 0 and 13 stay out of the money.
double ZooSim::Month::total() const {
    double sum = 0;
    for (int i = 1; i <= 11; ++i)
        sum += amounts[i];
    return sum;
}

// Drops the monthly costs along with the old ledger, so they have to be set again afterwards.
void ZooSim::start(double startCash, double startRating) {
    importedMonthLists.clear();
    importedMonthValues.clear();
    months.clear();
    monthlyCosts.clear();
    Month first;
    first.month = 0;
    first.year = 1;
    first.amounts[ratingSlot] = startRating;
    months.push_back(first);
    cash = startCash;
    rating = startRating;
    dayOfMonth = 0;
    dayCount = 0;
    tickClock = 0;
    giftsGiven = 0;
    changed = true;
}

void ZooSim::earn(int category, double amount) {
    if (months.empty() || amount == 0 || category < 0 || category >= categoryCount)
        return;
    months.back().amounts[category] += amount;
    cash += amount;
    changed = true;
}

// Does not ask whether the cash suffices, so the balance can fall below 0. With unlimited money
// the ledger still records the expense while the cash stays put; a negative amount, a refund,
// raises the cash in either case.
void ZooSim::spend(int category, double amount) {
    if (months.empty() || amount == 0 || category < 0 || category >= categoryCount)
        return;
    months.back().amounts[category] -= amount;
    if (!unlimitedMoney || amount < 0)
        cash -= amount;
    changed = true;
}

// All or nothing: on false neither ledger nor cash has changed. An amount of 0 or less succeeds
// without a booking, and the second parameter is not used.
bool ZooSim::pay(int category, int, double amount) {
    if (amount <= 0)
        return true;
    if (months.empty() || category < 0 || category >= categoryCount)
        return false;
    if (!unlimitedMoney && amount > cash)
        return false;
    months.back().amounts[category] -= amount;
    if (!unlimitedMoney)
        cash -= amount;
    changed = true;
    return true;
}

bool ZooSim::canAfford(double amount) const {
    return unlimitedMoney || amount <= 0 || amount <= cash;
}

void ZooSim::tally(int category, int count) {
    if (months.empty() || category < 0 || category >= categoryCount)
        return;
    months.back().amounts[category] += count;
    changed = true;
}

void ZooSim::setMonthStat(int count) {
    if (months.empty())
        return;
    months.back().amounts[13] = count;
    changed = true;
}

// Category and id together identify a cost, so a repeated call replaces the amount instead of
// adding to it. An amount of 0 keeps the entry but charges nothing.
void ZooSim::setMonthlyCost(int category, int id, double monthlyAmount) {
    for (MonthlyCost& cost : monthlyCosts)
        if (cost.category == category && cost.id == id) {
            cost.monthlyAmount = monthlyAmount;
            return;
        }
    monthlyCosts.push_back({category, id, monthlyAmount});
}

void ZooSim::newMonth() {
    if (months.empty())
        return;
    const Month& last = months.back();
    Month next;
    next.month = (last.month + 1) % 12;
    next.year = last.year + (last.month == 11 ? 1 : 0);
    next.amounts[ratingSlot] = rating;
    // The new entry is filled before this call because the push may move the list and leave the
    // reference to the last month dangling.
    months.push_back(next);
    changed = true;
}

// Each tick takes a 120th of the monthly amount, so 600 a month costs 5 a tick. Costs are tried in
// list order, and a smaller one can still be paid after a larger one was skipped. Needs at least
// one month, which update checks.
void ZooSim::chargeTick() {
    for (const MonthlyCost& cost : monthlyCosts) {
        double charge = cost.monthlyAmount / 120.0;
        if (charge <= 0 || cost.category < 0 || cost.category >= categoryCount)
            continue;
        if (!unlimitedMoney && charge > cash)
            continue; // not owed later
        months.back().amounts[cost.category] -= charge;
        if (!unlimitedMoney)
            cash -= charge;
        changed = true;
    }
}

// Cuts the elapsed time at day boundaries so that a long frame still passes through each day and
// month. From day 3.75, half a day more first takes 0.25 to reach day 4, counts that day, then
// goes on to 4.25.
void ZooSim::update(double elapsed) {
    if (months.empty() || !(elapsed > 0) || !std::isfinite(elapsed))
        return;
    double left = elapsed;
    while (left > 1e-9) {
        Month& current = months.back();
        const int length = daysInMonth(current.month, current.year);
        // A restored day outside its month (a damaged save) starts the month again rather than never ending it.
        if (!(dayOfMonth >= 0 && dayOfMonth < length))
            dayOfMonth = 0;
        const double toBoundary = std::floor(dayOfMonth) + 1 - dayOfMonth;
        const double step = std::min(toBoundary, left / dayUnits);
        const double units = step * dayUnits;
        tickClock += units;
        // Runs before the month can change below, so charges up to the boundary belong to the
        // month that is ending.
        while (tickClock >= tickUnits) {
            tickClock -= tickUnits;
            chargeTick();
        }
        current.amounts[ratingSlot] = rating;
        dayOfMonth += step;
        left -= units;
        if (step >= toBoundary - 1e-9) {
            // Removes the rounding error of the added steps; a day left at 3.9999999999 would meet
            // the same boundary again and be counted twice.
            dayOfMonth = std::round(dayOfMonth);
            ++dayCount;
            changed = true;
            if (dayOfMonth >= length) {
                dayOfMonth = 0;
                // Adding a month can invalidate the reference to the current one, which is why
                // each pass of the loop fetches it anew.
                newMonth();
            }
        }
    }
}

int ZooSim::weekday() const {
    return static_cast<int>((static_cast<int64_t>(dayCount) + 1) % 7);
}

// Returns 0 when nothing happens; the amount is set only along with 15002. With 2 gifts available,
// successful rolls return 15002 twice, then 15003 once, then 0.
int ZooSim::endowment(int& amount) {
    const kx1::Economy& e = kx1::economy;
    if (cash >= 1000)
        return 0;
    if (e.cDonationChance <= 0 || std::rand() % 100 >= e.cDonationChance)
        return 0;
    giftsGiven += 1;
    const double avail = static_cast<double>(e.cDonationsAvail);
    if (giftsGiven == avail + 1)
        return 15003;
    if (giftsGiven > avail)
        return 0;
    int64_t gift = e.cDonationLow;
    const int64_t spread = static_cast<int64_t>(e.cDonationHigh) - e.cDonationLow;
    // The upper bound itself is not reached: 100 to 300 gives at most 299. Without a positive
    // spread the gift is the lower bound.
    if (spread > 0)
        gift += std::rand() % spread;
    amount =
        static_cast<int>(std::clamp<int64_t>(gift, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    earn(2, amount);
    return 15002;
}

void ZooSim::setCash(double value) {
    cash = value;
    changed = true;
}

int ZooSim::currentMonth() const {
    return months.empty() ? 0 : months.back().month;
}

int ZooSim::currentYear() const {
    return months.empty() ? 0 : months.back().year;
}

// Whole days since the start plus the fraction of the present day, so the clock runs on across
// month ends.
double ZooSim::dayClock() const {
    return (dayOfMonth - std::floor(dayOfMonth)) + dayCount;
}

bool ZooSim::takeChanged() {
    bool was = changed;
    changed = false;
    return was;
}

int ZooSim::daysInMonth(int month, int year) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The double remainder also brings negative months into range: -1 becomes 11.
    month = ((month % 12) + 12) % 12;
    if (month == 1 && leapYear(2000 + year))
        return 29;
    return lengths[month];
}

int ZooSim::monthsToDays(int n) {
    if (n <= 0)
        return 0;
    // Whole 400-year cycles of the calendar have the same length; the rest is counted month by month.
    constexpr int64_t cycleMonths = 400 * 12;
    constexpr int64_t cycleDays = 146097;
    int64_t days = (n / cycleMonths) * cycleDays;
    const int rest = static_cast<int>(n % cycleMonths);
    // Counts from month 0 of year 1: 14 months are 365 + 31 + 28 = 424 days.
    for (int i = 0; i < rest; ++i)
        days += daysInMonth(i % 12, 1 + i / 12);
    return static_cast<int>(std::min<int64_t>(days, std::numeric_limits<int>::max()));
}

bool ZooSim::confirmSell() {
    return readSettingInt("UI", "confirmSell", 1) != 0;
}

bool ZooSim::sellNeedsConfirm(ResourceManager* resources, const std::string& itemPath) {
    if (!resources || !confirmSell())
        return false;
    std::unique_ptr<IniReader> ini(resources->getIniReader(itemPath));
    if (!ini)
        return false;
    std::string value = trimBlanks(ini->get("Characteristics/Integers", "cNeedsConfirm", "0"));
    return kx1::economyInt(value.c_str()) == 1;
}

std::string ZooSim::groupedNumber(double value) {
    if (std::isnan(value))
        value = 0;
    value = std::trunc(value);
    // Beyond the 64-bit range the amount is written as its largest value rather than wrapping.
    uint64_t magnitude;
    const bool negative = value < 0;
    const double size = std::fabs(value);
    // Converting a value this large to a 64-bit integer would be undefined.
    if (size >= 18446744073709551615.0)
        magnitude = std::numeric_limits<uint64_t>::max();
    else
        magnitude = static_cast<uint64_t>(size);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative && magnitude != 0)
        out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234 gets it before the 2.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string ZooSim::sellText(ResourceManager* resources, const std::string& name, float refund) {
    std::string text = resources ? resources->getString(154) : std::string();
    if (text.size() >= 2) {
        size_t at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, name);
    }
    return text + "$" + groupedNumber(refund);
}

// Replaces the program-wide economy values, which endowment reads.
void ZooSim::loadEconomy(ResourceManager* resources, const std::string& scenarioPath) {
    kx1::economy = kx1::readEconomy(resources, scenarioPath);
}

// A very low day marks one that is not known and has to be worked out. The index counts from 1:
// with three months ending in month 2 of year 1, index 3 gives 2 + 12 + 3 - 3 - 12 = 2 months, or
// day 59, and index 1 gives day 0.
double ZooSim::ledgerMonthDay(double day, int monthIndex) const {
    if (day > -1e299)
        return day;
    const int64_t m = months.empty() ? 0 : months.back().month;
    const int64_t y = months.empty() ? 0 : months.back().year;
    const int64_t number = m + 12 * y + monthIndex - int64_t(months.size()) - 12;
    if (number <= 0)
        return 0;
    return monthsToDays(int(std::min<int64_t>(number, std::numeric_limits<int>::max())));
}

} // namespace kx1
