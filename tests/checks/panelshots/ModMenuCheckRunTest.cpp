// The mod menu check as the program runs it, on a scratch mods folder: the two sample mods listed, the first
// switched through the screen's button and put back, the scratch mods config byte for byte as it was, and
// the repository's part with and without its client beside the program.

#include "../PanelShotsRun.h"

namespace kx1 {

namespace {

using testkit::PanelShotsRun;
namespace fs = std::filesystem;

class ModMenuCheckRun : public PanelShotsRun {
protected:
    // A scratch mods folder of the test with the sample's two mods and any more given, and a mods config that
    // names it.
    void makeModsFolder(const std::vector<std::pair<std::string, std::string>>& extra = {}, bool sampleMods = true) {
        mods = *dir / (std::string("mods-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mods);
        if (sampleMods)
            fs::copy(*dir / "game" / "modmenu", mods, fs::copy_options::recursive);
        for (const auto& [file, text] : extra)
            testkit::writeFile(mods / file, text);
        config = "folder=" + mods.string() + "\r\nloadMods=1\r\nenabled=QuietGuests\r\n";
        testkit::writeFile(*dir / "mods.cfg", config);
    }
    std::string report() const { return testkit::readFile(fs::path(out) / "modmenu-checks.txt"); }

    fs::path mods;
    std::string config;
};

TEST_F(ModMenuCheckRun, TheMenuSwitchesTheFirstModAndPutsItBack) {
    makeModsFolder();
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_MODMENU_CHECK", "1"}, {"KX1_MODCRATE_SERVICE", "https://127.0.0.1:9/"}});
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    for (const std::string& line : std::vector<std::string>{
             "mods in the folder: 2\n", "     BrightSigns (Bright Signs) off\n", "     QuietGuests (Quiet Guests) on\n",
             "rows in the list: 3\n", "PASS the menu switches BrightSigns on\n", "     put back: off\n",
             "     picture of BrightSigns: " + (mods / "BrightSigns" / "sign.png").string() + "\n",
             "     repository: "})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    EXPECT_EQ(testkit::readFile(*dir / "mods.cfg"), config);
    const std::set<std::string> names = files();
    for (const char* name :
         {"modmenu_list.bmp", "modmenu_toggled.bmp", "modmenu_sizes.bmp", "modmenu_picture.bmp", "modmenu_repo.bmp"})
        EXPECT_TRUE(names.count(name)) << name;
}

// Ended by the termination signal the moment the menu's switch reaches the mods config (the first mod on), the
// run ends only once the config is back: byte for byte as it was.
TEST_F(ModMenuCheckRun, ARunEndedWhileTheSwitchIsOutLeavesTheModsConfigAsItWas) {
    makeModsFolder();
    const fs::path cfg = *dir / "mods.cfg";
    bool switched = false;
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_MODMENU_CHECK", "1"}, {"KX1_MODCRATE_SERVICE", "https://127.0.0.1:9/"}}, {},
            [&](const std::string&) {
                switched = testkit::readFile(cfg).find("enabled=BrightSigns") != std::string::npos;
                return switched;
            });
    EXPECT_TRUE(switched) << r.err;
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << report() << r.err;
    EXPECT_EQ(testkit::readFile(cfg), config);
}

// A first mod that needs a mod nobody has cannot be switched on: the check's line fails, and so does the run.
TEST_F(ModMenuCheckRun, AModTheMenuCannotSwitchFailsTheRun) {
    makeModsFolder({{"Aardvark/mod.json", R"({"name": "Aardvark Tracks", "requires": ["NoSuchMod"]})"}});
    const platform::ProcessResult r =
        run("samplewalled", {{"KX_MODMENU_CHECK", "1"}, {"KX1_MODCRATE_SERVICE", "https://127.0.0.1:9/"}});
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 1) << text << r.err;
    EXPECT_NE(text.find("mods in the folder: 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FAIL the menu switches Aardvark on\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     put back: off\n"), std::string::npos) << text;
    EXPECT_EQ(testkit::readFile(*dir / "mods.cfg"), config);
}

// An empty folder: nothing to switch and no picture of a mod. Without the client beside the program (a copy of
// it alone in a folder) the report says so and there is no repository picture.
TEST_F(ModMenuCheckRun, AnEmptyFolderAndNoRepositoryClient) {
    makeModsFolder({}, false);
    const fs::path alone = *dir / "alone";
    fs::create_directories(alone);
    std::error_code ec;
    fs::create_hard_link(KX1_ENGINE_PATH, alone / "kx1-engine", ec);
    if (ec)
        fs::copy_file(KX1_ENGINE_PATH, alone / "kx1-engine", ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::create_directory_symlink(fs::path(KX1_ENGINE_PATH).parent_path() / "fonts", alone / "fonts", ec);
    out = (*dir / "AnEmptyFolderAndNoRepositoryClient").string();
    std::map<std::string, std::optional<std::string>> env{{"KX_MODMENU_CHECK", "1"},
                                                          {"HOME", (dir->path() / "home").string()},
                                                          {"KX1_GAME_DIR", (*dir / "game").string()},
                                                          {"KX1_CONFIG_PATH", (dir->path() / "zoo.ini").string()},
                                                          {"KX1_MODS_CONFIG", (dir->path() / "mods.cfg").string()},
                                                          {"SDL_VIDEODRIVER", "dummy"},
                                                          {"SDL_AUDIODRIVER", "dummy"},
                                                          {"SDL_RENDER_DRIVER", "software"},
                                                          {"KX1_UPDATE_FEED", "http://127.0.0.1:9/"},
                                                          {"DISPLAY", std::nullopt},
                                                          {"XDG_DATA_HOME", std::nullopt}};
    for (const char* name : {"KX_START_ONLY", "KX_CATALOG_PAGES", "KX_SOAK", "KX_SCENARIO_CHECKS", "KX_FLAT_LAB"})
        env.emplace(name, std::nullopt);
    const platform::ProcessResult r = testkit::runEngineUntil(
        {(alone / "kx1-engine").string(), "--panel-shots", out, "samplewalled"}, env, dir->path().string(), "");
    const std::string text = report();
    EXPECT_EQ(r.exitCode, 0) << text << r.err;
    EXPECT_EQ(text, "mods in the folder: 0\nrows in the list: 1\n     (no repository client in this copy)\n");
    EXPECT_FALSE(files().count("modmenu_repo.bmp"));
    EXPECT_TRUE(files().count("modmenu_sizes.bmp"));
    EXPECT_EQ(testkit::readFile(*dir / "mods.cfg"), config);
}

// Without a scratch mods config the check does not touch the player's: it refuses and fails.
TEST_F(ModMenuCheckRun, WithoutAScratchModsConfigItRefuses) {
    const platform::ProcessResult r = run("samplewalled", {{"KX_MODMENU_CHECK", "1"}, {"KX1_MODS_CONFIG", ""}});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(report(), "FAIL the mod menu check works on a scratch mods config only: KX1_MODS_CONFIG is not set\n");
}

} // namespace

} // namespace kx1
