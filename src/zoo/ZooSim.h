#pragma once
// The zoo's books and calendar: the cash, a ledger with one record per game month, the zoo rating, the date,
// the recurring monthly costs charged in quarter-day ticks, and the foundation gifts that arrive when the
// zoo is nearly broke. One program-wide object lives in the shell; the check suites build their own. It never
// decides prices and never talks to the interface: callers hand it amounts and ledger categories.
//
// Ledger categories: 0 guests admitted (a count), 1 Admissions, 2 Donations, 3 Concessions, 4 Shows, 5 Sales,
// 6 Construction, 7 Animals, 8 Upkeep, 9 Staff, 10 Research, 11 Marketing, 12 the rating, 13 guests in the
// zoo (a count). Income is positive, expenses negative.

#include "foundation/ResourceManager.h"
#include "zoo/Economy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx1 {

class ZooSim {
public:
    static constexpr int categoryCount = 14;
    static constexpr int ratingSlot = 12;
    // Game time units in one day and in one tick; a monthly amount is charged 1/120 per tick.
    static constexpr double dayUnits = 12.0;
    static constexpr double tickUnits = 3.0;

    struct Month {
        int month = 0; // 0 = January ... 11 = December
        int year = 0;  // 1 is the first game year, calendar year 2000 + year
        double amounts[categoryCount] = {};
        // Amounts 1 to 11 added up: the month's net result.
        double total() const;
    };
    struct MonthlyCost {
        int category = 0;
        int id = 0;
        double monthlyAmount = 0;
    };

    ZooSim() = default;

    // A new game: one January of year 1 with the rating, the cash, the calendar and the costs cleared.
    void start(double cash, double rating);
    void earn(int category, double amount);
    // Books an expense; never refuses and may take the cash below zero. Under unlimited money only a
    // refund (a negative amount) reaches the cash.
    void spend(int category, double amount);
    // Books the amount only when the cash covers it or money is unlimited; 0 or less answers true unbooked.
    bool pay(int category, int id, double amount);
    bool canAfford(double amount) const;
    void tally(int category, int count);
    void setMonthStat(int count);
    void setMonthlyCost(int category, int id, double monthlyAmount);
    void newMonth();
    // Advances the calendar by `elapsed` seconds of game time and charges the monthly costs in ticks.
    void update(double elapsed);
    int weekday() const;
    // The foundation-gift roll: 15002 with the gift booked and its amount in `amount`, 15003 once when the
    // gifts are used up, else 0.
    int endowment(int& amount);
    void setCash(double value);
    void setRating(double value) { rating = value; }
    int currentMonth() const;
    int currentYear() const;
    // The running day count with the time of day.
    double dayClock() const;
    bool takeChanged();

    // Saved games: the day number of a ledger month index (a filter's install month) from the newest ledger
    // record; a day above -1e299 is passed through as it is.
    double ledgerMonthDay(double day, int monthIndex) const;

    static int daysInMonth(int month, int year);
    static int monthsToDays(int n);
    static bool confirmSell();
    static bool sellNeedsConfirm(ResourceManager* resources, const std::string& itemPath);
    static std::string sellText(ResourceManager* resources, const std::string& name, float refund);
    // Rebuilds the program-wide economy from the defaults, "economy.cfg" and the scenario's economy file.
    static void loadEconomy(ResourceManager* resources, const std::string& scenarioPath);
    // A whole number of dollars written with "," between groups of three digits and a leading "-" when
    // negative; the value is truncated toward zero and held to the 64-bit range.
    static std::string groupedNumber(double value);

    bool unlimitedMoney = false;
    std::vector<Month> months;
    std::vector<std::vector<int32_t>> importedMonthLists;
    std::vector<int32_t> importedMonthValues;
    double cash = 0;
    double rating = 0;
    double dayOfMonth = 0;
    int32_t dayCount = 0;
    std::vector<MonthlyCost> monthlyCosts;
    double tickClock = 0;
    float giftsGiven = 0;
    bool changed = true;

private:
    void chargeTick();
};

} // namespace kx1
