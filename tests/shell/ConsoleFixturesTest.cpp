// The console's fixtures and save checks: the suites' guards, the diagnostic saves up to the save itself (the
// crowd, the refusals, nothing left behind) and "zoofiles" over archives made in code and the sample game.

#include "shell/ConsoleFixtures.h"

#include "../animals/AnimalFixtures.h"
#include "TestFiles.h"
#include "ZooKit.h"
#include "ZooWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "shell/DevConsole.h"
#include "shell/ShellState.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kx1 {

namespace {

namespace fs = std::filesystem;
using testkit::TempDir;

// Runs the diagnostic commands against a small zoo whose outputs go to a temporary folder, and
// reads .zoo archives both from memory and from a sample game. The TestZoo tests publish their
// world through gameWorld and use currentHud to choose the kind of zoo: null counts as the Test
// Zoo, a game screen as a player's zoo. The labzoosave tests follow the order of the command:
// usage and zoo kind, a free output name, the crowd, then the write. The archive tests build files
// from specs, so each number in a reply can be traced to a field set in savedZoo or plainMap.
const std::string kNotWritten = "Could not write diagnostic zoo.";

// A blank Test Zoo: a path along row 5 and one tile above it at (6, 4), a building at (6, 6) and a one-tile
// exhibit on the path at (7, 5), which guests may not stand on.
struct TestZoo : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(world.loadBlank(16, 16));
        world.guests.types = testkit::ZooKit::defaultTypes();
        // The entrance is the first tile of the path; a later test sets entranceX to -1 so that
        // nobody can be admitted.
        world.guests.entranceX = 1;
        world.guests.entranceY = 5;
        for (int x = 1; x <= 12; ++x)
            world.map.setPath(x, 5, "tarmac");
        world.map.setPath(6, 4, "tarmac");
        // The crowd gathers around this hut on (6, 4), (5, 5) and (6, 5), each at most two steps
        // away counting x plus y. Path tiles three steps away, such as (4, 5), are not used.
        PlacedObjects::Object hut;
        hut.entityClass = "building";
        hut.structure = true;
        hut.x = 6;
        hut.y = 6;
        hut.id = 7;
        world.objects.objects.push_back(hut);
        // Its tile (7, 5) is as near to the hut as (5, 5) and is also path, so its absence from
        // the crowd's tiles is due to the exhibit alone.
        Fences::Exhibit pen;
        pen.id = 1;
        pen.enclosed = true;
        pen.tiles = {{7, 5}};
        world.fences.exhibits.push_back(pen);
        gameWorld = &world;
    }
    // Both globals can point at things that die with the test: the world is a member here, and the
    // suites test leaves currentHud on its local screen.
    void TearDown() override {
        gameWorld = nullptr;
        currentHud = nullptr;
    }
    std::string run(std::vector<std::string> words) { return handleCommand(words, nullptr); }
    std::string out(const std::string& name) const { return (dir / name).string(); }
    // The directory iterator promises no order, so callers compare the count or a list of one
    // name.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    World world{nullptr};
    TempDir dir;
};

// Runs each row twice, first without a game screen and then with one, and expects the guard's
// reply before anything in the zoo changes.
TEST_F(TestZoo, SuitesAnswerTheirGuardFirst) {
    struct Case {
        std::vector<std::string> words;
        std::string testZoo;   // without a game screen
        std::string playerZoo; // with one
    };
    const std::string player = "Run this fixture in the Lab Test Zoo, not a player zoo.";
    const std::string write = "Test Zoo only: originalwrite|originalexport new-output.zoo";
    // The rows with the same reply twice have too few or too many words, so the usage text comes
    // back whichever zoo it is. The other rows have a valid count and reach the check for the kind
    // of zoo.
    const std::vector<Case> cases = {
        // The Test Zoo is 16 tiles wide: the polish suite refuses it and changes nothing.
        {{"polishcheck"}, "Load flat Basic Grass (ff01) in the Test Zoo first.", player},
        {{"polishdemo"}, "Load flat Basic Grass (ff01) in the Test Zoo first.", player},
        // The Test Zoo already holds an exhibit: the activity suite refuses it.
        {{"activitydemo"}, "Load flat Basic Grass (ff01), with no exhibits, in the Test Zoo first.", player},
        {{"showpolishdemo"}, "Load flat ff01 with no exhibits first.", player},
        {{"showpolishcheck"}, "Load flat ff01 with no exhibits first.", player},
        // The show checks want a map without exhibits.
        {{"showstartcheck"}, "Load flat ff01 with no exhibits first.", player},
        {{"showmanagementcheck"}, "Load flat ff01 with no exhibits first.", player},
        // The Test Zoo already holds an exhibit: the marine fixture refuses it and changes nothing.
        {{"marinesoaksetup"}, "Load flat ff01 first.", "Test Zoo only; load flat ff01 first."},
        {{"saveimportcheck"},
         "Load an original saved zoo in the Test Zoo first.",
         "Use the Lab Test Zoo, not a player's zoo."},
        {{"originalwrite", "read:" + out("none.zoo")}, "Cannot read diagnostic input.", write},
        {{"originalexport", "subset:a.zoo"}, "Use subset:class,class:new-output.zoo", write},
        {{"originalwrite", "a.zoo", "b.zoo"}, write, write},
        {{"originalexport"}, write, write},
        {{"labzoosave", "freeform/ff01.scn"},
         "Test Zoo only: labzoosave freeform/map.scn new-diagnostic.kx1save [crowd]",
         "Test Zoo only: labzoosave freeform/map.scn new-diagnostic.kx1save [crowd]"},
        {{"labzoosave", "m.scn", out("x.kx1save"), "1", "2"},
         "Test Zoo only: labzoosave freeform/map.scn new-diagnostic.kx1save [crowd]",
         "Test Zoo only: labzoosave freeform/map.scn new-diagnostic.kx1save [crowd]"},
        {{"showcrowdsave", "5", "a.kx1save"},
         "Test Zoo only: showcrowdsave count source.kx1save output.kx1save",
         "Test Zoo only: showcrowdsave count source.kx1save output.kx1save"},
    };
    UiGameScreen screen(nullptr);
    for (const Case& c : cases) {
        // The row before left the screen in place, so it is taken away again for the first of the
        // two runs.
        currentHud = nullptr;
        // The word count is part of the message because several rows share a command name and
        // differ in their arguments.
        EXPECT_EQ(run(c.words), c.testZoo) << c.words[0] << " " << c.words.size();
        currentHud = &screen;
        EXPECT_EQ(run(c.words), c.playerZoo) << c.words[0] << " " << c.words.size();
    }
    currentHud = &screen;
    // This call has the right number of words and a free output name, so the screen is the one
    // reason left to refuse it.
    EXPECT_EQ(run({"labzoosave", "m.scn", out("x.kx1save")}),
              "Test Zoo only: labzoosave freeform/map.scn new-diagnostic.kx1save [crowd]");
    EXPECT_TRUE(world.guests.guests.empty());
}

TEST_F(TestZoo, AnExistingOutputIsRefusedAndLeftAsItWas) {
    const fs::path taken = dir / "taken.kx1save";
    // The length is given because the text holds zero bytes, and building the string from a plain
    // literal would stop at the first of them.
    const std::string bytes = std::string("S1XK\x1d\0\0\0 kept bytes", 18);
    testkit::writeFile(taken, bytes);
    const auto checksum = std::hash<std::string>()(testkit::readFile(taken));
    const std::string refusal = "Output already exists; choose a new diagnostic name.";
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", taken.string(), "20"}), refusal);
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", taken.string()}), refusal);
    // The source file does not exist either, yet the reply is about the output: the output name is
    // checked before the source is read.
    EXPECT_EQ(run({"showcrowdsave", "5", out("source.kx1save"), taken.string()}), refusal);
    // A link to nowhere is a name already taken too.
    fs::create_symlink(dir / "nowhere", dir / "link.kx1save");
    // std::filesystem::exists follows links and says false for one whose target is missing, so the
    // check has to look at the link itself.
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("link.kx1save")}), refusal);
    EXPECT_EQ(std::hash<std::string>()(testkit::readFile(taken)), checksum);
    EXPECT_EQ(testkit::readFile(taken), bytes);
    EXPECT_TRUE(world.guests.guests.empty()); // refused before any guest came in
    // The taken file and the link; a refused command adds no third name.
    EXPECT_EQ(folderNames().size(), 2u);
}

TEST_F(TestZoo, TheCrowdStandsOnWalkablePathsBesideBuildings) {
    // A guest already in the zoo is the first of the crowd and forgets where it was going.
    world.guests.admit(0);
    Guests::Guest& first = world.guests.guests[0];
    // Each value set here differs from the one expected after the save, so a field the command
    // forgets to reset shows up below.
    first.state = 5;
    first.route = {{3, 3}, {4, 4}};
    first.routeIndex = 1;
    first.building = first.exhibit = first.grandstand = first.seat = 3;
    first.animTime = 2.5f;

    // The size counts the guest already inside, so 4 admits three more.
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("crowd.kx1save"), "4"}),
              "Saved Test Zoo diagnostic to " + out("crowd.kx1save"));
    ASSERT_EQ(world.guests.guests.size(), 4u);
    // The tiles, row by row: (6, 4), then (5, 5) and (6, 5); (7, 5) lies in the exhibit.
    struct Want {
        // The position in tiles, the two needs that vary from guest to guest, and the start value
        // of the guest's tick.
        float x, y, hunger, thirst, tick;
    };
    // Guest k takes tile k modulo 3, an x offset of 0.35, 0.5 or 0.65 by the same remainder, and a
    // tick of 50 times k. For k = 3 the remainder is 0, so it is back on (6, 4) at x 6.35 with
    // hunger 75, and its tick is 150. Hunger is 75 at remainder 0, thirst at remainder 1, and at
    // remainder 2 both stay at 20.
    const Want want[] = {
        {6.35f, 4.35f, 75, 20, 0}, {5.5f, 5.35f, 20, 75, 50}, {6.65f, 5.35f, 20, 20, 100}, {6.35f, 4.35f, 75, 20, 150}};
    for (size_t k = 0; k < 4; ++k) {
        const Guests::Guest& g = world.guests.guests[k];
        EXPECT_FLOAT_EQ(g.x, want[k].x) << k;
        EXPECT_FLOAT_EQ(g.y, want[k].y) << k;
        EXPECT_EQ(g.hunger, want[k].hunger) << k;
        EXPECT_EQ(g.thirst, want[k].thirst) << k;
        EXPECT_EQ(g.tickMs, want[k].tick) << k;
        // From here on the values are the same for each guest, whether it was just admitted or had
        // been in the zoo with the leftovers set above.
        EXPECT_EQ(g.state, 1);
        EXPECT_TRUE(g.route.empty());
        EXPECT_EQ(g.routeIndex, 0u);
        EXPECT_EQ(g.building, -1);
        EXPECT_EQ(g.exhibit, -1);
        EXPECT_EQ(g.grandstand, -1);
        EXPECT_EQ(g.seat, -1);
        EXPECT_EQ(g.happiness, 80);
        EXPECT_EQ(g.bathroom, 15);
        EXPECT_EQ(g.tired, 15);
        EXPECT_EQ(g.animTime, 0);
    }
    // The output alone: no temporary file stays behind.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"crowd.kx1save"});
}

// The size is held between 1 and 1000. The test goes through both ends, then leaves the size out,
// then takes away one need of the crowd after another and checks which refusal comes first.
TEST_F(TestZoo, CrowdSizesAndRefusals) {
    // A size of 0 or a word that is no number places one guest; a longer guest list is cut to the size.
    for (const char* size : {"0", "crowd", "-5"}) {
        // Three guests stand in the zoo before each run, so ending with one shows that the list is
        // cut and not just filled up.
        world.guests.clear();
        for (int i = 0; i < 3; ++i)
            world.guests.admit(0);
        // The size goes into the name because a second save to the same file would be refused.
        const std::string file = out(std::string("one") + size + ".kx1save");
        EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", file, size}), "Saved Test Zoo diagnostic to " + file);
        EXPECT_EQ(world.guests.guests.size(), 1u) << size;
    }
    world.guests.clear();
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("big.kx1save"), "5000"}),
              "Saved Test Zoo diagnostic to " + out("big.kx1save"));
    // 5000 is lowered to 1000 without a word about it in the reply.
    EXPECT_EQ(world.guests.guests.size(), 1000u);

    // Without a crowd size nobody is admitted.
    world.guests.clear();
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("plain.kx1save")}),
              "Saved Test Zoo diagnostic to " + out("plain.kx1save"));
    EXPECT_TRUE(world.guests.guests.empty());

    // A zoo that admits nobody answers at once.
    world.guests.entranceX = -1;
    // The list is empty here, so the command has to admit somebody and cannot get by with guests
    // already inside.
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("none.kx1save"), "3"}), "Cannot admit diagnostic guests.");
    // Only buildings with their second flag gather a crowd.
    world.objects.objects[0].structure = false;
    // The entrance is still at -1, so this answer shows that the tiles are looked for before
    // anybody is admitted.
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("none.kx1save"), "3"}),
              "No walkable paths beside placed buildings.");
    // A folder that does not exist cannot take the output.
    EXPECT_EQ(run({"labzoosave", "freeform/ff01.scn", out("missing/plain.kx1save")}), kNotWritten);
    EXPECT_EQ(folderNames().size(), 5u); // the five saved zoos and nothing else
}

TEST_F(TestZoo, ShowCrowdNeedsASourceWithAMap) {
    // The save's header names no map the world can load.
    testkit::writeFile(dir / "source.kx1save", "not a save");
    // An unreadable source and a missing one end in the same reply, and neither leaves an output
    // behind.
    EXPECT_EQ(run({"showcrowdsave", "12", out("source.kx1save"), out("crowd.kx1save")}), "Cannot load source map.");
    EXPECT_EQ(run({"showcrowdsave", "12", out("missing.kx1save"), out("crowd.kx1save")}), "Cannot load source map.");
    EXPECT_FALSE(fs::exists(dir / "crowd.kx1save"));
}

// Archives for "zoofiles": a saved zoo read to its end, a map without saved state and bytes that are no archive.
testkit::ZooEntitySpec entity(const std::string& cls, const std::string& type, const std::string& item) {
    testkit::ZooEntitySpec e;
    e.className = cls;
    e.typeName = type;
    e.itemName = item;
    return e;
}

// A saved game with one record for each path through the reader: an animal, a guest, plain
// scenery, a class the reader does not know and an effect without a body. The values mostly differ
// from each other, so a field read from the wrong place shows in the description.
std::string savedZoo() {
    testkit::ZooArchiveSpec s;
    s.width = s.height = 10;
    s.tiles = testkit::flatTiles(10, 10);
    testkit::ZooHabitatSpec lions;
    lions.tileX = 2;
    lions.tileY = 3;
    lions.name = "Lions";
    // wordA and wordB come back as the gate "4,5" and wordC as "side 1"; the reef leaves them
    // unset and is described with -1 for each.
    lions.wordA = 4;
    lions.wordB = 5;
    lions.wordC = 1;
    testkit::ZooHabitatSpec reef;
    reef.tileX = reef.tileY = 8;
    reef.name = "Reef";
    reef.isTank = true;
    // In the description these are height 3, water 7, fresh because the flag is false, and purity
    // 80.
    reef.tankWordA = 3;
    reef.tankWordB = 7;
    reef.tankFlag = false;
    reef.tankLevelB = 80;
    s.habitats = {lions, reef};
    testkit::ZooEntitySpec lion = entity("animals", "lion", "lion");
    lion.name = "Leo";
    lion.sex = "Male";
    // Positions are stored at 64 units a tile: 128 and 192 read back as 2.0,3.0, and the guest's
    // 96 and 160 as 1.50,2.50.
    lion.x = 128;
    lion.y = 192;
    lion.id = 4;
    // Described in this order as happy, hunger, health and energy; animalWord follows as "move 2".
    lion.animalHead = {10, 20, 30, 40};
    lion.animalWord = 2;
    testkit::ZooEntitySpec guest = entity("guests", "woman", "guest");
    guest.name = "Ann";
    guest.id = 9;
    guest.x = 96;
    guest.y = 160;
    // Described in this order as happy, hunger, thirst, tired and bathroom.
    guest.guestHead = {60, 1, 2, 3, 4};
    testkit::ZooEntitySpec tree = entity("objects", "scenery", "tree");
    testkit::ZooEntitySpec odd = entity("mystery", "x", "y");
    // Four bytes under an unknown class: the record can be stepped over by its size but not
    // decoded, so it is the one listed as undecoded.
    odd.body = std::string("abcd");
    testkit::ZooEntitySpec effect = entity("objects", "scenery", "fx");
    // An empty body is set on purpose. The record then counts as a passing effect and is listed
    // with 0 bytes, unlike the tree, whose body is left alone.
    effect.body = std::string();
    s.entities = {lion, guest, tree, odd, effect};
    s.cash = 1234.5f;
    // Comes back as "admission 12.50", and booksWord as "rating 77".
    s.statusValue = 12.5f;
    s.booksWord = 77;
    // The third number is not shown: the day comes from the fourth, which gives 2003-07-14.
    s.date = {2003, 7, 2, 14, 10, 0, 0, 0};
    // Described in this order as zoom, rotation, the two scroll values and brush.
    s.savedView = {2, 1, 100, 200, 3};
    return testkit::zooFile(s);
}

// mapOnly ends the archive without the saved game's state, so the file counts as read exactly but
// not as read to its end.
std::string plainMap() {
    testkit::ZooArchiveSpec s;
    s.width = s.height = 4;
    s.tiles = testkit::flatTiles(4, 4);
    s.entities = {entity("objects", "scenery", "rock")};
    s.mapOnly = true;
    return testkit::zooFile(s);
}

// The bytes are captured by copy because the entry's reader runs later, when the argument is gone.
// Returning true means the file could be opened, even if its bytes turn out to be no archive.
ZooFileEntry entryOf(const std::string& name, const std::string& bytes) {
    return {name, [bytes](std::vector<uint8_t>& out) {
                out.assign(bytes.begin(), bytes.end());
                return true;
            }};
}

TEST(ZooFiles, SummaryAndDescription) {
    const std::vector<ZooFileEntry> entries = {entryOf("Saved Games/full.zoo", savedZoo()),
                                               entryOf("maps/plain.zoo", plainMap()),
                                               entryOf("junk.zoo", "not a zoo"),
                                               {"gone.zoo", [](std::vector<uint8_t>&) { return false; }}};
    // The five records are the lion, the guest, the tree and the mystery of the full zoo plus the
    // rock of the plain map; the mystery is the one not decoded, which gives 4 of 5. The effect
    // without a body is counted apart.
    EXPECT_EQ(zooFilesReply(entries, ""),
              "4 .zoo files: 2 read exactly in the original's order (1 to their end, with the saved game's state); "
              "4 of 5 records decoded to exactly their size (and 1 passing effects saved with no body)\n"
              "  Saved Games/full.zoo (v106): undecoded mystery 1\n"
              "  maps/plain.zoo: the view and the scenario's block (the map's part read exactly; no saved game "
              "state)\n"
              "  junk.zoo: not a readable archive\n"
              "  gone.zoo: not a readable archive\n");
    // A part of a name switches from the summary to a description of one file. Records that could
    // not be decoded or have no body come first, then habitats, counts by class ("objects 2" is
    // the tree and the effect), money, view, animals and guests.
    EXPECT_EQ(zooFilesReply(entries, "full"),
              "Saved Games/full.zoo v106:\n"
              "  1 x mystery/x/y (4 bytes)\n"
              "  1 x objects/scenery/fx (0 bytes)\n"
              "  habitat \"Lions\" at 2,3 gate 4,5 side 1\n"
              "  habitat \"Reef\" at 8,8 gate -1,-1 side -1 tank height 3 water 7 fresh purity 80\n"
              "   animals 1 guests 1 mystery 1 objects 2\n"
              "  cash 1234.50, admission 12.50, rating 77, date 2003-07-14\n"
              "  view: zoom 2, rotation 1, scroll 100, 200, brush 3\n"
              "  animal lion \"Leo\" M at 2.0,3.0 happy 10 hunger 20 health 30 energy 40 move 2\n"
              "  guest woman/guest id 9 \"Ann\" at 1.50,2.50 happy 60 hunger 1 thirst 2 tired 3 bathroom 4\n");
    // The first name that holds the part is described; the names are compared with their case.
    EXPECT_EQ(zooFilesReply(entries, ".zoo").substr(0, 26), "Saved Games/full.zoo v106:");
    // No version could be read from these bytes, so it stays 0 and the rest of the description is
    // empty.
    EXPECT_EQ(zooFilesReply(entries, "junk"), "junk.zoo v0 (not a readable archive):\n  \n");
    // When the part matches no name the reply is the summary again: the files are still counted,
    // but none is opened, so the tallies stay at 0 and no file is listed.
    const std::string none = "4 .zoo files: 0 read exactly in the original's order (0 to their end, with the saved "
                             "game's state); 0 of 0 records decoded to exactly their size (and 0 passing effects "
                             "saved with no body)\n";
    EXPECT_EQ(zooFilesReply(entries, "FULL"), none);
    // An empty list gives the same text with 0 in place of the leading 4.
    EXPECT_EQ(zooFilesReply({}, ""), "0" + none.substr(1));
}

// zooFileEntries puts the game's own maps first and the Saved Games folder after them, sorted by
// name.
TEST(ZooFiles, TheSampleGameWithItsSavedGamesFolder) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    const fs::path saves = game.dir / "game" / "Saved Games";
    // A folder whose name ends in .zoo; it must not turn up among the entries.
    fs::create_directories(saves / "older.zoo");
    // The extension counts in any case, and a damaged file is still listed, to be reported as
    // unreadable later.
    testkit::writeFile(saves / "Broken.ZOO", "XKDW");
    testkit::writeFile(saves / "Kept.zoo", savedZoo());
    testkit::writeFile(saves / "notes.txt", "not a zoo");
    const std::vector<std::string> maps = game.resources.list("", ".zoo");
    ASSERT_FALSE(maps.empty());

    const std::vector<ZooFileEntry> entries = zooFileEntries(&game.resources);
    // Beside the two written here, the sample's own two saved zoos.
    ASSERT_EQ(entries.size(), maps.size() + 4);
    for (size_t i = 0; i < maps.size(); ++i)
        EXPECT_EQ(entries[i].name, maps[i]);
    EXPECT_EQ(entries[maps.size()].name, "Saved Games/Broken.ZOO");
    EXPECT_EQ(entries[maps.size() + 1].name, "Saved Games/Import Check.zoo");
    EXPECT_EQ(entries[maps.size() + 2].name, "Saved Games/Kept.zoo");
    EXPECT_EQ(entries[maps.size() + 3].name, "Saved Games/Lab Zoo.zoo");

    // The command reads files and not this world, but handleCommand answers nothing while
    // gameWorld is null.
    World world(&game.resources);
    gameWorld = &world;
    const std::string reply = handleCommand({"zoofiles"}, &game.resources);
    EXPECT_EQ(reply.rfind(std::to_string(maps.size() + 4) + " .zoo files: ", 0), 0u) << reply;
    EXPECT_NE(reply.find("\n  Saved Games/Broken.ZOO: not a readable archive\n"), std::string::npos) << reply;
    EXPECT_EQ(handleCommand({"zoofiles", "Kept"}, &game.resources).substr(0, 27), "Saved Games/Kept.zoo v106:\n");
    // A map's full name describes that map: the maps stand first in the list, so no saved game can
    // match before it.
    EXPECT_EQ(handleCommand({"zoofiles", maps[0]}, &game.resources).rfind(maps[0] + " v", 0), 0u);
    gameWorld = nullptr;
}

// Loads a real map, writes it with both commands and reads each file back with ZooReader, so the
// writer is checked by the reader and not just by its own reply.
TEST(SaveChecks, TheSampleZooIsExportedAndItsArchiveReEncoded) {
    animaltest::LoadedSampleGame game;
    ASSERT_TRUE(game.ok) << game.error;
    World world(&game.resources);
    world.mapDesignLoader = SaveGame::loadMapDesign;
    ASSERT_TRUE(world.loadFreeform("freeform/samplesmall.scn"));
    gameWorld = &world;
    // Without a game screen the commands take this for the Test Zoo and agree to write.
    currentHud = nullptr;
    const fs::path exported = game.dir / "exported.zoo", validated = game.dir / "validated.zoo";
    EXPECT_EQ(handleCommand({"originalexport", exported.string()}, nullptr),
              "Current zoo exported: " + exported.string());
    EXPECT_EQ(handleCommand({"originalwrite", validated.string()}, nullptr),
              "Original-format writer validated: " + validated.string());
    for (const fs::path& path : {exported, validated}) {
        const std::vector<uint8_t> bytes = testkit::readBytes(path);
        ZooReader model;
        // Reading without an error is not enough; exact has to be set as well.
        EXPECT_TRUE(model.read({bytes.data(), bytes.size()}) && model.exact) << path;
        EXPECT_EQ(model.width, 32) << path;
    }
    // The file written above now exists, so both commands refuse its name, including the one that
    // did not write it.
    EXPECT_EQ(handleCommand({"originalexport", exported.string()}, nullptr), "Choose a new diagnostic output.");
    EXPECT_EQ(handleCommand({"originalwrite", exported.string()}, nullptr), "Choose a new diagnostic output.");
    gameWorld = nullptr;
}

} // namespace

} // namespace kx1
