// Games started on the sample folder as the player starts them: the small map's zoo gate is placed and lets guests
// in, a sample scenario's saved zoo comes back whole, its units with it, and every scenario shows the goals its
// picker lists.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "GameStartGuard.h"
#include "TestFiles.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "shell/GameStart.h"
#include "shell/InGame.h"
#include "shell/Pickers.h"
#include "shell/ShellState.h"
#include "shell/SimulationStep.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiListBox.h"
#include "world/World.h"
#include "zoo/Economy.h"
#include "zoo/Goals.h"
#include "zoo/ScenarioManager.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>

namespace kx1 {
namespace {

using testkit::LogCapture;

// The lines of the saved zoo's import, to show what it put back when a check fails.
std::string importLines(const LogCapture& log) {
    std::string out;
    for (const std::string& line : log.lines())
        if (line.find("[Save]") != std::string::npos || line.find("[Scenario]") != std::string::npos)
            out += line + "\n";
    return out;
}

// The sample game, a world made the running one as the program makes it, and what a game start changes put back.
struct SampleStart {
    SampleStart() {
        world.mapDesignLoader = SaveGame::loadMapDesign;
        simulationFrame.resources = &game.resources;
        saved = gameWorld;
        gameWorld = &world;
    }
    ~SampleStart() {
        destroyHud();
        simulationFrame = SimulationFrame();
        gameWorld = saved;
        activeGoals = nullptr;
        economy = savedEconomy;
    }
    const PlacedObjects::Object* gate() const {
        for (const PlacedObjects::Object& o : world.objects.objects)
            if (o.typeName == "zoogate")
                return &o;
        return nullptr;
    }
    // Runs the game in one-second simulation steps until a new guest has come in; answers the seconds it took, -1
    // when none came.
    int secondsToNextGuest(int most) {
        const int next = world.guests.nextId;
        for (int second = 1; second <= most; ++second) {
            simulationStep(1.0f, 1.0f);
            if (world.guests.nextId > next)
                return second;
        }
        return -1;
    }
    testkit::GameStartGuard guard;
    Economy savedEconomy = economy;
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    World* saved = nullptr;
};

// The sample's small meadow as the map picker hands it to the game start.
ScenarioManager::FreeformMap sampleMeadow(const std::string& title = "Meadow") {
    ScenarioManager::FreeformMap map;
    map.file = "freeform/samplesmall.scn";
    map.title = title;
    return map;
}

TEST(SampleGameStart, TheSmallMapsGateLetsGuestsIntoAFreeformZoo) {
    SampleStart start;
    ASSERT_TRUE(start.game.ok) << start.game.error;
    const ScenarioManager::FreeformMap map = sampleMeadow("Sample Meadow");
    LogCapture log;
    ASSERT_TRUE(startFreeform(&start.game.resources, map));
    World& world = start.world;

    // The gate stands at the road's west end and faces off the map: all of the map is inside the zoo.
    const PlacedObjects::Object* gate = start.gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->definitionPath(), "scenery/other/zoogate.ai");
    EXPECT_TRUE(gate->structure);
    EXPECT_TRUE(log.contains("[Fences] entrance 0,15: zoogate facing 6"));
    EXPECT_TRUE(log.contains("[Fences] 1024 of 1024 tiles inside the zoo wall"));
    EXPECT_TRUE(world.fences.insideZoo(16, 15));
    EXPECT_LT(world.guests.entranceX, 0); // found by the first step

    // Guests come only to a zoo with animals: the player adopts two into the pen.
    ASSERT_EQ(world.fences.exhibits.size(), 1u);
    const int ambler = world.animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);
    for (const auto& [x, y, female] : {std::tuple{21.5f, 21.5f, false}, std::tuple{24.5f, 23.5f, true}})
        ASSERT_GE(world.animals.adopt(ambler, female, x, y, &world.map, &world.fenceAnswers, false, 0), 0);

    EXPECT_TRUE(world.guests.guests.empty());
    EXPECT_GT(start.secondsToNextGuest(600), 0) << "no guest came in ten minutes";
    EXPECT_EQ(std::pair(world.guests.entranceX, world.guests.entranceY), std::pair(0, 15));
    EXPECT_TRUE(log.contains("[Guests] entrance at 0,15"));
    // Each guest steps in on the entrance tile by the gate.
    ASSERT_FALSE(world.guests.guests.empty());
    const Guests::Guest& first = world.guests.guests.front();
    EXPECT_LE(std::abs(first.x - 0.5f), 1.5f);
    EXPECT_LE(std::abs(first.y - 15.5f), 1.5f);
}

TEST(SampleGameStart, TheLakesideScenarioPutsItsSavedZooBackWhole) {
    SampleStart start;
    ASSERT_TRUE(start.game.ok) << start.game.error;
    ScenarioManager::Scenario entry;
    entry.file = "scenario/sample/lakeside.scn";
    LogCapture log;
    ASSERT_TRUE(startScenario(&start.game.resources, entry));
    World& world = start.world;

    EXPECT_FALSE(log.contains("units couldn't be put back")) << importLines(log);
    EXPECT_TRUE(log.contains("[Save] the original's saved zoo: 1 habitats named, 0 piles, 2 animals, 1 staff, "
                             "2 guests (0 couldn't be put back)"))
        << importLines(log);
    ASSERT_NE(start.gate(), nullptr);
    // The import finds the entrance of the zoo it put back.
    EXPECT_EQ(std::pair(world.guests.entranceX, world.guests.entranceY), std::pair(0, 15));
    // The map's animals stand in the named pen and its keeper serves it.
    ASSERT_EQ(world.fences.exhibits.size(), 1u);
    const Fences::Exhibit& pen = world.fences.exhibits.front();
    EXPECT_EQ(pen.name, "Sample Exhibit");
    ASSERT_EQ(world.animals.members.size(), 2u);
    for (const Animals::Member& m : world.animals.members) {
        EXPECT_EQ(m.exhibit, pen.id) << m.name;
        EXPECT_EQ(world.animals.types[size_t(m.type)].file, "animals/ambler/ambler.ai");
        EXPECT_EQ(m.life, 5000) << m.name << ": the life the map saved, a float";
    }
    ASSERT_EQ(world.staff.members.size(), 1u);
    EXPECT_EQ(world.staff.members.front().name, "Kim");
    EXPECT_EQ(world.staff.members.front().exhibits, std::vector<int32_t>{pen.id});

    // The welcome message pauses the game until the player closes it; then guests come in through the gate.
    EXPECT_TRUE(world.paused);
    ASSERT_TRUE(currentHud);
    currentHud->closeDialog();
    EXPECT_GT(start.secondsToNextGuest(600), 0) << "no guest came in ten minutes";
    EXPECT_EQ(std::pair(world.guests.entranceX, world.guests.entranceY), std::pair(0, 15));
    // Young animals live on: two minutes later both are still there.
    for (int second = 0; second < 120; ++second)
        simulationStep(1.0f, 1.0f);
    EXPECT_EQ(world.animals.members.size(), 2u);
    EXPECT_EQ(pen.animalCount, 2);
}

TEST(SampleGameStart, EverySampleScenarioImportsItsSavedZoo) {
    for (const char* file : {"scenario/sample/lakeside.scn", "scenario/sample/ridge.scn", "scenario/sample/isle.scn"}) {
        SCOPED_TRACE(file);
        SampleStart start;
        ASSERT_TRUE(start.game.ok) << start.game.error;
        ScenarioManager::Scenario entry;
        entry.file = file;
        LogCapture log;
        ASSERT_TRUE(startScenario(&start.game.resources, entry));
        EXPECT_TRUE(log.contains("[Save] the original's saved zoo: ")) << importLines(log);
        EXPECT_FALSE(log.contains("units couldn't be put back")) << importLines(log);
        EXPECT_TRUE(log.contains("(0 couldn't be put back)")) << importLines(log);
        EXPECT_NE(start.gate(), nullptr);
    }
}

// Each new zoo opens at its map's start view, whatever zoom the zoo before was left at, and the world's steps keep
// it there.
TEST(SampleGameStart, ANewZooOpensAtTheNormalZoom) {
    const float programWide = programZoom();
    {
        SampleStart start;
        ASSERT_TRUE(start.game.ok) << start.game.error;
        World& world = start.world;
        ScenarioManager::Scenario smallZoo, lakeside;
        smallZoo.file = "scenario/scn03/scn03.scn";
        lakeside.file = "scenario/sample/lakeside.scn";
        const ScenarioManager::FreeformMap meadow = sampleMeadow();
        const std::pair<const char*, std::function<bool()>> starts[] = {
            {"Small Zoo", [&] { return startScenario(&start.game.resources, smallZoo); }},
            {"Meadow", [&] { return startFreeform(&start.game.resources, meadow); }},
            {"Lakeside", [&] { return startScenario(&start.game.resources, lakeside); }}};
        for (const auto& [name, begin] : starts) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(begin());
            simulationStep(1.0f / 60, 1.0f / 60);
            EXPECT_FLOAT_EQ(world.renderer.zoom, 1.0f);
            EXPECT_FLOAT_EQ(programZoom(), 1.0f);
            // The player zooms all the way out before the next zoo.
            world.stepZoom(-1);
            world.stepZoom(-1);
            simulationStep(1.0f / 60, 1.0f / 60);
            ASSERT_FLOAT_EQ(world.renderer.zoom, 0.5f);
        }
    }
    programZoom() = programWide;
}

// A zoo played into its fourth month and left for a scenario: the scenario's books start anew, and their first
// month is only recorded, not settled as a month that ended: its keeper's wage is not booked at the start.
TEST(SampleGameStart, ANewZoosFirstMonthIsNotSettledAsAMonthThatEnded) {
    SampleStart start;
    ASSERT_TRUE(start.game.ok) << start.game.error;
    ASSERT_TRUE(startFreeform(&start.game.resources, sampleMeadow()));
    simulationStep(1.0f / 60, 1.0f / 60);
    for (int month = 0; month < 3; ++month) {
        zooSim.newMonth();
        simulationStep(0.0f, 0.0f);
    }
    ASSERT_EQ(start.world.monthCount, 4);

    ScenarioManager::Scenario lakeside;
    lakeside.file = "scenario/sample/lakeside.scn";
    ASSERT_TRUE(startScenario(&start.game.resources, lakeside));
    ASSERT_GT(start.world.staff.monthlyCost(), 0);
    simulationStep(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(start.world.monthCount, 1);
    ASSERT_EQ(zooSim.months.size(), 1u);
    EXPECT_EQ(zooSim.months.back().amounts[9], 0);
}

// Every scenario the sample game ships, its goals read off the picker's page and the scenario then started as the
// picker starts it: a welcome box greets the player and names the Goals button (at once, or at the goals' first
// check), the HUD's Goals button is on, and the page it opens lists every goal the picker listed,
// the optional ones too, each beside the picture of its state.
TEST(SampleGameStart, EveryScenarioShowsTheGoalsItsPickerLists) {
    SampleStart start;
    ASSERT_TRUE(start.game.ok) << start.game.error;
    ResourceManager* resources = &start.game.resources;
    ScenarioManager scenarios(resources);
    scenarios.loadScenarios();
    scenarios.syncWithDatabase();
    scenarios.sortScenarios();
    ASSERT_EQ(scenarios.scenarios.size(), 9u);
    UiLayout picker(resources->getIniReader("ui/scenario.lyt"), resources);
    populateScenarioList(&picker, &scenarios);
    ASSERT_TRUE(scenarioList);
    auto* pickerGoals = dynamic_cast<UiListBox*>(picker.findElement(50006));
    ASSERT_TRUE(pickerGoals);

    // The game screen drawn as a frame draws it, twice, so that its windows are placed and their rows laid out.
    rendertest::Canvas canvas(1280, 720);
    const SDL_Rect area{0, 0, 1280, 720};
    auto draw = [&] {
        for (int pass = 0; pass < 2; ++pass) {
            currentHud->draw(canvas.renderer, &area);
            currentHud->drawDialog(canvas.renderer, area);
        }
    };
    std::set<std::string> everyLine;
    auto play = [&](int row) {
        const ScenarioManager::Scenario record = scenarios.scenarios[size_t(row)];
        SCOPED_TRACE(record.name + ", " + record.file);
        scenarioList->setSelected(row);
        showScenarioPage(&picker, &scenarios, resources);
        std::vector<std::pair<std::string, std::string>> listed;
        for (const UiListBox::Row& line : pickerGoals->rows)
            listed.emplace_back(line.text, line.iconName);
        ASSERT_FALSE(listed.empty());

        ASSERT_TRUE(startScenario(resources, record));
        ASSERT_TRUE(currentHud);
        for (int second = 0; second < 3 && !currentHud->dialogOpen(); ++second)
            simulationStep(1.0f, 1.0f);
        ASSERT_TRUE(currentHud->dialogOpen()) << "no welcome box";
        const std::string welcome = currentHud->dialogText();
        EXPECT_EQ(welcome.rfind("Welcome to ", 0), 0u) << welcome;
        EXPECT_NE(welcome.find("The Goals button"), std::string::npos) << welcome;
        currentHud->closeDialog();
        simulationStep(1.0f, 1.0f);

        draw();
        auto* button = dynamic_cast<UiButton*>(currentHud->find(4107));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->hidden);
        EXPECT_FALSE(button->isDisabled());
        EXPECT_EQ(button->caption, "Goals");
        ASSERT_GT(button->drawRect.w, 0);
        currentHud->click(4107);
        ASSERT_TRUE(currentHud->isPanelOpen(803));
        draw();
        auto* page = dynamic_cast<UiListBox*>(currentHud->find(4145));
        ASSERT_TRUE(page);
        std::vector<std::pair<std::string, std::string>> shown;
        for (const UiListBox::Row& line : page->rows) {
            shown.emplace_back(line.text, line.iconName);
            everyLine.insert(line.text);
            EXPECT_TRUE(line.icon || line.iconTexture) << line.text << ": no picture for " << line.iconName;
        }
        EXPECT_EQ(shown, listed);
        currentHud->click(4107);
        EXPECT_FALSE(currentHud->isPanelOpen(803));
    };
    for (size_t row = 0; row < scenarios.scenarios.size(); ++row)
        play(static_cast<int>(row));
    // The lakeside zoo's optional goal among them.
    EXPECT_TRUE(everyLine.count("Adopt 2 otters (optional)"));
}

} // namespace
} // namespace kx1
