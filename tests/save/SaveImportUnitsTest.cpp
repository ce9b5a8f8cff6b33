// Animals, staff, guests and show tanks of base-game saved zoos put back into a world, with the base-game text
// ids, trick checks and thought texts they rely on.

#include "save/SaveImportUnits.h"

#include "../animals/AnimalFixtures.h"
#include "../staff/ShowFixtures.h"
#include "SampleMaps.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "ZooWriter.h"
#include "save/SaveGame.h"
#include "save/SaveOriginalTexts.h"
#include "save/SaveStream.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

namespace kx1 {
namespace {

using testkit::LogCapture;
using testkit::ZooEntitySpec;

// Builds one unit of a test archive. Places are given in tiles and stored in 64ths of a tile, so
// 21.5 becomes 1376 and -3.0 becomes -192; the rounding keeps places off the map usable. Fields
// not set here keep the spec's defaults, which the tests then change one by one.
ZooEntitySpec unit(const char* cls, const char* type, const char* item, float tx, float ty, uint32_t id,
                   const char* name = "") {
    ZooEntitySpec e;
    e.className = cls;
    e.typeName = type;
    e.itemName = item;
    e.x = int32_t(std::lround(tx * 64));
    e.y = int32_t(std::lround(ty * 64));
    e.id = id;
    e.name = name;
    return e;
}

// Saved records hold floats inside arrays of 32-bit integers, so the bit pattern has to be stored
// and not the rounded number: 1.0f goes in as 1065353216, where a plain conversion would store 1.
int32_t bits(float v) {
    return std::bit_cast<int32_t>(v);
}

// The sample game's small map with units of the test instead of its own, loaded into a world as the shell
// loads a base-game zoo, its fenced area enclosed as the import's habitat step leaves it.
struct ImportedZoo {
    // The last error is state shared by all of SaveGame and outlives a test. Without clearing it,
    // the checks for an empty message below could see the text of an earlier test.
    ImportedZoo() { SaveGame::setLastError(""); }

    // Writes the archive, loads it and rebuilds the exhibits, in that order, and must succeed
    // before restore() is called. It also fails when no exhibit is found around tile 20,20, since
    // the tests measure their units against that pen.
    bool load(const std::vector<ZooEntitySpec>& units, std::vector<std::array<uint32_t, 5>> thoughts = {}) {
        testkit::ZooArchiveSpec spec = sample::smallMap(106);
        // The map's own animals, guests and keepers go first, so that the counts and the ids
        // checked later come from the units a test passes in.
        std::erase_if(spec.entities, [](const ZooEntitySpec& e) {
            return e.className == "animals" || e.className == "guests" || e.className == "keeper";
        });
        spec.entities.insert(spec.entities.end(), units.begin(), units.end());
        spec.thoughts = std::move(thoughts);
        testkit::writeFile(game.dir / "import.zoo", testkit::zooFile(spec));
        if (!world.loadFreeform((game.dir / "import.zoo").string()))
            return false;
        // The habitats recomputed from the fences as the import does first; the map's gate leaves all of it inside
        // the zoo.
        world.fences.exhibits.clear();
        // Cleared together with the exhibits, so that the numbering starts again and does not go
        // on from the ids the map load gave out.
        world.fences.lastExhibitId = 0;
        std::vector<int> fresh;
        world.fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
        for (Fences::Exhibit& e : world.fences.exhibits)
            e.enclosed = true;
        // Tile 20,20 lies inside the fenced area. The id found here is the one a restored animal
        // or a keeper's assignment is compared with.
        pen = world.fences.exhibitAt(20, 20);
        return pen > 0;
    }
    // Puts the units back and adds the outcome to counts. Changes a test makes to types, fences or
    // guests between load() and this call are what the restore sees.
    void restore() { SaveGame::restoreOriginalUnits(world, counts); }

    // The pointer goes into the member vector, so an adoption or another restore can leave it
    // dangling. Look the animal up again after either.
    const Animals::Member* animalNamed(const std::string& name) const {
        for (const Animals::Member& m : world.animals.members)
            if (m.name == name)
                return &m;
        // A null result means that the unit did not come back or came back under another name.
        // Tests that read several fields assert on it first.
        return nullptr;
    }
    const Staff::Member* memberNamed(const std::string& name) const {
        for (const Staff::Member& m : world.staff.members)
            if (m.name == name)
                return &m;
        return nullptr;
    }

    // Declared before the world because the world is built with a pointer to these resources.
    // Members are destroyed in reverse order, so the resources also outlive the world.
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    SaveGame::ImportCounts counts;
    int pen = -1;
};

// Restores eight animals that each stress another rule: clamped values, unusable ids, a repeated
// id, an egg, a dying animal and an unknown species. Seven come back and the unknown one counts as
// the failure.
TEST(SaveImportUnits, AnimalsTakeTheirIdsPlacesAndSavedValues) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ZooEntitySpec rex = unit("animals", "ambler/ambler", "m", 21.5f, 21.5f, 41, "Rex");
    rex.sex = "Male";
    // Facing 2 points along positive x, as the direction check below shows. The other tests use 4
    // for positive y and 6 for negative x.
    rex.facing = 2;
    // Happiness, hunger, health and energy in this order. The 250 is cut to 100, and the food
    // level is derived from hunger as 100 - 30 = 70.
    rex.animalHead = {250, 30, 80, 60};
    // Distinct numbers per slot, so that a value landing in the wrong field fails a check. Slot 0
    // is dirt, 1 the mother, 2 growth, 3 to 5 and 6 to 12 the counters, 13 the life as float bits,
    // 14 the mourning and 15 the time until hatching.
    rex.animalValues = {12, 7, 3, 101, 102, 103, 201, 202, 203, 204, 205, 206, 207, bits(4321.0f), 9, 0};
    // Slot 2 is the dying flag and slot 5 the egg flag. The true values in slots 0, 1, 3 and 6
    // come back as the sick, hunger-noted, crated and egg-breaking flags.
    rex.animalBools = {true, true, false, true, false, false, true};
    // Saved as an egg, but the species lays none.
    rex.animalBools[5] = true;
    ZooEntitySpec young = unit("animals", "ambler/ambler", "y", 40.0f, 3.0f, 0, "Pip"); // outside every exhibit
    // The low end of the happiness range: -300 is cut to -100.
    young.animalHead = {-300, 0, 50, 0};
    // This id is the largest a signed 32-bit number holds. It is not kept: the animal gets one of
    // its own, which leaves the id counter room to go on.
    ZooEntitySpec egg = unit("animals", "dunehen/dunehen", "f", 24.5f, 23.5f, 2147483647, "Eggy");
    egg.animalHead = {0, 0, 33, 0};
    egg.animalValues[2] = 17;
    egg.animalValues[15] = 12;
    // This species does lay eggs, so the flag holds here, unlike for Rex. The 12 in slot 15
    // becomes the hatching time and the 17 in slot 2 the growth.
    egg.animalBools[5] = true;
    ZooEntitySpec dying = unit("animals", "ambler/ambler", "f", 22.5f, 25.5f, 50, "Old");
    dying.animalBools[2] = true;
    ZooEntitySpec unknown = unit("animals", "nosuch", "m", 3.5f, 4.5f, 60, "Nix");
    // Comes first in the archive without a usable id. Handing it the lowest free id on the spot
    // would give it 1, which the animal One, read later, has saved.
    ZooEntitySpec first = unit("animals", "ambler/ambler", "m", 23.5f, 23.5f, 0, "First");
    ZooEntitySpec one = unit("animals", "ambler/ambler", "m", 23.5f, 22.5f, 1, "One");
    // Shares id 41 with Rex. As Rex is read earlier, Rex keeps it and this one gets another.
    ZooEntitySpec twin = unit("animals", "ambler/ambler", "m", 22.5f, 22.5f, 41, "Twin");
    // The order matters: First has to come before One, and Rex before Twin, or the id clashes
    // would not arise as the checks below expect them.
    ASSERT_TRUE(zoo.load({first, rex, young, egg, dying, unknown, one, twin}));
    LogCapture log;
    zoo.restore();

    EXPECT_EQ(zoo.counts.animals, 7);
    // Every animal has an id of its own: one given out never takes a saved one, a saved one used twice is kept
    // by the first.
    std::set<int> ids;
    for (const Animals::Member& m : zoo.world.animals.members)
        ids.insert(m.id);
    EXPECT_EQ(ids.size(), zoo.world.animals.members.size());
    EXPECT_EQ(zoo.animalNamed("One")->id, 1);
    EXPECT_EQ(zoo.counts.failures, 1);
    EXPECT_TRUE(log.contains("[Save] the original's nosuch \"Nix\" couldn't be put back at 3.5, 4.5"));
    EXPECT_EQ(SaveGame::lastError(), "Missing content: nosuch.ai. Enable its mod and try again.");
    // The highest saved id that is kept is 50, the dying animal's, so the counter has to stand at
    // 51 or above.
    EXPECT_GE(zoo.world.animals.nextId, 51);

    const Animals::Member* r = zoo.animalNamed("Rex");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, 41);
    EXPECT_FALSE(r->female);
    EXPECT_FALSE(r->baby);
    EXPECT_FLOAT_EQ(r->x, 21.5f);
    EXPECT_NEAR(r->facingX, 1.0f, 1e-6f);
    EXPECT_NEAR(r->facingY, 0.0f, 1e-6f);
    EXPECT_EQ(r->exhibit, zoo.pen);
    EXPECT_FALSE(r->escaped);
    EXPECT_FALSE(r->egg);
    EXPECT_EQ(r->happiness, 100);
    EXPECT_EQ(r->hunger, 30);
    // Not a saved field of its own but 100 less the saved hunger of 30.
    EXPECT_EQ(r->food, 70);
    EXPECT_EQ(r->health, 80);
    EXPECT_EQ(r->energy, 60);
    EXPECT_EQ(r->dirty, 12);
    EXPECT_TRUE(r->sick);
    EXPECT_TRUE(r->hungerNoted);
    EXPECT_TRUE(r->crated);
    EXPECT_EQ(r->mother, 7);
    EXPECT_EQ(r->growth, 3);
    EXPECT_EQ(r->life, 4321);
    EXPECT_EQ((std::array{r->hungerCountdown, r->healthCountdown, r->habitatCountdown}), (std::array{101, 102, 103}));
    // Each of the seven saved counters from its own slot; the seventh fills the last two.
    EXPECT_EQ((std::array{r->tirednessCountdown, r->lifeCountdown, r->sickChecks, r->breedCounter, r->unhappyCountdown,
                          r->captivityCountdown, r->companyCountdown, r->angryOtherCountdown}),
              (std::array{201, 202, 203, 204, 205, 206, 207, 207}));
    EXPECT_TRUE(r->eggBreaking);
    EXPECT_EQ(r->mourning, 9);

    // An id beyond the range or of 0 is the one adoption gave; a young one outside the pen has escaped.
    const Animals::Member* p = zoo.animalNamed("Pip");
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->id, 0);
    EXPECT_NE(p->id, 41);
    EXPECT_TRUE(p->baby);
    EXPECT_TRUE(p->escaped);
    EXPECT_EQ(p->happiness, -100);

    const Animals::Member* e = zoo.animalNamed("Eggy");
    ASSERT_NE(e, nullptr);
    // Only the difference from the saved id is checked, since the exact id given out depends on
    // how many were handed out before it.
    EXPECT_NE(e->id, 2147483647);
    EXPECT_TRUE(e->female);
    EXPECT_TRUE(e->egg);
    EXPECT_EQ(e->hatchIn, 12);
    EXPECT_EQ(e->health, 33);
    EXPECT_EQ(e->growth, 17);

    // Without a "bdie" set the dying animal keeps its flag with an empty plan.
    const Animals::Member* d = zoo.animalNamed("Old");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->dying);
    EXPECT_TRUE(d->plan.empty());
    EXPECT_FALSE(d->stepRunning);
    EXPECT_EQ(d->hasDieSet, 0);
}

// Uses saved ids one below the top of the 32-bit range, where simply adding one for each new unit
// would overflow after a single step. Animals, staff and guests each go through it with a counter
// of their own.
TEST(SaveImportUnits, IdsAtTheTopOfTheRangeAreKeptAndNewUnitsStillGetIdsOfTheirOwn) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    constexpr int32_t kTop = 2147483647;
    // All three kinds use 2147483646, which shows that an id needs to be unique within its kind
    // and not across kinds. The animal Low holds id 1, so the later search for a free id has
    // something to step over.
    ASSERT_TRUE(zoo.load({unit("animals", "ambler/ambler", "m", 21.5f, 21.5f, 2147483646, "High"),
                          unit("animals", "ambler/ambler", "f", 22.5f, 21.5f, 1, "Low"),
                          unit("keeper", "keeper/keeper", "f", 16.5f, 18.5f, 2147483646, "Kim"),
                          unit("guests", "woman", "guest", 10.5f, 15.5f, 2147483646),
                          unit("guests", "woman", "guest", 11.5f, 15.5f, 2147483646)}));
    zoo.restore();
    ASSERT_EQ(zoo.counts.animals, 2);
    ASSERT_EQ(zoo.counts.staff, 1);
    ASSERT_EQ(zoo.counts.guests, 2);
    EXPECT_EQ(zoo.animalNamed("High")->id, 2147483646);
    EXPECT_EQ(zoo.memberNamed("Kim")->id, 2147483646);
    // The second guest with that id takes the next, the top one.
    EXPECT_EQ(zoo.world.guests.guests[1].id, kTop);

    // Two animals more: the top id, then the lowest id no animal holds; the counter never passes the top.
    Animals& animals = zoo.world.animals;
    // The archive's type name ambler/ambler corresponds to this path in the type list; adoption
    // works with the index, where a negative number means no such type.
    const int type = animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(type, 0);
    const int next = animals.adopt(type, true, 23.5f, 23.5f, &zoo.world.map, &zoo.world.fenceAnswers, true, -1);
    const int after = animals.adopt(type, false, 23.5f, 22.5f, &zoo.world.map, &zoo.world.fenceAnswers, true, -1);
    EXPECT_EQ(next, kTop);
    // Once the top id is taken the search starts from the bottom: 1 belongs to Low, so 2 is the
    // first free id.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(animals.nextId, kTop);
    std::set<int> ids;
    for (const Animals::Member& m : animals.members)
        ids.insert(m.id);
    EXPECT_EQ(ids.size(), 4u);

    Staff& staff = zoo.world.staff;
    const int keeper = staff.typeIndex("staff/keeper/keeper.ai");
    ASSERT_GE(keeper, 0);
    // Hiring fails on ground where a keeper may not stand, so two allowed tiles are searched for
    // first; a result of 0 from canPlace means allowed. Both loops stop at the second tile found.
    std::vector<std::pair<float, float>> free;
    for (int y = 0; y < zoo.world.map.height && free.size() < 2; ++y)
        for (int x = 0; x < zoo.world.map.width && free.size() < 2; ++x)
            if (staff.canPlace(keeper, x + 0.5f, y + 0.5f, zoo.world.map, zoo.world.fences, 0) == 0)
                free.emplace_back(x + 0.5f, y + 0.5f);
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(staff.hire(keeper, free[0].first, free[0].second, zoo.world.map, zoo.world.fences, 0), kTop);
    // The first hire took the top id. Kim holds the one below it, so 1 is still free and is the
    // lowest.
    EXPECT_EQ(staff.hire(keeper, free[1].first, free[1].second, zoo.world.map, zoo.world.fences, 0), 1);
    EXPECT_EQ(staff.nextId, kTop);
}

// The counterpart of the dying animal without a "bdie" set: the same saved flag, but a species
// that has the set, so the plan must end with it instead of staying empty.
TEST(SaveImportUnits, ADyingAnimalWithADyingSetQueuesIt) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ZooEntitySpec dying = unit("animals", "ambler/ambler", "f", 22.5f, 25.5f, 50, "Old");
    dying.animalBools[2] = true;
    ASSERT_TRUE(zoo.load({dying}));
    const int ambler = zoo.world.animals.typeIndex("animals/ambler/ambler.ai");
    ASSERT_GE(ambler, 0);
    // Added to each of the type's behaviour tables, so the test does not depend on which table the
    // animal uses. It has to happen before the restore, which decides then whether a dying set can
    // be queued.
    for (auto& sets : zoo.world.animals.types[size_t(ambler)].behaviourSets)
        sets["bdie"] = {Animals::Command{"fplay", {"stand", "1"}}};
    zoo.restore();
    const Animals::Member* d = zoo.animalNamed("Old");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hasDieSet, 1);
    ASSERT_FALSE(d->plan.empty());
    EXPECT_EQ(d->plan.back().set, "bdie");
}

// Covers a keeper who can stand at the saved place, one saved off the map and one of an unknown
// type. The first two are hired; the third is logged and counted as a failure, and leaves the
// missing-content message.
TEST(SaveImportUnits, StaffAreHiredAtTheirPlaceOrTheNearestFreeOne) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ZooEntitySpec kim = unit("keeper", "keeper/keeper", "f", 16.5f, 18.5f, 30, "Kim");
    kim.facing = 4;
    // Tiles of the exhibits the keeper looks after. The first two lie in the same pen and give one
    // entry, not two; tile 3,3 lies in no exhibit and gives none.
    kim.staffPairs = {{20, 20}, {21, 22}, {3, 3}};
    // Off the map: hired beside the pen's gate, on the free side of its edge.
    ZooEntitySpec lost = unit("keeper", "keeper/keeper", "m", -3.0f, 20.5f, 0, "Lost");
    ZooEntitySpec nobody = unit("keeper", "nosuchstaff", "m", 5.5f, 5.5f, 31, "Nemo");
    ASSERT_TRUE(zoo.load({kim, lost, nobody}));
    LogCapture log;
    zoo.restore();

    EXPECT_EQ(zoo.counts.staff, 2);
    EXPECT_EQ(zoo.counts.failures, 1);
    EXPECT_TRUE(log.contains("[Save] the original's nosuchstaff \"Nemo\" couldn't be put back at 5.5, 5.5"));
    EXPECT_EQ(SaveGame::lastError(), "Missing content: nosuchstaff.ai. Enable its mod and try again.");

    const Staff::Member* k = zoo.memberNamed("Kim");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->id, 30);
    EXPECT_GE(zoo.world.staff.nextId, 31);
    EXPECT_TRUE(k->female);
    EXPECT_NEAR(k->dirX, 0.0f, 1e-6f);
    EXPECT_NEAR(k->dirY, 1.0f, 1e-6f);
    EXPECT_EQ(k->exhibits, std::vector<int32_t>{zoo.pen});

    const Staff::Member* l = zoo.memberNamed("Lost");
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->id, 0);
    // An answer of -1 means no exhibit. The gate has a tile on both sides, and a keeper put on the
    // inner one would stand among the animals.
    EXPECT_EQ(zoo.world.fences.exhibitAt(int(std::floor(l->x)), int(std::floor(l->y))), -1);
    EXPECT_EQ(std::pair(int(std::floor(l->x)), int(std::floor(l->y))), std::pair(17, 20));
}

TEST(SaveImportUnits, StaffWithoutAGateNearbyStandOnTheNearestFreeTile) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.load({unit("keeper", "keeper/keeper", "m", -2.0f, -2.0f, 5, "Far")}));
    // With no gate left, the place beside a gate that the previous test relies on is not
    // available, so the search for the nearest free tile has to find the spot.
    for (auto& [edge, piece] : zoo.world.fences.pieces)
        piece.isGate = false;
    const int keeper = zoo.world.staff.typeIndex("staff/keeper/keeper.ai");
    ASSERT_GE(keeper, 0);
    // The nearest tile of the map where a keeper may stand, rows first.
    std::pair<int, int> nearest{-1, -1};
    double best = 1e18;
    for (int y = 0; y < zoo.world.map.height; ++y)
        for (int x = 0; x < zoo.world.map.width; ++x)
            if (zoo.world.staff.canPlace(keeper, x + 0.5f, y + 0.5f, zoo.world.map, zoo.world.fences, 0) == 0) {
                // Squared distance from the saved place at -2,-2 to the middle of the tile: x +
                // 0.5 - (-2) is x + 2.5. Tile 0,0 gives 6.25 + 6.25 = 12.5. The square root is
                // left out because it does not change which tile is nearest.
                const double d = (x + 2.5) * (x + 2.5) + (y + 2.5) * (y + 2.5);
                // Strictly less, so of two tiles equally far away the one met first stays, in rows
                // from the top. The import has to break ties the same way for the tiles to match.
                if (d < best) {
                    best = d;
                    nearest = {x, y};
                }
            }
    ASSERT_GE(nearest.first, 0);
    zoo.restore();
    const Staff::Member* f = zoo.memberNamed("Far");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::pair(int(std::floor(f->x)), int(std::floor(f->y))), nearest);
}

// An unknown helicopter type is replaced and not refused, unlike an unknown keeper type: nothing
// counts as a failure and no missing-content message is left.
TEST(SaveImportUnits, AnUnknownHelicopterIsHiredAsTheFirstHelicopterType) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ASSERT_TRUE(zoo.load({unit("helicopter", "chopper", "", 5.5f, 5.5f, 8, "Hawk")}));
    // A second helicopter type after the sample's own: the first in the list is the one hired.
    Staff::Type heli;
    heli.path = "staff/sampleheli.ai";
    heli.kind = Staff::Helicopter;
    zoo.world.staff.types.push_back(heli);
    int first = -1;
    for (size_t i = 0; i < zoo.world.staff.types.size() && first < 0; ++i)
        if (zoo.world.staff.types[i].kind == Staff::Helicopter)
            first = int(i);
    // Makes sure that a later helicopter type exists. Otherwise hiring the last type in the list
    // would pass the test as well.
    ASSERT_LT(first, int(zoo.world.staff.types.size()) - 1);
    zoo.restore();
    const Staff::Member* h = zoo.memberNamed("Hawk");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->type, first);
    EXPECT_EQ(zoo.counts.failures, 0);
    EXPECT_EQ(SaveGame::lastError(), "");
}

// Restores six saved guests, three of which are refused: one of an unknown type, one for its place
// and one for its id. The other three check the saved state, the shortened lists and the thoughts.
TEST(SaveImportUnits, GuestsTakeTheirSavedStateListsAndThoughts) {
    ImportedZoo zoo;
    ASSERT_TRUE(zoo.game.ok) << zoo.game.error;
    ZooEntitySpec ada = unit("guests", "woman", "guest", 10.5f, 15.5f, 17);
    ada.facing = 6;
    // Happiness, hunger, thirst, tiredness and bathroom need. Happiness is cut to -100, while the
    // needs stay within 0 to 100: 150 becomes 100 and -5 becomes 0.
    ada.guestHead = {-300, 150, -5, 40, 60};
    for (int i = 0; i < 10; ++i)
        ada.guestValues[size_t(i)] = 100 + i;
    // The last slot is no timer but the text id of the favourite animal's species. 5302 belongs to
    // the glider, so it comes back as that type's index.
    ada.guestValues[9] = 5302;
    ada.guestFirst = {1, 2, 3, 4, 5};
    // Seven known species among one unknown: the last five stay.
    ada.guestList = {5301, 9999, 5302, 5303, 5301, 5302, 5303, 5301};
    // Twelve visited tiles, of which the last ten stay. The pairs for 0 and 1 fall away, so the
    // list starts at x = 2 and ends with the pair 11, 22.
    for (int i = 0; i < 12; ++i)
        ada.guestPairs.emplace_back(i, 2 * i);
    ada.guestShort = int16_t(-2); // a visit count of 65534
    ZooEntitySpec ben = unit("guests", "boy", "boy", 15.5f, 25.5f, 18, "Ben");
    ZooEntitySpec alien = unit("guests", "alien", "x", 12.5f, 15.5f, 5, "Zed");
    // The type is the same as Twin's, who does come back, so the place alone is the reason for the
    // refusal.
    ZooEntitySpec away = unit("guests", "man", "guest", 40.5f, 15.5f, 6, "Far");
    // An id that does not fit a positive 32-bit number. For a guest this is a refusal, whereas an
    // animal with an unusable id is kept under a new one.
    ZooEntitySpec wrongId = unit("guests", "man", "guest", 12.5f, 15.5f, 0xFFFFFFFFu, "Neg");
    ZooEntitySpec twin = unit("guests", "man", "guest", 12.5f, 15.5f, 17, "Twin");
    std::vector<std::array<uint32_t, 5>> thoughts;
    // Six thoughts of Ada, newest first, one of which has no text, and one of Ben's.
    thoughts.push_back({1, 17, 0, 0xFFFFFFFFu, 0xFFFFFFFFu}); // no such string: skipped
    for (uint32_t id : {5101u, 5102u, 5103u, 5101u, 5102u, 5103u})
        thoughts.push_back({id, 17, 0, 0xFFFFFFFFu, 0xFFFFFFFFu});
    // The second word names the thinking guest, so this thought must go to Ben and not into Ada's
    // list.
    thoughts.push_back({5103, 18, 0, 0xFFFFFFFFu, 0xFFFFFFFFu});
    ASSERT_TRUE(zoo.load({ada, ben, alien, away, wrongId, twin}, thoughts));
    zoo.world.guests.guests.push_back({}); // a guest of the map load is gone after the restore
    LogCapture log;
    zoo.restore();

    EXPECT_EQ(zoo.counts.guests, 3);
    EXPECT_EQ(zoo.counts.failures, 3);
    EXPECT_TRUE(log.contains("[Save] original guest alien/x id 5 could not be restored"));
    EXPECT_TRUE(log.contains("[Save] original guest man/guest id 6 could not be restored"));
    EXPECT_TRUE(log.contains("[Save] original guest man/guest id 4294967295 could not be restored"));
    // Refused guests are logged and counted but leave no message for the player, not even for the
    // unknown type.
    EXPECT_EQ(SaveGame::lastError(), "");
    ASSERT_EQ(zoo.world.guests.guests.size(), 3u);
    // A second guest of a saved id takes a fresh one.
    EXPECT_EQ(zoo.world.guests.guests[2].id, 19);
    EXPECT_GE(zoo.world.guests.nextId, 20);

    const Guests::Guest& g = zoo.world.guests.guests[0];
    EXPECT_EQ(g.id, 17);
    // Ada's archive entry has no name, so one is made from her id. Ben's saved name is kept below.
    EXPECT_EQ(g.name, "Guest 17");
    EXPECT_EQ(zoo.world.guests.types[size_t(g.type)].name, "woman");
    EXPECT_FLOAT_EQ(g.x, 10.5f);
    EXPECT_NEAR(g.dirX, -1.0f, 1e-6f);
    EXPECT_NEAR(g.dirY, 0.0f, 1e-6f);
    EXPECT_EQ((std::array{g.happiness, g.hunger, g.thirst, g.tired, g.bathroom}),
              (std::array{-100.0f, 100.0f, 0.0f, 40.0f, 60.0f}));
    EXPECT_EQ((std::array{g.viewCheck, g.leaveCheck, g.hungerCheck, g.thirstCheck, g.bathroomCheck, g.energyCheck,
                          g.chaseCheck, g.trashCheck, g.souvenirCheck}),
              (std::array{100, 101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(g.carrying, (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
    const int glider = zoo.world.animals.typeIndex("animals/glider/glider.ai");
    EXPECT_EQ(g.favouriteAnimal, glider);
    EXPECT_EQ(g.recentKinds, (std::vector<int32_t>{5303, 5301, 5302, 5303, 5301}));
    ASSERT_EQ(g.recentTiles.size(), 10u);
    EXPECT_EQ(g.recentTiles.front().x, 2);
    EXPECT_EQ(g.recentTiles.back().y, 22);
    EXPECT_EQ(g.visits, 65534);
    // The five newest of the six with a text stay, in the order they were saved. The skipped one
    // takes no place, and the sixth, another Guide, is dropped.
    EXPECT_EQ(g.thoughts,
              (std::vector<std::string>{"Keeper", "Maintenance Worker", "Guide", "Keeper", "Maintenance Worker"}));
    // The id of the newest thought that has a text. The unknown string before it in the archive
    // does not count.
    EXPECT_EQ(g.lastThought, 5101);
    // As after a load of a saved game: half of the guest's one-second step has passed.
    EXPECT_TRUE(g.justDone);
    EXPECT_FLOAT_EQ(g.tickMs, 500);

    const Guests::Guest& b = zoo.world.guests.guests[1];
    EXPECT_EQ(b.name, "Ben");
    EXPECT_EQ(zoo.world.guests.types[size_t(b.type)].name, "boy");
    EXPECT_EQ(b.favouriteAnimal, -1);
    EXPECT_EQ(b.thoughts.size(), 1u);
}

// Turns the five words of a saved thought into its sentence. An empty result stands for a thought
// that cannot be worded in full, so that no sentence with an unfilled gap reaches a guest's list.
TEST(SaveImportUnits, ThoughtTexts) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    ZooReader model;
    ZooReader::Entity rex, nameless;
    rex.id = 41;
    rex.name = "Rex";
    nameless.id = 42;
    model.entities = {rex, nameless};
    ZooReader::Habitat pen;
    pen.tileX = 18;
    pen.tileY = 18;
    pen.name = "Savannah";
    model.habitats = {pen};
    // Marks a thought without a habitat tile, in both tile words.
    const uint32_t none = 0xFFFFFFFFu;
    struct Case {
        const char* what;
        // The words are the text id, the guest's id, the id of the subject and the two coordinates
        // of a habitat tile. The subject's name is tried first; the habitat at that tile serves
        // when the name is empty.
        std::array<uint32_t, 5> words;
        std::string text;
    } cases[] = {
        {"a plain text", {5101, 1, 0, none, none}, "Keeper"},
        {"the subject's name", {11000, 1, 41, none, none}, "Keepers cannot get into Rex."},
        {"a nameless subject: the habitat's name", {11000, 1, 42, 18, 18}, "Keepers cannot get into Savannah."},
        {"a nameless subject without a habitat tile", {11000, 1, 42, none, none}, ""},
        {"a habitat tile no habitat has", {11000, 1, 42, 3, 3}, ""},
        {"a percent sign left over", {18010, 1, 41, none, none}, ""},
        {"two names wanted", {11004, 1, 41, none, none}, ""},
        {"an unknown string", {1, 1, 41, none, none}, ""},
    };
    for (const Case& c : cases) {
        ZooReader::Thought t;
        t.words = c.words;
        EXPECT_EQ(SaveGame::thoughtText(model, t, game.resources), c.text) << c.what;
    }
}

// Species files of a test archive in the game's folder and of a switched-on mod that replaces one of them and
// adds one of its own.
struct ModdedSpecies {
    // The archive of the game goes in first, then the mod's, then the mod is switched on and the
    // resources are read again. The reload has to come last, as it is what makes the mod's otter
    // file replace the game's.
    ModdedSpecies() {
        // The default subtype f has a text id of its own, 6001, which wins over the general 6000.
        // The capitals in Jump and Whistle are there to differ from the mod's spelling.
        const std::string base = "[global]\ndefaultsubtype = f\n"
                                 "[characteristics/integers]\ncnameid = 6000\n"
                                 "[f/characteristics/integers]\ncnameid = 6001\n"
                                 "[f/tricks]\ntrick = Jump\ntrick = spin\n"
                                 "[f/tricks/jump]\nid = 7001\nname = Jump\nkeeperpretrick = Whistle\n"
                                 "[f/tricks/spin]\nid = 7002\n";
        // Against the game's file, jump differs in capitals alone, spin gains a type, and flip is
        // new. The text id 8000 should not show up in a base-game save's lookup.
        const std::string modded = "[global]\ndefaultsubtype = f\n"
                                   "[characteristics/integers]\ncnameid = 8000\n"
                                   "[f/tricks]\ntrick = jump\ntrick = spin\ntrick = flip\n"
                                   "[f/tricks/jump]\nid = 7001\nname = jump\nkeeperpretrick = whistle\n"
                                   "[f/tricks/spin]\nid = 7002\ntype = 1\n"
                                   "[f/tricks/flip]\nid = 7009\n";
        EXPECT_TRUE(testkit::writeZip(game.dir / "game" / "testspecies.kxd", {{"animals/otter/otter.ai", base}}));
        std::filesystem::create_directories(game.dir / "game" / "mods" / "Gamma");
        EXPECT_TRUE(testkit::writeZip(game.dir / "game" / "mods" / "Gamma" / "gamma.zip",
                                      {{"animals/otter/otter.ai", modded}, {"animals/modbeast/modbeast.ai", modded}}));
        game.mods.set({"Gamma"});
        EXPECT_TRUE(game.resources.reload());
        shows.resources = &game.resources;
    }
    Animals::Type type(const std::string& file, int nameId) const {
        Animals::Type t;
        t.file = file;
        t.nameId = nameId;
        return t;
    }
    // Asks whether a script consists of tricks as the base game has them, judged for a show made
    // just for the question. Nothing is added to the show list.
    bool tricks(const std::string& file, std::vector<std::string> script) {
        Shows::TankShow show;
        show.species = file;
        show.script = std::move(script);
        return SaveGame::originalTricks(game.resources, shows, show);
    }

    // Stands before the shows, which keep a pointer to its resources.
    animaltest::LoadedSampleGame game;
    Shows shows;
};

TEST(SaveImportUnits, BaseGameTextIdsOfSpecies) {
    ModdedSpecies s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    ASSERT_EQ(s.game.resources.modOf("animals/otter/otter.ai"), "Gamma");
    // The type in use carries the mod's 8000, but a base-game save names species by the game's own
    // ids, so the answer has to come from the replaced file: 6001.
    EXPECT_EQ(SaveGame::typeNameId(s.game.resources, s.type("animals/otter/otter.ai", 8000)), 6001);
    // The game has no file for a species that a mod adds, so there is no base-game id, and 0 says
    // so.
    EXPECT_EQ(SaveGame::typeNameId(s.game.resources, s.type("animals/modbeast/modbeast.ai", 8000)), 0);
    EXPECT_EQ(SaveGame::typeNameId(s.game.resources, s.type("animals/glider/glider.ai", 5302)), 5302);
    // The id 5 passed in is not returned, because no file stands behind the type.
    EXPECT_EQ(SaveGame::typeNameId(s.game.resources, s.type("animals/none/none.ai", 5)), 0);
}

// A trick counts as the game's own if the replaced file and the mod's agree on it apart from
// capitals, and one changed trick spoils the whole script. Script keys themselves must be in lower
// case.
TEST(SaveImportUnits, TrickChecksAgainstTheBaseGamesSpecies) {
    ModdedSpecies s;
    ASSERT_TRUE(s.game.ok) << s.game.error;
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> script;
        bool original;
    } cases[] = {
        {"an untouched species, any script", "animals/glider/glider.ai", {"anything"}, true},
        {"an empty script", "animals/glider/glider.ai", {}, false},
        {"a mod's own species", "animals/modbeast/modbeast.ai", {"jump"}, false},
        {"a trick as the game has it, from the default subtype's list", "animals/otter/otter.ai", {"jump"}, true},
        {"a trick whose type the mod changed", "animals/otter/otter.ai", {"jump", "spin"}, false},
        {"a trick only the mod has", "animals/otter/otter.ai", {"flip"}, false},
        {"a script key with capitals", "animals/otter/otter.ai", {"Jump"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.tricks(c.file, c.script), c.original) << c.what;
}

// The show tank of the marine zoo with a habitat record of a saved zoo at its first tile.
struct SavedShowZoo : showtest::MarineZoo {
    // Sets up a chain of links: the habitat's tile finds the tank, its ids find the record, the
    // record's kind finds the program, and the program's species id finds the species file. Later
    // tests break one link at a time.
    SavedShowZoo() {
        wire();
        habitat.tileX = 2;
        habitat.tileY = 2;
        habitat.hasTankBlock = true;
        // The saved number that the show frequency is worked out from. It is compared with the
        // three show intervals and is not an index itself.
        habitat.tankBase = 100;
        habitat.tankIds = {1001};
        ZooReader::TankEntry record;
        record.key = 1001;
        record.kind = 3;
        record.value = 7.25f;
        // Money amounts as float bits. The value that is not a number has to come back as 0, or it
        // would spoil each later sum.
        record.groupA = {bits(1.5f), bits(2.5f), bits(NAN)};
        record.groupB = {5, 6, 7};
        habitat.tankEntries = {record};
        ZooReader::Show program;
        program.kind = 3;
        program.wordB = 4100;
        // In saved order: spin, a reward, jump and an id that no trick has. The script keeps the
        // order of those that remain.
        for (int16_t trick : {7002, 7005, 7001, 7777})
            program.items.push_back({trick, "", {}});
        model.shows = {program};
    }
    // Copies the habitat into the model on each call, so a test can change the habitat and restore
    // again over the same tank. The two lists passed in run in parallel: 4100 is the second id and
    // so stands for the dolphin file.
    Shows::TankShow* restore() {
        model.habitats = {habitat};
        SaveGame::restoreShowTanks(model, shows, kit.fences, {0, 4100}, {"animals/other.ai", showtest::kDolphinFile});
        return shows.tank(showTank);
    }
    ZooReader model;
    ZooReader::Habitat habitat;
};

TEST(SaveImportUnits, ShowTanksTakeTheirSavedShow) {
    SavedShowZoo zoo;
    // Intervals far apart and set by the test, so the frequency cases below do not depend on the
    // sample game's numbers.
    zoo.shows.continuousShowInterval = 60;
    zoo.shows.frequentShowInterval = 30;
    zoo.shows.infrequentShowInterval = 10;
    Shows::TankShow* show = zoo.restore();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->species, showtest::kDolphinFile);
    // The reward (type 3) and an id without a trick are left out.
    EXPECT_EQ(show->script, (std::vector<std::string>{"spin", "tricks/jump"}));
    // The saved 100 lies beyond the longest interval of 60 and counts as that one, which is choice
    // 0.
    EXPECT_EQ(show->frequency, 0);
    EXPECT_DOUBLE_EQ(show->admission, 7.25);
    // Without summaries the records' figures are added up.
    EXPECT_EQ(show->amounts, (std::array<double, 3>{1.5, 2.5, 0}));
    EXPECT_EQ(show->counts, (std::array<int, 3>{5, 6, 7}));
    EXPECT_EQ(show->scores, (std::array<double, 3>{}));

    struct Case {
        int32_t saved;
        int frequency;
    } frequencies[] = {{45, 0}, {40, 1}, {12, 2}, {0, -1}, {-5, -1}};
    for (const Case& c : frequencies) {
        zoo.habitat.tankBase = c.saved;
        EXPECT_EQ(zoo.restore()->frequency, c.frequency) << c.saved;
    }
}

// First two records without summaries, whose figures are added up, then the same tank with
// summaries, which replace the sums.
TEST(SaveImportUnits, ShowTankPricesSummariesAndCounts) {
    SavedShowZoo zoo;
    zoo.habitat.tankEntries[0].value = 99.0f;
    ZooReader::TankEntry second = zoo.habitat.tankEntries[0];
    second.key = 1002;
    // A negative count adds nothing instead of lowering the sum: 5 + 0, 6 + 0 and 7 + 1 give 5, 6
    // and 8. The record's key 1002 is not among the tank's ids, yet its figures are included.
    second.groupB = {-2, 0, 1};
    zoo.habitat.tankEntries.push_back(second);
    Shows::TankShow* show = zoo.restore();
    ASSERT_NE(show, nullptr);
    // The saved price of 99 is cut to the highest one the shows allow.
    EXPECT_DOUBLE_EQ(show->admission, zoo.shows.maxShowAdmission);
    EXPECT_EQ(show->counts, (std::array<int, 3>{5, 6, 8}));
    EXPECT_EQ(show->amounts, (std::array<double, 3>{3.0, 5.0, 0}));

    // A price that is not finite leaves the fresh show's price; summaries take the place of the records.
    zoo.habitat.tankEntries[0].value = INFINITY;
    // Both flags are set, as the scores are in the first triple and the amounts and counts in the
    // other two.
    zoo.habitat.hasTripleA = zoo.habitat.hasTriples = true;
    zoo.habitat.tripleA = {bits(80.0f), bits(NAN), bits(20.0f)};
    zoo.habitat.tripleB = {bits(10.0f), bits(INFINITY), bits(30.0f)};
    zoo.habitat.tripleC = {4, -4, 9};
    show = zoo.restore();
    EXPECT_DOUBLE_EQ(show->admission, zoo.shows.defaultShowAdmission);
    // Scores that are not finite become 0, as do such amounts and the negative count below. The
    // good values beside them are kept.
    EXPECT_EQ(show->scores, (std::array<double, 3>{80, 0, 20}));
    EXPECT_EQ(show->amounts, (std::array<double, 3>{10, 0, 30}));
    EXPECT_EQ(show->counts, (std::array<int, 3>{4, 0, 9}));
}

// Breaks one link of the saved show per case. The tank itself must still be there with the
// settings of a fresh show, and nothing half restored, such as a price without a species.
TEST(SaveImportUnits, ShowTanksLeftAsTheyWere) {
    struct Case {
        const char* what;
        std::function<void(SavedShowZoo&)> change;
    } cases[] = {
        {"no show flag", [](SavedShowZoo& z) { z.habitat.hasTankBlock = false; }},
        {"no show tank at the first tile", [](SavedShowZoo& z) { z.habitat.tileX = z.habitat.tileY = 9; }},
        {"no record of the show ids", [](SavedShowZoo& z) { z.habitat.tankIds = {5}; }},
        {"no program of the record's number", [](SavedShowZoo& z) { z.model.shows[0].kind = 4; }},
        {"a species no type has", [](SavedShowZoo& z) { z.model.shows[0].wordB = 4101; }},
    };
    for (const Case& c : cases) {
        // A new zoo for each case, because a change or a restored show of one case would otherwise
        // carry over into the next.
        SavedShowZoo zoo;
        c.change(zoo);
        Shows::TankShow* show = zoo.restore();
        ASSERT_NE(show, nullptr) << c.what;
        EXPECT_EQ(show->species, "") << c.what;
        EXPECT_TRUE(show->script.empty()) << c.what;
        // Choice 1 is what a fresh show starts with. A successful restore of this record would
        // give 0 or 2 here, depending on the intervals, or a species above.
        EXPECT_EQ(show->frequency, 1) << c.what;
        EXPECT_DOUBLE_EQ(show->admission, zoo.shows.defaultShowAdmission) << c.what;
    }
}

} // namespace
} // namespace kx1
