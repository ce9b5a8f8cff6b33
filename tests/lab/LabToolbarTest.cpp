// The Lab window's toolbar driven through Dear ImGui without a screen: which buttons can be pressed, Play
// world and Pause world, the view kinds, and the run status text.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "lab/LabApp.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace kx1 {

namespace {

class LabToolbar : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        spare = new testkit::TempDir;
        std::string error;
        game = testkit::sampleGameToRead(spare->path(), &error);
        ASSERT_FALSE(game.empty()) << error;
    }
    static void TearDownTestSuite() {
        delete spare;
        spare = nullptr;
    }
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame with the mouse at x, y (its left button down or not); the id under the mouse.
    ImGuiID frame(float x, float y, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        lab.drawPanels();
        ImGui::EndFrame();
        return ImGui::GetCurrentContext()->HoveredIdPreviousFrame;
    }
    static ImGuiID toolbarId(const char* label) {
        ImGuiWindow* bar = ImGui::FindWindowByName("##toolbar");
        return bar ? bar->GetID(label) : 0;
    }
    // The x of the toolbar item with that label (its middle row), or -1 when none answers to the mouse there.
    float find(const char* label) {
        frame(-100, -100, false);
        const ImGuiID id = toolbarId(label);
        for (float x = 2; x < 1280; x += 3) {
            frame(x, 17, false);
            if (frame(x, 17, false) == id)
                return x;
        }
        return -1;
    }
    // Whether the item with that label is there and can be pressed.
    bool pressable(const char* label) {
        const float x = find(label);
        if (x < 0)
            return false;
        frame(x, 17, false);
        return !ImGui::GetCurrentContext()->HoveredIdDisabled;
    }
    void click(float x) {
        frame(x, 17, false);
        frame(x, 17, true);
        frame(x, 17, false);
    }

    static testkit::TempDir* spare;
    static std::filesystem::path game;
    testkit::LoadedResources loaded{game / "zoo.ini"};
    World world{&loaded.resources};
    LabApp lab{nullptr, nullptr, &loaded.resources, nullptr, &world};
};
testkit::TempDir* LabToolbar::spare = nullptr;
std::filesystem::path LabToolbar::game;

TEST_F(LabToolbar, PlayWorldAndPauseWorldDriveThePausedFlag) {
    world.paused = true;
    const float play = find("Play world");
    ASSERT_GE(play, 0);
    click(play);
    EXPECT_TRUE(lab.playing);
    EXPECT_FALSE(world.paused);
    EXPECT_GE(find("Pause world"), 0);
    click(find("Pause world"));
    EXPECT_FALSE(lab.playing);
    EXPECT_TRUE(world.paused);
}

TEST_F(LabToolbar, ButtonsThatCantActDontAnswer) {
    // No script selected, none running and none loaded.
    EXPECT_GE(find("Build & Run"), 0);
    EXPECT_FALSE(pressable("Build & Run"));
    EXPECT_FALSE(pressable("Step"));
    EXPECT_FALSE(pressable("Auto"));
    EXPECT_FALSE(pressable("Stop"));
    EXPECT_TRUE(pressable("Play world"));
    // A build under way: the button reads so and still can't be pressed.
    lab.scripts.push_back({});
    lab.selectedScript = 0;
    lab.buildState = 1;
    EXPECT_LT(find("Build & Run"), 0);
    EXPECT_GE(find("Building..."), 0);
    EXPECT_FALSE(pressable("Building..."));
    lab.buildState = 0;
    EXPECT_TRUE(pressable("Build & Run"));
    // A running script can be stepped and set going.
    lab.running = true;
    EXPECT_TRUE(pressable("Step"));
    const float autoX = find("Auto");
    ASSERT_GE(autoX, 0);
    click(autoX);
    EXPECT_TRUE(lab.autoRun);
    EXPECT_GE(find("Pause"), 0);
    lab.running = lab.autoRun = false;
}

TEST_F(LabToolbar, ViewKindsKeepTheirNameAndStatusTexts) {
    click(find("animal"));
    EXPECT_EQ(lab.viewKind, "animal");
    EXPECT_EQ(lab.viewName, "zebra");
    lab.view("sprite", "animals/lion/f/idle/idle");
    click(find("animal"));
    EXPECT_EQ(lab.viewName, "animals/lion/f/idle/idle");
    click(find("scene"));
    EXPECT_EQ(lab.viewKind, "scene");

    EXPECT_EQ(labViewName("sprite", ""), "animals/zebra/m/walk/walk");
    EXPECT_EQ(labViewName("heightmap", ""), "");
    EXPECT_EQ(labRunStatus("", 0, false, false, false), "(no script)  step 0");
    EXPECT_EQ(labRunStatus("eat", 3, true, true, true), "eat  step 3  running");
    EXPECT_EQ(labRunStatus("eat", 3, true, true, false), "eat  step 3  paused");
    EXPECT_EQ(labRunStatus("eat", 120, true, false, false), "eat  step 120  finished");
}

} // namespace

} // namespace kx1
