// The import of a base-game saved zoo: the archive the world has just loaded as a map gives back its game
// state (habitats and tanks, building statistics, flyers, piles, units, shows, books, research and names).

#include "save/SaveImport.h"

#include "foundation/IniReader.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImportUnits.h"
#include "save/SaveStream.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace kx1 {

Goals* activeGoals = &goals;

namespace SaveGame {

namespace {

// A tick is 100 nanoseconds, so a day has 86400 x 10000000 = 864000000000 of them. The game clocks
// count twelve units to such a day, which makes one unit two hours.
constexpr double ticksPerSecond = 10000000.0;
constexpr double secondsPerDay = 86400.0;
constexpr double clockUnitsPerDay = 12.0;
constexpr uint64_t ticksPerDay = 864000000000ull;
// 2001-01-01 00:00 as a file time: day 0 of the day numbers.
constexpr uint64_t originalEpoch = 126227808000000000ull;

// Reads four bytes, lowest first. A read that doesn't fit answers 0: with 10 bytes and at = 7 only
// three are left. Subtracting from the size, instead of adding to the offset, keeps a huge offset
// from wrapping round into range.
uint32_t wordAt(const std::vector<uint8_t>& bytes, uint64_t at) {
    if (at > bytes.size() || bytes.size() - at < 4)
        return 0;
    const uint8_t* p = bytes.data() + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

float floatAt(const std::vector<uint8_t>& bytes, uint64_t at) {
    const uint32_t bits = wordAt(bytes, at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The low half comes first. Each half is checked on its own, so a value cut off after four bytes
// gives its low half with zeros above.
uint64_t longAt(const std::vector<uint8_t>& bytes, uint64_t at) {
    return uint64_t(wordAt(bytes, at)) | (uint64_t(wordAt(bytes, at + 4)) << 32);
}

float floatOf(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, so a character above 127 has to pass through
    // unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Days from 1601-01-01 to a Gregorian date.
int64_t daysSince1601(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before. For 2001-01-01 the year becomes 2000, era is 5, yoe 0 and doy
    // 306, so the result is 5 * 146097 + 306 - 584694 = 146097.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // The division gives the days before a month counted from March: 0 for March, 31 for April,
    // 306 for January.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 584694; // 584694: the same count for 1601-01-01
}

// Where a decoded building's own section starts in its payload; 0 when it has none.
uint64_t buildingSection(const ZooReader::Entity& e) {
    return e.decoded && e.className == "building" ? e.placementEnd : 0;
}

// The building section read back into the placed object of the same id.
void restoreBuildingStatistics(World& world) {
    const ZooReader& model = world.reader;
    for (PlacedObjects::Object& object : world.objects.objects) {
        const ZooReader::Entity* found = nullptr;
        for (const ZooReader::Entity& e : model.entities) {
            // The 20 bytes asked for cover the fixed head up to and including the count at offset
            // 16, so the count below is a real one. The first entity that fits is taken, and an
            // object without one keeps its values.
            const uint64_t at = buildingSection(e);
            if (int64_t(e.id) == int64_t(object.id) && at != 0 && e.payload.size() >= at + 20) {
                found = &e;
                break;
            }
        }
        if (!found)
            continue;
        const std::vector<uint8_t>& p = found->payload;
        const uint64_t at = buildingSection(*found);
        // n counts entries of 8 bytes that lie between the head and the rest of the section. With
        // n = 3 the rest starts at at + 24 and the payload must reach at + 72. The sum is made in
        // 64 bits, so no 32-bit count can overflow it.
        const uint64_t n = wordAt(p, at + 16);
        if (p.size() < at + 8 * n + 48)
            continue;
        const uint64_t after = at + 8 * n;
        object.savedState = int32_t(wordAt(p, at + 4));
        object.income = double(floatAt(p, at + 8));
        object.price = floatAt(p, at + 12);
        object.usersTotal = int32_t(wordAt(p, after + 20));
        object.usersLastMonth = wordAt(p, after + 32);
        object.usersThisMonth = int32_t(wordAt(p, after + 36));
        // The difference is taken in 64 bits: a stamp as a double would lose its last ticks.
        object.placedAt = double(int64_t(longAt(p, after + 40) - originalEpoch)) / double(ticksPerDay);
        // Later versions carry one more float behind the 48 bytes tested above. When the payload
        // ends before it, floatAt answers 0.
        if (model.version >= 68)
            object.upkeepPaid = double(floatAt(p, after + 48));
    }
}

// Positions are stored in 64ths of a tile, so 96 is tile 1.5. A negative saved clock leaves the
// ambient clock as it is.
void restoreFlyers(World& world) {
    const ZooReader& model = world.reader;
    for (const ZooReader::Entity& e : model.entities)
        if (e.decoded && e.className == "ambient")
            world.ambient.addFlyer(world.map, e.itemName, float(e.x) / 64.0f, float(e.y) / 64.0f, e.facing & 7,
                                   float(e.ambientA), e.ambientB);
    if (model.worldClock >= 0)
        world.ambient.clock = model.worldClock;
}

// These names mark piles even when the entity's class is an object. contentPresent doesn't look
// for them among the placed objects, and restorePiles turns them into piles.
bool pileSubtype(const std::string& subtype) {
    return subtype == "poo" || subtype == "dinopoo" || subtype == "trash";
}

// The first fence, path or object whose type no data provides; false with the missing-content message then.
bool contentPresent(World& world) {
    for (const ZooReader::Entity& e : world.reader.entities) {
        if (!e.decoded)
            continue;
        if (e.className == "fences" || e.className == "tankwall") {
            if (world.fences.typeIndex(e.typeName) < 0) {
                missingContent(e.typeName + ".ai");
                return false;
            }
        } else if (e.className == "paths") {
            const std::string file = "paths/" + e.itemName + ".ai";
            // Without resources every path type counts as missing.
            if (!world.resources || !world.resources->exists(file)) {
                missingContent(file);
                return false;
            }
        } else if ((e.className == "building" || e.className == "objects") && !pileSubtype(e.itemName)) {
            // For buildings and objects the test is whether an object of that id stands in the
            // world, not whether its type file exists.
            const bool placed = std::any_of(world.objects.objects.begin(), world.objects.objects.end(),
                                            [&](const PlacedObjects::Object& o) { return int64_t(o.id) == e.id; });
            if (!placed) {
                missingContent(e.itemName + ".ai");
                return false;
            }
        }
    }
    return true;
}

// The enclosed areas found again from the fence pieces over the saved ground.
void recomputeExhibits(World& world) {
    WorldMap& map = world.map;
    // The whole ground is copied first, because finding the exhibits again may change heights,
    // corners and terrain. The copy is in row order, and the loop below walks it with i in the
    // same order.
    std::vector<WorldMap::Tile> kept;
    kept.reserve(size_t(std::max(map.width, 0)) * size_t(std::max(map.height, 0)));
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            kept.push_back(*map.tile(x, y));
    // The old areas and the id counter are cleared so that the search starts from the fence pieces
    // alone.
    world.fences.exhibits.clear();
    world.fences.lastExhibitId = 0;
    std::vector<int> fresh;
    world.fences.updateExhibits(fresh, map, 1, 0, 1, false);
    size_t i = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x, ++i) {
            WorldMap::Tile& t = *map.tile(x, y);
            const WorldMap::Tile& was = kept[i];
            // Only tiles that were changed are put back and refreshed.
            if (t.height == was.height && t.corner == was.corner && t.terrain == was.terrain)
                continue;
            t.height = was.height;
            t.corner = was.corner;
            t.terrain = was.terrain;
            map.refreshAround(x, y);
        }
    map.touch();
}

bool holds(const Fences::Exhibit& e, int x, int y) {
    return e.tiles.count({x, y}) != 0;
}

// The four neighbours that share an edge with a tile; diagonal ones don't count as a border.
constexpr std::pair<int, int> sides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The floor is the lowest corner inside the tank, and the top is the highest corner of the tiles
// just outside it. With a floor of -2 and a bank at 1 the walls are 3 high. A tank with no outside
// neighbour on the map gets a top two steps above its floor.
void restoreTank(Fences::Exhibit& e, const ZooReader::Habitat& h, const WorldMap& map) {
    int floor = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::min();
    for (auto [x, y] : e.tiles) {
        if (const WorldMap::Tile* t = map.tile(x, y))
            for (int c : t->corner)
                floor = std::min(floor, c);
        for (auto [dx, dy] : sides)
            if (!holds(e, x + dx, y + dy))
                if (const WorldMap::Tile* t = map.tile(x + dx, y + dy))
                    for (int c : t->corner)
                        top = std::max(top, c);
    }
    if (floor == std::numeric_limits<int>::max())
        floor = 0;
    if (top == std::numeric_limits<int>::min())
        top = floor + 2;
    e.floorHeight = floor;
    // The walls stand from the floor to the top; a wall that would not rise keeps one step.
    e.wallHeight = std::max(top - floor, 1);
    e.savedTiles.clear();
    e.groundHeight = 0;
    const int height = h.tankWordA;
    // The second word is measured against one less than the first: words 5 and 3 fill the tank to
    // 3 / 4 = 0.75. A first word below 2 gives an empty tank, which also avoids dividing by zero.
    e.fillLevel = height < 2 ? 0.0f : std::clamp(float(h.tankWordB) / float(height - 1), 0.0f, 1.0f);
    e.salt = h.tankFlag;
    e.purity = float(std::clamp(h.tankLevelB, 0, 100));
    e.filled = true;
    e.waterSurface = -1e9f;
}

// Names the habitats of the saved zoo and gives its tanks their water; answers the habitats named.
int restoreHabitats(World& world) {
    const ZooReader& model = world.reader;
    int named = 0;
    for (Fences::Exhibit& e : world.fences.exhibits) {
        const ZooReader::Habitat* match = nullptr;
        // A habitat belongs to the exhibit that holds its tile. The search doesn't stop at a hit,
        // so when several habitats lie in one exhibit the last one counts.
        for (const ZooReader::Habitat& h : model.habitats)
            if (holds(e, h.tileX, h.tileY))
                match = &h;
        // An area without a habitat in the save stays in the list as provisional, and sortExhibits
        // then moves it behind the named ones.
        if (!match) {
            e.enclosed = false;
            e.provisional = true;
            continue;
        }
        e.name = match->name;
        e.enclosed = true;
        e.provisional = false;
        ++named;
        // The order of these pointers is the order of the six saved values. They are float bit
        // patterns, and one that isn't finite is taken as 0.
        double* figures[6] = {&e.monthIncome,  &e.lastMonthIncome,  &e.totalIncome,
                              &e.monthExpense, &e.lastMonthExpense, &e.totalExpense};
        for (int i = 0; i < 6; ++i) {
            const float v = floatOf(match->values[size_t(i)]);
            *figures[i] = std::isfinite(v) ? double(v) : 0.0;
        }
        // A zero stamp leaves both the opening time and the viewing days untouched. Otherwise the
        // age is taken off the guests' clock, and pairB, a length in ticks, is converted:
        // 864000000000 ticks are one day, or 12 units.
        if (match->pairA != 0) {
            e.openedAt = world.guests.time - originalAge(model, match->pairA);
            e.viewingDays = double(match->pairB) / ticksPerSecond / secondsPerDay * clockUnitsPerDay;
        }
        if (e.isTank)
            restoreTank(e, *match, world.map);
    }
    return named;
}

// Exhibits the saved zoo named come first, each group in the order its last boundary piece was read.
void sortExhibits(Fences& fences) {
    auto key = [&fences](const Fences::Exhibit& e) {
        // Stays -1 when no piece stands on the border, which sorts such an area first within its
        // group.
        int highest = -1;
        for (auto [x, y] : e.tiles)
            for (auto [dx, dy] : sides)
                if (!holds(e, x + dx, y + dy))
                    if (const Fences::Piece* p = fences.at(Fences::Edge::between(x, y, x + dx, y + dy)))
                        highest = std::max(highest, p->id);
        return highest;
    };
    std::vector<std::pair<int, size_t>> keys;
    for (size_t i = 0; i < fences.exhibits.size(); ++i)
        keys.emplace_back(key(fences.exhibits[i]), i);
    std::vector<size_t> order(fences.exhibits.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Keys 40 (provisional), 90 and 12 (both named) come out as 12, 90, 40. Areas with equal keys
    // keep their order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const bool la = fences.exhibits[a].provisional, lb = fences.exhibits[b].provisional;
        if (la != lb)
            return !la;
        return keys[a].first < keys[b].first;
    });
    std::vector<Fences::Exhibit> sorted;
    sorted.reserve(order.size());
    // The exhibits are moved, not copied, so pointers and positions taken from the old vector are
    // void after this.
    for (size_t i : order)
        sorted.push_back(std::move(fences.exhibits[i]));
    fences.exhibits = std::move(sorted);
}

int restorePiles(World& world) {
    int count = 0;
    for (const ZooReader::Entity& e : world.reader.entities) {
        if (!e.decoded || !(e.className == "food" || pileSubtype(e.itemName)))
            continue;
        const float x = float(e.x) / 64.0f, y = float(e.y) / 64.0f;
        // Rounding down, not towards zero, keeps a position such as -0.5 off tile 0.
        const int exhibit = world.fences.exhibitAt(int(std::floor(x)), int(std::floor(y)));
        const bool dung = e.itemName == "poo" || e.itemName == "dinopoo";
        const bool trash = !dung && e.itemName == "trash";
        world.piles.add(dung ? Piles::Dung : trash ? Piles::Trash : Piles::Food, exhibit, x, y);
        // The entry just added is taken from the back of the list, so nothing may be added in
        // between.
        Piles::Pile& pile = world.piles.piles.back();
        if (dung) {
            pile.name = e.itemName == "dinopoo" ? "dinopoo" : "";
            // The condition covers the whole comparison: class words 1 and 2 become the amount,
            // and any other gives 0. Trash keeps the amount that add gave it.
            pile.amount = pile.initialAmount = e.classWord == 1 || e.classWord == 2 ? float(e.classWord) : 0.0f;
        } else if (!trash) {
            // An entity of the general type "food" is named by its item, any other by its type. A
            // negative amount becomes 0.
            pile.name = e.typeName == "food" ? e.itemName : e.typeName;
            pile.amount = pile.initialAmount = float(std::max(e.classWord, 0));
        }
        ++count;
    }
    return count;
}

// Species and staff are compared without regard to case, and one counter may set several types
// that share a name.
void restoreNameCounters(World& world) {
    for (const ZooReader::NameCounter& counter : world.reader.nameCounters) {
        const std::string name = lower(counter.name);
        for (size_t i = 0; i < world.animals.types.size(); ++i)
            if (lower(world.animals.types[i].species) == name)
                world.animals.adoptedOfType[int(i)] = counter.count;
        for (size_t i = 0; i < world.staff.types.size(); ++i)
            if (lower(world.staff.types[i].stem) == name)
                world.staff.hiredCount[int32_t(i)] = counter.count;
        if (name == "guests")
            world.guests.nameCount = counter.count;
        std::map<std::string, int>& names = world.objects.nameCounts;
        // The exact spelling is tried before the lower-case one. Only names already in the map are
        // updated; an unknown one adds no entry.
        if (auto it = names.find(counter.name); it != names.end())
            it->second = counter.count;
        else if (auto low = names.find(name); low != names.end())
            low->second = counter.count;
    }
}

} // namespace

// Answers how long before the save's own date a stamp lies, in clock units: a stamp six hours
// earlier is a quarter of a day, so 3. A zero stamp or an impossible date gives 0, which callers
// then treat as "just now".
double originalAge(const ZooReader& model, uint64_t stamp) {
    const int year = model.date[0], month = model.date[1], day = model.date[3];
    if (stamp == 0 || year <= 1600 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > ZooSim::daysInMonth(month - 1, year - 2000))
        return 0;
    const int64_t days = daysSince1601(year, month, day);
    // The moment of saving is rebuilt in ticks from the day, time and milliseconds, one of which
    // is 10000 ticks. Slot 2 of the date isn't needed.
    const uint64_t now = uint64_t(days) * ticksPerDay +
                         uint64_t(int64_t(model.date[4]) * 3600 + int64_t(model.date[5]) * 60 + model.date[6]) *
                             uint64_t(ticksPerSecond) +
                         uint64_t(int64_t(model.date[7])) * 10000ull;
    // The difference is unsigned, so a stamp after the saving would otherwise turn into an
    // enormous age.
    if (stamp > now)
        return 0;
    return double(now - stamp) / ticksPerSecond / secondsPerDay * clockUnitsPerDay;
}

void loadScenarioAmbients(World& world) {
    const std::string& path = world.reader.scenarioName;
    // Without a readable scenario path nothing changes, not even the counts.
    if (path.empty() || !world.resources || !world.resources->exists(path))
        return;
    if (std::unique_ptr<IniReader> ini{world.resources->getIniReader(path)}) {
        std::vector<int> ids;
        // Entries that aren't positive numbers are skipped. When none is left, both lists are
        // still replaced, by empty ones.
        for (const std::string& entry : ini->getList("ambients", "id"))
            if (int v = std::atoi(entry.c_str()); v > 0)
                ids.push_back(v);
        world.scenarioFlyerIds = ids;
        world.ambient.allowedTypes = std::vector<int32_t>(ids.begin(), ids.end());
    }
    world.ambient.resetCounts();
}

// The steps depend on each other: the exhibits must be found again before habitats can be matched
// to them by tile, and sorting needs the provisional marks that the matching sets. The world is
// changed along the way, so after a false result it is only partly restored.
bool restoreOriginal(World& world) {
    setLastError("");
    RenameCheats::Suspend quiet;
    const ZooReader& model = world.reader;

    restoreBuildingStatistics(world);
    // The building statistics are already back at this point. No error text is set, so
    // importOriginal supplies a general sentence.
    if (!model.mapExact)
        return false;
    restoreFlyers(world);
    loadScenarioAmbients(world);
    if (!contentPresent(world))
        return false;

    recomputeExhibits(world);
    ImportCounts counts;
    counts.habitats = restoreHabitats(world);
    sortExhibits(world.fences);
    // This assigns the count instead of adding to it, so it has to come before any step that
    // counts failures of its own.
    counts.failures = importFilters(model, world.fences, world.map);
    counts.piles = restorePiles(world);
    restoreOriginalUnits(world, counts);
    restoreOriginalShowTanks(world, counts);
    world.shows.findGrandstands();
    world.rebuildIndex();
    // The guests' entrance of the zoo as restored.
    world.guests.entranceX = world.guests.entranceY = -1;
    world.findEntrance();

    SDL_Log("[Save] the original's saved zoo: %d habitats named, %d piles, %d animals, %d staff, %d guests (%d "
            "couldn't be put back)",
            counts.habitats, counts.piles, counts.animals, counts.staff, counts.guests, counts.failures);
    if (counts.failures == 0)
        return true;
    // A more exact sentence left by an earlier step is kept.
    if (lastError().empty())
        setLastError("A saved animal, staff member or filter could not be restored. Your current zoo is unchanged.");
    return false;
}

// The simulation, the research and the screen are touched only after the world was restored
// without failures, so a refused save leaves them as they were.
bool importOriginal(World& world, ZooSim& sim, UiGameScreen* screen) {
    const ZooReader& model = world.reader;
    if (!model.exact) {
        setLastError("This original save has an unsupported or incomplete game-state section.");
        return false;
    }
    if (!restoreOriginal(world)) {
        if (lastError().empty())
            setLastError("This saved zoo is damaged or is not a saved zoo.");
        return false;
    }
    importResearch(world, screen);
    restoreNameCounters(world);
    // Every value of the books is a number.
    sim.cash = std::isfinite(model.cash) ? double(model.cash) : 0.0;
    sim.rating = double(model.booksWord);
    importCalendar(world, sim);
    if (screen) {
        // The page is read, changed and written back, so its other fields survive. An admission
        // that isn't finite keeps the page's own value.
        UiGameScreen::ScenarioPage page = screen->scenarioPage();
        if (std::isfinite(model.statusValue))
            page.admission = double(model.statusValue);
        // The page shows whole money, cut towards zero: 1234.9 appears as 1234, while sim.cash
        // keeps the fraction.
        page.cash = std::trunc(sim.cash);
        screen->setScenarioPage(page);
        const int32_t panel = model.headerWord;
        // A saved panel outside 0 to 3 falls back to 0.
        screen->setFilter(15, panel >= 0 && panel <= 3 ? panel : 0);
    }
    return true;
}

} // namespace SaveGame

} // namespace kx1
