// The everything zoo run as the program on the sample game's flat park: the items part with its report, shared
// zoo and JSON summary; the switches that choose the part and the scenery; the units part; a species the game has
// no type for; and a save or a report that cannot be written.

#include "../UnattendedRun.h"
#include "TestFiles.h"
#include "ZipWriter.h"
#include "foundation/Json.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class EverythingZooRun : public UnattendedRun {
protected:
    platform::ProcessResult everything(std::map<std::string, std::optional<std::string>> env,
                                       const std::string& tag = "", const fs::path& gameDir = {}) {
        env.emplace("KX_EVERYTHING_ZOO", "1");
        for (const char* name : {"KX_EVERYTHING_PART", "KX_EVERYTHING_NOSCENERY", "KX_EVERYTHING_SCENERY",
                                 "KX_EVERYTHING_GATES", "KX_EVERYTHING_NOSHOW", "KX_EVERYTHING_WRITER"})
            env.emplace(name, std::nullopt);
        return run("sampleflat", env, tag, gameDir);
    }
    std::vector<std::string> failing(const std::string& report) const {
        std::vector<std::string> out;
        for (const std::string& line : lines(report))
            if (line.rfind("FAIL ", 0) == 0)
                out.push_back(line);
        return out;
    }
    // The output folder that `run` gives the test with this tag.
    static fs::path outFor(const std::string& tag) {
        return *dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + tag);
    }
    bool has(const std::string& report, const std::string& line) const {
        const std::vector<std::string> all = lines(report);
        return std::find(all.begin(), all.end(), line) != all.end();
    }
};

TEST_F(EverythingZooRun, TheItemsPartSavesASharedZooThatReadsBackWithoutAFailure) {
    const platform::ProcessResult r = everything({{"KX_EVERYTHING_WRITER", "ci \"run\""}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string report = "everything-sampleflat-items.txt";
    EXPECT_EQ(failing(report), std::vector<std::string>{});
    for (const char* line :
         {"show program tricks: 4", "wrecked burger stand: 4 rubble pieces", "saved: reading its original part back",
          "kept from the map, the original skips it too: building/other/zoogate"})
        EXPECT_TRUE(has(report, line)) << line;
    EXPECT_EQ(lines(report).back(), "0 failures, 0 did not fit");
    EXPECT_NE(r.err.find("[Everything] 0 failures, 0 did not fit: "), std::string::npos) << r.err;

    // The shared zoo ends with the engine's footer.
    const std::string zoo = testkit::readFile(out / "everything-sampleflat-items.zoo");
    ASSERT_GT(zoo.size(), 36u);
    EXPECT_EQ(zoo.substr(zoo.size() - 36, 8), "KX1EXTRA");

    const std::string text = testkit::readFile(out / "everything-sampleflat-items.json");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    EXPECT_EQ(text.rfind("{\"writer\":\"ci \\\"run\\\"\",\"map\":\"freeform/sampleflat.scn\",\"version\":106,", 0), 0u)
        << text;
    const Json json = Json::parse(text);
    EXPECT_EQ(json["width"].num(0), 96);
    EXPECT_EQ(json["failures"].num(-1), 0);
    EXPECT_EQ(json["didNotFit"].num(-1), 0);
    EXPECT_EQ(json["records"]["objects/toys/orcaball"].num(0), 1);
    EXPECT_EQ(json["records"]["objects/toys/ball"].num(0), 1); // the Rubber Ball has its pictures
    // Item files of their own, which no registry lists, are saved under their folders.
    EXPECT_EQ(json["records"]["objects/other/bench"].num(0), 1);
    EXPECT_EQ(json["records"]["objects/rocks/pebbles"].num(0), 1);
    EXPECT_EQ(json["records"]["animals/orca/f"].num(0), 1);
    EXPECT_EQ(json["originalSkips"][size_t(0)].str(""), "building/other/zoogate");
}

struct Variant {
    const char* what;
    std::map<std::string, std::optional<std::string>> env;
    const char* base;
    std::vector<std::string> lines; // lines the report holds
    const char* absent;             // a line it must not hold
};
void PrintTo(const Variant& c, std::ostream* os) {
    *os << c.what;
}

class EverythingZooVariants : public EverythingZooRun, public ::testing::WithParamInterface<Variant> {};

TEST_P(EverythingZooVariants, PlaceWhatTheSwitchesSayAndPass) {
    const Variant& c = GetParam();
    const platform::ProcessResult r = everything(c.env, c.what);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string report = std::string(c.base) + ".txt";
    for (const char* ext : {".txt", ".zoo", ".json"})
        EXPECT_TRUE(fs::exists(out / (std::string(c.base) + ext))) << ext;
    EXPECT_EQ(failing(report), std::vector<std::string>{});
    for (const std::string& line : c.lines)
        EXPECT_TRUE(has(report, line)) << line;
    EXPECT_FALSE(has(report, c.absent)) << c.absent;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, EverythingZooVariants, ::testing::Values(
    // Only "units" exactly chooses the units part.
    Variant{"capitalUnits", {{"KX_EVERYTHING_PART", "Units"}, {"KX_EVERYTHING_NOSCENERY", ""}},
            "everything-sampleflat-items",
            {"buildings and scenery placed: 0", "refused: the trick ballplay", "refused: the trick beach",
             "show program tricks: 2"},
            "flyers in flight: 9"},
    // Scenery indexes 10 to 19: ten placed, the eleventh not.
    Variant{"sceneryRange", {{"KX_EVERYTHING_SCENERY", "10-20"}}, "everything-sampleflat-items",
            {"buildings and scenery placed: 10", "0 failures, 0 did not fit"}, "buildings and scenery placed: 11"},
    // The zoo gate is placed beside the map's own and filed like it.
    Variant{"gates", {{"KX_EVERYTHING_GATES", "1"}}, "everything-sampleflat-items",
            {"buildings and scenery placed: 250"}, "buildings and scenery placed: 249"},
    Variant{"noShow", {{"KX_EVERYTHING_NOSHOW", "1"}, {"KX_EVERYTHING_NOSCENERY", "1"}},
            "everything-sampleflat-items", {"wrecked burger stand: 4 rubble pieces"}, "show program tricks: 4"}),
    testkit::CaseName());
// clang-format on

TEST_F(EverythingZooRun, TheUnitsPartPutsEverySpeciesStaffTypeGuestAndFlyerInTheZoo) {
    const platform::ProcessResult r = everything({{"KX_EVERYTHING_PART", "units"}});
    const std::string report = "everything-sampleflat-units.txt";
    for (const char* line :
         {"flyers in flight: 9", "staff hired: 16, guests: 30, holding food: 10", "animals adopted: 338"})
        EXPECT_TRUE(has(report, line)) << line;
    size_t orcas = 0, trainers = 0;
    for (const std::string& line : lines(report)) {
        orcas += line.rfind("unit animals/orca/", 0) == 0 &&
                 line.find(" in Everything orca (tank, water 1.000000) ") != line.npos;
        trainers += line.rfind("unit keeper/trainer/m at ", 0) == 0 && line.find(" in no exhibit path 1") != line.npos;
    }
    EXPECT_EQ(orcas, 3u);
    EXPECT_EQ(trainers, 2u);
    // The species whose files stand in folders of their own are saved under their registry keys.
    EXPECT_EQ(failing(report), std::vector<std::string>{});
    EXPECT_EQ(lines(report).back(), "0 failures, 0 did not fit");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(EverythingZooRun, ASpeciesWithoutAnAnimalTypeFailsAndTheRunGoesOn) {
    // A registry line names a species whose file is no member of the animals: the catalogue lists it, the
    // animals have no type for it.
    const fs::path game = *dir / "ghostgame";
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(game, &error)) << error;
    ASSERT_TRUE(testkit::writeZip(game / "zzghost.kxd",
                                  {{"zzghost.cfg", "[animals]\r\nghost = animals/ghost.ai\r\n"},
                                   {"animals/ghost.ai", "[Global]\r\nType = animal\r\n\r\n[Member]\r\nbirds\r\n"}}));
    const platform::ProcessResult r = everything({{"KX_EVERYTHING_PART", "units"}}, "", game);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string report = "everything-sampleflat-units.txt";
    EXPECT_TRUE(has(report, "FAIL no animal type for animals/ghost.ai"));
    EXPECT_TRUE(has(report, "flyers in flight: 9"));
    EXPECT_NE(r.err.find("[Everything] FAIL no animal type for animals/ghost.ai"), std::string::npos) << r.err;
}

TEST_F(EverythingZooRun, AKindOfWhichNothingFitsFailsTheRunButTheRestIsSaved) {
    // The cramped park: room for a few tanks and scenery items, none for an exhibit, a path or a food.
    const platform::ProcessResult r = run("samplecramped", {{"KX_EVERYTHING_ZOO", "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string report = "everything-samplecramped-items.txt";
    EXPECT_EQ(failing(report), (std::vector<std::string>{
                                   "FAIL the show tanks could not be built", "FAIL none of the 35 fence types fitted",
                                   "FAIL none of the 1 foods fitted", "FAIL none of the 4 paths fitted"}));
    EXPECT_TRUE(has(report, "DID NOT FIT paths/path.ai"));
    EXPECT_TRUE(fs::exists(out / "everything-samplecramped-items.json"));
}

TEST_F(EverythingZooRun, AFolderWhereTheZooGoesFailsTheSaveAndWritesNoSummary) {
    fs::create_directories(outFor("") / "everything-sampleflat-items.zoo");
    const platform::ProcessResult r = everything({{"KX_EVERYTHING_NOSCENERY", "1"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::vector<std::string> report = lines("everything-sampleflat-items.txt");
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(failing("everything-sampleflat-items.txt").size(), 1u);
    EXPECT_EQ(report[report.size() - 3].rfind("FAIL save: ", 0), 0u) << report[report.size() - 3];
    EXPECT_EQ(report.back(), "1 failures");
    EXPECT_FALSE(fs::exists(out / "everything-sampleflat-items.json"));
}

TEST_F(EverythingZooRun, AReportThatCannotBeOpenedEndsTheRunBeforeAnythingIsBuilt) {
    fs::create_directories(outFor("") / "everything-sampleflat-items.txt");
    const platform::ProcessResult r = everything({});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[Everything] can't open the report "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out / "everything-sampleflat-items.zoo"));
}

} // namespace

} // namespace kx1
