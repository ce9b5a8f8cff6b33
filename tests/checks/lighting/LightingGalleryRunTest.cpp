// The lighting gallery run as the program on the sample game: the restaurant items photographed from four
// directions at three times of day, a prefix that matches nothing, and the small fixed scene.

#include "../PanelShotsRun.h"

#include <SDL_image.h>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// Starts the program with the gallery's environment variables, then judges it by its exit code and
// by what it leaves in the output folder: a table, a text report and PNG pictures. Each test calls
// run first, and the helpers then read the results back as lines, file names and sizes.
class LightingGalleryRun : public PanelShotsRun {
protected:
    std::vector<std::string> lines(const std::string& name) const {
        std::vector<std::string> found;
        std::istringstream in(testkit::readFile(fs::path(out) / name));
        // Drops the newlines, so a missing one at the end of the file goes unseen. Where that
        // matters the test compares the raw file.
        for (std::string line; std::getline(in, line);)
            found.push_back(line);
        return found;
    }
    std::set<std::string> pictures(const std::string& folder) const {
        std::set<std::string> names;
        std::error_code ec;
        // With the error code a missing folder yields no entries and does not throw, so it looks
        // the same as an empty one.
        for (const auto& e : fs::directory_iterator(fs::path(out) / folder, ec))
            names.insert(e.path().filename().string());
        return names;
    }
    static std::pair<int, int> size(const fs::path& png) {
        SDL_Surface* s = IMG_Load(png.string().c_str());
        // An unreadable picture gives 0 by 0, which fails the size comparison without a crash.
        if (!s)
            return {0, 0};
        const std::pair<int, int> wh{s->w, s->h};
        SDL_FreeSurface(s);
        return wh;
    }
};

TEST_F(LightingGalleryRun, TheRestaurantsArePhotographedTwelveTimesEach) {
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_LIGHTING_GALLERY", "1"}, {"KX_GALLERY_ONLY", "rest"}, {"KX_GALLERY_PREFIX", ""}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lines("gallery.csv"),
              (std::vector<std::string>{"file,placed", "scenery/building/aqrestra.ai,1",
                                        "scenery/building/junrest.ai,1", "scenery/building/restrant.ai,1"}));
    const std::vector<std::string> report = lines("gallery-checks.txt");
    // Stops the test here if a line is missing, since both are indexed below.
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0], "buildings 3 placed 3 pictures 36");
    EXPECT_TRUE(report[1].starts_with("HD art: ")) << report[1];
    const std::set<std::string> names = pictures("gallery");
    // 3 buildings, 4 turns and 3 times of day make 36. The names form a set, so this also shows
    // that no picture overwrote another.
    EXPECT_EQ(names.size(), 36u);
    for (const char* name : {"scenery_building_restrant.ai-r0-morning.png", "scenery_building_junrest.ai-r3-night.png",
                             "scenery_building_restrant.ai-r2-afternoon.png"}) {
        EXPECT_TRUE(names.count(name)) << name;
        EXPECT_EQ(size(fs::path(out) / "gallery" / name), (std::pair{560, 480})) << name;
    }
}

TEST_F(LightingGalleryRun, APrefixThatMatchesNothingFailsWithAnEmptyTable) {
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_LIGHTING_GALLERY", "1"}, {"KX_GALLERY_PREFIX", "none/"}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(testkit::readFile(fs::path(out) / "gallery.csv"), "file,placed\n");
    const std::vector<std::string> report = lines("gallery-checks.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "buildings 0 placed 0 pictures 0");
    EXPECT_TRUE(pictures("gallery").empty());
}

TEST_F(LightingGalleryRun, TheSceneIsPhotographedAtThreeHoursFromFourSides) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_LIGHTING_GALLERY", "scene"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> expected;
    // 4 turns by 3 hours give 12 names, compared as a whole set, so a stray picture fails as well
    // as a missing one.
    for (int turn = 0; turn < 4; ++turn)
        for (const char* hour : {"08.0", "12.0", "16.0"})
            expected.insert("r" + std::to_string(turn) + "-" + hour + ".png");
    EXPECT_EQ(pictures("scene"), expected);
    for (const char* name : {"r0-08.0.png", "r3-16.0.png"})
        EXPECT_EQ(size(fs::path(out) / "scene" / name), (std::pair{1280, 720})) << name;
    // Asks for the folder itself, because pictures() could not tell an empty one from none.
    EXPECT_FALSE(fs::exists(fs::path(out) / "gallery"));
}

} // namespace

} // namespace kx1
