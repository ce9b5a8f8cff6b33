// The projection and fixture groups as the program runs them on the sample game (their reports, tables, probe
// files, pictures and exit codes), and both in the test zoo with every read-back failing: the checks that need
// a picture fail, the rest go on, and nothing crashes.

#include "../CheckZoo.h"
#include "../PanelShotsRun.h"
#include "TestFiles.h"
#include "checks/lighting/ProjectionChecks.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

// The count of the report's last line "Failures: N", or -1.
int failuresOf(const std::vector<std::string>& lines) {
    // The empty test comes first, since back() on an empty list is undefined. A report cut off
    // before its closing line gives -1, which no real count equals.
    if (lines.empty() || !lines.back().starts_with("Failures: "))
        return -1;
    // "Failures: " is ten characters long, so substr(10) starts at the number: "Failures: 4"
    // yields 4.
    return std::stoi(lines.back().substr(10));
}

// Compares whole lines and ignores position, so a row with extra text behind it is not found.
// Checks whose place in the report matters index the lines directly instead.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Adds nothing to its base and only gives these tests a suite name of their own.
class ProjectionChecksRun : public PanelShotsRun {
protected:
};

// Kept in report order and without the verdict: the projection test compares entry i with report
// line i after putting "PASS " in front. A new entry also needs the two literal tens in that test
// raised, or it is never compared.
const char* const kModelChecks[] = {
    "projector illuminates its forward axis",
    "cone rejects points behind and beside the fixture",
    "projector lights a facing receiver",
    "an opaque wall blocks projected illumination",
    "a building can obstruct its own recessed receiving surface",
    "surface offset prevents a clear facade from shadowing itself",
    "blue excitation produces a tissue response",
    "opaque geometry also blocks fluorescence excitation",
    "red light and darkness do not energize the fluorescent layer",
    "the fluorescence mapping selects only supported reference materials",
};

TEST_F(ProjectionChecksRun, TheProjectionGroupReportsItsChecksTablesAndProbes) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "projection"}});
    const std::vector<std::string> lines =
        testkit::splitLines(testkit::readFile(fs::path(out) / "projection-checks.txt"));
    ASSERT_GE(lines.size(), 10u) << r.err;
    // The model rows must open the report in exactly this order; the rows after them are looked up
    // anywhere in it.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(lines[i], std::string("PASS ") + kModelChecks[i]);
    for (const char* line : {"PASS native lighthouse has a projector at its lantern",
                             "PASS switching lighting off restores the exact original pixels",
                             "PASS fast receiver path matches complete clipping in eight four-view captures",
                             "PASS buried tank posts do not change visible grass pixels in four views",
                             "PASS native building stencil does not paint a proxy outline onto surrounding pixels"})
        EXPECT_TRUE(hasLine(lines, line)) << line;
    // The sample's tank carries its reef and eels, so every check passes and the exit code is the count, 0.
    EXPECT_EQ(lines.back(), "Failures: 0") << testkit::readFile(fs::path(out) / "projection-checks.txt");
    EXPECT_EQ(r.exitCode, failuresOf(lines)) << r.err;
    EXPECT_TRUE(hasLine(lines, "PASS blue excitation activates native eel and both coral reference materials"));
    EXPECT_NE(r.err.find("[ProjectionChecks] PASS projector illuminates its forward axis"), std::string::npos);

    const std::vector<std::string> frames =
        testkit::splitLines(testkit::readFile(fs::path(out) / "projection-frames.csv"));
    // One header and 240 rows. The first row is frame 0 of "off" and the last is frame 119 of
    // "night", which fits two modes of 120 frames each. The assertion also guards the read of
    // frames[240].
    ASSERT_EQ(frames.size(), 241u);
    EXPECT_EQ(frames[0], "mode,frame,frame_ms");
    EXPECT_TRUE(frames[1].starts_with("off,0,"));
    EXPECT_TRUE(frames[240].starts_with("night,119,"));
    // at(0) throws when there are no lines, so an empty probe table fails the test instead of
    // being read out of bounds.
    EXPECT_EQ(testkit::splitLines(testkit::readFile(fs::path(out) / "buried-probes.csv")).at(0),
              "rotation,depth,x,y,changed_pixels");
    EXPECT_EQ(testkit::splitLines(testkit::readFile(fs::path(out) / "outline-probes.csv")).at(0), "index");
    EXPECT_TRUE(testkit::readFile(fs::path(out) / "outline-result.txt").starts_with("protected="));
    EXPECT_TRUE(testkit::readFile(fs::path(out) / "projection-source.txt").starts_with("origin=35.5,34.5,"));
    for (const char* shot : {"projection_night_0.png", "projection_turn_3.png", "diagnostic_no_receivers_2.png",
                             "diagnostic_without_proxy_surfaces.png", "projection_day.png", "projection_original.png"})
        EXPECT_TRUE(fs::exists(fs::path(out) / shot)) << shot;
}

// Below 50 x 90 pixels no receiver probe fits the screen window, the outline region is empty and the tank's eel and
// corals are not drawn, so they ask for no glow: those checks fail, so no film follows and standard output stays free
// of it.
TEST_F(ProjectionChecksRun, ATinyOutputFailsItsScreenChecksAndMakesNoFilm) {
    // Has to be written before the run, and is removed right after it so that the tiny window does
    // not carry over to another run using this directory.
    testkit::writeFile(dir->path() / "zoo.ini", "[user]\r\nscreenwidth=64\r\nscreenheight=36\r\n");
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "projection-video"}});
    fs::remove(dir->path() / "zoo.ini");
    const std::vector<std::string> lines =
        testkit::splitLines(testkit::readFile(fs::path(out) / "projection-checks.txt"));
    // Gathers the failed rows in report order without their five-character "FAIL " prefix.
    // Comparing the whole list means that a fifth failure, a missing one or a changed order also
    // fails the test.
    std::vector<std::string> failed;
    for (const std::string& line : lines)
        if (line.starts_with("FAIL "))
            failed.push_back(line.substr(5));
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "blue excitation activates native eel and both coral reference materials",
                          "native building stencil does not paint a proxy outline onto surrounding pixels",
                          "visible native building surfaces still receive projected illumination",
                          "buried tank posts do not change visible grass pixels in four views"}))
        << r.err;
    // With no protected pixels, the zero change counts say nothing about the stencil; the outline
    // row is therefore among the failures listed above.
    EXPECT_EQ(testkit::readFile(fs::path(out) / "outline-result.txt"),
              "protected=0 changed_outside=0 changed_inside=0\n");
    // The exit code is the number of failed rows, here the four above.
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out.find("KX_LIGHTING_FRAMES"), std::string::npos);
}

// The film after the passing checks at the smallest usual window size, 800 x 600: its header line, then exactly 1152
// frames of 800 x 600 x 4 bytes. The stream is counted as it passes, not kept: a shell between the program and the test
// copies the header line and counts the bytes behind it.
TEST_F(ProjectionChecksRun, TheFilmFollowsThePassingChecks) {
    // Lines ahead of the header are dropped. At the header the shell prints it and is replaced by
    // wc, which inherits the same input and counts what is left. This relies on read taking
    // nothing beyond the newline. Without a header the loop ends with no output, and the parsed
    // values below keep their defaults.
    const std::string count = "while IFS= read -r line; do case $line in KX_LIGHTING_FRAMES*) "
                              "printf '%s\\n' \"$line\"; exec wc -c;; esac; done";
    // Standard output is the pipe to the counter, and a pipeline's status is that of its last
    // command, so the program's own exit code is echoed to standard error.
    const std::string script =
        "{ \"$0\" --panel-shots \"$1\" samplesmall; echo \"[film] exit=$?\" >&2; } | { " + count + "; }";
    out = (*dir / "TheFilmFollowsThePassingChecks").string();
    testkit::writeFile(dir->path() / "zoo.ini", "[user]\r\nscreenwidth=800\r\nscreenheight=600\r\n");
    std::map<std::string, std::optional<std::string>> env = {{"KX_LIGHTING_BENCH", "projection-video"}};
    // emplace leaves an existing key alone, so a name given here keeps its empty value even if a
    // later emplace repeats it. Names that need a value must stay out of this list.
    for (const char* name : {"XDG_DATA_HOME", "DISPLAY", "KX_START_ONLY", "KX_CATALOG_PAGES", "KX_SOAK",
                             "KX_SCENARIO_CHECKS", "KX_FLAT_LAB", "KX_AUDIO_CHECKS", "KX_SHOW_CHECKS"})
        env.emplace(name, std::nullopt);
    env.emplace("HOME", (*dir / "home").string());
    env.emplace("KX1_GAME_DIR", (*dir / "game").string());
    // This is the file written above, which carries the 800 x 600 window size.
    env.emplace("KX1_CONFIG_PATH", (*dir / "zoo.ini").string());
    env.emplace("KX1_MODS_CONFIG", (*dir / "mods.cfg").string());
    // The dummy drivers and the software renderer let the film run without a display, sound device
    // or graphics card.
    env.emplace("SDL_VIDEODRIVER", "dummy");
    env.emplace("SDL_AUDIODRIVER", "dummy");
    env.emplace("SDL_RENDER_DRIVER", "software");
    env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
    // The arguments after the script become its $0, the program, and $1, the output directory.
    const platform::ProcessResult r = testkit::runEngineUntil({"/bin/sh", "-c", script, KX1_ENGINE_PATH, out}, env,
                                                              dir->path().string(), "", childLimitMs);
    fs::remove(dir->path() / "zoo.ini");
    ASSERT_FALSE(r.timedOut);
    // On failure only the last 4000 characters are shown. The size is tested first because the
    // subtraction is unsigned and would wrap for a shorter text.
    EXPECT_NE(r.err.find("[film] exit=0"), std::string::npos)
        << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    EXPECT_EQ(testkit::splitLines(testkit::readFile(fs::path(out) / "projection-checks.txt")).back(), "Failures: 0");
    std::istringstream film(r.out);
    std::string word;
    int width = 0, height = 0, rate = 0, frames = 0;
    uint64_t bytes = 0;
    // The output is the header line followed by the byte count on its own line; >> skips spaces
    // and newlines alike, so one chain reads both.
    film >> word >> width >> height >> rate >> frames >> bytes;
    EXPECT_EQ(word, "KX_LIGHTING_FRAMES") << r.out;
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(rate, 24);
    EXPECT_EQ(frames, 1152);
    // The product is 2,211,840,000, more than a 32-bit int holds, so the first factor is widened
    // before multiplying.
    EXPECT_EQ(bytes, uint64_t(1152) * 800u * 600u * 4u);
}

TEST_F(ProjectionChecksRun, TheFixtureGroupReportsItsChecksAndPictures) {
    const platform::ProcessResult r = run("samplesmall", {{"KX_LIGHTING_BENCH", "fixtures"}});
    const std::vector<std::string> lines = testkit::splitLines(testkit::readFile(fs::path(out) / "fixture-checks.txt"));
    // Nine check rows, indices 0 to 8, and the closing count.
    ASSERT_EQ(lines.size(), 10u) << r.err;
    EXPECT_EQ(lines[0], "PASS street-light head has a stationary downward cone");
    EXPECT_EQ(lines[4], "PASS six fixed spotlights coexist without consuming the four sweeping slots");
    EXPECT_EQ(lines[8], "PASS fixture showcase restores exact original pixels when switched off");
    EXPECT_EQ(r.exitCode, failuresOf(lines)) << r.err;
    EXPECT_NE(r.err.find("[FixtureChecks] PASS street-light head"), std::string::npos);
    int pictures = 0;
    for (const std::string& name : files())
        pictures += name.starts_with("fixtures_") && name.ends_with(".png") ? 1 : 0;
    EXPECT_EQ(pictures, 8);
}

// Runs the checks inside the test process, where the read-back can be replaced; a replacement made
// here would not reach a child process.
class ProjectionReadBackFailure : public testkit::CheckZoo {};

TEST_F(ProjectionReadBackFailure, ChecksThatNeedAPictureFailAndTheRestGoOn) {
    // The read-back is shared by the whole process, so it is put back after both runs. An ASSERT
    // in between would return early and leave the failing one in place for later tests.
    ProjectionChecks::ReadBack saved = ProjectionChecks::readBack();
    ProjectionChecks::readBack() = [](SDL_Renderer*, const SDL_Rect*, uint32_t, void*, int) { return -1; };
    SDL_Renderer* renderer = run_->engine->window().renderer;
    const std::function<void()> frame = [&] { world().draw(renderer); };
    testkit::TempDir dir;
    int projection = 0, fixtures = 0;
    {
        // Both calls use the same function; this variable alone picks the group. Each block ends
        // its setting before the next begins.
        testkit::ScopedEnv word("KX_LIGHTING_BENCH", "projection");
        projection = runProjectionChecks(world(), &run_->engine->resources(), renderer, dir.path().string(), frame);
    }
    {
        testkit::ScopedEnv word("KX_LIGHTING_BENCH", "fixtures");
        fixtures = runProjectionChecks(world(), &run_->engine->resources(), renderer, dir.path().string(), frame);
    }
    ProjectionChecks::readBack() = saved;

    const std::vector<std::string> p = testkit::splitLines(testkit::readFile(dir.path() / "projection-checks.txt"));
    EXPECT_TRUE(hasLine(p, "FAIL fluorescent marine bodies match exact tank clipping in four views"));
    // Two failed read-backs give two empty frames, and these never count as the same picture, so
    // the comparison cannot pass by accident.
    EXPECT_TRUE(hasLine(p, "FAIL switching lighting off restores the exact original pixels"));
    EXPECT_TRUE(hasLine(p, "FAIL fast receiver path matches complete clipping in eight four-view captures"));
    EXPECT_TRUE(hasLine(p, "FAIL buried tank posts do not change visible grass pixels in four views"));
    EXPECT_TRUE(hasLine(p, "PASS projector illuminates its forward axis"));
    EXPECT_TRUE(hasLine(p, "PASS native lighthouse has a projector at its lantern"));
    EXPECT_EQ(projection, failuresOf(p));
    EXPECT_FALSE(fs::exists(dir.path() / "projection_night_0.png"));

    // Both groups wrote into the same directory under different report names, so the second run
    // left the first report readable.
    const std::vector<std::string> f = testkit::splitLines(testkit::readFile(dir.path() / "fixture-checks.txt"));
    EXPECT_TRUE(hasLine(f, "FAIL fixture showcase restores exact original pixels when switched off"));
    EXPECT_TRUE(hasLine(f, "PASS street-light head has a stationary downward cone"));
    // Nine shots that could not be made count beside the one failed check.
    EXPECT_EQ(failuresOf(f), fixtures);
    EXPECT_EQ(fixtures, 9);
}

} // namespace

} // namespace kx1
