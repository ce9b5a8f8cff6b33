// The lighting tools on the test zoo with a folder standing where one of their files goes: each tool fails
// (a non-zero answer) and logs the lost file's path, and what it could write is still written.

#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/lighting/BeaconChecks.h"
#include "checks/lighting/LightingBench.h"
#include "checks/lighting/LightingCatalogue.h"
#include "checks/lighting/LightingGallery.h"
#include "checks/lighting/NativeFrameExport.h"
#include "checks/lighting/ProjectionChecks.h"

#include <gtest/gtest.h>

#include <set>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class LostToolFiles : public testkit::CheckZoo {
protected:
    void TearDown() override { ASSERT_TRUE(loadPark()); }
    SDL_Renderer* renderer() { return run_->engine->window().renderer; }
    ResourceManager* resources() { return &run_->engine->resources(); }
    // A fresh output folder with a folder standing at each of the names.
    std::string outputWithFolders(const std::string& name, std::initializer_list<const char*> taken) {
        out = (scratch_->path() / name).string();
        fs::create_directories(out);
        for (const char* file : taken)
            fs::create_directories(fs::path(out) / file);
        return out;
    }
    std::function<void()> drawFrame() {
        return [this] { world().draw(renderer()); };
    }
    bool logged(const std::string& prefix, const std::string& file) const {
        return log.contains(prefix + " can't write " + out + "/" + file + ": ");
    }
    std::string out;
    testkit::LogCapture log;
};

TEST_F(LostToolFiles, TheCatalogueExportFailsAndItsStatusNamesTheLostTables) {
    outputWithFolders("coverage", {"assets.csv", "runtime.csv"});
    EXPECT_EQ(LightingCatalogue::exportLightingCatalogue(world(), resources(), renderer(), out), 1);
    EXPECT_TRUE(logged("[LightingCatalogue]", "assets.csv"));
    EXPECT_TRUE(logged("[LightingCatalogue]", "runtime.csv"));
    EXPECT_FALSE(logged("[LightingCatalogue]", "images.csv"));
    const std::string status = testkit::readFile(fs::path(out) / "audit-status.txt");
    EXPECT_TRUE(status.ends_with("\nNo lighting profiles or game assets modified.\nNot written: assets.csv\n"
                                 "Not written: runtime.csv\n"))
        << status;
    EXPECT_GT(testkit::splitLines(testkit::readFile(fs::path(out) / "images.csv")).size(), 100u);
}

TEST_F(LostToolFiles, TheNativeFrameExportFailsWithoutItsTableOrCount) {
    outputWithFolders("beacon-audit", {"frames.csv", "audit.txt"});
    EXPECT_EQ(exportNativeFrames(world(), resources(), renderer(), out), 1);
    EXPECT_TRUE(logged("[NativeFrames]", "frames.csv"));
    EXPECT_TRUE(logged("[NativeFrames]", "audit.txt"));
}

// The sample has two helicopter types of one name and one pad: each type has folders of its own, named with its
// own file, and the pad they share is listed once.
TEST_F(LostToolFiles, HelicopterTypesOfOneNameExportIntoFoldersOfTheirOwn) {
    outputWithFolders("beacon-audit-names", {});
    std::vector<std::string> paths;
    for (const Staff::Type& t : world().staff.types)
        if (t.kind == Staff::Helicopter)
            paths.push_back(t.path);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(exportNativeFrames(world(), resources(), renderer(), out), 0);
    const std::vector<std::string> rows = testkit::splitLines(testkit::readFile(fs::path(out) / "frames.csv"));
    std::set<std::string> teams, pictures;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].starts_with("\"recovery team"))
            teams.insert(rows[i].substr(0, rows[i].find("\",")));
        EXPECT_TRUE(pictures.insert(rows[i].substr(rows[i].rfind(",\"") + 1)).second) << rows[i];
    }
    EXPECT_EQ(teams, (std::set<std::string>{"\"recovery team:" + paths[0], "\"recovery team:" + paths[1]}));
    for (const std::string& path : paths)
        EXPECT_TRUE(
            fs::is_directory(fs::path(out) / "native" / NativeFrames::nativeFolderName("recovery team:" + path)))
            << path;
}

TEST_F(LostToolFiles, TheBeaconChecksFailWithoutTheirReportOrTable) {
    outputWithFolders("beacons", {"beacon-checks.txt", "beacon-frames.csv"});
    EXPECT_EQ(runBeaconChecks(world(), resources(), renderer(), out, drawFrame()), 1);
    EXPECT_TRUE(logged("[BeaconChecks]", "beacon-checks.txt"));
    EXPECT_TRUE(logged("[BeaconChecks]", "beacon-frames.csv"));
}

TEST_F(LostToolFiles, TheFixtureChecksCountTheirLostReport) {
    outputWithFolders("fixtures", {"fixture-checks.txt"});
    testkit::ScopedEnv word("KX_LIGHTING_BENCH", "fixtures");
    const int failures = runProjectionChecks(world(), resources(), renderer(), out, drawFrame());
    EXPECT_GE(failures, 1);
    EXPECT_TRUE(logged("[FixtureChecks]", "fixture-checks.txt"));
    // The report's own count (logged as the report) is one short of the answer: the lost report is the one more.
    bool counted = false;
    for (const std::string& line : log.lines())
        counted = counted || (line.starts_with("[FixtureChecks] ") &&
                              line.ends_with("\nFailures: " + std::to_string(failures - 1)));
    EXPECT_TRUE(counted);
}

// The gallery of the restaurants: every picture is saved, and a lost table or report still fails the run.
TEST_F(LostToolFiles, TheGalleryFailsWithoutItsTableOrReport) {
    testkit::ScopedEnv gallery("KX_LIGHTING_GALLERY", "1");
    testkit::ScopedEnv prefix("KX_GALLERY_PREFIX", "scenery/building/");
    testkit::ScopedEnv only("KX_GALLERY_ONLY", "restrant");
    for (const char* lost : {"gallery.csv", "gallery-checks.txt"}) {
        outputWithFolders(std::string("gallery-") + lost, {lost});
        EXPECT_EQ(runLightingGallery(world(), resources(), renderer(), out), 1) << lost;
        EXPECT_TRUE(logged("[LightingGallery]", lost)) << lost;
        int pictures = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(out) / "gallery"))
            pictures += e.path().extension() == ".png" ? 1 : 0;
        EXPECT_TRUE(pictures > 0 && pictures % 12 == 0) << lost << ": " << pictures;
    }
}

// The frame bench names the table it could not write, not its folder, and times nothing it could not keep.
TEST_F(LostToolFiles, TheFrameBenchNamesTheTableItLost) {
    outputWithFolders("bench", {"frames.csv"});
    testkit::ScopedEnv word("KX_LIGHTING_BENCH", "small");
    int frames = 0;
    EXPECT_EQ(runLightingBench(world(), resources(), renderer(), out, [&] { ++frames; }), 1);
    EXPECT_TRUE(logged("[LightingBench]", "frames.csv"));
    EXPECT_FALSE(logged("[LightingBench]", "phases.csv"));
    EXPECT_FALSE(log.contains("[LightingBench] can't write the bench's reports in"));
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "catalogue.csv"));
}

} // namespace

} // namespace kx1
