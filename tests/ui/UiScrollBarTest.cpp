#include "ui/UiScrollBar.h"

#include "ArtFixture.h"
#include "LytWriter.h"
#include "UiFixture.h"
#include "ui/UiScrollable.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// Rows to scroll, at a rectangle of its own.
struct Rows : UiScrollable {
    int position = 0, most = 8, shown = 12;
    SDL_Rect area{50, 10, 100, 100};
    int scrollPosition() override { return position; }
    int maxScroll() override { return most; }
    int visibleRows() override { return shown; }
    void setScrollPosition(int row) override { position = std::clamp(row, 0, most); }
    SDL_Rect scrollRect() override { return area; }
};

struct Bar {
    std::unique_ptr<IniReader> ini;
    std::unique_ptr<UiScrollBar> bar;
    Bar(Ui& ui, const LytWriter::Keys& keys) {
        ini = layout(LytWriter().element("bar", "UIScrollBar", keys).text());
        bar = std::make_unique<UiScrollBar>(ini.get(), &ui.resources, "bar");
    }
};

TEST(UiScrollBarLinked, ThumbFollowsThePositionAndADragRoundsToTheNearestRow) {
    Ui ui;
    FakeArt art;
    art.animation("thumb", 10, 20);
    Bar b(ui, {{"thumb", "thumb"}});
    Rows rows;
    b.bar->target = &rows;
    rows.position = 4;
    b.bar->draw(ui.renderer(), &screen);
    // No arrows: the track takes the whole height; the bar is 12 wide, at the scrolled area's right edge.
    EXPECT_EQ(b.bar->trackRect.x, 150);
    EXPECT_EQ(b.bar->trackRect.w, 12);
    EXPECT_EQ(b.bar->trackRect.h, 100);
    EXPECT_EQ(b.bar->upRect.h, 0);
    EXPECT_EQ(b.bar->thumbRect.y - b.bar->trackRect.y, 40);
    ASSERT_EQ(art.draws.size(), 1u);
    EXPECT_EQ(art.draws[0].rect.h, 20);

    // Grabbed 5 into the thumb and moved so that the thumb's top is 60 below the track's: (8 * 60 + 40) / 80.
    FakeDevice::buttons = SDL_BUTTON_LMASK;
    b.bar->input({press(155, 10 + 40 + 5)});
    EXPECT_TRUE(b.bar->dragging);
    b.bar->input({motion(155, 10 + 60 + 5)});
    EXPECT_EQ(rows.position, 6);
    b.bar->input({motion(155, 10 + 500)});
    EXPECT_EQ(rows.position, 8);
    FakeDevice::buttons = 0;
    b.bar->input({motion(155, 10 + 5)});
    EXPECT_FALSE(b.bar->dragging);
    EXPECT_EQ(rows.position, 8);
}

TEST(UiScrollBarLinked, ArrowsPagesAndTheWheel) {
    Ui ui;
    FakeArt art;
    art.animation("up", 16, 10);
    art.animation("down", 16, 10);
    Bar b(ui, {{"uparrow", "up"}, {"downarrow", "down"}});
    Rows rows;
    rows.most = 30;
    b.bar->target = &rows;
    b.bar->draw(ui.renderer(), &screen);
    EXPECT_EQ(b.bar->trackRect.w, 16);
    EXPECT_EQ(b.bar->downRect.y, 10 + 100 - 10);

    b.bar->input({press(152, 105)}); // the down arrow
    EXPECT_EQ(rows.position, 1);
    b.bar->input({press(152, 12)}); // the up arrow
    EXPECT_EQ(rows.position, 0);
    b.bar->input({press(152, 80)}); // the track below the thumb: a page of 12 - 1 rows
    EXPECT_EQ(rows.position, 11);
    b.bar->draw(ui.renderer(), &screen);
    b.bar->input({press(152, 21)}); // above the thumb
    EXPECT_EQ(rows.position, 0);
    b.bar->input({mouse(InputKind::WheelDown, 160, 50), mouse(InputKind::WheelDown, 40, 50)});
    EXPECT_EQ(rows.position, 1);
    b.bar->input({motion(152, 105)});
    EXPECT_TRUE(b.bar->hoverDown);
    art.draws.clear();
    b.bar->draw(ui.renderer(), &screen);
    EXPECT_EQ(art.draws.back().view, UiArt::ViewHighlight);

    // Nothing to scroll: neither drawn nor taking input.
    rows.most = 0;
    art.draws.clear();
    b.bar->draw(ui.renderer(), &screen);
    EXPECT_TRUE(art.draws.empty());
    rows.position = 0;
    b.bar->input({press(152, 105)});
    EXPECT_EQ(rows.position, 0);
}

TEST(UiScrollBarSlider, PressAndDragSetTheValue) {
    Ui ui;
    Bar b(ui, {{"x", "50"}, {"y", "200"}, {"dx", "200"}, {"dy", "16"}});
    std::vector<int> changes;
    b.bar->onChange = [&](int v) { changes.push_back(v); };
    b.bar->draw(ui.renderer(), &screen);
    EXPECT_EQ(b.bar->thumbRect.w, 12);
    EXPECT_EQ(b.bar->thumbRect.h, 16);

    // A press on the track (not the thumb) grabs the thumb's middle: (100 - 6) * 100 / 188.
    b.bar->input({press(150, 205)});
    EXPECT_EQ(b.bar->value, 50);
    b.bar->input({motion(150, 260)}); // no change of value
    b.bar->draw(ui.renderer(), &screen);
    b.bar->input({motion(1000, 205)});
    EXPECT_EQ(b.bar->value, 100);
    b.bar->input({mouse(InputKind::LeftUp, 1000, 205), motion(50, 205)});
    EXPECT_EQ(changes, (std::vector<int>{50, 100}));

    b.bar->setValue(150);
    EXPECT_EQ(b.bar->value, 100);
    b.bar->setValue(-5);
    EXPECT_EQ(b.bar->value, 0);
    EXPECT_EQ(changes.size(), 2u);

    // Without a width the slider is neither drawn nor pressed.
    Bar none(ui, {{"x", "50"}, {"y", "200"}});
    none.bar->draw(ui.renderer(), &screen);
    none.bar->input({press(50, 200)});
    EXPECT_FALSE(none.bar->dragging);
    EXPECT_EQ(none.bar->bounds().w, 0);
}

} // namespace

} // namespace kx1
