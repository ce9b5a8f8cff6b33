// Building and item data as the guests read it, and guests using buildings: the door, the price, the stay,
// buying, paying, eating, trash cans and buildings that go away. Small zoos and data files built in code.

#include "../foundation/ResourceFixtures.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "ZooKit.h"
#include "guests/Guests.h"
#include "zoo/Economy.h"
#include "zoo/Research.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx1 {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies the global economy and writes it back on destruction, so a test may change or load
// economy values without affecting the next one.
struct SavedEconomy {
    SavedEconomy() : saved(economy) {}
    ~SavedEconomy() { economy = saved; }
    Economy saved;
};

// A zoo of 24 x 24 tiles with a path along row 5, and a game archive holding the given files.
struct BuildingZoo {
    // The ini file and the archive must be on disk before the resources are loaded, which is why
    // loaded is filled in here and not in its member initialiser. The expectation on writeZip
    // reports a failed archive at its source rather than as puzzling default values later.
    explicit BuildingZoo(const Entries& files) {
        std::filesystem::create_directories(game);
        testkit::writeFile(game / "zoo.ini", testkit::zooIni(game.string()));
        EXPECT_TRUE(testkit::writeZip(game / "data.kxd", files));
        loaded = std::make_unique<testkit::LoadedResources>(game / "zoo.ini");
        guests.resources = &loaded->resources;
        kit.path(1, 5, 20, 5);
        kit.wire(guests, 1, 5);
    }
    // Adds a guest directly to the list with a fresh id. Do not rely on the returned reference
    // after another add, because push_back may move the elements; later checks on several guests
    // index guests.guests instead.
    Guests::Guest& add(float x, float y, int type = 0) {
        Guests::Guest g;
        g.id = guests.nextId++;
        g.type = type;
        g.x = x;
        g.y = y;
        guests.guests.push_back(g);
        return guests.guests.back();
    }
    // Declared first and therefore destroyed last, so the economy is restored after the guests and
    // resources are gone.
    SavedEconomy savedEconomy;
    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    // The comma expression creates the folder before the working directory is switched to it.
    // Being declared after dir, cwd is also undone first, so the process has left the temporary
    // folder by the time dir is destroyed.
    testkit::ScopedCwd cwd{(std::filesystem::create_directories(dir / "game"), dir / "game")};
    std::unique_ptr<testkit::LoadedResources> loaded;
    testkit::ZooKit kit;
    Guests guests;
};

// Packs the awkward spellings into one file: mixed case in sections and words, CRLF ends, a
// trailing remark, stray blanks, a zero capacity, a price that is no number, a point with one
// coordinate and a draw slot list that is not a multiple of three. The checks on stand.ai below
// depend on these exact values.
const char* const kStand = "[Characteristics/Integers]\r\n"
                           "cCapacity = 0\r\n"
                           "cFootprintX = 1\r\n"
                           "cTimeInside = 4\r\n"
                           "cCommerce = 1\r\n"
                           "cHungerChange = -20\r\n"
                           "[Characteristics/Floats]\r\n"
                           "cDefaultCost = lots\r\n"
                           "cPriceFactor = 2\r\n"
                           "[Satisfies]\r\n"
                           "FOOD ; what it is for\r\n"
                           "drink = no\r\n"
                           "[SELLS]\r\n"
                           "soda\r\n"
                           "  Pretzel\t\r\n"
                           "[slots]\r\n"
                           "name = s0;s1\r\n"
                           "[s0]\r\n"
                           "entrpos = 64;0;64;10\r\n"
                           "exitpos = 1;2\r\n"
                           "slotpos = 5\r\n"
                           "id = 700;701\r\n"
                           "[s1]\r\n"
                           "entrpos = 0;64\r\n"
                           "isreturnslot = 1\r\n"
                           "[drawslots]\r\n"
                           "p = 64;128;32;1;2\r\n";

// Its effects differ from the defaults, so the test can tell that the stand really took them over:
// consumenow is 0 here, while a building without a file reads as true.
const char* const kSoda =
    "[characteristics]\r\nthirstDelta = -30\r\nhungerDelta = 2\r\nnameid = 9100\r\nconsumenow = 0\r\n";

TEST(GuestBuildingData, AMissingFileReadsAsAnEmptyOneAndAFullOneAsWritten) {
    BuildingZoo zoo({{"scenery/building/stand.ai", kStand}, {"items/soda.cfg", kSoda}});
    // No such file is in the archive, so these values are the reader's defaults. The default cost
    // is compared with the live economy, not with a fixed number, because it is taken from there.
    const Guests::BuildingInfo& none = zoo.guests.buildingInfo("scenery/building/none.ai");
    EXPECT_EQ(none.capacity, 1);
    EXPECT_EQ(none.timeInside, 3.0f);
    EXPECT_EQ(none.footprintX, 2);
    EXPECT_EQ(none.footprintY, 2);
    EXPECT_EQ(none.defaultCost, economy.cBuildingUseCostDefault);
    EXPECT_EQ(none.lowCost, 1.0f);
    EXPECT_EQ(none.highCost, 1.0f);
    EXPECT_EQ(none.priceFactor, 1.0f);
    EXPECT_TRUE(none.satisfies.empty());
    EXPECT_TRUE(none.sells.empty());
    EXPECT_TRUE(none.consumeNow);
    EXPECT_TRUE(none.removeWhenConsumed);
    // The same address on a second request shows that the result is kept, even for a file that
    // does not exist.
    EXPECT_EQ(&zoo.guests.buildingInfo("scenery/building/none.ai"), &none);

    const Guests::BuildingInfo& b = zoo.guests.buildingInfo("scenery/building/stand.ai");
    EXPECT_EQ(b.name, "stand");
    // The file says 0; a capacity is never read as less than 1.
    EXPECT_EQ(b.capacity, 1);
    EXPECT_EQ(b.footprintX, 1);
    EXPECT_EQ(b.timeInside, 4.0f);
    EXPECT_TRUE(b.commerce);
    // A price that is not a number takes the economy's default.
    EXPECT_EQ(b.defaultCost, economy.cBuildingUseCostDefault);
    EXPECT_EQ(b.priceFactor, 2.0f);
    // The word is lowered and its remark cut off, and drink is left out because it is set to no.
    EXPECT_EQ(b.satisfies, (std::set<std::string>{"food"}));
    // File order is kept, since the first entry becomes the stand's item. Pretzel has no item file
    // and is listed all the same.
    EXPECT_EQ(b.sells, (std::vector<std::string>{"soda", "pretzel"}));
    EXPECT_EQ(b.item, "soda");
    // The stand copies its first item's effects and keeps its own leaving changes.
    EXPECT_EQ(b.thirstDelta, -30.0f);
    EXPECT_EQ(b.nameId, 9100);
    EXPECT_FALSE(b.consumeNow);
    EXPECT_EQ(b.hungerChange, -20.0f);
    ASSERT_EQ(b.slots.size(), 2u);
    EXPECT_EQ(b.slots[0].entranceX, 64);
    // The four numbers 64;0;64;10 are two points, (64, 0) and (64, 10); entranceX comes from the
    // first.
    EXPECT_EQ(b.slots[0].entrances.size(), 2u);
    EXPECT_EQ(b.slots[0].exitY, 2);
    EXPECT_EQ(b.slots[0].slotX, 0); // a point of one number stays at 0, 0
    EXPECT_EQ(b.slots[0].ids, (std::vector<int32_t>{700, 701}));
    EXPECT_TRUE(b.slots[1].isReturnSlot);
    // The building's list gathers the doors of its slots: two from s0 and one from s1.
    EXPECT_EQ(b.entrances.size(), 3u);
    ASSERT_EQ(b.drawSlots.size(), 1u); // the incomplete group is dropped
    // Draw slot values are scaled while reading: y is 128 / 64 = 2 and z is 32 / 16 = 2. Slot
    // points such as entrpos stay in file units.
    EXPECT_EQ(b.drawSlots[0].y, 2.0f);
    EXPECT_EQ(b.drawSlots[0].z, 2.0f);
}

TEST(GuestBuildingData, ItemsByIdHandsAndResearchUpgrades) {
    BuildingZoo zoo({{"items/a.cfg", "[characteristics]\r\nnameid = 55\r\n"},
                     {"items/b.cfg", "[characteristics]\r\nnameid = 55\r\n"},
                     {"items/sub/c.cfg", "[characteristics]\r\nnameid = 77\r\n"}});
    // Both a and b carry the name id 55 and the first one wins. Id 0 finds nothing, and 77 is not
    // found because its file lies in a subfolder of items.
    const Guests::BuildingInfo* found = zoo.guests.itemById(55);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->item, "a");
    EXPECT_EQ(zoo.guests.itemById(0), nullptr);
    EXPECT_EQ(zoo.guests.itemById(77), nullptr);

    Guests::Guest& g = zoo.add(3.5f, 5.5f);
    struct Hand {
        const char* errand;
        const char* word;
        int kind; // -1 refused
    };
    // The rows run in order on one guest and build on each other: the fourth puts the item into
    // hand 4, so the identical fifth is refused because that hand is taken.
    const Hand hands[] = {{"bathroom", "", -1}, {"eat", "", 0}, {"", "drink", 1}, {"", "trash", 4}, {"", "trash", -1}};
    for (const Hand& h : hands) {
        g.errand = h.errand;
        EXPECT_EQ(zoo.guests.holdItem(g, *found, h.word), h.kind >= 0) << h.errand << h.word;
        // A refused row has kind -1, which would turn into a huge index if cast to size_t.
        if (h.kind >= 0) {
            EXPECT_EQ(g.carrying[size_t(h.kind)], 55);
        }
    }

    Research research;
    research.branches.resize(1);
    research.branches[0].categories.resize(1);
    // Bound after both resize calls, because resizing the branches or categories later could leave
    // this reference dangling.
    auto& programs = research.branches[0].categories[0].programs;
    auto program = [&](int target, int order, bool done, float cost) {
        ResearchProgram p;
        p.effect = 1;
        p.target = target;
        p.effectValues[0] = order;
        p.done = done;
        p.cost = cost;
        programs.push_back(p);
    };
    program(9, 3, true, 10);
    program(9, 1, false, 0);
    program(9, 2, false, 10); // neither done nor free
    program(8, 0, true, 10);
    // For target 9 this keeps programs that are done or cost nothing and sorts them by their first
    // effect value: the free one with 1, then the finished one with 3. The program for target 8 is
    // passed over although it is done.
    const std::vector<ResearchProgram*> upgrades = zoo.guests.researchFor(research, 9);
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_EQ(upgrades[0]->effectValues[0], 1);
    EXPECT_EQ(upgrades[1]->effectValues[0], 3);
    EXPECT_TRUE(zoo.guests.researchFor(research, 5).empty());
}

TEST(GuestBuildingData, PointsTurnWithTheBuildingAndDoorsAreDistinctTiles) {
    BuildingZoo zoo(Entries{{"scenery/building/hut.ai", "[slots]\r\nname = a;b\r\n[a]\r\nentrpos = 64;0;70;5\r\n[b]\r\n"
                                                        "entrpos = 0;64\r\n"}});
    // 64 units make one tile, and this facing turns an offset (x, y) into (y, -x). So (64, 0)
    // lands one tile above the centre at y 6.5, and (0, 64) one tile to the right at x 11.5.
    const int i = zoo.kit.object("building", "hut", 10.5f, 7.5f, 2);
    const PlacedObjects::Object& o = zoo.kit.objects.objects[size_t(i)];
    const Guests::Point a = Guests::buildingPoint(o, 64, 0), b = Guests::buildingPoint(o, 0, 64);
    EXPECT_NEAR(a.x, 10.5f, 1e-5);
    EXPECT_NEAR(a.y, 6.5f, 1e-5);
    EXPECT_NEAR(b.x, 11.5f, 1e-5);
    EXPECT_NEAR(b.y, 7.5f, 1e-5);
    // Slot a has two entrances, but (70, 5) turns into about (10.58, 6.41), which is again tile
    // (10, 6), so that tile is listed once.
    EXPECT_EQ(zoo.guests.doors(o), (std::vector<std::pair<int32_t, int32_t>>{{10, 6}, {11, 7}}));
}

// A shop of capacity 2 selling one item, its door half a tile in front; a resting place, a trash can, a
// picnic seat and an item that stays in the hand when eaten.
const Entries kShop = {
    {"scenery/building/shop.ai", "[characteristics/integers]\r\ncCapacity = 2\r\ncCommerce = 1\r\ncTimeInside = 2\r\n"
                                 "[characteristics/floats]\r\ncDefaultCost = 10\r\n[satisfies]\r\nfood\r\n[sells]\r\n"
                                 "burger\r\n[slots]\r\nname = d\r\n[d]\r\nentrpos = 0;-64\r\n"},
    {"items/burger.cfg", "[characteristics]\r\nhungerdelta = -40\r\nnameid = 9200\r\nconsumenow = 1\r\n"},
    {"scenery/building/rest.ai", "[characteristics/integers]\r\ncCommerce = 1\r\ncEnergyChange = 5\r\n"
                                 "[characteristics/floats]\r\ncDefaultCost = 10\r\n[satisfies]\r\nenergy\r\n"},
    {"scenery/building/trshcan.ai", "[satisfies]\r\ntrash\r\n"},
    {"scenery/building/picnic.ai", "[satisfies]\r\neat\r\n"},
    {"items/stick.cfg", "[characteristics]\r\nhungerdelta = -10\r\nnameid = 9300\r\nremovewhenconsumed = 0\r\n"},
};

TEST(GuestUsingBuildings, ThePriceAtTheDoorAtThePurchaseAndOnLeaving) {
    struct Case {
        float price;
        bool entered;
        int thought; // at the purchase: 0 fair, 10072 a bargain
    };
    // Against the shop's default cost of 10, 12.5 is too dear and refused at the door, 11.5 is
    // accepted without a thought, and 7.5 is a bargain. A price of NAN means none was set, and the
    // default of 10 is charged.
    const Case cases[] = {{12.5f, false, 10073}, {11.5f, true, 0}, {7.5f, true, 10072}, {NAN, true, 0}};
    for (const Case& c : cases) {
        BuildingZoo zoo(kShop);
        // Two different amounts, so the happiness change tells which judgement was made.
        zoo.guests.types[0].priceAngry1Change = -7;
        zoo.guests.types[0].priceHappy1Change = 3;
        const int shop = zoo.kit.object("building", "shop", 10.5f, 4.5f);
        zoo.kit.objects.objects[size_t(shop)].price = c.price;
        Guests::Guest& g = zoo.add(3.5f, 5.5f);
        const std::string what = "price " + std::to_string(c.price);
        // The search does not look at the price: it finds the shop even at 12.5, and the refusal
        // comes in useBuilding.
        ASSERT_TRUE(zoo.guests.seekBuilding(g, "food", 40)) << what;
        EXPECT_EQ(g.building, shop);
        // Puts the guest at the door and drops the route, in place of walking there over many
        // updates.
        g.x = 10.5f;
        g.y = 5.5f;
        g.route.clear();
        zoo.guests.useBuilding(g);
        if (!c.entered) {
            EXPECT_EQ(g.state, 1) << what;
            EXPECT_EQ(g.building, -1) << what;
            EXPECT_EQ(g.lastThought, 10073) << what;
            EXPECT_EQ(g.dHappiness, -7) << what;
            continue;
        }
        EXPECT_EQ(g.state, 5) << what;
        EXPECT_EQ(g.lastThought, c.thought) << what;
        EXPECT_EQ(g.dHappiness, c.thought == 10072 ? 3 : 0) << what;
        EXPECT_EQ(g.dHunger, -40) << what; // eaten at once
        EXPECT_EQ(zoo.kit.objects.objects[size_t(shop)].sold["burger"], 1) << what;
        EXPECT_FALSE(zoo.guests.outNow(g));
        // A shop that sells something is paid on leaving without judging the price again.
        const double paid = std::isnan(c.price) ? 10.0 : double(c.price);
        EXPECT_DOUBLE_EQ(zoo.guests.spent, paid) << what;
        EXPECT_DOUBLE_EQ(zoo.kit.objects.objects[size_t(shop)].income, paid) << what;
        EXPECT_EQ(g.building, -1);
        EXPECT_TRUE(g.justDone);
    }
}

TEST(GuestUsingBuildings, TheThirdGuestIsTurnedAwayFromAShopForTwo) {
    BuildingZoo zoo(kShop);
    const int shop = zoo.kit.object("building", "shop", 10.5f, 4.5f);
    // Each guest is assigned to the shop directly, without a search, so the limit is tested at the
    // door itself. The first two stay inside and use up the capacity of 2.
    for (int i = 0; i < 3; ++i) {
        Guests::Guest& g = zoo.add(10.5f, 5.5f);
        g.building = shop;
        g.errand = "food";
        zoo.guests.useBuilding(g);
    }
    EXPECT_EQ(zoo.guests.guests[0].state, 5);
    EXPECT_EQ(zoo.guests.guests[1].state, 5);
    EXPECT_EQ(zoo.guests.guests[2].state, 1);
    EXPECT_EQ(zoo.guests.guests[2].lastThought, 10243);
    // A full shop is not found either; the search says why.
    Guests::Guest& late = zoo.add(3.5f, 5.5f);
    EXPECT_FALSE(zoo.guests.seekBuilding(late, "food", 40));
    EXPECT_TRUE(zoo.guests.searchFull);
}

TEST(GuestUsingBuildings, RestingClearsTirednessAndAPlainBuildingJudgesThePriceOnLeaving) {
    BuildingZoo zoo(kShop);
    zoo.guests.types[0].priceHappy1Change = 3;
    const int rest = zoo.kit.object("building", "rest", 10.5f, 4.5f);
    zoo.kit.objects.objects[size_t(rest)].price = 7.5f;
    Guests::Guest& g = zoo.add(10.5f, 5.5f);
    g.tired = 60;
    g.building = rest;
    g.errand = "energy";
    zoo.guests.useBuilding(g);
    ASSERT_EQ(g.state, 5);
    zoo.guests.outNow(g);
    // The building's own change of 5 is added after the whole tiredness of 60 is taken away: 5 -
    // 60 = -55, which leaves the guest at 5.
    EXPECT_EQ(g.dTired, 5 - 60);
    // This building sells nothing, so no purchase has judged the price yet. It happens on leaving
    // instead: 7.5 against the default of 10 is a bargain.
    EXPECT_EQ(g.lastThought, 10072);
    EXPECT_EQ(g.dHappiness, 3);
    EXPECT_DOUBLE_EQ(zoo.guests.spent, 7.5);
}

TEST(GuestUsingBuildings, ATrashCanTakesLitterUntilFullThenItFallsToTheGround) {
    BuildingZoo zoo(kShop);
    const int can = zoo.kit.object("building", "trshcan", 10.5f, 4.5f);
    PlacedObjects::Object& o = zoo.kit.objects.objects[size_t(can)];
    o.fillLevels = true;
    // One below full. The first round fills the can to 25 without a pile on the ground; the second
    // leaves it at 25 and makes one pile, which is why the expected number of piles equals round.
    // In both rounds the guest ends with empty hands.
    o.fillAmount = 24;
    Guests::Guest& g = zoo.add(10.5f, 5.5f);
    for (int round = 0; round < 2; ++round) {
        g.hasLitter = true;
        g.building = can;
        g.errand = "trash";
        zoo.guests.useBuilding(g);
        EXPECT_FALSE(g.hasLitter);
        EXPECT_EQ(g.building, -1);
        EXPECT_EQ(o.fillAmount, 25);
        EXPECT_EQ(zoo.kit.piles.idsOf(Piles::Trash, -2).size(), size_t(round));
    }
    // A can filled above 23 is left out of the search.
    EXPECT_FALSE(zoo.guests.seekBuilding(g, "trash", 40));
}

TEST(GuestUsingBuildings, FoodThatStaysInTheHandIsEatenOnceAtASeat) {
    BuildingZoo zoo(kShop);
    const int seat = zoo.kit.object("building", "picnic", 10.5f, 4.5f);
    Guests::Guest& g = zoo.add(10.5f, 5.5f);
    // A hand holds the item's name id, not a pointer or a name, so 0 means an empty hand.
    g.carrying[0] = zoo.guests.item("stick").nameId;
    g.building = seat;
    g.errand = "eat";
    zoo.guests.useBuilding(g);
    ASSERT_EQ(g.state, 5);
    EXPECT_EQ(g.dHunger, -10);
    // The stick is marked to stay when consumed, yet eating at a seat empties the hand. Otherwise
    // the guest would have a reason to look for another seat with the same food.
    EXPECT_EQ(g.carrying[0], 0);
    EXPECT_FALSE(zoo.guests.outNow(g)); // nothing left to eat: no further seat
    EXPECT_EQ(g.building, -1);
}

TEST(GuestUsingBuildings, ARemovedBuildingFreesItsGuestsAndTheLaterIndicesMoveDown) {
    BuildingZoo zoo(kShop);
    // The shops get the indices 0 to 5 in this order, so index 3 stands at x 5.5. The guests below
    // refer to them by index.
    for (int i = 0; i < 6; ++i)
        zoo.kit.object("building", "shop", 2.5f + float(i), 4.5f);
    Guests::Guest& inside = zoo.add(5.5f, 5.5f);
    inside.building = 3;
    inside.errand = "food";
    zoo.guests.useBuilding(inside);
    ASSERT_EQ(inside.state, 5);
    Guests::Guest& walking = zoo.add(2.5f, 5.5f);
    walking.building = 3;
    walking.route = {{5.5f, 5.5f}};
    Guests::Guest& waiting = zoo.add(7.5f, 5.5f);
    waiting.building = 5;
    // Returns 1 although two guests let go of the building: the one inside is counted, the one
    // still walking there is not. The call adjusts the guests' indices, so the guest bound for 5
    // now points to 4.
    EXPECT_EQ(zoo.guests.buildingRemoved(3), 1);
    EXPECT_EQ(zoo.guests.guests[0].state, 1);
    EXPECT_EQ(zoo.guests.guests[0].building, -1);
    EXPECT_EQ(zoo.guests.guests[1].building, -1);
    EXPECT_TRUE(zoo.guests.guests[1].route.empty());
    EXPECT_TRUE(zoo.guests.guests[1].justDone);
    EXPECT_EQ(zoo.guests.guests[2].building, 4);
}

TEST(GuestUsingBuildings, TheLastRestrictedSlotDecidesWhoMayUseTheBuilding) {
    BuildingZoo zoo(
        Entries{{"scenery/building/kid.ai", "[satisfies]\r\nfun\r\n[slots]\r\nname = a;b\r\n[a]\r\n"
                                            "entrpos = 0;-64\r\nid = 700\r\n[b]\r\nentrpos = 0;-64\r\nid = 703\r\n"}});
    // Slot a admits 700 and slot b 703. The later slot replaces the earlier one instead of adding
    // to it, so type 0 is refused although slot a names it, and type 2 gets in. Both guests start
    // on the same tile with the same errand, so the type alone makes the difference.
    zoo.guests.types[0].nameId = 700;
    zoo.guests.types[2].nameId = 703;
    zoo.kit.object("building", "kid", 10.5f, 4.5f);
    Guests::Guest& man = zoo.add(3.5f, 5.5f, 0);
    EXPECT_FALSE(zoo.guests.seekBuilding(man, "fun", 40));
    Guests::Guest& girl = zoo.add(3.5f, 5.5f, 2);
    EXPECT_TRUE(zoo.guests.seekBuilding(girl, "fun", 40));
}

TEST(GuestUsingBuildings, AnObjectSeenLatelyCoversItsTilesAndExcludedOnesCountForNothing) {
    // A 6 x 6 statue covers the 3 x 3 tiles from (8, 8) around its point (10, 10); a ride to play on.
    BuildingZoo zoo(
        Entries{{"scenery/scenery/statue.ai",
                 "[Characteristics/Integers]\r\ncFootprintX = 6\r\ncFootprintY = 6\r\ncEstheticWeight = 300\r\n"},
                {"scenery/building/ride.ai", "[satisfies]\r\nfun\r\n"}});
    const int statue = zoo.kit.object("scenery", "statue", 10.0f, 10.0f);
    zoo.kit.object("scenery", "statue", 12.5f, 7.5f);
    const int ride = zoo.kit.object("building", "ride", 3.5f, 4.5f);
    Guests::Guest& g = zoo.add(5.5f, 5.5f);
    // Each statue's weight of 300 counts as 3, so the two give 6. The ride is the one place to
    // visit.
    EXPECT_EQ(zoo.guests.sceneryValue(g), 6);
    EXPECT_EQ(zoo.guests.placesToSee(), 1);
    // A recent place on the statue's corner tile, not its own tile: both statues were seen lately.
    g.recentTiles = {{8, 8}};
    EXPECT_TRUE(zoo.guests.visitedObject(g, statue));
    // The value falls by 6 and not by 3, so the second statue stops counting too, although the
    // recent tile lies at the first.
    EXPECT_EQ(zoo.guests.sceneryValue(g), 0);
    // The statue covers rows 8 to 10, so row 11 is just outside and the full value returns.
    g.recentTiles = {{8, 11}};
    EXPECT_FALSE(zoo.guests.visitedObject(g, statue));
    EXPECT_EQ(zoo.guests.sceneryValue(g), 6);
    // Excluded objects are neither seen nor worth a visit.
    g.recentTiles.clear();
    zoo.kit.objects.objects[size_t(statue)].excluded = true;
    zoo.kit.objects.objects[size_t(ride)].excluded = true;
    // One statue of worth 3 is left, and with the ride excluded there is no place to visit.
    EXPECT_EQ(zoo.guests.sceneryValue(g), 3);
    EXPECT_EQ(zoo.guests.placesToSee(), 0);
    int x = 0, y = 0;
    // Index 1 is the second statue, the one scenery object not excluded, so the pick has no other
    // choice.
    EXPECT_EQ(zoo.guests.pickScenery(g, x, y), zoo.kit.objects.objects[1].id);
}

} // namespace
} // namespace kx1
