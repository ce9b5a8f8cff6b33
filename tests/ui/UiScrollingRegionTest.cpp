/*
 * Checks a scrolling grid of picture cells: how many cells fit its box and where they lie, how it
 * scrolls by rows, which cell a press chooses, and when pictures are loaded, drawn and deleted.
 * Each test builds the region from a layout text, may give it items, and then reads its state or
 * sends it input. The drawing test also sets up a small game folder, because a picture is
 * requested only if its animation resource exists.
 */
#include "ui/UiScrollingRegion.h"

#include "../foundation/ResourceFixtures.h"
#include "ArtFixture.h"
#include "LytWriter.h"
#include "TestFiles.h"
#include "UiFixture.h"
#include "ZipWriter.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using namespace uitest;
using testkit::LytWriter;

struct Region {
    std::unique_ptr<IniReader> ini;
    std::unique_ptr<UiScrollingRegion> region;
    // Spacing is written as "x;y" and becomes two keys of the same name, horizontal gap first;
    // without a semicolon a single key is written. The region gets a raw pointer to the ini, which
    // is declared before it and so outlives it.
    Region(Ui& ui, int dx, int dy, const std::string& spacing, ResourceManager* resources = nullptr) {
        LytWriter::Keys keys = LytWriter::box(10, 20, dx, dy);
        std::string::size_type semi = spacing.find(';');
        keys.emplace_back("spacing", spacing.substr(0, semi));
        if (semi != std::string::npos)
            keys.emplace_back("spacing", spacing.substr(semi + 1));
        ini = layout(LytWriter().element("grid", "UIScrollingRegion", keys).text());
        region = std::make_unique<UiScrollingRegion>(ini.get(), resources ? resources : &ui.resources, "grid");
        // Draws once up front so that tests can ask for cell rectangles and send input straight
        // away.
        region->draw(ui.renderer(), &screen);
    }
    void items(int n) {
        std::vector<UiScrollingRegion::Item> list;
        for (int i = 0; i < n; ++i)
            list.push_back({"items/i" + std::to_string(i), std::to_string(i)});
        region->setItems(list);
    }
};

TEST(UiScrollingRegionGrid, WholeCellsAreCentredInTheBox) {
    Ui ui;
    Region r(ui, 200, 80, "4;6");
    EXPECT_EQ(r.region->spacingX, 4);
    EXPECT_EQ(r.region->spacingY, 6);
    // The last cell needs no gap after it, so one gap is added to the box before dividing: 204 /
    // 52 gives 3 columns and 86 / 42 gives 2 rows.
    EXPECT_EQ(r.region->columns(), (200 + 4) / (48 + 4));
    EXPECT_EQ(r.region->rows(), (80 + 6) / (36 + 6));
    SDL_Rect first = r.region->cellRect(0), fourth = r.region->cellRect(3);
    EXPECT_EQ(first.x, 10 + (200 - 8 - 144) / 2);
    EXPECT_EQ(first.y, 20 + (80 - 6 - 72) / 2);
    EXPECT_EQ(fourth.x, first.x);
    EXPECT_EQ(fourth.y, first.y + 36 + 6);
    // The scroll rectangle covers the rows of cells, not the box: 2 * 36 + 6 = 78 high, which
    // leaves 1 pixel above and below.
    SDL_Rect band = r.region->scrollRect();
    EXPECT_EQ(band.y, 20 + 1);
    EXPECT_EQ(band.h, 78);

    // Narrower than one cell: still one column and one row, overflowing to both sides.
    Region narrow(ui, 30, 20, "0");
    EXPECT_EQ(narrow.region->columns(), 1);
    EXPECT_EQ(narrow.region->rows(), 1);
    EXPECT_EQ(narrow.region->cellRect(0).x, 10 - 9);
}

TEST(UiScrollingRegionGrid, ScrollsByRowsWithinItsItems) {
    Ui ui;
    Region r(ui, 156, 72, "0"); // 3 columns, 2 rows
    r.items(10);
    // Ten items in 3 columns make 4 rows, the last one partly filled; with 2 rows shown, 2 are
    // left to scroll.
    EXPECT_EQ(r.region->maxScroll(), 2);
    r.region->setScrollPosition(5);
    EXPECT_EQ(r.region->scrollPosition(), 2);
    r.region->setScrollPosition(-1);
    EXPECT_EQ(r.region->scrollPosition(), 0);
    r.region->input({mouse(InputKind::WheelUp, 50, 50)});
    EXPECT_EQ(r.region->scrollPosition(), 0);
    // The second event lies right of the box, which ends at x = 166, so only one row is scrolled.
    r.region->input({mouse(InputKind::WheelDown, 50, 50), mouse(InputKind::WheelDown, 300, 50)});
    EXPECT_EQ(r.region->scrollPosition(), 1);
    // Cell indices count from the start of the list, not from the first shown row: item 3 opens
    // the second row, which is now at the top.
    EXPECT_EQ(r.region->cellRect(3).y, 20);
}

TEST(UiScrollingRegionInput, PressesChooseCellsAndGapsNothing) {
    Ui ui;
    Region r(ui, 200, 80, "4;6");
    r.items(5);
    std::vector<int> chosen;
    r.region->onSelect = [&](int i) { chosen.push_back(i); };
    SDL_Rect second = r.region->cellRect(1);
    r.region->input({press(second.x + 5, second.y + 5)});
    EXPECT_EQ(r.region->selected, 1);
    EXPECT_EQ(r.region->hovered, 1);
    // A press in a gap clears the hover and does not call onSelect.
    r.region->input({press(second.x - 2, second.y + 5)}); // the gap left of it
    EXPECT_EQ(r.region->hovered, -1);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    // An index past the last item clears the selection instead of being clamped to it.
    r.region->select(9);
    EXPECT_EQ(r.region->selected, -1);
}

TEST(UiScrollingRegionDraw, PicturesLoadOnceAndTheFrameShowsTheState) {
    Ui ui;
    FakeArt art;
    art.animation("items/i0", 20, 10);
    art.animation("frame", 50, 40, {UiArt::ViewNormal, UiArt::ViewSelected, UiArt::ViewHighlight});
    // A game folder whose one archive holds the description of i0's animation. Its path is given whole:
    // archives are indexed once per process by the path they are found under.
    testkit::TempDir dir, user;
    std::filesystem::path game = dir / "game";
    ASSERT_TRUE(testkit::writeZip(game / "ui.kxd", {{"items/i0.ani", "x"}}));
    ASSERT_TRUE(testkit::writeZip(game / "animals.kxd", {{"animals/readme.txt", "x"}}));
    testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
    testkit::ScopedCwd cwd(game);
    ASSERT_TRUE(Paths::init());
    testkit::SwitchedOnMods mods(user / "mods.cfg", game / "mods", {});
    testkit::LoadedResources loaded(game / "zoo.ini");
    Region r(ui, 200, 80, "0", &loaded.resources);
    r.region->setTemplate("frame", false);
    // The cell takes its size from the frame, replacing the default width of 48.
    EXPECT_EQ(r.region->cellWidth, 50);
    r.items(2);
    r.region->select(1);
    r.region->draw(ui.renderer(), &screen);
    // The second draw shows that the picture is kept: items/i0 must still have been loaded just
    // once.
    r.region->draw(ui.renderer(), &screen);
    // i1 has no animation resource: it is never asked for, and its frame is drawn alone.
    EXPECT_EQ(std::count(art.loaded.begin(), art.loaded.end(), "items/i0"), 1);
    EXPECT_EQ(std::count(art.loaded.begin(), art.loaded.end(), "items/i1"), 0);
    ASSERT_GE(art.draws.size(), 3u);
    EXPECT_EQ(art.draws[0].name, "frame"); // frame first without icon-first
    EXPECT_EQ(art.draws[1].name, "items/i0");
    SDL_Rect cell = r.region->cellRect(0);
    // The picture is centred in its cell: (50 - 20) / 2 = 15.
    EXPECT_EQ(art.draws[1].rect.x, cell.x + 15);
    // With no picture for item 1, the third draw is already its frame, in the selected view.
    EXPECT_EQ(art.draws[2].view, UiArt::ViewSelected);

    // Changing the icon and emptying the list together delete items/i0 exactly once; items/other
    // was never drawn, so it leaves nothing to delete.
    r.region->setItemIcon(0, "items/other");
    r.region->setItems({});
    EXPECT_EQ(art.deleted, (std::vector<std::string>{"items/i0"}));
}

} // namespace

} // namespace kx1
