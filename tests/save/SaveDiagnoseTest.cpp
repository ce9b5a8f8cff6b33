// The console's save diagnostics past their guard: the archive dump of archives made in code, the dump of a saved
// zoo, the reduced archive, the refusals of a taken output, and the dung and tank-ground reload checks on a tank
// built on the sample game's small zoo.

#include "../animals/AnimalFixtures.h"
#include "../zoo/ResearchPicks.h"
#include "TestFiles.h"
#include "ZooWriter.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/Research.h"
#include "zoo/ZooSim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// rfind with position 0 can match only at the start of the line, so this is a prefix test; each
// match adds 1 to the count.
size_t countStarting(const std::vector<std::string>& lines, const std::string& start) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.rfind(start, 0) == 0;
    return n;
}

// A saved zoo of 16 x 16 tiles with nine thoughts, a habitat of 200 bytes, two fence pieces of one key beside a
// bench, a show script of ten steps (version 106 only) and its books' cash and date.
testkit::ZooArchiveSpec archiveSpec(uint32_t version) {
    testkit::ZooArchiveSpec s;
    s.version = version;
    s.width = s.height = 16;
    s.viewX = s.viewY = 8;
    s.tiles = testkit::flatTiles(16, 16);
    s.savedView = {2, 3, -40, 25, 0};
    testkit::ZooHabitatSpec pen;
    pen.tileX = pen.tileY = 2;
    pen.name = "Pen";
    // 82 bytes besides its name's: a record of 200 bytes.
    pen.name = std::string(118, 'p');
    s.habitats = {pen};
    // The texts run 5101, 5102, 5103 and start over, the owners run from 17 to 25. The first
    // thought is therefore text 5101 of owner 17, which the dump test looks for, and its two words
    // of all ones appear there as habitat=-1,-1.
    for (uint32_t i = 0; i < 9; ++i)
        s.thoughts.push_back({5101 + i % 3, 17 + i, 0, 0xFFFFFFFFu, 0xFFFFFFFFu});
    s.entities.push_back(testkit::entityAt("fences", "samplefence", "f", 3.5, 2, 1));
    s.entities.push_back(testkit::entityAt("fences", "samplefence", "f", 4.5, 2, 2));
    s.entities.push_back(testkit::entityAt("scenery", "bench", "samplebench", 6.5, 6.5, 3));
    // The dump test uses versions 106 and 96, one on each side of this limit, so it sees an
    // archive with a script block and one without.
    if (version >= 97) {
        testkit::ZooShowSpec show;
        show.kind = 7;
        show.wordA = 5301;
        show.wordB = 12;
        for (int i = 0; i < 10; ++i)
            show.items.push_back({int16_t(i), "step" + std::to_string(i)});
        s.shows = {show};
    }
    s.booksMonths.assign(2, {});
    s.booksTable.assign(2, std::vector<int32_t>(20, 0));
    s.booksTotals.assign(2, 0);
    // The day is the fourth number, not the third: the dump shows this date as 2003-7-14.
    s.date = {2003, 7, 1, 14, 0, 0, 0, 0};
    s.cash = 1234.5f;
    return s;
}

// Each test gets its own sample game and world. Since a constructor cannot fail a test, the
// outcome is kept in `loaded`, which every test asserts first.
struct Diagnostics : ::testing::Test {
    Diagnostics() {
        world.mapDesignLoader = SaveGame::loadMapDesign;
        loaded = game.ok && world.loadFreeform("freeform/samplesmall.scn");
    }
    std::string run(const std::string& argument, bool exportCurrent = false) {
        return SaveGame::diagnose(&world, argument, exportCurrent);
    }
    std::string out(const std::string& name) const { return (game.dir / name).string(); }

    // The small zoo with a tank of glass walls north of its road over the tiles x 11 to `lastX`, y 1 to 2, filled to
    // `fill`, saved as the fixture.
    std::string tankFixture(const std::string& name, float fill, int lastX = 12, int lastY = 2) {
        // A world of its own, so building the tank leaves the fixture's running zoo as it was.
        World zoo(&game.resources);
        zoo.mapDesignLoader = SaveGame::loadMapDesign;
        EXPECT_TRUE(zoo.loadFreeform("freeform/samplesmall.scn"));
        const int glass = zoo.fences.typeIndex("sampletankwall");
        EXPECT_GE(glass, 0);
        // Walls along the north and south edges, then along the west and east ones. The far edge
        // is the near edge of the next tile, hence the + 1. The default tank of 2 x 2 tiles takes
        // 4 + 4 = 8 pieces, the one of a single tile 2 + 2 = 4.
        for (int x = 11; x <= lastX; ++x)
            for (int y : {1, lastY + 1})
                zoo.fences.place({1, x, y}, glass, 1, zoo.map);
        for (int y = 1; y <= lastY; ++y)
            for (int x : {11, lastX + 1})
                zoo.fences.place({0, x, y}, glass, 1, zoo.map);
        std::vector<int> fresh;
        // The closed ring must come out as exactly one new exhibit. Its id is needed to finish the
        // tank and set its water level before the save.
        zoo.fences.updateExhibits(fresh, zoo.map, 1, 0, 1, false);
        EXPECT_EQ(fresh.size(), 1u);
        // A failed EXPECT does not end the function, so an empty list must not be indexed.
        const int id = fresh.empty() ? -1 : fresh[0];
        zoo.fences.finishExhibit(id, "Tank", zoo.map);
        if (Fences::Exhibit* tank = zoo.fences.exhibit(id))
            tank->fillLevel = fill;
        ZooSim sim;
        sim.start(1000, 50);
        UiGameScreen screen(&game.resources, "", "");
        const std::string path = out(name);
        EXPECT_TRUE(SaveGame::save(path, zoo, sim, screen, "freeform/ff01.scn")) << SaveGame::lastError();
        return path;
    }

    // Must stay above `world`, which is initialized with a pointer to this game's resources;
    // members are built in the order they are declared.
    animaltest::LoadedSampleGame game;
    World world{&game.resources};
    bool loaded = false;
};

TEST_F(Diagnostics, TheArchiveDumpShowsItsThoughtsHabitatsEntitiesScriptsAndBooks) {
    ASSERT_TRUE(loaded) << game.error;
    for (uint32_t version : {106u, 96u}) {
        const std::string path = out("dump" + std::to_string(version) + ".zoo");
        testkit::writeFile(path, testkit::zooFile(archiveSpec(version)));
        const std::string reply = run("read:" + path);
        const std::vector<std::string> lines = testkit::splitLines(reply);
        ASSERT_GE(lines.size(), 12u) << reply;
        EXPECT_EQ(lines[0], "view zoom=2 rotation=3 scroll=-40,25");
        EXPECT_EQ(lines[1], "thoughts=9");
        // The count line says nine, yet only eight thoughts are listed: the listing is capped, the
        // count is not.
        EXPECT_EQ(countStarting(lines, "thought text="), 8u) << reply;
        EXPECT_EQ(lines[2].rfind("thought text=5101 owner=17 subject=0 habitat=-1,-1 rendered=", 0), 0u) << lines[2];
        // Two pieces of one key: one line, two in the count.
        EXPECT_EQ(countStarting(lines, "fences/samplefence/f "), 1u) << reply;
        // Positions are dumped in 64ths of a tile: the bench at 6.5 gives 6.5 * 64 = 416.
        EXPECT_EQ(
            countStarting(lines, "scenery/bench/samplebench side=0 portal=0 life=0 strength=0 id=3 xyz=416,416,0"), 1u)
            << reply;
        const size_t habitat = reply.find("habitat ppp");
        ASSERT_NE(habitat, std::string::npos) << reply;
        // The 5 skips " raw=" itself, so the length runs from the first character of the data to
        // the end of the line. It is 320 although the record has 200 bytes, which at two hex
        // digits each would need 400: the dump shows only the beginning.
        const size_t raw = reply.find(" raw=", habitat) + 5;
        EXPECT_EQ(reply.find('\n', raw) - raw, 320u);
        if (version == 106) {
            EXPECT_NE(reply.find("\nscripts=1\nscript 7 nameId=5301 species=12 n=10\n"), std::string::npos) << reply;
            // The head line counts all ten steps, but just four indented lines follow it. step3 is
            // the fourth step, counting from step0.
            EXPECT_EQ(countStarting(lines, "  "), 4u) << reply;
            EXPECT_NE(reply.find(" [step3,,q,]\n"), std::string::npos) << reply;
        } else {
            EXPECT_EQ(reply.find("scripts="), std::string::npos) << reply;
        }
        // The closing line counts entities, not keys, so the two fence pieces that shared one line
        // above are 2 here.
        EXPECT_EQ(lines.back(), "fences=2 scenery=1 cash=1234.500000 date=2003-7-14");
        EXPECT_EQ(reply.back(), '\n');
    }
}

TEST_F(Diagnostics, ARunningZooIsReducedAndUnreadableInputsAreRefused) {
    ASSERT_TRUE(loaded) << game.error;
    Research& research = Research::instance();
    // Research is one instance for the whole process, so its branches are copied here and put back
    // at the end for the tests that follow.
    const std::vector<Research::Branch> kept = research.branches;
    research.load(&game.resources, false);
    ASSERT_FALSE(research.branches.empty());
    // A level set by hand gives the comparison after the export a known value: writing the reduced
    // archive must not alter the running zoo's research.
    research.branches[0].fundingLevel = 1;
    const std::vector<Research::Branch> before = research.branches;

    const std::string reduced = out("o.zoo");
    EXPECT_EQ(run("subset:none:" + reduced), "Diagnostic subset exported: " + reduced);
    EXPECT_EQ(research.branches[0].fundingLevel, before[0].fundingLevel);
    EXPECT_EQ(research.branches.size(), before.size());
    const std::string dump = run("read:" + reduced);
    const std::vector<std::string> lines = testkit::splitLines(dump);
    ASSERT_GE(lines.size(), 3u) << dump;
    EXPECT_EQ(lines[1], "thoughts=0");
    // The view, the thoughts, the empty script block and the books: no entity, no habitat.
    EXPECT_EQ(lines.size(), 4u) << dump;
    EXPECT_EQ(lines[2], "scripts=0");
    EXPECT_EQ(lines.back().rfind("cash=", 0), 0u) << dump;

    testkit::writeFile(out("notes.txt"), "not a zoo");
    // The file's content is kept so that the end of the test can show that no refused run wrote to
    // it.
    const std::string before2 = testkit::readFile(out("notes.txt"));
    // Each argument with its reply. The verify row holds only the start of its reply, because a
    // reason may follow, and is compared as a prefix below.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"read:" + out("notes.txt"), "Cannot parse diagnostic input."},
        {"read:" + out("missing.zoo"), "Cannot read diagnostic input."},
        {"subset:none", "Use subset:class,class:new-output.zoo"},
        {"subset:none:" + out("notes.txt"), "Choose a new diagnostic output."},
        {out("notes.txt"), "Choose a new diagnostic output."},
        {"verify:" + out("notes.txt"), "Native diagnostic load failed: " + std::string()},
    };
    for (const auto& [argument, reply] : cases) {
        const std::string answer = run(argument);
        if (argument.rfind("verify:", 0) == 0)
            EXPECT_EQ(answer.rfind(reply, 0), 0u) << answer;
        else
            EXPECT_EQ(answer, reply) << argument;
    }
    // The same taken path with the export of the running zoo asked for: this route must refuse it
    // too.
    EXPECT_EQ(run(out("notes.txt"), true), "Choose a new diagnostic output.");
    EXPECT_EQ(testkit::readFile(out("notes.txt")), before2);
    // The running map's own archive dumps without a file.
    EXPECT_EQ(run("-").rfind("view zoom=", 0), 0u);
    research.branches = kept;
}

TEST_F(Diagnostics, TheWriterValidationLeavesNoTemporaryFile) {
    ASSERT_TRUE(loaded) << game.error;
    const std::string path = out("validated.zoo");
    // A bare path as argument runs the writer and checks what it wrote. The file with the suffix
    // ".writing" must be gone afterwards, and a folder that does not exist gives a refusal.
    EXPECT_EQ(run(path), "Original-format writer validated: " + path);
    EXPECT_FALSE(fs::exists(path + ".writing"));
    EXPECT_EQ(run(out("no-folder/validated.zoo")), "Cannot write diagnostic output.");
}

TEST_F(Diagnostics, ASavedZooIsListedAsItLoadsBack) {
    ASSERT_TRUE(loaded) << game.error;
    const std::string path = tankFixture("listed.kx1save", 0.5f);
    const std::string reply = run("verify:" + path);
    const std::vector<std::string> lines = testkit::splitLines(reply);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Native 32x32 animals=", 0), 0u) << reply;
    // The eight wall pieces around the default tank of 2 x 2 tiles, all of one type and so on one
    // line.
    EXPECT_EQ(countStarting(lines, "fence sampletankwall count=8"), 1u) << reply;
    EXPECT_GE(countStarting(lines, "object "), 1u) << reply;
}

TEST_F(Diagnostics, TheDungAndGroundChecksPassThroughBothFormats) {
    ASSERT_TRUE(loaded) << game.error;
    // Half filled, so that the tank offers both water and a bank for the dung, with dry ground
    // outside.
    const std::string filled = tankFixture("filled.kx1save", 0.5f);
    const std::string wet = run("wetdungcheck:" + filled);
    EXPECT_EQ(wet, "PASS stock projection omits submerged dung and retains dry ground and tank-bank dung\n"
                   "PASS .kx1save retains native submerged, dry and bank dung\n"
                   "PASS .zoo retains native submerged, dry and bank dung\n");
    // The flag is global. It is switched off first to show that the ground check passes without it
    // and leaves it off; it is switched on again below for the checks that follow.
    ExtraFlags::tankgroundback = false;
    EXPECT_EQ(run("groundcheck:" + filled),
              "PASS .kx1save exact native pre-tank slope and terrain through full save and demolition\n"
              "PASS .zoo exact native pre-tank slope and terrain through full save and demolition\n");
    EXPECT_FALSE(ExtraFlags::tankgroundback);
    ExtraFlags::tankgroundback = true;

    // Without water nothing can be submerged, so the dung check refuses this tank. The ground
    // check needs no water and passes on the same file further down.
    const std::string empty = tankFixture("empty.kx1save", 0);
    EXPECT_EQ(run("wetdungcheck:" + empty), "Wet dung fixture needs a filled tank and dry ground.");
    // A tank of one tile has no bank apart from its water.
    const std::string single = tankFixture("single.kx1save", 0.5f, 11, 1);
    EXPECT_EQ(run("wetdungcheck:" + single), "Wet dung fixture needs a filled tank and dry ground.");
    EXPECT_EQ(run("groundcheck:" + empty).rfind("PASS .kx1save", 0), 0u);
    EXPECT_EQ(run("wetdungcheck:" + out("missing.kx1save")), "Wet dung fixture load failed.");
    EXPECT_EQ(run("groundcheck:" + out("missing.kx1save")), "Ground fixture load failed.");
}

// Research picks among programs of equal order at random, from one sequence. Each diagnostic loads, saves or
// imports zoos of its own; afterwards the running zoo picks on exactly as it would have without it.
TEST_F(Diagnostics, ResearchPicksOnAsBeforeAfterEveryDiagnostic) {
    ASSERT_TRUE(loaded) << game.error;
    Research& research = Research::instance();
    const std::vector<Research::Branch> kept = research.branches;
    research.load(&game.resources, false);
    // Chance plays a part only where several programs have the same order, so a branch of such
    // programs is added; without it the picks could not show a disturbed sequence.
    testkit::addEqualOrderBranch(research);
    // Made before the first restart, so whatever building and saving this zoo draws from the
    // sequence does not count.
    const std::string filled = tankFixture("research.kx1save", 0.5f);

    // From a reset and a few picks, the programs the lab picks next.
    testkit::restartPicks(research);
    // The reference: what the lab picks from the restarted sequence when no diagnostic runs in
    // between.
    const std::vector<int> undisturbed = testkit::nextPicks(research);
    // At least two different programs must appear. A row of equal picks would match itself even
    // after the sequence had moved on, and the comparison below would prove nothing.
    ASSERT_GT(std::set<int>(undisturbed.begin(), undisturbed.end()).size(), 1u);

    struct Case {
        std::string argument;
        bool exportCurrent;
    };
    // One case for each kind of diagnostic. The subset and the export get file names of their own,
    // because an output that exists already is refused and the diagnostic would then end before
    // doing its work.
    for (const Case& c :
         {Case{"wetdungcheck:" + filled, false}, Case{"groundcheck:" + filled, false}, Case{"verify:" + filled, false},
          Case{"subset:none:" + out("picks-subset.zoo"), false}, Case{out("picks-export.zoo"), true}}) {
        // Every case starts from the same point as the reference, so a difference can come only
        // from the diagnostic run in between, not from an earlier case.
        testkit::restartPicks(research);
        const std::string reply = run(c.argument, c.exportCurrent);
        EXPECT_EQ(reply.find("FAIL"), std::string::npos) << reply;
        EXPECT_EQ(testkit::nextPicks(research), undisturbed) << c.argument;
    }
    // Removes the added branch from the shared instance by putting the saved branches back.
    research.branches = kept;
}

} // namespace

} // namespace kx1
