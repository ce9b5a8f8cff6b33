// The rename cheats: each trigger name with its conditions and effect, and the zoo-wide operations.

#include "../foundation/ResourceFixtures.h"
#include "RenameCheatsFixture.h"
#include "ZipWriter.h"
#include "foundation/LabTrace.h"

#include <cctype>
#include <cstring>

namespace kx1::testcheats {
namespace {

using Flag = uint8_t RenameCheats::Flags::*;
enum class On { Guest, Staff, Animal, Exhibit };

// Guests are addressed by their position, staff and animals by the id in their first argument.
// Lion, grizzly, "Grizzly" and grizzly stand at 0 to 3 so that a trigger for the species must hit
// 1 and 3 and pass over the capitalised one. The last argument of animal 11 marks it as the
// expansion's.
FakeZoo sampleZoo() {
    FakeZoo z;
    z.guests = {man(), woman(), boy()};
    z.staff = {member(1, 0, false),
               member(2, 0, true),
               member(3, 1, false, 0, "handy"),
               member(4, 2, true, 0, "guide"),
               member(5, 3, false, 9551, "sci"),
               member(6, 1, true, 0, "handy"),
               member(7, 5, false, 0, "heli")};
    z.animals = {animal(10, 5016, "grizzly", 3), animal(11, 5300, "raptor", -1, 1), animal(12, 7, "lion", 4)};
    z.species = {"lion", "grizzly", "Grizzly", "grizzly"};
    z.flyerTypes = {{5052, 0}, {5053, 1}};
    return z;
}

// Gives the four rename calls one shape, so that a table row can name its kind of unit as data.
// The result is the tag of the trigger that fired, or an empty string. An exhibit has no unit
// number, so the argument is ignored there.
std::string rename(FakeZoo& fake, On on, int unit, const std::string& name) {
    Zoo zoo = fake.zoo();
    switch (on) {
    case On::Guest:
        return RenameCheats::guestRenamed(zoo, unit, name);
    case On::Staff:
        return RenameCheats::staffRenamed(zoo, unit, name);
    case On::Animal:
        return RenameCheats::animalRenamed(zoo, unit, name);
    case On::Exhibit:
        return RenameCheats::exhibitRenamed(zoo, name);
    }
    // The switch returns for the four kinds; this line serves a value outside the enum.
    return {};
}

// Compares the whole struct with a fresh one, so a flag that a test does not name is noticed too.
// This relies on Flags having no padding bytes, whose contents would be undefined.
bool noFlags() {
    RenameCheats::Flags none;
    return std::memcmp(&none, &RenameCheats::flags(), sizeof none) == 0;
}

// One rename and everything expected of it: the returned tag, the calls logged by the fake zoo and
// the flag set. Different names may share a tag, as Loud Lena and Loud Leo do, so a tag alone does
// not tell which name was used.
struct Trigger {
    On on;
    int unit;
    const char* name;
    const char* tag; // "" when nothing fires
    std::vector<std::string> log;
    // A pointer to the member that must become 1, or null when the rename must leave the flags
    // alone.
    Flag flag;
};

// Rows with an empty tag break a condition of a name that fires elsewhere: Honey Bear Hal works on
// staff 1 but not on the woman 2 or the helicopter 7. Where a firing row has an empty log and no
// flag, the tag is its whole proof; Fence Breaker, for example, finds no fences in the sample zoo.
// When adding a trigger, add its refusals beside it.
const Trigger kTriggers[] = {
    {On::Guest, 0, "Stormcrow", "0x607552", {"home 0", "home 1", "home 2"}, nullptr},
    {On::Guest, 0, "Old Socks", "0x607434", {"smell 0"}, nullptr},
    {On::Guest, 0, "Fence Breaker", "0x6074ed", {}, nullptr},
    {On::Guest, 0, "Lab Hazel", "0x607001", {"category 23213"}, nullptr},
    {On::Guest, 0, "Open Every Gate", "0x6000d3", {"all scenarios"}, nullptr},
    {On::Guest, 0, "Scrapyard Sam", "0x60d8e3", {"rubble"}, nullptr},
    {On::Guest, 0, "Paintbox Teal", "0x60739a", {}, nullptr},
    {On::Guest, 0, "Quick Nest", "0x63cfa1", {}, &RenameCheats::Flags::quickHatch},
    {On::Guest, 1, "Sneezy Pete", "0x43a62c", {"bits 1 2"}, nullptr},
    {On::Guest, 0, "Dye Dan", "0x43a62c", {"bits 0 16"}, nullptr},
    {On::Guest, 1, "Dye Dan", "", {}, nullptr},     // men only: a woman
    {On::Guest, 2, "Grumble Ogg", "", {}, nullptr}, // men only: a boy
    {On::Guest, 9, "Quick Nest", "", {}, nullptr},  // no such guest
    {On::Staff, 4, "Wandering Wren", "0x654ad8", {}, &RenameCheats::Flags::guideSwitch},
    {On::Staff, 3, "Leaf Blower", "0x607174", {"sales 300"}, nullptr},
    {On::Staff, 6, "Leaf Blower", "", {}, nullptr}, // a woman
    {On::Staff, 3, "Mender Max", "0x6070ef", {}, nullptr},
    {On::Staff, 3, "Wrecking Rob", "0x60d694", {"rubble"}, nullptr},
    {On::Staff, 1, "Honey Bear Hal", "0x63c2e3", {}, &RenameCheats::Flags::bearBreeding},
    {On::Staff, 2, "Honey Bear Hal", "", {}, nullptr}, // a woman
    {On::Staff, 7, "Honey Bear Hal", "", {}, nullptr}, // the helicopter has no trigger
    {On::Staff, 5, "Swift Sage", "0x63c2e4", {"speed 5 2"}, &RenameCheats::Flags::fastScientists},
    {On::Staff, 1, "Swift Sage", "", {}, nullptr}, // not a scientist
    {On::Staff, 2, "Loud Lena", "0x6392c1", {}, &RenameCheats::Flags::marketingTwice},
    {On::Staff, 1, "Loud Leo", "0x6392c1", {}, &RenameCheats::Flags::marketingTwice},
    {On::Staff, 2, "Loud Leo", "", {}, nullptr},
    {On::Staff, 4, "Loud Lena", "", {}, nullptr}, // a guide
    {On::Staff, 5, "Dr Fossil", "0x64e83a", {}, &RenameCheats::Flags::healToDinosaur},
    {On::Staff, 99, "Dr Fossil", "", {}, nullptr},
    {On::Animal,
     10,
     "Bash Bruin",
     "0x6075ea",
     {"bash 1 501", "bash 3 501", "dirty 3"},
     &RenameCheats::Flags::grizzlySwitch},
    {On::Animal, 12, "Bash Bruin", "", {}, nullptr},
    {On::Animal, 11, "Clearance Day", "0x607757", {"remove animal 11"}, nullptr},
    {On::Animal, 10, "Clearance Day", "", {}, nullptr},
    {On::Animal, 99, "Bash Bruin", "", {}, nullptr},
    {On::Exhibit, 0, "Star Attraction", "0x6392c0", {}, &RenameCheats::Flags::arrivalBonus},
    {On::Exhibit, 0, "Tip Jar", "0x63c54e", {}, &RenameCheats::Flags::doubleViewDonation},
    {On::Exhibit, 0, "Gold Rush", "0x63aff0", {}, &RenameCheats::Flags::doubleBuildingPay},
    {On::Exhibit, 0, "Secret Reef", "0x591325", {"available 5046"}, nullptr},
    {On::Exhibit, 0, "Stone Age", "0x607871", {}, nullptr},
    {On::Exhibit, 0, "Last Secret", "0x591325", {"available 5332"}, nullptr},
};

using RenameCheatsTriggers = CheatsTest;

TEST_F(RenameCheatsTriggers, EachNameFiresItsTriggerWhenItsConditionsHold) {
    for (const Trigger& t : kTriggers) {
        SCOPED_TRACE(std::string(t.name) + " on " + std::to_string(t.unit));
        // The cheats keep their state outside the zoo, so a new FakeZoo is not enough to make a
        // row independent of the rows before it.
        RenameCheats::resetRun();
        FakeZoo fake = sampleZoo();
        RenameCheats::setHooks(fake.hooks());
        EXPECT_EQ(rename(fake, t.on, t.unit, t.name), t.tag);
        EXPECT_EQ(fake.take(), t.log);
        if (t.flag) {
            EXPECT_EQ(RenameCheats::flags().*t.flag, 1);
            // The expected flag is put back before the check below, which then proves that no
            // other flag was set. It also leaves the shared flags clear for the next row.
            RenameCheats::flags().*t.flag = 0;
        }
        EXPECT_TRUE(noFlags());
    }
}

TEST_F(RenameCheatsTriggers, ACaseChangeOrABlankFiresNothing) {
    for (const Trigger& t : kTriggers) {
        // Rows that expect nothing are skipped, since a changed name that fires nothing there
        // would prove nothing.
        if (!*t.tag)
            continue;
        std::string lowered = t.name;
        // The cast matters because tolower is undefined for negative values, which a plain char
        // may hold. Lowering does change the names used here, as those with a tag contain
        // capitals.
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string leading = t.name;
        leading.insert(leading.begin(), ' ');
        std::string trailing = t.name;
        trailing.push_back(' ');
        for (const std::string& name : {lowered, leading, trailing}) {
            SCOPED_TRACE("[" + name + "]");
            FakeZoo fake = sampleZoo();
            RenameCheats::setHooks(fake.hooks());
            EXPECT_EQ(rename(fake, t.on, t.unit, name), "");
            EXPECT_TRUE(fake.take().empty());
            EXPECT_TRUE(noFlags());
        }
    }
}

// The renames act on one zoo in turn, so the colours checked later are those left by the earlier
// calls.
TEST_F(RenameCheatsTriggers, GuestColoursAndTheBirds) {
    FakeZoo fake = sampleZoo();
    // A boy and a second man are put inside a building, to separate what the trigger does to
    // clothes from what it does to smell.
    fake.guests[2].insideBuilding = true;
    fake.guests.push_back(man());
    fake.guests[3].insideBuilding = true;
    RenameCheats::setHooks(fake.hooks());
    Zoo zoo = fake.zoo();
    EXPECT_EQ(RenameCheats::guestRenamed(zoo, 0, "Old Socks"), "0x607434");
    EXPECT_EQ(fake.guests[3].colors, (std::array<int, 3>{5, 6, 0})); // inside: clothes, but no smell
    EXPECT_EQ(fake.guests[1].colors, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"smell 0"}));

    EXPECT_EQ(RenameCheats::guestRenamed(zoo, 0, "Paintbox Plum"), "0x60739a");
    EXPECT_EQ(fake.guests[0].colors[0], 0);
    EXPECT_EQ(fake.guests[0].colors[1], 6);
    EXPECT_EQ(fake.guests[1].colors[1], 1);
    // Tint Tom returns the same tag as Dye Dan and Sneezy Pete but changes a colour, here the
    // first one of guest 0 from 0 to 1.
    EXPECT_EQ(RenameCheats::guestRenamed(zoo, 0, "Tint Tom"), "0x43a62c");
    EXPECT_EQ(fake.guests[0].colors[0], 1);

    // Each spawn of the two storm flyers is counted; the allowed list grows only when it limits the types.
    fake.allowedFlyers = {7};
    // Starts at -1 so that a step that was not traced differs from one that reports no birds.
    int birds = -1;
    LabTrace::enabled = true;
    LabTrace::onStep = [&](const LabTrace::Step& step) {
        // Makes a string of the address so that the text is compared, not two pointers.
        if (std::string(step.address) == "0x607552")
            birds = static_cast<int>(step.fields[0].value);
    };
    RenameCheats::guestRenamed(zoo, 1, "Stormcrow");
    LabTrace::enabled = false;
    // The callback refers to the local variable birds and hangs on a global, so it must be removed
    // before this test returns.
    LabTrace::onStep = nullptr;
    EXPECT_EQ(birds, 30);
    // The list began with one type, and 1 + 30 spawns = 31: an entry is added per spawn even
    // though there are just two types, so duplicates are kept.
    EXPECT_EQ(fake.allowedFlyers.size(), 31u);
}

TEST_F(RenameCheatsTriggers, ZooWideOperationsAndTheirBookings) {
    FakeZoo fake = sampleZoo();
    RenameCheats::setHooks(fake.hooks());
    Zoo zoo = fake.zoo();

    // Fences: a piece at full life counts, a broken one is not collected, a piece that cannot break is not
    // counted.
    fake.fenceLife = {{1, 100}, {2, 0}, {3, 20}, {100, 50}};
    fake.fenceWorn = {{1, true}, {3, true}};
    // Of the four pieces, 1 and 3 count. Piece 2 has no life left and piece 100 cannot break. The
    // log read below holds the two repairs alone, so breaking itself writes no entry.
    EXPECT_EQ(RenameCheats::breakAllFences(zoo), 2);
    EXPECT_EQ(RenameCheats::repairWornFences(zoo), 2);
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"repair 1", "repair 3"}));

    // Cars: none books nothing, two book one donation.
    EXPECT_EQ(RenameCheats::wreckCars(zoo), 0);
    // The call to turn cars into rubble is made even with an empty list; it is the donation that
    // depends on finding a car.
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"rubble"}));
    fake.objects = {{1, 6138, "building", "a", "cars/a", false},
                    {2, 500, "building", "b", "shops/b", false},
                    {3, 6167, "scenery", "c", "cars/c", false}};
    EXPECT_EQ(RenameCheats::wreckCars(zoo), 2);
    // Both cars go in one call, one being a building and the other scenery, while the shop between
    // them stays. The 5500 is booked once and not per car.
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"rubble 1 3", "donation 5500"}));

    // Without definitions nothing is foliage; the sale is booked anyway.
    EXPECT_EQ(RenameCheats::removeFoliage(zoo), 0);
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"sales 300"}));

    // Only the expansion's animals go, for nothing.
    fake.animals.push_back(animal(13, 5301, "raptor", 2, 1));
    // Animals 11 and 13 leave; 10 and 12 lack the expansion mark and stay. The log has no donation
    // beside the removals.
    EXPECT_EQ(RenameCheats::sellExpansionAnimals(zoo), 2);
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"remove animal 11", "remove animal 13"}));

    // Only dinosaur dung turns into rocks, and only when the rock can be drawn.
    fake.piles = {{1, 1, "dinopoo", 10, 20}, {2, 1, "elephantpoo", 30, 40}, {3, 2, "dinopoo", 0, 0}};
    // Pile 1 goes first and the rock then takes its place at 10,20. Pile 3 has the same name but
    // differs in its second field and its position, and it stays.
    EXPECT_EQ(RenameCheats::dungToRocks(zoo), 1);
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"remove pile 1", "place scenery/other/lrock1.ai 10,20 0"}));
    fake.rockArt = false;
    EXPECT_EQ(RenameCheats::dungToRocks(zoo), 0);

    // Buildings take as many colours as they have slots.
    fake.colorSlots = {{1, 2}, {2, 1}, {3, 2}};
    // The last two numbers are the building colours. Object 1 has two slots and takes 21 and 16,
    // object 2 has one and takes 21, and object 3 has slots but is scenery and takes none. The log
    // also shows that the dung call without rock art removed nothing.
    RenameCheats::recolour(zoo, 8, 0, 0, 21, 16);
    EXPECT_EQ(fake.take(),
              (std::vector<std::string>{"object colour 1 0 21", "object colour 1 1 16", "object colour 2 0 21"}));
    // Reading the log empties it, which the checks in these tests count on when they compare one
    // operation at a time.
    EXPECT_TRUE(fake.take().empty());
}

// The zoo's hooks get real resources here, so the answers come from the definition files. A
// foliage value must be exactly 1, which leaves out the fern with its 2. The rubble setting works
// the other way round: a definition without it, like the stand, allows rubble, and 0 forbids it.
TEST_F(RenameCheatsTriggers, DefinitionsDecideFoliageAndRubble) {
    testkit::TempDir dir;
    testkit::writeZip(dir / "scenery.kxd", {{"scenery/trees/oak.ai", "[characteristics/integers]\r\ncfoliage=1\r\n"},
                                            {"scenery/trees/fern.ai", "[characteristics/integers]\r\ncfoliage=2\r\n"},
                                            {"scenery/need/hut.ai", "[characteristics/integers]\r\ncrubbleable=0\r\n"},
                                            {"scenery/need/stand.ai", "[x]\r\ny=1\r\n"}});
    testkit::writeFile(dir / "zoo.ini", testkit::zooIni(dir.path().string()));
    testkit::LoadedResources loaded(dir / "zoo.ini");
    FakeZoo fake;
    RenameCheats::setHooks(fake.hooks(&loaded.resources));
    Zoo zoo = fake.zoo();
    // Objects 5 and 6 share a definition and differ in the last field, which keeps 6 from becoming
    // rubble. Object 7 names a definition that does not exist and is left alone.
    fake.objects = {{1, 0, "trees", "scenery/trees/oak.ai", "trees/oak", false},
                    {2, 0, "trees", "scenery/trees/fern.ai", "trees/fern", false},
                    {3, 0, "trees", "scenery/trees/oak.ai", "trees/oak", false},
                    {4, 0, "need", "scenery/need/hut.ai", "need/hut", false},
                    {5, 0, "need", "scenery/need/stand.ai", "need/stand", false},
                    {6, 0, "need", "scenery/need/stand.ai", "need/stand", true},
                    {7, 0, "need", "scenery/need/missing.ai", "fences/missing", false}};
    EXPECT_EQ(RenameCheats::rubbleNeedBuildings(zoo), 1);
    EXPECT_EQ(RenameCheats::removeFoliage(zoo), 2);
    // The oaks go from the last to the first. The index, the redraw and the sale follow once for
    // the whole batch, not once per tree.
    EXPECT_EQ(fake.take(),
              (std::vector<std::string>{"rubble 5", "remove 3", "remove 1", "index", "dirty -1", "sales 300"}));
}

TEST_F(RenameCheatsTriggers, HalloweenOnceARunAndItsItemEveryTime) {
    FakeZoo fake = sampleZoo();
    fake.flyerTypes[5084] = 4;
    fake.allowedFlyers = {1};
    fake.objects = {{1, 0, "building", "", "shops/b", false}};
    fake.colorSlots = {{1, 2}};
    RenameCheats::setHooks(fake.hooks());
    Zoo zoo = fake.zoo();
    // The arguments are the day and then the month, counted from 1, so 31 and 10 is the one date
    // here that works.
    EXPECT_FALSE(RenameCheats::halloween(zoo, 30, 10));
    EXPECT_FALSE(RenameCheats::halloween(zoo, 31, 12));
    EXPECT_TRUE(fake.take().empty());
    EXPECT_TRUE(RenameCheats::halloween(zoo, 31, 10));
    // The 4 is the value stored for flyer type 5084 above. The building has two slots and so takes
    // both colours, 7 and 5.
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"flyer 4 0 30", "object colour 1 0 7", "object colour 1 1 5",
                                                     "available 7078"}));
    // The type joins the allowed list once, unlike the storm flyers, which add an entry per bird.
    EXPECT_EQ(fake.allowedFlyers, (std::vector<int>{1, 5084}));
    EXPECT_EQ(fake.guests[1].colors, (std::array<int, 3>{10, 11, 0}));
    EXPECT_TRUE(RenameCheats::halloween(zoo, 31, 10));
    // A second call on the same date still returns true, but birds and colours are not repeated;
    // just the item is made available again.
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"available 7078"}));
}

} // namespace
} // namespace kx1::testcheats
