// The import of a base-game saved zoo over the world its archive was loaded into.

#include "save/SaveImport.h"

#include "../animals/AnimalFixtures.h"
#include "SaveImportFixture.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>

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
    EXPECT_EQ(o.usersThisMonth, 11);
    EXPECT_EQ(o.income, 2.5);
    EXPECT_EQ(o.price, 3.25f);
    EXPECT_EQ(o.usersTotal, 13);
    EXPECT_EQ(o.usersLastMonth, 14u);
    EXPECT_EQ(o.savedState, 15);
    EXPECT_EQ(o.placedAt, 0); // built on 2001-01-01
    EXPECT_EQ(o.upkeepPaid, 6.5);

    // Version 67 sections carry no last field.
    putFloat(p, at + 48, 9.5f);
    zoo.world.reader.version = 67;
    ASSERT_TRUE(SaveGame::restoreOriginal(zoo.world));
    EXPECT_EQ(object().upkeepPaid, 6.5);
    zoo.world.reader.version = 106;
    // Occupants the payload cannot hold leave the statistics alone.
    putWord(p, at + 16, uint32_t((p.size() - at) / 8));
    putWord(p, at + 4, 99);
    ASSERT_TRUE(SaveGame::restoreOriginal(zoo.world));
    EXPECT_EQ(object().usersThisMonth, 11);
    // Without decoded entities only the statistics come back.
    putWord(p, at + 16, 0);
    zoo.world.reader.mapExact = false;
    EXPECT_FALSE(SaveGame::restoreOriginal(zoo.world));
    EXPECT_TRUE(SaveGame::lastError().empty());
    EXPECT_EQ(object().usersThisMonth, 99);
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

} // namespace
} // namespace kx1
