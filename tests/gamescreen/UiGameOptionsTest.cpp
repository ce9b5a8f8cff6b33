// The game's own options panel as the game screen keeps it: the rewrites of its two layouts (the Extras tab
// and page in place of the advanced ones, the Interface Size row in place of the video choices), the Extras
// page's generated layout, and its controls on the sample game's panel.

#include "../animals/AnimalFixtures.h"
#include "../render/Canvas.h"
#include "StateGuard.h"
#include "TestFiles.h"
#include "foundation/Extras.h"
#include "foundation/IniReader.h"
#include "foundation/Settings.h"
#include "gamescreen/UiGameScreen.h"
#include "gamescreen/UiOptions.h"
#include "ui/UiButton.h"
#include "ui/UiLayout.h"
#include "ui/UiScrollBar.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

std::string patchedGameOptions(const std::string& text) {
    return patchGameOptionsText(text);
}

std::string patchedVideoOptions(const std::string& text) {
    return patchVideoOptionsText(text);
}

const std::string kTabs = "[Advanced Opion Tab]\nid=1530\n[Extras]\nid=1509\n;state=4096\n;action=3\n;target=903\n"
                          "y = 213\nhelpid = 1544\n[Set]\nbutton = 1530\nbutton = 1508\n[AdvancedOptionsLayout]\n"
                          "layout=x\n";
const std::string kSubLayout = "\r\n[ExtrasLayout]\r\ntype=UILayout\r\nlayout=ui/kx1extras.lyt\r\nstate=1\r\n";

TEST(GameOptionsPatch, TheAdvancedTabBecomesTheExtrasTabInTheFilesOwnLineEnds) {
    const std::string lf = patchedGameOptions(kTabs);
    EXPECT_EQ(lf, "[Extras]\nid=1509\nstate=4096\naction=3\ntarget=904\ny = 180\nhelpid = 0\n[Set]\nbutton = 1508\n"
                  "button = 1509\n" +
                      kSubLayout);
    std::string crlf;
    for (char c : kTabs)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(patchedGameOptions(crlf), "[Extras]\r\nid=1509\r\nstate=4096\r\naction=3\r\ntarget=904\r\ny = 180\r\n"
                                        "helpid = 0\r\n[Set]\r\nbutton = 1508\r\nbutton = 1509\r\n" +
                                            kSubLayout);
}

TEST(GameOptionsPatch, OnlyWholeLinesAreReplacedAndTheLiveTabAlwaysGetsItsPage) {
    // Lines that merely contain a searched text stay; the whole line further down is the one replaced.
    const std::string lookalikes = "[A]\ndy = 213\nhelpid = 15440\nbutton = 15080\n" + kTabs;
    const std::string patched = patchedGameOptions(lookalikes);
    EXPECT_EQ(patched.rfind("[A]\ndy = 213\nhelpid = 15440\nbutton = 15080\n[Extras]", 0), 0u) << patched;
    EXPECT_NE(patched.find("\ny = 180\nhelpid = 0\n"), std::string::npos);
    EXPECT_NE(patched.find("button = 1508\nbutton = 1509\n"), std::string::npos);

    // Without the button group the tab is live all the same, and its page is there to open.
    std::string noGroup = kTabs;
    noGroup.replace(noGroup.find("button = 1508\n"), 14, "");
    const std::string live = patchedGameOptions(noGroup);
    EXPECT_NE(live.find("target=904"), std::string::npos);
    EXPECT_NE(live.find("y = 213"), std::string::npos);
    EXPECT_NE(live.find(kSubLayout), std::string::npos);

    // Without the commented-out action there is no Extras tab and no page; the advanced tab goes anyway.
    const std::string none = patchedGameOptions("[Advanced Opion Tab]\nid=1530\n[advanced opion tab]\nid=2\n[S]\n"
                                                "button = 1530\n");
    EXPECT_EQ(none, "[advanced opion tab]\nid=2\n[S]\n");
}

TEST(VideoOptionsPatch, TheVideoChoicesMakeWayForTheInterfaceSizeRow) {
    std::string text = "; the video page\n[Keep]\nid=1587\n";
    for (const char* name :
         {"Video_Mode_Radio_Set", "800x600", "1024x768", "1280x1024", "Terrain_RadioSet", "Terrain_Option_NoBlending",
          "Terrain_Option_Speed", "Terrain_Option_Balance", "Terrain_Option_Quality", "Terrain_NoBlending_Label",
          "Terrain_Speed_Label", "Terrain_Balanced_Label", "Terrain_Quality_Label", "Terrain_Option_Label"})
        text += std::string("[") + name + "]\nid=1\n";
    text += "[Also]\nid=2\n";
    const std::string patched = patchedVideoOptions(text);
    const std::string kept = "; the video page\n[Keep]\nid=1587\n[Also]\nid=2\n";
    ASSERT_EQ(patched.rfind(kept + "\r\n[UiScale_Label]\r\ntype=UIText\r\nid=9030\r\n", 0), 0u) << patched;
    IniReader ini(patched.data(), patched.size());
    EXPECT_EQ(ini.sections().size(), 6u);
    EXPECT_EQ(ini.get("uiscale_scrollbar", "type", ""), "UIScrollBar");
    EXPECT_EQ(ini.getIntOr("uiscale_auto", "state", 0), 2048);
    EXPECT_EQ(ini.getIntOr("uiscale_note", "id", 0), 9032);
    EXPECT_EQ(patched.find("\n", kept.size()), patched.find("\r\n", kept.size()) + 1);
    // A file without the choices gains only the block.
    EXPECT_EQ(patchedVideoOptions("[Keep]\nid=1\n").rfind("[Keep]\nid=1\n\r\n[UiScale_Label]", 0), 0u);
}

TEST(ExtrasPage, TwentyFiveSwitchesMakeThreePagesOfTwelve) {
    testkit::StateGuard guard;
    const std::vector<Extra*> shown = UiGameScreen::extrasShown();
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_STREQ(shown[0]->name, "optionswindow");
    for (const Extra* e : shown) {
        EXPECT_STRNE(e->name, "daynight");
        EXPECT_STRNE(e->name, "infinitemoney");
    }
    EXPECT_EQ(UiGameScreen::extrasLabel("optionswindow"), "New Options");
    EXPECT_EQ(UiGameScreen::extrasLabel("somethingnew"), "somethingnew");
    const std::string text = UiGameScreen::extrasLayoutText(nullptr);
    IniReader ini(text.data(), text.size());
    EXPECT_EQ(ini.getIntOr("toggle13", "id", 0), 9063);
    EXPECT_EQ(ini.getIntOr("toggle13", "y", 0), 167);
    EXPECT_EQ(ini.getIntOr("label13", "id", 0), 8913);
    EXPECT_EQ(ini.getIntOr("label13", "y", 0), 169);
    EXPECT_EQ(ini.getIntOr("note", "y", 0), 380);
    EXPECT_EQ(ini.getIntOr("pageprev", "y", 0), 400);
    EXPECT_EQ(ini.getIntOr("pagetext", "y", 0), 402);
    EXPECT_EQ(text.substr(text.size() - 9), "layer=1\r\n");
}

struct SampleGameOptions : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(sample.ok) << sample.error;
        testkit::writeFile(dir / "zoo.ini", "[UI]\ntooltipDuration=200\n");
        screen = std::make_unique<UiGameScreen>(&sample.resources);
    }
    UiElement* find(int id) { return screen->find(id); }
    testkit::StateGuard guard;
    animaltest::LoadedSampleGame sample;
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    std::unique_ptr<UiGameScreen> screen;
};

TEST_F(SampleGameOptions, ThePanelHasItsExtrasTabSlidersAndInterfaceSizeRow) {
    auto* extrasTab = dynamic_cast<UiButton*>(find(1509));
    ASSERT_NE(extrasTab, nullptr);
    EXPECT_EQ(extrasTab->action, 3);
    EXPECT_EQ(extrasTab->target, 904);
    EXPECT_EQ(find(1530), nullptr);
    EXPECT_NE(find(9031), nullptr);
    EXPECT_EQ(find(1590), nullptr); // the video modes are gone
    EXPECT_EQ(screen->scaleControl.slider, find(9031));

    // 25 rows, 12 a page.
    EXPECT_EQ(screen->extrasCount, 25);
    EXPECT_EQ(screen->extrasPages, 3);
    EXPECT_EQ(dynamic_cast<UiText*>(find(8900))->getText(), "New Options");
    EXPECT_EQ(dynamic_cast<UiText*>(find(8892))->getText(), "1 / 3");
    EXPECT_TRUE(find(8890)->isDisabled());
    screen->showExtrasPage(5);
    EXPECT_EQ(screen->extrasPage, 2);
    EXPECT_TRUE(find(9050)->hidden);
    EXPECT_FALSE(find(9074)->hidden);
    EXPECT_TRUE(find(8891)->isDisabled());
    EXPECT_EQ(dynamic_cast<UiText*>(find(8892))->getText(), "3 / 3");
    screen->showExtrasPage(-1);
    EXPECT_EQ(screen->extrasPage, 0);

    // A stored duration below 500 is raised; the sliders write their keys.
    EXPECT_EQ(screen->tooltipDuration, 500);
    EXPECT_EQ(dynamic_cast<UiScrollBar*>(find(1525))->value, 0);
    auto* volume = dynamic_cast<UiScrollBar*>(find(1511));
    EXPECT_EQ(volume->value, 100);
    for (auto [position, stored] : {std::pair{0, "5000"}, {1, "1485"}, {100, "0"}}) {
        volume->onChange(position);
        EXPECT_EQ(readSetting("UI", "userAttenuation", ""), stored);
    }
    dynamic_cast<UiScrollBar*>(find(1515))->onChange(100);
    EXPECT_EQ(readSetting("UI", "mouseScrollY", ""), "128");
    EXPECT_EQ(dynamic_cast<UiScrollBar*>(find(1515))->value, scrollSpeedPosition(32));

    // An Extras row stores its switch.
    auto* box = dynamic_cast<UiButton*>(find(9050 + 9)); // hotkeys
    ASSERT_TRUE(box->isSelected());
    box->setSelected(false);
    box->onPress();
    EXPECT_FALSE(ExtraFlags::hotkeys);
    EXPECT_EQ(readSetting("Extras", "hotkeys", ""), "0");

    // Without any window the mode buttons do nothing, and only the full-screen one shows.
    EXPECT_TRUE(find(1587)->hidden);
    EXPECT_FALSE(find(1588)->hidden);
    dynamic_cast<UiButton*>(find(1588))->onPress();
    EXPECT_FALSE(find(1588)->hidden);
}

} // namespace

} // namespace kx1
