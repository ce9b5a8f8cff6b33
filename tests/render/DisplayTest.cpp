/*
 * Checks how display settings move between the settings file, the Display state and the globals
 * that drawing, sound and scrolling read. Display keeps that state outside any object, so it
 * carries over from one test to the next; the fixture therefore points the program at a new
 * settings path and loads again before its tests. Most tests then write a file or call a setter,
 * and compare the getters, the globals and the text stored in the file. The driver tests add
 * environment variables, which take precedence over the file, and the last test checks the list of
 * window sizes as a plain calculation without any settings.
 */
#include "render/Display.h"

#include "TestFiles.h"
#include "foundation/Settings.h"
#include "render/Audio.h"
#include "render/DrawState.h"
#include "render/SoundManager.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <optional>

namespace kx1 {

namespace {

// Each test works on a settings file of its own, without a window.
class DisplaySettings : public ::testing::Test {
protected:
    // Runs after the members below are built, so KX1_CONFIG_PATH already names the temporary file.
    // Loading while that file doesn't exist yet puts back the defaults over what an earlier test
    // left.
    void SetUp() override { Display::load(nullptr, nullptr); }
    std::string setting(const std::string& key) { return readSetting("user", key, "<none>"); }

    // Must stay above config, whose initializer uses dir. Members are destroyed in reverse order,
    // so the environment variable is released before the directory.
    testkit::TempDir dir;
    testkit::ScopedEnv config{"KX1_CONFIG_PATH", (dir / "zoo.ini").string()};
};

// One settings file and the values expected from it: what labels the case, user is the input, and
// the remaining fields are results after defaults and clamping.
struct LoadCase {
    const char* what;
    std::string user; // lines of section "user"
    int fps;
    bool vsync;
    float brightness;
    // Number of the stored name: off gives 1, smooth 2, stylized 4, and a missing or unknown name
    // 0.
    int artUpscale;
    // Expected in both Display::artFilter() and the global artFilterKind. It can differ from
    // artUpscale: stylized is 4 there and 0 here.
    int artFilter;
    // 0 for none or an unknown name, then protanopia 1, deuteranopia 2, tritanopia 3.
    int colorFilter;
    float strength;
    int cursor;
};

class DisplayLoad : public DisplaySettings, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DisplayLoad, ClampsAndDefaults) {
    const LoadCase& c = GetParam();
    testkit::writeFile(dir / "zoo.ini", "[user]\n" + c.user);
    // SetUp loaded before this file was written, so a second load is needed to see its values.
    Display::load(nullptr, nullptr);
    EXPECT_EQ(Display::fpsLimit(), c.fps);
    EXPECT_EQ(Display::vsync(), c.vsync);
    EXPECT_FLOAT_EQ(Display::brightness(), c.brightness);
    EXPECT_EQ(Display::artUpscale(), c.artUpscale);
    // A load counts as a start, so the startup value equals the current one here; only a later
    // setter can make them differ.
    EXPECT_EQ(Display::startupArtUpscale(), c.artUpscale);
    EXPECT_EQ(Display::artFilter(), c.artFilter);
    EXPECT_EQ(artFilterKind, c.artFilter);
    EXPECT_EQ(Display::colorFilter(), c.colorFilter);
    EXPECT_FLOAT_EQ(Display::colorFilterStrength(), c.strength);
    EXPECT_EQ(Display::cursorSize(), c.cursor);
}

// The rows pin down the ranges: fps 0 to 1000, brightness 0.5 to 2, filter strength 0 to 1, cursor
// 1 to 3. For text that is no number the results differ by key: brightness ends at its lower limit
// 0.5 and strength at 0, while fpslimit falls back to 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayLoad,
    ::testing::Values(
        LoadCase{"nothing stored", "", 60, true, 1, 0, 0, 0, 1, 1},
        LoadCase{"in range",
                 "fpslimit=144\nvsync=0\nbrightness=1.25\nartupscale=smooth\ncolorfilter=tritanopia\n"
                 "colorfilterstrength=0.5\ncursorsize=2\n",
                 144, false, 1.25f, 2, 2, 3, 0.5f, 2},
        LoadCase{"above the ranges", "fpslimit=5000\nbrightness=3\ncolorfilterstrength=1.5\ncursorsize=7\n", 1000, true,
                 2, 0, 0, 0, 1, 3},
        LoadCase{"below the ranges", "fpslimit=-5\nbrightness=0.1\ncolorfilterstrength=-1\ncursorsize=0\n", 0, true,
                 0.5f, 0, 0, 0, 0, 1},
        LoadCase{"malformed numbers read as 0", "fpslimit=fast\nbrightness=bright\ncolorfilterstrength=x\n", 60, true,
                 0.5f, 0, 0, 0, 0, 1},
        LoadCase{"off is sharp", "artupscale=off\n", 60, true, 1, 1, 1, 0, 1, 1},
        LoadCase{"names are case-sensitive", "artupscale=MMPX\ncolorfilter=Protanopia\n", 60, true, 1, 0, 0, 0, 1, 1},
        LoadCase{"stylized", "artupscale=stylized\ncolorfilter=protanopia\n", 60, true, 1, 4, 0, 1, 1, 1}),
    testkit::CaseName());

TEST_F(DisplaySettings, SettersStoreAndWriteTheirKeys) {
    // The setter has no upper limit of 1000 as load has: 5000 is kept, and the frame interval is
    // 1000 / 5000 = 0.2 ms.
    Display::setFpsLimit(5000);
    EXPECT_EQ(Display::fpsLimit(), 5000);
    EXPECT_FLOAT_EQ(Display::frameIntervalMs(), 0.2f);
    // Negative limits are stored as 0, which means no limit, so the interval is 0 and not the
    // result of a division by zero.
    Display::setFpsLimit(-3);
    EXPECT_EQ(setting("fpslimit"), "0");
    EXPECT_EQ(Display::frameIntervalMs(), 0);

    // Clamped to 2 before it is stored, and written with two decimals; likewise 0.333 below
    // becomes "0.33".
    Display::setBrightness(3);
    EXPECT_EQ(setting("brightness"), "2.00");
    Display::setColorFilterStrength(0.333f);
    EXPECT_EQ(setting("colorfilterstrength"), "0.33");
    // Filters are set by number but stored by name, the same names that load accepts.
    Display::setColorFilter(2);
    EXPECT_EQ(setting("colorfilter"), "deuteranopia");
    Display::setVsync(false);
    EXPECT_EQ(setting("vsync"), "0");
    Display::setEdgeScroll(false);
    EXPECT_FALSE(Display::edgeScroll());
    EXPECT_EQ(setting("edgescroll"), "0");

    // Empty until the callback runs, so the check below fails if no call is made as well as on a
    // wrong size.
    std::optional<int> told;
    Display::cursorSizeChanged = [&told](int size) { told = size; };
    // 9 is clamped to 3, and both the callback and the file get the clamped size.
    Display::setCursorSize(9);
    // The callback holds a reference to the local told, so it must be removed before this test
    // returns.
    Display::cursorSizeChanged = nullptr;
    EXPECT_EQ(told, 3);
    EXPECT_EQ(setting("cursorsize"), "3");

    Display::setRenderer(1);
    EXPECT_EQ(setting("renderer"), "opengl");
    EXPECT_EQ(Display::rendererSetting(), 1);
    Display::setRenderer(3);
    EXPECT_EQ(setting("renderer"), "software");
    EXPECT_EQ(Display::rendererSetting(), 3);
    // A number without a renderer is stored as auto and reads back as 0.
    Display::setRenderer(7);
    EXPECT_EQ(setting("renderer"), "auto");
    EXPECT_EQ(Display::rendererSetting(), 0);
}

TEST_F(DisplaySettings, ArtUpscaleChangesReachDrawingAtOnceExceptMmpx) {
    testkit::writeFile(dir / "zoo.ini", "[user]\nartupscale=off\n");
    Display::load(nullptr, nullptr);
    // Setting the value it already has still writes the key, which turns the older spelling "off"
    // into "sharp".
    Display::setArtUpscale(Display::artUpscale());
    EXPECT_EQ(setting("artupscale"), "sharp");
    Display::setArtUpscale(Display::Smooth);
    EXPECT_EQ(artFilterKind, 2);
    // The choice is stored, but artFilterKind keeps the 2 that Smooth gave it.
    Display::setArtUpscale(Display::MmpxKind);
    EXPECT_EQ(setting("artupscale"), "mmpx");
    EXPECT_EQ(artFilterKind, 2); // MMPX waits for the next start

    // A run that started with MMPX keeps its art as it is until the next start.
    Display::load(nullptr, nullptr);
    EXPECT_EQ(Display::startupArtUpscale(), Display::MmpxKind);
    Display::setArtUpscale(Display::Sharp);
    EXPECT_EQ(Display::artUpscale(), Display::Sharp);
    // Sharp gives filter 1 when loaded at a start; here it stays 0 because this run started with
    // MMPX.
    EXPECT_EQ(artFilterKind, 0);
    EXPECT_EQ(setting("artupscale"), "sharp");
}

TEST_F(DisplaySettings, UserSettingsSetSoundMusicAndScrolling) {
    // Lines for section "UI" and what they should give: the mixer volume, the attenuation kept in
    // SoundManager, and the scroll speed.
    struct Case {
        std::string ui;
        int music, user;
        float scroll;
    };
    // The mixer must be open before a channel volume can be set and read back.
    ASSERT_TRUE(Audio::open());
    // The first row holds the defaults. The others show the limits: userAttenuation stays within 0
    // to 5000 (9000 gives 5000, -5 gives 0) and the scroll speed within 8 to 128 (500 gives 128, 2
    // gives 8). A music attenuation of 2000 leaves a volume of 13 out of 128, and 10000 leaves 0.
    for (const Case& c : {Case{"", 128, 0, 32}, Case{"menuMusicAttenuation=2000\nuserAttenuation=600\n", 13, 600, 32},
                          Case{"menuMusicAttenuation=10000\nuserAttenuation=9000\nmouseScrollX=500\n", 0, 5000, 128},
                          Case{"menuMusicAttenuation=20000\nuserAttenuation=-5\nmouseScrollX=2\n", 0, 0, 8}}) {
        testkit::writeFile(dir / "zoo.ini", "[UI]\n" + c.ui + "[user]\nedgescroll=0\n");
        readUserSettings();
        // A volume of -1 only asks SDL_mixer for the current value and changes nothing.
        EXPECT_EQ(Mix_Volume(Audio::trackCount, -1), c.music) << c.ui;
        EXPECT_EQ(SoundManager::instance().userAttenuation, c.user) << c.ui;
        EXPECT_EQ(mouseScrollSpeed, c.scroll) << c.ui;
        EXPECT_FALSE(Display::edgeScroll());
    }
    // A file without the keys gets the defaults and is not written: a start leaves it as it was.
    testkit::writeFile(dir / "zoo.ini", "[UI]\n");
    // Edge scrolling was off after the loop, so finding it on shows that the default is applied
    // and not merely left alone.
    readUserSettings();
    EXPECT_TRUE(Display::edgeScroll());
    EXPECT_EQ(testkit::readFile(dir / "zoo.ini"), "[UI]\n");
    Audio::close();
    // SoundManager is a single shared instance, so its attenuation would otherwise reach later
    // tests.
    SoundManager::instance().userAttenuation = 0;
}

struct DriverCase {
    const char* what;
    // Three states matter: nullopt for a variable that isn't set, "" for one set but empty, and a
    // name.
    std::optional<std::string> env;
    std::string setting;
    std::string driver;
};

class RenderDriverChoice : public DisplaySettings, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(RenderDriverChoice, FromTheEnvironmentOrTheSetting) {
    const DriverCase& c = GetParam();
    testkit::ScopedEnv env("KX_RENDERER", c.env);
    // Unset so that a value from the developer's own shell can't influence the result.
    testkit::ScopedEnv lighting("KX_LIGHTING_GPU", std::nullopt);
    // An empty setting writes no file at all, which tests the missing key. No load follows the
    // write: chooseRenderDriver has to look at the file itself.
    if (!c.setting.empty())
        testkit::writeFile(dir / "zoo.ini", "[user]\nrenderer=" + c.setting + "\n");
    // Converted to std::string so that the text is compared and not the pointers.
    EXPECT_EQ(std::string(Display::chooseRenderDriver()), c.driver);
    EXPECT_EQ(std::string(Display::rendererName()), c.driver);
    // Direct3D 11 is never chosen automatically here, so switched-on shaders never wait for a restart.
    EXPECT_FALSE(Display::shadersNeedRestart());
}

// A name this platform lacks falls back to opengl. The name vulkan is accepted from KX_RENDERER
// only; in the file it counts as auto.
INSTANTIATE_TEST_SUITE_P(Cases, RenderDriverChoice,
                         ::testing::Values(DriverCase{"nothing set is OpenGL", std::nullopt, "", "opengl"},
                                           DriverCase{"auto is OpenGL", std::nullopt, "auto", "opengl"},
                                           DriverCase{"opengl", std::nullopt, "opengl", "opengl"},
                                           DriverCase{"opengles2", std::nullopt, "opengles2", "opengles2"},
                                           DriverCase{"software", std::nullopt, "software", "software"},
                                           DriverCase{"direct3d11 is not here", std::nullopt, "direct3d11", "opengl"},
                                           DriverCase{"gpu vulkan is not here", std::nullopt, "gpu-vulkan", "opengl"},
                                           DriverCase{"vulkan in the file is auto", std::nullopt, "vulkan", "opengl"},
                                           DriverCase{"vulkan from the environment", "vulkan", "opengl", "vulkan"},
                                           DriverCase{"the environment wins", "opengl", "direct3d11", "opengl"},
                                           DriverCase{"an empty environment does not count", "", "software",
                                                      "software"}),
                         testkit::CaseName());

TEST_F(DisplaySettings, ARendererThisPlatformLacksStaysInTheFile) {
    testkit::writeFile(dir / "zoo.ini", "[user]\nrenderer=gpu-vulkan\n");
    EXPECT_STREQ(Display::chooseRenderDriver(), "opengl");
    EXPECT_EQ(setting("renderer"), "gpu-vulkan");
    // -1 marks a stored name that isn't among this platform's choices, which keeps it apart from 0
    // for auto.
    EXPECT_EQ(Display::rendererSetting(), -1);
}

TEST_F(DisplaySettings, RendererNames) {
    Display::noteRenderer(nullptr); // nothing to note
    // The first pair names its type so that the list's element type can be deduced; the plain
    // braces after it then convert.
    for (auto [choice, shown] :
         {std::pair{"opengl", "OpenGL"}, {"opengles2", "OpenGL ES 2"}, {"software", "the processor (software)"}}) {
        testkit::ScopedEnv env("KX_RENDERER", choice);
        Display::chooseRenderDriver();
        EXPECT_EQ(Display::rendererDisplayName(), shown);
    }

    // A software renderer draws into a surface, so a real SDL_Renderer is available without a
    // window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Display::noteRenderer(renderer);
    EXPECT_STREQ(Display::rendererName(), "software");
    EXPECT_EQ(Display::rendererDisplayName(), "the processor (software)");
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(DisplayResolutions, OfferedSizesFollowTheWindowMode) {
    using Sizes = std::vector<Display::Size>;
    // 1600 x 900 is listed twice to test that duplicates are dropped, and 640 x 480 lies below the
    // minimum of 800 x 600.
    Sizes modes{{1920, 1080}, {1680, 1050}, {1600, 900}, {1280, 720}, {1600, 900}, {1024, 768}, {640, 480}};
    // In a window on a 1920 x 1080 display nothing taller than 1048 fits; the window's own size is added.
    EXPECT_EQ(Display::offeredSizes(modes, true, {1920, 1080}, {1100, 700}),
              (Sizes{{1600, 900}, {1280, 720}, {1024, 768}, {1100, 700}}));
    // The window's own size is already in the list, so it isn't added a second time.
    EXPECT_EQ(Display::offeredSizes(modes, true, {1920, 1080}, {1280, 720}),
              (Sizes{{1600, 900}, {1280, 720}, {1024, 768}}));
    // In exclusive full screen every mode of at least 800 x 600 counts, once.
    EXPECT_EQ(Display::offeredSizes(modes, false, {1920, 1080}, {1100, 700}),
              (Sizes{{1920, 1080}, {1680, 1050}, {1600, 900}, {1280, 720}, {1024, 768}}));
    // A window on a small display still gets 800 x 600.
    EXPECT_EQ(Display::offeredSizes({{1024, 600}}, true, {1024, 600}, {0, 0}), (Sizes{{800, 600}}));
    // A display that lists only its own size (a virtual X server): a window is offered the common sizes that
    // fit, whatever its own size is now, so a choice of 800 x 600 can be undone.
    const Sizes common{{1600, 900}, {1440, 900}, {1366, 768}, {1280, 800}, {1280, 720}, {1024, 768}, {800, 600}};
    EXPECT_EQ(Display::offeredSizes({{1920, 1080}}, true, {1920, 1080}, {1280, 720}), common);
    EXPECT_EQ(Display::offeredSizes({{1920, 1080}}, true, {1920, 1080}, {800, 600}), common);
    // Exclusive full screen gets no common sizes added: only modes the display lists can be used.
    EXPECT_EQ(Display::offeredSizes({{1920, 1080}}, false, {1920, 1080}, {800, 600}), (Sizes{{1920, 1080}}));
}

} // namespace

} // namespace kx1
