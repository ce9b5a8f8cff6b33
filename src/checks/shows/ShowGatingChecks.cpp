// The first stage of the show polish check: a probe animal of every show species, never added to the zoo, asks
// for its species' trick sets at home and in the show tank, and plays its show animations outside a show.

#include "checks/CheckKit.h"
#include "checks/shows/ShowPolishParts.h"
#include "world/World.h"

#include <algorithm>
#include <string>

namespace kx1 {

namespace {

const char kProbeSet[] = "__show_gate_probe";

bool noGatedSets(const std::vector<Animals::PlanEntry>& plan, const Animals::Type& type) {
    return std::none_of(plan.begin(), plan.end(),
                        [&](const Animals::PlanEntry& e) { return type.trickSets.count(e.set) != 0; });
}

void atHome(Animals::Member& probe) {
    probe.x = 35.5f;
    probe.y = 31.5f;
    probe.showTank = -1;
    probe.performing = false;
}

} // namespace

void showGatingChecks(World& world, ShowCheckReport& report) {
    Animals& animals = world.animals;
    // The probe set is lent to one type at a time; whatever happens, no type keeps it.
    ScopeGuard forgetProbe([&animals] {
        for (Animals::Type& type : animals.types)
            type.behaviourSets[0].erase(kProbeSet);
    });
    int species = 0, sets = 0, blocked = 0, allowed = 0, discarded = 0, skipped = 0, total = 0;
    for (size_t i = 0; i < animals.types.size(); ++i) {
        Animals::Type& type = animals.types[i];
        total += int(type.trickAnimations.size());
        if (type.trickSets.empty())
            continue;
        ++species;
        Animals::Member probe;
        probe.id = 990000 + int(i);
        probe.type = int(i);
        probe.exhibit = 2;
        atHome(probe);
        probe.happiness = 50;
        probe.health = float(type.cmaxhits);
        probe.height = probe.targetHeight = 3.0f;
        for (const std::string& set : type.trickSets) {
            if (!animals.set(probe, set))
                continue;
            ++sets;
            probe.plan.clear();
            animals.queue(probe, set);
            blocked += probe.plan.empty() ? 1 : 0;
            // Show flags left over from a show do not make the home tank a stage.
            probe.showTank = 1;
            probe.performing = true;
            animals.queue(probe, set);
            blocked += probe.plan.empty() ? 1 : 0;
            probe.x = 47.5f;
            probe.y = 29.5f;
            animals.queue(probe, set);
            allowed += probe.plan.empty() ? 0 : 1;
            atHome(probe);
            probe.plan = {{set, 0}};
            animals.nextStep(probe, world.map, world.fenceAnswers);
            discarded += noGatedSets(probe.plan, type) ? 1 : 0;
        }
        for (const std::string& animation : type.trickAnimations) {
            type.behaviourSets[0][kProbeSet] = {{"fplay", {animation}}, {"fplaytime", {"idle", "1"}}};
            probe.plan = {{kProbeSet, 0}};
            probe.stepRunning = false;
            probe.route.clear();
            probe.routeIndex = 0;
            probe.animElapsed = probe.animDuration = 0;
            probe.trickDone = false;
            animals.nextStep(probe, world.map, world.fenceAnswers);
            skipped += probe.animation != animation && !probe.trickDone ? 1 : 0;
        }
        type.behaviourSets[0].erase(kProbeSet);
    }
    report.record(species >= 6 && sets >= 21, "all show species have gated performance definitions");
    report.record(blocked == 2 * sets, "home-tank tricks blocked even with stale show flags");
    report.record(allowed == sets, "active show-tank performers may run their declared tricks");
    report.record(discarded == sets, "stale home-tank performance queues are discarded");
    report.record(skipped == total && total > 20, "shared ambient performance artwork is skipped outside shows");
    report.out << "GATING " << species << " species; " << sets << " sets; " << total << " performance animations\n";
    animals.clear();
    world.guests.clear();
    world.rebuildIndex();
}

} // namespace kx1
