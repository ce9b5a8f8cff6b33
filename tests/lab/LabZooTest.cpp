// The lab zoo on the sample game: set-up from the request forms, the lab exhibit and its animals, the
// engine's time, an animal's fields, the game's data, the goal values and a built-in zoo script.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Paths.h"
#include "gamescreen/UiGameScreen.h"
#include "guests/Guests.h"
#include "lab/LabApp.h"
#include "save/SaveGame.h"
#include "world/EngineScripts.h"
#include "world/World.h"
#include "zoo/ScenarioManager.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class LabZoo : public ::testing::Test {
protected:
    // One copy of the sample game for the suite: the tests add files to its saved-games folder.
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    bool has(const std::string& line) const {
        for (const std::string& l : lab.logSnapshot())
            if (l == line)
                return true;
        return false;
    }
    bool hasPrefix(const std::string& prefix) const {
        for (const std::string& l : lab.logSnapshot())
            if (l.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    static fs::path saves() { return *dir / "game" / "Saved Games"; }
    // A zoo's contents in short: its size, what stands on it and who lives in it.
    std::string zooSummary() const {
        return std::to_string(world.map.width) + "x" + std::to_string(world.map.height) + " objects " +
               std::to_string(world.objects.objects.size()) + " fences " + std::to_string(world.fences.pieces.size()) +
               " animals " + std::to_string(world.animals.members.size());
    }
    static testkit::TempDir* dir;
    testkit::ScopedCwd cwd{*dir / "game"};
    // The game's folder, where the language libraries and the saved-games folder are found.
    bool paths = Paths::init();
    testkit::LoadedResources loaded{*dir / "game" / "zoo.ini"};
    bool texts = (loaded.resources.loadStrings(&loaded.progress, 100), true);
    ScenarioManager scenarios{&loaded.resources};
    bool maps = (scenarios.loadFreeformMaps(), true);
    World world{&loaded.resources};
    mutable LabApp lab{nullptr, nullptr, &loaded.resources, &scenarios, &world};
};
testkit::TempDir* LabZoo::dir = nullptr;

TEST_F(LabZoo, BlankMapsAndTheirLimits) {
    for (const char* ok : {"blank:16x16", "blank:512x512"}) {
        EXPECT_TRUE(lab.setupZoo(ok)) << ok;
        EXPECT_EQ(lab.mapName, ok);
    }
    EXPECT_EQ(lab.mapTitle, "A blank map (512 x 512)");
    EXPECT_EQ(lab.scenarioFile, "freeform/ff01.scn");
    EXPECT_TRUE(world.fences.allInside);
    for (const char* bad : {"15x20", "40", "16x16x", "x"}) {
        EXPECT_FALSE(lab.setupZoo(std::string("blank:") + bad)) << bad;
        EXPECT_TRUE(has(std::string("Couldn't make a blank map ") + bad + " (16 to 512 tiles a side)")) << bad;
    }
    // A failed set-up keeps the zoo and the names it had.
    EXPECT_EQ(lab.mapName, "blank:512x512");
    EXPECT_EQ(world.map.width, 512);
}

TEST_F(LabZoo, TheFreeformZooLeavesOutTheGoalsItCannotMeet) {
    ASSERT_TRUE(lab.setupZoo("samplelab"));
    EXPECT_TRUE(has("Lab zoo: freeform/samplelab.scn"));
    // Five goals, one on the zoo's cash and one on its rating.
    EXPECT_TRUE(has("Lab zoo goals: 3 (2 on cash or the zoo rating left out: no books here)"));
    std::vector<int> kept;
    for (const Goals::Goal& g : lab.labGoals.goalList)
        kept.push_back(g.ruleb);
    EXPECT_EQ(kept, (std::vector<int>{4, 3, 0}));
    EXPECT_EQ(lab.mapName, "samplelab");
    EXPECT_EQ(lab.mapTitle, "Walled Meadow");
    EXPECT_FALSE(world.fences.allInside);
    // The site: the first 16 x 16 block inside the zoo wall near the gate in the west wall at tile 6, 24.
    EXPECT_EQ(lab.exhibitX, 10);
    EXPECT_EQ(lab.exhibitY, 24);
    EXPECT_EQ(lab.groundHeight, 2);
    EXPECT_FALSE(world.fences.insideZoo(5, 24));
    EXPECT_TRUE(world.fences.insideZoo(lab.exhibitX - 4, lab.exhibitY - 4));

    // A name in another case is no map's: the first map instead.
    ASSERT_TRUE(lab.setupZoo("SampleLab"));
    EXPECT_TRUE(has("No map called SampleLab (a mod's map is listed once the mod is on and the engine started "
                    "again): Meadow instead"));
    EXPECT_EQ(lab.mapName, "samplesmall");
}

TEST_F(LabZoo, TheOriginalsSavedZoo) {
    ASSERT_TRUE(lab.setupZoo("samplelab"));
    const size_t goals = lab.labGoals.goalList.size();
    ASSERT_TRUE(lab.setupZoo("save:Lab Zoo"));
    const std::string path = Paths::savedGamesFolder() + "Lab Zoo.zoo";
    EXPECT_TRUE(has("Lab zoo: the original's saved zoo " + path));
    EXPECT_EQ(lab.mapName, "save:Lab Zoo");
    EXPECT_EQ(lab.mapTitle, "Lab Zoo (the original's save)");
    // A map design saved from it names the file it came from; the goals stay the last freeform map's.
    EXPECT_EQ(lab.scenarioFile, path);
    EXPECT_EQ(lab.labGoals.goalList.size(), goals);
    EXPECT_EQ(world.map.width, 48);
    std::vector<std::string> zebras;
    for (const Animals::Member& m : world.animals.members)
        zebras.push_back(m.name + (world.fences.exhibit(m.exhibit) ? " in " + world.fences.exhibit(m.exhibit)->name
                                                                   : std::string(" loose")));
    EXPECT_EQ(zebras,
              (std::vector<std::string>{"Zed in Zebra Exhibit", "Zia in Zebra Exhibit", "Zoe in Zebra Exhibit"}));
    int chainLink = 0;
    for (const auto& [edge, p] : world.fences.pieces)
        chainLink += world.fences.types[size_t(p.type)].name == "chainlnk" ? 1 : 0;
    EXPECT_EQ(chainLink, 24);
}

// A set-up that fails leaves the lab zoo it had: the world, its names and its map.
TEST_F(LabZoo, ASavedZooThatDoesNotLoadLeavesTheZooAsItWas) {
    ASSERT_TRUE(lab.setupZoo("samplelab"));
    ASSERT_TRUE(lab.setupZoo("save:Lab Zoo"));
    const std::string name = lab.mapName, title = lab.mapTitle, scenario = lab.scenarioFile;
    const std::string before = zooSummary();

    // A save of our own that loads whole, and the same cut short.
    const fs::path own = *dir / "own.kx1save";
    {
        World other(&loaded.resources);
        ASSERT_TRUE(other.loadFreeform("freeform/samplesmall.scn"));
        ZooSim books;
        UiGameScreen screen(&loaded.resources, "ui/main.lyt", "ui/gamescrn.lyt");
        ASSERT_TRUE(SaveGame::save(own.string(), other, books, screen, "freeform/samplesmall.scn"))
            << SaveGame::lastError();
        // One whose scenario names no map.
        ASSERT_TRUE(SaveGame::save((*dir / "lost.kx1save").string(), other, books, screen, "freeform/gone.scn"));
    }
    const std::string whole = testkit::readFile(own);
    const fs::path cutOwn = *dir / "cut.kx1save";
    testkit::writeFile(cutOwn, whole.substr(0, whole.size() / 2));
    // The base game's saved zoo that the sample's folder holds, cut short.
    const std::string original = testkit::readFile(saves() / "Lab Zoo.zoo");
    testkit::writeFile(saves() / "Cut Zoo.zoo", original.substr(0, original.size() / 2));

    const std::vector<std::pair<std::string, std::string>> failures = {
        {"native:" + cutOwn.string(), "Couldn't restore the native saved zoo " + cutOwn.string()},
        {"native:/nonexistent.kx1save", "Couldn't load the native saved zoo /nonexistent.kx1save"},
        {"native:" + (*dir / "lost.kx1save").string(),
         "Couldn't load the native saved zoo " + (*dir / "lost.kx1save").string()},
        {"save:Cut Zoo", "Couldn't load the original's saved zoo " + Paths::savedGamesFolder() + "Cut Zoo.zoo"},
        {"save:nosuch", "Couldn't load the original's saved zoo " + Paths::savedGamesFolder() + "nosuch.zoo"},
    };
    for (const auto& [request, line] : failures) {
        EXPECT_FALSE(lab.setupZoo(request)) << request;
        EXPECT_TRUE(has(line)) << line;
        EXPECT_EQ(lab.mapName, name) << request;
        EXPECT_EQ(lab.mapTitle, title) << request;
        EXPECT_EQ(lab.scenarioFile, scenario) << request;
        EXPECT_EQ(zooSummary(), before) << request;
    }
    ASSERT_TRUE(lab.setupZoo("native:" + own.string()));
    EXPECT_TRUE(has("Lab zoo: native save " + own.string()));
    EXPECT_EQ(lab.mapTitle, "own.kx1save");
    EXPECT_EQ(lab.scenarioFile, "freeform/samplesmall.scn");
    EXPECT_EQ(world.map.width, 32);
}

TEST_F(LabZoo, TheLabExhibitItsAnimalsAndTheEnginesTime) {
    ASSERT_TRUE(lab.setupZoo("blank:64x64"));
    lab.exhibitX = 40;
    lab.exhibitY = 52;
    ASSERT_FALSE(world.fences.types.empty());
    const int first = lab.exhibit(5, 5, nullptr);
    EXPECT_GE(first, 0);
    EXPECT_TRUE(has("exhibit 5x5 at 40,52: id " + std::to_string(first) + " (20 fence pieces)"));
    EXPECT_EQ(world.fences.types[size_t(lab.exhibitFence)].name, "chainlnk");
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        // The fourth goes where the first stood: the first steps aside to make room.
        if (i == 3)
            world.animals.member(lab.labAnimals[0])->y = 53.5f;
        // Species are found whatever the case of their name.
        const int id = lab.animal(i == 1 ? "Zebra" : "zebra", i % 2 == 0);
        ASSERT_GE(id, 0) << i << " " << lab.lastMessage();
        EXPECT_EQ(lab.lastMessage(), 0);
        xs.push_back(world.animals.member(id)->x);
        EXPECT_FLOAT_EQ(world.animals.member(id)->y, 54.5f);
    }
    EXPECT_EQ(xs, (std::vector<float>{41.5f, 42.5f, 43.5f, 41.5f}));
    EXPECT_EQ(lab.animal("nobody", false), -1);
    EXPECT_TRUE(has("animal: no species nobody"));

    const int id = lab.labAnimals[0];
    lab.set(id, "happiness", 1e300);
    EXPECT_GT(lab.get(id, "happiness"), 1e37);
    lab.set(id, "sick", 0.5);
    EXPECT_EQ(lab.get(id, "sick"), 1);
    EXPECT_EQ(lab.get(id, "Happiness"), 0);
    lab.set(id, "type", 3);
    EXPECT_TRUE(has("set: no field type"));
    EXPECT_EQ(lab.get(id, "type"), world.animals.typeIndex("animals/zebra.ai"));

    const int firstTag = world.fences.at(lab.labFences[0])->stroke;
    const std::vector<int> adopted = lab.labAnimals;

    // A second exhibit takes the first away, its animals with it, and tags its pieces anew.
    const int second = lab.exhibit(1, 20, nullptr);
    EXPECT_EQ(lab.exhibitWidth, 2);
    EXPECT_EQ(lab.exhibitHeight, 8);
    EXPECT_EQ(lab.labFences.size(), 20u);
    EXPECT_TRUE(has("exhibit 2x8 at 40,52: id " + std::to_string(second) + " (20 fence pieces)"));
    EXPECT_GE(second, 0);
    EXPECT_EQ(world.fences.types[size_t(lab.exhibitFence)].name, "chainlnk");
    EXPECT_EQ(world.fences.at(lab.labFences[0])->stroke, firstTag + 1);
    for (int gone : adopted)
        EXPECT_EQ(world.animals.member(gone), nullptr);
    // A fence that no type has: the first type that is neither a tank wall nor a zoo wall.
    lab.exhibit(3, 3, "no such fence");
    EXPECT_FALSE(world.fences.types[size_t(lab.exhibitFence)].tankWall);
    EXPECT_FALSE(world.fences.types[size_t(lab.exhibitFence)].zooWall);

    // runEngine in slices of a quarter second; the world stays paused while the zoo is not playing.
    static std::vector<float> steps;
    steps.clear();
    EngineScripts::all().push_back({"lab test slices", "", 1, [](EngineScripts::Zoo& z) { steps.push_back(z.dt); }});
    EngineScripts::switchedOn().insert("lab test slices");
    lab.runEngine(0.6f);
    lab.runEngine(-1);
    EngineScripts::switchedOn().erase("lab test slices");
    EngineScripts::all().pop_back();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0], 0.25f);
    EXPECT_FLOAT_EQ(steps[1], 0.25f);
    EXPECT_NEAR(steps[2], 0.1f, 1e-6);
    EXPECT_TRUE(world.paused);
}

TEST_F(LabZoo, TheGamesDataThroughTheInterface) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    // The zebra's default form holds the key; the female's has none of her own, the young one's differs.
    struct Case {
        const char* subtype;
        const char* key;
        int value, found;
    } cases[] = {{"", "cEnergyThreshold", 30, 1},
                 {"f", "cEnergyThreshold", 30, 1},
                 {"y", "cEnergyThreshold", 15, 1},
                 {"y", "cNoSuchKey", 0, 0}};
    for (const Case& c : cases) {
        int found = -1;
        EXPECT_EQ(lab.aiValue("zebra", c.subtype, c.key, &found), c.value) << c.subtype << " " << c.key;
        EXPECT_EQ(found, c.found) << c.subtype << " " << c.key;
    }
    int found = -1;
    EXPECT_EQ(lab.aiValue("nobody", "", "cEnergyThreshold", &found), 0);
    EXPECT_EQ(found, 0);

    for (auto [id, text] : {std::pair{157, "Remove the chosen fences?"}, std::pair{160, "Remove this fence?"},
                            std::pair{6208, "Exhibit"}, std::pair{6209, "Tank"}})
        EXPECT_STREQ(lab.text(id), text) << id;
    EXPECT_STRNE(lab.text(10311), "");
    EXPECT_EQ(lab.terrainName(9), "water");
    EXPECT_EQ(lab.terrainName(99), "type 99");
    for (auto [section, label] : {std::pair{"ttDeepWater", "Deep Water"}, std::pair{"ttgrass", "grass"},
                                  std::pair{"ttABc", "ABc"}, std::pair{"t", "t"}})
        EXPECT_EQ(terrainLabel(section), label) << section;
}

TEST_F(LabZoo, GoalValues) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    Goals::Goal guestHappiness;
    guestHappiness.rulea = 1;
    guestHappiness.ruleb = 1;
    EXPECT_EQ(lab.goalValue(guestHappiness), 50);
    for (float h : {20.0f, 40.0f}) {
        Guests::Guest g;
        g.x = 5;
        g.happiness = h;
        world.guests.guests.push_back(g);
    }
    Guests::Guest gone;
    gone.x = -999;
    gone.happiness = 100;
    world.guests.guests.push_back(gone);
    EXPECT_EQ(lab.goalValue(guestHappiness), 65);
    guestHappiness.ruleb = 3;
    EXPECT_EQ(lab.goalValue(guestHappiness), 2);
    guestHappiness.arga = 3; // not before the third month
    EXPECT_EQ(lab.goalValue(guestHappiness), 0);
    lab.clock = 720;
    EXPECT_EQ(lab.goalValue(guestHappiness), 2);
    Goals::Goal month;
    month.rulea = 7;
    month.ruleb = 2;
    EXPECT_EQ(lab.goalValue(month), 3);
}

TEST_F(LabZoo, EngineScriptsByNameAndThePlantPalmsScript) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    lab.hookScripts();
    std::vector<std::string> said;
    EngineScripts::onSay = [&](const std::string& line) { said.push_back(line); };
    bool ran = false;
    auto keep = EngineScripts::onRun;
    EngineScripts::onRun = [&](EngineScripts::Zoo& z) {
        ran = true;
        keep(z);
    };
    EXPECT_FALSE(EngineScripts::run(world, "no such script"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(EngineScripts::run(world, "Plant palms"));
    EXPECT_EQ(said.back(), "[Plant palms] Pick an animal in the Test Zoo first");

    lab.exhibitX = 10;
    lab.exhibitY = 10;
    ASSERT_GE(lab.exhibit(3, 3, nullptr), 0);
    const int id = lab.animal("ambler/ambler", false);
    ASSERT_GE(id, 0);
    Animals::Member* a = world.animals.member(id);
    a->x = 11.5f;
    a->y = 11.5f;
    lab.selection = {"animal", id, 0, 0};
    const size_t before = world.objects.objects.size();
    EXPECT_TRUE(EngineScripts::run(world, "Plant palms"));
    EXPECT_EQ(said.back(), "[Plant palms] Planted 4 palms in " + a->name + "'s exhibit");
    std::vector<std::pair<float, float>> at;
    for (size_t i = before; i < world.objects.objects.size(); ++i)
        at.emplace_back(world.objects.objects[i].x, world.objects.objects[i].y);
    EXPECT_EQ(at,
              (std::vector<std::pair<float, float>>{{10.5f, 10.5f}, {12.5f, 10.5f}, {10.5f, 12.5f}, {12.5f, 12.5f}}));
    // Every tile taken: it still speaks.
    EXPECT_TRUE(EngineScripts::run(world, "Plant palms"));
    EXPECT_EQ(said.back(), "[Plant palms] Planted 0 palms in " + a->name + "'s exhibit");

    a->x = 12.5f;
    a->y = 40.0f;
    a->hunger = 33.7f;
    EXPECT_TRUE(EngineScripts::run(world, "Where is it"));
    EXPECT_EQ(said.back(),
              "[Where is it] " + a->name + " (animals/ambler/ambler.ai) at 12.5, 40: " + a->animation + ", hunger 34");
    EXPECT_TRUE(EngineScripts::run(world, "Rampage now"));
    EXPECT_TRUE(a->rampaging);
    EXPECT_EQ(a->happiness, 0);
    EXPECT_EQ(said.back(), "[Rampage now] " + a->name + " rampages, from 12.5, 40");
}

// Two functions at one address, keyed with and without "0x": the display name is the first one's, the
// selection the last one's; an address no function has keeps the script chosen before.
TEST_F(LabZoo, SelectingAFunctionOfTheKnowledgeBase) {
    KnowledgeFunction other;
    other.address = 0xabc;
    other.name = "other";
    lab.knowledge.functions = {{0xabc, "tick", "Animal", "", "", "", "", true, {}}, other};
    lab.scripts = {{"a.cpp", "a", "", {0x123}}, {"b.cpp", "b", "", {0xabc}}};
    EXPECT_EQ(lab.knowledge.displayName(0xabc, "?"), "Animal::tick*");
    lab.selectFunction(0xabc);
    EXPECT_EQ(lab.selectedKnown, 1);
    EXPECT_EQ(lab.selectedScript, 1);
    EXPECT_TRUE(has("Selected 0x000abc other"));
    lab.selectFunction(0xabcd);
    EXPECT_EQ(lab.selectedKnown, -1);
    EXPECT_EQ(lab.selectedAddress, 0xabcdu);
    EXPECT_EQ(lab.selectedScript, 1);
    EXPECT_TRUE(has("Selected 0x00abcd (not in the knowledge base)"));
}

} // namespace

} // namespace kx1
