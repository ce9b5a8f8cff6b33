// Whole saved zoos: a round trip of the sample zoo that saves again byte for byte, the checks and conversions
// of older and damaged streams, and the missing-content failures.

#include "save/SaveZoo.h"

#include "../animals/AnimalFixtures.h"
#include "../world/SampleZooFixture.h"
#include "ZooWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "save/SaveStream.h"
#include "world/World.h"
#include "zoo/Goals.h"
#include "zoo/RenameCheats.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace kx1 {
namespace {

namespace fs = std::filesystem;

using testkit::readBytes;
using testkit::writeBytes;

// A loose game file that the resources then find.
void addLooseFile(const std::string& name) {
    fs::create_directories(fs::path(name).parent_path());
    testkit::writeFile(name, "[characteristics/integers]\r\n");
    forgetLooseFiles();
}

// The program-wide state that saving and loading read and write, put back when the test ends: the research
// tree (replaced by a small one of two branches), the goals target, the used rename names, the item unlocks
// left by a load and the program-wide zoom.
struct SavedState {
    SavedState() {
        Research& research = Research::instance();
        research.loaded = true; // not read from the game's data meanwhile
        research.branches.assign(2, {});
        for (Research::Branch& b : research.branches) {
            b.fundingLevels.resize(3);
            b.categories.resize(2);
            b.enabled.assign(2, true);
            for (Research::Category& c : b.categories)
                c.programs.resize(2);
        }
        activeGoals = &staged;
        staged.goalList.resize(3);
        RenameCheats::resetRun();
    }
    ~SavedState() {
        Research::instance().branches = std::move(branches);
        Research::instance().loaded = loaded;
        activeGoals = &goals;
        SaveGame::pendingUnlocks() = {};
        RenameCheats::resetRun();
        programZoom() = zoom;
    }
    std::vector<Research::Branch> branches = std::move(Research::instance().branches);
    bool loaded = Research::instance().loaded;
    float zoom = programZoom();
    Goals staged;
};

// The sample game with the state above, and a folder for the saved files.
struct SampleSave {
    animaltest::LoadedSampleGame game;
    SavedState state;
    testkit::TempDir files;
};

// A world as the staged load makes it: the scenario's map loaded.
void loadScenarioMap(World& world, const std::string& scenario) {
    world.mapDesignLoader = SaveGame::loadMapDesign;
    ASSERT_TRUE(world.loadFreeform(scenario)) << scenario;
}

// Hires a member of the type on the first free spot along a row.
int zooHireAlong(World& world, const std::string& type, int y) {
    const int index = world.staff.typeIndex(type);
    int id = -1;
    for (int x = 12; x < world.map.width && id < 0; ++x)
        id = world.staff.hire(index, float(x) + 0.5f, float(y) + 0.5f, world.map, world.fences, 0);
    return id;
}

// The sample game's small zoo with something of everything a saved zoo holds: books with months and series,
// research, a walkway, the pen with its gate, a tank sunk into the ground with its water, a filter, a building
// with colours, food, dung and litter, an egg and a dying animal, a keeper at work whose window is open, a guide
// leading two guests, flyers, goals, a turned view, unlocks, rename names and object extras.
struct RichZoo {
    explicit RichZoo(SampleSave& s) : world(&s.game.resources), screen(&s.game.resources) {
        penId = sampletest::startSmallZoo(world).id;
        world.fences.maxDecayTime = 0;
        keeper = zooHireAlong(world, "staff/keeper/keeper.ai", 20);
        guide = zooHireAlong(world, "staff/guide/guide.ai", 21);
        // The keeper looks after the pen, whose animals are hungry: it is at work when the zoo is saved.
        if (Staff::Member* k = world.staff.member(keeper))
            k->exhibits = {penId};
        sim.start(25000, 40);
        for (int i = 0; i < 300; ++i) {
            world.update(nullptr, 1.0f, 1.0f);
            sim.update(1.0);
        }
        for (int i = 0; i < 600 && world.staff.member(keeper) && world.staff.member(keeper)->task == Staff::None; ++i)
            world.update(nullptr, 1.0f, 1.0f);
        sim.earn(1, 320);
        sim.newMonth();
        sim.earn(6, -75.5);
        sim.newMonth();
        sim.importedMonthLists = {{1, 2, 3}, {-4}};
        sim.importedMonthValues = {7, 8};
        if (world.ambient.flyers.empty()) {
            EXPECT_TRUE(world.ambient.addFlyer(world.map, "samplebird", 4.0f, 9.0f, 3, 0, 250));
        }

        Research& research = Research::instance();
        research.branches[0].fundingLevel = 2;
        research.branches[0].currentCategory = 1;
        research.branches[0].currentProgram = 0;
        research.branches[0].enabled[1] = false;
        research.branches[1].categories[0].programs[1].progress = 12.5f;
        research.branches[1].categories[0].programs[0].done = true;

        world.walkways[{16, 16}] = PathTile{"sampledirt", {3, 3, 4, 4}};
        // A tank of glass walls on the flat ground north of the road: its floor sinks and the ground it sank from
        // is kept as its water cells.
        const int glass = world.fences.typeIndex("sampletankwall");
        EXPECT_GE(glass, 0);
        for (int x = 11; x <= 12; ++x)
            for (int y : {1, 3})
                world.fences.place({1, x, y}, glass, 1, world.map);
        for (int y = 1; y <= 2; ++y)
            for (int x : {11, 13})
                world.fences.place({0, x, y}, glass, 1, world.map);
        std::vector<int> fresh;
        world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
        EXPECT_EQ(fresh.size(), 1u);
        tankId = fresh.empty() ? -1 : fresh[0];
        world.fences.finishExhibit(tankId, "Tank", world.map);
        if (Fences::Exhibit* tank = world.fences.exhibit(tankId)) {
            EXPECT_TRUE(tank->isTank);
            EXPECT_FALSE(tank->savedTiles.empty());
            tank->fillLevel = 0.5f;
        }
        Fences::Filter filter;
        filter.type = "scenery/other/samplefilter.ai";
        // West of the tank, clear of the tank's gate.
        filter.x = 9;
        filter.y = 1;
        filter.tank = tankId;
        filter.name = "Pump";
        filter.placedDay = filter.servicedDay = 3;
        world.fences.filters.push_back(filter);

        PlacedObjects::Object& hut =
            *std::find_if(world.objects.objects.begin(), world.objects.objects.end(),
                          [](const PlacedObjects::Object& o) { return o.typeName == "samplehut"; });
        hut.colorChoices = {2, -1, 5};
        hut.entityList = {11, 12};
        hut.entityWord = 3;
        hutId = hut.id;

        world.piles.piles.clear();
        const int food = world.piles.add(Piles::Food, penId, 21.5f, 22.5f);
        world.piles.find(food)->name = "samplechow";
        world.piles.find(food)->amount = 4;
        const int dung = world.piles.add(Piles::Dung, penId, 22.5f, 22.25f);
        world.piles.find(dung)->amount = 3;
        world.piles.find(dung)->name = "dung";
        world.piles.add(Piles::Trash, -1, 15.5f, 17.5f);

        EXPECT_EQ(world.animals.members.size(), 2u);
        world.animals.members[0].egg = true;
        world.animals.members[0].hatchIn = 40;
        world.animals.members[1].dying = true;
        world.animals.members[1].hasDieSet = 1;

        // The keeper's window is open: it keeps its task all the same.
        EXPECT_NE(world.staff.member(keeper), nullptr);
        world.staff.selectedId = keeper;
        for (int i = 0; i < 3 && world.guests.guests.size() < 2; ++i)
            world.guests.admit(0);
        Staff::Member* g = world.staff.member(guide);
        EXPECT_NE(g, nullptr);
        EXPECT_GE(world.guests.guests.size(), 2u);
        if (g && world.guests.guests.size() >= 2) {
            world.guests.releaseGroup(guide);
            g->task = Staff::Tour;
            g->goalX = int(std::floor(world.guests.guests[0].x));
            g->goalY = int(std::floor(world.guests.guests[0].y));
            g->group.clear();
            for (size_t i = 0; i < 2; ++i) {
                Guests::Guest& guest = world.guests.guests[i];
                guest.tourGuide = guide;
                guest.tourBonusGiven = i == 1;
                guest.state = 1;
                guest.leaving = false;
                guest.building = -1;
                g->group.push_back(guest.id);
            }
        }

        s.state.staged.goalList[0].state = 1;
        s.state.staged.goalList[2].state = 2;
        s.state.staged.collected = {4, 9};
        world.rotateView(1);
        world.renderer.camX += 40;
        world.renderer.zoom = 1.25f;
        ItemCatalog& catalog = *ItemCatalog::instance();
        EXPECT_FALSE(catalog.items.empty());
        flipped = catalog.items.front().file;
        catalog.setUnlocked(catalog.items.front(), !catalog.unlockState(catalog.items.front()));
        RenameCheats::usedOnce().insert("Gerald");

        UiGameScreen::ScenarioPage page = screen.scenarioPage();
        page.name = "Sample Park";
        page.admission = 12.5;
        screen.setScenarioPage(page);
        screen.setFilter(15, 2);
    }
    World world;
    ZooSim sim;
    UiGameScreen screen;
    int penId = -1, tankId = -1, hutId = -1, keeper = -1, guide = -1;
    std::string flipped;
};

TEST(SaveZoo, TheSampleZooComesBackAndSavesAgainByteForByte) {
    SampleSave s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    addLooseFile("scenery/other/samplefilter.ai");
    addLooseFile("scenery/other/samplechow.ai");
    RichZoo zoo(s);
    World& source = zoo.world;
    const ZooSim& sim = zoo.sim;
    const Staff::Member* keeper = source.staff.member(zoo.keeper);
    ASSERT_NE(keeper, nullptr);
    const int keeperTask = keeper->task;
    ASSERT_NE(keeperTask, Staff::None);
    const std::vector<int32_t> group = source.staff.member(zoo.guide)->group;
    ASSERT_EQ(group.size(), 2u);
    const size_t flyers = source.ambient.flyers.size();
    const Fences::Exhibit tank = *source.fences.exhibit(zoo.tankId);

    const std::string path = (s.files / "park.kx1save").string();
    source.paused = true;
    ASSERT_TRUE(SaveGame::save(path, source, zoo.sim, zoo.screen, "freeform/samplesmall.scn")) << SaveGame::lastError();
    EXPECT_FALSE(fs::exists(path + ".writing"));
    EXPECT_EQ(SaveGame::readScenarioOf(path), "freeform/samplesmall.scn");

    // The staged objects of a load: what the load must bring back is changed or absent in them.
    Research& research = Research::instance();
    research.resetProgress();
    research.branches[0].fundingLevel = 0;
    research.branches[0].enabled[1] = true;
    Goals loadedGoals;
    loadedGoals.goalList.resize(3);
    activeGoals = &loadedGoals;
    World target(&s.game.resources);
    loadScenarioMap(target, SaveGame::readScenarioOf(path));
    ZooSim books;
    UiGameScreen loadedScreen(&s.game.resources);
    ASSERT_TRUE(SaveGame::load(path, &target, &books, &loadedScreen)) << SaveGame::lastError();

    EXPECT_EQ(books.cash, sim.cash);
    EXPECT_EQ(books.dayCount, sim.dayCount);
    ASSERT_EQ(books.months.size(), 3u);
    EXPECT_EQ(books.months[1].amounts[1], sim.months[1].amounts[1]);
    EXPECT_EQ(books.importedMonthLists, sim.importedMonthLists);
    EXPECT_EQ(loadedScreen.scenarioPage().name, "Sample Park");
    EXPECT_EQ(loadedScreen.scenarioPage().admission, 12.5);
    EXPECT_EQ(loadedScreen.scenarioPage().cash, std::trunc(sim.cash));
    EXPECT_EQ(loadedScreen.filterChoice(15), 2);
    EXPECT_EQ(research.branches[0].fundingLevel, 2);
    EXPECT_FALSE(research.branches[0].enabled[1]);
    EXPECT_EQ(research.branches[1].categories[0].programs[1].progress, 12.5f);
    EXPECT_TRUE(research.branches[1].categories[0].programs[0].done);
    EXPECT_EQ(target.walkways.at({16, 16}).name, "sampledirt");
    const Fences::Exhibit* loadedTank = target.fences.exhibit(zoo.tankId);
    ASSERT_NE(loadedTank, nullptr);
    EXPECT_TRUE(loadedTank->isTank);
    EXPECT_EQ(loadedTank->savedTiles.size(), tank.savedTiles.size());
    EXPECT_EQ(loadedTank->floorHeight, tank.floorHeight);
    ASSERT_EQ(target.fences.filters.size(), 1u);
    EXPECT_EQ(target.fences.filters[0].name, "Pump");
    int gates = 0;
    for (const Fences::Edge& e : target.fences.boundary(*target.fences.exhibit(zoo.penId)))
        gates += target.fences.at(e) && target.fences.at(e)->isGate;
    EXPECT_EQ(gates, 1);
    ASSERT_EQ(target.piles.piles.size(), 3u);
    EXPECT_EQ(target.piles.piles[0].name, "samplechow");
    EXPECT_EQ(target.piles.piles[1].amount, 3.0f);
    EXPECT_EQ(target.piles.piles[2].kind, Piles::Trash);
    EXPECT_EQ(target.piles.nextId, source.piles.nextId);
    ASSERT_EQ(target.animals.members.size(), 2u);
    EXPECT_EQ(target.animals.members[0].animation, "egg_idle");
    EXPECT_TRUE(target.animals.members[1].dying);
    EXPECT_EQ(target.staff.member(zoo.keeper)->task, keeperTask);
    EXPECT_EQ(target.staff.member(zoo.guide)->group, group);
    EXPECT_EQ(target.guests.guest(group[0])->tourGuide, zoo.guide);
    EXPECT_EQ(loadedGoals.goalList[2].state, 2);
    EXPECT_EQ(loadedGoals.collected, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(loadedScreen.awardsWon, (std::vector<int>{4, 9}));
    EXPECT_EQ(target.renderer.rotation, source.renderer.rotation);
    EXPECT_EQ(target.renderer.camX, source.renderer.camX);
    EXPECT_EQ(target.renderer.zoom, 1.25f);
    EXPECT_EQ(programZoom(), 1.25f);
    EXPECT_EQ(target.ambient.flyers.size(), flyers);
    EXPECT_EQ(target.ambient.clock, source.ambient.clock);
    EXPECT_EQ(target.reader.cheatNames, (std::vector<std::string>{"Gerald"}));
    const auto hut = std::find_if(target.objects.objects.begin(), target.objects.objects.end(),
                                  [&](const PlacedObjects::Object& o) { return o.id == zoo.hutId; });
    ASSERT_NE(hut, target.objects.objects.end());
    EXPECT_EQ(hut->colorChoices, (std::vector<int>{2, -1, 5}));
    EXPECT_EQ(hut->entityList, (std::vector<int>{11, 12}));
    EXPECT_EQ(hut->entityWord, 3);
    EXPECT_EQ(target.fences.exhibit(zoo.penId)->animalCount, target.animals.countIn(zoo.penId));
    ItemCatalog& catalog = *ItemCatalog::instance();
    const SaveGame::PendingUnlocks& pending = SaveGame::pendingUnlocks();
    ASSERT_TRUE(pending.present);
    EXPECT_EQ(pending.flags.size(), catalog.items.size());
    const ItemCatalog::Item& flipped = *catalog.find(zoo.flipped);
    EXPECT_EQ(pending.flags.at(flipped.file), catalog.unlockState(flipped));
    catalog.setUnlocked(flipped, !catalog.unlockState(flipped));
    EXPECT_EQ(SaveGame::applyPendingUnlocks(catalog), 1);

    // The pause is handed to the caller; the world loads running.
    EXPECT_TRUE(SaveGame::savedPaused());
    EXPECT_FALSE(target.paused);
    // The loaded zoo's fingerprint is the saved one's, whatever the view and the pause; a change to the zoo
    // changes it.
    const std::vector<uint8_t> saved = SaveGame::fingerprint(source, zoo.sim, zoo.screen, "freeform/samplesmall.scn");
    ASSERT_EQ(saved.size(), 32u);
    target.renderer.camX += 40;
    EXPECT_EQ(SaveGame::fingerprint(target, books, loadedScreen, "freeform/samplesmall.scn"), saved);
    target.renderer.camX -= 40;
    target.paused = SaveGame::savedPaused();

    const std::string again = (s.files / "again.kx1save").string();
    ASSERT_TRUE(SaveGame::save(again, target, books, loadedScreen, "freeform/samplesmall.scn"));
    EXPECT_EQ(readBytes(again), readBytes(path));
    books.cash += 1;
    EXPECT_NE(SaveGame::fingerprint(target, books, loadedScreen, "freeform/samplesmall.scn"), saved);

    // A zoo saved running loads with the flag off.
    target.paused = false;
    ASSERT_TRUE(SaveGame::save(again, target, books, loadedScreen, "freeform/samplesmall.scn"));
    World running(&s.game.resources);
    loadScenarioMap(running, "freeform/samplesmall.scn");
    ASSERT_TRUE(SaveGame::load(again, &running, &books, &loadedScreen)) << SaveGame::lastError();
    EXPECT_FALSE(SaveGame::savedPaused());
}

// Every cut of the file is refused, and what a load writes beyond the world and books (the game screen, research,
// goals, the zoom and the unlocks table) stays as it was. A cut past the map decodes the whole zoo again, so the
// cuts are checked in sixteen parts that run side by side, each short enough to finish beside other work. Under
// the sanitizers, where a decode costs many times as much, every seventh cut of a part and its last 64 are
// checked (the optimised build checks every cut).
constexpr int kCutParts = 16;
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kCutStride = 7;
#else
constexpr size_t kCutStride = 1;
#endif

struct EveryCut : ::testing::TestWithParam<int> {};

TEST_P(EveryCut, OfASavedZooIsRefused) {
    SampleSave s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    addLooseFile("scenery/other/samplefilter.ai");
    addLooseFile("scenery/other/samplechow.ai");
    RichZoo zoo(s);
    const std::string path = (s.files / "park.kx1save").string();
    ASSERT_TRUE(SaveGame::save(path, zoo.world, zoo.sim, zoo.screen, "freeform/samplesmall.scn"));
    const std::vector<uint8_t> bytes = readBytes(path);

    Research& research = Research::instance();
    research.resetProgress();
    const std::vector<Research::Branch> tree = research.branches;
    Goals loadedGoals;
    loadedGoals.goalList.resize(3);
    loadedGoals.collected = {1};
    activeGoals = &loadedGoals;
    programZoom() = 1.0f;
    World target(&s.game.resources);
    loadScenarioMap(target, "freeform/samplesmall.scn");
    ZooSim books;
    UiGameScreen screen(&s.game.resources);
    const UiGameScreen::ScenarioPage page = screen.scenarioPage();
    const size_t from = bytes.size() * size_t(GetParam()) / kCutParts;
    const size_t to = bytes.size() * size_t(GetParam() + 1) / kCutParts;
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(to));
    for (size_t n = to; n-- > from;) {
        if (n + 64 < to && (to - n) % kCutStride != 0)
            continue;
        part.resize(n);
        SaveGame::pendingUnlocks().present = true;
        ASSERT_FALSE(SaveGame::decodeZoo(part, target, &books, &screen)) << n;
        // A cut before the version is no saved zoo of this load: the unlocks of an earlier one stay.
        ASSERT_EQ(SaveGame::pendingUnlocks().present, n < 8) << n;
    }
    EXPECT_EQ(research.branches[0].fundingLevel, tree[0].fundingLevel);
    EXPECT_EQ(research.branches[1].categories[0].programs[1].progress, 0.0f);
    EXPECT_EQ(loadedGoals.collected, (std::vector<int32_t>{1}));
    EXPECT_EQ(loadedGoals.goalList[2].state, 0);
    EXPECT_EQ(programZoom(), 1.0f);
    EXPECT_EQ(screen.scenarioPage().name, page.name);

    // Through the file, a cut one names the damage; the whole one loads.
    writeBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(to) - 1));
    EXPECT_FALSE(SaveGame::load(path, &target, &books, &screen));
    EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.");
    EXPECT_TRUE(SaveGame::decodeZoo(bytes, target, &books, &screen));
    EXPECT_EQ(screen.scenarioPage().name, "Sample Park");
}

INSTANTIATE_TEST_SUITE_P(SaveZoo, EveryCut, ::testing::Range(0, kCutParts));

TEST(SaveZoo, ContentNoDataProvidesIsSavedButDoesNotLoad) {
    SampleSave s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    struct Case {
        const char* what;
        std::function<void(World&)> add;
        const char* file;
    };
    const Case cases[] = {
        {"a water filter",
         [](World& w) {
             Fences::Filter f;
             f.type = "scenery/other/!missingfilter.ai";
             w.fences.filters.push_back(f);
         },
         "!missingfilter.ai"},
        {"a food pile",
         [](World& w) {
             const int id = w.piles.add(Piles::Food, -1, 5, 5);
             w.piles.find(id)->name = "!missingfood";
         },
         "!missingfood.ai"},
        {"a walkway",
         [](World& w) {
             w.walkways[{10, 10}] = PathTile{"!missingpath", {0, 0, 0, 0}};
         },
         "!missingpath.ai"},
    };
    for (const Case& c : cases) {
        World source(&s.game.resources);
        sampletest::startSmallZoo(source);
        c.add(source);
        ZooSim sim;
        sim.start(1000, 50);
        UiGameScreen screen(&s.game.resources);
        const std::string path = (s.files / "missing.kx1save").string();
        ASSERT_TRUE(SaveGame::save(path, source, sim, screen, "freeform/samplesmall.scn")) << c.what;
        EXPECT_EQ(SaveGame::lastError(), "") << c.what;
        World target(&s.game.resources);
        loadScenarioMap(target, "freeform/samplesmall.scn");
        ZooSim books;
        EXPECT_FALSE(SaveGame::load(path, &target, &books, nullptr)) << c.what;
        EXPECT_EQ(SaveGame::lastError(), std::string("Missing content: ") + c.file + ". Enable its mod and try again.")
            << c.what;
        EXPECT_FALSE(SaveGame::pendingUnlocks().present) << c.what;
    }
}

// A stream written field by field in the layout of any version, over the body of a blank map.
struct OldStream {
    uint32_t magic = SaveGame::streamMagic;
    uint32_t version = SaveGame::streamVersion;
    double cash = 1000;
    std::vector<std::pair<uint32_t, uint32_t>> months{{0, 1}}; // month and year of each ledger record
    std::vector<uint8_t> body;
    bool research = false; // one branch of two categories, each with one program at progress 7
    // Counts written in place of the research's own (0 keeps them).
    uint32_t branchCount = 0, categoryCount = 0, programCount = 0;
    double admission = 10;
    float zoom = 1;
    std::vector<Piles::Pile> piles;
    uint32_t goalStates = 0;
    std::string shows;
    std::vector<uint8_t> archive;
    std::vector<std::pair<int32_t, int32_t>> extras; // object id and value
    bool paused = false;

    std::vector<uint8_t> bytes() const {
        SaveGame::Writer w;
        w.u32(magic);
        w.u32(version);
        w.string("freeform/samplesmall.scn");
        w.f64(cash);
        w.f64(50);
        w.f64(3.5);
        w.i32(40);
        w.u32(uint32_t(months.size()));
        for (const auto& [m, y] : months) {
            w.u32(m);
            w.u32(y);
            for (int i = 0; i < 13; ++i)
                w.f64(i);
            if (version >= 19)
                w.f64(0);
        }
        if (version >= 12) {
            w.u32(0);
            w.u32(0);
        }
        w.string("Old Zoo");
        w.f64(admission);
        w.i32(0);
        w.u32(branchCount ? branchCount : research ? 1 : 0);
        if (research) {
            w.i32(1);
            w.i32(-1);
            w.i32(-1);
            w.u32(categoryCount ? categoryCount : 2);
            for (int c = 0; c < 2; ++c) {
                if (version >= 12)
                    w.u8(0);
                w.u32(programCount ? programCount : 1);
                if (version >= 3)
                    w.f32(7);
                else
                    w.i32(7);
                w.u8(0);
            }
        }
        w.bytes.insert(w.bytes.end(), body.begin(), body.end());
        w.u32(uint32_t(piles.size()));
        for (const Piles::Pile& p : piles) {
            w.i32(p.id);
            w.i32(p.kind);
            w.i32(p.exhibit);
            w.f32(p.x);
            w.f32(p.y);
            w.f32(p.amount);
            w.f32(p.initialAmount);
            w.string(p.name);
        }
        w.i32(int32_t(piles.size()) + 1);
        // No units: empty lists with their trailers.
        w.u32(0);
        w.i32(1);
        w.u32(0);
        w.f64(0);
        w.u32(0);
        w.i32(1);
        w.u32(0);
        w.u32(0);
        w.i32(1);
        if (version >= 29)
            w.i32(0);
        w.f64(0);
        w.f64(0);
        w.i32(100);
        w.i32(200);
        w.f32(zoom);
        if (version >= 2) {
            w.u32(goalStates);
            for (uint32_t i = 0; i < goalStates; ++i)
                w.i32(0);
            w.u32(0);
        }
        if (version >= 6)
            w.u32(0);
        if (version >= 10)
            w.string(shows);
        if (version >= 13) {
            w.u32(uint32_t(archive.size()));
            w.bytes.insert(w.bytes.end(), archive.begin(), archive.end());
        }
        if (version >= 21) {
            w.u32(0);
            w.f64(0);
            w.u32(0);
            w.u8(0);
            w.u8(0);
            w.u32(uint32_t(extras.size()));
            for (const auto& [id, value] : extras) {
                w.i32(id);
                w.i32(value);
                w.u32(1);
                w.f32(5);
            }
        }
        if (version >= 25)
            w.u32(0);
        if (version >= 27)
            w.u32(0);
        if (version >= 32)
            w.flag(paused);
        return std::move(w.bytes);
    }
};

// Old streams are loaded over a blank map of the sample game.
struct OldStreams : ::testing::Test {
    SampleSave s;
    OldStream stream() {
        World blank(nullptr);
        EXPECT_TRUE(blank.loadBlank(16, 16));
        OldStream o;
        SaveGame::writeMapBody(o.body, blank);
        o.shows = blank.shows.write(true);
        return o;
    }
    bool load(const OldStream& o, World& world, ZooSim& books) {
        const fs::path path = s.files / "old.kx1save";
        writeBytes(path, o.bytes());
        if (!world.loadBlank(16, 16))
            return false;
        return SaveGame::load(path.string(), &world, &books, nullptr);
    }
    void SetUp() override { ASSERT_TRUE(s.game.ok) << s.game.error; }
};

TEST_F(OldStreams, AVersionOneStreamLoadsWithItsResearchFlagsOn) {
    OldStream o = stream();
    o.version = 1;
    o.research = true;
    Research& research = Research::instance();
    research.branches[0].enabled = {false, false};
    World world(&s.game.resources);
    ZooSim books;
    SaveGame::savedPaused() = true; // an earlier load's
    ASSERT_TRUE(load(o, world, books)) << SaveGame::lastError();
    EXPECT_FALSE(SaveGame::savedPaused()) << "a stream older than the pause loads running";
    EXPECT_EQ(books.cash, 1000);
    EXPECT_EQ(research.branches[0].fundingLevel, 1);
    EXPECT_EQ(research.branches[0].enabled, (std::vector<bool>{true, true}));
    EXPECT_EQ(research.branches[0].categories[1].programs[0].progress, 7.0f);
    EXPECT_EQ(world.renderer.camX, 100);
    EXPECT_TRUE(world.reader.cheatNames.empty());
    EXPECT_FALSE(SaveGame::pendingUnlocks().present);
}

TEST_F(OldStreams, AStreamOfAnUnknownVersionOrMagicChangesNothing) {
    struct Case {
        const char* what;
        uint32_t magic, version;
    };
    const Case cases[] = {{"version 0", SaveGame::streamMagic, 0},
                          {"a newer version", SaveGame::streamMagic, SaveGame::streamVersion + 1},
                          {"another magic", SaveGame::archiveMagic, 29}};
    for (const Case& c : cases) {
        OldStream o = stream();
        o.magic = c.magic;
        o.version = c.version;
        World world(&s.game.resources);
        ZooSim books;
        books.cash = 5;
        SaveGame::pendingUnlocks().present = true;
        EXPECT_FALSE(load(o, world, books)) << c.what;
        EXPECT_EQ(books.cash, 5) << c.what;
        EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.") << c.what;
        // Refused at the magic or version: not a saved zoo that this load read, so an earlier one's unlocks stay.
        EXPECT_TRUE(SaveGame::pendingUnlocks().present) << c.what;
    }
}

TEST_F(OldStreams, DamagedBooksAndGoalsFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void(OldStream&)> damage;
    };
    const Case cases[] = {
        {"month 12",
         [](OldStream& o) {
             o.months = {{0, 1}, {12, 1}};
         }},
        {"year 0",
         [](OldStream& o) {
             o.months = {{0, 0}};
         }},
        {"year 10000",
         [](OldStream& o) {
             o.months = {{0, 10000}};
         }},
        {"infinite cash", [](OldStream& o) { o.cash = std::numeric_limits<double>::infinity(); }},
        {"cash not a number", [](OldStream& o) { o.cash = std::nan(""); }},
        {"an admission price that is not a number", [](OldStream& o) { o.admission = std::nan(""); }},
        {"10,000 goal states", [](OldStream& o) { o.goalStates = 10000; }},
        // Counts that the bytes left cannot hold, refused before anything is sized by them.
        {"a branch count of 0xFFFFFFFF", [](OldStream& o) { o.branchCount = 0xFFFFFFFF; }},
        {"a category count of 0xFFFFFFFF",
         [](OldStream& o) {
             o.research = true;
             o.categoryCount = 0xFFFFFFFF;
         }},
        {"a program count of 0xFFFFFFFF",
         [](OldStream& o) {
             o.research = true;
             o.programCount = 0xFFFFFFFF;
         }},
    };
    const std::vector<Research::Branch> tree = Research::instance().branches;
    for (const Case& c : cases) {
        OldStream o = stream();
        c.damage(o);
        World world(&s.game.resources);
        ZooSim books;
        // The unlocks of an earlier load are gone, whatever step failed.
        SaveGame::pendingUnlocks().present = true;
        SaveGame::pendingUnlocks().flags["scenery/other/x.ai"] = true;
        EXPECT_FALSE(load(o, world, books)) << c.what;
        EXPECT_EQ(SaveGame::lastError(), "This saved zoo is damaged or is not a saved zoo.") << c.what;
        EXPECT_FALSE(SaveGame::pendingUnlocks().present) << c.what;
        EXPECT_TRUE(SaveGame::pendingUnlocks().flags.empty()) << c.what;
        EXPECT_EQ(Research::instance().branches[0].fundingLevel, tree[0].fundingLevel) << c.what;
    }
    // The limits themselves load.
    OldStream edge = stream();
    edge.months = {{11, 9999}};
    edge.goalStates = 9999;
    World world(&s.game.resources);
    ZooSim books;
    EXPECT_TRUE(load(edge, world, books)) << SaveGame::lastError();
}

// The view takes a stored zoom only when it is a number above 0; the program-wide zoom follows it.
TEST_F(OldStreams, AZoomThatIsNotAboveZeroKeepsTheWorldsZoom) {
    for (float zoom :
         {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 0.0f, -2.0f, 1.5f}) {
        OldStream o = stream();
        o.zoom = zoom;
        World blank(&s.game.resources);
        ASSERT_TRUE(blank.loadBlank(16, 16));
        World world(&s.game.resources);
        programZoom() = 0.75f;
        ZooSim books;
        ASSERT_TRUE(load(o, world, books)) << zoom;
        EXPECT_EQ(world.renderer.zoom, zoom == 1.5f ? 1.5f : blank.renderer.zoom) << zoom;
        EXPECT_EQ(programZoom(), zoom == 1.5f ? 1.5f : 0.75f) << zoom;
    }
}

TEST_F(OldStreams, TheGenericFoodOfVersion12BecomesTheKeepersFood) {
    // A pile in no exhibit gets the keepers' herbivore food, which this data then provides; "grass", which no
    // food item is called, was the grass chow.
    addLooseFile("scenery/other/herbchow.ai");
    addLooseFile("scenery/other/graschow.ai");
    Piles::Pile food;
    food.id = 1;
    food.name = "food";
    Piles::Pile grass = food;
    grass.id = 2;
    grass.name = "grass";
    for (uint32_t version : {12u, 13u}) {
        OldStream o = stream();
        o.version = version;
        o.piles = version == 12 ? std::vector<Piles::Pile>{grass, food} : std::vector<Piles::Pile>{food};
        World world(&s.game.resources);
        ZooSim books;
        testkit::LogCapture log;
        const bool loaded = load(o, world, books);
        if (version == 12) {
            ASSERT_TRUE(loaded) << SaveGame::lastError();
            ASSERT_EQ(world.piles.piles.size(), 2u);
            EXPECT_EQ(world.piles.piles[0].name, "graschow");
            EXPECT_EQ(world.piles.piles[1].name, "herbchow");
            EXPECT_TRUE(log.contains("[Save] migrated legacy generic food to herbchow"));
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(SaveGame::lastError(), "Missing content: food.ai. Enable its mod and try again.");
        }
    }
}

TEST_F(OldStreams, FiltersOfVersion16TakeTheirDaysFromTheLedger) {
    addLooseFile("scenery/other/samplefilter.ai");
    World withFilter(nullptr);
    ASSERT_TRUE(withFilter.loadBlank(16, 16));
    Fences::Filter f;
    f.type = "scenery/other/samplefilter.ai";
    f.x = f.y = 3;
    f.placedMonth = 5;
    f.placedDay = f.servicedDay = 400;
    f.monthNumber = 9;
    withFilter.fences.filters.push_back(f);
    for (uint32_t version : {16u, 17u}) {
        OldStream o = stream();
        o.version = version;
        o.months = {{0, 1}, {1, 1}, {2, 1}};
        o.body.clear();
        SaveGame::writeMapBody(o.body, withFilter);
        // Before version 17 the filter's record ends before its day numbers and month count, which stand just
        // ahead of the empty object list, the object value and the empty named values.
        if (version < 17)
            o.body.erase(o.body.end() - 12 - 20, o.body.end() - 12);
        World world(&s.game.resources);
        ZooSim books;
        ASSERT_TRUE(load(o, world, books)) << version << " " << SaveGame::lastError();
        ASSERT_EQ(world.fences.filters.size(), 1u);
        const Fences::Filter& loaded = world.fences.filters[0];
        // The newest record is March of year 1, three records: month number 2 + 12 + 5 - 3 - 12.
        const double day = version < 17 ? ZooSim::monthsToDays(4) : 400.0;
        EXPECT_EQ(loaded.placedDay, day) << version;
        EXPECT_EQ(loaded.servicedDay, day) << version;
        EXPECT_EQ(loaded.monthNumber, version < 17 ? std::max(1, monthsBetween(day, books.dayClock())) : 9) << version;
    }
}

TEST_F(OldStreams, TheCompatibilityArchiveMustBeWhole) {
    testkit::ZooArchiveSpec spec;
    spec.width = spec.height = 4;
    spec.tiles = testkit::flatTiles(4, 4);
    spec.cheatNames = {"Old"};
    const std::string text = testkit::zooFile(spec);
    const std::vector<uint8_t> archive(text.begin(), text.end());

    OldStream whole = stream();
    whole.archive = archive;
    World world(&s.game.resources);
    ZooSim books;
    ASSERT_TRUE(load(whole, world, books)) << SaveGame::lastError();
    EXPECT_EQ(world.reader.archive, archive);
    EXPECT_TRUE(world.reader.exact);
    EXPECT_TRUE(world.reader.cheatNames.empty()); // the stream's own rename names replace the archive's

    const std::vector<uint8_t> cut(archive.begin(), archive.end() - 6);
    std::vector<uint8_t> damaged = archive;
    damaged[0] = 'Y';
    for (const std::vector<uint8_t>* bad : {&cut, static_cast<const std::vector<uint8_t>*>(&damaged)}) {
        OldStream o = stream();
        o.archive = *bad;
        World other(&s.game.resources);
        EXPECT_FALSE(load(o, other, books));
    }

    // An empty archive leaves a fresh reader.
    OldStream none = stream();
    World fresh(&s.game.resources);
    fresh.reader.archive = {1, 2, 3};
    ASSERT_TRUE(load(none, fresh, books));
    EXPECT_TRUE(fresh.reader.archive.empty());
    EXPECT_FALSE(fresh.reader.exact);
}

TEST_F(OldStreams, ExtrasForObjectsTheBodyDidNotMakeAreDropped) {
    OldStream o = stream();
    o.extras = {{12345, 6}};
    World world(&s.game.resources);
    ZooSim books;
    EXPECT_TRUE(load(o, world, books)) << SaveGame::lastError();
}

} // namespace
} // namespace kx1
