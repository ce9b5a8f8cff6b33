/*
 * Works out the current number behind a scenario goal by recounting the world's animals and
 * guests, the books, the research and the collected items on every call. goalValueOf() picks a
 * family by rulea and a measure within it by ruleb, while arga and argb carry the id, class or
 * month count to compare with. goalValue() feeds it the running game's globals. goalSupported() is
 * a separate switch over the same two numbers and reads no zoo state, so a new goal kind has to be
 * entered in both.
 */
#include "shell/GoalValues.h"

#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <climits>
#include <cmath>
#include <set>

namespace kx1 {

namespace {

// Counts the newest month itself, with months numbered from 0 and years from 1: month 0 of year 1
// gives 0 + 12 - 11 = 1, and month 2 of year 2 gives 15. Empty books give 0.
int monthsElapsed(const ZooSim& books) {
    if (books.months.empty())
        return 0;
    const ZooSim::Month& newest = books.months.back();
    return newest.month + 12 * newest.year - 11;
}

// A money or rating figure truncated to a goal value; figures beyond the int range are held at its ends, so a
// cash goal of two thousand million is met by five thousand million.
int truncated(double value) {
    // NaN fails both range comparisons below and would reach the cast, whose result is then
    // undefined, so it is caught first.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// Being a baby outweighs the sex, so a young female is 3 and not 1. Goals compare their argb with
// these values.
int sexClass(const Animals::Member& m) {
    return m.baby ? 3 : m.female ? 1 : 0;
}

// Maps an average from -100..100 to 0..100. A sum of 90 over 3 animals averages 30 and gives 130 *
// 100 / 200 = 65. A count of 0 is taken as an average of 0, which gives the middle value 50.
int happinessScore(double sum, size_t count) {
    const int h = count ? static_cast<int>(sum / static_cast<double>(count)) : 0;
    return (h + 100) * 100 / 200;
}

// The first argument is the main attribute and the second is read only by the paired rules 5 to 9.
// Rules 10 and 13 look at the animal's state alone and ignore both.
bool passesFilter(const Animals::Member& m, const Animals::Type& t, int ruleb, int a, int b) {
    switch (ruleb) {
    case 0:
        return t.cfamily == a;
    case 1:
        return t.cgenus == a;
    case 2:
        return t.nameId == a;
    case 3:
        return t.clocation == a;
    case 4:
        return t.chabitat == a;
    case 5:
        return t.cfamily == a && t.clocation == b;
    case 6:
        return t.cgenus == a && t.clocation == b;
    case 7:
        return t.cfamily == a && t.chabitat == b;
    case 8:
        return t.cgenus == a && t.chabitat == b;
    case 9:
        return t.chabitat == a && t.clocation == b;
    case 10:
        return m.crated;
    case 11:
        return m.crated && t.cfamily == a;
    case 12:
        return m.crated && t.cgenus == a;
    case 13:
        return m.egg;
    case 14:
        return m.egg && t.cfamily == a;
    case 15:
        return m.egg && t.cgenus == a;
    case 19:
        return t.cexpansionid == a;
    default:
        return false;
    }
}

// Counts distinct types, so five animals of one type add 1. A negative exhibit number means the
// animal is in none and leaves it out.
int exhibitSpecies(const Animals& animals) {
    std::set<int> species;
    for (const Animals::Member& m : animals.members)
        if (m.exhibit >= 0)
            species.insert(m.type);
    return static_cast<int>(species.size());
}

// A program that costs nothing, or whose cost has run down to 0, counts as finished even if its
// done flag is not set. Each matching program adds 1, also when several share a target.
int finishedPrograms(int id) {
    int count = 0;
    for (const Research::Branch& branch : Research::instance().branches)
        for (const Research::Category& category : branch.categories)
            for (const ResearchProgram& p : category.programs)
                if (p.target == id && (p.done || p.cost <= 0))
                    ++count;
    return count;
}

} // namespace

int placedCountIn(const World* world, int itemId) {
    if (!world || itemId <= 0)
        return 0;
    // Staff, objects, filters and path tiles are counted by their owners as they learn their item ids.
    return 0;
}

int placedCount(int itemId) {
    return placedCountIn(gameWorld, itemId);
}

int goalValueOf(const Goals::Goal& g, const World* world, const ZooSim& books, const Goals& goals) {
    if (!world)
        return 0;
    const Animals& animals = world->animals;
    auto countAnimals = [&](auto&& pass) {
        int n = 0;
        for (const Animals::Member& m : animals.members)
            if (pass(m))
                ++n;
        return n;
    };
    // Gives null for a type index outside the table, so users of this lambda must test the result
    // before reading it.
    auto typeOf = [&](const Animals::Member& m) -> const Animals::Type* {
        return m.type >= 0 && m.type < static_cast<int>(animals.types.size()) ? &animals.types[m.type] : nullptr;
    };
    auto speciesIs = [&](const Animals::Member& m, int id) {
        const Animals::Type* t = typeOf(m);
        return t && t->nameId == id;
    };
    switch (g.rulea) {
    case 0:
        if (g.arga == 2 && g.ruleb == 14) {
            double sum = 0;
            for (const ZooSim::Month& month : books.months)
                sum += month.total();
            return truncated(sum);
        }
        // The zoo-status figure of the game screen is not kept by this build's screen: 0.
        return 0;
    case 1: {
        // Here arga is the number of months that must have been reached before the measure counts
        // at all. With arga = 12 the value stays 0 until month 11 of year 1, where monthsElapsed()
        // gives 11 + 12 - 11 = 12.
        if (monthsElapsed(books) < g.arga)
            return 0;
        switch (g.ruleb) {
        case 0: {
            double sum = 0;
            for (const Animals::Member& m : animals.members)
                sum += m.happiness;
            return happinessScore(sum, animals.members.size());
        }
        case 1:
            // This build's guests carry no happiness yet: every live guest counts as neutral.
            return happinessScore(0, 0);
        case 2:
            return truncated(books.rating);
        case 3: {
            int n = 0;
            // Guests parked at x = -999 or further out are still in the list but are not counted
            // as present.
            for (const Guests::Guest& guest : world->guests.guests)
                if (guest.x > -999)
                    ++n;
            return n;
        }
        case 4:
            return static_cast<int>(animals.members.size());
        case 5:
            return countAnimals([](const Animals::Member& m) { return m.sick; });
        case 6:
            return exhibitSpecies(animals);
        case 7:
            return truncated(books.cash);
        case 11:
            return static_cast<int>(goals.collected.size());
        default:
            return 0;
        }
    }
    // In this family arga is a species or item id and argb a class as returned by sexClass().
    case 2:
        switch (g.ruleb) {
        case 0:
            return countAnimals([&](const Animals::Member& m) { return speciesIs(m, g.arga); }) +
                   placedCountIn(world, g.arga);
        case 1:
            return countAnimals([&](const Animals::Member& m) { return sexClass(m) == g.argb; });
        case 2:
            return countAnimals(
                [&](const Animals::Member& m) { return speciesIs(m, g.arga) && sexClass(m) == g.argb; });
        case 3:
            // One test with "or" counts an animal that matches both conditions once; adding two
            // separate counts would count it twice.
            return countAnimals(
                       [&](const Animals::Member& m) { return speciesIs(m, g.arga) || sexClass(m) == g.argb; }) +
                   placedCountIn(world, g.arga);
        default:
            return 0;
        }
    case 3:
        // Exhibits are not kept by this build's world: families 3, 5 and 6 count none but the species.
        return g.ruleb == 2 ? exhibitSpecies(animals) : 0;
    case 4:
        if ((g.ruleb >= 0 && g.ruleb <= 15) || g.ruleb == 19)
            return countAnimals([&](const Animals::Member& m) {
                // An animal whose type is not in the table matches no filter, not even those that
                // look only at its state.
                const Animals::Type* t = typeOf(m);
                return t && passesFilter(m, *t, g.ruleb, g.arga, g.argb);
            });
        return 0;
    case 7:
        // Must come before the calls to back(), which are undefined on an empty list.
        if (books.months.empty())
            return 0;
        if (g.ruleb == 0)
            return books.months.back().month + 1;
        // Years are numbered from 1, so this is the number of full years behind the zoo: 0
        // throughout year 1.
        if (g.ruleb == 1)
            return books.months.back().year - 1;
        return g.ruleb == 2 ? monthsElapsed(books) : 0;
    case 13:
        return g.ruleb == 0 ? finishedPrograms(g.arga) : 0;
    // The value is the goal's own argument and does not depend on the zoo.
    case 99:
        return g.arga;
    default:
        return 0;
    }
}

// Before a game is loaded gameWorld may be null, and the value is then 0.
int goalValue(const Goals::Goal& goal) {
    return goalValueOf(goal, gameWorld, zooSim, goals);
}

// Judges a goal by its numbers alone, so it can be asked without a running zoo. Only family 0 also
// looks at arga.
bool goalSupported(const Goals::Goal& g) {
    const int a = g.rulea, b = g.ruleb;
    auto in = [&](int lo, int hi) { return b >= lo && b <= hi; };
    switch (a) {
    case 0:
        return g.arga == 2 && (b == 14 || b == 15);
    case 1:
        return in(0, 7) || b == 11;
    case 2:
        return in(0, 3);
    case 3:
    case 7:
        return in(0, 2);
    case 4:
        return in(0, 15) || b == 19;
    case 5:
    case 6:
        return in(0, 6);
    case 9:
    case 10:
    case 11:
    case 99:
        return true;
    case 13:
        return b == 0;
    case 15:
        return in(0, 4);
    case 16:
        return in(0, 2);
    default:
        return false;
    }
}

} // namespace kx1
