// The zoo bench as the program runs it on a saved zoo of the sample game: the twelve-second first phase, then
// the capture phase's 34 pictures by day and by night.

#include "../../animals/AnimalFixtures.h"
#include "GameBenchRun.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

namespace kx1 {

namespace {

namespace fs = std::filesystem;

class GameBenchZooRun : public testkit::GameBenchRun {};

TEST_F(GameBenchZooRun, TheZooBenchsCapturePhaseWritesThirtyFourPictures) {
    testkit::TempDir own;
    const fs::path zoo = own / "z.kx1save";
    {
        animaltest::LoadedSampleGame loaded;
        ASSERT_TRUE(loaded.ok) << loaded.error;
        World world(&loaded.resources);
        ASSERT_TRUE(world.loadFreeform("freeform/samplesmall.scn"));
        ZooSim books;
        UiGameScreen screen(&loaded.resources, "ui/main.lyt", "ui/gamescrn.lyt");
        ASSERT_TRUE(SaveGame::save(zoo.string(), world, books, screen, "freeform/samplesmall.scn"))
            << SaveGame::lastError();
    }
    const fs::path out = own / "zoo-out";
    const platform::ProcessResult r = bench(
        {{"KX_GAME_BENCH_ZOO", zoo.string()}, {"KX_GAME_BENCH_OUT", out.string()}, {"KX_GAME_BENCH_SHOTS_ONLY", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pictures(out), 34u);
    for (const char* shot :
         {"day-pan0", "day-pan7", "day-held0", "day-held7", "day-off", "night-pan0", "night-held7", "night-off"})
        EXPECT_TRUE(fs::exists(out / (std::string(shot) + ".png"))) << shot;
    const std::string status = testkit::readFile(out / "status.txt");
    EXPECT_EQ(status.rfind("name=zoo\nzoo=" + zoo.string() + "\n", 0), 0u) << status;
    EXPECT_NE(status.find("\ncomplete=1\n"), std::string::npos) << status;
    // The first phase records nothing: no statistics line.
    EXPECT_EQ(status.find(" frames "), std::string::npos) << status;
    EXPECT_EQ(lines(out / "frames.csv"),
              (std::vector<std::string>{"phase,elapsed_seconds,frame_ms,hour,camera_x,camera_y"}));
    EXPECT_EQ(testkit::readFile(out / "checks.txt"), "");
}

} // namespace

} // namespace kx1
