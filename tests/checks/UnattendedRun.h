#pragma once
// The panel-shot harness's unattended modes run as the program on the sample game read in place (headless
// video, software renderer, a scratch settings file and home), each run with its own output folder.

#include "../shell/EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kx1::testkit {

class UnattendedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        std::string error;
        game = new std::filesystem::path(sampleGameToRead(*dir / "spare", &error));
        ASSERT_FALSE(game->empty()) << error;
    }
    static void TearDownTestSuite() {
        delete game;
        delete dir;
        game = nullptr;
        dir = nullptr;
    }
    // The program with `--panel-shots OUT MAP` and the switches; OUT is a fresh folder named after the test and
    // `tag`. Every switch of the harness not given is unset.
    platform::ProcessResult run(const std::string& map, std::map<std::string, std::optional<std::string>> env,
                                const std::string& tag = "", const std::filesystem::path& gameDir = {}) {
        out = *dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + tag);
        for (const char* name : {"KX_START_ONLY",      "KX_CATALOG_PAGES", "KX_SOAK",
                                 "KX_SOAK_DT",         "KX_SOAK_LAND",     "KX_SOAK_NIGHT",
                                 "KX_SCENARIO_CHECKS", "KX_FLAT_LAB",      "KX_AUDIO_CHECKS",
                                 "KX_FREEFORM_TOUR",   "KX_FLYER_SHOTS",   "KX_AUDIT_WORLD",
                                 "KX_MAUL_SAVE",       "KX_TOUR_ZOO",      "KX_TOUR_ZOO_KEEPER",
                                 "KX_WALK_ZOO",        "KX_ACCESS_ZOO",    "KX_AMPHIB_ZOO",
                                 "KX_ESCAPE_ZOO",      "KX_CLIFF_ZOO",     "KX_SHOW_ZOO",
                                 "KX_JOIN_ZOO",        "KX_LANDJOIN_ZOO",  "KX_LIGHTING_BENCH",
                                 "KX_SHOW_CHECKS",     "XDG_DATA_HOME",    "DISPLAY"})
            env.emplace(name, std::nullopt);
        env.emplace("HOME", (*dir / "home").string());
        env.emplace("KX1_GAME_DIR", (gameDir.empty() ? *game : gameDir).string());
        env.emplace("KX1_CONFIG_PATH", (*dir / "zoo.ini").string());
        env.emplace("KX1_MODS_CONFIG", (*dir / "mods.cfg").string());
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("SDL_RENDER_DRIVER", "software");
        env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
        return runEngineUntil({KX1_ENGINE_PATH, "--panel-shots", out.string(), map}, env, dir->path().string(),
                              "[Menu] ");
    }
    std::vector<std::string> lines(const std::string& file) const {
        std::vector<std::string> all;
        std::istringstream in(readFile(out / file));
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // The text of the first log line that begins with the prefix; empty when none.
    static std::string logLine(const platform::ProcessResult& r, const std::string& prefix) {
        std::istringstream in(r.err + r.out);
        for (std::string line; std::getline(in, line);)
            if (const size_t at = line.find(prefix); at != std::string::npos)
                return line.substr(at);
        return {};
    }

    static inline TempDir* dir = nullptr;
    static inline std::filesystem::path* game = nullptr;
    std::filesystem::path out;
};

} // namespace kx1::testkit
