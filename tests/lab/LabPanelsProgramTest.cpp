// The Lab window's panels in the running program: shot runs over the panels' fixture repository (its knowledge
// base, a lab script and Ghidra's answers as saved copies), each with another tab in front, side by side. The
// shots are kept in the test artifacts to be looked at.

#include "LabHostProcess.h"
#include "LabPanelsFixture.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

struct Area {
    int x0, y0, x1, y1;
};
// The panels of a 1600 x 950 window.
constexpr Area kProject{0, 60, 300, 950};
constexpr Area kInspector{1240, 60, 1600, 950};
constexpr Area kOutput{300, 740, 1240, 950};

// The pixels of the area within a few steps of the colour (the panels' text is drawn without smoothing).
int pixelsOf(SDL_Surface* shot, Area a, float r, float g, float b) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB888, 0);
    if (!rgb)
        return 0;
    const int want[3] = {int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f)};
    int count = 0;
    for (int y = a.y0; y < std::min(a.y1, rgb->h); ++y)
        for (int x = a.x0; x < std::min(a.x1, rgb->w); ++x) {
            const uint32_t p = static_cast<const uint32_t*>(rgb->pixels)[y * (rgb->pitch / 4) + x];
            const int got[3] = {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near && std::abs(got[k] - want[k]) <= 3;
            count += near;
        }
    SDL_FreeSurface(rgb);
    return count;
}

struct ShotRun {
    const char* name;
    std::vector<std::string> env;
};

TEST(LabPanelsProgram, ShotsShowEachPanelFilledFromTheFixture) {
    testkit::TempDir dir;
    const std::vector<ShotRun> runs = {
        {"script", {"KX_LAB_RUN=mood_check", "KX_LAB_SPS=20"}},
        {"decompiled", {"KX_LAB_SELECT=4a6acc", "KX_LAB_TAB=Decompiled (Ghidra)"}},
        {"engine", {"KX_LAB_SELECT=0x4a6acc", "KX_LAB_TAB=Engine code"}},
        {"binary", {"KX_LAB_SELECT=4a6acc", "KX_LAB_TAB=Binary"}},
    };
    std::vector<std::unique_ptr<labtest::HostProcess>> labs;
    for (const ShotRun& run : runs) {
        // The game folder inside the repository: the program looks for the repository from there.
        const fs::path repo = dir / run.name;
        labpanels::writeRepository(repo, KX1_SOURCE_DIR);
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(repo / "game", &error)) << error;
        std::vector<std::string> env = run.env;
        env.push_back("KX_LAB_SHOTS=" + (repo / "shots").string());
        env.push_back("KX_LAB_SECONDS=9");
        labs.push_back(std::make_unique<labtest::HostProcess>(std::vector<std::string>{KX1_ENGINE_PATH, "--lab"},
                                                              repo / "game", repo, env));
        ASSERT_GT(labs.back()->pid, 0);
    }
    const fs::path artifacts = fs::path(KX1_TEST_ARTIFACTS) / "lab-panels";
    fs::create_directories(artifacts);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(labs[i]->waitForExit(), 0) << runs[i].name << ": " << labs[i]->err;
        const fs::path shot = dir / runs[i].name / "shots" / "lab2.bmp";
        std::error_code ec;
        fs::copy_file(shot, artifacts / (std::string(runs[i].name) + ".bmp"), fs::copy_options::overwrite_existing, ec);
    }
    auto load = [&](const char* name) { return SDL_LoadBMP((dir / name / "shots" / "lab2.bmp").c_str()); };

    // The script ran: its FAIL log line red in the Output panel, its checks red and green in the Inspector.
    if (SDL_Surface* s = load("script")) {
        EXPECT_NE(labs[0]->err.find("mood_check: FAIL mood fell at step 2"), std::string::npos) << labs[0]->err;
        EXPECT_GT(pixelsOf(s, kOutput, 1, 0.45f, 0.4f), 20);
        EXPECT_GT(pixelsOf(s, kInspector, 1, 0.4f, 0.35f), 20);
        EXPECT_GT(pixelsOf(s, kInspector, 0.4f, 0.9f, 0.45f), 20);
        SDL_FreeSurface(s);
    } else {
        ADD_FAILURE() << "no shot of the script run";
    }
    // The decompiled code's comments green, from the saved copy of Ghidra's answer.
    if (SDL_Surface* s = load("decompiled")) {
        EXPECT_GT(pixelsOf(s, kOutput, 0.5f, 0.8f, 0.5f), 20);
        SDL_FreeSurface(s);
    } else {
        ADD_FAILURE() << "no shot of the decompiled run";
    }
    // The cited engine line yellow.
    if (SDL_Surface* s = load("engine")) {
        EXPECT_GT(pixelsOf(s, kOutput, 1, 0.85f, 0.4f), 20);
        SDL_FreeSurface(s);
    } else {
        ADD_FAILURE() << "no shot of the engine code run";
    }
    // The known function that the script names tinted in the Binary tab.
    if (SDL_Surface* s = load("binary")) {
        EXPECT_GT(pixelsOf(s, kProject, 0.55f, 0.85f, 1), 20);
        SDL_FreeSurface(s);
    } else {
        ADD_FAILURE() << "no shot of the binary run";
    }
}

} // namespace

} // namespace kx1
