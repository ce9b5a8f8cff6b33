#pragma once
// The finance check suite: a fixed sequence of checks that the zoo's money rules hold, run on the running zoo
// and on books of its own. Each check writes one "PASS "/"FAIL " line to "finance-checks.txt" in the output
// folder and to the log; the report ends with an empty line and "passed/total pass".

#include "checks/CheckKit.h"

#include <string>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class World;
class ZooSim;

// An amount as whole dollars: rounded to the nearest (halves away from zero), no grouping, "-" when negative.
std::string financeMoney(double amount);
// Six decimals, as std::to_string writes a double.
std::string financeFloating(double value);

class FinanceChecks {
public:
    FinanceChecks(World* world, UiGameScreen* screen, ZooSim* zooSim, ResourceManager* resources,
                  const std::string& outDir);
    virtual ~FinanceChecks() = default;
    FinanceChecks(const FinanceChecks&) = delete;
    FinanceChecks& operator=(const FinanceChecks&) = delete;

    // One verdict: counted, written to the report (flushed) and logged.
    bool check(const std::string& text, bool ok);

    // The sections, in the suite's order.
    void marketingAndUnlimitedMoney();
    void economyAndDonations();
    void researchFunding();

    // Writes the summary to the report and the log and closes it; 0 when every check passed and the report
    // was written in full, else 1.
    int finish();

    int checks() const { return report_.checks(); }
    int failures() const { return report_.failures(); }
    bool reportOpen() const { return report_.isOpen(); }

protected:
    // How a section's own books are stepped; the suite's tests override it to see a fault turn a line to FAIL.
    virtual void step(ZooSim& sim, double units);

private:
    World* world_;
    UiGameScreen* screen_;
    ZooSim* zooSim_;
    ResourceManager* resources_;
    CheckReport report_;
};

// The whole suite on the running zoo: 0 when all checks passed, 1 when one failed or the report could not be
// written.
int runFinanceChecks(World& world, UiGameScreen& screen, ZooSim& zooSim, ResourceManager* resources,
                     const std::string& outDir);

} // namespace kx1
