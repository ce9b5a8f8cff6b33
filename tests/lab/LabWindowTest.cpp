// The in-process Lab window: its arrangement, the wheel's zoom steps and Ghidra's "Show in Lab" file; and the
// program started with --lab on the sample game, writing its shots and ending by itself.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "lab/LabApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

std::vector<int> rect(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

TEST(LabWindow, TheArrangementFollowsTheWindowSize) {
    const LabLayout l = labLayout(1280, 720);
    EXPECT_EQ(rect(l.scene), std::vector<int>({300, 34, 620, 446}));
    EXPECT_EQ(rect(l.toolbar), std::vector<int>({0, 0, 1280, 34}));
    EXPECT_EQ(rect(l.project), std::vector<int>({0, 34, 300, 686}));
    EXPECT_EQ(rect(l.inspector), std::vector<int>({920, 34, 360, 686}));
    EXPECT_EQ(rect(l.output), std::vector<int>({300, 480, 620, 240}));
    EXPECT_EQ(l.viewControlX, 308);
    EXPECT_EQ(l.viewControlY, 42);
    const LabLayout big = labLayout(1600, 950);
    EXPECT_EQ(rect(big.scene), std::vector<int>({300, 34, 940, 676}));
}

TEST(LabWindow, TheWheelZoomsInSteps) {
    float zoom = 1;
    for (int i = 0; i < 8; ++i)
        zoom = wheelZoom(zoom, true);
    EXPECT_FLOAT_EQ(zoom, 4.0f);
    EXPECT_FLOAT_EQ(wheelZoom(0.25f, false), 0.25f);
    EXPECT_FLOAT_EQ(wheelZoom(1, false), 0.8f);
}

TEST(LabWindow, ShowInLabActsOnlyOnAChangeOfTheFile) {
    testkit::TempDir dir;
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    lab.repoRoot = dir.path();
    const fs::path file = dir / "re" / "private" / "lab_select.txt";
    lab.pollSelectFile(); // no file yet
    fs::create_directories(file.parent_path());
    testkit::writeFile(file, "4a6acc");
    lab.pollSelectFile(); // first seen: not acted on
    EXPECT_EQ(lab.selectedAddress, 0u);
    lab.pollSelectFile();
    EXPECT_EQ(lab.selectedAddress, 0u);
    // The same text written again selects again: only the write time matters.
    lab.selectedAddress = 0;
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    lab.pollSelectFile();
    EXPECT_EQ(lab.selectedAddress, 0x4a6accu);
    testkit::writeFile(file, "0x401000");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(4));
    lab.pollSelectFile();
    EXPECT_EQ(lab.selectedAddress, 0x401000u);
}

class LabWindowProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static testkit::TempDir* dir;
};
testkit::TempDir* LabWindowProgram::dir = nullptr;

// The colour of a pixel of a BMP shot as 0xRRGGBB.
uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    uint32_t value = 0;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    if (rgb) {
        value = static_cast<const uint32_t*>(rgb->pixels)[y * (rgb->pitch / 4) + x] & 0xffffff;
        SDL_FreeSurface(rgb);
    }
    return value;
}

TEST_F(LabWindowProgram, AShotRunWritesAShotEveryFourSecondsAndEnds) {
    const fs::path work = *dir / "run";
    fs::create_directories(work);
    labtest::HostProcess lab({KX1_ENGINE_PATH, "--lab"}, *dir / "game", work,
                             {"KX_LAB_SHOTS=shots", "KX_LAB_SECONDS=9"});
    ASSERT_GT(lab.pid, 0);
    EXPECT_EQ(lab.waitForExit(), 0) << lab.err;
    EXPECT_NE(lab.err.find("[Lab] Pick a script and press Build & Run (or double-click it)."), std::string::npos)
        << lab.err;
    // A relative folder is taken in the folder the program was started in.
    const fs::path shots = work / "shots";
    EXPECT_TRUE(fs::exists(shots / "lab1.bmp"));
    EXPECT_TRUE(fs::exists(shots / "lab2.bmp"));
    EXPECT_FALSE(fs::exists(shots / "lab3.bmp"));
    SDL_Surface* shot = SDL_LoadBMP((shots / "lab2.bmp").c_str());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 1600);
    EXPECT_EQ(shot->h, 950);
    // The panels' title bars (ImGui's dark title colour) over the Project, Inspector and Output panels, and the
    // scene between them drawn in its own colours.
    for (auto [x, y] : {std::pair{150, 44}, std::pair{1400, 44}, std::pair{700, 720}})
        EXPECT_NE(pixelAt(shot, x, y), 0u) << x << "," << y;
    SDL_FreeSurface(shot);
}

TEST_F(LabWindowProgram, WithoutTheRepositoryTheLabSaysSoAndEnds) {
    // The program alone in a folder of its own: neither it nor the current folder lies inside the repository.
    const fs::path bin = *dir / "bin";
    const fs::path engine = labtest::engineOutsideRepository(bin);
    ASSERT_FALSE(engine.empty());
    labtest::HostProcess lab({engine.string(), "--lab"}, *dir / "game", bin);
    EXPECT_EQ(lab.waitForExit(), 1) << lab.err;
    EXPECT_NE(lab.err.find("[Lab] can't find the repo (re/lab/lab_api.h) from here"), std::string::npos) << lab.err;
}

} // namespace

} // namespace kx1
