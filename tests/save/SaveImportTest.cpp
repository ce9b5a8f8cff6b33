// The import of a base-game saved zoo over the world its archive was loaded into.

#include "save/SaveImport.h"

#include "../animals/AnimalFixtures.h"
#include "SaveImportFixture.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace kx1 {
namespace {

using importtest::savedZoo;
using testkit::LogCapture;

void putWord(std::vector<uint8_t>& bytes, uint64_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + uint64_t(i)] = uint8_t(v >> (8 * i));
}

void putFloat(std::vector<uint8_t>& bytes, uint64_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putWord(bytes, at, bits);
}

struct ImportWorld {
    explicit ImportWorld(const testkit::ZooArchiveSpec& spec) {
        const std::string path = (game.dir / "saved.zoo").string();
        testkit::writeFile(path, testkit::zooFile(spec));
        loaded = world.loadFreeform(path);
    }
    const Fences::Exhibit* named(const std::string& name) const {
        for (const Fences::Exhibit& e : world.fences.exhibits)
            if (e.name == name)
                return &e;
        return nullptr;
    }
    ZooReader::Entity* entity(uint32_t id) {
        for (ZooReader::Entity& e : world.reader.entities)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    bool loaded = false;
};

TEST(SaveImport, ASavedZooComesBackOverItsMap) {
    ImportWorld zoo(savedZoo());
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.loaded);
    World& world = zoo.world;
    ASSERT_TRUE(world.carriesSavedState());
    world.objects.nameCounts = {{"guests", 1}, {"fountain", 1}};
    ASSERT_FALSE(world.animals.types.empty());
    std::string species = world.animals.types[0].species;
    for (char& c : species)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    world.reader.nameCounters.push_back({species, 6});
    world.ambient.clock = 1;
    world.reader.headerWord = 4; // a game-screen value the screen does not know
    ZooSim sim;
    UiGameScreen screen(nullptr);
    screen.setFilter(15, 2);
    LogCapture log;
    ASSERT_TRUE(SaveGame::importOriginal(world, sim, &screen)) << SaveGame::lastError();
    EXPECT_TRUE(SaveGame::lastError().empty());
    EXPECT_TRUE(log.contains("[Save] the original's saved zoo: 3 habitats named, 5 piles, 0 animals, 0 staff, 0 "
                             "guests (0 couldn't be put back)"));

    // The areas in the order their last pieces were read; the area no habitat names comes last.
    std::vector<std::string> order;
    for (const Fences::Exhibit& e : world.fences.exhibits)
        order.push_back(e.name);
    EXPECT_EQ(order, (std::vector<std::string>{"Deep", "Second", "Shallow", ""}));
    EXPECT_TRUE(world.fences.exhibits.back().provisional);
    EXPECT_FALSE(world.fences.exhibits.back().enclosed);
    for (size_t i = 0; i + 1 < world.fences.exhibits.size(); ++i) {
        EXPECT_TRUE(world.fences.exhibits[i].enclosed);
        EXPECT_FALSE(world.fences.exhibits[i].provisional);
        EXPECT_GT(world.fences.exhibits[i].id, 0);
    }

    const Fences::Exhibit* land = zoo.named("Second");
    ASSERT_TRUE(land);
    EXPECT_EQ(land->tiles.size(), 9u);
    EXPECT_DOUBLE_EQ(land->monthIncome, 120.5);
    EXPECT_DOUBLE_EQ(land->totalIncome, 900);
    EXPECT_DOUBLE_EQ(land->lastMonthExpense, -4);
    EXPECT_EQ(land->totalExpense, 0); // not a number
    // Opened two days before the archive's date: 24 clock units before the guests' clock.
    EXPECT_DOUBLE_EQ(land->openedAt, world.guests.time - 24);
    EXPECT_DOUBLE_EQ(land->viewingDays, 36);

    const Fences::Exhibit* deep = zoo.named("Deep");
    ASSERT_TRUE(deep);
    EXPECT_TRUE(deep->isTank);
    EXPECT_EQ(deep->floorHeight, -4);
    EXPECT_EQ(deep->wallHeight, 4); // up to the ground around it
    EXPECT_FLOAT_EQ(deep->fillLevel, 0.5f);
    EXPECT_FALSE(deep->salt);
    EXPECT_EQ(deep->purity, 100);
    EXPECT_TRUE(deep->filled);
    EXPECT_TRUE(deep->savedTiles.empty());
    EXPECT_EQ(deep->groundHeight, 0);
    const Fences::Exhibit* shallow = zoo.named("Shallow");
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->fillLevel, 0); // a water height of 1 holds no water
    EXPECT_EQ(shallow->purity, 0);
    // The saved ground wins over the tank floors that finding the exhibits sank.
    EXPECT_EQ(world.map.tile(8, 2)->corner, (std::array<int32_t, 4>{-4, -4, -4, -4}));
    EXPECT_EQ(world.map.tile(3, 3)->corner, (std::array<int32_t, 4>{0, 0, 0, 0}));

    ASSERT_EQ(world.piles.piles.size(), 5u);
    struct PileCase {
        int kind;
        std::string name;
        float amount;
        bool inLand;
    } piles[] = {{Piles::Dung, "", 0, true},
                 {Piles::Dung, "dinopoo", 2, true},
                 {Piles::Trash, "", 0, true},
                 {Piles::Food, "hay", 0, false},
                 {Piles::Food, "meat", 40, true}};
    for (size_t i = 0; i < 5; ++i) {
        const Piles::Pile& p = world.piles.piles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.kind, piles[i].kind);
        EXPECT_EQ(p.name, piles[i].name);
        EXPECT_EQ(p.amount, piles[i].amount);
        EXPECT_EQ(p.initialAmount, piles[i].amount);
        EXPECT_EQ(p.exhibit, piles[i].inLand ? land->id : -1);
    }

    ASSERT_EQ(world.ambient.flyers.size(), 1u); // the unknown flyer type is skipped
    EXPECT_DOUBLE_EQ(world.ambient.clock, 12.5);

    EXPECT_EQ(world.guests.nameCount, 9);
    EXPECT_EQ(world.animals.adoptedOfType[0], 6);
    // A name found only in lower case updates that entry; "Nothing" makes none.
    EXPECT_EQ(world.objects.nameCounts, (std::map<std::string, int>{{"fountain", 3}, {"guests", 9}}));
    EXPECT_DOUBLE_EQ(sim.cash, 4321.75);
    EXPECT_EQ(screen.scenarioPage().cash, 4321);
    EXPECT_EQ(screen.scenarioPage().admission, 12.5);
    EXPECT_EQ(screen.filterChoice(15), 0);
    EXPECT_DOUBLE_EQ(sim.rating, 42);
    ASSERT_EQ(sim.months.size(), 3u);
    EXPECT_EQ(sim.months.back().month, 2);
    EXPECT_EQ(sim.dayCount, 31 + 28 + 4);

    // Without a saved flyer clock the flyers keep theirs.
    world.reader.worldClock = -1;
    world.ambient.clock = 3;
    ASSERT_TRUE(SaveGame::restoreOriginal(world));
    EXPECT_EQ(world.ambient.clock, 3);
}

TEST(SaveImport, RefusalsAndMissingContent) {
    // Without the game state nothing changes.
    testkit::ZooArchiveSpec mapOnly = savedZoo();
    mapOnly.mapOnly = true;
    {
        ImportWorld zoo(mapOnly);
        ASSERT_TRUE(zoo.loaded);
        EXPECT_FALSE(zoo.world.carriesSavedState());
        ZooSim sim;
        sim.cash = 7;
        const size_t exhibits = zoo.world.fences.exhibits.size();
        EXPECT_FALSE(SaveGame::importOriginal(zoo.world, sim, nullptr));
        EXPECT_EQ(SaveGame::lastError(), "This original save has an unsupported or incomplete game-state section.");
        EXPECT_EQ(sim.cash, 7);
        EXPECT_EQ(zoo.world.fences.exhibits.size(), exhibits);
        EXPECT_TRUE(zoo.world.fences.exhibits.front().provisional);
    }
    // A fence, path or object type that no data provides stops before any exhibit is found again.
    const struct {
        testkit::ZooEntitySpec entity;
        std::string file;
    } cases[] = {{importtest::entity("fences", "nosuchfence", "f", 0.5, 1, 900), "nosuchfence.ai"},
                 {importtest::entity("tankwall", "nosuchwall", "f", 0.5, 1, 900), "nosuchwall.ai"},
                 {importtest::entity("paths", "paths", "nosuchpath", 0.5, 0.5, 900), "nosuchpath.ai"},
                 {importtest::entity("building", "structures", "nosuchhut", 1.5, 1.5, 900), "nosuchhut.ai"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testkit::ZooArchiveSpec spec = savedZoo();
        spec.entities.insert(spec.entities.begin(), c.entity);
        ImportWorld zoo(spec);
        ASSERT_TRUE(zoo.loaded);
        EXPECT_FALSE(SaveGame::restoreOriginal(zoo.world));
        EXPECT_EQ(SaveGame::lastError(), "Missing content: " + c.file + ". Enable its mod and try again.");
        for (const Fences::Exhibit& e : zoo.world.fences.exhibits)
            EXPECT_TRUE(e.provisional);
    }
}

TEST(SaveImport, BuildingStatisticsFromTheSection) {
    ImportWorld zoo(savedZoo());
    ASSERT_TRUE(zoo.loaded);
    ZooReader::Entity* hut = zoo.entity(500);
    ASSERT_TRUE(hut && hut->decoded);
    const uint64_t at = hut->placementEnd;
    putWord(hut->payload, at + 16, 0); // no occupants
    ASSERT_GE(hut->payload.size(), at + 52);
    std::vector<uint8_t>& p = hut->payload;
    putWord(p, at + 4, 11);
    putFloat(p, at + 8, 2.5f);
    putFloat(p, at + 12, 3.25f);
    putWord(p, at + 20, 13);
    putWord(p, at + 32, 14);
    putWord(p, at + 36, 15);
    putWord(p, at + 40, uint32_t(importtest::epoch & 0xFFFFFFFFu));
    putWord(p, at + 44, uint32_t(importtest::epoch >> 32));
    putFloat(p, at + 48, 6.5f);
    const std::vector<uint8_t> written = p;
    auto object = [&]() -> PlacedObjects::Object& {
        for (PlacedObjects::Object& o : zoo.world.objects.objects)
            if (o.id == 500)
                return o;
        ADD_FAILURE();
        return zoo.world.objects.objects.front();
    };
    ASSERT_TRUE(SaveGame::restoreOriginal(zoo.world));
    PlacedObjects::Object& o = object();
    EXPECT_EQ(o.savedState, 11);
    EXPECT_EQ(o.income, 2.5);
    EXPECT_EQ(o.price, 3.25f);
    EXPECT_EQ(o.usersTotal, 13);
    EXPECT_EQ(o.usersLastMonth, 14u);
    EXPECT_EQ(o.usersThisMonth, 15); // this month's visitors after last month's
    EXPECT_EQ(o.placedAt, 0);        // built on 2001-01-01
    EXPECT_EQ(o.upkeepPaid, 6.5);

    // Version 67 sections carry no last field.
    putFloat(p, at + 48, 9.5f);
    zoo.world.reader.version = 67;
    ASSERT_TRUE(SaveGame::restoreOriginal(zoo.world));
    EXPECT_EQ(object().upkeepPaid, 6.5);
    zoo.world.reader.version = 106;
    // Occupants the payload cannot hold leave the statistics alone, also a count whose eight bytes each would
    // wrap 32-bit arithmetic to 0.
    for (uint32_t n : {uint32_t((p.size() - at) / 8), 0x20000000u, 0xFFFFFFFFu}) {
        putWord(p, at + 16, n);
        putWord(p, at + 4, 99);
        ASSERT_TRUE(SaveGame::restoreOriginal(zoo.world));
        EXPECT_EQ(object().savedState, 11) << n;
    }
    // A build stamp before 2001 counts back from it: a stamp of 0 (1601-01-01) is 146,097 days before.
    putWord(p, at + 16, 0);
    putWord(p, at + 40, 0);
    putWord(p, at + 44, 0);
    putWord(p, at + 4, 11);
    ASSERT_TRUE(SaveGame::restoreOriginal(zoo.world));
    EXPECT_EQ(object().placedAt, -146097.0);
    putWord(p, at + 4, 99);
    // Without decoded entities only the statistics come back.
    zoo.world.reader.mapExact = false;
    EXPECT_FALSE(SaveGame::restoreOriginal(zoo.world));
    EXPECT_TRUE(SaveGame::lastError().empty());
    EXPECT_EQ(object().savedState, 99);
}

TEST(SaveImport, WaterFiltersOnTheRestoredTanks) {
    ImportWorld zoo(savedZoo());
    ASSERT_TRUE(zoo.loaded);
    ZooSim sim;
    ASSERT_TRUE(SaveGame::importOriginal(zoo.world, sim, nullptr));
    Fences& fences = zoo.world.fences;
    Fences::FilterType one;
    one.path = "scenery/other/filter1.ai";
    one.footprintX = one.footprintY = 1;
    one.startingHealth = 10;
    Fences::FilterType two = one;
    two.path = "scenery/other/filter2.ai";
    two.startingHealth = 8;
    fences.filterTypes = {{one.path, one}, {two.path, two}};
    fences.defaultFilterPath = two.path;
    fences.gameDay = 40;

    auto filter = [](const std::string& type, double x, double y, int health) {
        ZooReader::Entity e;
        e.className = "filter";
        e.typeName = type;
        e.itemName = "f";
        e.decoded = true;
        e.x = int32_t(x * 64);
        e.y = int32_t(y * 64);
        e.filterWord = health;
        return e;
    };
    ZooReader model;
    model.entities.push_back(filter("filter1", 10.5, 2.5, 15)); // outside the deep tank's east wall
    model.entities.push_back(filter("filter2", 10.5, 6.5, -1));
    model.entities.back().name = "Pump";
    model.entities.back().filterTriple = {5, 6, 7};
    model.entities.back().filterPairA = importtest::epoch + 3 * importtest::dayTicks;
    model.entities.back().filterPairB = importtest::epoch + 5 * importtest::dayTicks;
    model.entities.back().filterTail = 4;
    model.entities.push_back(filter("nosuchfilter", 8.5, 3.5, 5));
    model.entities.push_back(filter("filter1", 3.5, 3.5, 5)); // on land
    LogCapture log;
    EXPECT_EQ(SaveGame::importFilters(model, fences, zoo.world.map), 2);
    EXPECT_EQ(SaveGame::lastError(), "Missing content: nosuchfilter.ai. Enable its mod and try again.");
    EXPECT_TRUE(log.contains("[Save] original filter nosuchfilter/f is not installed"));
    EXPECT_TRUE(log.contains("[Save] original filter  could not be restored at 3,3"));
    EXPECT_EQ(fences.defaultFilterPath, two.path);

    ASSERT_EQ(fences.filters.size(), 2u);
    const Fences::Filter& a = fences.filters[0];
    EXPECT_EQ(a.type, one.path);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.tank, zoo.named("Deep")->id);
    EXPECT_EQ(a.health, 10);
    EXPECT_EQ(a.placedDay, 40); // no start stamp: placed today
    EXPECT_EQ(a.servicedDay, 40);
    EXPECT_EQ(a.monthNumber, 1);
    const Fences::Filter& b = fences.filters[1];
    EXPECT_EQ(b.type, two.path);
    EXPECT_EQ(b.name, "Pump");
    EXPECT_EQ(b.health, 8); // the new filter's own
    EXPECT_EQ(b.lastMonthUpkeep, 5);
    EXPECT_EQ(b.totalUpkeep, 7);
    EXPECT_EQ(b.placedDay, 3);
    EXPECT_EQ(b.servicedDay, 5);
    EXPECT_EQ(b.monthNumber, 4);
}

// The research tree, the goals the import writes and the catalogue, put back when the test ends.
struct ImportState {
    ImportState() {
        Research::Branch branch;
        branch.id = 7;
        branch.fundingLevels.resize(3);
        Research::Category category;
        category.id = 100;
        ResearchProgram program;
        program.id = 1000;
        program.cost = 50;
        category.programs.push_back(program);
        branch.categories.push_back(category);
        Research::instance().branches = {branch};
        activeGoals = &staged;
    }
    ~ImportState() {
        Research::instance().branches = std::move(branches);
        activeGoals = &goals;
    }
    std::vector<Research::Branch> branches = Research::instance().branches;
    Goals staged;
};

// A base-game zoo made in code with everything the import puts back: habitats and tanks, units, a water filter,
// books with a damaged clock, research and the interface locks.
testkit::ZooArchiveSpec wholeZoo() {
    testkit::ZooArchiveSpec spec = savedZoo();
    // The land exhibit's west piece of row 3 is its gate; the zoo gate faces off the map, so all of it is inside.
    for (testkit::ZooEntitySpec& e : spec.entities)
        if (e.className == "fences" && e.x == 2 * 64 && e.y == 3 * 64 + 32)
            e.itemName = "g";
    spec.entities.push_back(importtest::entity("building", "other", "zoogate", 0.5, 8.5, 700));
    spec.entities.back().facing = 6;
    testkit::ZooEntitySpec rex = importtest::entity("animals", "ambler/ambler", "m", 3.5, 3.5, 41);
    rex.name = "Rex";
    rex.animalHead = {250, 30, 80, 60};
    testkit::ZooEntitySpec zero = importtest::entity("animals", "ambler/ambler", "f", 2.5, 3.5, 0);
    zero.name = "Zero";
    // A keeper saved off the map, where none can stand: hired beside the gate instead.
    testkit::ZooEntitySpec kim = importtest::entity("keeper", "keeper/keeper", "f", -3.0, 3.5, 30);
    kim.name = "Kim";
    testkit::ZooEntitySpec ada = importtest::entity("guests", "woman", "guest", 10.5, 12.5, 17);
    testkit::ZooEntitySpec pump = importtest::entity("filter", "filter1", "f", 10.5, 2.5, 800);
    pump.name = "Pump";
    pump.filterWord = 15;
    spec.entities.insert(spec.entities.end(), {rex, zero, kim, ada, pump});
    spec.date = {2001, 3, 1, 5, 25, 99, 75, 0}; // 2001-03-05, a clock beyond its day
    spec.research = {{0, 7, 9}, {2, 1000, importtest::floatBits(50)}};
    spec.awards = {7, 3, 7};
    spec.marketing = 12;
    return spec;
}

TEST(SaveImport, AWholeSavedZooComesBackWithItsUnitsBooksAndResearch) {
    ImportState state;
    ImportWorld zoo(wholeZoo());
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.loaded);
    World& world = zoo.world;
    Fences::FilterType filter;
    filter.path = "scenery/other/filter1.ai";
    filter.footprintX = filter.footprintY = 1;
    filter.startingHealth = 10;
    world.fences.filterTypes = {{filter.path, filter}};
    ZooSim sim;
    UiGameScreen screen(nullptr);
    screen.admissionEntries.assign(5, 1.0);
    ASSERT_TRUE(SaveGame::importOriginal(world, sim, &screen)) << SaveGame::lastError();

    // Saved ids are kept, and the ids given out start above them.
    const Animals::Member* rex = nullptr;
    const Animals::Member* zero = nullptr;
    for (const Animals::Member& m : world.animals.members)
        (m.name == "Rex" ? rex : zero) = &m;
    ASSERT_EQ(world.animals.members.size(), 2u);
    ASSERT_TRUE(rex && zero);
    EXPECT_EQ(rex->id, 41);
    EXPECT_EQ(rex->happiness, 100);
    EXPECT_GT(zero->id, 41);
    EXPECT_GT(world.animals.nextId, zero->id);
    ASSERT_EQ(world.staff.members.size(), 1u);
    const Staff::Member& kim = world.staff.members[0];
    EXPECT_EQ(kim.id, 30);
    EXPECT_GE(world.staff.nextId, 31);
    EXPECT_EQ(std::pair(int(std::floor(kim.x)), int(std::floor(kim.y))), std::pair(1, 3));
    ASSERT_EQ(world.guests.guests.size(), 1u);
    EXPECT_EQ(world.guests.guests[0].id, 17);
    EXPECT_GE(world.guests.nextId, 18);
    ASSERT_EQ(world.fences.filters.size(), 1u);
    EXPECT_EQ(world.fences.filters[0].name, "Pump");
    EXPECT_EQ(world.fences.filters[0].health, 10);
    EXPECT_EQ(world.fences.filters[0].tank, zoo.named("Deep")->id);

    // The calendar: the clock kept inside its day.
    ASSERT_EQ(sim.months.size(), 3u);
    EXPECT_EQ(sim.dayCount, 31 + 28 + 4);
    EXPECT_DOUBLE_EQ(sim.dayOfMonth, 4 + 86399.0 / 86400.0);
    EXPECT_DOUBLE_EQ(sim.cash, 4321.75);

    const Research::Branch& branch = Research::instance().branches[0];
    EXPECT_EQ(branch.fundingLevel, 2); // 9 of three levels
    EXPECT_TRUE(branch.categories[0].programs[0].done);
    EXPECT_EQ(state.staged.lockedElements, (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(screen.lockedElements, (std::set<int>{3, 7}));
    EXPECT_EQ(screen.admissionEntry, 4);
}

// A fence type that no data provides stops the import before anything of the running game changes.
TEST(SaveImport, AMissingFenceTypeStopsTheImportBeforeAnythingChanges) {
    ImportState state;
    testkit::ZooArchiveSpec spec = wholeZoo();
    spec.entities.insert(spec.entities.begin(), importtest::entity("fences", "nosuchfence", "f", 0.5, 1, 900));
    ImportWorld zoo(spec);
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.loaded);
    ZooSim sim;
    sim.cash = 7;
    UiGameScreen screen(nullptr);
    const std::vector<Fences::Exhibit> exhibits = zoo.world.fences.exhibits;
    EXPECT_FALSE(SaveGame::importOriginal(zoo.world, sim, &screen));
    EXPECT_EQ(SaveGame::lastError(), "Missing content: nosuchfence.ai. Enable its mod and try again.");
    EXPECT_EQ(sim.cash, 7);
    EXPECT_TRUE(sim.months.empty());
    EXPECT_EQ(Research::instance().branches[0].fundingLevel, 0);
    EXPECT_FALSE(Research::instance().branches[0].categories[0].programs[0].done);
    EXPECT_TRUE(state.staged.lockedElements.empty());
    EXPECT_TRUE(zoo.world.animals.members.empty());
    EXPECT_TRUE(zoo.world.staff.members.empty());
    EXPECT_TRUE(zoo.world.guests.guests.empty());
    ASSERT_EQ(zoo.world.fences.exhibits.size(), exhibits.size());
    for (size_t i = 0; i < exhibits.size(); ++i)
        EXPECT_EQ(zoo.world.fences.exhibits[i].tiles, exhibits[i].tiles);
    EXPECT_TRUE(zoo.world.fences.filters.empty());
}

// Values of the archive that no base game writes: a cash that is not a number, an admission price that is not
// one, a game-state section without decoded entities, and a screen that is not there.
TEST(SaveImport, DamagedBooksValuesAndAMissingScreen) {
    ImportState state;
    for (float cash : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        testkit::ZooArchiveSpec spec = savedZoo();
        spec.cash = cash;
        spec.statusValue = std::numeric_limits<float>::quiet_NaN();
        ImportWorld zoo(spec);
        ASSERT_TRUE(zoo.loaded);
        ZooSim sim;
        UiGameScreen screen(nullptr);
        UiGameScreen::ScenarioPage page = screen.scenarioPage();
        page.admission = 8;
        screen.setScenarioPage(page);
        ASSERT_TRUE(SaveGame::importOriginal(zoo.world, sim, &screen)) << cash;
        EXPECT_EQ(sim.cash, 0) << cash;
        EXPECT_EQ(screen.scenarioPage().cash, 0) << cash;
        EXPECT_EQ(screen.scenarioPage().admission, 8) << cash;
        for (const ZooSim::Month& m : sim.months)
            for (double v : m.amounts)
                EXPECT_TRUE(std::isfinite(v));
    }
    ImportWorld zoo(savedZoo());
    ASSERT_TRUE(zoo.loaded);
    ZooSim sim;
    EXPECT_TRUE(SaveGame::importOriginal(zoo.world, sim, nullptr));
    EXPECT_DOUBLE_EQ(sim.cash, 4321.75);

    // Entities that did not decode: refused with a sentence for the player.
    ImportWorld undecoded(savedZoo());
    ASSERT_TRUE(undecoded.loaded);
    undecoded.world.reader.mapExact = false;
    EXPECT_FALSE(SaveGame::importOriginal(undecoded.world, sim, nullptr));
    EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.");
}

} // namespace
} // namespace kx1
