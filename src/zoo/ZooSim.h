#pragma once
// The zoo's books: cash, the ledger of game months, the rating and the calendar. One program-wide object
// lives in the shell. This first form books money and keeps the ledger; the calendar does not run yet and
// the foundation gifts never come.

#include <string>
#include <vector>

namespace kx1 {

class ResourceManager;

// The tunable numbers of the money model that the shell reads, with their built-in defaults.
struct Economy {
    int cMinAdultAdmissionPrice = 0;
    int cMaxAdultAdmissionPrice = 0;
    int cMembershipJoinFactor = 0;
    int cEndowmentGiftLow = 0;
    int cEndowmentGiftHigh = 0;
    float adviceInterval = 10000.0f; // milliseconds of game time between the periodic checks
};
extern Economy economy;

class ZooSim {
public:
    static constexpr int categoryCount = 11;
    struct Month {
        int month = 0; // 0 to 11
        int year = 0;
        double income[categoryCount] = {};
        double expense[categoryCount] = {};
        double total() const;
    };
    struct Gift {
        int textId = 0; // 15002 a gift was booked, 15003 the gifts are used up, 0 nothing
        double amount = 0;
    };

    // Resets the books for a new game: the cash, the rating and one ledger month.
    void start(double cash, double rating);
    // Advances the calendar by `dt` seconds of game time.
    void update(double dt);
    void earn(int category, double amount);
    // Books an expense whatever the cash; under unlimited money the cash stays untouched.
    void spend(int category, double amount);
    // Books the expense only when the cash covers it or money is unlimited; 0 or less always succeeds.
    bool pay(int category, int unused, double amount);
    Gift endowment();
    // The changed flag, cleared.
    bool takeChanged();
    void loadEconomy(ResourceManager* resources, const std::string& name);

    double cash = 0;
    bool unlimitedMoney = false;
    double rating = 0;
    std::vector<Month> ledger;
    bool changed = false;
    double dayClock = 0; // days of the month with the fraction of the day
    int dayOffset = 0;
    int wholeDays = 0;

private:
    Month& current();
};

} // namespace kx1
