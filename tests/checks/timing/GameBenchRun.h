#pragma once
// The game benchmark run as the program on the sample game read in place (headless, software renderer), its
// settings file and home in a scratch folder of the test's name.

#include "../PanelShotsRun.h"

#include <gtest/gtest.h>

namespace kx1::testkit {

namespace fs = std::filesystem;

class GameBenchRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        game = new fs::path(testkit::sampleGameToRead(*dir / "spare", &error));
        ASSERT_FALSE(game->empty()) << error;
    }
    static void TearDownTestSuite() {
        delete game;
        delete dir;
        game = nullptr;
        dir = nullptr;
    }
    // The program on the sample game with the benchmark's switches; its settings file in the scratch folder.
    platform::ProcessResult bench(std::map<std::string, std::optional<std::string>> env, const fs::path& gameDir = {}) {
        scratch = *dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(scratch / "home");
        for (const char* name :
             {"KX_GAME_BENCH_OUT", "KX_GAME_BENCH_ZOO", "KX_GAME_BENCH_SMOKE", "KX_GAME_BENCH_SECONDS",
              "KX_GAME_BENCH_RATE", "KX_GAME_BENCH_LIGHTING", "KX_GAME_BENCH_SHOTS_ONLY", "KX_GAME_BENCH_NAME",
              "KX_GAME_BENCH_FPS", "KX_GAME_BENCH_KEYS", "XDG_DATA_HOME", "DISPLAY"})
            env.emplace(name, std::nullopt);
        env.emplace("HOME", (scratch / "home").string());
        env.emplace("KX1_GAME_DIR", (gameDir.empty() ? *game : gameDir).string());
        env.emplace("KX1_CONFIG_PATH", (scratch / "zoo.ini").string());
        env.emplace("KX1_MODS_CONFIG", (scratch / "mods.cfg").string());
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_AUDIODRIVER", "dummy");
        env.emplace("SDL_RENDER_DRIVER", "software");
        env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
        return testkit::runEngineUntil({KX1_ENGINE_PATH}, env, scratch.string(), "");
    }
    static std::vector<std::string> lines(const fs::path& file) {
        std::vector<std::string> all;
        std::istringstream in(testkit::readFile(file));
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    static size_t pictures(const fs::path& folder) {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            n += e.path().extension() == ".png" ? 1 : 0;
        return n;
    }

    static inline testkit::TempDir* dir = nullptr;
    static inline fs::path* game = nullptr;
    fs::path scratch;
};

} // namespace kx1::testkit
