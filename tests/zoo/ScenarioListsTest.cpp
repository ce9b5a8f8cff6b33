/*
 * Follows the scenario and freeform lists from raw list files to the entries a menu would show.
 * Each test writes a small game with ScenarioGame, loads it through ScenarioManager and compares
 * the entries, often with the log as a second witness of which files were read. The later tests
 * cover text: string table entries arrive as UTF-8, while the game's own files are converted from
 * a code page.
 */
#include "ScenarioFixture.h"
#include "foundation/Extras.h"
#include "zoo/ScenarioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx1 {
namespace {

using testscenarios::Files;
using testscenarios::ScenarioGame;

// Reduces the list to its section names, so one comparison checks both its content and its order.
std::vector<std::string> sections(const ScenarioManager& m) {
    std::vector<std::string> out;
    for (const auto& s : m.scenarios)
        out.push_back(s.section);
    return out;
}

TEST(ScenarioLists, LaterListFileWinsASectionAndOddNamesAreNeverRead) {
    // Four sections remain candidates for three places: [BA] matches [ba] despite the case and
    // replaces it in its first position, while [noscn] is dropped for having no scenario.
    // "scenario1.cfg" and the list inside the scenario folder are not read, so neither "long" nor
    // "inner" appears.
    ScenarioGame game(
        {
            {"scenar01.cfg", "[ba]\nscenario=scenario/a/a.scn\nname=10\nlocks=k1;k2\nunlocks=u1\n"
                             "[zz]\nscenario=scenario/z/z.scn\n[noscn]\nname=10\n"},
            {"scenar02.cfg", "[BA]\nscenario=scenario/b/b.scn\n[ex]\nscenario=scenario/e/e.scn\nexpansion=3\n"},
            {"scenario1.cfg", "[long]\nscenario=scenario/l/l.scn\n"}, // 13 characters
            {"scenario/scenar.cfg", "[inner]\nscenario=scenario/i/i.scn\n"},
        },
        {{10, u"Ten"}});
    testkit::LogCapture log;
    ScenarioManager m(game.resources());
    EXPECT_TRUE(log.contains("ScenarioManager initialized"));
    EXPECT_TRUE(log.contains("ScenarioDatabase initialized with 37 entries"));
    m.loadScenarios();
    EXPECT_TRUE(log.contains("Loading scenarios from scenar01.cfg"));
    EXPECT_TRUE(log.contains("Loading scenarios from scenar02.cfg"));
    EXPECT_FALSE(log.contains("scenario1.cfg"));
    EXPECT_TRUE(log.contains("Loaded 3 scenarios total"));
    EXPECT_EQ(sections(m), (std::vector<std::string>{"ba", "zz", "ex"}));

    const ScenarioManager::Scenario& ba = m.scenarios[0];
    EXPECT_EQ(ba.file, "scenario/b/b.scn"); // every field from the later file
    // The later [BA] has no name, and the "Ten" of the earlier file is not carried over, so the
    // name is made from the section. The locks and unlocks empty out for the same reason.
    EXPECT_EQ(ba.name, "Scenario: ba");
    EXPECT_TRUE(ba.locks.empty());
    EXPECT_TRUE(ba.unlocks.empty());
    EXPECT_FALSE(ba.locked); // a Beginner catalogue entry starts unlocked
    EXPECT_EQ(ba.icon, "ui/scenario/iconp/iconp");
    EXPECT_EQ(m.scenarios[1].icon, "ui/scenario/iconp/iconp"); // not in the catalogue

    m.sortScenarios();
    EXPECT_EQ(sections(m), (std::vector<std::string>{"ba", "ex", "zz"}));
    // Indexes outside the list give null instead of failing. With three scenarios, 3 is the first
    // one past the end, and no freeform maps were loaded, so even 0 is out of range there.
    EXPECT_EQ(m.getScenario(-1), nullptr);
    EXPECT_EQ(m.getScenario(3), nullptr);
    EXPECT_EQ(m.getFreeform(0), nullptr);
}

TEST(ScenarioLists, FreeformSizesTitlesAndDescriptions) {
    // A comment line in the list doubles as a size heading for the maps after it, and the key may
    // be written in either case. The last heading, "; Large ones", covers both C.scn and d.scn.
    ScenarioGame game(
        {
            {"freeform.cfg", ";; small maps\n[freeform]\nfreeform=maps/a.scn\n;LRG\nfreeform = maps/b.scn\n"
                             "; Large ones\r\nFreeform=maps/C.scn\r\nfreeform=maps/d.scn\n"},
            {"maps/a.scn", "[freeform]\nname=20\nicon=maps/a_icon\n"},
            {"maps/a.txt", "About A\r\n\n\n"},
            {"maps/b.txt", "Only a description"},
            {"maps/c.scn", "[freeform]\nicon=maps/c_icon\n"},
        },
        {{20, u"Alpha"}});
    testkit::LogCapture log;
    ScenarioManager m(game.resources());
    m.loadFreeformMaps();
    // The attempt is logged before the file is known to exist: this game holds freeform.cfg but
    // neither of the other two.
    EXPECT_TRUE(log.contains("Loading freeform maps from freeform1.cfg..."));
    EXPECT_TRUE(log.contains("Loading freeform maps from freeform2.cfg..."));
    EXPECT_TRUE(log.contains("Loading freeform maps from freeform.cfg..."));
    EXPECT_TRUE(log.contains("Loaded 4 freeform maps"));
    ASSERT_EQ(m.freeformMaps.size(), 4u);
    struct Want {
        const char* file;
        const char* title;
        const char* icon;
        const char* description;
        const char* size;
    };
    // The title falls back in steps. Map a has a name id, 20, which gives "Alpha"; b has no
    // scenario file and borrows its description; C and d have neither and show their path. C.scn
    // still gets its icon from maps/c.scn, so the lookup ignores case while the listed path keeps
    // its spelling. Line breaks at the end of a description are cut.
    const Want want[] = {
        {"maps/a.scn", "Alpha", "maps/a_icon", "About A", "Small"},
        {"maps/b.scn", "Only a description", "", "Only a description", "Medium"}, // " =" gets no size
        {"maps/C.scn", "Map: maps/C.scn", "maps/c_icon", "", "Large"},
        {"maps/d.scn", "Map: maps/d.scn", "", "", "Large"},
    };
    for (size_t i = 0; i < 4; ++i) {
        const auto& f = m.freeformMaps[i];
        EXPECT_EQ(f.file, want[i].file);
        EXPECT_EQ(f.title, want[i].title) << f.file;
        EXPECT_EQ(f.icon, want[i].icon) << f.file;
        EXPECT_EQ(f.description, want[i].description) << f.file;
        EXPECT_EQ(f.size, want[i].size) << f.file;
    }
}

TEST(ScenarioLists, EachExpansionReadsTheFirstFreeformListItHas) {
    // Two of the lists belong to the same expansion, xfreeform3.cfg and freeform6.cfg. The second
    // is tried first and wins, so tide.scn is not listed.
    ScenarioGame game(Files{{"freeform1.cfg", "[freeform]\nfreeform=maps/bone.scn\n"},
                            {"xfreeform3.cfg", "[freeform]\nfreeform=maps/tide.scn\n"},
                            {"freeform6.cfg", "[freeform]\nfreeform=maps/later.scn\n"}});
    testkit::LogCapture log;
    ScenarioManager m(game.resources());
    m.loadFreeformMaps();
    EXPECT_TRUE(log.contains("Found Bonegrove freeform: freeform1.cfg"));
    EXPECT_TRUE(log.contains("Found Tidewell freeform: freeform6.cfg"));
    EXPECT_FALSE(log.contains("freefo01.cfg"));
    EXPECT_FALSE(log.contains("freefo02.cfg"));
    ASSERT_EQ(m.freeformMaps.size(), 2u);
    EXPECT_EQ(m.freeformMaps[0].file, "maps/bone.scn");
    EXPECT_EQ(m.freeformMaps[1].file, "maps/later.scn"); // the lists after the first are not read
}

TEST(ScenarioLists, ShortHeadingCannotSelectSmall) {
    ScenarioGame game(
        Files{{"freeform.cfg", ";smal\n;SMALL\n[freeform]\nfreeform=maps/a.scn\n;sml\nfreeform=maps/b.scn\n"}});
    ScenarioManager m(game.resources());
    m.loadFreeformMaps();
    ASSERT_EQ(m.freeformMaps.size(), 2u);
    // ";SMALL" has a remainder of five characters; ";sml" changes nothing.
    EXPECT_EQ(m.freeformMaps[0].size, "Small");
    // A size stays in force until another heading changes it, so the second map inherits Small
    // from before the unrecognised line.
    EXPECT_EQ(m.freeformMaps[1].size, "Small");
}

TEST(ScenarioLists, ModMapsOnlyWithTheSwitchAndOnceRegardlessOfCase) {
    const Files base = {{"freeform.cfg", "[freeform]\nfreeform=FreeformA.scn\n"}};
    // Each mod map tests one rule. freeforma.scn differs from the listed FreeformA.scn in case
    // alone and must not appear twice, freeformb.scn is the one to be added, and freeformc.scn has
    // no design under [start] and is left out.
    const Files mod = {
        {"freeforma.scn", "[freeform]\ntitle=Twice\n[start]\ndesign=x\n"},
        {"freeformb.scn", "[freeform]\ntitle=Bay \x92s edge\nicon=b_icon\n[start]\ndesign=x\n"},
        {"freeformb.txt", "Mod\r\ntext"},
        {"freeformc.scn", "[freeform]\ntitle=No design\n"},
    };
    ScenarioGame game(base, {}, mod);
    // The switch is a global, so its value is kept and put back right after the second load, ahead
    // of the ASSERT that could end the test early.
    const bool saved = ExtraFlags::custommaps;
    {
        // With the switch off the same game lists just the one map from freeform.cfg, which shows
        // that the second map below comes from the switch and not from the mod being on.
        ExtraFlags::custommaps = false;
        ScenarioManager m(game.resources());
        m.loadFreeformMaps();
        EXPECT_EQ(m.freeformMaps.size(), 1u);
    }
    ExtraFlags::custommaps = true;
    testkit::LogCapture log;
    ScenarioManager m(game.resources());
    m.loadFreeformMaps();
    ExtraFlags::custommaps = saved;
    ASSERT_EQ(m.freeformMaps.size(), 2u);
    const auto& b = m.freeformMaps[1];
    EXPECT_EQ(b.file, "freeformb.scn");
    // Mod text is in the game's code page: the single byte 92 becomes the three UTF-8 bytes of a
    // right single quote. The log line carries the converted title too.
    EXPECT_EQ(b.title, "Bay \xE2\x80\x99s edge");
    EXPECT_EQ(b.icon, "b_icon");
    // Mod maps have no list heading above them, so the size is the default Medium.
    EXPECT_EQ(b.size, "Medium");
    EXPECT_EQ(b.description, "Mod\ntext");
    EXPECT_TRUE(log.contains("A map from a mod: Bay \xE2\x80\x99s edge (freeformb.scn)"));
}

TEST(ScenarioText, StringTableTextsAreAlreadyUtf8) {
    // The string table holds UTF-8; only the game's own files are in the code page.
    const std::u16string name = u"A\u2019s \u00e9";
    // These are the UTF-8 bytes of the name above. Converting them a second time would turn each
    // byte above 7F into a character of its own and garble the quote and the accent.
    const std::string utf8 = "A\xE2\x80\x99s \xC3\xA9";
    ScenarioGame game(
        {
            {"scenar01.cfg", "[ba]\nscenario=scenario/a/a.scn\nname=10\n"},
            {"freeform.cfg", "[freeform]\nfreeform=maps/a.scn\n"},
            {"maps/a.scn", "[freeform]\nname=10\n"},
            {"scenario/g/g.scn", "[goals]\ngoal=a\n[a]\ntext=10\n[b]\ntext=11\ntarga=10\n"},
            {"scenario/h/h.scn", "[goals]\ngoal=b\n[b]\ntext=11\ntarga=10\n"},
        },
        {{10, name}, {11, u"Adopt a %s"}});
    ScenarioManager m(game.resources());
    m.loadScenarios();
    m.loadFreeformMaps();
    ASSERT_EQ(m.scenarios.size(), 1u);
    EXPECT_EQ(m.scenarios[0].name, utf8);
    ASSERT_EQ(m.freeformMaps.size(), 1u);
    EXPECT_EQ(m.freeformMaps[0].title, utf8);
    // Goals are listed from the [goals] section, so [b] is skipped here although it has a text. In
    // the second file b is the goal: its text 11 is "Adopt a %s", and targa=10 puts the name in
    // place of the %s.
    EXPECT_EQ(m.loadGoals("scenario/g/g.scn"), std::vector<std::string>{" - " + utf8});
    EXPECT_EQ(m.loadGoals("scenario/h/h.scn"), std::vector<std::string>{" - Adopt a " + utf8});
}

TEST(ScenarioText, CodePageConversion) {
    EXPECT_EQ(scenariotext::toUtf8("it\x92s"), "it\xE2\x80\x99s");
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is
    // one. Joined, it would no longer be the byte A0 and a letter. The no-break space comes out as
    // a plain space.
    EXPECT_EQ(scenariotext::toUtf8("a\xA0"
                                   "b"),
              "a b");
    // The curly quotes and dashes get their proper characters: 93 and 94 are the double quotes, 96
    // and 97 the short and long dash, 91 the left single quote.
    EXPECT_EQ(scenariotext::toUtf8("\x93q\x94\x96\x97\x91"),
              "\xE2\x80\x9Cq\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94\xE2\x80\x98");
    // Other high bytes keep their value as the character number: 80 becomes C2 80 and E9 becomes
    // C3 A9. The euro sign that Windows-1252 has at 80 is not produced.
    EXPECT_EQ(scenariotext::toUtf8("\x80\xE9"), "\xC2\x80\xC3\xA9");
    // Blanks and line breaks are cut from both ends while those inside stay, and a text of nothing
    // but blanks becomes empty.
    EXPECT_EQ(scenariotext::trimBlanks(" \t\r\nx y\n "), "x y");
    EXPECT_EQ(scenariotext::trimBlanks(" \n"), "");
}

} // namespace
} // namespace kx1
