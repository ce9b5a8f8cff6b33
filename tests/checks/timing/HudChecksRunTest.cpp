// The HUD clock checks and the speed HUD checks run as the program on the sample game: every check passes on
// its own data, and a lost picture, a switch that is on at the start or a missing reference turns the checks
// that depend on it to FAIL while the rest goes on.

#include "../PanelShotsRun.h"
#include "foundation/KxdFile.h"
#include "gamescreen/UiHudSpeedFace.h"

#include <SDL_image.h>

#include <cstdlib>

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class HudChecksRun : public PanelShotsRun {
protected:
    std::string report(const char* name) const { return testkit::readFile(fs::path(out) / name); }
    // The width and height of a PNG file from its header; 0, 0 when it is not one.
    static std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
        const std::string bytes = testkit::readFile(path);
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
            return {0, 0};
        auto word = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
            return v;
        };
        return {word(16), word(20)};
    }
    static bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }
    // The approved picture of the speed control's face at 2x: the middle of the program's three faces.
    static std::string approvedFace() {
        const fs::path path = *dir / "approved-2x.png";
        SDL_Surface* faces = IMG_Load_RW(SDL_RWFromConstMem(speedFacePng, int(speedFacePngSize)), 1);
        SDL_Surface* face = SDL_CreateRGBSurfaceWithFormat(0, 108, 66, 32, SDL_PIXELFORMAT_RGBA32);
        const SDL_Rect middle{108, 0, 108, 66};
        bool ok = faces && face && SDL_SetSurfaceBlendMode(faces, SDL_BLENDMODE_NONE) == 0 &&
                  SDL_BlitSurface(faces, &middle, face, nullptr) == 0 && IMG_SavePNG(face, path.string().c_str()) == 0;
        SDL_FreeSurface(faces);
        SDL_FreeSurface(face);
        return ok ? path.string() : std::string();
    }
};

TEST_F(HudChecksRun, TheClockChecksPassOnTheSampleGame) {
    // The options window's checks at the end press the Extras switches: on a copy, so that the settings file,
    // which holds none of them, stays byte for byte as it was.
    const std::string settings = "[Extras]\r\nhotkeys=1\r\n";
    testkit::writeFile(*dir / "zoo.ini", settings);
    const platform::ProcessResult r = run("samplewalled", {{"KX_HUD_CLOCK_CHECKS", "1"}});
    EXPECT_EQ(testkit::readFile(*dir / "zoo.ini"), settings);
    const std::string text = report("clock-checks.txt");
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_EQ(count(text, "FAIL "), 0u) << text;
    EXPECT_GT(count(text, "PASS "), 40u) << text;
    for (const char* line :
         {"PASS original calendar without clock when off\n", "PASS HUD date/time matches the actual sky at 18:30\n",
          "PASS extended upper lip remains straight with no stretched corner\n",
          "PASS feature off restores exact original pause/date pixels\n", "PASS clock at clock-double-ui\n",
          "PASS native status strip capture original-strip.png\n"})
        EXPECT_TRUE(has(text, line)) << line << text;
    EXPECT_EQ(text.rfind("RECT 1030 ", 0), 0u) << text;
    EXPECT_TRUE(has(text, "\nDATED clock-celebrations-both well ")) << text;
    EXPECT_TRUE(has(text, ". Only the private test settings were exercised; no saves written.\n")) << text;
    EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "clock-00-00.png"));
    EXPECT_EQ(pngSize(fs::path(out) / "original-strip.png"), std::make_pair(320u, 40u));
    EXPECT_EQ(pngSize(fs::path(out) / "clock-strip.png"), std::make_pair(320u, 40u));
    EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "options-checks.txt"));
}

TEST_F(HudChecksRun, TheClockChecksFailWithoutTheirPictures) {
    // The first picture is lost after it is taken: every check that reads it fails, the rest go on.
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_HUD_CLOCK_CHECKS", "1"}, {"KX_CHECKS_DROP_SHOT", "clock-original-off"}});
    const std::string text = report("clock-checks.txt");
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    for (const char* line :
         {"FAIL extended upper lip remains straight with no stretched corner\n",
          "FAIL extended right upper corner retains the native border pixels\n",
          "FAIL feature off restores exact original pause/date pixels\n",
          "FAIL native status strip capture original-strip.png\n", "PASS native status strip capture clock-strip.png\n",
          "PASS switching off restores original calendar and geometry\n"})
        EXPECT_TRUE(has(text, line)) << line << text;
    EXPECT_EQ(count(text, "FAIL "), 4u) << text;
    EXPECT_FALSE(fs::exists(fs::path(out) / "original-strip.png"));
}

TEST_F(HudChecksRun, TheClockChecksWantTheSpeedControlOffAtTheStart) {
    testkit::writeFile(*dir / "zoo.ini", "[Extras]\r\nfastforward=1\r\n");
    const platform::ProcessResult r = run("samplewalled", {{"KX_HUD_CLOCK_CHECKS", "1"}});
    std::error_code ec;
    fs::remove(*dir / "zoo.ini", ec);
    const std::string text = report("clock-checks.txt");
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    EXPECT_TRUE(has(text, "FAIL original calendar without clock when off\n")) << text;
}

TEST_F(HudChecksRun, AnOutputFolderThatCannotBeMadeEndsTheRun) {
    for (const char* mode : {"KX_HUD_CLOCK_CHECKS", "KX_SPEED_HUD_CHECKS"}) {
        const std::string folder = (*dir / "file" / "out").string();
        const platform::ProcessResult r = run("samplewalled", {{mode, "1"}}, folder);
        EXPECT_EQ(r.exitCode, 1) << mode << r.err;
        EXPECT_TRUE(has(r.err, "[PanelShots] can't make the output folder " + folder + ": ")) << mode << r.err;
    }
}

// The sample HUD's Pause button stands where the base game's does, so the approved face matches the control
// drawn beside it.
TEST_F(HudChecksRun, TheSpeedChecksPassOnTheSampleGame) {
    const std::string approved = approvedFace();
    ASSERT_FALSE(approved.empty()) << SDL_GetError();
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_SPEED_HUD_CHECKS", "1"}, {"KX_SPEED_APPROVED_REFERENCE", approved}});
    const std::string text = report("speed-hud-checks.txt");
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_EQ(count(text, "FAIL "), 0u) << text;
    ASSERT_GE(text.size(), 11u);
    EXPECT_EQ(text.substr(text.size() - 11), "FAILURES 0\n") << text;
    for (const char* line : {"PASS positioned click reaches production 5x without another HUD action\n",
                             "PASS three speed states have distinct visible icons\n",
                             "PASS modal options prevent clicking the speed control underneath\n",
                             "PASS approved external component reference loads and covers the complete face\n",
                             "PASS rendered 2x face rim and arrows match approved source colours\n",
                             "PASS off restores the full native transport bar pixel for pixel\n",
                             "PASS scaled HUD retains the speed target\n"})
        EXPECT_TRUE(has(text, line)) << line << text;
    for (const char* name :
         {"speed-1x.png", "speed-2x.png", "speed-5x.png", "speed-restored.png", "speed-scale-2x.png"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(out) / name)) << name;
}

TEST_F(HudChecksRun, TheSpeedChecksFailALostPictureAndAMissingReference) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_SPEED_HUD_CHECKS", "1"},
                                                           {"KX_CHECKS_DROP_SHOT", "speed-restored"},
                                                           {"KX_SPEED_APPROVED_REFERENCE", "missing.png"}});
    const std::string text = report("speed-hud-checks.txt");
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    for (const char* line : {"REFERENCE pixels 0 maximum channel difference 0\n"
                             "FAIL approved external component reference loads and covers the complete face\n"
                             "FAIL rendered 2x face rim and arrows match approved source colours\n",
                             "FAIL off restores the full native transport bar pixel for pixel\n",
                             "PASS disabling restores native date cash and Pause rectangles\n", "FAILURES 3\n"})
        EXPECT_TRUE(has(text, line)) << line << text;
    EXPECT_EQ(count(text, "FAIL "), 3u) << text;
}

// A HUD whose date strip, and the Pause button at its origin, stands nine pixels to the right of the base game's
// place draws the face where the approved picture is not: the colours differ, the rest passes.
TEST_F(HudChecksRun, TheApprovedFaceIsMissedWhereThePauseButtonStandsElsewhere) {
    const std::string approved = approvedFace();
    ASSERT_FALSE(approved.empty()) << SDL_GetError();
    int size = 0;
    char* bytes = KxdFile((*dir / "game/ui.kxd").string()).getFile("ui/gamescrn.lyt", &size);
    ASSERT_TRUE(bytes);
    std::string hud(bytes, size_t(size));
    std::free(bytes);
    const size_t at = hud.find("normal = ui/main/backgnd3/backgnd3\r\nx = 171\r\n");
    ASSERT_NE(at, std::string::npos) << hud;
    hud.replace(hud.find("171", at), 3, "180");
    const fs::path loose = *dir / "game/ui/gamescrn.lyt";
    testkit::writeFile(loose, hud);
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_SPEED_HUD_CHECKS", "1"}, {"KX_SPEED_APPROVED_REFERENCE", approved}});
    std::error_code ec;
    fs::remove(loose, ec);
    const std::string text = report("speed-hud-checks.txt");
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    EXPECT_EQ(count(text, "FAIL "), 1u) << text;
    EXPECT_TRUE(has(text, "PASS approved external component reference loads and covers the complete face\n"));
    EXPECT_TRUE(has(text, "FAIL rendered 2x face rim and arrows match approved source colours\n")) << text;
}

TEST_F(HudChecksRun, AReportThatCannotBeWrittenFailsTheRun) {
    // A folder stands where the report would go.
    out = (*dir / "no-report").string();
    fs::create_directories(fs::path(out) / "speed-hud-checks.txt");
    const platform::ProcessResult r = run("samplewalled", {{"KX_SPEED_HUD_CHECKS", "1"}}, out);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(has(r.err, "[SpeedHudChecks] can't write " + out + "/speed-hud-checks.txt")) << r.err;
    EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "speed-restored.png"));
}

} // namespace

} // namespace kx1
