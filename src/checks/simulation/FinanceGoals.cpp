// The finance checks of the scenario goals, without playing: every rule of three freeform goal files is one
// the simulation measures; the shark award pays its award and its money once, when all four sharks are there;
// a freeform file's goals never end the game; and a scenario's time limit decides it only once it has passed.

#include "checks/simulation/FinanceChecks.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

namespace {

std::string n(long long value) {
    return std::to_string(value);
}

// The last node of the tree with that section name, depth first in reading order.
const Goals::Node* lastNamed(const std::vector<Goals::Node>& nodes, const std::string& name) {
    // A node is compared before its children are searched, and a later match replaces an earlier
    // one, so when a node and its child share the name the child is answered. Null means that no
    // node bears it.
    const Goals::Node* found = nullptr;
    for (const Goals::Node& node : nodes) {
        if (node.section == name)
            found = &node;
        if (const Goals::Node* inner = lastNamed(node.children, name))
            found = inner;
    }
    return found;
}

} // namespace

// Rule 99 and rule 7/2 are answered before the met names are looked at, so allMet can't change
// them. Other goals land on their value or one beside it: with value 10, type 1 gives 9 when met
// and 10 when not, type 5 gives 11 and 9.
int financeMeasureGoal(const Goals::Goal& goal, const FinanceGoalState& state) {
    if (goal.rulea == 99)
        return goal.arga;
    if (goal.rulea == 7 && goal.ruleb == 2)
        return state.months;
    const bool met = state.allMet || state.met.count(goal.section) != 0;
    if (met) {
        if (goal.type == 1 || goal.type == 3 || goal.type == 7)
            return goal.value - 1;
        return goal.type == 5 ? goal.value + 1 : goal.value;
    }
    return goal.type == 1 || goal.type == 7 ? goal.value : goal.value - 1;
}

void FinanceChecks::goalFiles() {
    // Without the game's hook nobody can be asked which rules are measured, which counts as one
    // failed check. The shark and scenario checks below still run, since they bring hooks of their
    // own.
    if (!gameGoalHooks.goalSupported) {
        check("the game's goal hooks were handed to the checks", false);
    } else {
        for (const char* file : {"freeform/awards.scn", "freeform/donation.scn", "freeform/unlock.scn"}) {
            Goals set;
            set.load(resources_, file, false);
            // A set, so that several goals sharing one unmeasured rule name it once in the report
            // line.
            std::set<std::string> unmeasured;
            for (const Goals::Goal& g : set.goalList)
                if (!gameGoalHooks.goalSupported(g))
                    unmeasured.insert(n(g.rulea) + "/" + n(g.ruleb));
            std::string text = std::string(file) + ": " + n(static_cast<long long>(set.goalList.size())) +
                               " goals, every rule measured";
            if (!unmeasured.empty()) {
                text += " - not:";
                for (const std::string& rule : unmeasured)
                    text += " " + rule;
            }
            // An empty goal list fails as well; otherwise a file that yielded no goals would pass
            // with nothing unmeasured.
            check(text, !set.goalList.empty() && unmeasured.empty());
        }
    }

    // The suite's own hooks: goal values from the state below, and the awards, money and outcome recorded.
    auto state = std::make_shared<FinanceGoalState>();
    auto awards = std::make_shared<std::vector<int>>();
    auto cash = std::make_shared<int>(0);
    auto reported = std::make_shared<int>(0);
    Goals::Hooks hooks;
    // The hooks capture shared pointers by value, so the copies handed to both Goals objects below
    // work on the same state, awards, cash and outcome.
    hooks.goalValue = [state](const Goals::Goal& g) { return financeMeasureGoal(g, *state); };
    hooks.goalsChanged = [awards](int id) { awards->push_back(id); };
    // Amounts are added up, not overwritten, so a second payment of 10000 would show as 20000.
    hooks.cash = [cash](int amount, int) { *cash += amount; };
    hooks.monthsElapsed = [state] { return state->months; };
    hooks.scenarioOver = [reported](int result) { *reported = result; };
    auto has19 = [&] { return std::find(awards->begin(), awards->end(), 19) != awards->end(); };

    {
        Goals sharks;
        sharks.setHooks(Goals::Hooks(hooks));
        sharks.load(resources_, "freeform/unlock02.scn", false);
        const Goals::Node* award = lastNamed(sharks.nodes(), "shark_conservation");
        // Null when the award is missing or has no children; the check tests it before looking
        // inside.
        const Goals::Node* first = award && !award->children.empty() ? &award->children.front() : nullptr;
        check("Tidewell's shark award: in order (rtype 2) of 4, its first all of 4 sharks (rtype 1)",
              award && award->kind == 2 && award->optional && award->children.size() == 4 && first &&
                  first->kind == 1 && first->children.size() == 4);
        state->met = {"HHEAD", "GWHITE", "TIGERSH"};
        // MAKO is still missing here, so this pass must neither record award 19 nor pay anything.
        sharks.check();
        const bool none = !has19() && *cash == 0;
        state->met.insert("MAKO");
        sharks.check();
        const bool paid = has19() && *cash == 10000;
        // A further pass with nothing changed: if the award paid again, the cash would no longer
        // be 10000 in the next check.
        sharks.check();
        check("three sharks of four: no award; all four: award 19 and $10,000 (the children after the rule wait for "
              "it)",
              none && paid);
        check("and only once ($" + n(*cash) + ")", *cash == 10000);
        check("a free-form file's goals never end it (outcome " + n(sharks.result) + ")",
              sharks.result == 0 && *reported == 0);
    }

    Goals scenario;
    scenario.setHooks(Goals::Hooks(hooks));
    // The state is shared with the shark goals, so their names are taken out before the scenario
    // is judged.
    state->met.clear();
    state->months = 0;
    scenario.load(resources_, "scenario/scn03/scn03.scn", false);
    check("scenario 3: a 6-month limit, not met at the start (" + n(scenario.months) + ", state " +
              n(scenario.timeState) + ")",
          scenario.months == 6 && scenario.timeState == 0);
    state->months = 6;
    scenario.check();
    // Read before the month moves on: 6 months equal the limit and must leave both outcomes at 0,
    // while 7 are past it and must give 2.
    const bool early = scenario.result != 0 || *reported != 0;
    state->months = 7;
    scenario.check();
    check("its goals not met: still on at 6 months played; lost after (outcome " + n(scenario.result) + ")",
          !early && scenario.result == 2 && *reported == 2);

    *reported = 0;
    state->allMet = true;
    state->months = 3;
    // The same object is loaded again after its lost run. The check on `before` passes only if
    // this load has put the outcome back from 2 to 0.
    scenario.load(resources_, "scenario/scn03/scn03.scn", false);
    scenario.check();
    const bool before = scenario.result == 0;
    state->months = 7;
    scenario.check();
    check("every goal met: not over before the limit; won once it passes (outcome " + n(scenario.result) + ")",
          before && scenario.result == 1 && *reported == 1);
}

} // namespace kx1
