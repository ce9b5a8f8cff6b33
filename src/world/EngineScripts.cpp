/*
 * Holds the script registry and the set of switched-on names, and runs scripts against a World. A
 * run by name and the per-update tick both end in runOne, which builds a fresh Zoo, lets onRun
 * adjust it and then calls the script's function. Output goes back through Zoo::say to the trace
 * and onSay.
 */
#include "world/EngineScripts.h"

#include "foundation/LabTrace.h"
#include "world/World.h"

#include <cstdio>

namespace kx1 {

// The built-in zoo scripts, the registry's first entries (ZooScripts.cpp).
void addZooScripts(std::vector<EngineScripts::Script>& registry);

namespace EngineScripts {

std::function<void(Zoo&)> onRun;
std::function<void(const std::string&)> onSay;

std::vector<Script>& all() {
    // Made on first use, so that registrations from any file's static objects find it.
    static std::vector<Script> registry = [] {
        std::vector<Script> r;
        addZooScripts(r);
        return r;
    }();
    return registry;
}

std::set<std::string>& switchedOn() {
    static std::set<std::string> names;
    return names;
}

void Zoo::say(const std::string& text) const {
    if (LabTrace::enabled)
        LabTrace::step("src/EngineScripts", 24, "EngineScripts::Zoo::say", "", "A script says",
                       {LabTrace::Field("script", script), LabTrace::Field("says", text)});
    if (onSay)
        onSay("[" + script + "] " + text);
}

void runOne(World& world, const Script& script, float dt) {
    LabTrace::Who who("script", 0);
    Zoo zoo;
    zoo.world = &world;
    zoo.animals = &world.animals;
    zoo.guests = &world.guests;
    zoo.staff = &world.staff;
    zoo.fences = &world.fences;
    zoo.map = &world.map;
    zoo.clock = world.worldClock;
    zoo.dt = dt;
    zoo.script = script.name;
    // Called after the world's fields are set, so the hook can overwrite them as well as fill the
    // picks.
    if (onRun)
        onRun(zoo);
    if (script.run) {
        script.run(zoo);
    } else if (script.perAnimal) {
        // Ids are gathered first and looked up again one by one, because a script may add or
        // remove animals; one already gone is skipped.
        std::vector<int> ids;
        for (const Animals::Member& m : world.animals.members)
            ids.push_back(m.id);
        for (int id : ids)
            if (Animals::Member* m = world.animals.member(id))
                script.perAnimal(zoo, *m);
    }
}

bool run(World& world, const std::string& name) {
    for (const Script& s : all())
        if (s.name == name) {
            runOne(world, s, 0);
            return true;
        }
    return false;
}

void tick(World& world, float dt) {
    if (switchedOn().empty())
        return;
    // A copy: a script may register or switch names while the pass runs.
    const std::vector<Script> scripts = all();
    // Scripts with a `when` of 0 are passed over even if switched on; two sharing a name both run,
    // unlike in run().
    for (const Script& s : scripts)
        if (s.when != 0 && switchedOn().count(s.name))
            runOne(world, s, dt);
}

} // namespace EngineScripts

void registerScript(const char* name, const char* about, uint32_t when, void (*run)(EngineScripts::Zoo&)) {
    EngineScripts::all().push_back({name, about, when, run, nullptr});
}

std::string trimNumber(double value, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // Without a point the zeros count: 100 at 0 decimals stays 100, while 2.50 becomes 2.5 and
    // 3.00 becomes 3.
    if (s.find('.') == std::string::npos)
        return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

} // namespace kx1
