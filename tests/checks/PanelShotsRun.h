#pragma once
// The panel-shot harness in the program, started on the sample game as a separate process (headless video,
// software renderer, a scratch settings file). The game copy carries two fixtures: a second map named like the
// small meadow, which is loaded in its place, and which has no gate.

#include "../shell/EngineProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "ZooWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

namespace kx1 {

namespace testkit {

namespace fs = std::filesystem;

// A flat 20 x 20 map at height 3 without a gate, the tile under its middle at height 5.
inline std::string gatelessMap() {
    testkit::ZooArchiveSpec s;
    s.version = 106;
    s.width = s.height = 20;
    s.viewX = s.viewY = 10;
    s.tiles = testkit::flatTiles(20, 20);
    for (testkit::ZooTileSpec& t : s.tiles)
        t.height = 3;
    s.tiles[10 * 20 + 10].height = 5;
    uint32_t id = 1;
    for (uint32_t x = 0; x < 20; ++x)
        s.entities.push_back(testkit::entityAt("paths", "paths", "sampledirt", x + 0.5, 15.5, id++));
    s.savedView = {0, 0, 32 * 20 - 608, -360 - 16 * 3, 0};
    s.booksMonths.assign(31, {});
    s.booksTable.assign(31, std::vector<int32_t>(20, 0));
    s.booksTotals.assign(31, 0);
    s.date = {2001, 1, 1, 0, 0, 0, 0, 0};
    s.cash = 75000.0f;
    s.clockDays = 1;
    return testkit::zooFile(s);
}

// How often `what` stands in the text (overlapping places counted).
inline size_t countOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The program with `--panel-shots OUT MAP` on the game folder, headless (dummy video and sound, the software
// renderer, no update feed), its settings, mods list and home in the scratch folder, run from there. The
// switches named in `unset` (and DISPLAY, XDG_DATA_HOME) are left out unless the test gives them. The run ends
// by itself, or by the termination signal once `stopNow` holds (asked every millisecond); the time limit stops
// one that hangs.
inline platform::ProcessResult
runPanelShotsProgram(const fs::path& scratch, const fs::path& game, const std::string& out, const std::string& map,
                     std::map<std::string, std::optional<std::string>> env, std::initializer_list<const char*> unset,
                     int timeoutMs = kChildLimitMs, const std::function<bool(const std::string&)>& stopNow = {}) {
    for (const char* name : unset)
        env.emplace(name, std::nullopt);
    for (const char* name : {"XDG_DATA_HOME", "DISPLAY"})
        env.emplace(name, std::nullopt);
    env.emplace("HOME", (scratch / "home").string());
    env.emplace("KX1_GAME_DIR", game.string());
    env.emplace("KX1_CONFIG_PATH", (scratch / "zoo.ini").string());
    env.emplace("KX1_MODS_CONFIG", (scratch / "mods.cfg").string());
    env.emplace("SDL_VIDEODRIVER", "dummy");
    env.emplace("SDL_AUDIODRIVER", "dummy");
    env.emplace("SDL_RENDER_DRIVER", "software");
    env.emplace("KX1_UPDATE_FEED", "http://127.0.0.1:9/");
    return runEngineStopping({KX1_ENGINE_PATH, "--panel-shots", out, map}, env, scratch.string(), stopNow, timeoutMs,
                             SIGTERM, 1);
}

class PanelShotsRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
        testkit::writeFile(*dir / "file", "not a folder");
        // Loose files of the game folder come before its archives: the list gains a second "samplesmall".
        testkit::writeFile(*dir / "game/freeform.cfg", "[freeform]\r\nfreeform=freeform/samplesmall.scn\r\n"
                                                       "freeform=freeform/samplewalled.scn\r\n"
                                                       "freeform=freeform/samplebooks.scn\r\n"
                                                       "freeform=freeform/twin/samplesmall.scn\r\n");
        testkit::writeFile(*dir / "game/freeform/twin/samplesmall.scn", "[freeform]\r\nname=18005\r\n");
        testkit::writeFile(*dir / "game/maps/twin/samplesmall.zoo", gatelessMap());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // The program with `--panel-shots OUT MAP` and the switches; OUT is a fresh folder of the test's name.
    // With `stopNow`, the run is ended by the termination signal once it holds.
    platform::ProcessResult run(const std::string& map, std::map<std::string, std::optional<std::string>> env,
                                std::string out = {}, const std::function<bool(const std::string&)>& stopNow = {}) {
        if (out.empty())
            out = (*dir / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        this->out = out;
        return runPanelShotsProgram(dir->path(), *dir / "game", out, map, std::move(env),
                                    {"KX_START_ONLY", "KX_CATALOG_PAGES", "KX_SOAK", "KX_SCENARIO_CHECKS",
                                     "KX_FLAT_LAB", "KX_AUDIO_CHECKS", "KX_LIGHTING_BENCH", "KX_SHOW_CHECKS"},
                                    childLimitMs, stopNow);
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec))
            names.insert(e.path().filename().string());
        return names;
    }
    std::vector<std::string> timings() const {
        std::vector<std::string> lines;
        std::istringstream in(testkit::readFile(fs::path(out) / "timings.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static size_t count(const std::string& text, const std::string& what) { return countOf(text, what); }
    // The default sequence's verdict lines in the timing file, in order: their texts ending " ok" or " FAILED".
    std::vector<std::string> verdicts() const {
        std::vector<std::string> found;
        const std::regex verdict("(.*) (ok|FAILED) [0-9]+ ms");
        for (const std::string& line : timings()) {
            std::smatch m;
            if (std::regex_match(line, m, verdict))
                found.push_back(m[1].str() + " " + m[2].str());
        }
        return found;
    }

    static inline testkit::TempDir* dir = nullptr;
    std::string out;
    int childLimitMs = kChildLimitMs; // a suite of long runs gives its program more time
};

} // namespace testkit

} // namespace kx1
