/*
 * Checks the table of extras, the process-wide flags its entries point at, and how loadExtras and
 * setExtra move values between those flags and the settings files. The fixture points both
 * configuration paths into a temporary folder, so a test writes a file, sets a flag, makes the
 * call and then looks at the flag or the file. Most switches are stored in the [Extras] section of
 * zoo.ini, while "mods" is kept in mods.cfg.
 */
#include "foundation/Extras.h"

#include "TestFiles.h"
#include "foundation/IniReader.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"

#include <gtest/gtest.h>

#include <map>

namespace kx1 {

namespace {

// Flags are process-wide: each test starts from the built-in defaults and leaves them so.
class Extras : public ::testing::Test {
protected:
    // Copies the values behind the flag pointers, keyed by name, so that TearDown can write them
    // back through the same pointers.
    void SetUp() override {
        for (Extra& e : extras())
            saved[e.name] = *e.flag;
    }
    void TearDown() override {
        for (Extra& e : extras())
            *e.flag = saved[e.name];
    }
    std::map<std::string, bool> saved;
    // Must stay above the two environment members: members are built in declaration order, and
    // both paths are made from this folder.
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
    testkit::ScopedEnv mods{"KX1_MODS_CONFIG", (dir / "mods.cfg").string()};
};

TEST_F(Extras, TableOrderAndDefaults) {
    const char* off[] = {"daynight",        "fastforward",  "nofenceonpath",
                         "infocloseslists", "celebrations", "infinitemoney"};
    ASSERT_EQ(extras().size(), 27u);
    EXPECT_STREQ(extras().front().name, "daynight");
    EXPECT_STREQ(extras().back().name, "optionswindow");
    int on = 0;
    for (const Extra& e : extras()) {
        bool expectedOff = std::find_if(std::begin(off), std::end(off),
                                        [&](const char* n) { return std::string(n) == e.name; }) != std::end(off);
        EXPECT_EQ(*e.flag, !expectedOff) << e.name;
        on += *e.flag;
        EXPECT_NE(std::string(e.description), "");
    }
    // 27 entries less the six names in the off list; a listed name missing from the table would
    // change this count.
    EXPECT_EQ(on, 21);
}

TEST_F(Extras, WordsThatSwitch) {
    // Accepted words start from the opposite value, so a word that did nothing would fail. "yes"
    // starts off and the empty value starts on, which shows that neither is taken as a switch.
    struct Case {
        const char* value;
        bool before, after;
    } cases[] = {{"ON", false, true},  {"True", false, true},  {"1", false, true}, {"yes", false, false},
                 {"off", true, false}, {"FALSE", true, false}, {"0", true, false}, {"", true, true}};
    for (const Case& c : cases) {
        testkit::writeFile(dir / "zoo.ini", std::string("[Extras]\r\ndaynight=") + c.value + "\r\n");
        ExtraFlags::daynight = c.before;
        loadExtras();
        EXPECT_EQ(ExtraFlags::daynight, c.after) << c.value;
    }
}

TEST_F(Extras, TimedUnlocksAndExtrasSection) {
    // The shell turns "allunlocked" off for timed unlocks; "Extras" can turn it back on.
    testkit::writeFile(dir / "zoo.ini", "[user]\r\ntimedunlocks=1\r\n[Extras]\r\nallunlocked=1\r\n");
    ExtraFlags::allunlocked = false;
    loadExtras();
    EXPECT_TRUE(ExtraFlags::allunlocked);
    testkit::writeFile(dir / "zoo.ini", "[user]\r\ntimedunlocks=1\r\n");
    // With no entry in [Extras] the flag must keep this value; loadExtras does not bring back a
    // default.
    ExtraFlags::allunlocked = false;
    loadExtras();
    EXPECT_FALSE(ExtraFlags::allunlocked);
}

TEST_F(Extras, SetExtraStoresInExtras) {
    testkit::writeFile(dir / "zoo.ini", "[user]\r\nk=1\r\n");
    // The flag already holds the new value when setExtra is called; the call then stores it,
    // adding the section when the file has none.
    ExtraFlags::celebrations = false;
    EXPECT_TRUE(setExtra("celebrations", false));
    EXPECT_EQ(testkit::readFile(dir / "zoo.ini"), "[user]\r\nk=1\r\n\r\n[Extras]\r\ncelebrations=0\r\n");
}

TEST_F(Extras, ModsSwitchLivesInModsConfig) {
    testkit::writeFile(dir / "zoo.ini", "[Extras]\r\nmods=0\r\n");
    testkit::writeFile(dir / "mods.cfg", "loadMods=1\r\n");
    // The files disagree on purpose: the flag stays on, so mods=0 in zoo.ini is not obeyed.
    loadExtras();
    EXPECT_TRUE(ExtraFlags::mods);

    ExtraFlags::mods = false;
    EXPECT_TRUE(setExtra("mods", false));
    EXPECT_EQ(testkit::readFile(dir / "zoo.ini"), "[Extras]\r\nmods=0\r\n"); // untouched
    EXPECT_EQ(testkit::readFile(dir / "mods.cfg"), "loadMods=0\r\n");
}

TEST_F(Extras, FailedStorePutsTheFlagBack) {
    // A settings path inside a missing folder cannot be written.
    testkit::ScopedEnv bad("KX1_CONFIG_PATH", (dir / "missing" / "zoo.ini").string());
    // The new value is set first, as before a normal store; after the failure the flag holds the
    // opposite of the value passed.
    ExtraFlags::daynight = true;
    EXPECT_FALSE(setExtra("daynight", true));
    EXPECT_FALSE(ExtraFlags::daynight);

    // The mods switch is stored through its own path, so that path needs a missing folder too.
    testkit::ScopedEnv badMods("KX1_MODS_CONFIG", (dir / "missing" / "mods.cfg").string());
    Mods::loadModsFlag = false;
    EXPECT_FALSE(setExtra("mods", false));
    EXPECT_TRUE(ExtraFlags::mods);
    EXPECT_EQ(Mods::lastError(), "The mod switches could not be saved.");
}

} // namespace

} // namespace kx1
