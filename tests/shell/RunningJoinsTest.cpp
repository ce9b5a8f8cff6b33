// The joins between the zoo's systems and the game screen, seen in the running program: the sample game's
// freeform zoo or its beginner scenario started from the start screen as the player starts them, their data
// changed only through the resource manager's text hooks set before the start. Each case acts on the running zoo and
// its game screen, whose hooks are the ones the program installed.

#include "EngineRun.h"
#include "GameStartGuard.h"
#include "LytWriter.h"
#include "PlayerSession.h"
#include "gamescreen/UiGameScreen.h"
#include "shell/GoalValues.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/SimulationStep.h"
#include "shell/ToolResults.h"
#include "ui/UiButton.h"
#include "world/World.h"
#include "zoo/Goals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kx1 {

namespace {

using testkit::LytWriter;

// The sample freeform zoo running in the whole program.
class JoinsZoo {
public:
    // Starts the program, lets `patch` change the game's data, then starts the first freeform map by clicks.
    bool start(const std::function<void(ResourceManager&)>& patch = {}) {
        if (!run.start() || !run.frame())
            return false;
        if (patch)
            patch(run.engine->resources());
        if (!run.click(7110) ||
            !frames([] { return screenState == ScreenState::FreeformPicker && freeformList; }, 10) || !run.frame() ||
            !run.click(11513))
            return false;
        return frames([] { return screenState == ScreenState::Game && currentHud && gameWorld; }, 30) && run.frame();
    }
    // Starts the program and the beginner scenario from the scenario picker by clicks, and closes its welcome
    // panel with its OK.
    bool startScenario() {
        if (!run.start() || !run.frame() || !run.click(7111) ||
            !frames([] { return screenState == ScreenState::Scenarios && scenarioList; }, 10) || !run.frame() ||
            !run.click(50008) ||
            !frames([] { return screenState == ScreenState::Game && currentHud && gameWorld; }, 30) ||
            !frames([] { return currentHud->dialogOpen(); }, 30))
            return false;
        return closePanels();
    }
    // Closes the scenario's panels with their OK buttons as they come, as the player does, until none has come
    // for a while.
    bool closePanels() {
        testkit::PlayerSession player(run);
        for (int quiet = 0; quiet < 20; ++quiet) {
            if (hud().dialogOpen()) {
                if (!player.pressDialog(45212))
                    return false;
                quiet = 0;
            }
            if (!run.frame())
                return false;
        }
        return !hud().dialogOpen();
    }
    ~JoinsZoo() {
        destroyHud();
        run.engine->shutDown();
    }

    template <class F> bool frames(F done, int count) {
        for (int i = 0; i < count; ++i) {
            if (done())
                return true;
            if (!run.frame())
                return false;
        }
        return done();
    }
    // Simulation steps of one game second, as the frame loop runs them, until `done` holds; then one frame,
    // whose input pass does the books and the game screen's refreshes.
    template <class F> bool seconds(F done, int most) {
        bool held = false;
        for (int s = 0; s < most && !(held = done()); ++s)
            simulationStep(1.0f, 1.0f);
        held = held || done();
        run.frame();
        return held;
    }

    World& world() { return *gameWorld; }
    UiGameScreen& hud() { return *currentHud; }

    // A tank of the sample's tank wall over the tiles x0..x1, y0..y1, derived as the fence tool derives it and
    // named as the player names it, with the name the game offers.
    int buildTank(int x0, int y0, int x1, int y1) {
        Fences& fences = world().fences;
        const int wall = fences.typeIndex("sampletankwall");
        for (int x = x0; x <= x1; ++x) {
            fences.place({1, x, y0}, wall, 1, world().map);
            fences.place({1, x, y1 + 1}, wall, 1, world().map);
        }
        for (int y = y0; y <= y1; ++y) {
            fences.place({0, x0, y}, wall, 1, world().map);
            fences.place({0, x1 + 1, y}, wall, 1, world().map);
        }
        std::vector<int> fresh;
        fences.updateExhibits(fresh, world().map, 1, world().monthCount, 1, false);
        World::ToolResult result;
        result.newExhibits.assign(fresh.begin(), fresh.end());
        handleToolResult(result, &run.engine->resources());
        if (hud().dialogOpen())
            hud().answerDialog(true);
        for (int id : fresh)
            if (const Fences::Exhibit* e = fences.exhibit(id); e && e->isTank && e->enclosed)
                return id;
        return -1;
    }

    // Adopts two amblers into the sample's pen, so that guests come to the zoo.
    void stockThePen() {
        Animals& animals = world().animals;
        const int ambler = animals.typeIndex("animals/ambler/ambler.ai");
        animals.adopt(ambler, false, 21.5f, 21.5f, &world().map, &world().fenceAnswers, false, 0);
        animals.adopt(ambler, true, 24.5f, 23.5f, &world().map, &world().fenceAnswers, false, 0);
    }

    testkit::GameStartGuard guard;
    testkit::EngineRun run;
};

// Replaces a text resource with its own text changed by `edit`.
void patchText(ResourceManager& rm, const std::string& name, const std::function<void(std::string&)>& edit) {
    std::string text = rm.getText(name);
    edit(text);
    rm.setTextHook(name, [text](ResourceManager*) { return text; });
}

// Adds lines right after a section's header line.
void addToSection(std::string& text, const std::string& section, const std::string& lines) {
    const std::string header = "[" + section + "]\r\n";
    size_t at = text.find(header);
    if (at == std::string::npos)
        text += "\r\n" + header + lines;
    else
        text.insert(at + header.size(), lines);
}

TEST(RunningJoins, AnAnimalJumpsALowFenceAndTheEscapeIsReported) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start([](ResourceManager& rm) {
        patchText(rm, "animals/ambler/ambler.ai",
                  [](std::string& t) { addToSection(t, "m/Characteristics/Integers", "cIsJumper = 1\r\n"); });
        patchText(rm, "fences/samplefence/samplefence.ai",
                  [](std::string& t) { addToSection(t, "f/Characteristics/Integers", "cIsJumpable = 1\r\n"); });
    }));
    World& world = zoo.world();
    Animals& animals = world.animals;
    const int ambler = animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);
    const int id = animals.adopt(ambler, false, 22.5f, 22.5f, &world.map, &world.fenceAnswers, false, 0);
    ASSERT_GE(id, 0);
    // The pen's fence is one a jumper clears.
    EXPECT_TRUE(world.fenceAnswers.passable({0, 28, 22}, false, true, 0, 0));
    EXPECT_FALSE(world.fenceAnswers.passable({0, 28, 22}, false, false, 0, 0));

    ASSERT_TRUE(zoo.seconds([&] { return animals.escapedCount() > 0; }, 900)) << "the ambler never got out";
    const Animals::Member* m = animals.member(id);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->escaped);
    EXPECT_LT(m->exhibit, 0);
    // The books' step tells the player in an alert.
    EXPECT_TRUE(zoo.hud().dialogOpen());
    EXPECT_TRUE(zoo.hud().dialog.isAlert);
}

TEST(RunningJoins, AnElectricFenceZapsAnAnimalThatTestsIt) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start([](ResourceManager& rm) {
        patchText(rm, "animals/ambler/ambler.ai", [](std::string& t) {
            addToSection(t, "m/Characteristics/Integers",
                         "cTestFenceChance = 100\r\ncTestFenceChanceDrop = 10\r\ncZapHappinessChange = -5\r\n");
            t += "\r\n[m\\BehaviorSet\\bTestFence]\r\nf = fPlay(stand, 1)\r\n";
        });
        patchText(rm, "fences/samplefence/samplefence.ai",
                  [](std::string& t) { addToSection(t, "f/Characteristics/Integers", "cIsElectrified = 1\r\n"); });
    }));
    World& world = zoo.world();
    Animals& animals = world.animals;
    const int id = animals.adopt(animals.typeIndex("animals/ambler/ambler.ai"), false, 18.5f, 22.5f, &world.map,
                                 &world.fenceAnswers, false, 0);
    ASSERT_GE(id, 0);
    // The pen's west fence carries its charge; its gate does not.
    EXPECT_TRUE(world.fenceAnswers.live({0, 18, 22}));
    EXPECT_FALSE(world.fenceAnswers.live({0, 18, 20}));
    EXPECT_FALSE(world.fenceAnswers.passable({0, 18, 22}, true, true, 1000, 100));

    // Each zap takes the type's drop off the animal's chance of testing again.
    auto zapped = [&] {
        const Animals::Member* m = animals.member(id);
        return m && m->fenceChanceLeft >= 0 && m->fenceChanceLeft < 100;
    };
    EXPECT_TRUE(zoo.seconds(zapped, 600)) << "the fence never zapped";
}

TEST(RunningJoins, AFilledTankRatesItsRealDepth) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start([](ResourceManager& rm) {
        patchText(rm, "animals/glider/glider.ai", [](std::string& t) {
            addToSection(t, "m/Characteristics/Integers", "cDepthMin = 1\r\ncDepthMax = 8\r\n");
        });
    }));
    World& world = zoo.world();
    const int tank = zoo.buildTank(10, 1, 13, 4);
    ASSERT_GE(tank, 0);
    ASSERT_TRUE(world.fillTank && world.fillTank(tank, true));
    // The water rises to the brim in the running zoo.
    ASSERT_TRUE(zoo.seconds(
        [&] {
            const Fences::Exhibit* e = world.fences.exhibit(tank);
            return e && e->fillLevel >= 1;
        },
        600));
    const Fences::Exhibit* e = world.fences.exhibit(tank);
    ASSERT_TRUE(e);
    const int depth = Fences::waterDepth(*e);
    ASSERT_GT(depth, 0);
    // The animals see the tank's own depth.
    ASSERT_TRUE(world.fenceAnswers.exhibit(tank));
    EXPECT_EQ(world.fenceAnswers.exhibit(tank)->waterDepth, depth);

    Animals& animals = world.animals;
    const int glider = animals.adopt(animals.typeIndex("animals/glider/glider.ai"), false, 11.5f, 2.5f, &world.map,
                                     &world.fenceAnswers, false, 0);
    ASSERT_GE(glider, 0);
    animals.relocate(&world.map, world.fenceAnswers);
    const Animals::Member* m = animals.member(glider);
    ASSERT_TRUE(m);

    ASSERT_EQ(m->exhibit, tank);
    const Animals::SpeciesRating* rating = animals.speciesRating(*m, world.map, world.fenceAnswers);
    ASSERT_TRUE(rating);
    EXPECT_TRUE(rating->tank);
    EXPECT_FALSE(rating->tooShallow) << "depth " << depth;
    EXPECT_FLOAT_EQ(rating->depth, 100.0f);
}

TEST(RunningJoins, AGuestInATankKeepsItFromFilling) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start());
    World& world = zoo.world();
    zoo.stockThePen();
    ASSERT_TRUE(zoo.seconds([&] { return !world.guests.guests.empty(); }, 900)) << "no guest came";
    const int tank = zoo.buildTank(10, 1, 13, 4);
    ASSERT_GE(tank, 0);
    world.fences.drainTank(tank);
    // A guest that walked in before the water came.
    Guests::Guest& guest = world.guests.guests.front();
    guest.x = 11.5f;
    guest.y = 2.5f;
    guest.hidden = false;
    const std::string blocker = world.tankBlocker(tank);
    EXPECT_FALSE(blocker.empty());
    EXPECT_FALSE(world.fillTank(tank, true)) << "the tank was filled over a guest";
    EXPECT_FALSE(world.fences.exhibit(tank)->filled);
    // Once the guest has gone, the water comes.
    guest.x = 5.5f;
    guest.y = 12.5f;
    EXPECT_TRUE(world.tankBlocker(tank).empty());
    EXPECT_TRUE(world.fillTank(tank, true));
}

TEST(RunningJoins, AGrandstandsPriceIsItsShowsAdmission) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start());
    World& world = zoo.world();
    // The guests take the restaurant for a grandstand (they read its file whole, past the text hooks).
    const std::string restaurant = "scenery/building/restrant.ai";
    world.guests.buildingInfo(restaurant);
    world.guests.buildingInfos[restaurant].satisfies.insert("grandstand");
    // A show tank: a tank whose walls are show walls, full of water.
    world.fences.types[size_t(world.fences.typeIndex("sampletankwall"))].showFence = true;
    const int tank = zoo.buildTank(10, 1, 13, 4);
    ASSERT_GE(tank, 0);
    ASSERT_TRUE(world.fillTank(tank, true));
    // The grandstand faces the tank four tiles ahead of it.
    ASSERT_TRUE(world.objects.add(restaurant, 11.5f, 7.5f, 0));
    const int stand = world.objects.objects.back().id;
    world.rebuildIndex();

    UiGameScreen& hud = zoo.hud();
    hud.showBuilding(stand);
    ASSERT_TRUE(hud.isPanelOpen(21));
    const Shows::TankShow* show = world.shows.tank(tank);
    ASSERT_TRUE(show) << "the tank is no show tank";
    ASSERT_EQ(world.shows.tankOfGrandstand(stand), tank);
    const double admission = show->admission;
    EXPECT_FLOAT_EQ(world.objects.objects.back().price, float(admission));

    // The raise button moves the show's admission; the next refreshes keep it.
    ASSERT_NE(hud.find(4557), nullptr);
    hud.stepBuildingPrice(true);
    EXPECT_DOUBLE_EQ(world.shows.tank(tank)->admission, admission + 0.25);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(zoo.run.frame());
    hud.showBuilding(stand);
    EXPECT_DOUBLE_EQ(world.shows.tank(tank)->admission, admission + 0.25);
    EXPECT_FLOAT_EQ(world.objects.objects.back().price, float(admission + 0.25));
}

// The sample's building window with its paint tab, colour slot window (302) and colour window (37), over a
// restaurant of two colour slots of three colours each.
void colouredRestaurant(ResourceManager& rm) {
    patchText(rm, "scenery/building/restrant.ai", [](std::string& t) {
        addToSection(t, "Characteristics/Integers", "cIsColorReplaced = 1\r\n");
        t +=
            "\r\n[ColorRep]\r\nreplace = roof\r\nreplace = walls\r\ntitle = 5401\r\ntitle = 5401\r\ncolor = colours\r\n"
            "\r\n[colours]\r\nfullpal = objects/sample.pal\r\nncolors = 232\r\n";
    });
    const std::string table = "[roof]\r\nncolors = 8\r\npal = roofa.pal\r\npal = roofb.pal\r\npal = roofc.pal\r\n"
                              "ui_info = r1\r\nui_info = r2\r\nui_info = r3\r\n"
                              "[r1]\r\nforecolor = 200\r\nforecolor = 0\r\nforecolor = 0\r\n"
                              "[r2]\r\nforecolor = 0\r\nforecolor = 0\r\nforecolor = 200\r\n"
                              "[r3]\r\nforecolor = 0\r\nforecolor = 200\r\nforecolor = 0\r\n"
                              "[walls]\r\nncolors = 8\r\npal = walla.pal\r\npal = wallb.pal\r\n"
                              "ui_info = w1\r\nui_info = w2\r\n"
                              "[w1]\r\nforecolor = 90\r\nforecolor = 90\r\nforecolor = 90\r\n"
                              "[w2]\r\nforecolor = 10\r\nforecolor = 10\r\nforecolor = 10\r\n";
    rm.setTextHook("building.ai", [table](ResourceManager*) { return table; });
}

TEST(RunningJoins, APaletteClickRecoloursABuilding) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start(colouredRestaurant));
    World& world = zoo.world();
    ASSERT_TRUE(world.objects.add("scenery/building/restrant.ai", 8.5f, 11.5f, 0));
    const int id = world.objects.objects.back().id;
    ASSERT_TRUE(world.objects.colors(world.objects.objects.back().definitionPath()));
    const int before = world.objects.color(world.objects.objects.back(), 0);

    UiGameScreen& hud = zoo.hud();
    hud.showBuilding(id);
    ASSERT_TRUE(hud.isPanelOpen(21));
    // The colour tab opens the slot window; the first slot's button opens the palette.
    auto* tab = dynamic_cast<UiButton*>(hud.find(4577));
    ASSERT_TRUE(tab);
    tab->check();
    ASSERT_TRUE(zoo.run.frame());
    ASSERT_TRUE(hud.isPanelOpen(302));
    ASSERT_TRUE(zoo.run.frame());
    hud.click(2461);
    ASSERT_TRUE(hud.isPanelOpen(37));
    ASSERT_TRUE(zoo.run.frame());
    // The palette shows the slot's three colours sorted by red, green, blue: blue, green, red.
    auto* first = dynamic_cast<UiButton*>(hud.find(2401));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hidden);
    ASSERT_TRUE(hud.find(2404));
    EXPECT_TRUE(hud.find(2404)->hidden);
    hud.click(2401);
    const PlacedObjects::Object* building = nullptr;
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (o.id == id)
            building = &o;
    ASSERT_TRUE(building);
    const int after = world.objects.color(*building, 0);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, 1); // blue, the table's second colour, sorts first
    // The palette's button does not stay down.
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(hud.isPanelOpen(37));
    EXPECT_TRUE(hud.isPanelOpen(302));
}

TEST(RunningJoins, ABuildingThatTurnsDeadPutsItsGuestsOut) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.start([](ResourceManager& rm) {
        patchText(rm, "scenery/building/restrant.ai",
                  [](std::string& t) { addToSection(t, "Characteristics/Integers", "cDeadOnFlatWater = 1\r\n"); });
    }));
    World& world = zoo.world();
    zoo.stockThePen();
    ASSERT_TRUE(world.objects.add("scenery/building/restrant.ai", 8.5f, 11.5f, 0));
    const size_t index = world.objects.objects.size() - 1;
    world.rebuildIndex();
    ASSERT_TRUE(zoo.seconds([&] { return !world.guests.guests.empty(); }, 900)) << "no guest came";
    // Alive on land, its look known.
    EXPECT_TRUE(world.objects.objects[index].deadKnown);
    EXPECT_FALSE(world.objects.objects[index].dead);

    Guests::Guest& guest = world.guests.guests.front();
    const int guestId = guest.id;
    guest.state = 5;
    guest.building = int(index);
    guest.inside = true;
    guest.hidden = true;
    // The ground under the building turns to water: the building looks dead and its guest is put out.
    world.map.tile(8, 11)->terrain = 9;
    world.update(nullptr, 0.0f, 0.0f);
    EXPECT_TRUE(world.objects.objects[index].dead);
    const Guests::Guest* after = world.guests.guest(guestId);
    ASSERT_TRUE(after);
    EXPECT_NE(after->state, 5);
}

TEST(RunningJoins, APlacedObjectMeetsItsGoal) {
    JoinsZoo zoo;
    ASSERT_TRUE(zoo.startScenario());
    ASSERT_EQ(goals.scenarioFile(), "scenario/sample/lakeside.scn");
    World& world = zoo.world();
    // The scenario's goal of planting an oak (catalogue item 5203), open until one stands in the zoo.
    auto oakGoal = [] {
        for (const Goals::Goal& g : goals.goalList)
            if (g.section == "pond")
                return &g;
        return static_cast<const Goals::Goal*>(nullptr);
    };
    ASSERT_TRUE(oakGoal());
    ASSERT_EQ(oakGoal()->arga, 5203);
    zoo.seconds([] { return false; }, 5);
    EXPECT_EQ(oakGoal()->state, 0);
    EXPECT_EQ(placedCount(5203), 0);
    ASSERT_TRUE(zoo.closePanels());

    // The oak chosen from the construction window's plants and set down on the ground by a click.
    testkit::PlayerSession player(zoo.run);
    player.clickHud(1002);
    ASSERT_TRUE(zoo.closePanels());
    player.clickHud(3056);
    ASSERT_TRUE(zoo.closePanels());
    player.clickEntry("foliage", "scenery/foliage/oak.ai");
    ASSERT_TRUE(zoo.closePanels());
    const size_t before = world.objects.objects.size();
    player.clickAt(player.ground(15.5f, 16.5f));
    ASSERT_EQ(world.objects.objects.size(), before + 1) << "the oak was not placed";
    EXPECT_EQ(world.objects.objects.back().itemId, 5203);
    EXPECT_EQ(placedCount(5203), 1);
    EXPECT_TRUE(zoo.seconds([&] { return oakGoal()->state == 1; }, 10)) << "the oak's goal was never met";
}

} // namespace

} // namespace kx1
