#include "shell/GoalValues.h"

#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace kx1 {

namespace {

// The file name without its folders and extension: "paths/gravel.ai" gives "gravel".
std::string fileStem(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int monthsElapsed(const ZooSim& books) {
    if (books.months.empty())
        return 0;
    const ZooSim::Month& newest = books.months.back();
    return newest.month + 12 * newest.year - 11;
}

// A money or rating figure truncated to a goal value; figures beyond the int range are held at its ends, so a
// cash goal of two thousand million is met by five thousand million.
int truncated(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

int sexClass(const Animals::Member& m) {
    return m.baby ? 3 : m.female ? 1 : 0;
}

int happinessScore(double sum, size_t count) {
    const int h = count ? static_cast<int>(sum / static_cast<double>(count)) : 0;
    return (h + 100) * 100 / 200;
}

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

int exhibitSpecies(const Animals& animals) {
    std::set<int> species;
    for (const Animals::Member& m : animals.members)
        if (m.exhibit >= 0)
            species.insert(m.type);
    return static_cast<int>(species.size());
}

int finishedPrograms(int id) {
    int count = 0;
    for (const Research::Branch& branch : Research::instance().branches)
        for (const Research::Category& category : branch.categories)
            for (const ResearchProgram& p : category.programs)
                if (p.target == id && (p.done || p.cost <= 0))
                    ++count;
    return count;
}

// Families 5 and 6: exhibits holding animals rated for the animals the filter admits (P the filter's value).
int exhibitRatingGoal(const Goals::Goal& g, const World& world) {
    if (g.ruleb < 0 || g.ruleb > 6)
        return 0;
    const int p = g.rulea == 5 ? g.arga : g.argb;
    // Rating an exhibit fills the animals' cache of ratings; the zoo itself does not change.
    Animals& animals = const_cast<Animals&>(world.animals);
    auto admits = [&](const Animals::Member& m) {
        if (g.ruleb == 0)
            return true;
        if (m.type < 0 || size_t(m.type) >= animals.types.size())
            return false;
        const Animals::Type& t = animals.types[size_t(m.type)];
        switch (g.ruleb) {
        case 1:
            return t.cfamily == p;
        case 2:
            return t.cgenus == p;
        case 3:
            return t.nameId == p;
        case 4:
            return t.clocation == p;
        case 5:
            return t.cera == p;
        default:
            return t.chabitat == p;
        }
    };
    int rated = 0, scored = 0;
    for (const Fences::Exhibit& e : world.fences.exhibits) {
        if (e.animalCount <= 0)
            continue;
        const int score = animals.exhibitScoreDetails(e.id, admits);
        if (score < 0)
            continue;
        ++rated;
        if (score >= g.value)
            ++scored;
    }
    if (g.rulea == 5)
        return rated > 0 && scored == rated ? g.value : 0;
    return scored >= std::max(1, g.arga) ? g.value : 0;
}

// Family 15: the takings, income, profits or visitors of the marine shows, of one species when arga is 1 or more.
int showTankSum(const Goals::Goal& g, const World& world) {
    const Animals& animals = world.animals;
    double sum = 0;
    for (const auto& [tank, show] : world.shows.tanks) {
        if (g.arga >= 1) {
            const int type = animals.typeIndex(show.species);
            if (type < 0 || animals.types[size_t(type)].nameId != g.arga)
                continue;
        }
        switch (g.ruleb) {
        case 0:
            sum += show.incomeLastMonth;
            break;
        case 1:
            sum += show.income;
            break;
        case 2:
            sum += show.incomeLastMonth - show.upkeepLastMonth;
            break;
        case 3:
            sum += show.income - show.upkeepTotal;
            break;
        case 4:
            sum += show.visitors;
            break;
        default:
            break;
        }
    }
    return static_cast<int>(std::lround(sum));
}

} // namespace

int placedCountIn(const World* world, int itemId) {
    if (!world || itemId <= 0)
        return 0;
    int count = 0;
    for (const Staff::Member& member : world->staff.members)
        if (member.type >= 0 && size_t(member.type) < world->staff.types.size() &&
            world->staff.types[size_t(member.type)].nameId == itemId)
            ++count;
    for (const PlacedObjects::Object& object : world->objects.objects)
        if (object.itemId == itemId)
            ++count;
    const ItemCatalog* catalog = ItemCatalog::instance();
    if (!catalog)
        return count;
    for (const Fences::Filter& filter : world->fences.filters)
        if (const ItemCatalog::Item* item = catalog->find(filter.type); item && item->nameId == itemId)
            ++count;
    // Path tiles count when the item is a path of the map: its file's stem is the name the tiles carry.
    const ItemCatalog::Item* path = catalog->findById(itemId);
    if (!path || !path->members.count("paths"))
        return count;
    const std::string stem = asciiLower(fileStem(path->file));
    const WorldMap& map = world->map;
    int index = -1;
    for (size_t i = 0; i < map.pathNames.size(); ++i)
        if (asciiLower(map.pathNames[i]) == stem)
            index = static_cast<int>(i);
    if (index < 0)
        return count;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (map.pathAt(x, y) == index)
                ++count;
    return count;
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
        if (monthsElapsed(books) < g.arga)
            return 0;
        switch (g.ruleb) {
        case 0: {
            double sum = 0;
            for (const Animals::Member& m : animals.members)
                sum += m.happiness;
            return happinessScore(sum, animals.members.size());
        }
        case 1: {
            double sum = 0;
            size_t live = 0;
            for (const Guests::Guest& guest : world->guests.guests)
                if (guest.x > -999) {
                    sum += guest.happiness;
                    ++live;
                }
            return happinessScore(sum, live);
        }
        case 2:
            return truncated(books.rating);
        case 3: {
            int n = 0;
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
            return countAnimals(
                       [&](const Animals::Member& m) { return speciesIs(m, g.arga) || sexClass(m) == g.argb; }) +
                   placedCountIn(world, g.arga);
        default:
            return 0;
        }
    case 3: {
        const std::vector<Fences::Exhibit>& exhibits = world->fences.exhibits;
        if (g.ruleb == 0)
            return static_cast<int>(exhibits.size());
        if (g.ruleb == 1)
            return static_cast<int>(std::count_if(exhibits.begin(), exhibits.end(),
                                                  [](const Fences::Exhibit& e) { return e.animalCount > 0; }));
        return g.ruleb == 2 ? exhibitSpecies(animals) : 0;
    }
    case 5:
    case 6:
        return exhibitRatingGoal(g, *world);
    case 4:
        if ((g.ruleb >= 0 && g.ruleb <= 15) || g.ruleb == 19)
            return countAnimals([&](const Animals::Member& m) {
                const Animals::Type* t = typeOf(m);
                return t && passesFilter(m, *t, g.ruleb, g.arga, g.argb);
            });
        return 0;
    case 7:
        if (books.months.empty())
            return 0;
        if (g.ruleb == 0)
            return books.months.back().month + 1;
        if (g.ruleb == 1)
            return books.months.back().year - 1;
        return g.ruleb == 2 ? monthsElapsed(books) : 0;
    case 13:
        return g.ruleb == 0 ? finishedPrograms(g.arga) : 0;
    case 15:
        return showTankSum(g, *world);
    case 16: {
        int n = 0;
        for (const Fences::Exhibit& e : world->fences.exhibits)
            if (e.isTank && (g.ruleb == 0   ? e.wallHeight <= g.arga
                             : g.ruleb == 1 ? e.wallHeight >= g.arga
                             : g.ruleb == 2 ? e.wallHeight == g.arga
                                            : false))
                ++n;
        return n;
    }
    case 99:
        return g.arga;
    default:
        return 0;
    }
}

int goalValue(const Goals::Goal& goal) {
    return goalValueOf(goal, gameWorld, zooSim, goals);
}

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
