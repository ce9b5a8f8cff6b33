// The terrain section of the construction panel: the texture records, the settings reported to the terrain
// tool, the takeover of the panel's elements, the brush arrows and the price of one stroke.

#include "BuyPanelFixture.h"
#include "ui/UiScrollingRegion.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace liststest;

// Lays out panel 8 with the elements the terrain section takes over, such as 3263, 3207 and 3204,
// next to its own: the mode buttons 3361 and 3362, the shapes, the brush and the texture list
// 3350.
std::string terrainPanel() {
    LytWriter lyt;
    lyt.layoutInfo({{"id", "8"}, {"x", "0"}, {"y", "100"}, {"dx", "300"}, {"dy", "300"}})
        .element("paths", "UIButton", join(at(3202, 0, 0), Keys{{"stringdata", "paths"}, {"state", "2048"}}))
        .element("region", "UIScrollingRegion", at(3250, 0, 40, 300, 100))
        .element("textures", "UIScrollingRegion", at(3350, 0, 150, 300, 50))
        .element("brush", "UIImage", join(at(3320, 0, 210), Keys{{"animation", "brush/a;brush/b;brush/c;brush/d"}}));
    for (int id : {3362, 3361})
        lyt.element("mode" + std::to_string(id), "UIButton", join(at(id, 0, 250), Keys{{"state", "2048"}}));
    for (int id : {3315, 3316, 3317, 3318, 3310, 3314, 3302, 3303})
        lyt.element(std::string(1, 'b').append(std::to_string(id)), "UIButton", at(id, 50, 250));
    for (int id : {3306, 3319, 3321, 3263, 3207, 3204, 3355, 3304})
        lyt.element(std::string(1, 't').append(std::to_string(id)), "UIText", at(id, 100, 250));
    // The order of the ids gives the shape number, counted from 0: 3317 is shape 2.
    lyt.radioSet("shapes", {3315, 3316, 3317, 3318});
    return lyt.text();
}

struct TerrainPanel : GameFolder {
    void SetUp() override {
        // Each section tries one rule: "noart" names an icon that has no file, "untyped" has no
        // type, and both are left out. "gold" has the largest 32-bit signed cost, so that
        // multiplying it would overflow an int.
        std::string first = "[grass]\r\ntype=1\r\nicon=terrain/icons/grass\r\ncost=5\r\nhelpid=5001\r\n"
                            "[sand]\r\ntype=2\r\nicon=terrain/icons/sand\r\ncost=7\r\nhelpid=5002\r\n"
                            "[noart]\r\ntype=3\r\nicon=terrain/icons/none\r\ncost=1\r\n"
                            "[untyped]\r\nicon=terrain/icons/grass\r\n"
                            "[gold]\r\ntype=5\r\nicon=terrain/icons/grass\r\ncost=2147483647\r\n";
        // Uses type 2 again, so moss replaces sand from the first table.
        std::string second = "[moss]\r\ntype=2\r\nicon=terrain/icons/moss\r\ncost=9\r\nhelpid=5003\r\n";
        start({{3361, u"Shape"}, {3362, u"Paint"}, {3315, u"Flat"}, {3317, u"Peak"}, {5001, u"Grass"}, {5003, u"Moss"}},
              {{"terrain/tiletexa.cfg", first},
               {"terrain/tiletexb.cfg", second},
               {"terrain/icons/grass.ani", "x"},
               {"terrain/icons/sand.ani", "x"},
               {"terrain/icons/moss.ani", "x"}},
              {{"ui/gamescrn.lyt", hudText({8})}, {"ui/construct.lyt", terrainPanel()}},
              {{"paths/dirt.ai", {"paths"}, 10}});
        // Both modes are released and the panel refreshed, so each test starts with the terrain
        // section not in control.
        press(3361, false);
        press(3362, false);
    }
    // Refreshes the section directly instead of running a frame, so the effect can be checked at
    // once.
    void press(int id, bool on) {
        button(id)->setSelected(on);
        screen->refreshTerrainPanel();
    }
};

TEST_F(TerrainPanel, TexturesComeFromTheTablesWithArtTheLaterFileWinning) {
    // Grass, moss and gold remain of six sections. Moss takes the place sand had, so the order is
    // still type 1, 2, 5.
    ASSERT_EQ(screen->terrainTextures.size(), 3u);
    EXPECT_EQ(screen->terrainTextures[0].type, 1);
    EXPECT_EQ(screen->terrainTextures[0].help, "Grass");
    EXPECT_EQ(screen->terrainTextures[1].type, 2);
    EXPECT_EQ(screen->terrainTextures[1].icon, "terrain/icons/moss");
    EXPECT_EQ(screen->terrainTextures[1].cost, 9);
    EXPECT_EQ(screen->terrainTextures[2].type, 5);
    auto* textures = dynamic_cast<UiScrollingRegion*>(element(3350));
    ASSERT_EQ(textures->items.size(), 3u);
    EXPECT_EQ(textures->selected, 0);
    EXPECT_EQ(screen->brushSizeIndex, 1); // four brush pictures
}

TEST_F(TerrainPanel, TheToolReportsDefaultsWhileThePanelIsClosed) {
    // A mode button alone does not make the tool active while panel 8 is closed. The other fields
    // then hold fixed defaults, here texture 0, brush size 2 and shape 0.
    button(3361)->setSelected(true);
    UiGameScreen::TerrainTool closed = screen->terrainTool();
    EXPECT_FALSE(closed.active);
    EXPECT_TRUE(closed.raising);
    EXPECT_EQ(closed.texture, 0);
    EXPECT_EQ(closed.brushSize, 2);
    EXPECT_EQ(closed.shape, 0);

    screen->setPanel(8, true);
    button(3315)->setSelected(false);
    button(3317)->setSelected(true);
    // The list reports row 1, but the tool passes on the type of that record, which is 2 for moss.
    dynamic_cast<UiScrollingRegion*>(element(3350))->onSelect(1);
    // The result is a copy, so the checks on it further down still hold after the paint button has
    // been switched on and off.
    UiGameScreen::TerrainTool open = screen->terrainTool();
    EXPECT_TRUE(open.active);
    EXPECT_TRUE(open.raising); // shape mode: the brush reshapes the ground
    button(3362)->setSelected(true);
    EXPECT_FALSE(screen->terrainTool().raising); // paint mode, which wins: the brush paints the texture
    button(3362)->setSelected(false);
    EXPECT_EQ(open.texture, 2);
    EXPECT_EQ(open.brushSize, 2);
    EXPECT_EQ(open.shape, 2);
}

TEST_F(TerrainPanel, TheSectionTakesThePanelOverAndGivesItBack) {
    // Hidden before the section takes over, to check at the end that giving back restores the
    // earlier state and does not simply show everything.
    element(3204)->hidden = true;
    press(3362, true);
    EXPECT_TRUE(hidden(3263));
    EXPECT_TRUE(hidden(3207));
    EXPECT_EQ(text(3306), "Paint");
    EXPECT_EQ(text(3319), "Grass");
    EXPECT_FALSE(hidden(3350));
    EXPECT_TRUE(hidden(3316));
    struct Cost {
        int brush, texture;
        const char* text;
    };
    // The price is the texture's cost times the brush area, with a side of index + 1. Index 2 on
    // grass gives 5 * 3 * 3 = 45, and index 1 on gold gives 2147483647 * 4 = 8589934588, which
    // needs more than 32 bits. Texture 3 is past the last record and leaves the price empty.
    for (const Cost& c : std::initializer_list<Cost>{{2, 0, "$45"}, {0, 0, "$5"}, {1, 2, "$8589934588"}, {0, 3, ""}}) {
        screen->brushSizeIndex = c.brush;
        screen->textureIndex = c.texture;
        screen->refreshTerrainPanel();
        EXPECT_EQ(text(3321), c.text) << c.brush << " " << c.texture;
    }
    screen->textureIndex = 0;

    // Straight from paint to shape mode: nothing is given back or saved again.
    button(3362)->setSelected(false);
    // Shown by hand as a marker: if the change of mode ran the takeover again, this element would
    // be hidden once more.
    element(3263)->hidden = false;
    press(3361, true);
    EXPECT_FALSE(hidden(3263));
    EXPECT_EQ(text(3306), "Shape");
    EXPECT_EQ(text(3319), "Flat");
    // Shape mode has no texture to pay for, so the price is emptied.
    EXPECT_EQ(text(3321), "");
    EXPECT_TRUE(hidden(3350));
    EXPECT_FALSE(hidden(3316));
    button(3315)->setSelected(false);
    press(3361, true);
    EXPECT_EQ(text(3319), "Flat"); // no shape pressed counts as the first

    // Both modes pressed: paint mode, with the shape buttons shown too.
    press(3362, true);
    EXPECT_EQ(text(3306), "Paint");
    EXPECT_FALSE(hidden(3316));
    EXPECT_FALSE(hidden(3350));

    // Released without a refresh, so the next line refreshes with both modes off and the panel is
    // given back in one step.
    button(3361)->setSelected(false);
    press(3362, false);
    EXPECT_FALSE(hidden(3263));
    EXPECT_FALSE(hidden(3207));
    EXPECT_TRUE(hidden(3204)); // hidden before the takeover
}

TEST_F(TerrainPanel, BrushArrowsStopAtTheEndsAndTheStrokeButtonsCallTheHook) {
    press(3362, true);
    // More presses than there are sizes: from index 1 the brush stops at 3, the last of four
    // pictures. The refresh then disables the arrow that has nowhere left to go.
    for (int i = 0; i < 5; ++i)
        button(3310)->onPress();
    screen->refreshTerrainPanel();
    EXPECT_EQ(screen->brushSizeIndex, 3);
    EXPECT_TRUE(button(3310)->isDisabled());
    EXPECT_FALSE(button(3314)->isDisabled());
    // Five presses down from 3 would pass 0, so this checks the lower end as well and that the
    // other arrow is usable again.
    for (int i = 0; i < 5; ++i)
        button(3314)->onPress();
    screen->refreshTerrainPanel();
    EXPECT_EQ(screen->brushSizeIndex, 0);
    EXPECT_TRUE(button(3314)->isDisabled());
    EXPECT_FALSE(button(3310)->isDisabled());

    std::vector<bool> strokes;
    // The hook tells the two stroke buttons apart by its argument: 3302 passes true and 3303
    // passes false.
    screen->onTerrainStroke = [&](bool keep) { strokes.push_back(keep); };
    button(3302)->onPress();
    button(3303)->onPress();
    EXPECT_EQ(strokes, (std::vector<bool>{true, false}));
}

} // namespace

} // namespace kx1
