// The lighting bench runner: the category of catalogue items, the definition key, the bench height it accepts,
// and the program's runs under KX_LIGHTING_BENCH on the sample game.

#include "checks/lighting/LightingBench.h"

#include "../PanelShotsRun.h"
#include "checks/lighting/LightingBenchTools.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "lighting/LightingAssets.h"
#include "world/World.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

ItemCatalog::Item item(const std::string& file, const std::string& list, std::set<std::string> members = {}) {
    ItemCatalog::Item i;
    i.file = file;
    i.category = list;
    i.members = std::move(members);
    return i;
}

TEST(LightingBenchCategory, TheFirstRuleThatAppliesNamesTheItem) {
    struct Case {
        ItemCatalog::Item item;
        const char* category;
    } cases[] = {
        {item("animals/lion.ai", "animals", {"staff"}), "animals"},
        {item("scenery/building/keeper.ai", "building", {"staff"}), "staff"},
        {item("scenery/foliage/fern.ai", "scenery", {"foliage", "rocks"}), "foliage"},
        {item("fences/stone.ai", "fences", {"rocks"}), "rocks"},
        {item("scenery/building/", "scenery"), "buildings"},
        {item("scenery/building/path.ai", "scenery", {"paths"}), "buildings"},
        {item("scenery/buildin", "scenery"), "other"},
        {item("fences/glass.ai", "tankwall"), "fences"},
        {item("fences/wood.ai", "fences"), "fences"},
        {item("paths/dirt.ai", "paths", {"paths"}), "paths"},
        {item("scenery/other/bench.ai", "Animals"), "other"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assetCategory(c.item), c.category) << c.item.file;
}

TEST(LightingBenchCategory, TheDefinitionKeyAndTheBenchHeight) {
    EXPECT_EQ(LightingBench::definitionKey("scenery/building/restrant.ai"), "restrant");
    EXPECT_EQ(LightingBench::definitionKey("abc"), "abc");
    EXPECT_EQ(LightingBench::definitionKey("a/abcd"), "a");
    struct Case {
        const char* text;
        std::optional<int> height;
    } cases[] = {
        {"1080", 1080},
        {"720", 720},
        {"1000", 1000},
        {"134217727", 134217727},
        {"134217728", std::nullopt}, // 16 times it no longer fits 32 bits
        {"99999999999999999999", std::nullopt},
        {"-720", std::nullopt},
        {"720p", std::nullopt},
        {"", std::nullopt},
        {"0", std::nullopt},
        {" 720", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightingBench::benchHeight(c.text), c.height) << c.text;
    EXPECT_EQ(*LightingBench::benchHeight("1000") * 16 / 9, 1777);
}

TEST(LightingBenchWords, TheLampCountAndThePanRadius) {
    struct LampCase {
        const char* word;
        std::optional<int> count;
    } lamps[] = {{"lamps40", 40},
                 {"lamps0", 0},
                 {"lamps512", 512},
                 {"lamps513", std::nullopt},
                 {"lamps", std::nullopt},
                 {"lampsx", std::nullopt},
                 {"lamps4x", std::nullopt},
                 {"lamps-1", std::nullopt},
                 {"lamps99999999999", std::nullopt}};
    for (const LampCase& c : lamps) {
        std::string error;
        EXPECT_EQ(LightingBench::lampCount(c.word, error), c.count) << c.word;
        EXPECT_EQ(error.empty(), c.count.has_value()) << c.word;
    }
    EXPECT_FALSE(LightingBench::isLampWord("lamp"));
    EXPECT_TRUE(LightingBench::isLampWord("lamps"));
    struct PanCase {
        const char* text;
        double radius;
    } pans[] = {{nullptr, 5}, {"0", 5},     {"-3", 5},    {"abc", 5}, {"inf", 5},
                {"nan", 5},   {"1e300", 5}, {"2.5", 2.5}, {"30", 30}, {"30.5", 5}};
    for (const PanCase& c : pans)
        EXPECT_EQ(LightingBench::panRadius(c.text), c.radius) << (c.text ? c.text : "unset");
}

// A row without art still shows its time; its counts are zero.
TEST(LightingBenchWords, AnAuditRowWithoutArtIsZeros) {
    std::ostringstream out;
    writeModelAuditRow(out, "scenery/other/none.ai", "other", nullptr, 0.25f, 0.25f, false);
    const std::string row = out.str();
    ASSERT_EQ(row.rfind("scenery/other/none.ai,other,0,0,0,", 0), 0u) << row;
    EXPECT_EQ(row.substr(row.size() - 7), ",0,0,0\n") << row;
    const std::string ms = row.substr(34, row.size() - 34 - 7);
    EXPECT_GT(std::stod(ms), 0.0) << row;
}

// The canvas that cannot be made ends the material checks with 1 and a table of its header only, and the
// day-night switch is given back.
TEST(LightingBenchWords, AMaterialCanvasThatCannotBeMadeFails) {
    testkit::TempDir dir;
    World world(nullptr);
    featureFlags().daynight = false;
    EXPECT_EQ(runMaterialChecks(world, nullptr, nullptr, dir.path().string()), 1);
    EXPECT_FALSE(featureFlags().daynight);
    EXPECT_EQ(testkit::readFile(dir.path() / "materials.csv"),
              "id,item,side,pixels,patches,regions,animated,source_count\n");
    EXPECT_FALSE(fs::exists(dir.path() / "material-checks.txt"));
}

// A definition whose catalogue item has no pictures, like one whose name no item has, is listed as MISSING and
// counted as a failure; nothing is inspected, and the definitions from id 1000 are not listed.
TEST(LightingBenchWords, ADefinitionWithoutArtIsMissingAndFails) {
    const std::vector<LightingAssets::Definition>& definitions = LightingAssets::definitions();
    std::vector<std::string> expected = {"id,item,side,pixels,patches,regions,animated,source_count"};
    for (const LightingAssets::Definition& d : definitions)
        if (d.id < 1000)
            expected.push_back(std::to_string(d.id) + "," + d.objectName + ",MISSING,0,0,0,0,0");
    ASSERT_GT(expected.size(), 2u);
    ASSERT_LT(expected.size() - 1, definitions.size()) << "no definition from id 1000 to leave out";

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    ItemCatalog& catalog = *ItemCatalog::instance();
    const std::vector<ItemCatalog::Item> kept = catalog.items;
    // The street light is in the catalogue, but a world without game data has no pictures for it.
    catalog.items = {item("scenery/other/streetlt.ai", "other", {"lights"})};
    testkit::TempDir dir;
    World world(nullptr);
    const int result = runMaterialChecks(world, nullptr, renderer, dir.path().string());
    catalog.items = kept;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);

    EXPECT_EQ(result, 1);
    EXPECT_EQ(testkit::splitLines(testkit::readFile(dir.path() / "materials.csv")), expected);
    EXPECT_EQ(testkit::splitLines(testkit::readFile(dir.path() / "material-checks.txt")),
              (std::vector<std::string>{"Profiles inspected: 0", "Failures: " + std::to_string(expected.size() - 1)}));
}

class LightingBenchRun : public PanelShotsRun {};

// The audit word lists the catalogue, then audits the model of every scenery item, animal (with its
// variants and components), staff and guest type.
TEST_F(LightingBenchRun, TheAuditListsTheCatalogueAndEveryModel) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "audit"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = testkit::splitLines(testkit::readFile(fs::path(out) / "catalogue.csv"));
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows[0], "file,category,section,authored_profile,source_count,mod");
    std::set<std::string> files;
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), ','), 5) << rows[i];
        files.insert(rows[i].substr(0, rows[i].find(',')));
    }
    EXPECT_EQ(files.size(), rows.size() - 1); // one row per item
    // The restaurant has its authored definition with its four point lights; the zebra none.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "scenery/building/restrant.ai,buildings,building,108,4,0"),
              rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "animals/zebra.ai,animals,animals,0,0,0"), rows.end());

    const std::vector<std::string> audit = testkit::splitLines(testkit::readFile(fs::path(out) / "model-audit.csv"));
    ASSERT_GT(audit.size(), 1u);
    EXPECT_EQ(audit[0], "file,category,faces,cells,buffer_bytes,build_ms,frames,success,native_frame_bytes");
    std::map<std::string, std::vector<std::string>> byName;
    std::set<std::string> categories;
    for (size_t i = 1; i < audit.size(); ++i) {
        std::vector<std::string> fields;
        std::istringstream in(audit[i]);
        for (std::string f; std::getline(in, f, ',');)
            fields.push_back(f);
        ASSERT_EQ(fields.size(), 9u) << audit[i];
        EXPECT_GT(std::stod(fields[5]), 0.0) << audit[i]; // every row's time counts, a row without art too
        categories.insert(fields[1]);
        byName[fields[0]] = fields;
    }
    for (const char* c : {"buildings", "zoo animals", "animal variants", "animal components", "staff", "guests"})
        EXPECT_EQ(categories.count(c), 1u) << c;
    // The restaurant's art gives a lit surface and decoded frames.
    ASSERT_EQ(byName.count("scenery/building/restrant.ai"), 1u);
    const std::vector<std::string>& restaurant = byName["scenery/building/restrant.ai"];
    EXPECT_EQ(restaurant[7], "1");
    EXPECT_GT(std::stoll(restaurant[2]), 0);
    EXPECT_GT(std::stoll(restaurant[8]), 0);
    for (const char* variant : {"animals/lion.ai:female", "animals/lion.ai:young"})
        EXPECT_EQ(byName.count(variant), 1u) << variant;
    bool component = false, zeroRow = false;
    for (const auto& [name, f] : byName) {
        component = component || name.find(":egg_") != std::string::npos || name.find(":box_") != std::string::npos;
        zeroRow = zeroRow || (f[2] == "0" && f[3] == "0" && f[4] == "0" && f[6] == "0" && f[7] == "0" && f[8] == "0");
    }
    EXPECT_TRUE(component);
    EXPECT_TRUE(zeroRow); // an item without art
}

// A lamp word needs a count the bench can place; a bad one is refused before the world is touched.
TEST_F(LightingBenchRun, ALampWordWithoutAUsableCountIsRefused) {
    for (const char* word : {"lamps", "lampsx", "lamps99999999999"}) {
        const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", word}});
        EXPECT_EQ(r.exitCode, 1) << word << r.err;
        EXPECT_NE(r.err.find(std::string("[LightingBench] the bench word \"") + word + "\" needs a lamp count"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(fs::path(out) / "catalogue.csv")) << word;
    }
}

TEST_F(LightingBenchRun, ACatalogueThatCannotBeWrittenIsNamedAndFails) {
    const std::string folder = (*dir / "bench-unwritable").string();
    fs::create_directories(fs::path(folder) / "catalogue.csv");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "Audit"}}, folder);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("[LightingBench] can't write " + folder + "/catalogue.csv"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not part of this build"), std::string::npos) << r.err;
}

// The card's checks go straight to their tool: no blank map, no catalogue; under the software renderer they
// report that the card's path is not there.
TEST_F(LightingBenchRun, TheGpuWordRunsOnlyTheCardsChecks) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "gpu"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_FALSE(fs::exists(fs::path(out) / "catalogue.csv"));
    EXPECT_EQ(testkit::readFile(fs::path(out) / "gpu-checks.txt"),
              "FAIL production SDL context supports GPU receivers\nrequires SDL OpenGL renderer\n");
    EXPECT_EQ(r.err.find("A blank map"), std::string::npos) << r.err;
}

} // namespace

} // namespace kx1
