#pragma once
// The panel-shot harness's unattended modes run as the program on the sample game read in place (headless
// video, software renderer, a scratch settings file and home), each run with its own output folder.

#include "PanelShotsRun.h"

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
        return runPanelShotsProgram(
            dir->path(), gameDir.empty() ? *game : gameDir, out.string(), map, std::move(env),
            {"KX_START_ONLY",  "KX_CATALOG_PAGES",   "KX_SOAK",         "KX_SOAK_DT",        "KX_SOAK_LAND",
             "KX_SOAK_NIGHT",  "KX_SCENARIO_CHECKS", "KX_FLAT_LAB",     "KX_AUDIO_CHECKS",   "KX_FREEFORM_TOUR",
             "KX_FLYER_SHOTS", "KX_AUDIT_WORLD",     "KX_MAUL_SAVE",    "KX_TOUR_ZOO",       "KX_TOUR_ZOO_KEEPER",
             "KX_WALK_ZOO",    "KX_ACCESS_ZOO",      "KX_AMPHIB_ZOO",   "KX_ESCAPE_ZOO",     "KX_CLIFF_ZOO",
             "KX_SHOW_ZOO",    "KX_JOIN_ZOO",        "KX_LANDJOIN_ZOO", "KX_LIGHTING_BENCH", "KX_SHOW_CHECKS"});
    }
    std::vector<std::string> lines(const std::string& file) const {
        std::vector<std::string> all;
        std::istringstream in(readFile(out / file));
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }
    static size_t count(const std::string& text, const std::string& what) { return countOf(text, what); }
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
