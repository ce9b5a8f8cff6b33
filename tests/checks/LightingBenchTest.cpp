// The lighting bench runner: the category of catalogue items, the definition key, the bench height it accepts,
// and the program's runs under KX_LIGHTING_BENCH on the sample game.

#include "checks/LightingBench.h"

#include "PanelShotsRun.h"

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

class LightingBenchRun : public PanelShotsRun {};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The audit word lists the catalogue before the tool that follows it, which this build does not hold yet.
TEST_F(LightingBenchRun, TheAuditListsTheCatalogue) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "audit"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("[LightingBench] the lighting model audit: not part of this build"), std::string::npos)
        << r.err;
    const std::vector<std::string> rows = lines(testkit::readFile(fs::path(out) / "catalogue.csv"));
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

// A word whose tool this build does not hold fails with its name and, like "gpu", leaves the world alone.
TEST_F(LightingBenchRun, AToolNotBuiltFailsWithoutTouchingTheWorld) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "details"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("[LightingBench] the lighting detail checks: not part of this build"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(fs::path(out) / "catalogue.csv"));
    EXPECT_EQ(r.err.find("A blank map"), std::string::npos) << r.err;
}

} // namespace

} // namespace kx1
