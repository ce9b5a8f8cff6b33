/*
 * Writes small INI texts into a temporary folder, builds a Config from the file's path and checks
 * what its getters answer. The tests go from a missing file, where the built-in defaults show,
 * through the default settings text that Paths supplies, to odd values and text where a number
 * belongs. Each test has its own folder and its own Config objects.
 */
#include "foundation/Config.h"

#include "TestFiles.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Every call writes the same zoo.ini, so a second call in one folder replaces the first text.
Config configOf(testkit::TempDir& dir, const std::string& text) {
    testkit::writeFile(dir / "zoo.ini", text);
    return Config((dir / "zoo.ini").string());
}

TEST(Config, DefaultsFromAMissingFile) {
    testkit::TempDir dir;
    Config c((dir / "none.ini").string());
    EXPECT_EQ(c.screenWidth(), 800);
    EXPECT_EQ(c.screenHeight(), 600);
    EXPECT_EQ(c.uiScale(), 0.0f);
    EXPECT_TRUE(c.widescreen());
    EXPECT_FALSE(c.timedUnlocks());
    EXPECT_FLOAT_EQ(c.artSharpness(), 0.2f);
    EXPECT_EQ(c.artUpscaleFactor(), 0);
    EXPECT_EQ(c.minimumMessageInterval(), 60);
    EXPECT_EQ(c.menuMusic(), "");
    EXPECT_FALSE(c.menuMusicOn());
    Config::Color col = c.progressColor();
    // Channels hold at most 255, so the sum reaches 1020 only when all four are full: opaque
    // white.
    EXPECT_EQ(col.r + col.g + col.b + col.a, 4 * 255);
    Config::Rect r = c.progressRect();
    EXPECT_EQ(r.x + r.y + r.w + r.h, 0);
    EXPECT_EQ(c.resDll(), "");
}

TEST(Config, TheDefaultSettingsFile) {
    testkit::TempDir dir;
    Config c = configOf(dir, Paths::defaultSettingsText());
    EXPECT_EQ(c.screenWidth(), 1280);
    EXPECT_EQ(c.screenHeight(), 720);
    EXPECT_TRUE(c.menuMusicOn());
    EXPECT_EQ(c.menuMusic(), "sounds/mainmenu.wav");
    Config::Color col = c.progressColor();
    EXPECT_EQ(col.r, 255);
    EXPECT_EQ(col.g, 200);
    EXPECT_EQ(col.b, 0);
    Config::Rect r = c.progressRect();
    EXPECT_EQ(r.x, 229);
    EXPECT_EQ(r.y, 417);
    EXPECT_EQ(r.w, 354);
    EXPECT_EQ(r.h, 23);
    EXPECT_EQ(c.resDll(), "res0.dll");
    EXPECT_EQ(c.resourcePaths().size(), 11u);
    EXPECT_EQ(c.resourcePaths().back(), ".");
}

TEST(Config, EdgeCases) {
    testkit::TempDir dir;
    testkit::LogCapture log;
    Config none = configOf(dir, "[user]\r\nscreenwidth=1024\r\n");
    // Without a path setting the list is not empty but holds one empty string.
    EXPECT_EQ(none.resourcePaths(), std::vector<std::string>{""});
    EXPECT_TRUE(log.contains("Found resource path "));

    // The channel keeps the low eight bits: 300 - 256 = 44.
    EXPECT_EQ(configOf(dir, "[UI]\r\nprogressRed=300\r\n").progressColor().r, 44);
    EXPECT_EQ(configOf(dir, "[ui]\r\nprogressGreen=1\r\n").progressColor().g, 1); // [ui] serves "UI"
    EXPECT_EQ(configOf(dir, "[UI]\r\nmenuMusic=m.wav\r\n").menuMusic(), "m.wav");
    EXPECT_FALSE(configOf(dir, "[ui]\r\nnoMenuMusic=00\r\n").menuMusicOn());
    EXPECT_FALSE(configOf(dir, "[ui]\r\nnoMenuMusic=false\r\n").menuMusicOn());
    // Width is right minus left and is not clamped: 10 - 50 = -40.
    EXPECT_EQ(configOf(dir, "[ui]\r\nprogressLeft=50\r\nprogressRight=10\r\n").progressRect().w, -40);
    // Empty pieces are kept, and the closing semicolon adds a last one.
    EXPECT_EQ(configOf(dir, "[resource]\r\npath=a;;b;\r\n").resourcePaths(),
              (std::vector<std::string>{"a", "", "b", ""}));
    // Text here gives 0, neither the 0.2 default nor an exception.
    EXPECT_FLOAT_EQ(configOf(dir, "[user]\r\nartsharpness=sharp\r\n").artSharpness(), 0.0f);
}

TEST(Config, NonNumbersThrowButValueOrTakesTheDefault) {
    testkit::TempDir dir;
    Config c = configOf(dir, "[user]\r\nuiScale=abc\r\nscreenwidth=wide\r\n");
    // Building the Config succeeds; the exception comes from the getter.
    EXPECT_THROW(c.uiScale(), std::invalid_argument);
    EXPECT_THROW(c.screenWidth(), std::invalid_argument);
    EXPECT_EQ(valueOr([&] { return c.uiScale(); }, 1.5f), 1.5f);
    EXPECT_EQ(valueOr([&] { return c.screenWidth(); }, 800), 800);
}

} // namespace

} // namespace kx1
