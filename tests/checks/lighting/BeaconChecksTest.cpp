// The beacon checks on the test zoo with seeded faults (no helicopter type, a pad without art, a failed
// read-back), the review film's flight script and its stream.

#include "checks/lighting/BeaconChecks.h"

#include "../../assets/AnimationFixtures.h"
#include "../CheckZoo.h"
#include "TestFiles.h"
#include "checks/CheckKit.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

// Runs the checks inside the test process on the zoo of the base fixture. runChecks sets the
// output folder that report() reads, so a test must call it first.
class BeaconChecksZoo : public testkit::CheckZoo {
protected:
    // The tests change the world, and one replaces it with a blank map, so the park is loaded
    // again after each of them.
    void TearDown() override { ASSERT_TRUE(loadPark()); }
    SDL_Renderer* renderer() { return run_->engine->window().renderer; }
    int runChecks(const std::string& name) {
        out = (scratch_->path() / name).string();
        fs::create_directories(out);
        World& w = world();
        // The checks draw the world through this callback, on the same renderer that they are
        // given for reading it back.
        return runBeaconChecks(w, &run_->engine->resources(), renderer(), out, [&] { w.draw(renderer()); });
    }
    std::string report() const { return testkit::readFile(fs::path(out) / "beacon-checks.txt"); }
    // Gives the index of the first helicopter type, or -1 when there is none; callers assert on it
    // before using it as an index.
    int helicopterType() {
        for (size_t i = 0; i < world().staff.types.size(); ++i)
            if (world().staff.types[i].kind == Staff::Helicopter)
                return int(i);
        return -1;
    }
    std::string out;
};

TEST_F(BeaconChecksZoo, WithoutAHelicopterTypeOneFailLineAndNoTable) {
    // The guards live in a vector because the number of helicopter types is known only at run
    // time. They last until the end of the test body, so the changed kinds hold during the run and
    // the guards are gone before TearDown reloads the park.
    std::vector<std::unique_ptr<ValueGuard<int32_t>>> kinds;
    for (Staff::Type& t : world().staff.types)
        if (t.kind == Staff::Helicopter)
            kinds.push_back(std::make_unique<ValueGuard<int32_t>>(t.kind, Staff::Keeper));
    ASSERT_FALSE(kinds.empty());
    // With no helicopter type the run stops at its first check: the report is that single line,
    // and neither the table nor a picture is written.
    EXPECT_EQ(runChecks("no-helicopter"), 1);
    EXPECT_EQ(report(), "FAIL native helicopter team definition exists\n");
    EXPECT_FALSE(fs::exists(fs::path(out) / "beacon-frames.csv"));
    EXPECT_FALSE(fs::exists(fs::path(out) / "beacons-night-0.png"));
}

// A pad without art fails the pad's lines and the rest still runs to the end.
TEST_F(BeaconChecksZoo, APadWithoutArtFailsItsLinesWithoutStopping) {
    const int type = helicopterType();
    ASSERT_GE(type, 0);
    Staff::Type& t = world().staff.types[size_t(type)];
    ValueGuard<Animation*> used(t.baseUsedArt, nullptr);
    // Asked for the film, a run with failures streams nothing at all.
    testkit::ScopedEnv film("KX_LIGHTING_BENCH", "beacon-video");
    const testkit::TempDir dir;
    const fs::path captured = dir.path() / "stdout";
    // Text still waiting in the stdout buffer has to go out before descriptor 1 is switched, or it
    // would land in the captured file and make its size nonzero.
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Checked before the switch, so that a failure here does not leave the test with its standard
    // output redirected.
    ASSERT_GE(file, 0);
    ::dup2(file, 1);
    const int result = runChecks("no-pad");
    // Flushed while descriptor 1 still points at the file; otherwise text buffered during the run
    // would reach the real output and escape the size check. The result is asserted only after the
    // switch back, so failure messages are seen.
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(file);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(fs::file_size(captured), 0u);
    const std::string text = report();
    for (const char* line :
         {"FAIL helipad has native used animation\n", "FAIL helipad view 0 blue guide lenses and red beacon emit\n",
          "FAIL helipad view 3 beacon follows native varying frames\n",
          "FAIL helipad uses current native frame rather than frozen frame zero\n",
          "FAIL runtime helipad emission uses the same frame as its artwork\n",
          "FAIL pad guide lights keep operating while the helicopter is away\n",
          "PASS painted tail and rotor are not whole-sprite glow masks\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    const std::string rows = testkit::readFile(fs::path(out) / "beacon-frames.csv");
    // The table is written all the same: it lacks the pad's rows but has those of the warmup
    // state.
    EXPECT_EQ(rows.find("helipad-used"), std::string::npos);
    EXPECT_NE(rows.find("warmup,0,0,"), std::string::npos);
}

TEST(BeaconChecksParts, AFailedReadBackIsSaidAndHashesZeros) {
    bool ok = true;
    const uint64_t none = BeaconChecks::renderedFrameHash(nullptr, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(none, 0x14650fb0739d0383ull); // nothing read: the hash of an empty output
    // A read-back that works sets the flag to true again, and painting the canvas red must change
    // the hash, so the hash does depend on the pixels.
    animtest::Canvas canvas(2, 1);
    const uint64_t blank = BeaconChecks::renderedFrameHash(canvas.renderer, &ok);
    EXPECT_TRUE(ok);
    SDL_SetRenderDrawColor(canvas.renderer, 255, 0, 0, 255);
    SDL_RenderClear(canvas.renderer);
    EXPECT_NE(BeaconChecks::renderedFrameHash(canvas.renderer), blank);
}

TEST(BeaconChecksParts, TheFlightScriptRowsAndTheirBounds) {
    // The times sit on the edges of the rows: 1.99 is still parked and 2 is already startup, so a
    // row includes its start and excludes its end. From 19 on the script is back at state 0.
    const struct {
        float p;
        int state;
        const char* caption;
    } cases[] = {{0, 0, "Parked - aircraft power off"},          {1.99f, 0, "Parked - aircraft power off"},
                 {2, 1, "Startup - powered markers and beacon"}, {5, 2, "Climb - markers follow aircraft height"},
                 {7, 3, "Flight - moving airframe lights"},      {11, 4, "Tranquillizer firing pose"},
                 {12.5f, 5, "Return - steady position markers"}, {14, 6, "Descent - lights stay attached"},
                 {16, 7, "Shutdown - reversed rotor sequence"},  {19, 0, "Parked - aircraft power off"},
                 {19.99f, 0, "Parked - aircraft power off"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BeaconChecks::flightRow(c.p).state, c.state) << c.p;
        EXPECT_STREQ(BeaconChecks::flightRow(c.p).caption, c.caption) << c.p;
    }
    Staff::Type type;
    type.slotZ = 5;
    Staff::Member m;
    m.x = 10;
    m.y = 20;
    // Frame 120 is p = 5: the climb starts at the slot's height; 48 frames on it has risen by 3.
    EXPECT_EQ(BeaconChecks::placeForFilm(m, type, 120),
              "Native lighting review - view 1 of 4 - Climb - markers follow aircraft height");
    EXPECT_FLOAT_EQ(m.flightZ, 5);
    BeaconChecks::placeForFilm(m, type, 167);
    // Frame 167 is the last of the climb, since 168 / 24 = 7 starts the flight. It lies 47 frames
    // after the start, so the height is 5 + 47 / 24 * 1.5 = 7.9375.
    EXPECT_NEAR(m.flightZ, 5 + 47.0f / 24 * 1.5f, 1e-4);
    // One view takes 20 seconds of 24 frames, which is 480 frames, so 479 ends view 1, 480 begins
    // view 2 and 1919 ends view 4. The first 38 characters are the caption up to the dash after
    // the view number.
    EXPECT_EQ(BeaconChecks::placeForFilm(m, type, 479).substr(0, 38), "Native lighting review - view 1 of 4 -");
    EXPECT_EQ(BeaconChecks::placeForFilm(m, type, 480).substr(0, 38), "Native lighting review - view 2 of 4 -");
    EXPECT_EQ(BeaconChecks::placeForFilm(m, type, 1919).substr(0, 38), "Native lighting review - view 4 of 4 -");
    // Frame 1919 lies 19.96 seconds into its view, in the closing parked row, so the phase is back
    // at 0.
    EXPECT_EQ(m.heliPhase, 0);
}

// The film at 64 x 36: the header line and exactly 1920 frames of that size; a cut read-back ends it.
TEST_F(BeaconChecksZoo, TheFilmStreamsItsHeaderAndEveryFrame) {
    const int type = helicopterType();
    ASSERT_GE(type, 0);
    World& w = world();
    ASSERT_TRUE(w.loadBlank(80, 80));
    // The helicopter is hired after the blank map is loaded, so that it belongs to the world being
    // filmed. The type index was found before that load, so the list of types has to come through
    // it unchanged.
    const int id = w.staff.hire(type, 38.5f, 37.5f, w.map, w.fences, 0);
    ASSERT_GE(id, 0);
    animtest::Canvas canvas(64, 36);
    const testkit::TempDir dir;
    const fs::path file = dir.path() / "v.raw";
    std::FILE* raw = std::fopen(file.c_str(), "wb");
    ASSERT_NE(raw, nullptr);
    int frames = 0;
    // The draw callback only counts its calls, so this test covers the number of frames and the
    // size of the stream, not what the pictures show.
    const bool ok = BeaconChecks::streamBeaconVideo(
        w, &run_->engine->resources(), canvas.renderer, [&] { ++frames; }, *w.staff.member(id),
        w.staff.types[size_t(type)], raw);
    // Closing the file writes out what is still buffered; reading it earlier could give a stream
    // that is too short.
    std::fclose(raw);
    EXPECT_TRUE(ok);
    EXPECT_EQ(frames, 1920);
    const std::string header = "\nKX_LIGHTING_FRAMES 64 36 24 1920\n";
    const std::string bytes = testkit::readFile(file);
    EXPECT_EQ(bytes.size(), header.size() + size_t(1920) * 64 * 36 * 4);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
}

} // namespace

} // namespace kx1
