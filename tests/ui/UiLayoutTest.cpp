/*
 * Exercises a whole layout: building its element tree from sections, linking elements by id,
 * drawing by layer and depth, passing input to buttons and panels, and letting go of its art.
 * Layouts are written with LytWriter and parsed by build(); nested panel files are served by text
 * hooks, which have to be set before the build that reads them. Results are read from the tree,
 * from the captured log, from FakeArt's records of loads, draws and releases, and from the canvas.
 * Those records pile up over a test, so some steps clear them before drawing again.
 */
#include "ui/UiLayout.h"

#include "ArtFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "UiFixture.h"
#include "render/DrawState.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"
#include "ui/UiScrollBar.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// The parent rectangle handed to draw(). Tests that work out places or pixels from it make their
// Ui 800 by 600 as well.
const SDL_Rect layoutScreen{0, 0, 800, 600};

// Parses the text and builds the layout from it. The text is a local string that is gone on
// return, so the reader must not depend on that buffer afterwards. The reader is handed over as a
// bare pointer and no caller gets it back.
std::unique_ptr<UiLayout> build(Ui& ui, const LytWriter& lyt) {
    std::string text = lyt.text();
    return std::make_unique<UiLayout>(new IniReader(text.data(), text.size()), &ui.resources);
}

// A picture element drawn by the stand-in art.
LytWriter::Keys picture(const std::string& animation, int layer, const std::string& more = {}) {
    // `more` is the element's id. Left empty, no id key is written, which suits pictures that
    // nothing else refers to.
    LytWriter::Keys keys{{"animation", animation}, {"layer", std::to_string(layer)}, {"x", "0"}, {"y", "0"}};
    if (!more.empty())
        keys.emplace_back("id", more);
    return keys;
}

TEST(UiLayoutBuild, SectionsGoInSortedNameOrderForDrawingAndInput) {
    Ui ui(800, 600);
    FakeArt art;
    art.animation("z", 10, 10);
    art.animation("a", 10, 10);
    LytWriter lyt;
    lyt.element("zebra", "UIImage", picture("z", 2))
        .element("apple", "UIImage", picture("a", 2))
        .element("Zed", "UIButton", LytWriter::box(0, 100, 50, 50), {{"action", "1"}, {"target", "22"}})
        .element("Ant", "UIButton", LytWriter::box(0, 100, 50, 50), {{"action", "1"}, {"target", "11"}});
    // The sections are written as zebra, apple, Zed, Ant, so neither the order of writing nor the
    // capitals can account for the order checked below.
    auto layout = build(ui, lyt);
    ASSERT_EQ(layout->children.size(), 4u);
    EXPECT_EQ(layout->children[0]->name(), "ant"); // section names are lower case, in byte order
    EXPECT_EQ(layout->children[1]->name(), "apple");
    EXPECT_EQ(layout->children[2]->name(), "zebra");
    EXPECT_EQ(layout->children[3]->name(), "zed");

    // Both pictures are in layer 2 at the same depth, which leaves the name order to decide: "a"
    // is drawn before "z".
    layout->draw(ui.renderer(), &layoutScreen);
    EXPECT_EQ(art.drawnNames(), (std::vector<std::string>{"a", "z"}));
    // Both buttons answer; the one asked last wins.
    EXPECT_EQ(layout->input({press(10, 110)}), 22);
}

TEST(UiLayoutBuild, AnchorsAttachInPassesAndMissingOnesEndAtTheTop) {
    Ui ui;
    testkit::LogCapture log;
    LytWriter lyt;
    lyt.layoutInfo({{"id", "500"}})
        .element("a_inner", "UIText", {{"id", "3"}, {"anchor", "2"}}) // its anchor comes later in the order
        .element("b_middle", "UIButton", {{"id", "2"}, {"anchor", "1"}})
        .element("c_outer", "UIImage", {{"id", "1"}})
        .element("d_lost", "UIText", {{"id", "4"}, {"anchor", "99"}})
        .element("e_top", "UIText", {{"id", "5"}, {"anchor", "500"}}); // the layout's own id: top level
    // Here a_inner needs b_middle, which needs c_outer, and each anchor stands later in name order
    // than the element that names it. A single walk through the sections could not attach them
    // both.
    auto layout = build(ui, lyt);

    // d_lost comes behind e_top although its name sorts earlier: an element whose anchor is
    // missing goes to the top level after those that found their place.
    ASSERT_EQ(layout->children.size(), 3u);
    EXPECT_EQ(layout->children[0]->name(), "c_outer");
    EXPECT_EQ(layout->children[1]->name(), "e_top");
    EXPECT_EQ(layout->children[2]->name(), "d_lost");
    UiElement* outer = layout->children[0].get();
    ASSERT_EQ(outer->children.size(), 1u);
    EXPECT_EQ(outer->children[0]->name(), "b_middle");
    ASSERT_EQ(outer->children[0]->children.size(), 1u);
    EXPECT_EQ(outer->children[0]->children[0]->name(), "a_inner");
    EXPECT_TRUE(log.contains("Anchor id 99 was not found for element id=4 name='d_lost'"));
    // Exactly one report, so anchors that merely come later in the order must not be logged as
    // missing.
    EXPECT_EQ(log.count("was not found"), 1u);
    // Everything the layout draws itself is flagged.
    EXPECT_TRUE(outer->managedByLayout && outer->children[0]->children[0]->managedByLayout);

    // Depth first, each element before its subtree; the layout's own id is not matched.
    EXPECT_EQ(layout->findElement(3)->name(), "a_inner");
    // The id 500 serves as an anchor during the build, yet a search covers the elements inside the
    // layout and not the layout itself.
    EXPECT_EQ(layout->findElement(500), nullptr);
    EXPECT_EQ(layout->findElement(77), nullptr);
}

TEST(UiLayoutBuild, BrokenSectionsAreLoggedAndSkipped) {
    Ui ui;
    testkit::LogCapture log;
    LytWriter lyt;
    lyt.element("gadget", "UIWidget", {{"id", "1"}})
        .element("untyped", "", {{"id", "2"}})
        .element("cycle_a", "UIText", {{"id", "3"}, {"anchor", "4"}})
        .element("cycle_b", "UIText", {{"id", "4"}, {"anchor", "3"}})
        .element("self", "UIText", {{"id", "6"}, {"anchor", "6"}})
        .element("fmap", "", {{"id", "11501"}}) // always a picture
        .element("text", "UIText", {{"id", "5"}, {"x", "1e9"}, {"dx", "banana"}, {"state", "x;y"}})
        .element("far", "UIButton", {{"id", "7"}, {"x", "99999999999"}, {"dx", "99999999999"}, {"dy", "10"}});
    auto layout = build(ui, lyt);

    EXPECT_TRUE(log.contains("Unknown UI element type 'UIWidget' in section gadget"));
    EXPECT_TRUE(log.contains("Could not determine type of section untyped"));
    // Elements that anchor to each other, or to themselves, can never be attached to a placed
    // parent. They are reported as missing anchors and the build ends instead of going round for
    // ever.
    EXPECT_TRUE(log.contains("Anchor id 4 was not found for element id=3 name='cycle_a'"));
    EXPECT_TRUE(log.contains("Anchor id 3 was not found for element id=4 name='cycle_b'"));
    EXPECT_TRUE(log.contains("Anchor id 6 was not found for element id=6 name='self'"));
    EXPECT_EQ(layout->findElement(1), nullptr);
    // This section has an empty type just like "untyped", but it still becomes an image.
    EXPECT_NE(dynamic_cast<UiImage*>(layout->findElement(11501)), nullptr);
    // Values that are no proper numbers do not cost the section its element.
    EXPECT_NE(dynamic_cast<UiText*>(layout->findElement(5)), nullptr);
    // Eight sections less "gadget" and "untyped", which have no usable type. The cyclic and
    // self-anchored elements are kept at the top level.
    EXPECT_EQ(layout->children.size(), 6u);
    layout->draw(ui.renderer(), &layoutScreen);
    // Numbers far beyond any screen are held at 2^24, where sums of rectangles cannot overflow.
    EXPECT_EQ(layout->findElement(7)->bounds().x, 1 << 24);
    EXPECT_EQ(layout->findElement(7)->bounds().w, 1 << 24);
}

TEST(UiLayoutBuild, StateBitsHideAndRadioSetsShareTheirGroup) {
    Ui ui;
    LytWriter lyt;
    lyt.element("one", "UIButton", {{"id", "1"}, {"state", "4096"}, {"state", "8"}})
        .element("two", "UIButton", {{"id", "2"}, {"state", "4096"}})
        .element("gone", "UIButton", {{"id", "3"}, {"state", "16"}})
        .element("label", "UIText", {{"id", "4"}})
        .radioSet("set", {1, 2, 4, 99});
    auto layout = build(ui, lyt);
    auto* one = dynamic_cast<UiButton*>(layout->findElement(1));
    auto* two = dynamic_cast<UiButton*>(layout->findElement(2));
    ASSERT_TRUE(one && two);
    // Repeated state keys are combined: 4096 is 0x1000, and with 8 that gives 0x1008. Neither bit
    // hides the button, whereas the 16 of "gone" does.
    EXPECT_EQ(one->state, 0x1008);
    EXPECT_FALSE(one->hidden);
    EXPECT_TRUE(layout->findElement(3)->hidden);
    // Stops the test here if there is no group, because the group is dereferenced below.
    ASSERT_TRUE(one->group);
    EXPECT_EQ(one->group, two->group);
    EXPECT_EQ(*one->group, (std::vector<UiButton*>{one, two})); // the text and the missing id are left out
    // The two buttons differ in the state value 8, which "one" has and "two" lacks; that makes
    // "one" the selected member of the set.
    EXPECT_TRUE(one->isSelected());
    EXPECT_FALSE(two->isSelected());
}

// A panel in a file of its own, toggled by a button of the outer layout.
struct PanelFiles {
    // Has to run before the layout is built, since the panel's file is read through this hook. The
    // hook holds its own copy of the text and does not depend on this object.
    explicit PanelFiles(Ui& ui) {
        std::string panel = LytWriter()
                                .layoutInfo({{"id", "10"}, {"x", "-100"}, {"y", "40"}, {"dx", "80"}, {"dy", "60"}})
                                .element("face", "UIImage", picture("face", 1))
                                .text();
        ui.resources.setTextHook("ui/panel.lyt", [panel](ResourceManager*) { return panel; });
    }
};

TEST(UiLayoutPanels, AToggleShowsAndHidesItsPanel) {
    Ui ui(800, 600);
    FakeArt art;
    art.animation("face", 20, 20);
    PanelFiles files(ui);
    LytWriter lyt;
    lyt.element("panel", "UILayout", {{"layout", "ui/panel.lyt"}})
        .element("toggle", "UIButton", LytWriter::box(0, 0, 50, 30),
                 {{"id", "7"}, {"state", "2048"}, {"action", "3"}, {"target", "10"}});
    auto layout = build(ui, lyt);
    auto* panel = dynamic_cast<UiLayout*>(layout->findElement(10));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->nested);
    // The button is recorded as a toggle because its target 10 is the id in the panel's own file.
    // A panel with a toggle starts hidden.
    ASSERT_EQ(layout->toggles.size(), 1u);
    EXPECT_TRUE(panel->hidden);

    layout->draw(ui.renderer(), &layoutScreen);
    EXPECT_TRUE(art.draws.empty());
    // A press on a panel button answers 1000000 plus its target. The layout uses this one up by
    // flipping the panel and returns 0, so the caller sees no command.
    EXPECT_EQ(layout->input({press(10, 10)}), 0); // 1000010 is the panel's own: swallowed
    EXPECT_FALSE(panel->hidden);
    layout->draw(ui.renderer(), &layoutScreen);
    ASSERT_EQ(art.draws.size(), 1u);
    // Placed from the right edge: x -100 in an 800 wide parent.
    EXPECT_EQ(art.draws[0].rect.x, 700);
    EXPECT_EQ(art.draws[0].rect.y, 40);
    EXPECT_EQ(panel->bounds().w, 80);

    EXPECT_EQ(layout->input({press(10, 10)}), 0);
    EXPECT_TRUE(panel->hidden);

    // A screen may place the panel elsewhere.
    panel->hidden = false;
    // The panel's own x and y now count from this rectangle: -100 from its right edge gives 100 +
    // 300 - 100 = 300, and 40 from its top gives 100 + 40 = 140.
    panel->placedRect = {100, 100, 300, 300};
    // The rectangle is used in place of the parent's once this flag is set with it.
    panel->placed = true;
    art.draws.clear();
    layout->draw(ui.renderer(), &layoutScreen);
    ASSERT_EQ(art.draws.size(), 1u);
    EXPECT_EQ(art.draws[0].rect.x, 300);
    EXPECT_EQ(art.draws[0].rect.y, 140);
}

TEST(UiLayoutPanels, PanelIdsWithoutAToggleAndAnswersOfOtherPanelsPassThrough) {
    Ui ui;
    PanelFiles files(ui);
    LytWriter lyt;
    lyt.element("panel", "UILayout", {{"layout", "ui/panel.lyt"}})
        .element("other", "UIButton", LytWriter::box(0, 0, 50, 30), {{"action", "3"}, {"target", "11"}});
    auto layout = build(ui, lyt);
    layout->draw(ui.renderer(), &layoutScreen);
    EXPECT_TRUE(layout->toggles.empty());
    // 1000000 + 11: no panel here has the id 11 and there is no toggle, so the answer reaches the
    // caller unchanged. The panel with id 10 must not claim it.
    EXPECT_EQ(layout->input({press(10, 10)}), 1000011);
}

TEST(UiLayoutPanels, MissingAndSelfContainingFilesGiveEmptyLayouts) {
    Ui ui;
    testkit::LogCapture log;
    std::string a = LytWriter()
                        .element("again", "UILayout", {{"layout", "ui/b.lyt"}, {"id", "1"}})
                        .element("label", "UIText", {{"id", "2"}})
                        .text();
    // The name is spelt with a capital, a backslash and no extension, so the loop is found only if
    // names are brought to one form before they are compared with "ui/a.lyt".
    std::string b = LytWriter().element("back", "UILayout", {{"layout", "UI\\A"}}).text();
    ui.resources.setTextHook("ui/a.lyt", [a](ResourceManager*) { return a; });
    ui.resources.setTextHook("ui/b.lyt", [b](ResourceManager*) { return b; });
    LytWriter lyt;
    lyt.element("first", "UILayout", {{"layout", "ui/a.lyt"}})
        .element("missing", "UILayout", {{"layout", "ui/nothing.lyt"}, {"layer", "3"}});
    auto layout = build(ui, lyt);
    EXPECT_TRUE(log.contains("UiLayout: layout 'ui/nothing.lyt' of section missing not found"));
    EXPECT_TRUE(log.contains("UiLayout: layout 'UI\\A' of section back contains itself; left empty"));
    // a holds b, which holds an empty layout where a would come again.
    ASSERT_EQ(layout->children.size(), 2u);
    auto* first = dynamic_cast<UiLayout*>(layout->children[0].get());
    // "again" and "label" are both there: the loop further down empties the innermost layout and
    // leaves its surroundings whole.
    ASSERT_TRUE(first && first->children.size() == 2);
    auto* second = dynamic_cast<UiLayout*>(first->children[0].get());
    ASSERT_TRUE(second && second->children.size() == 1);
    EXPECT_TRUE(second->children[0]->children.empty());
    // The layer comes from the section in the outer file, so it holds even though the panel's file
    // was not found.
    EXPECT_EQ(layout->children[1]->layer, 3);
    layout->draw(ui.renderer(), &layoutScreen);
}

TEST(UiLayoutDrawing, LayersTextsAndDepths) {
    Ui ui(200, 100);
    FakeArt art;
    art.animation("parent", 40, 40);
    art.animation("child", 10, 10);
    art.animation("under", 10, 10);
    art.animation("inside", 10, 10);
    art.animation("red", 60, 30).colour = {255, 0, 0, 255};
    LytWriter lyt;
    lyt.element("p", "UIImage", picture("parent", 2, "1"))
        .element("q", "UIImage", picture("child", 2), {{"anchor", "1"}})
        .element("r", "UIImage", picture("under", 1))
        .element("hidden", "UIButton", LytWriter::box(100, 0, 30, 30),
                 {{"id", "2"}, {"state", "1"}, {"animation", "x"}})
        .element("s", "UIImage", picture("inside", 1), {{"anchor", "2"}})
        .element("zz_text", "UIText", LytWriter::box(0, 50, 60, 30),
                 {{"layer", "3"}, {"textid", "900"}, {"font", std::to_string(SansBold)}})
        .element("zz_image", "UIImage", picture("red", 3), {{"y", "50"}});
    // The text element names its string by textid 900, so the string is put in before the layout
    // is built.
    ui.strings[900] = "WWWW";
    auto layout = build(ui, lyt);
    layout->draw(ui.renderer(), nullptr); // the renderer's output size stands in for a window

    // Layer 1 first, deepest first: the child of the hidden button is drawn, at the button's place; in layer
    // 2 the child before its parent; the text over the image of its layer.
    EXPECT_EQ(art.drawnNames(), (std::vector<std::string>{"inside", "under", "child", "parent", "red"}));
    EXPECT_EQ(art.draws[0].rect.x, 100);
    // The red picture has no green at all, so a pixel with green above 100 in its area can only
    // come from the text drawn over it.
    bool textOverImage = false;
    std::vector<uint32_t> pixels = ui.canvas.pixels();
    for (int y = 50; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            textOverImage = textOverImage || green(pixels[y * 200 + x]) > 100;
    EXPECT_TRUE(textOverImage);

    // The text-only pass draws no pictures.
    art.draws.clear();
    // This setting is shared by everything that draws, so it is put back to 0 right after the
    // draw; otherwise later tests would draw text alone.
    uiDrawPass = 2;
    layout->draw(ui.renderer(), nullptr);
    uiDrawPass = 0;
    EXPECT_TRUE(art.draws.empty());
}

TEST(UiLayoutWiring, StretchedImagesAndScrollBarsAreLinked) {
    Ui ui;
    FakeArt art;
    art.animation("frame", 30, 20);
    LytWriter lyt;
    lyt.layoutInfo({{"id", "90"}})
        .element("strip", "UIImage", {{"anchor1", "90"}, {"anchor2", "5"}})
        .element("left", "UIButton", {{"id", "5"}})
        .element("list", "UIListBox", {{"id", "6"}, {"scrollbar", "7"}})
        .element("bar", "UIScrollBar", {{"id", "7"}})
        .element("template", "UIButton", {{"id", "8"}, {"animation", "frame"}, {"iconfirst", "0"}})
        .element("grid", "UIScrollingRegion", {{"id", "9"}, {"template", "8"}, {"scrollbar", "10"}})
        .element("gridbar", "UIScrollBar", {{"id", "10"}});
    auto layout = build(ui, lyt);
    // The strip is the one element here without an id, and such an element is found under -1.
    auto* strip = dynamic_cast<UiImage*>(layout->findElement(-1));
    ASSERT_NE(strip, nullptr);
    // As a stretch anchor the layout's own id stands for the layout itself, although findElement()
    // does not match it.
    EXPECT_EQ(strip->anchor1Element, layout.get());
    EXPECT_EQ(strip->anchor2Element, layout->findElement(5));
    auto* list = dynamic_cast<UiListBox*>(layout->findElement(6));
    // The bar sorts before its list, while "gridbar" sorts after its grid, so the links must not
    // depend on which of the two was built first.
    EXPECT_EQ(dynamic_cast<UiScrollBar*>(layout->findElement(7))->target, static_cast<UiScrollable*>(list));
    auto* grid = dynamic_cast<UiScrollingRegion*>(layout->findElement(9));
    EXPECT_EQ(dynamic_cast<UiScrollBar*>(layout->findElement(10))->target, static_cast<UiScrollable*>(grid));
    // The cell takes the size of the template's animation, 30 by 20, as the template gives no size
    // of its own.
    EXPECT_EQ(grid->cellWidth, 30);
    EXPECT_EQ(grid->cellHeight, 20);
    EXPECT_FALSE(grid->iconFirst);
    // The template serves as a pattern for the cells and is not shown as a button in its own
    // right.
    EXPECT_TRUE(layout->findElement(8)->hidden);
}

// A layout that lets go of its art (a closed window) drops its pictures and the drawing art of its animations,
// nested elements' too, and makes them again when it is drawn next.
TEST(UiLayoutArt, ReleasedArtIsLetGoAndComesBackAtTheNextDraw) {
    Ui ui(800, 600);
    FakeArt art;
    art.picture("ui/back.png", 40, 30);
    art.animation("ui/button", 10, 10);
    art.animation("ui/inner", 8, 8);
    LytWriter lyt;
    lyt.element("a_back", "UIImage", {{"id", "1"}, {"normal", "ui/back.png"}, {"x", "0"}, {"y", "0"}})
        .element("b_button", "UIButton", LytWriter::box(0, 100, 50, 50), {{"id", "2"}, {"animation", "ui/button"}})
        .element("c_inner", "UIImage",
                 {{"id", "3"}, {"anchor", "1"}, {"animation", "ui/inner"}, {"x", "0"}, {"y", "0"}});
    auto layout = build(ui, lyt);
    auto* back = dynamic_cast<UiImage*>(layout->findElement(1));
    ASSERT_NE(back, nullptr);
    layout->input({});
    layout->draw(ui.renderer(), &layoutScreen);
    ASSERT_NE(back->texture, nullptr);
    // Looks at the live list through a reference, so the same helper sees loads made after the
    // release.
    const auto loads = [&](const std::string& name) { return std::count(art.loaded.begin(), art.loaded.end(), name); };
    EXPECT_EQ(loads("ui/back.png"), 1);

    layout->releaseArt();
    EXPECT_EQ(back->texture, nullptr);
    std::vector<std::string> released = art.released;
    // Sorted copies are compared, here and for the draws below, so the test does not fix the order
    // in which art is let go or drawn. "ui/inner" belongs to a child of the picture, which shows
    // that the release reaches nested elements.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"ui/button", "ui/inner"}));

    // Just the draws are cleared. The loads keep counting, so the picture's second load shows as 2
    // below.
    art.draws.clear();
    layout->input({});
    layout->draw(ui.renderer(), &layoutScreen);
    EXPECT_NE(back->texture, nullptr);
    EXPECT_EQ(loads("ui/back.png"), 2);
    std::vector<std::string> drawn = art.drawnNames();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"ui/button", "ui/inner"}));
}

} // namespace

} // namespace kx1
