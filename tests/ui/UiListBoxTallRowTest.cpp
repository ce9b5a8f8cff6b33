#include "LytWriter.h"
#include "UiFixture.h"
#include "ui/UiListBox.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

// Rows of the given heights in a rich list with `space` pixels inside its border.
std::unique_ptr<UiListBox> listOfHeights(Ui& ui, std::unique_ptr<IniReader>& ini, int space,
                                         const std::vector<int>& lineCounts) {
    ini = layout(LytWriter().element("list", "UIListBox", {{"id", "42"}, {"dx", "120"}, {"dy", "100"}}).text());
    auto list = std::make_unique<UiListBox>(ini.get(), &ui.resources, "list");
    list->richRows = true;
    list->spacing = 0;
    list->textHeight = 14;
    list->dy = space + 2 * list->border;
    for (int lines : lineCounts) {
        UiListBox::Row row;
        row.lines.assign(static_cast<size_t>(lines), "x");
        list->rows.push_back(row);
    }
    return list;
}

TEST(UiListBoxTallRow, ALastRowTallerThanTheListIsShownAlone) {
    Ui ui;
    std::unique_ptr<IniReader> ini;
    // Heights 14, 14 and 196: the last row alone does not fit into 96 pixels.
    auto list = listOfHeights(ui, ini, 96, {1, 1, 14});
    ASSERT_EQ(list->rowHeightOf(list->rows[2]), 196);
    EXPECT_EQ(list->maxScroll(), 2);
    list->setScrollPosition(10);
    EXPECT_EQ(list->scrollPosition(), 2);
    EXPECT_EQ(list->visibleRows(), 1);

    // Rows that fit keep their answer: the last two rows fill the list from the bottom.
    auto fits = listOfHeights(ui, ini, 96, {1, 1, 1, 5});
    EXPECT_EQ(fits->maxScroll(), 2);
    // A single row taller than the list: nothing to scroll.
    auto one = listOfHeights(ui, ini, 96, {20});
    EXPECT_EQ(one->maxScroll(), 0);
}

} // namespace

} // namespace kx1
