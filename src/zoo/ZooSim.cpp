#include "zoo/ZooSim.h"

namespace kx1 {

Economy economy;

double ZooSim::Month::total() const {
    double sum = 0;
    for (int i = 0; i < categoryCount; ++i)
        sum += income[i] - expense[i];
    return sum;
}

ZooSim::Month& ZooSim::current() {
    if (ledger.empty())
        ledger.emplace_back();
    return ledger.back();
}

void ZooSim::start(double startCash, double startRating) {
    cash = startCash;
    rating = startRating;
    ledger.assign(1, Month{});
    dayClock = 0;
    dayOffset = 0;
    wholeDays = 0;
    changed = true;
}

void ZooSim::update(double) {}

void ZooSim::earn(int category, double amount) {
    if (category >= 0 && category < categoryCount)
        current().income[category] += amount;
    cash += amount;
    changed = true;
}

void ZooSim::spend(int category, double amount) {
    if (category >= 0 && category < categoryCount)
        current().expense[category] += amount;
    if (!unlimitedMoney)
        cash -= amount;
    changed = true;
}

bool ZooSim::pay(int category, int, double amount) {
    if (amount <= 0)
        return true;
    if (!unlimitedMoney && cash < amount)
        return false;
    spend(category, amount);
    return true;
}

ZooSim::Gift ZooSim::endowment() {
    return {};
}

bool ZooSim::takeChanged() {
    bool was = changed;
    changed = false;
    return was;
}

void ZooSim::loadEconomy(ResourceManager*, const std::string&) {
    economy = Economy{};
}

} // namespace kx1
