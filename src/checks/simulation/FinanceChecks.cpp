/*
 * Runs a suite of checks on the zoo's money and leaves the results in a report, the log and an
 * exit code. runFinanceChecks builds one suite, calls its groups in a fixed order and ends with
 * finish, which writes the totals and closes the report. The groups here work on local ZooSim
 * objects or on the research tree, stepping time by hand and comparing cash, books and progress
 * with figures worked out beforehand. The economy constants and the research tree are shared with
 * the running game, so the groups that change them hold a guard that puts them back.
 */
#include "checks/simulation/FinanceChecks.h"

#include "foundation/ResourceManager.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kx1 {

std::string financeMoney(double amount) {
    const double whole = std::round(std::clamp(amount, -9.2e18, 9.2e18));
    return std::to_string(static_cast<long long>(whole));
}

// std::to_string prints six decimals, so a tick of 1000 / 120 shows as 8.333333 and fractions stay
// visible in the report.
std::string financeFloating(double value) {
    return std::to_string(value);
}

FinanceChecks::FinanceChecks(World* world, UiGameScreen* screen, ZooSim* zooSim, ResourceManager* resources,
                             const std::string& outDir)
    : world_(world), screen_(screen), zooSim_(zooSim), resources_(resources) {
    report_.open(std::filesystem::path(outDir) / "finance-checks.txt");
}

// Returns ok unchanged, so a caller can stop when a later check depends on this one.
bool FinanceChecks::check(const std::string& text, bool ok) {
    report_.check(text, ok);
    SDL_Log("[Finance] %s %s", ok ? "PASS" : "FAIL", text.c_str());
    return ok;
}

void FinanceChecks::step(ZooSim& sim, double units) {
    sim.update(units);
}

// The totals have to be written before the report is closed. A failed close is logged, since the
// report itself can no longer tell of it.
int FinanceChecks::finish() {
    const int passed = report_.checks() - report_.failures();
    report_.line("");
    report_.line(std::to_string(passed) + "/" + std::to_string(report_.checks()) + " pass");
    SDL_Log("[Finance] %d/%d pass", passed, report_.checks());
    const bool closed = report_.close();
    if (!closed)
        SDL_Log("[Finance] the report finance-checks.txt could not be written in full");
    return report_.exitCode();
}

// Recurring monthly costs are paid a 120th a tick, only while the cash covers the tick; unlimited money leaves
// the cash alone and still books the spending.
void FinanceChecks::marketingAndUnlimitedMoney() {
    constexpr int marketing = 11, construction = 6, gifts = 2;
    // Spending is booked as a negative amount in the newest month, so the sign is turned to give a
    // positive cost. With no month on the books it is 0.
    auto spent = [](const ZooSim& sim, int category) {
        return sim.months.empty() ? 0.0 : -sim.months.back().amounts[category];
    };
    // Only the first value is rounded, so the second must be a whole number for this to match.
    auto near = [](double a, double b) { return std::round(a) == b; };
    {
        ZooSim sim;
        sim.start(250, 50);
        // $12,000 a month is $100 a tick. The cash goes from 250 to 150 to 50, and then 50 no
        // longer covers a tick. The 300 steps of 0.1 make 30 units, ten ticks at 3 units each, so
        // there is ample time to overspend.
        sim.setMonthlyCost(marketing, 0, 12000);
        double lowest = sim.cash;
        for (int i = 0; i < 300; ++i) {
            step(sim, 0.1);
            lowest = std::min(lowest, sim.cash);
        }
        check("marketing pays its ticks while the zoo has them, then stops: $250 leaves $" + financeMoney(sim.cash),
              near(sim.cash, 50));
        check("marketing never takes the cash below zero (lowest $" + financeMoney(lowest) + ")", lowest >= 0);
        check("the two ticks paid are on the books (Marketing $" + financeMoney(spent(sim, marketing)) + ")",
              near(spent(sim, marketing), 200));
    }
    {
        ZooSim sim;
        sim.start(-500, 50);
        sim.setMonthlyCost(marketing, 0, 2000);
        // 60 units are 20 ticks, each of which has to be refused because the cash starts at -500.
        step(sim, 60);
        check("with the cash below zero no marketing's paid ($" + financeMoney(sim.cash) + ")", near(sim.cash, -500));
    }
    {
        ZooSim sim;
        sim.start(100000, 50);
        sim.setMonthlyCost(marketing, 0, 1200);
        // 360 units are a month of 120 ticks at $10 each. The check allows $1 for fractions adding
        // up.
        step(sim, 360);
        check("a month's marketing costs its monthly price ($" + financeMoney(100000 - sim.cash) + " of $1,200)",
              std::fabs(100000 - sim.cash - 1200) <= 1);
        // The refusal is tried first, with one dollar more than the cash. The $1 payment
        // afterwards shows that the same call succeeds when the cash covers it.
        const bool refused = !sim.pay(marketing, 0, sim.cash + 1);
        check("a tick's paid only if it's no more than the cash", refused && sim.pay(marketing, 0, 1));
    }
    {
        ZooSim sim;
        sim.start(1000, 50);
        sim.setMonthlyCost(marketing, 0, 1000);
        // 3 units are exactly one tick, so a single payment of 1000 / 120 is seen, before rounding
        // could hide in a longer sum.
        step(sim, 3);
        check("one tick of $1,000 a month: $" + financeFloating(1000 - sim.cash) +
                  " (a 120th, not rounded to whole dollars)",
              std::fabs(1000 - sim.cash - 8.333333333333334) < 0.000001);
    }
    {
        ZooSim sim;
        sim.start(100, 50);
        // Only earning may move the cash here: 100 stays through the building and the ten
        // marketing ticks, and the gift makes it 150. The books still show 5,000 and 10 * 100 =
        // 1,000.
        sim.unlimitedMoney = true;
        sim.spend(construction, 5000);
        sim.setMonthlyCost(marketing, 0, 12000);
        step(sim, 30);
        sim.earn(gifts, 50);
        check("infinite money: $5,000 built and marketing paid, cash still $" + financeMoney(sim.cash - 50) +
                  " (then $50 given)",
              near(sim.cash, 150));
        check("infinite money: the spending's still on the books (Construction $" +
                  financeMoney(spent(sim, construction)) + ", Marketing $" + financeMoney(spent(sim, marketing)) + ")",
              near(spent(sim, construction), 5000) && near(spent(sim, marketing), 1000));
        check("infinite money: anything can be bought", sim.canAfford(1000000000));
        // With the flag off, the same question is answered from the $150 in cash.
        sim.unlimitedMoney = false;
        check("cheat off: $1,000,000,000 can't be", !sim.canAfford(1000000000));
    }
}

// The economy constants of economy.cfg and a scenario's overrides, the foundation gifts under $1,000 and the
// admission range. The free-form economy is loaded again on every way out.
void FinanceChecks::economyAndDonations() {
    ScopeGuard freeform([this] { ZooSim::loadEconomy(resources_, ""); });
    auto n = [](auto v) { return std::to_string(static_cast<long long>(v)); };
    ZooSim::loadEconomy(resources_, "");
    // A reference to the live constants: after each loadEconomy below, e reads the newly loaded
    // values.
    const Economy& e = economy;
    check("economy.cfg: species available " + n(e.cSpeciesAvailable) + "; members join over " +
              n(e.cMembershipJoinHappiness) + " happy, " + n(e.cMembershipJoinChance) + "%, lapse factor " +
              n(e.cMembershipJoinFactor) + ", give $" + n(e.cEndowmentGiftLow) + "-$" + n(e.cEndowmentGiftHigh),
          e.cSpeciesAvailable == 20 && e.cMembershipJoinHappiness == 80 && e.cMembershipJoinChance == 15 &&
              e.cMembershipJoinFactor == 10 && e.cEndowmentGiftLow == 100 && e.cEndowmentGiftHigh == 300);
    std::string bands = "economy.cfg: admission bands";
    // The bands are whole numbers, which a float holds exactly, so comparing with == is sound. The
    // truncation only shortens the printed text.
    const float wantBands[5] = {49, 29, 19, 9, 0};
    const int wantChances[5] = {3, 5, 25, 30, 40};
    bool same = true;
    for (int i = 0; i < 5; ++i) {
        bands += " " + n(std::trunc(e.cAdultAdmission[i]));
        same = same && e.cAdultAdmission[i] == wantBands[i];
    }
    bands += "; arrival chances";
    for (int i = 0; i < 5; ++i) {
        bands += " " + n(e.cCreateGuestChance[i]);
        same = same && e.cCreateGuestChance[i] == wantChances[i];
    }
    check(bands, same);
    // The base game's cells these chances stand for; nothing of this program to compare them with.
    report_.line("NOTE arrival table cells (0x42456c, 0x42457c, 0x42458c, 0x42452e)");

    ZooSim::loadEconomy(resources_, "");
    ZooSim sim;
    sim.start(500, 50);
    bool none = true;
    // The loop stops at the first gift. The cash of 500 is under the $1,000 limit, so it cannot be
    // the reason that none comes.
    for (int i = 0; i < 1000 && none; ++i) {
        int amount = 0;
        none = sim.endowment(amount) == 0;
    }
    check("freeform's economy: no foundation ever gives (chance " + n(e.cDonationChance) + ")",
          none && std::round(sim.cash) == 500);

    ZooSim::loadEconomy(resources_, "scenario/scn02/scn02.scn");
    check("Tutorial 2's economy over it: chance " + n(e.cDonationChance) + ", $" + n(e.cDonationLow) + "-$" +
              n(e.cDonationHigh) + ", " + n(e.cDonationsAvail) + " of them",
          e.cDonationChance == 100 && e.cDonationLow == 15000 && e.cDonationHigh == 20000 && e.cDonationsAvail == 3);
    std::vector<int> answers;
    bool inRange = true, added = true;
    for (int i = 0; i < 6; ++i) {
        // The cash is set back before each call, because a donation of $15,000 lifts it past the
        // $1,000 limit and would stop the next one.
        sim.setCash(500);
        int amount = 0;
        const int answer = sim.endowment(amount);
        answers.push_back(answer);
        if (answer == 15002) {
            // The upper limit is exclusive: 15000 to 20000 in the economy gives at most 19999. The
            // amount is looked at only when the answer is 15002, the one that means a donation.
            inRange = inRange && amount >= 15000 && amount <= 19999;
            added = added && std::round(sim.cash) == amount + 500.0;
        }
    }
    check("under $1,000: three donations, then 15003 once, then nothing",
          answers == std::vector<int>{15002, 15002, 15002, 15003, 0, 0});
    check("each $15,000-$19,999, added to the cash", inRange && added);
    {
        ZooSim rich;
        rich.start(1000, 50);
        int amount = 0;
        // Exactly $1,000 is tested, the first amount at which no donation is due.
        check("$1,000 or more: none", rich.endowment(amount) == 0);
    }
    // The scenario is optional: without its file this check is left out and not counted as a
    // failure.
    if (resources_ && resources_->exists("scenario/scn34/scn34.scn")) {
        ZooSim::loadEconomy(resources_, "scenario/scn34/scn34.scn");
        const float held = clampAdmissionPrice(22);
        check("a scenario with admission $0-$0: $22 held at $" + financeMoney(held), held == 0);
    }
}

// A research tick asks the zoo for a 120th of the branch's monthly cost and, when paid, adds a 120th of the
// monthly work. The tree is put back as it was on every way out.
void FinanceChecks::researchFunding() {
    Research& research = Research::instance();
    // Whole copies are kept because the steps below change funding levels, progress, category
    // ticks and done marks. The clock is saved too, as it decides when the next tick falls.
    const std::vector<Research::Branch> savedBranches = research.branches;
    const float savedClock = research.tickClock;
    ScopeGuard restore([&] {
        research.branches = savedBranches;
        research.tickClock = savedClock;
    });

    std::vector<double> asked;
    // The returned function holds a reference to the list, so the list must outlive it. It agrees
    // to each payment but records branch 0 alone, so what other branches ask does not disturb the
    // counts.
    auto recordInto = [](std::vector<double>& list) {
        return [&list](int branch, double amount) {
            if (branch == 0)
                list.push_back(amount);
            return true;
        };
    };
    const Research::Pay refuseAsks = [](int, double) { return false; };

    Research::Branch* branch = research.entry(0);
    ResearchProgram* program = branch ? research.current(*branch) : nullptr;
    // The branch may have no current program yet, so one is picked before the suite gives up.
    if (branch && !program) {
        research.pickNext(*branch);
        program = research.current(*branch);
    }
    if (!check("a research program to work on", branch && program))
        return;

    Research::FundingLevel level;
    // The last funding level is used. Its cost and work are copied, and the expected amounts per
    // tick come from them.
    if (!branch->fundingLevels.empty()) {
        branch->fundingLevel = static_cast<int32_t>(branch->fundingLevels.size()) - 1;
        level = branch->fundingLevels.back();
    }
    const float p0 = program->progress;
    // With the clock at 0, advancing by 3 units gives exactly one tick, hence one recorded
    // payment.
    research.tickClock = 0;
    research.advance(3, recordInto(asked));
    check("a paid tick asks a 120th of the month's cost ($" + financeFloating(asked.empty() ? 0 : asked.front()) +
              " of $" + financeFloating(level.cost) + ", " + std::to_string(asked.size()) + " asked)",
          asked.size() == 1 && std::fabs(asked.front() - level.cost / 120.0) < 0.000001);
    const double gain = program->progress - p0;
    check("and the program gains a 120th of the month's work (" + financeFloating(gain) + " of " +
              financeFloating(level.work) + ")",
          std::fabs(gain - level.work / 120.0) < 0.0001);

    const float p1 = program->progress;
    // Refusing the payment must leave the progress untouched, so the two floats can be compared
    // exactly.
    research.advance(3, refuseAsks);
    check("a tick the zoo can't pay for: no progress", program->progress == p1);

    const int c = branch->currentCategory;
    const bool begun = program->progress > 0;
    // A category of -1 or one past the end counts as unchecked, which keeps the index inside the
    // list.
    auto checked = [&](int category) {
        return category >= 0 && static_cast<size_t>(category) < branch->enabled.size() &&
               branch->enabled[static_cast<size_t>(category)];
    };
    auto setChecked = [&](int category, bool on) {
        if (category >= 0 && static_cast<size_t>(category) < branch->enabled.size())
            branch->enabled[static_cast<size_t>(category)] = on;
    };
    // Clearing the tick mark alone must change nothing. The move to another category is left to
    // the next tick.
    setChecked(c, false);
    check("unchecking the category being researched: research stays on it until the tick",
          branch->currentCategory == c && research.current(*branch) == program);

    std::vector<double> second;
    research.tickClock = 0;
    research.advance(3, recordInto(second));
    // The tick that switches is free, so nothing may be recorded. The new category must be a
    // checked one unless no program is left to choose.
    check("the tick pays nothing and moves it to a checked category (" + std::to_string(second.size()) + " asked)",
          second.empty() && branch->currentCategory != c &&
              (!research.current(*branch) || checked(branch->currentCategory)));

    setChecked(c, true);
    research.pickNext(*branch);
    // If the program had made no progress there is nothing to pick up again, and the check passes
    // as it is.
    check("checked again, a program already begun is picked up again", !begun || research.current(*branch) == program);

    for (Research::Category& category : branch->categories)
        for (ResearchProgram& p : category.programs)
            p.done = true;
    // With each program done, -1 clears the present choice so that the ticks have to look for a
    // new one. The 30 units give ten ticks, and none may ask for money for this branch.
    branch->currentCategory = -1;
    branch->currentProgram = -1;
    asked.clear();
    research.advance(30, recordInto(asked));
    check("nothing left to research: nothing paid (" + std::to_string(asked.size()) + " ticks asked)", asked.empty());
}

// The result is the report's exit code. The world, screen and zoo passed in are used by the whole
// suite, while resources may be null.
int runFinanceChecks(World& world, UiGameScreen& screen, ZooSim& zooSim, ResourceManager* resources,
                     const std::string& outDir) {
    FinanceChecks suite(&world, &screen, &zooSim, resources, outDir);
    // The goal hooks are taken before the first group runs, so the suite holds them as they were
    // on entry.
    suite.gameGoalHooks = goals.hooks();
    suite.marketingAndUnlimitedMoney();
    suite.economyAndDonations();
    suite.researchFunding();
    suite.purchases();
    suite.tankWalls();
    suite.bulldozer();
    suite.bulldozerClicks();
    suite.hiringAndPaths();
    suite.goalFiles();
    suite.wagesAndOpeningDay();
    suite.filterDays();
    suite.zooStatus();
    suite.messageHistory();
    return suite.finish();
}

} // namespace kx1
