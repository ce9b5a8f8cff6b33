// The marine show suite run as the program on the sample game's flat park: all ten stages write their checks,
// the mid-show save is left in the output folder, no temporary save is left behind, and the report ends with its
// tally. Frame pictures are taken only when asked for, and each is a whole picture of the show.

#include "../UnattendedRun.h"

#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <set>

namespace kx1 {

namespace {

using testkit::UnattendedRun;

class MarineShowRun : public UnattendedRun {};

TEST_F(MarineShowRun, TheTenStagesRunAndTheReportEndsWithItsTally) {
    const std::filesystem::path temp = *dir / "temp";
    std::filesystem::create_directories(temp);
    const platform::ProcessResult r =
        run("sampleflat", {{"KX_SHOW_CHECKS", "1"}, {"KX_SHOW_FRAMES", std::nullopt}, {"TMPDIR", temp.string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> report = lines("marine-show-checks.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), "81 checks, 0 failures");
    EXPECT_NE(r.err.find("[ShowChecks] " + report.back()), std::string::npos) << r.err;
    for (const std::string& line : report)
        EXPECT_NE(line.rfind("FAIL ", 0), 0u) << line;
    const std::string text = testkit::readFile(out / "marine-show-checks.txt");
    for (const char* line :
         {"PASS two adjacent tanks formed\n", "PASS one portal in shared tank wall\n",
          "PASS show tank opens show script window\n", "PASS save during performance\n",
          "PASS show messages are the original's 11490, 11491, 11492 with their kinds\n",
          "PASS income drain cannot charge twice\n",
          "PASS the saved show's next start is the AI clock plus the time still to wait (0x4f2947), 65 s minus the "
          "10 s waited\n",
          "PASS animals/jellyfsh.ai completes and returns home\n", "PASS draining tank cancels safely\n",
          "PASS a wrecked show stand ends its show and lets its audience go (0x6127b8, #210)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_TRUE(std::filesystem::is_regular_file(out / "active-show.kx1save"));
    EXPECT_TRUE(std::filesystem::is_empty(temp)) << "a temporary save was left";
    EXPECT_EQ(text.find("show_frame_"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(out))
        EXPECT_EQ(entry.path().filename().string().rfind("show_frame_", 0), std::string::npos) << entry.path();
}

// A picture's distinct colours, up to `most`, and the share of its pixels that have its commonest colour.
struct Colours {
    size_t distinct = 0;
    double commonest = 1;
};
Colours coloursOf(SDL_Surface* picture, size_t most) {
    Colours c;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb || argb->w <= 0 || argb->h <= 0) {
        SDL_FreeSurface(argb);
        return c;
    }
    std::map<uint32_t, size_t> counts;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if (counts.size() < most || counts.count(row[x]))
                ++counts[row[x]];
    }
    size_t top = 0;
    for (const auto& [colour, n] : counts)
        top = std::max(top, n);
    c.distinct = counts.size();
    c.commonest = double(top) / (double(argb->w) * argb->h);
    SDL_FreeSurface(argb);
    return c;
}

TEST_F(MarineShowRun, FramesAreTakenWhileTheFirstShowPerforms) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the ten stages are a run of minutes: the release build runs it";
#endif
    const platform::ProcessResult r = run("sampleflat", {{"KX_SHOW_CHECKS", "1"}, {"KX_SHOW_FRAMES", "1"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The window's picture of the show's script, taken by the same run.
    SDL_Surface* script = IMG_Load((out / "show_script.bmp").c_str());
    ASSERT_NE(script, nullptr) << IMG_GetError();
    const int width = script->w, height = script->h;
    SDL_FreeSurface(script);
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 480);
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("show_frame_", 0) != 0)
            continue;
        ++pictures;
        // Each is a picture of the whole window showing the tank and its show: many colours, no one colour over
        // most of it.
        SDL_Surface* picture = IMG_Load(entry.path().c_str());
        ASSERT_NE(picture, nullptr) << name << ": " << IMG_GetError();
        EXPECT_EQ(picture->w, width) << name;
        EXPECT_EQ(picture->h, height) << name;
        const Colours colours = coloursOf(picture, 64);
        EXPECT_GE(colours.distinct, 32u) << name;
        EXPECT_LT(colours.commonest, 0.8) << name;
        SDL_FreeSurface(picture);
    }
    EXPECT_GT(pictures, 0);
    const std::string text = testkit::readFile(out / "marine-show-checks.txt");
    EXPECT_TRUE(std::regex_search(text, std::regex("\n     show_frame_[0-9]{3} animal [0-9]+ anim \\S+ trick [01] ")))
        << text.substr(0, 4000);
}

} // namespace

} // namespace kx1
