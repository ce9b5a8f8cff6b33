// The console's world commands on a blank zoo with exhibits made in code.

#include "shell/ConsoleWorld.h"

#include "shell/DevConsole.h"
#include "shell/ShellState.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

// Runs the world commands on a 16 by 16 map and checks both the reply and what changed in fences,
// piles and map. SetUp fills the fence data by hand: three types and three exhibits, of which the
// second is a tank. Exhibits are numbered in the order they are added, and those are the numbers
// typed in the commands. Steps within a test build on each other, so a later reply often shows
// what earlier commands left behind.
struct ConsoleWorld : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(world.loadBlank(16, 16));
        Fences& f = world.fences;
        f.width = f.height = 16;
        // One cell a tile, 16 times 16, all marked as inside the zoo wall; the "fences" reply
        // counts these 256.
        f.insideGrid.assign(256, 1);
        f.reservedGrid.assign(256, 0);
        FenceType wood;
        wood.name = "wood";
        wood.displayName = "Wooden Fence";
        wood.life = 10;
        wood.decayedLife = 4;
        // The wall and the glass are copies of the wood with the same life values, so when wear
        // passes them by it is because of their flags.
        FenceType wall = wood;
        wall.name = "zoowall";
        wall.displayName = "Zoo Wall";
        wall.zooWall = true;
        FenceType glass = wood;
        glass.name = "glass";
        glass.displayName = "Tank Wall";
        glass.tankWall = true;
        // The place in this list is the type number given to piece(): 0 wood, 1 zoo wall, 2 glass.
        f.types = {wood, wall, glass};
        exhibit("Lions", 1, 1, 3, 3, false);
        exhibit("Tank 12", 6, 6, 8, 7, true);
        exhibit("Bears", 10, 10, 11, 11, false);
        gameWorld = &world;
    }
    void TearDown() override { gameWorld = nullptr; }

    // Both corners are included, so the tank from 6,6 to 8,7 has 3 times 2 tiles. The id is the
    // list's size plus one, which keeps it equal to the number shown by "exhibits".
    void exhibit(const std::string& name, int x0, int y0, int x1, int y1, bool tank) {
        Fences::Exhibit e;
        e.id = int(world.fences.exhibits.size()) + 1;
        e.name = name;
        e.enclosed = true;
        e.isTank = tank;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                e.tiles.insert({x, y});
        world.fences.exhibits.push_back(e);
    }
    // Puts a piece on the edge and leaves its life at the default, which the wear test reads as -1
    // on pieces that were spared.
    Fences::Piece& piece(Fences::Edge edge, int type, int tank = -1) {
        Fences::Piece& p = world.fences.pieces[edge];
        p.type = type;
        p.tileX = edge.x;
        p.tileY = edge.y;
        p.tank = tank;
        return p;
    }
    std::string run(std::vector<std::string> words) { return handleCommand(words, nullptr); }
    World world{nullptr};
};

TEST_F(ConsoleWorld, ExhibitsAreFoundByNumberOrByName) {
    // Twelve is beyond the list of three, so it is looked for in the names.
    EXPECT_EQ(run({"animals", "12", "4", "dino", "carn"}), "Tank 12: 4 fake marine animals (carnivores)");
    // Part of a name is enough, in any case, and a negative count is taken as 0.
    EXPECT_EQ(run({"animals", "BEA", "-2", "dino", "zoo"}), "Bears: 0 fake zoo animals (herbivores)");
    EXPECT_EQ(run({"animals", "1", "2", "dino"}), "Lions: 2 fake dinosaur animals (herbivores)");
    EXPECT_EQ(run({"animals", "nobody"}), "Which exhibit? (see 'exhibits')");
    EXPECT_EQ(run({"dung", "2"}), "Which land exhibit?");
    EXPECT_EQ(run({"dung", "1", "3"}), "3 dung piles in Lions");
    // Adds none and removes none: the three piles from the line before are still in the list
    // below.
    EXPECT_EQ(run({"dung", "1", "-1"}), "0 dung piles in Lions");
    for (int id : world.piles.idsOf(Piles::Dung, 1)) {
        const Piles::Pile* p = world.piles.find(id);
        ASSERT_NE(p, nullptr);
        // The tiles 1 to 3 cover 1.0 to 4.0, so the piles keep a quarter of a tile away from the
        // fence.
        EXPECT_TRUE(p->x >= 1.25f && p->x <= 3.75f && p->y >= 1.25f && p->y <= 3.75f);
    }
    EXPECT_EQ(run({"nofood", "3"}), "Bears: no food");

    const std::string list = run({"exhibits"});
    // The line gathers what the commands above did to the Lions: two dinosaurs and three piles of
    // dung.
    EXPECT_EQ(list.substr(0, list.find('\n')), "1. Lions          land  animals 2 dino  food 0  dung 3");
    EXPECT_NE(list.find("2. Tank 12        tank  animals 4 dino  food 0  dung 0  purity 100\n"
                        "   tiles x 6-8, y 6-7  floor 0  ground 0  walls 0 (top 0)"),
              std::string::npos);
    EXPECT_NE(list.find("wall pieces 0 of 10\n3. Bears"), std::string::npos);
    world.fences.exhibits.clear();
    EXPECT_EQ(run({"exhibits"}), "No exhibits yet.");
}

TEST_F(ConsoleWorld, WearAndBreakSpareTheWallsOfZooAndTanks) {
    const Fences::Edge open{1, 2, 1}, zooWall{1, 0, 0}, tankWall{1, 6, 6};
    piece(open, 0);
    piece(zooWall, 1);
    piece(tankWall, 2, 2);
    // Without a number a piece is set to its type's decayedLife, here 4.
    EXPECT_EQ(run({"wear", "all"}), "1 fence pieces worn");
    EXPECT_EQ(world.fences.at(open)->life, 4);
    EXPECT_EQ(world.fences.at(zooWall)->life, -1);
    EXPECT_EQ(world.fences.at(tankWall)->life, -1);
    // The number is set as it is, even when it is higher than the life left: 4 goes up to 7 and
    // still counts as worn.
    EXPECT_EQ(run({"wear", "all", "7"}), "1 fence pieces worn");
    EXPECT_EQ(world.fences.at(open)->life, 7);
    EXPECT_EQ(run({"break"}), "Which exhibit, or 'all'?");
    EXPECT_EQ(run({"break", "all"}), "1 fence pieces broken");
    EXPECT_EQ(world.fences.at(open)->life, 0);

    // The broken piece is still counted under wood: breaking sets its life to 0 and leaves it in
    // place.
    const std::string counts = run({"fences"});
    EXPECT_EQ(counts, "wood (Wooden Fence): 1\nzoowall (Zoo Wall): 1  zoo wall\nglass (Tank Wall): 1  tank\n"
                      "256 of 16x16 tiles inside the zoo wall, from 0,0 to 15,15");
    const std::string map = run({"fences", "map"});
    // A row is a three-character label, 16 tiles and a line break, 20 in all. The first tile shows
    // + in place of # because the zoo wall's piece stands there.
    EXPECT_EQ(map.substr(0, 20), " 0 +###############\n");
    EXPECT_EQ(map.substr(map.size() - 20), "15 ################\n");
}

TEST_F(ConsoleWorld, CoordinatesAreKeptOnTheMap) {
    EXPECT_EQ(run({"layroad", "3", "3", "3", "3"}), "1 path tiles laid");
    // The ends are pulled back to 0 and 15, which gives 16 tiles, even for a number too large for
    // an int.
    EXPECT_EQ(run({"layroad", "-5", "0", "99999999999", "0"}), "16 path tiles laid");
    EXPECT_EQ(run({"layroad", "0", "0", "2"}), "layroad <x0> <y0> <x1> <y1> [type]");
    EXPECT_EQ(run({"raise", "1"}), "raise <x> <y> [units]: a grid corner up (raise/ramp) or down (lower)");
    // The reply repeats the 99999 that was typed, while the corner changed is the nearest one on
    // the map.
    EXPECT_EQ(run({"raise", "99999", "4", "2"}), "Corner 99999,4 raised");
    // Sixteen tiles have corner columns 0 to 16, and column 16 has no tile of its own, so it is
    // read from the second corner of tile 15.
    EXPECT_EQ(world.map.tile(15, 4)->corner[1], 2); // the map's last corner column
    EXPECT_EQ(run({"lower", "5", "5"}), "Corner 5,5 lowered");
    // Forty steps are more than enough to reach the largest size, so the next one shows that it
    // stays there.
    for (int i = 0; i < 40; ++i)
        run({"tiles"});
    EXPECT_EQ(run({"tiles"}), "Tile size 256x128");
    for (int i = 0; i < 40; ++i)
        run({"tiles", "-"});
    EXPECT_EQ(run({"tiles", "-"}), "Tile size 32x16");
    EXPECT_EQ(run({"flat"}), "Flat view (heights off).");
    EXPECT_EQ(run({"flat"}), "Heights shown.");
    EXPECT_EQ(run({"paths", "on"}), "Path debug on: blocked tiles red, routes lit, goals outlined");
    // Without "on" or "off" the command flips the setting, which the line before had switched on.
    EXPECT_EQ(run({"paths"}), "Path debug off");
}

TEST_F(ConsoleWorld, StaffAndLitter) {
    EXPECT_EQ(run({"staff"}), "No staff.");
    EXPECT_EQ(run({"assign", "0", "1"}), "assign <staff#> <exhibit#>");
    world.renderer.centerOn(8, 8, 0);
    // The command succeeds with a count of 0 when there is no path to drop litter on; the road
    // laid next gives it somewhere.
    EXPECT_EQ(run({"litter", "5"}), "0 pieces of litter dropped on the paths"); // no paths anywhere
    run({"layroad", "0", "8", "15", "8"});
    EXPECT_EQ(run({"litter", "3"}), "3 pieces of litter dropped on the paths");
    EXPECT_EQ(world.piles.idsOf(Piles::Trash, -1).size(), 3u);
}

TEST_F(ConsoleWorld, TanksFiltersDoorsAndWalks) {
    EXPECT_EQ(run({"dirty", "1"}), "Which tank?");
    // Purity is capped at 100, and without a number the command sets 30.
    EXPECT_EQ(run({"dirty", "2", "250"}), "Tank 12: water purity 100");
    EXPECT_EQ(run({"dirty", "2"}), "Tank 12: water purity 30");
    // The id 2 is also the tank's number in the list, as exhibit() hands them out in order.
    EXPECT_EQ(world.fences.exhibit(2)->purity, 30);
    EXPECT_EQ(run({"drain", "2"}), "Tank 12: drained");
    EXPECT_EQ(run({"filters"}), "No filters.");
    // With a number the command sets the filters and reports how many, so an empty zoo gives 0 and
    // not "No filters."
    EXPECT_EQ(run({"filters", "4"}), "0 filters set");
    EXPECT_EQ(run({"doors"}), "No buildings.");
    EXPECT_EQ(run({"walk", "1", "2"}), "walk <staff#> <x> <y>");
    EXPECT_EQ(run({"food", "nobody"}), "Which exhibit?");
    EXPECT_EQ(run({"food", "1"}), "Lions: food put down");
    EXPECT_GT(world.piles.foodIn(1), 0);
}

} // namespace

} // namespace kx1
