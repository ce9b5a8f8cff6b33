// The tool modes of the command line and the environment: each runs once during start-up and ends the
// program with its exit code.

#include "assets/Animation.h"
#include "assets/HdArtTools.h"
#include "checks/Checks.h"
#include "checks/PanelShots.h"
#include "checks/timing/GameBench.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "mods/ModImport.h"
#include "render/GraphicsQuality.h"
#include "render/Window.h"
#include "shell/InGame.h"
#include "shell/PanelShotsShell.h"
#include "shell/RenderMaps.h"
#include "shell/ShellState.h"
#include "shell/Startup.h"
#include "world/World.h"
#include "zoo/Research.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace kx1 {

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0.
size_t utf8Length(const std::string& s, size_t i) {
    // The byte at `i` is read without a bounds check, so the caller must pass an index inside the
    // string.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The bounds test comes first, so a sequence cut off by the end of the string counts as
    // malformed and is never read past.
    auto cont = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters: C0
    // 80 gives 0, C3 A9 gives 2.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        unsigned char d = byte(i + 1);
        if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) // overlong, or a surrogate
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        unsigned char d = byte(i + 1);
        // After F0 a second byte below 90 would be an overlong form of a shorter sequence; after
        // F4 one from 90 up would lie beyond U+10FFFF, the last code point.
        if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90))
            return 0;
        return 4;
    }
    // Stray continuation bytes (80 to BF) and the lead bytes C0, C1 and F5 to FF end here.
    return 0;
}

} // namespace

// Walks the text one UTF-8 sequence at a time, so a multi-byte character is copied whole and only
// single bytes are looked at for escaping.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = utf8Length(text, i);
        // Only one byte is skipped, so the scan picks up again at the next well-formed character.
        // Two stray bytes in a row give two replacement characters.
        if (n == 0) {
            out += "\\ufffd"; // a byte that is no UTF-8 would make the line invalid JSON
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            static const char* named[] = {"\\b", "\\t", "\\n", nullptr, "\\f", "\\r"};
            if (c >= 8 && c <= 13 && named[c - 8]) {
                out += named[c - 8];
            } else {
                // The escape is six characters and a terminator, so it fits in the eight bytes.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            }
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    return out + "\"";
}

// The line brings its own newline, so it must be written with a call that adds none. `ok` is a
// bare JSON boolean; the other three values are quoted and escaped by jsonString.
std::string importModLine(const ModImport& r) {
    return std::string("{\"ok\": ") + (r.ok ? "true" : "false") + ", \"folder\": " + jsonString(r.folder) +
           ", \"name\": " + jsonString(r.name) + ", \"message\": " + jsonString(r.message) + "}\n";
}

// Doesn't go through runTool: whoever started the program reads the result from standard output,
// so an exception must still become a line with "ok": false and its message, not just a log entry.
int Engine::importModTool(const std::string& path) {
    ModImport result;
    try {
        result = importMod(path);
    } catch (const std::exception& e) {
        SDL_Log("--import-mod: %s", e.what());
        result = ModImport{false, "", "", e.what()};
    }
    std::fputs(importModLine(result).c_str(), stdout);
    // Flushed at once so that the line is out even when standard output is a buffered pipe.
    std::fflush(stdout);
    return result.ok ? 0 : 1;
}

// Answers nothing when no such option was given, and start-up goes on. Otherwise the chosen tool
// runs inside runTool, which turns a raised failure into exit code 1.
std::optional<int> Engine::hdTool() {
    std::optional<CommandLine::HdTool> tool = commandLine_.hdTool();
    if (!tool)
        return std::nullopt;
    ResourceManager* rm = resources_.get();
    const std::vector<std::string>& v = tool->values;
    switch (tool->kind) {
    case CommandLine::HdTool::Index:
        return runTool("--hd-index", [&] { return HdArt::index(rm, v[0]); });
    case CommandLine::HdTool::Export:
        // The renderer must be handed over before the export starts. The first value is passed on
        // its own, and the remaining ones, possibly none, as a list.
        return runTool("--hd-export", [&] {
            HdArt::setRenderer(window_->renderer);
            HdArt::exportFrames(rm, v[0], std::vector<std::string>(v.begin() + 1, v.end()));
            return 0;
        });
    case CommandLine::HdTool::Survey:
        return runTool("--hd-survey", [&] {
            HdArt::survey(rm, v);
            return 0;
        });
    case CommandLine::HdTool::Finish:
        return runTool("--hd-finish", [&] {
            int failed = 0;
            const int finished = HdArt::finish(v[0], v[1], v[2], &failed);
            // Success needs at least one finished item and no failed one: 3 finished with 1 failed
            // gives 1, and so does 0 finished with 0 failed.
            return finished <= 0 || failed > 0 ? 1 : 0;
        });
    }
    return std::nullopt;
}

// Three tools share this option parsing. The order of the tests matters: the audio checks are
// chosen by the panel shots option together with an environment variable, so they must be tested
// before the plain panel shots.
std::optional<int> Engine::mapTool() {
    std::optional<CommandLine::MapTool> tool = commandLine_.mapTool();
    if (!tool)
        return std::nullopt;
    SDL_Renderer* renderer = window_->renderer;
    ResourceManager* rm = resources_.get();
    // Only the variable's presence counts; its value isn't read.
    if (tool->panelShots && std::getenv("KX_AUDIO_CHECKS")) {
        return runTool("--panel-shots", [&] {
            std::error_code ec;
            std::filesystem::create_directories(tool->folder, ec);
            // A folder that is already there is no error. The second test also catches a path that
            // names something other than a folder.
            if (ec || !std::filesystem::is_directory(tool->folder, ec)) {
                SDL_Log("[AudioChecks] can't make the output folder %s: %s", tool->folder.c_str(),
                        ec ? ec.message().c_str() : "it is not a folder");
                return 1;
            }
            // The checks answer with a report as text; a single "FAIL " in it, with the space,
            // makes the exit code 1.
            return runAudioChecks(rm, tool->folder).find("FAIL ") != std::string::npos ? 1 : 0;
        });
    }
    if (tool->panelShots) {
        return runTool("--panel-shots", [&] {
            // Both settings are made before the shots start, so that they hold for the whole run.
            Animation::setHdPrebuild(false);
            GraphicsQuality::useRunPreset(2);
            std::string map = tool->values.empty() ? "deathmtn" : tool->values[0];
            return runPanelShots(renderer, rm, scenarioManager, gameWorld, tool->folder, map, panelShotsShell());
        });
    }
    const std::vector<std::string>& v = tool->values;
    // The values are positional, so a later one can be given only together with those before it. A
    // value left out keeps the setting's present state.
    if (v.size() > 0)
        gameWorld->renderer.heightStep = static_cast<int>(decimal(v[0]));
    // Clearing the lowest bit rounds an odd width down to an even one: 65 becomes 64, and 64
    // stays.
    if (v.size() > 1)
        renderTileWidth = static_cast<int>(decimal(v[1]) & ~1L);
    // "all" leaves the filter untouched, which lets the values after it be given without choosing
    // a filter.
    if (v.size() > 3 && v[3] != "all")
        renderMapFilter = v[3];
    if (v.size() > 4)
        renderQuarterTurns = static_cast<int>(decimal(v[4]));
    if (v.size() > 5)
        gameWorld->renderer.terrainVariant = static_cast<int>(decimal(v[5]));
    return runTool("--render-maps",
                   [&] { return runRenderCheck(renderer, rm, scenarioManager, gameWorld, tool->folder); });
}

// Unlike the other tools, a bench that starts well answers nothing, so start-up goes on and the
// frame loop runs it. Only a failure to start ends the program here. With a zoo named, that saved
// zoo is measured; with only the output named, the cycle bench is set up.
std::optional<int> Engine::benchmark() {
    const char* zoo = std::getenv("KX_GAME_BENCH_ZOO");
    const char* out = std::getenv("KX_GAME_BENCH_OUT");
    if (!zoo && !out)
        return std::nullopt;
    ResourceManager* rm = resources_.get();
    SDL_Renderer* renderer = window_->renderer;
    GameBench& bench = *bench_;
    int code = runTool("the game benchmark", [&] {
        if (zoo) {
            if (!out) {
                SDL_Log("[GameBench] KX_GAME_BENCH_ZOO needs KX_GAME_BENCH_OUT");
                return 1;
            }
            // No one watches the bench: a zoo that does not load is logged, never shown in a box to wait on.
            if (!loadSavedZoo(rm, zoo, LoadNotice::LogOnly)) {
                SDL_Log("[GameBench] can't load the zoo %s", zoo);
                return 1;
            }
            if (!gameWorld || !bench.startZoo(*gameWorld, renderer))
                return 1;
            screenState = ScreenState::Game;
            return 0;
        }
        // The catalogue and the research are loaded here, before startCycle, since this branch
        // loads no saved zoo.
        GraphicsQuality::useRunPreset(2);
        ItemCatalog::instance()->build(rm, false);
        Research::instance().load(rm, false);
        if (!gameWorld || !bench.startCycle(*gameWorld, rm, renderer)) {
            SDL_Log("[GameBench] the cycle bench did not start");
            return 1;
        }
        createHud(rm, gameWorld, 1000000);
        screenState = ScreenState::Game;
        simSpeed = static_cast<float>(bench.requestedRate);
        syncGameSpeed();
        return 0;
    });
    if (code != 0)
        return code;
    return std::nullopt;
}

} // namespace kx1
