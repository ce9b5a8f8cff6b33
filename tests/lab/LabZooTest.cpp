// The lab zoo on the sample game: set-up from the request forms, the lab exhibit and its animals, the
// engine's time, an animal's fields, the goal values and a built-in zoo script.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "guests/Guests.h"
#include "lab/LabApp.h"
#include "world/EngineScripts.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kx1 {

namespace {

class LabZoo : public ::testing::Test {
protected:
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
    static testkit::TempDir* dir;
    testkit::ScopedCwd cwd{*dir / "game"};
    testkit::LoadedResources loaded{*dir / "game" / "zoo.ini"};
    World world{&loaded.resources};
    mutable LabApp lab{nullptr, nullptr, &loaded.resources, nullptr, &world};
};
testkit::TempDir* LabZoo::dir = nullptr;

TEST_F(LabZoo, BlankMapsAndTheirLimits) {
    for (const char* ok : {"blank:16x16", "blank:512x512"}) {
        EXPECT_TRUE(lab.setupZoo(ok)) << ok;
        EXPECT_EQ(lab.mapName, ok);
    }
    EXPECT_EQ(lab.mapTitle, "A blank map (512 x 512)");
    EXPECT_TRUE(world.fences.allInside);
    for (const char* bad : {"15x20", "40", "16x16x", "x"}) {
        EXPECT_FALSE(lab.setupZoo(std::string("blank:") + bad)) << bad;
        EXPECT_TRUE(has(std::string("Couldn't make a blank map ") + bad + " (16 to 512 tiles a side)")) << bad;
    }
    // A failed set-up keeps the zoo and the names it had.
    EXPECT_EQ(lab.mapName, "blank:512x512");
    EXPECT_EQ(world.map.width, 512);
}

TEST_F(LabZoo, ASavedZooThatDoesNotLoadLeavesTheZooAsItWas) {
    ASSERT_TRUE(lab.setupZoo("blank:20x24"));
    const std::filesystem::path bad = *dir / "cut.kx1save";
    std::ofstream(bad, std::ios::binary) << "KX1S";
    for (const std::string& request :
         std::vector<std::string>{"native:" + bad.string(), "native:/nonexistent.kx1save", "save:nosuch"}) {
        EXPECT_FALSE(lab.setupZoo(request)) << request;
        EXPECT_EQ(lab.mapName, "blank:20x24") << request;
        EXPECT_EQ(world.map.width, 20) << request;
        EXPECT_EQ(world.map.height, 24) << request;
    }
    EXPECT_TRUE(hasPrefix("Couldn't load the native saved zoo "));
    EXPECT_TRUE(hasPrefix("Couldn't load the original's saved zoo "));
}

TEST_F(LabZoo, TheLabExhibitItsAnimalsAndTheEnginesTime) {
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    lab.exhibitX = 10;
    lab.exhibitY = 10;
    ASSERT_FALSE(world.fences.types.empty());
    lab.exhibit(5, 5, "no such fence");
    EXPECT_FALSE(world.fences.types[size_t(lab.exhibitFence)].tankWall);
    EXPECT_FALSE(world.fences.types[size_t(lab.exhibitFence)].zooWall);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        // The fourth goes where the first stood: the first steps aside to make room.
        if (i == 3)
            world.animals.member(lab.labAnimals[0])->y = 10.5f;
        const int id = lab.animal("ambler/ambler", i % 2 == 0);
        ASSERT_GE(id, 0) << i << " " << lab.lastMessage();
        xs.push_back(world.animals.member(id)->x);
        EXPECT_FLOAT_EQ(world.animals.member(id)->y, 12.5f);
    }
    EXPECT_EQ(xs, (std::vector<float>{11.5f, 12.5f, 13.5f, 11.5f}));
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

    const int firstTag = world.fences.at(lab.labFences[0])->stroke;
    const std::vector<int> adopted = lab.labAnimals;

    // A second exhibit takes the first away, its animals with it, and tags its pieces anew.
    const int second = lab.exhibit(1, 20, nullptr);
    EXPECT_EQ(lab.exhibitWidth, 2);
    EXPECT_EQ(lab.exhibitHeight, 8);
    EXPECT_EQ(lab.labFences.size(), 20u);
    EXPECT_TRUE(has("exhibit 2x8 at 10,10: id " + std::to_string(second) + " (20 fence pieces)"));
    EXPECT_GE(second, 0);
    EXPECT_EQ(world.fences.at(lab.labFences[0])->stroke, firstTag + 1);
    for (int gone : adopted)
        EXPECT_EQ(world.animals.member(gone), nullptr);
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
    lab.selectionKind = "animal";
    lab.selectionId = id;
    const size_t before = world.objects.objects.size();
    EXPECT_TRUE(EngineScripts::run(world, "Plant palms"));
    EXPECT_EQ(said.back(), "[Plant palms] Planted 4 palms in " + a->name + "'s exhibit");
    std::vector<std::pair<float, float>> at;
    for (size_t i = before; i < world.objects.objects.size(); ++i)
        at.emplace_back(world.objects.objects[i].x, world.objects.objects[i].y);
    EXPECT_EQ(at,
              (std::vector<std::pair<float, float>>{{10.5f, 10.5f}, {12.5f, 10.5f}, {10.5f, 12.5f}, {12.5f, 12.5f}}));
}

} // namespace

} // namespace kx1
