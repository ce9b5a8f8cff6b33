/*
 * Builds a small map with one fenced exhibit and a path beside it, has the areas rebuilt from
 * that, and checks which path tiles are grouped, what they see and how many guests stand on them.
 * A test makes its changes to the map or zoo first and then calls rebuild, since the results are
 * read from the areas that call leaves behind. Areas live on between rebuilds, so a second call
 * may extend them instead of starting over. Guests are counted last, against the tile lists
 * already made.
 */
#include "worldcore/ViewingAreas.h"

#include <gtest/gtest.h>

namespace kx1 {
namespace {

using Tiles = std::vector<ViewingAreas::TilePos>;

// A flat 20 x 20 map with exhibit 1 on x 5..10, y 5..8 behind a habitat fence along its north side, and a
// path along that fence on the tiles (x, 4) of `pathXs`.
struct Fixture {
    // The default path runs along the whole six-tile north side. Tests that need a single area
    // pass a shorter one.
    explicit Fixture(int fenceHeight, std::vector<int> pathXs = {5, 6, 7, 8, 9, 10}) {
        map.makeBlank(20, 20, 0);
        ViewingAreas::Zoo::Exhibit e;
        e.id = 1;
        for (int y = 5; y <= 8; ++y)
            for (int x = 5; x <= 10; ++x)
                e.tiles.push_back({x, y});
        zoo.exhibits.push_back(e);
        ViewingAreas::Zoo::FenceType type;
        type.height = fenceHeight;
        zoo.types.push_back(type);
        // One piece for each north edge of the row y = 5, so the fence stands between the path at
        // y = 4 and the exhibit. The other three sides stay open.
        for (int x = 5; x <= 10; ++x) {
            ViewingAreas::Zoo::Piece p;
            p.type = 0;
            p.x = x;
            p.y = 5;
            p.side = 0;
            zoo.pieces[{1, 5, x}] = p;
        }
        // The lambda holds this, so a Fixture has to stay where it was built: a copy would still
        // search the exhibits of the old object. It reads the tile lists at call time, so tiles a
        // test adds later are found too.
        zoo.exhibitAt = [this](int x, int y) {
            for (const auto& ex : zoo.exhibits)
                for (auto t : ex.tiles)
                    if (t == ViewingAreas::TilePos{x, y})
                        return ex.id;
            return -1;
        };
        zoo.insideZoo = [](int, int) { return true; };
        for (int x : pathXs)
            map.setPath(x, 4, "sampledirt");
        // Filled by hand under key 0, the index of the one fence type that the pieces carry.
        areas.habitatFenceCache[0] = true;
    }
    WorldMap map;
    ViewingAreas::Zoo zoo;
    ViewingAreas areas;
};

// Six path tiles in a row give 4 + 2: x 5..8 form area 0, and the remaining 9 and 10 form area 1.
TEST(ViewingAreas, AStraightPathSplitsIntoRunsOfFour) {
    Fixture f(1);
    f.areas.rebuild(f.map, f.zoo);
    ASSERT_EQ(f.areas.areas.size(), 2u);
    EXPECT_EQ(f.areas.areas[0].tiles, (Tiles{{5, 4}, {6, 4}, {7, 4}, {8, 4}}));
    EXPECT_EQ(f.areas.areas[1].tiles, (Tiles{{9, 4}, {10, 4}}));
    EXPECT_EQ(f.areas.areasOf(1), (std::vector<int>{0, 1}));
    // Each path tile looks south at the exhibit; the slot outside 0..7 and a tile without areas answer -1.
    EXPECT_EQ(f.areas.areaAt(5, 4, 4), 0);
    EXPECT_EQ(f.areas.areaAt(10, 4, 4), 1);
    EXPECT_EQ(f.areas.areaAt(5, 4, 8), -1);
    EXPECT_EQ(f.areas.areaAt(0, 0, 0), -1);
    // Slot 0 is a valid direction, but no exhibit lies north of the path, so the tile has an area
    // to the south only.
    EXPECT_EQ(f.areas.areaAt(5, 4, 0), -1);
    // A low fence hides nothing.
    EXPECT_EQ(f.areas.areas[0].visible.size(), f.zoo.exhibits[0].tiles.size());
}

// An opaque fence hides the exhibit from height 2 on, while a see-through one of height 5 does
// not. For a tank wall the water decides: the last two rows differ only in purity, 0.5 blocking
// the view and 1.5 letting it through.
TEST(ViewingAreas, FenceHeightsThatBlockTheView) {
    struct Case {
        int height;
        bool seeThrough, tankWall;
        float purity;
        bool blocks;
    } cases[] = {{1, false, false, 100, false},
                 {2, false, false, 100, true},
                 {5, true, false, 0.5f, false},
                 {5, true, true, 0.5f, true},
                 {5, true, true, 1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Fixture f(c.height);
        f.zoo.types[0].seeThrough = c.seeThrough;
        f.zoo.types[0].tankWall = c.tankWall;
        // Wall and exhibit become a tank together, so the table says nothing about a tank wall
        // around a dry exhibit. The third row also has purity 0.5, which has no effect without a
        // tank.
        f.zoo.exhibits[0].tank = c.tankWall;
        f.zoo.exhibits[0].purity = c.purity;
        f.areas.rebuild(f.map, f.zoo);
        ASSERT_EQ(f.areas.areas.size(), 2u);
        EXPECT_EQ(f.areas.areas[0].visible.empty(), c.blocks);
        EXPECT_EQ(f.areas.fenceBlocks(5, 5, 0, 0), c.blocks);
    }
}

TEST(ViewingAreas, SightReachesTenTiles) {
    // One path tile at (5, 4) keeps a single viewpoint, so each distance below is measured from it
    // alone.
    Fixture f(1, {5});
    f.zoo.exhibits[0].tiles.push_back({16, 4});  // dx 11
    f.zoo.exhibits[0].tiles.push_back({11, 12}); // dx 6, dy 8: exactly 10
    f.areas.rebuild(f.map, f.zoo);
    ASSERT_EQ(f.areas.areas.size(), 1u);
    const Tiles& seen = f.areas.areas[0].visible;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), ViewingAreas::TilePos{16, 4}), 0);
    // 6 * 6 + 8 * 8 = 100, the square of 10, so the limit itself still counts as seen.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), ViewingAreas::TilePos{11, 12}), 1);
}

TEST(ViewingAreas, AddedPathsUpdateRemovedPathsRebuild) {
    Fixture f(1, {5, 6});
    f.areas.rebuild(f.map, f.zoo);
    ASSERT_EQ(f.areas.areas.size(), 1u);
    f.areas.areas[0].guests = 42; // a full rebuild would drop this
    f.map.setPath(7, 4, "sampledirt");
    // The run has only three tiles with the new one, below the limit of four, so it joins the
    // existing area.
    f.areas.rebuild(f.map, f.zoo);
    ASSERT_EQ(f.areas.areas.size(), 1u);
    EXPECT_EQ(f.areas.areas[0].tiles, (Tiles{{5, 4}, {6, 4}, {7, 4}}));
    EXPECT_EQ(f.areas.areas[0].guests, 42);
    // An empty name takes the path away. The area then has to be made anew, which also resets its
    // guest count to 0.
    f.map.setPath(5, 4, "");
    f.areas.rebuild(f.map, f.zoo);
    ASSERT_EQ(f.areas.areas.size(), 1u);
    EXPECT_EQ(f.areas.areas[0].tiles, (Tiles{{6, 4}, {7, 4}}));
    EXPECT_EQ(f.areas.areas[0].guests, 0);
}

TEST(ViewingAreas, GuestsOnTheirTilesAreCounted) {
    Fixture f(1);
    f.areas.rebuild(f.map, f.zoo);
    std::vector<ViewingAreas::Zoo::Guest> guests(4);
    guests[0] = {5.5f, 4.5f, false, -1};
    // Positions fall to the tile below them: (6.2, 4.9) stands on (6, 4), which belongs to area 0
    // like (5, 4).
    guests[1] = {6.2f, 4.9f, false, -1};
    guests[2] = {6.5f, 4.5f, false, 3}; // inside a building
    guests[3] = {9.5f, 4.5f, true, -1}; // hidden
    f.areas.countGuests(guests);
    EXPECT_EQ(f.areas.areas[0].guests, 2);
    EXPECT_EQ(f.areas.areas[1].guests, 0);
    f.areas.clear();
    EXPECT_FALSE(f.areas.built);
    EXPECT_TRUE(f.areas.areas.empty());
    // The fence cache outlives clear(), unlike the areas and the built flag.
    EXPECT_TRUE(f.areas.habitatFenceCache.count(0));
}

} // namespace
} // namespace kx1
