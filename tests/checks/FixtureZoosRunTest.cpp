// The fixture zoos run as the program on the sample game: each builder's result line and exit code, the file it
// saves (and that the file loads with its pens, also in the saved-zoo view), the refusals (no entrance, no room, an
// unwritable path), the first of two switches, and a hippo whose rating is off turning the amphibious line to FAIL.

#include "SavedZooLoad.h"
#include "UnattendedRun.h"

namespace kx1 {

namespace {

using testkit::UnattendedRun;
namespace fs = std::filesystem;

class FixtureZooRun : public UnattendedRun {};

struct Fixture {
    const char* what;
    const char* variable;
    const char* map;
    std::map<std::string, std::optional<std::string>> more;
    int exitCode;
    std::vector<std::string> parts; // what the log line holds, in this order
    const char* absent = "";        // what it must not hold
};
void PrintTo(const Fixture& c, std::ostream* os) {
    *os << c.what;
}

class FixtureZooCases : public FixtureZooRun, public ::testing::WithParamInterface<Fixture> {};

TEST_P(FixtureZooCases, LogsItsLineAndSavesOnlyOnSuccess) {
    const Fixture& c = GetParam();
    const fs::path file = *dir / (std::string(c.what) + ".kx1save");
    auto env = c.more;
    env.emplace(c.variable, file.string());
    const platform::ProcessResult r = run(c.map, env, c.what);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::string line = r.err + r.out;
    size_t at = 0;
    for (const std::string& part : c.parts) {
        const size_t found = line.find(part, at);
        EXPECT_NE(found, std::string::npos) << part << "\n" << line;
        if (found != std::string::npos)
            at = found + part.size();
    }
    EXPECT_EQ(fs::exists(file), c.exitCode == 0);
    if (*c.absent) {
        EXPECT_EQ(line.find(c.absent), std::string::npos) << line;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(, FixtureZooCases, ::testing::Values(
    Fixture{"amphibious", "KX_AMPHIB_ZOO", "samplewalled", {}, 0,
            {"[AmphibZoo] ok Hippo dry #", " suitability 47 (original 46.5) (cUnderwater 0, water wanted 60); ",
             "Hippo 10 #", " suitability 50 (original 50)", "Hippo 30 #", " suitability 56 (original 55.3)",
             "Zebra dry #", " suitability 48 (original 47.4)"}},
    Fixture{"escape", "KX_ESCAPE_ZOO", "samplewalled", {}, 0,
            {"[EscapeZoo] ok A and B 1 #1 at 5,21 A 5,26 B 15,26 animal ", " way out in 40 tries: A ", ", B ",
             "; A and B 2 #2 at 17,21", "A and B 4 #4"}},
    Fixture{"cliff", "KX_CLIFF_ZOO", "samplewalled", {}, 0,
            {"[CliffZoo] ok animals/lion.ai #1 at 5,21 animal 1 climbs 0; ", "animals/zebra.ai #4 at 17,33"}},
    Fixture{"access", "KX_ACCESS_ZOO", "samplewalled", {}, 0,
            {"[AccessZoo] ok Gate path #1 at 5,22 5x5 gate 7,22; ", "Inner pen #6 at 24,31 3x3 gate 25,31",
             "Walled (open) at ", ", rocks 24; trash cans 11; ", "access Gate path ", "gate h 7,22 of #1; ", "entrance 2,24"}},
    Fixture{"walk", "KX_WALK_ZOO", "samplewalled", {}, 0,
            {"[WalkZoo] ok Paddock A #1 at 4,20 gate 7,20; Paddock B #2 at 12,20 gate 15,26; keepers ",
             " (B); entrance 2,24"}},
    Fixture{"tour", "KX_TOUR_ZOO", "samplewalled", {}, 0,
            {"[TourZoo] ok paddock at 4,20 (8x8), entrance 2,24, animals 4, staff 2, guests 20, viewing tiles "}},
    Fixture{"tour keeper", "KX_TOUR_ZOO", "samplewalled", {{"KX_TOUR_ZOO_KEEPER", ""}}, 0,
            {"[TourZoo] ok keeper paddock at 4,20 (8x8), animals 4, staff 1"}},
    Fixture{"no entrance", "KX_TOUR_ZOO", "samplebare", {}, 1, {"[TourZoo] no entrance\n"}},
    Fixture{"no room", "KX_AMPHIB_ZOO", "samplecramped", {}, 1, {"[AmphibZoo] no room near the entrance\n"}},
    // Of two switches only the first of the table's order runs.
    Fixture{"first of two", "KX_TOUR_ZOO", "samplewalled", {{"KX_AMPHIB_ZOO", "never.kx1save"}}, 0,
            {"[TourZoo] ok paddock at "}, "[AmphibZoo]"}),
    testkit::CaseName());
// clang-format on

TEST_F(FixtureZooRun, WalkPaddocksShrinkToTheRoomThereIs) {
    const platform::ProcessResult r = run("samplecramped", {{"KX_WALK_ZOO", (*dir / "cramped.kx1save").string()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::smatch m;
    const std::string line = logLine(r, "[WalkZoo] ");
    ASSERT_TRUE(std::regex_search(line, m,
                                  std::regex("Paddock A #[0-9]+ at ([0-9]+),([0-9]+) gate ([0-9]+),[0-9]+; "
                                             "Paddock B #[0-9]+ at ([0-9]+),[0-9]+ gate ([0-9]+),")))
        << line;
    const int x = std::stoi(m[1]), s = std::stoi(m[4]) - x - 2;
    EXPECT_LT(s, 6) << line;
    EXPECT_GE(s, 4) << line;
    EXPECT_EQ(std::stoi(m[3]), x + s / 2) << line;
}

TEST_F(FixtureZooRun, AnUnwritablePathIsASaveFailureWithItsReason) {
    testkit::writeFile(*dir / "blocker", "a file, not a folder");
    const platform::ProcessResult r = run("samplewalled", {{"KX_TOUR_ZOO", (*dir / "blocker" / "z.kx1save").string()}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string line = logLine(r, "[TourZoo] ");
    EXPECT_TRUE(line.rfind("[TourZoo] save failed: ", 0) == 0 && line.size() > 24) << line;
}

TEST_F(FixtureZooRun, AHippoRatingItsPenOffTurnsTheLineToFail) {
    // A copy of the game whose hippo wants nothing but grass: every pen rates far from the table.
    const fs::path copy = *dir / "offgame";
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(copy, &error)) << error;
    testkit::writeFile(copy / "animals/hippo.ai",
                       "[Global]\r\nType = animal\r\nDefaultSubtype = m\r\n[Member]\r\nanimals\r\n"
                       "[m/Characteristics/Integers]\r\ncFootprintX = 2\r\ncFootprintY = 3\r\n"
                       "[m]\r\nanimPath = animals/zebra/m\r\n[cCompatibleTerrain]\r\nv = 0\r\nv = 100\r\n");
    const fs::path file = *dir / "off.kx1save";
    const platform::ProcessResult r = run("samplewalled", {{"KX_AMPHIB_ZOO", file.string()}}, "", copy);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string line = logLine(r, "[AmphibZoo] ");
    EXPECT_EQ(line.rfind("[AmphibZoo] FAIL MISMATCH Hippo dry #", 0), 0u) << line;
    // The zebra's pen still matches, and the zoo is saved all the same.
    EXPECT_NE(line.find("; Zebra dry #"), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(FixtureZooRun, TheSavedAmphibiousZooLoadsWithItsFourPens) {
    const fs::path file = *dir / "pens.kx1save";
    ASSERT_EQ(run("samplewalled", {{"KX_AMPHIB_ZOO", file.string()}}).exitCode, 0);
    testkit::LoadedZoo zoo;
    ASSERT_TRUE(testkit::loadSavedZoo(file.string(), zoo)) << zoo.error;
    EXPECT_EQ(zoo.exhibits, (std::vector<std::string>{"Hippo dry", "Hippo 10", "Hippo 30", "Zebra dry"}));
    EXPECT_EQ(zoo.animals, 4u);

    // The saved-zoo view loads it as the program does: its four pens of 10 x 10, each animal in a pen of its own
    // and none loose, and the picture of the view.
    const platform::ProcessResult r = run("samplewalled", {{"KX_VIEW_SAVE", file.string()}}, "view");
    const std::string log = r.err + r.out;
    EXPECT_EQ(r.exitCode, 0) << log;
    EXPECT_NE(log.find("loaded save " + file.string() + " ok"), std::string::npos) << log;
    std::map<std::string, std::string> pens; // id -> name
    const std::regex pen("\\[ViewSave\\] exhibit ([0-9]+) '([^']*)' tank 0 tiles 100 ");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), pen); it != std::sregex_iterator(); ++it)
        pens[(*it)[1].str()] = (*it)[2].str();
    std::set<std::string> names, homes;
    for (const auto& [id, name] : pens)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"Hippo dry", "Hippo 10", "Hippo 30", "Zebra dry"})) << log;
    const std::regex animal("\\[ViewSave\\] animal [^\n]* exhibit ([0-9]+) escaped 0\n");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), animal); it != std::sregex_iterator(); ++it)
        if (pens.count((*it)[1].str()))
            homes.insert((*it)[1].str());
    EXPECT_EQ(homes.size(), 4u) << log;
    EXPECT_EQ(count(log, "[ViewSave] animal "), 4u) << log;
    EXPECT_TRUE(fs::is_regular_file(out / "save_view.bmp"));
}

} // namespace

} // namespace kx1
