// The rename cheats' name table: its files and headers, matching units, one-time entries and the guard
// that switches it off while a saved game is read.

#include "../foundation/ResourceFixtures.h"
#include "RenameCheatsFixture.h"
#include "ZipWriter.h"

namespace kx1::testcheats {
namespace {

using RenameCheatsTable = CheatsTest;

// One archive holds what may feed the table beside what must not, so the list of names checks file
// choice and header reading together. Blanks before "[Bob]" are accepted, while text before
// "[Carol]" and the reversed brackets of Dave make no entry. The third file passes its length of 5
// so that the leading zero byte does not end the string, and its unclosed bracket adds no name.
TEST_F(RenameCheatsTable, FilesHeadersAndRepeatedSections) {
    testkit::TempDir dir;
    testkit::writeZip(dir / "names.kxd",
                      {{"skeepr01.cfg", "[Alice]\r\nbonuscash=100\r\ncolor0=260\r\naddresearch=5;6\r\n"
                                        "  \t[Bob]\r\ntype=keeper\r\nsubtype=f\r\n"
                                        "x [Carol]\r\nbonuscash=9\r\n"
                                        "]Dave[\r\nbonuscash=9\r\n"
                                        "[Eve]\r\nonetimebonus=0\r\nbonuscash=lots\r\n"},
                       {"skeepr02.cfg", "[Alice]\r\ncolor1=3\r\naddresearch=7\r\n[Eve]\r\ntype=man\r\n"},
                       {"skeepr03.cfg", std::string("\x00\x01[\xff\xfe", 5) + "garbage"},
                       {"skeeprs.txt", "[Frank]\r\nbonuscash=1\r\n"},
                       {"other.cfg", "[Gina]\r\nbonuscash=1\r\n"}});
    testkit::writeFile(dir / "zoo.ini", testkit::zooIni(dir.path().string()));
    testkit::LoadedResources loaded(dir / "zoo.ini");

    RenameCheats::loadNameTable(&loaded.resources);
    const auto& table = RenameCheats::nameTable();
    std::vector<std::string> names;
    for (const auto& [name, entry] : table)
        names.push_back(name);
    // The comparison covers order too. Frank and Gina are missing although their sections are well
    // formed, because neither skeeprs.txt nor other.cfg is taken as a name file.
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob", "Eve"}));

    const RenameCheats::Entry& alice = table.at("Alice");
    EXPECT_EQ(alice.bonusCash, 100); // kept by the second file
    // The table keeps the number as written; it is cut to its low byte when the entry is applied,
    // as the next test shows.
    EXPECT_EQ(alice.colors[0], 260);
    EXPECT_EQ(alice.colors[1], 3);
    // Lists from repeated sections are joined, 5 and 6 from the first file and then 7 from the
    // second, where a plain value stays or is replaced.
    EXPECT_EQ(alice.addResearch, (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(table.at("Bob").type, "keeper");
    EXPECT_EQ(table.at("Bob").subtype, "f");
    const RenameCheats::Entry& eve = table.at("Eve");
    // "lots" is not a number and reads as 0, without costing Eve her entry.
    EXPECT_EQ(eve.bonusCash, 0);
    EXPECT_EQ(eve.type, "man");
    EXPECT_TRUE(eve.oneTimeBonus); // the later section sets it back

    // Loading without resources empties the table and leaves none of the earlier names behind.
    RenameCheats::loadNameTable(nullptr);
    EXPECT_TRUE(RenameCheats::nameTable().empty());
}

TEST_F(RenameCheatsTable, EntriesApplyToTheirUnitsOnceUnlessTheySayOtherwise) {
    FakeZoo fake;
    fake.guests = {man(7), woman(), man()};
    fake.staff = {member(1, 0, false, 0, "keeper"), member(2, 0, true, 0, "keeper"), member(3, 1, false, 0, "handy")};
    fake.animals = {animal(10, 7, "lion")};
    fake.animals[0].female = true;
    RenameCheats::setHooks(fake.hooks());
    // After the name come type, subtype, cash, three colours, the programs to add and the one-time
    // mark. An empty type matches guests, staff and animals alike.
    RenameCheats::setNameEntry("Goldie", "", "", 250, 260, 0, 12, {40, 0}, true);
    RenameCheats::setNameEntry("Plain", "man", "", 0, 0, 0, 0, {}, false);
    RenameCheats::setNameEntry("Keeps", "keeper", "", 5, 0, 0, 0, {}, false);
    RenameCheats::setNameEntry("Her", "", "f", 1, 0, 0, 0, {}, false);
    RenameCheats::setNameEntry("Pair", "keeper", "m", 2, 0, 0, 0, {}, false);
    Zoo zoo = fake.zoo();

    // The rows share one zoo and one table and run in this order, so a row may depend on those
    // before it: the second Goldie row is empty because the first has used the name up. Plain has
    // no cash and still books "donation 0".
    struct Case {
        char on; // g guest, s staff, a animal
        int unit;
        const char* name;
        std::vector<std::string> log;
    } cases[] = {
        {'g', 0, "Goldie", {"donation 250", "program 40", "program 0"}},
        {'g', 2, "Goldie", {}}, // one time only
        {'g', 0, "Plain", {"donation 0"}},
        {'g', 0, "Plain", {"donation 0"}},
        {'g', 1, "Plain", {}}, // a woman is not of type "man"
        {'s', 1, "Keeps", {"donation 5"}},
        {'s', 2, "Keeps", {"donation 5"}},
        {'s', 3, "Keeps", {}},
        {'s', 2, "Her", {"donation 1"}},
        {'s', 1, "Her", {"donation 1"}}, // no type: the subtype is not tested
        {'a', 10, "Her", {"donation 1"}},
        {'g', 1, "Pair", {}},
        {'s', 1, "Pair", {"donation 2"}},
        {'s', 2, "Pair", {}},
        {'g', 0, "Nobody", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.on) + std::to_string(c.unit) + " " + c.name);
        if (c.on == 'g')
            RenameCheats::guestRenamed(zoo, c.unit, c.name);
        else if (c.on == 's')
            RenameCheats::staffRenamed(zoo, c.unit, c.name);
        else
            RenameCheats::animalRenamed(zoo, c.unit, c.name);
        EXPECT_EQ(fake.take(), c.log);
    }
    // The low byte of each colour; an entry without colours clears them.
    EXPECT_EQ(fake.guests[0].colors, (std::array<int, 3>{0, 0, 0}));
    // Names of repeatable entries are recorded as well, so being in this set blocks a name only if
    // its entry is marked as one-time. Nobody has no entry and leaves no trace.
    EXPECT_EQ(RenameCheats::usedOnce(), (std::set<std::string>{"Goldie", "Her", "Keeps", "Pair", "Plain"}));

    // The nines show which places are written: 260 becomes 260 - 256 = 4, then 1 and 2 follow, and
    // the fourth place keeps its 9 because an entry has three colours.
    int colours[4] = {9, 9, 9, 9};
    RenameCheats::setNameEntry("Dyed", "", "", 0, 260, 1, 2, {}, false);
    EXPECT_TRUE(RenameCheats::applyNameTable("Dyed", "", "", colours, 4));
    EXPECT_EQ(std::vector<int>(colours, colours + 4), (std::vector<int>{4, 1, 2, 9}));
    EXPECT_TRUE(RenameCheats::applyNameTable("Dyed", "", "", colours, 1));
    fake.take();

    // An empty name clears the whole table; it does not add an entry without a name.
    RenameCheats::setNameEntry("", "", "", 0, 0, 0, 0, {}, true);
    EXPECT_TRUE(RenameCheats::nameTable().empty());
}

TEST_F(RenameCheatsTable, ANameCarriedByASavedGameAndTheSuspendGuard) {
    FakeZoo fake;
    RenameCheats::setHooks(fake.hooks());
    RenameCheats::setNameEntry("Once", "", "", 10, 0, 0, 0, {}, true);
    // Puts the name among the used ones by hand, as a saved game would bring it in, so the first
    // call is refused although nothing was applied in this run.
    RenameCheats::usedOnce().insert("Once");
    EXPECT_FALSE(RenameCheats::applyNameTable("Once", "x", "m", nullptr, 0));
    RenameCheats::usedOnce().clear();
    {
        // Guards nest: the end of the inner one must not lift the outer one, so the call after it
        // is still refused.
        RenameCheats::Suspend outer;
        { RenameCheats::Suspend inner; }
        EXPECT_FALSE(RenameCheats::applyNameTable("Once", "x", "m", nullptr, 0));
        // A refusal under the guard does not use the name up. If it did, the one-time entry would
        // be lost and the call after the block would fail.
        EXPECT_TRUE(RenameCheats::usedOnce().empty());
    }
    EXPECT_TRUE(RenameCheats::applyNameTable("Once", "x", "m", nullptr, 0));
    // The log is read once at the end, so its single donation also proves that both refused calls
    // booked nothing.
    EXPECT_EQ(fake.take(), (std::vector<std::string>{"donation 10"}));
}

} // namespace
} // namespace kx1::testcheats
