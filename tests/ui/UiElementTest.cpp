/*
 * Checks how layout keys and a parent's rectangle give an element's rectangle, and what the base
 * class does with its disabled bit and its children. The geometry test calls the static
 * layoutRect() directly and needs no element. The other builds a tree of Probes, which write their
 * layer into a shared list when drawn and keep a shared count of living objects, so draw order and
 * ownership can be read from outside. Both the list and the counter must outlive the tree.
 */
#include "ui/UiElement.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;

// An element that records its draws.
struct Probe : UiElement {
    Probe(int layer, std::vector<int>* drawn, int* alive) : drawn(drawn), alive(alive) {
        this->layer = layer;
        // Counted up here and down in the destructor, so a child that is leaked or freed early
        // shows in the number.
        ++*alive;
    }
    ~Probe() override { --*alive; }
    int input(const std::vector<Input>&) override { return 0; }
    void draw(SDL_Renderer*, const SDL_Rect* parent) override {
        drawn->push_back(layer);
        // Copies the rectangle, so it can be checked after the caller's box is gone.
        lastParent = *parent;
    }
    std::vector<int>* drawn;
    int* alive;
    SDL_Rect lastParent{};
};

// Centring halves the space left and truncates: (801 - 100) / 2 is 350. "right" is 10 + 800 - 100
// = 710. "justify" then moves x right by half or all of the element's width, so "right" with
// "justify right" gives 700 + 100 = 800, just past the parent.
TEST(UiElementGeometry, LayoutRectForEveryWordAndSide) {
    struct Case {
        const char* what;
        IniReader::Section keys;
        SDL_Rect parent, expected;
    } cases[] = {
        {"no keys: the parent's corner", {}, {10, 20, 800, 600}, {10, 20, 0, 0}},
        {"numbers", {{"x", "5"}, {"y", " -7"}, {"dx", "100"}, {"dy", "+30"}}, {10, 20, 800, 600}, {15, 13, 100, 30}},
        {"leading number only", {{"x", "12px"}, {"dx", "abc"}}, {0, 0, 800, 600}, {12, 0, 0, 0}},
        {"whole", {{"dx", "whole"}, {"dy", "whole"}}, {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"whole of nothing", {{"dx", "whole"}}, {0, 0, 0, 50}, {0, 0, 0, 0}},
        {"x center truncates", {{"x", "center"}, {"dx", "100"}}, {0, 0, 801, 600}, {350, 0, 100, 0}},
        {"x center odd width", {{"x", "center"}, {"dx", "101"}}, {0, 0, 800, 600}, {350, 0, 101, 0}},
        {"x right", {{"x", "right"}, {"dx", "100"}}, {10, 0, 800, 600}, {710, 0, 100, 0}},
        {"x left", {{"x", "left"}, {"dx", "100"}}, {10, 0, 800, 600}, {10, 0, 100, 0}},
        {"y center", {{"y", "center"}, {"dy", "51"}}, {0, 5, 800, 601}, {0, 280, 0, 51}},
        {"y bottom", {{"y", "bottom"}, {"dy", "40"}}, {0, 5, 800, 600}, {0, 565, 0, 40}},
        {"y top", {{"y", "top"}, {"dy", "40"}}, {0, 5, 800, 600}, {0, 5, 0, 40}},
        {"fitfont keeps 0 high on the bottom edge",
         {{"y", "bottom"}, {"dy", "fitfont"}},
         {0, 0, 800, 600},
         {0, 600, 0, 0}},
        {"justify center", {{"x", "50"}, {"dx", "100"}, {"justify", "center"}}, {10, 0, 800, 600}, {110, 0, 100, 0}},
        {"justify right", {{"x", "50"}, {"dx", "100"}, {"justify", "right"}}, {10, 0, 800, 600}, {160, 0, 100, 0}},
        {"justify left changes nothing",
         {{"x", "50"}, {"dx", "100"}, {"justify", "left"}},
         {10, 0, 800, 600},
         {60, 0, 100, 0}},
        {"justify center odd width", {{"x", "0"}, {"dx", "7"}, {"justify", "center"}}, {0, 0, 800, 600}, {3, 0, 7, 0}},
        {"right and justify right",
         {{"x", "right"}, {"dx", "100"}, {"justify", "right"}},
         {0, 0, 800, 600},
         {800, 0, 100, 0}},
        {"words are exact", {{"x", "Center"}, {"y", "BOTTOM"}, {"dx", "Whole"}}, {0, 0, 800, 600}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = UiElement::layoutRect(c.keys, c.parent);
        // SDL_Rect has no operator==, and vectors also print their numbers when a row fails.
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                  (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << c.what;
    }
    // Keys come lower-cased from the layout text, whatever they were written as.
    auto ini = layout("[Box]\nX = right\nDX = 30\n");
    SDL_Rect r = UiElement::layoutRect(ini->getSection("box"), {0, 0, 100, 100});
    EXPECT_EQ(r.x, 70);
    // A number too large for an int stops at INT_MAX instead of wrapping.
    EXPECT_EQ(UiElement::leadingNumber("99999999999"), INT_MAX);
}

TEST(UiElementBase, DisabledBitAndChildrenByLayer) {
    std::vector<int> drawn;
    int alive = 0;
    {
        Probe parent(1, &drawn, &alive);
        // Disabled twice and enabled once: it is a single bit and not a count, so one call enables
        // it again.
        parent.setDisabled(true);
        parent.setDisabled(true);
        parent.setDisabled(false);
        EXPECT_FALSE(parent.isDisabled());
        parent.state = 0x1800 | UiState::Disabled;
        EXPECT_TRUE(parent.isDisabled());
        parent.setDisabled(false);
        EXPECT_EQ(parent.state, 0x1800); // other bits stay

        // Stored out of order on purpose. Layers 0, 3 and 8 are drawn in rising order, while -1
        // and 9 are left out.
        for (int layer : {9, 3, -1, 0, 8, 3})
            parent.children.push_back(std::make_unique<Probe>(layer, &drawn, &alive));
        parent.children[1]->hidden = true; // the first layer-3 child
        SDL_Rect box{5, 6, 70, 80};
        // The null renderer is fine because Probe::draw() doesn't use it.
        parent.drawChildren(nullptr, box);
        EXPECT_EQ(drawn, (std::vector<int>{0, 3, 8}));
        // Index 5 is the layer-3 child that is not hidden; it was given the box passed to
        // drawChildren() as its parent.
        EXPECT_EQ(static_cast<Probe*>(parent.children[5].get())->lastParent.w, 70);

        drawn.clear();
        // Set on the parent, this stops it from drawing its children at all.
        parent.managedByLayout = true;
        parent.drawChildren(nullptr, box);
        EXPECT_TRUE(drawn.empty());
        // The parent and its six children: hidden or undrawn ones still live.
        EXPECT_EQ(alive, 7);
    }
    EXPECT_EQ(alive, 0); // the children went with their parent
}

} // namespace

} // namespace kx1
