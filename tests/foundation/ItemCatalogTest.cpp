// The item catalogue: which files become items, their fields, the unlock state and the buy-menu order.

#include "foundation/ItemCatalog.h"

#include "ResourceFixtures.h"
#include "ZipWriter.h"

#include <gtest/gtest.h>

#include <thread>

namespace kx1 {

namespace {

using Item = ItemCatalog::Item;

// This parser follows other rules than IniReader: ';' starts a comment even after a value, '#'
// does not, and a repeated key does not append. Each section keeps its key-value pairs apart from
// its lines without '='.
TEST(ItemCatalogText, SectionsKeysLinesAndPairs) {
    ItemCatalog::IniText ini("top = before any header\r\n"
                             "[Global] ; a comment\r\n"
                             "  Type =  Animal  \r\n"
                             "type = second ; the first one wins\r\n"
                             "# not a comment = kept\r\n"
                             "\r\n"
                             "[Member]\r\n"
                             "Animals\r\n"
                             "  AQUA\t\r\n"
                             "[ spaced ]\r\n"
                             "[global]\n"
                             "extra = x=y\n"
                             "[no end");
    // Keys above the first header are kept under the empty section name.
    EXPECT_EQ(ini.get("", "top"), "before any header");
    // Keys are folded and values trimmed with their case kept. get() returns the first of the
    // repeated keys, while pairs below still holds both.
    EXPECT_EQ(ini.get("global", "type"), "Animal");
    EXPECT_EQ(ini.get("global", "# not a comment"), "kept");
    EXPECT_EQ(ini.get("global", "extra"), "x=y");
    // Names are folded when read but not when looked up, so "Global" misses, and a miss gives an
    // empty string.
    EXPECT_EQ(ini.get("Global", "type"), "");
    EXPECT_EQ(ini.get("missing", "type"), "");
    // A reopened section is listed again, yet its content joins the earlier one: "extra" ends up
    // in the same pairs as "type".
    EXPECT_EQ(ini.sections, (std::vector<std::string>{"global", "member", " spaced ", "global"}));
    EXPECT_EQ(ini.lines["member"], (std::vector<std::string>{"animals", "aqua"}));
    // A header without ']' is an ordinary line of the section that is open, here the reopened
    // global.
    EXPECT_EQ(ini.lines["global"], (std::vector<std::string>{"[no end"}));
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ini.pairs["global"],
              (Pairs{{"type", "Animal"}, {"type", "second"}, {"# not a comment", "kept"}, {"extra", "x=y"}}));

    ItemCatalog::IniText sub("[f/x]\nk = from f\n[x]\nk = plain\nn = 42abc\n[y]\nk =\n");
    // Prefixes are tried in the order given. For "x" there is no [m/x], so [f/x] answers before
    // the plain [x], which the empty prefix stands for.
    ItemCatalog::SubtypeLookup look{{"m/", "f/", ""}, sub};
    EXPECT_EQ(look.get("x", "k"), "from f");
    EXPECT_EQ(look.get("y", "k"), "");
    // Unlike IniReader's getInt(), this conversion does not throw: it stops at the first character
    // that is no digit, gives 0 for empty text and clamps a too large number to the highest int.
    EXPECT_EQ(catalogNumber("42abc"), 42);
    EXPECT_EQ(catalogNumber("  -7"), -7);
    EXPECT_EQ(catalogNumber(""), 0);
    EXPECT_EQ(catalogNumber("99999999999999999999"), 2147483647);
}

// Definition file text: [member] lines, then the rest as given.
std::string definition(const std::vector<std::string>& members, const std::string& rest) {
    // With no members the [member] header is left out altogether. The rest should open with its
    // own header, or its lines would fall into the section written last.
    std::string text = "[global]\r\ntype = thing\r\n";
    if (!members.empty()) {
        text += "[member]\r\n";
        for (const std::string& m : members)
            text += m + "\r\n";
    }
    return text + rest;
}

// Lays out a small game directory with one main archive and one mod. The data members are built
// before SetUp() runs, so the directory, the mod list and the environment are already in place
// when the archives are written.
struct CatalogBuild : ::testing::Test {
    void SetUp() override {
        testkit::writeFile(game / "zoo.ini", testkit::zooIni("."));
        // The unlock lists chain by name: in unlock1.scn goal G leads to section g, with value 5,
        // whose targa T leads to the ids 10 and 11. unlock2.scn gives id 10 again at 2. The lion
        // (10) is expected at 2 and the zebra (11) at 5, so the value 0 for id 11 in other.scn
        // must not count. "other = H" is no goal line, and sub/c.cfg is not among the registries
        // read.
        ASSERT_TRUE(testkit::writeZip(
            game / "data.kxd",
            {
                {"a.cfg",
                 "[animals]\r\nzebra = animals/zebra.ai\r\nnotes = animals/readme.txt\r\nshort = .ai\r\n"
                 "dup = Animals\\Lion.AI\r\nmissing = animals/missing.ai\r\nnomembers = animals/nomembers.ai\r\n"
                 "[zebra/subtypes]\r\nf\r\nm\r\n"},
                {"b.cfg", "[big cats]\r\nlion = animals/lion.ai\r\n[staff]\r\nvet = staff/vet.ai\r\n"
                          "cleaner = staff/cleaner.ai\r\nboss = staff/boss.ai\r\n[food]\r\nhay = food/hay.ai\r\n"
                          "[animals]\r\nmodcat = animals/modcat.ai\r\n"},
                {"sub/c.cfg", "[animals]\r\nignored = animals/ignored.ai\r\n"},
                {"animals/readme.txt", "not an item"},
                {"animals/ignored.ai", definition({"animals"}, "")},
                {"animals/lion.ai", definition({"Animals", "aqua"}, "[characteristics/integers]\r\ncNameID = 10\r\n"
                                                                    "[1031]\r\ncName = L\xc3\xb6we\r\n"
                                                                    "[defaultlcid]\r\nlcid = 1036\r\n"
                                                                    "[1036]\r\ncName = Lion\r\n")},
                {"animals/zebra.ai",
                 definition({"animals", "dinosaur"},
                            "[icon]\r\nicon = z\r\n[f/icon]\r\nicon = zf\r\n"
                            "[characteristics/integers]\r\ncNameID = 11\r\ncPurchaseCost = 500\r\n"
                            "cHabitat = 3\r\n[f/characteristics/integers]\r\ncPurchaseCost = 700\r\n"
                            "[characteristics/strings]\r\ncPrefIcon = zp\r\n")},
                {"animals/nomembers.ai", definition({}, "")},
                {"staff/vet.ai", definition({"staff"}, "[icon]\r\nicon = v\r\n[f/icon]\r\nicon = vf1\r\nicon = vf2\r\n"
                                                       "[characteristics/integers]\r\ncWorkCheck = 3\r\n")},
                {"staff/boss.ai", definition({"staff"}, "[global]\r\ndefaultsubtype = Night\r\n"
                                                        "[icon]\r\nicon = b\r\n[m/icon]\r\nicon = bm\r\n"
                                                        "[night/characteristics/integers]\r\ncWorkCheck = 1\r\n"
                                                        "[characteristics/integers]\r\ncWorkCheck = 7\r\n")},
                {"staff/cleaner.ai", definition({"staff"}, "")},
                {"food/hay.ai", definition({}, "[characteristics/integers]\r\ncNameID = 20\r\n")},
                {"x/bench.ucs", definition({"scenery"}, "[characteristics/integers]\r\ncNameID = 40\r\n")},
                {"scenery/other/gate.ai", definition({"zoogate"}, "")},
                {"scenery/other/rock.ai", definition({"rocks"}, "")},
                {"fences/glass.ai", definition({"fence"}, "[tankfence]\r\n[characteristics/integers]\r\n"
                                                          "cIsShowFence = 1\r\n")},
                {"freeform/unlock1.scn", "[goals]\r\ngoal = G\r\nother = H\r\n[g]\r\nvalue = 5\r\ntarga = T\r\n"
                                         "[t]\r\nid = 10\r\nid = 11\r\n"},
                {"freeform/unlock2.scn", "[goals]\r\ngoal = h\r\n[h]\r\nvalue = 2\r\ntarga = u\r\n[u]\r\nid = 10\r\n"},
                {"freeform/other.scn", "[goals]\r\ngoal = h\r\n[h]\r\nvalue = 0\r\ntarga = u\r\n[u]\r\nid = 11\r\n"},
            }));
        // The modcat is named by b.cfg in the main archive, but its file exists only here, which
        // is what marks the item as coming from a mod.
        ASSERT_TRUE(testkit::writeZip(game / "mods" / "M" / "m.zip",
                                      {{"animals/modcat.ai", definition({"animals"}, "")},
                                       {"fences/glass.ai", definition({"fence"}, "[tankfence]\r\n")}}));
    }

    testkit::TempDir dir;
    std::filesystem::path game = dir / "game";
    // The comma expression creates the directory before the working directory moves into it.
    // Members are built in the order declared, so dir and game must stay above this line.
    testkit::ScopedCwd cwd{(std::filesystem::create_directories(game), game)};
    testkit::SwitchedOnMods mods{dir / "mods.cfg", game / "mods", {"M"}};
    // LC_ALL and LC_MESSAGES outrank LANG, so a value left over from the user's shell could
    // otherwise decide the language of the names.
    testkit::ScopedEnv all{"LC_ALL", std::nullopt};
    testkit::ScopedEnv messages{"LC_MESSAGES", std::nullopt};
    testkit::ScopedEnv lang{"LANG", "de_DE.UTF-8"};
    testkit::ScopedEnv dump{"KX_DUMP_CATALOG", std::nullopt};
};

TEST_F(CatalogBuild, ItemsFromRegistriesItemFilesAndGates) {
    testkit::LoadedResources loaded(game / "zoo.ini");
    ItemCatalog catalog;
    testkit::LogCapture log;
    catalog.build(&loaded.resources, false);
    // The two registries are a.cfg and b.cfg, and the two lists are the unlock files.
    EXPECT_TRUE(log.contains("[ItemCatalog] 9 items from 2 registry files, 2 unlock lists in "));
    EXPECT_FALSE(log.contains("[CATALOG]"));

    // Sections are taken in file order but keys alphabetically within each, so "dup" gets 0,
    // "nomembers" 1 and "zebra" 2 although zebra is written first. The entries "notes" and "short"
    // name no item file and take no number. Items outside the registries, the bench and the gate,
    // come last.
    struct Case {
        const char* file;
        int order;
        const char* category;
        const char* key;
        int unlockAt;
        bool fromMod;
        bool ucFile;
    } cases[] = {
        // The lion is named twice: first by a.cfg; the missing file takes no order, the file without members
        // takes one and is dropped.
        {"animals/lion.ai", 0, "animals", "dup", 2, false, false},
        {"animals/zebra.ai", 2, "animals", "zebra", 5, false, false},
        {"staff/boss.ai", 3, "staff", "boss", -1, false, false},
        {"staff/cleaner.ai", 4, "staff", "cleaner", -1, false, false},
        {"staff/vet.ai", 5, "staff", "vet", -1, false, false},
        {"food/hay.ai", 6, "food", "hay", -1, false, false},
        {"animals/modcat.ai", 7, "animals", "modcat", 0, true, false},
        {"x/bench.ucs", 8, "", "", 0, false, true},
        {"scenery/other/gate.ai", 9, "building", "", -1, false, false},
    };
    // A wrong count must end the test here, because the loop indexes the items by the table's
    // length.
    ASSERT_EQ(catalog.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Item& item = catalog.items[i];
        EXPECT_EQ(item.file, c.file);
        EXPECT_EQ(item.order, c.order) << c.file;
        EXPECT_EQ(item.category, c.category) << c.file;
        EXPECT_EQ(item.key, c.key) << c.file;
        EXPECT_EQ(item.unlockAt, c.unlockAt) << c.file;
        EXPECT_EQ(item.fromMod, c.fromMod) << c.file;
        EXPECT_EQ(item.ucFile, c.ucFile) << c.file;
    }

    const Item* lion = catalog.findById(10);
    ASSERT_NE(lion, nullptr);
    EXPECT_EQ(lion->name, "L\xc3\xb6we"); // the user's language (de_DE: 1031)
    EXPECT_EQ(lion->members, (std::set<std::string>{"animals", "aqua"}));
    // The lion, with aqua among its members, is in group 2; the zebra, with dinosaur, is in group
    // 1.
    EXPECT_EQ(lion->group, 2);

    // The registry's subtype "f" comes before the plain sections.
    const Item* zebra = catalog.find("animals/zebra.ai");
    // The f section's 700 beats the plain 500. The habitat has no f entry, so the plain section
    // supplies it.
    EXPECT_EQ(zebra->cost, 700);
    EXPECT_EQ(zebra->habitat, 3);
    EXPECT_EQ(zebra->icon, "zf");
    // The icons come from one section alone: the plain "z" is not added to the list.
    EXPECT_EQ(zebra->icons, std::vector<std::string>{"zf"});
    EXPECT_EQ(zebra->prefIcon, "zp");
    EXPECT_EQ(zebra->group, 1);
    // A file without cWorkCheck gets -1, which stays distinct from a real 0.
    EXPECT_EQ(zebra->workCheck, -1);

    // "m/" first, then the file's own subtype; staff try "f/" before both.
    const Item* boss = catalog.find("staff/boss.ai");
    // The file's default subtype "Night" is folded to find [night/characteristics/integers], whose
    // 1 beats the plain 7.
    EXPECT_EQ(boss->workCheck, 1);
    EXPECT_EQ(boss->icon, "bm");
    EXPECT_EQ(boss->icons, std::vector<std::string>{"bm"});
    const Item* vet = catalog.find("staff/vet.ai");
    // With two icon lines in [f/icon], the first becomes the item's icon and the list keeps both
    // in order.
    EXPECT_EQ(vet->icon, "vf1");
    EXPECT_EQ(vet->icons, (std::vector<std::string>{"vf1", "vf2"}));
    EXPECT_EQ(vet->workCheck, 3);

    // The file has no [member] section, so its category stands in as its only member. The same gap
    // under [animals] gets nomembers.ai dropped.
    EXPECT_EQ(catalog.find("food/hay.ai")->members, std::set<std::string>{"food"});
    // Only sub/c.cfg names this file, so it stays out although the archive has it.
    EXPECT_EQ(catalog.find("animals/ignored.ai"), nullptr);
    EXPECT_EQ(catalog.find("fences/glass.ai"), nullptr);
    EXPECT_EQ(catalog.findById(99), nullptr);

    // Built once; a rebuild reads again and keeps what the game set.
    catalog.overrides["staff/boss.ai"] = true;
    catalog.unlockLevel = 4;
    // Without clearing, the first build's log line would still be found by the check after the
    // next build.
    log.clear();
    catalog.build(&loaded.resources, false);
    EXPECT_FALSE(log.contains("[ItemCatalog]"));
    {
        // The names are chosen while building: the lookup below runs after this scope has ended
        // and still finds the name picked inside it.
        testkit::ScopedEnv english("LANG", "C");
        catalog.build(&loaded.resources, true);
    }
    EXPECT_TRUE(log.contains("[ItemCatalog] 9 items"));
    EXPECT_EQ(catalog.findById(10)->name, "Lion"); // no 1033 section: the file's default language
    EXPECT_TRUE(catalog.overrides.at("staff/boss.ai"));
    EXPECT_EQ(catalog.unlockLevel, 4);
    // Without resources even a forced rebuild leaves the existing items in place.
    catalog.build(nullptr, true);
    EXPECT_EQ(catalog.size(), 9u);
}

TEST_F(CatalogBuild, ASecondBuildWaitsForTheRunningOne) {
    testkit::LoadedResources loaded(game / "zoo.ini");
    ItemCatalog catalog;
    testkit::LogCapture log;
    // The thread uses the catalogue and the resources by reference, so it must be joined before
    // they go out of scope.
    std::thread background([&] { catalog.build(&loaded.resources, false); });
    catalog.build(&loaded.resources, false);
    // This has to be a check that lets the test go on: returning before join() would destroy a
    // joinable thread and end the whole program.
    EXPECT_EQ(catalog.size(), 9u); // whichever ran, it had finished
    background.join();
    // Counted after the join, when both calls are over. One line means one of them built and the
    // other found the work done.
    EXPECT_EQ(log.count("[ItemCatalog]"), 1u);
}

Item made(const char* file, std::set<std::string> members, int unlockAt) {
    Item item;
    item.file = file;
    item.members = std::move(members);
    item.unlockAt = unlockAt;
    return item;
}

TEST(ItemCatalogUnlocks, StateFromLevelFlagsAndOverrides) {
    ItemCatalog catalog;
    // None of these three items is added to the catalogue, so the state must come from the item
    // passed in, the flags and the overrides.
    const Item timed = made("timed.ai", {}, 12);
    const Item start = made("start.ucs", {}, 0);
    const Item never = made("never.ai", {}, -1);
    // In timed freeform play an item opens once the level reaches its unlockAt: 12 is closed at
    // level 0 and open at level 12. A scenario or untimed play opens all but those at -1, whatever
    // the level.
    struct Case {
        const char* what;
        bool scenario, untimed;
        int level;
        bool timed, start, never;
    } cases[] = {
        {"freeform at level 0", false, false, 0, false, true, false},
        {"freeform at level 12", false, false, 12, true, true, false},
        {"scenario", true, false, 0, true, true, false},
        {"untimed freeform", false, true, 0, true, true, false},
        {"untimed scenario", true, true, 0, true, true, false},
    };
    for (const Case& c : cases) {
        catalog.scenario = c.scenario;
        catalog.untimed = c.untimed;
        catalog.unlockLevel = c.level;
        EXPECT_EQ(catalog.unlockState(timed), c.timed) << c.what;
        EXPECT_EQ(catalog.unlockState(start), c.start) << c.what;
        EXPECT_EQ(catalog.unlockState(never), c.never) << c.what;
    }

    // The last case leaves both flags on, and they would hide the forced lock tested below, since
    // untimed play outranks it.
    catalog.scenario = catalog.untimed = false;
    catalog.unlockLevel = 0;
    // The result tells whether the state changed, so the same call repeated gives false.
    EXPECT_TRUE(catalog.setUnlocked(never, true));
    EXPECT_FALSE(catalog.setUnlocked(never, true));
    EXPECT_TRUE(catalog.unlockState(never));
    EXPECT_TRUE(catalog.setUnlocked(start, false));
    EXPECT_FALSE(catalog.unlockState(start));
    // Untimed freeform play offers every item a level could unlock, whatever the game forced.
    catalog.untimed = true;
    EXPECT_TRUE(catalog.unlockState(start));
}

TEST(ItemCatalogUnlocks, BuyMenuOrder) {
    ItemCatalog catalog;
    auto add = [&](Item item) {
        // The order is the position in the list, which gives the sort something to fall back on
        // when all else is equal.
        item.order = static_cast<int>(catalog.items.size());
        catalog.items.push_back(std::move(item));
        return &catalog.items.back();
    };
    // add() hands out pointers into this vector, so it must never reallocate. The test adds 19
    // items; raise the number before adding more than 20.
    catalog.items.reserve(20);
    auto staff = [&](const char* file, int workCheck) {
        Item i = made(file, {"staff"}, 0);
        i.workCheck = workCheck;
        return add(i);
    };
    const Item* noCheck = staff("staff/a.ai", -1);
    const Item* two = staff("staff/b.ai", 2);
    const Item* zero = staff("staff/c.ai", 0);
    const Item* locked = staff("staff/d.ai", 1);
    // The item added last is still at the back, so this closes "locked" through the catalogue's
    // own copy.
    catalog.items.back().unlockAt = -1;
    // Staff sort by workCheck upwards, 0, 1, 2, with -1 for no check put last rather than first.
    // Passing true leaves out locked items, and the category is matched without regard to case.
    EXPECT_EQ(catalog.sorted("Staff", false), (std::vector<const Item*>{zero, locked, two, noCheck}));
    EXPECT_EQ(catalog.sorted("STAFF", true), (std::vector<const Item*>{zero, two, noCheck}));

    auto fence = [&](const char* file, bool tank, bool show, bool habitat, int cost, int height) {
        Item i = made(file, {"fence"}, 0);
        i.tankFence = tank;
        i.showFence = show;
        // A tank fence counts as a habitat fence too, so the flags can't contradict each other.
        i.habitatFence = habitat || tank;
        i.cost = cost;
        i.height = height;
        return add(i);
    };
    const Item* plain = fence("fences/plain.ai", false, false, false, 1, 1);
    const Item* low = fence("fences/low.ai", false, false, true, 5, 1);
    const Item* high = fence("fences/high.ai", false, false, true, 9, 4);
    const Item* showTank = fence("fences/show.ai", true, true, false, 1, 0);
    const Item* dearTank = fence("fences/tank2.ai", true, false, false, 30, 0);
    const Item* cheapTank = fence("fences/tank1.ai", true, false, false, 10, 0);
    const Item* wall = fence("walls/wall.ai", true, false, false, 99, 0);
    // The wall leads despite the highest cost, and its walls/ path is what sets it apart from the
    // other tank fences. Those follow by cost, 10 before 30, and the show tank comes after them
    // although it costs 1. Then come habitat fences, where height 4 goes before height 1 even at a
    // higher cost, and plain ones last.
    EXPECT_EQ(catalog.sorted("fence", false),
              (std::vector<const Item*>{wall, cheapTank, dearTank, showTank, high, low, plain}));

    auto toy = [&](const char* file, int cost) {
        Item i = made(file, {"toys"}, 0);
        i.cost = cost;
        // Habitat runs against cost, 50 for the dear toy and 95 for the cheap one, so a sort that
        // used habitat here would give the opposite order.
        i.habitat = 100 - cost;
        return add(i);
    };
    const Item* dear = toy("t/dear.ai", 50);
    const Item* cheap = toy("t/cheap.ai", 5);
    EXPECT_EQ(catalog.sorted("toys", false), (std::vector<const Item*>{cheap, dear}));

    auto animal = [&](const char* file, int habitat, int location, int family, int genus, int cost) {
        Item i = made(file, {"animals"}, 0);
        i.habitat = habitat, i.location = location, i.family = family, i.genus = genus, i.cost = cost;
        return add(i);
    };
    const Item* a = animal("a/1.ai", 2, 0, 0, 0, 0);
    const Item* b = animal("a/2.ai", 1, 5, 0, 0, 0);
    const Item* c = animal("a/3.ai", 1, 2, 3, 0, 0);
    const Item* d = animal("a/4.ai", 1, 2, 1, 9, 0);
    const Item* e = animal("a/5.ai", 1, 2, 1, 9, 0); // a tie keeps the order of the files
    const Item* f = animal("a/6.ai", 1, 2, 1, 4, 7);
    // Fields are compared in turn: habitat 2 puts a last, location 5 puts b before it, family 3
    // then c, and genus 4 puts f ahead of d and e. Since f comes first at cost 7 against 0, genus
    // must count before cost.
    EXPECT_EQ(catalog.sorted("animals", false), (std::vector<const Item*>{f, d, e, c, b, a}));
    // A category that no item belongs to gives an empty list.
    EXPECT_TRUE(catalog.sorted("rocks", false).empty());
}

} // namespace

} // namespace kx1
