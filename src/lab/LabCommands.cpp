#include "foundation/LabTrace.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "world/EngineScripts.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace kx1 {

std::string stringMember(const Json& request, const std::string& key, const std::string& fallback) {
    const Json& v = request[key];
    return v.kind == 3 ? v.text : fallback;
}

double numberMember(const Json& request, const std::string& key, double fallback) {
    const Json& v = request[key];
    return v.kind == 2 ? v.number : fallback;
}

int saturateInt(double value, int fallback) {
    if (std::isnan(value))
        return fallback;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

int intMember(const Json& request, const std::string& key, int fallback, int low, int high) {
    double v = numberMember(request, key, fallback);
    if (std::isnan(v))
        return fallback;
    return static_cast<int>(std::trunc(std::clamp(v, double(low), double(high))));
}

bool flagMember(const Json& request, const std::string& key) {
    return request[key].truthy();
}

namespace {

using Command = void (*)(LabApp& lab, const Json& request);

// The set-up requests that build the lab zoo up; rebuildGet hands them out and rebuildRun replays them.
bool isSetupWord(const std::string& word) {
    static const std::unordered_set<std::string> words = {"load",    "tool",   "lineMode", "walkway",  "pin",
                                                          "watch",   "select", "set",      "remove",   "undo",
                                                          "confirm", "act",    "rotate",   "scriptOn", "mapEdit"};
    return words.count(word) != 0;
}

void cmdFrame(LabApp& lab, const Json&) {
    lab.frameWanted = true;
}

void cmdViewport(LabApp& lab, const Json& r) {
    lab.viewportWidth = intMember(r, "w", 0, 64, 4096);
    lab.viewportHeight = intMember(r, "h", 0, 64, 4096);
}

void cmdPlay(LabApp& lab, const Json& r) {
    lab.playing = flagMember(r, "on");
    lab.world->paused = !lab.playing;
}

void cmdSpeed(LabApp& lab, const Json& r) {
    double v = numberMember(r, "value", 1);
    lab.speed = std::isnan(v) ? 1.0f : static_cast<float>(std::clamp(v, 0.25, 16.0));
}

// A number of seconds as the zoo's own time: 0 to an hour, whatever the request holds.
double clampSeconds(double v) {
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 3600.0);
}

void cmdAdvance(LabApp& lab, const Json& r) {
    lab.skipAhead(clampSeconds(numberMember(r, "seconds", 1)));
}

void cmdScripts(LabApp& lab, const Json&) {
    lab.scripts = listScripts(lab.repoRoot);
    lab.sendScripts();
}

void cmdRebuildGet(LabApp& lab, const Json&) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "%f", lab.clock);
    std::string line = std::string("{\"t\":\"rebuild\",\"clock\":") + clock + ",\"cmds\":[";
    for (size_t i = 0; i < lab.rebuildCommands.size(); ++i)
        line += (i ? "," : "") + jsonText(lab.rebuildCommands[i]);
    lab.sendLine(line + "]}");
}

void cmdRebuildRun(LabApp& lab, const Json& r) {
    const Json& cmds = r["cmds"];
    size_t count = cmds.kind == 4 ? cmds.items.size() : 0;
    // The requests are copied first: a replayed "load" empties the list that a replay may have come from.
    std::vector<Json> replay(cmds.kind == 4 ? cmds.items : std::vector<Json>{});
    std::vector<size_t> scriptOns;
    for (size_t i = 0; i < replay.size(); ++i) {
        if (stringMember(replay[i], "cmd") == "scriptOn")
            scriptOns.push_back(i);
        else
            lab.dispatch(replay[i]);
    }
    double c = static_cast<float>(clampSeconds(numberMember(r, "clock", 0)));
    if (c > lab.clock)
        lab.skipAhead(c - lab.clock);
    for (size_t i : scriptOns)
        lab.dispatch(replay[i]);
    lab.note("The lab zoo was made again after the build: " + std::to_string(count) + " steps of set-up, back to " +
             std::to_string(static_cast<long long>(c)) + " s.");
}

void cmdLoad(LabApp& lab, const Json& r) {
    const bool ok = lab.loadZoo(stringMember(r, "map", lab.mapName), flagMember(r, "flat"));
    const std::string request = stringMember(r, "request");
    if (request.empty())
        return;
    std::string scene;
    addString(scene, "map", lab.mapName);
    addString(scene, "mapName", lab.mapTitle);
    addBool(scene, "flat", lab.flat);
    addNumber(scene, "loads", lab.loadCount);
    addNumber(scene, "clock", lab.clock);
    std::string body;
    addString(body, "t", "mapLoaded");
    addString(body, "request", request);
    addBool(body, "ok", ok);
    addMember(body, "scene", jsonObject(scene));
    lab.sendLine(jsonObject(body));
}

void cmdReloadKb(LabApp& lab, const Json&) {
    lab.knowledge.load(lab.repoRoot);
}

void cmdEngineScripts(LabApp& lab, const Json&) {
    lab.hookScripts();
    lab.sendEngineScripts();
}

void cmdScriptRun(LabApp& lab, const Json& r) {
    const std::string name = stringMember(r, "name");
    lab.hookScripts();
    // The script's trace steps reach a connected app whatever the trace mode.
    const bool tracing = LabTrace::enabled;
    LabTrace::enabled = lab.connected();
    const bool ok = lab.world && EngineScripts::run(*lab.world, name);
    LabTrace::enabled = tracing;
    if (!ok)
        lab.logLine("No script called " + name + " (built in? Build engine first)");
    lab.sendLine("{\"t\":\"scriptRan\",\"name\":" + jsonString(name) + ",\"ok\":" + (ok ? "true" : "false") + "}");
}

void cmdScriptOn(LabApp& lab, const Json& r) {
    const std::string name = stringMember(r, "name");
    const bool on = flagMember(r, "on");
    lab.hookScripts();
    if (on)
        EngineScripts::switchedOn().insert(name);
    else
        EngineScripts::switchedOn().erase(name);
    lab.logLine("Script " + name + (on ? " switched on" : " switched off"));
    lab.sendEngineScripts();
}

void cmdQuit(LabApp& lab, const Json&) {
    lab.quit = true;
}

void nothing(LabApp&, const Json&) {}

// Every command word in dispatch order; the words whose commands this build lacks do nothing yet.
const std::vector<std::pair<const char*, Command>>& commandTable() {
    static const std::vector<std::pair<const char*, Command>> table = {
        {"frame", cmdFrame},
        {"viewport", cmdViewport},
        {"build", nothing},
        {"step", nothing},
        {"auto", nothing},
        {"sps", nothing},
        {"stop", nothing},
        {"view", nothing},
        {"turn", nothing},
        {"artZoom", nothing},
        {"artFrame", nothing},
        {"play", cmdPlay},
        {"pan", nothing},
        {"zoom", nothing},
        {"rotate", nothing},
        {"focus", nothing},
        {"focusLab", nothing},
        {"pick", nothing},
        {"scripts", cmdScripts},
        {"files", nothing},
        {"file", nothing},
        {"reloadKb", cmdReloadKb},
        {"maps", nothing},
        {"load", cmdLoad},
        {"mapEdit", nothing},
        {"catalog", nothing},
        {"icon", nothing},
        {"fileView", nothing},
        {"filesGrep", nothing},
        {"formula", nothing},
        {"texts", nothing},
        {"mouseWorld", nothing},
        {"rebuildGet", cmdRebuildGet},
        {"rebuildRun", cmdRebuildRun},
        {"aiKeys", nothing},
        {"watch", nothing},
        {"filesIndex", nothing},
        {"readers", nothing},
        {"readerRun", nothing},
        {"engineScripts", cmdEngineScripts},
        {"scriptRun", cmdScriptRun},
        {"scriptOn", cmdScriptOn},
        {"outline", nothing},
        {"tool", nothing},
        {"act", nothing},
        {"pin", nothing},
        {"speciesValues", nothing},
        {"speciesCheck", nothing},
        {"trace", nothing},
        {"stepEach", nothing},
        {"stepNext", nothing},
        {"stepOver", nothing},
        {"stepOut", nothing},
        {"continue", nothing},
        {"breakpoint", nothing},
        {"breakpoints", nothing},
        {"lineMode", nothing},
        {"walkway", nothing},
        {"mouse", nothing},
        {"mouseTile", nothing},
        {"select", nothing},
        {"focusSel", nothing},
        {"set", nothing},
        {"remove", nothing},
        {"undo", nothing},
        {"confirm", nothing},
        {"economy", nothing},
        {"speed", cmdSpeed},
        {"advance", cmdAdvance},
        {"overlay", nothing},
        {"modReason", nothing},
        {"console", nothing},
        {"saveMap", nothing},
        {"quit", cmdQuit},
    };
    return table;
}

} // namespace

void LabApp::dispatch(const Json& request) {
    const std::string word = stringMember(request, "cmd");
    if (isSetupWord(word)) {
        if (word == "load")
            rebuildCommands.clear();
        if (rebuildCommands.size() < kMaxRebuildCommands)
            rebuildCommands.push_back(request);
    }
    static const std::unordered_map<std::string, Command> byWord = [] {
        std::unordered_map<std::string, Command> m;
        for (const auto& [name, command] : commandTable())
            m.emplace(name, command);
        return m;
    }();
    auto it = byWord.find(word);
    if (it != byWord.end())
        it->second(*this, request);
}

void LabApp::skipAhead(double seconds) {
    world->paused = false;
    collectSteps = true;
    // Whole slices of 0.1 s counted in integers, then the rest: any length ends, and adds up exactly.
    const double slice = 0.1;
    long long whole = static_cast<long long>(std::floor(seconds / slice + 1e-9));
    double rest = seconds - whole * slice;
    for (long long i = 0; i < whole && !stopSkip; ++i)
        advanceWorld(static_cast<float>(slice));
    if (rest > 0.0001 && !stopSkip)
        advanceWorld(static_cast<float>(rest));
    stopSkip = false;
    world->paused = !playing;
    collectSteps = false;
    for (const std::string& line : collectedSteps)
        sendLine(line);
    collectedSteps.clear();
    if (droppedSteps) {
        sendLine("{\"t\":\"stepsDropped\",\"n\":" + std::to_string(droppedSteps) + "}");
        droppedSteps = 0;
    }
    char clockText[64];
    std::snprintf(clockText, sizeof clockText, "%f", clock);
    sendLine(std::string("{\"t\":\"skipDone\",\"clock\":") + clockText + "}");
}

} // namespace kx1
