// The options self-checks on the sample game in a window of SDL's dummy driver: every line passes, the
// report has the lines of both contexts and the nine pages with their pictures, the switches are clicked only
// on a private settings file, the player's own settings file is never written, and a folder that cannot be
// made ends the run with a failure.

#include "../animals/AnimalFixtures.h"
#include "StateGuard.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "gamescreen/UiOptions.h"
#include "render/Display.h"
#include "render/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace kx1 {

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int count(const std::vector<std::string>& report, const std::string& text) {
    int n = 0;
    for (const std::string& line : report)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

struct OptionsChecks : ::testing::Test {
    OptionsChecks() {
        window = std::make_unique<Window>("KX1-Engine", 800, 600);
        Display::load(window->window, window->renderer);
        std::filesystem::remove_all(folder);
    }
    ~OptionsChecks() override { window.reset(); }

    // The player's own settings file: the one read without KX1_CONFIG_PATH.
    std::string usersSettings() { return fileText(Paths::configFile()); }

    testkit::StateGuard guard;
    animaltest::LoadedSampleGame sample;
    std::unique_ptr<Window> window;
    // A folder of each test's own: the tests run side by side.
    std::filesystem::path folder =
        std::filesystem::path(KX1_TEST_ARTIFACTS) /
        (std::string("options-checks-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(OptionsChecks, EveryLinePassesAndThePlayersSettingsStayAsTheyWere) {
    ASSERT_TRUE(sample.ok) << sample.error;
    const std::string before = usersSettings();
    ASSERT_FALSE(before.empty());
    testkit::ScopedEnv clock("KX_HUD_CLOCK_CHECKS", "1"); // no private settings file: no switch is clicked
    EXPECT_EQ(runOptionsChecks(window->renderer, &sample.resources, folder.string()), 0);
    EXPECT_EQ(usersSettings(), before);

    const std::vector<std::string> report = testkit::splitLines(fileText(folder / "options-checks.txt"));
    for (const std::string& line : report)
        EXPECT_TRUE(line.rfind("PASS ", 0) == 0 || line.rfind("HDR row: ", 0) == 0) << line;
    EXPECT_EQ(count(report, "PASS options opens"), 2);
    EXPECT_EQ(count(report, "PASS page title"), 18);
    EXPECT_EQ(count(report, "PASS Mod settings has no public tab"), 18);
    EXPECT_EQ(count(report, "PASS Mods keeps its existing slot"), 18);
    EXPECT_EQ(count(report, "PASS update status only on Updates"), 18);
    EXPECT_EQ(count(report, "daynight switch appears only on its own page"), 18);
    EXPECT_EQ(count(report, "Gameplay row fits without clipping"), 2 * 19);
    EXPECT_EQ(count(report, "PASS Gameplay scrolls to its last switch"), 2);
    EXPECT_EQ(count(report, "HDR row: "), 2);
    EXPECT_EQ(count(report, "toggle is independent"), 0);
    EXPECT_EQ(count(report, "PASS capture "), 2 * (9 + 4));
    for (const char* picture : {"options-menu-Mods.png", "options-zoo-Gameplay.png",
                                "options-menu-Graphics-scrolled4.png", "options-zoo-Display.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / picture)) << picture;
}

TEST_F(OptionsChecks, OnAPrivateSettingsFileTheTwoSwitchesAreClickedSavedAndReloaded) {
    ASSERT_TRUE(sample.ok) << sample.error;
    testkit::TempDir dir;
    testkit::writeFile(dir / "zoo.ini", "[Extras]\nfastforward=1\n");
    const std::string before = usersSettings();
    {
        testkit::ScopedEnv config("KX1_CONFIG_PATH", (dir / "zoo.ini").string());
        testkit::ScopedEnv checks("KX_FAST_FORWARD_CHECKS", "1");
        loadExtras();
        ASSERT_TRUE(ExtraFlags::fastforward);
        EXPECT_EQ(runOptionsChecks(window->renderer, &sample.resources, folder.string()), 0);
        const std::vector<std::string> report = testkit::splitLines(fileText(folder / "options-checks.txt"));
        for (const std::string& line : report)
            EXPECT_EQ(line.rfind("FAIL ", 0), std::string::npos) << line;
        for (const char* name : {"daynight", "fastforward"})
            for (const char* what : {" toggle is independent", " choice is saved", " choice survives settings reload"})
                EXPECT_EQ(count(report, std::string("PASS ") + name + what), 4) << name << what;
        // Each switch is left as it was.
        EXPECT_TRUE(ExtraFlags::fastforward);
        EXPECT_FALSE(ExtraFlags::daynight);
        EXPECT_EQ(readSettingInt("Extras", "fastforward", -1), 1);
    }
    EXPECT_EQ(usersSettings(), before);
}

TEST_F(OptionsChecks, AFolderThatCannotBeMadeEndsTheRunWithAFailure) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "file", "x");
    EXPECT_EQ(runOptionsChecks(window->renderer, &sample.resources, (dir / "file" / "checks").string()), 1);
}

} // namespace

} // namespace kx1
