#include "ui/UiListBox.h"

#include "ArtFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "UiFixture.h"
#include "foundation/ScopedHook.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// A list at (10, 20) of the section's size, drawn once so that it knows where it is.
struct List {
    std::unique_ptr<IniReader> ini;
    std::unique_ptr<UiListBox> list;
    List(Ui& ui, const LytWriter::Keys& keys = {}) {
        LytWriter::Keys all = keys;
        for (const char* k : {"id", "x", "y"})
            if (std::none_of(keys.begin(), keys.end(), [k](const auto& kv) { return kv.first == k; }))
                all.emplace_back(k, std::string(k) == "id" ? "42" : std::string(k) == "x" ? "10" : "20");
        ini = layout(LytWriter().element("list", "UIListBox", all).text());
        list = std::make_unique<UiListBox>(ini.get(), &ui.resources, "list");
        draw(ui);
    }
    void draw(Ui& ui) { list->draw(ui.renderer(), &screen); }
    void fill(int n) {
        for (int i = 0; i < n; ++i)
            list->addItem("Row " + std::to_string(i), "key" + std::to_string(i));
    }
    // A point inside the shown row (0 is the first shown).
    int rowY(int shown) const { return 20 + list->border + shown * list->rowHeight + list->rowHeight / 2; }
    int click(int shown) { return list->input({press(30, rowY(shown))}); }
};

TEST(UiListBoxRows, FixedRowsFollowTheFontAndTheHeight) {
    Ui ui;
    testkit::LogCapture log;
    List l(ui);
    int line = ui.fonts().lineHeight(14002, 0);
    EXPECT_EQ(l.list->rowHeight, std::max(line + 1, 8));
    EXPECT_EQ(l.list->visibleRows(), (200 - 4) / l.list->rowHeight);
    EXPECT_TRUE(log.contains(
        "Created UiListBox: list (id=42, 100x200, visible=" + std::to_string(l.list->visibleRows()) + " items)"));
    EXPECT_EQ(l.list->maxScroll(), 0);
    l.fill(20);
    EXPECT_EQ(l.list->maxScroll(), 20 - l.list->visibleRows());
    l.list->setScrollPosition(100);
    EXPECT_EQ(l.list->scrollPosition(), l.list->maxScroll());

    // Positions are numbers only: a centred x reads as 0.
    List centred(ui, {{"x", "center"}});
    EXPECT_EQ(centred.list->scrollRect().x, 0);

    // A colour stops at the first value that is no number and keeps its alpha; fewer than three values
    // change nothing.
    List coloured(ui, {{"forecolor", "1"},
                       {"forecolor", "x"},
                       {"forecolor", "3"},
                       {"backcolor", "9"},
                       {"backcolor", "8"},
                       {"highlightcolor", "4"},
                       {"highlightcolor", "5"},
                       {"highlightcolor", "6"}});
    EXPECT_EQ(coloured.list->foreColor, packColour(1, 205, 183));
    EXPECT_EQ(coloured.list->backColor, packColour(121, 104, 50));
    EXPECT_EQ(coloured.list->highlightColor, packColour(4, 5, 6));
    EXPECT_EQ(coloured.list->selectBackColor, coloured.list->backColor);
}

TEST(UiListBoxInput, ClicksSelectAndGreyedRowsPassThem) {
    Ui ui;
    List l(ui);
    l.fill(20);
    l.list->clickAction = 100;
    std::vector<int> chosen, hooked;
    l.list->onSelect = [&](int row) { chosen.push_back(row); };
    ScopedHook selectHook(UiListBox::selectHook, [&](int listId) { hooked.push_back(listId); });

    EXPECT_EQ(l.click(1), 100);
    EXPECT_EQ(l.list->selected(), 1);
    EXPECT_EQ(l.list->selectedKey(), "key1");
    EXPECT_EQ(l.list->selectedText(), "Row 1");
    EXPECT_EQ(l.click(1), 0); // no change of selection, but the owner hears of it again
    EXPECT_EQ(chosen, (std::vector<int>{1, 1}));

    l.list->rows[3].greyed = true;
    EXPECT_EQ(l.click(3), 0);
    EXPECT_EQ(l.list->selected(), 1);
    EXPECT_EQ(hooked, (std::vector<int>{42, 42}));

    // The top margin belongs to the first shown row; below the last shown row comes the next one.
    l.list->setScrollPosition(2);
    EXPECT_EQ(l.list->input({press(30, 21)}), 100);
    EXPECT_EQ(l.list->selected(), 2);
    int below = 20 + l.list->border + l.list->visibleRows() * l.list->rowHeight + 1;
    ASSERT_LE(below, 20 + 200);
    l.list->input({press(30, below)});
    EXPECT_EQ(l.list->selected(), 2 + l.list->visibleRows());
    EXPECT_EQ(l.list->input({press(200, 50)}), 0); // beside the list

    l.list->setDisabled(true);
    EXPECT_EQ(l.click(0), 0);
    EXPECT_EQ(l.list->selected(), 2 + l.list->visibleRows());

    l.list->clear();
    EXPECT_EQ(l.list->selected(), -1);
    EXPECT_EQ(l.list->selectedKey(), "");
    l.list->setDisabled(false);
    EXPECT_EQ(l.click(0), 0);
}

TEST(UiListBoxInput, DoubleClicksWithinHalfASecondOnOneRow) {
    Ui ui;
    List l(ui);
    l.fill(5);
    l.list->doubleClickAction = 50008;
    EXPECT_EQ(l.click(1), 0);
    FakeDevice::now += 400;
    EXPECT_EQ(l.click(1), 50008);
    EXPECT_EQ(l.click(1), 0); // a third click at once starts a new pair
    FakeDevice::now += 501;
    EXPECT_EQ(l.click(1), 0); // too late for a pair
    FakeDevice::now += 100;
    EXPECT_EQ(l.click(2), 0); // another row
    EXPECT_EQ(l.click(1), 0);
}

TEST(UiListBoxInput, TheWheelScrollsInsideTheList) {
    Ui ui;
    List l(ui);
    Input up = mouse(InputKind::WheelUp, 30, 60), down = mouse(InputKind::WheelDown, 30, 60);
    l.list->input({down, down});
    EXPECT_EQ(l.list->scrollPosition(), 0); // nothing to scroll

    l.fill(l.list->visibleRows() + 2);
    l.list->input({down, down, down});
    EXPECT_EQ(l.list->scrollPosition(), 2);
    l.list->input({mouse(InputKind::WheelUp, 300, 60)});
    EXPECT_EQ(l.list->scrollPosition(), 2);
    l.list->input({up, up, up});
    EXPECT_EQ(l.list->scrollPosition(), 0);
}

TEST(UiListBoxInput, CheckBoxesFlipTheirTicks) {
    Ui ui;
    FakeArt art;
    art.animation("ui/sharedui/checkbx/checkbx", 12, 12, {UiArt::ViewNormal, UiArt::ViewSelected});
    List l(ui, {{"toggleselect", "1"}, {"miniconwidth", "20"}});
    l.list->clickAction = 7;
    bool called = false;
    l.list->onSelect = [&](int) { called = true; };
    l.fill(3);
    EXPECT_TRUE(l.list->rows[0].ticked);
    l.draw(ui);
    // Each row is its lines' height plus 2.
    int row = ui.fonts().lineHeight(14002, 0) + 2;
    EXPECT_EQ(l.list->input({press(30, 20 + 2 + row + 1)}), 7);
    EXPECT_FALSE(l.list->rows[1].ticked);
    EXPECT_EQ(l.list->input({press(30, 20 + 2 + row + 1)}), 7);
    EXPECT_TRUE(l.list->rows[1].ticked);
    EXPECT_EQ(l.list->selected(), -1);
    EXPECT_FALSE(called);

    l.list->rows[2].ticked = false;
    art.draws.clear();
    l.draw(ui);
    ASSERT_EQ(art.draws.size(), 3u);
    EXPECT_EQ(art.draws[0].view, UiArt::ViewSelected);
    EXPECT_EQ(art.draws[2].view, UiArt::ViewNormal);
    EXPECT_EQ(art.draws[1].rect.x, 10 + (20 - 12) / 2);
    EXPECT_EQ(art.draws[1].rect.y, 20 + 2 + row + (row - 12) / 2);
}

TEST(UiListBoxRows, RichRowsTakeTheHeightOfTheirLines) {
    Ui ui;
    List l(ui, {{"dy", "100"}, {"dx", "120"}, {"spacing", "4"}});
    l.list->richRows = true;
    l.list->addItem("one");
    l.list->addItem("a longer text that needs several lines in this narrow list");
    l.list->addItem("two");
    l.list->addItem("three");
    l.draw(ui);
    int line = l.list->textHeight;
    EXPECT_EQ(l.list->rows[0].lines, (std::vector<std::string>{"one"}));
    size_t n = l.list->rows[1].lines.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(l.list->rowHeightOf(l.list->rows[1]), static_cast<int>(n) * line + 4);
    // The row at a point counts the heights; the last rows that fit give the largest scroll.
    EXPECT_EQ(l.list->rowAt(30, 20 + 2 + line + 4 + 1), 1);
    // 96 pixels of room: the first two rows fit from the top, the last two from the bottom.
    int shortRow = line + 4, longRow = static_cast<int>(n) * line + 4;
    ASSERT_TRUE(shortRow + longRow <= 96 && 2 * shortRow + longRow > 96);
    EXPECT_EQ(l.list->rowsFrom(0), 2);
    EXPECT_EQ(l.list->visibleRows(), 2);
    EXPECT_EQ(l.list->maxScroll(), 2);
}

TEST(UiListBoxRows, StringItemsAndColumns) {
    Ui ui(400, 300);
    ui.strings[5001] = "Grey Heron";
    List l(ui, {{"dx", "300"}, {"column", "0"}, {"column", "10"}, {"column", "150"}, {"column", "220"}});
    l.list->addStringItem(5001, "heron");
    l.list->addStringItem(31337);
    EXPECT_EQ(l.list->rows[0].text, "Grey Heron");
    EXPECT_EQ(l.list->rows[1].text, "String #31337");

    l.list->clear();
    l.list->addColumnsItem({"I", "I", "I"}, {packColour(0, 0, 0, 0), packColour(255, 0, 0)});
    ui.canvas.clear();
    l.draw(ui);
    std::vector<uint32_t> p = ui.canvas.pixels();
    std::vector<int> lit;
    for (int x = 0; x < 400; ++x)
        for (int y = 20; y < 20 + l.list->rowHeight + 2; ++y)
            if (p[y * 400 + x] & 0xFFFFFF) {
                lit.push_back(x);
                break;
            }
    ASSERT_FALSE(lit.empty());
    // Text 0 starts just right of column 1; text 1 ends just before column 3, text 2 before the right edge.
    EXPECT_NEAR(lit.front(), 10 + 11, 2);
    auto endsBefore = [&](int edge) {
        int last = -1;
        for (int x : lit)
            if (x < edge)
                last = x;
        return last;
    };
    EXPECT_NEAR(endsBefore(10 + 220), 10 + 219 - 1, 2);
    EXPECT_NEAR(lit.back(), 10 + 300 - 2, 2);
    // Text 1 has its own colour; text 0 keeps the row's.
    bool red = false;
    for (int y = 20; y < 20 + l.list->rowHeight + 2; ++y)
        for (int x = 10 + 150; x < 10 + 220; ++x)
            red = red || (uitest::red(p[y * 400 + x]) > 200 && uitest::green(p[y * 400 + x]) < 50);
    EXPECT_TRUE(red);
}

// The columns of the canvas that the row's texts light.
std::vector<bool> litColumns(Ui& ui, int top, int bottom) {
    std::vector<uint32_t> p = ui.canvas.pixels();
    std::vector<bool> out(400, false);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 400; ++x)
            if (p[y * 400 + x] & 0xFFFFFF)
                out[x] = true;
    return out;
}

// The first and last canvas rows that anything lights.
std::pair<int, int> litRows(Ui& ui) {
    std::vector<uint32_t> p = ui.canvas.pixels();
    int first = -1, last = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (p[y * 400 + x] & 0xFFFFFF) {
                first = first < 0 ? y : first;
                last = y;
            }
    return {first, last};
}

TEST(UiListBoxDrawing, LongTextsSplitOrShorten) {
    Ui ui;
    List l(ui, {{"dx", "60"}, {"dy", "100"}});
    int rowTop = 20 + 2, rowH = l.list->rowHeight;
    int oneLine = 0, w = 0;
    SDL_Texture* t = ui.fonts().renderText(ui.renderer(), 14002, "Wide Wide", 0xffffffff, 0, true);
    ui.fonts().textSize(t, &w, &oneLine);
    ASSERT_GT(w, 60 - 2); // wider than the room beside the icon column

    // With a blank: two lines, one under the other, around the row's middle, when the row is tall enough for
    // both (an icon column makes it so); otherwise the text is shortened.
    List tall(ui, {{"dx", "90"}, {"miniconwidth", "30"}, {"miniconheight", "40"}});
    ASSERT_EQ(tall.list->rowHeight, 40);
    tall.list->addItem("Wide Wide");
    ui.canvas.clear();
    tall.draw(ui);
    auto [first, last] = litRows(ui);
    EXPECT_GT(last - first, oneLine);
    EXPECT_NEAR((first + last) / 2, rowTop + 20, 3);
    l.list->addItem("Wide Wide");
    ui.canvas.clear();
    l.draw(ui);
    auto [sFirst, sLast] = litRows(ui);
    EXPECT_LE(sLast - sFirst, oneLine);

    // A centred list never splits: the text is shortened to one line.
    List centred(ui, {{"dx", "60"}, {"justify", "center"}});
    centred.list->addItem("Wide Wide");
    ui.canvas.clear();
    centred.draw(ui);
    auto [cFirst, cLast] = litRows(ui);
    EXPECT_LE(cLast - cFirst, oneLine);

    // Without a blank: cut with "..." to the room left of the list's edge.
    l.list->clear();
    l.list->addItem("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ui.canvas.clear();
    l.draw(ui);
    std::vector<bool> cols = litColumns(ui, rowTop, rowTop + rowH);
    int right = -1;
    for (int x = 0; x < 400; ++x)
        if (cols[x])
            right = x;
    EXPECT_GT(right, 10 + 30);
    EXPECT_LE(right, 10 + 58);

    // A greyed row is drawn grey.
    l.list->rows[0].greyed = true;
    ui.canvas.clear();
    l.draw(ui);
    std::vector<uint32_t> p = ui.canvas.pixels();
    int brightest = 0;
    for (int y = rowTop; y < rowTop + rowH; ++y)
        for (int x = 0; x < 400; ++x)
            brightest = std::max(brightest, green(p[y * 400 + x]));
    EXPECT_EQ(brightest, 128);
}

} // namespace

} // namespace kx1
