// A guest caught by a loose predator plays the species' caught set line by line: its plays run for their
// length, the predator is hidden and shown again as the set says, and a man-eating species takes the guest
// away for good; otherwise the guest is let go when the set is over.

#include "foundation/LabTrace.h"
#include "guests/Guests.h"

#include <cmath>

namespace kx1 {

namespace {

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A play line split into its function word and its arguments.
void splitPlay(const std::string& line, std::string& fn, std::vector<std::string>& args) {
    args.clear();
    const size_t open = line.find('(');
    fn = line.substr(0, open);
    fn.erase(fn.find_last_not_of(" \t") + 1);
    if (open == std::string::npos)
        return;
    const size_t close = line.find(')', open + 1);
    const std::string inner = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    size_t start = 0;
    while (true) {
        const size_t comma = inner.find(',', start);
        args.push_back(trimmed(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

} // namespace

void Guests::caught(int guestId, int animalId, const std::string& species, bool female, const std::string& animalName) {
    Guest* found = guest(guestId);
    if (!found)
        return;
    Guest& g = *found;
    g.tourBonusGiven = false;
    g.attacked = true;
    g.tourGuide = -1;
    g.state = 6;
    g.route.clear();
    g.routeIndex = 0;
    g.building = -1;
    g.caughtBy = animalId;
    const std::string sex = female ? "f" : "m";
    auto set = caughtSets.find("bcaughtby" + species + sex);
    if (set == caughtSets.end())
        set = caughtSets.find("bcaughtbylion" + sex);
    g.caughtPlays = set == caughtSets.end() ? std::vector<std::string>{} : set->second;
    g.caughtStep = 0;
    think(g, 10246, animalName);
    caughtNext(g);
}

void Guests::caughtNext(Guest& g) {
    const int id = g.id;
    // A set that hands over to sets without a timed play would never end: the guest is let go instead.
    int switches = 0;
    std::string fn;
    std::vector<std::string> args;
    while (g.caughtStep < g.caughtPlays.size()) {
        splitPlay(g.caughtPlays[size_t(g.caughtStep)], fn, args);
        ++g.caughtStep;
        if ((fn == "fplay" || fn == "fplaywithsound") && !args.empty()) {
            const float length = playLength(g, args[0], 3);
            play(g, args[0], length > 0 ? length : 3);
            if (fn == "fplaywithsound" && args.size() >= 2)
                playSound(args[1], 600);
            return;
        }
        if (fn == "fplaysetterrain" && !args.empty()) {
            if (++switches > maxCaughtSwitches)
                break;
            auto next = caughtSets.find(args[0]);
            g.caughtPlays = next == caughtSets.end() ? std::vector<std::string>{} : next->second;
            g.caughtStep = 0;
            continue;
        }
        if (fn == "fhidepredator") {
            LabTrace::step("src/Guests", __LINE__, "Guests::caughtNext", "0x50e816",
                           "fHidePredator: its attacker hidden", {{"guest", g.name}});
            if (g.caughtBy >= 0 && onAnimalCaught)
                onAnimalCaught(g.caughtBy);
            continue;
        }
        if (fn == "fshowpredator") {
            LabTrace::step("src/Guests", __LINE__, "Guests::caughtNext", "0x50e6fa",
                           "fShowPredator: its attacker shown and let go", {{"guest", g.name}});
            const int animal = g.caughtBy;
            g.caughtBy = -1;
            if (animal >= 0 && onPredatorAttack) {
                onPredatorAttack(animal, id);
                // The hook may have removed the guest or moved the list; look it up again.
                Guest* still = guest(id);
                if (!still || still->x < -999)
                    return;
            }
            continue;
        }
    }
    Guest* found = guest(id);
    if (!found)
        return;
    Guest& me = *found;
    me.caughtPlays.clear();
    me.caughtStep = 0;
    if (me.caughtBy >= 0 && onPredatorAttack) {
        const int animal = me.caughtBy;
        me.caughtBy = -1;
        onPredatorAttack(animal, id);
        Guest* still = guest(id);
        if (!still || still->x < -999)
            return;
        // A predator that did not eat the guest lets it go.
        still->state = 1;
        decide(*still);
        return;
    }
    me.state = 1;
    decide(me);
}

void Guests::takeAway(int guestId) {
    Guest* g = guest(guestId);
    if (!g)
        return;
    LabTrace::step("src/Guests", __LINE__, "Guests::takeAway", "0x4fa78e", "Taken away", {{"guest", g->name}});
    g->x = -1000;
}

} // namespace kx1
