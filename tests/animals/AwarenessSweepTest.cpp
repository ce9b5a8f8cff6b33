// The catalogue awareness sweep: its test areas, its refusal to touch a zoo it cannot back up, a whole run
// and its CSV, and the status report.

#include "animals/AwarenessSweep.h"

#include "BehaviourFixtures.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kx1 {
namespace {

using animaltest::BehaviourZoo;

// Drives the sweep through `start`, `tick`, `run` and `status` on a small zoo built in memory, and
// reads back its files and the messages it says. The fixture stands in for the game: `say`
// collects text in `said`, and `saveMapDesign` counts calls in `saves` and writes a dummy file. A
// successful `start` empties the zoo and writes the CSV header, then ticks add animals and rows
// until `sweepRunning` drops. A refused `start` must leave animals and earlier results as they
// were.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A zoo with a 30 x 30 land exhibit 5 and a tank 6 of the given size beside it.
struct SweepZoo : BehaviourZoo {
    testkit::TempDir dir;
    AwarenessSweep sweep;
    AwarenessSweep::Zoo zoo;
    std::vector<std::string> said;
    int saves = 0;
    explicit SweepZoo(int tankTiles = 900, bool showTank = false) {
        map = animaltest::flatMap(64, 34);
        fences.land(5);
        fences.area(5, 0, 0, 29, 29);
        fences.tank(6, 6, showTank).waterDepth = 8;
        // Tiles fill row by row, 30 to a row, starting at x 32. With 900 the last is (61, 29);
        // with 899 that one tile is left out, which puts the tank just under the limit.
        for (int i = 0; i < tankTiles; ++i)
            fences.tiles[{32 + i % 30, i / 30}] = 6;
        sweep.outputFolder = dir / "sweep";
        zoo.animals = &animals;
        zoo.map = &map;
        zoo.fences = &fences;
        zoo.piles = &piles;
        // Both callbacks capture `this`, and `zoo` points at the fixture's own members, so a
        // `SweepZoo` must stay where it was built and not be copied or moved.
        zoo.say = [this](const std::string& text) { said.push_back(text); };
        zoo.saveMapDesign = [this](const std::filesystem::path& file, const std::string&) {
            ++saves;
            std::ofstream(file) << "design";
            return true;
        };
        add(5, 5);
    }
    void runToEnd() {
        // The limit of 2000 one-second ticks makes a sweep that never finishes fail the checks
        // after it instead of hanging the test.
        for (int i = 0; i < 2000 && sweep.sweepRunning; ++i)
            sweep.tick(zoo, 1.0f);
    }
};

TEST(AwarenessSweep, RefusesWithoutLargeAreasOrABackupAndChangesNothing) {
    const std::string missing = "[animal_awareness] Prepare land and non-show tank exhibits of at least 900 tiles "
                                "each, then run again.";
    // Each refused case breaks one condition: 899 tiles is one short, and the show tank is large
    // enough but of the wrong kind.
    struct Case {
        int tankTiles;
        bool show;
        bool starts;
    } cases[] = {{900, false, true}, {899, false, false}, {900, true, false}};
    for (const Case& c : cases) {
        SweepZoo s(c.tankTiles, c.show);
        s.sweep.start(s.zoo);
        EXPECT_EQ(s.sweep.sweepRunning, c.starts) << c.tankTiles << c.show;
        EXPECT_EQ(s.animals.members.size(), c.starts ? 0u : 1u);
        if (!c.starts) {
            ASSERT_EQ(s.said.size(), 1u);
            EXPECT_EQ(s.said[0], missing);
            EXPECT_EQ(s.saves, 0);
        }
    }
    // Without a way to keep the zoo's design nothing is wiped.
    SweepZoo s;
    s.zoo.saveMapDesign = nullptr;
    s.sweep.start(s.zoo);
    EXPECT_FALSE(s.sweep.sweepRunning);
    EXPECT_EQ(s.animals.members.size(), 1u);
    EXPECT_EQ(s.said.back(), "[animal_awareness] Could not preserve the Test Zoo; sweep not started.");
    EXPECT_FALSE(std::filesystem::exists(s.sweep.csvPath()));
}

TEST(AwarenessSweep, ARunWritesOneLinePerSpeciesAndARerunKeepsThePreviousFile) {
    SweepZoo s;
    // The copy keeps type 0's animations. Only its file and `cunderwater` are then changed, and
    // its row is expected to say marine where the first says zoo.
    s.animals.types.push_back(s.type());
    s.animals.types[1].file = "animals/swimmer/swimmer.ai";
    s.animals.types[1].cunderwater = true;
    s.sweep.start(s.zoo);
    ASSERT_TRUE(s.sweep.sweepRunning);
    EXPECT_TRUE(s.sweep.tickSwitchedOn);
    EXPECT_EQ(s.sweep.landExhibit, 5);
    EXPECT_EQ(s.sweep.tankExhibit, 6);
    EXPECT_TRUE(std::filesystem::exists(s.sweep.outputFolder / "before-sweep.kxmap"));
    EXPECT_EQ(slurp(s.sweep.csvPath()), AwarenessSweep::kHeader);

    s.sweep.tick(s.zoo, 1.0f);
    ASSERT_EQ(s.animals.members.size(), 2u);
    EXPECT_FLOAT_EQ(s.animals.members[0].x, 15); // the middle of the land exhibit
    EXPECT_EQ(s.said.back(), "[awareness_sweep_tick] Testing animals/tester/tester.ai (two overlapping adults, "
                             "feeding, then wandering).");
    s.runToEnd();
    EXPECT_EQ(s.sweep.reviewCount, 2); // nobody moved or ate
    std::string first = slurp(s.sweep.csvPath());
    std::istringstream lines(first);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u);
    // `rfind` with position 0 can match only at the start, so comparing with 0 tests for a prefix.
    // The measured values further along the row are left open.
    EXPECT_EQ(rows[1].rfind("animals/tester/tester.ai,zoo,", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("animals/swimmer/swimmer.ai,marine,", 0), 0u) << rows[2];
    EXPECT_NE(rows[2].find(",REVIEW"), std::string::npos);
    EXPECT_EQ(s.said.back().rfind("[awareness_sweep_tick] Catalogue sweep complete: 0 passed, 2 need review.", 0), 0u);

    s.sweep.status(s.zoo);
    // The whole log is searched because `status` may say more after this row.
    EXPECT_NE(std::find(s.said.begin(), s.said.end(), "[awareness_sweep_status] " + rows[1]), s.said.end());

    s.sweep.start(s.zoo);
    EXPECT_EQ(slurp(s.sweep.outputFolder / "catalogue-awareness-previous.csv"), first);
    EXPECT_EQ(slurp(s.sweep.csvPath()), AwarenessSweep::kHeader);
}

TEST(AwarenessSweep, ResultsThatCannotBeKeptAreNotWrittenOver) {
    SweepZoo s;
    // A folder under the previous file's name blocks keeping the old results there. The call also
    // creates the output folder, without which the stream below could not open the CSV.
    std::filesystem::create_directories(s.sweep.outputFolder / "catalogue-awareness-previous.csv");
    const std::string earlier = std::string(AwarenessSweep::kHeader) + "animals/a.ai,zoo,0,0,1,1,1,1,1,1,PASS\n";
    std::ofstream(s.sweep.csvPath(), std::ios::binary) << earlier;
    s.sweep.start(s.zoo);
    EXPECT_FALSE(s.sweep.sweepRunning);
    EXPECT_FALSE(s.sweep.tickSwitchedOn);
    EXPECT_EQ(s.said.back(), "[animal_awareness] Could not keep the previous awareness results; sweep not started.");
    EXPECT_EQ(slurp(s.sweep.csvPath()), earlier);
    EXPECT_EQ(s.animals.members.size(), 1u);
}

TEST(AwarenessSweep, TrialLengthAndTheFreshStatus) {
    Animals::Type t;
    t.cfootprintx = 12;
    // The step lies between 11 and 12: a footprint of 12 gets 150, twice the 75 given to 11.
    EXPECT_FLOAT_EQ(AwarenessSweep::trialLength(t), 150);
    t.cfootprintx = 11;
    EXPECT_FLOAT_EQ(AwarenessSweep::trialLength(t), 75);

    SweepZoo s;
    s.sweep.run("awareness_sweep_status", s.zoo);
    ASSERT_EQ(s.said.size(), 1u);
    // The fixture has one species and no trial has run, hence 0/1.
    EXPECT_EQ(s.said[0], "[awareness_sweep_status] Sweep 0/1: 0 passed, 0 review; stopped");
    EXPECT_FALSE(s.sweep.run("no_such_script", s.zoo));
    s.sweep.run("awareness_backup", s.zoo);
    EXPECT_EQ(s.said.back(), "[awareness_backup] Marine-show map geometry preserved before catalogue testing.");
    s.sweep.run("awareness_restore_show", s.zoo);
    EXPECT_EQ(s.said.back(), "[awareness_restore_show] Could not restore the marine-show fixture.");
}

} // namespace
} // namespace kx1
