// The HD groups as the program runs them on the sample game with its HD street light in a scratch mods folder:
// the material checks and their pictures, and the review on its isolated pack: its totals and pose table, the pack
// left as it was, a pack elsewhere refused with its files untouched, a map left aside by a stopped run put back, and
// a mods configuration outside the run's scratch folder refused.

#include "../PanelShotsRun.h"
#include "TestFiles.h"
#include "lighting/LightingAssets.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            out[fs::relative(e.path(), folder).string()] = testkit::readFile(e.path());
    return out;
}

class HdLightingRun : public PanelShotsRun {
protected:
    // A mod of the sample game (its HD review pack unless named) copied to `mods/name` of the scratch folder
    // `modsFolder`, switched on in a private mods configuration.
    fs::path installPack(const std::string& modsFolder, const std::string& name,
                         const std::string& from = "HdReviewPack") {
        const fs::path pack = *dir / modsFolder / name;
        fs::remove_all(pack);
        fs::create_directories(pack.parent_path());
        fs::copy(*dir / "game/mods" / from, pack, fs::copy_options::recursive);
        testkit::writeFile(*dir / "mods.cfg", "folder=" + (*dir / modsFolder).string() + "\nenabled=" + name + "\n");
        return pack;
    }
    static fs::path bakedMap(const fs::path& pack) {
        const LightingAssets::Definition* street = LightingAssets::findDefinition("streetlt");
        return pack / "hd/_lighting" / describeLightingDefinition(street->id) / std::to_string(street->id) /
               "0/objects/streetlt/idle/NE_0.png";
    }
    std::vector<std::string> report(const char* name) const {
        return testkit::splitLines(testkit::readFile(fs::path(out) / name));
    }
};

TEST_F(HdLightingRun, TheMaterialChecksFindTheBakedStreetLight) {
    installPack("mods", "StreetLightHd", "StreetLightHd");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "hd-materials"}});
    const std::vector<std::string> lines = report("hd-material-checks.txt");
    ASSERT_EQ(lines.size(), 6u) << r.err;
    EXPECT_EQ(lines[0], "PASS HD sample mod is loaded only in the private test session");
    EXPECT_EQ(lines[1], "PASS four native views load their matching baked emission layer");
    EXPECT_EQ(lines[2], "PASS HD emission has four-times texture resolution with native placement");
    EXPECT_EQ(lines[3], "PASS zooming out returns to native material patches");
    EXPECT_EQ(lines[4], "PASS lighting switch off restores the same HD daylight pixels");
    EXPECT_EQ(lines[5], "Failures: 0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* shot : {"hd_night_0.png", "hd_night_1.png", "hd_night_2.png", "hd_night_3.png", "hd_day.png"})
        EXPECT_TRUE(fs::exists(fs::path(out) / shot)) << shot;
}

const char* const kPoses[] = {"streetlt idle", "lightho idle",  "restrant idle", "restrant used",
                              "carousal idle", "carousal used", "helibase idle", "helibase used"};

// The sample's review pack holds every pose's HD art and baked layers: every check passes, every pose has rows and
// sampled alpha, and the pack and the mods configuration are as they were.
TEST_F(HdLightingRun, TheReviewPassesOnTheSamplePackAndLeavesItAsItFoundIt) {
    const fs::path pack = installPack("mods", "review-pack");
    const std::map<std::string, std::string> before = folderFiles(pack);
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "hd-review"}});
    const std::vector<std::string> lines = report("hd-review-checks.txt");
    ASSERT_GE(lines.size(), 5u) << r.err;
    const size_t n = lines.size();
    for (size_t i = 0; i + 5 < n; ++i)
        EXPECT_TRUE(lines[i].starts_with("PASS ")) << lines[i];
    for (const char* pose : kPoses)
        for (const char* check :
             {" native animation is available", " active and inactive poses retain their material gates",
              " baked layers keep four-times resolution and native bounds",
              " sampled alpha stays within the approved material and HD body"})
            EXPECT_TRUE(hasLine(lines, std::string("PASS ") + pose + check)) << pose << check;
    EXPECT_TRUE(lines[n - 5].starts_with("Pose/view combinations: ")) << lines[n - 5];
    EXPECT_TRUE(lines[n - 4].starts_with("Alpha samples compared: "));
    EXPECT_NE(lines[n - 4], "Alpha samples compared: 0");
    EXPECT_TRUE(lines[n - 3].starts_with("Cropped texture pixels: "));
    EXPECT_TRUE(lines[n - 2].starts_with("Uncropped texture pixels: "));
    EXPECT_EQ(lines[n - 1], "Failures: 0");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* line :
         {"PASS isolated HD review pack is active", "PASS temporary file probes are inside the isolated review pack",
          "PASS review layer can be temporarily withheld", "PASS missing HD map falls back to the native material",
          "PASS incorrect HD map dimensions fall back without replacing the sprite",
          "PASS restoring a map reloads the baked layer", "PASS HD mod can be switched off in its private session",
          "PASS switching HD back on restores identical lit pixels"})
        EXPECT_TRUE(hasLine(lines, line)) << line;
    const std::vector<std::string> rows = testkit::splitLines(testkit::readFile(fs::path(out) / "hd-poses.csv"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "item,state,view,frame,native_active,baked,texture_pixels,uncropped_pixels,alpha_mismatches");
    EXPECT_EQ(lines[n - 5], "Pose/view combinations: " + std::to_string(rows.size() - 1));
    EXPECT_EQ(folderFiles(pack), before); // no backup left, the baked map as it was
    EXPECT_NE(testkit::readFile(*dir / "mods.cfg").find("enabled=review-pack"), std::string::npos);
}

TEST_F(HdLightingRun, APackElsewhereIsRefusedAndUntouched) {
    const fs::path pack = installPack("othermods", "review-pack");
    const std::map<std::string, std::string> before = folderFiles(pack);
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "hd-review"}});
    const std::vector<std::string> lines = report("hd-review-checks.txt");
    EXPECT_TRUE(hasLine(lines, "FAIL temporary file probes are inside the isolated review pack")) << r.err;
    EXPECT_FALSE(hasLine(lines, "PASS review layer can be temporarily withheld"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(folderFiles(pack), before);
}

TEST_F(HdLightingRun, ALinkedPackIsRefusedAndUntouched) {
    const fs::path real = installPack("realpacks", "review-pack");
    const std::map<std::string, std::string> before = folderFiles(real);
    fs::remove_all(*dir / "mods/review-pack");
    fs::create_directories(*dir / "mods");
    fs::create_directory_symlink(real, *dir / "mods/review-pack");
    testkit::writeFile(*dir / "mods.cfg", "folder=" + (*dir / "mods").string() + "\nenabled=review-pack\n");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "hd-review"}});
    EXPECT_TRUE(
        hasLine(report("hd-review-checks.txt"), "FAIL temporary file probes are inside the isolated review pack"))
        << r.err;
    EXPECT_EQ(folderFiles(real), before);
    fs::remove(*dir / "mods/review-pack");
}

TEST_F(HdLightingRun, AMapLeftAsideByAStoppedRunIsPutBack) {
    const fs::path pack = installPack("mods", "review-pack");
    const fs::path map = bakedMap(pack);
    const std::string original = testkit::readFile(map);
    ASSERT_FALSE(original.empty());
    // What a run killed between its two steps leaves: the map set aside and a wrongly sized picture in its place.
    fs::rename(map, map.string() + ".review-backup");
    testkit::writeFile(map, "not the map");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "hd-review"}});
    EXPECT_EQ(testkit::readFile(map), original) << r.err;
    EXPECT_FALSE(fs::exists(map.string() + ".review-backup"));
    EXPECT_TRUE(hasLine(report("hd-review-checks.txt"), "PASS restoring a map reloads the baked layer"));
}

TEST_F(HdLightingRun, AModsConfigurationOutsideTheScratchFolderIsRefused) {
    testkit::TempDir elsewhere;
    const fs::path pack = installPack("mods", "review-pack");
    const std::map<std::string, std::string> before = folderFiles(pack);
    testkit::writeFile(elsewhere.path() / "mods.cfg", testkit::readFile(*dir / "mods.cfg"));
    const platform::ProcessResult r =
        run("samplesmall",
            {{"KX_LIGHTING_BENCH", "hd-review"}, {"KX1_MODS_CONFIG", (elsewhere.path() / "mods.cfg").string()}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(
        report("hd-review-checks.txt"),
        (std::vector<std::string>{
            "FAIL the HD review runs only on a private mods configuration inside its scratch folder", "Failures: 1"}));
    EXPECT_EQ(folderFiles(pack), before);
}

} // namespace

} // namespace kx1
