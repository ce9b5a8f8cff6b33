/*
 * Carries out the app's JSON requests: dispatch looks up the "cmd" word and calls its handler,
 * which reads the members leniently, changes the LabApp or calls its methods, and often answers
 * with a JSON line through sendLine. On the way in, dispatch records the set-up requests, so that
 * rebuildGet can hand them out with the clock and rebuildRun can make the same zoo again from
 * them. Simulated time requested here passes through skipAhead, which holds back the trace steps
 * until the skip is over. Handlers that force tracing on for one run put the switch back
 * afterwards.
 */
#include "foundation/ConfigReader.h"
#include "foundation/LabTrace.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "world/EngineScripts.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace kx1 {

// Kind 3 is a text value. A missing member or one of another kind gives the fallback, while a text
// that is present but empty is returned as it is.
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
    // Both int limits are exact as doubles, so after the clamp the cast can't overflow: 1e300
    // gives 2147483647. Fractions are cut toward zero, so -2.7 gives -2. NaN has to be caught
    // before this, since a clamp lets it through.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

int intMember(const Json& request, const std::string& key, int fallback, int low, int high) {
    double v = numberMember(request, key, fallback);
    if (std::isnan(v))
        return fallback;
    // The fallback of a missing member passes through the clamp too. The viewport request relies
    // on this: without a "w" its fallback of 0 becomes 64, the smallest width allowed.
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
    // The World's pause is kept as the opposite of the play switch, and skipAhead uses the same
    // rule to restore it after running the zoo.
    lab.world->paused = !lab.playing;
}

void cmdSpeed(LabApp& lab, const Json& r) {
    double v = numberMember(r, "value", 1);
    // The lowest speed is 0.25, so a request for 0 slows the zoo but doesn't halt it; pausing is
    // left to the play command.
    lab.speed = std::isnan(v) ? 1.0f : static_cast<float>(std::clamp(v, 0.25, 16.0));
}

// A number of seconds as the zoo's own time: 0 to an hour, whatever the request holds.
double clampSeconds(double v) {
    // NaN becomes 0 here because skipAhead turns the seconds into a whole number of slices, and
    // that conversion has no defined result for NaN.
    return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 3600.0);
}

void cmdAdvance(LabApp& lab, const Json& r) {
    lab.skipAhead(clampSeconds(numberMember(r, "seconds", 1)));
}

void cmdScripts(LabApp& lab, const Json&) {
    lab.scripts = listScripts(lab.repoRoot);
    lab.sendScripts();
}

// Answers with the clock and the recorded requests under the same member names, "clock" and
// "cmds", that rebuildRun reads, so the app can send them back unchanged.
void cmdRebuildGet(LabApp& lab, const Json&) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "%f", lab.clock);
    std::string line = std::string("{\"t\":\"rebuild\",\"clock\":") + clock + ",\"cmds\":[";
    for (size_t i = 0; i < lab.rebuildCommands.size(); ++i)
        line += (i ? "," : "") + jsonText(lab.rebuildCommands[i]);
    lab.sendLine(line + "]}");
}

// Makes the zoo again in three stages: the set-up requests in their order, the skip to the old
// clock, and last the script switches, so that the skip runs before the replay switches scripts
// on. Each request goes through dispatch and is recorded again; a replayed "load" empties the list
// and the requests after it refill it.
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
    // Time only moves forward: with the lab clock at 0.5 and a target of 90.5, 90 seconds are run,
    // and a clock already past the target is left alone. The note below cuts the target to whole
    // seconds, here 90.
    if (c > lab.clock)
        lab.skipAhead(c - lab.clock);
    for (size_t i : scriptOns)
        lab.dispatch(replay[i]);
    lab.note("The lab zoo was made again after the build: " + std::to_string(count) + " steps of set-up, back to " +
             std::to_string(static_cast<long long>(c)) + " s.");
    lab.sendOutline();
}

// Without a "map" member the current map is loaded again. The outline goes out only after a
// successful load, as a failed one has no new zoo to list.
void cmdLoad(LabApp& lab, const Json& r) {
    const bool ok = lab.loadZoo(stringMember(r, "map", lab.mapName), flagMember(r, "flat"));
    if (ok)
        lab.sendOutline();
    // The reply is sent only to a caller that gave a request name, which is echoed so that the
    // answer can be matched. A failed load is answered too, with "ok" false and the scene members
    // as they stand after the attempt.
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
    // A missing World counts as a failed run through the short circuit, so the caller still gets
    // its "scriptRan" answer.
    const bool ok = lab.world && EngineScripts::run(*lab.world, name);
    // The forced value is undone first, then updateTraceSwitch applies the trace mode and the
    // breakpoints as they are now.
    LabTrace::enabled = tracing;
    lab.updateTraceSwitch();
    if (!ok)
        lab.logLine("No script called " + name + " (built in? Build engine first)");
    lab.sendLine("{\"t\":\"scriptRan\",\"name\":" + jsonString(name) + ",\"ok\":" + (ok ? "true" : "false") + "}");
    lab.sendOutline();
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
    // The app gets the full script list again rather than the one change, so its view follows what
    // the engine holds.
    lab.sendEngineScripts();
}

void cmdBuild(LabApp& lab, const Json& r) {
    const std::string name = stringMember(r, "script");
    // The folder is read again first so that a script added since the last listing can be found.
    // buildScript takes an index into this new list, and a name that isn't in it starts no build.
    lab.scripts = listScripts(lab.repoRoot);
    for (size_t i = 0; i < lab.scripts.size(); ++i)
        if (lab.scripts[i].name == name) {
            lab.selectedScript = static_cast<int>(i);
            lab.buildScript(static_cast<int>(i));
        }
}

void cmdStep(LabApp& lab, const Json&) {
    lab.stepScript();
}

void cmdAuto(LabApp& lab, const Json& r) {
    // Automatic stepping needs a running script, so a request to switch it on without one leaves
    // it off.
    lab.autoRun = flagMember(r, "on") && lab.running;
    // Starting the interval now makes the first automatic step wait its full time, 250 ms at 4
    // steps per second, instead of following at once.
    lab.lastStepTicks = SDL_GetTicks();
}

void cmdSps(LabApp& lab, const Json& r) {
    lab.stepsPerSecond = stepsPerSecondOf(numberMember(r, "value", 4));
}

void cmdStop(LabApp& lab, const Json&) {
    lab.unloadScript();
}

void cmdTrace(LabApp& lab, const Json& r) {
    const std::string mode = stringMember(r, "mode", "selected");
    // Only "off" and "all" are taken as they are. Other texts, and a missing mode, fall back to
    // "selected".
    lab.traceMode = mode == "off" || mode == "all" ? mode : "selected";
    lab.updateTraceSwitch();
}

void cmdStepEach(LabApp& lab, const Json& r) {
    lab.stepEach = flagMember(r, "on");
}

void cmdStepNext(LabApp& lab, const Json&) {
    lab.stepNext = true;
}

// Shared by "continue", "stepOver" and "stepOut": it withdraws a pending single step and sets the
// depth back to -1, its starting value.
void cmdStepOn(LabApp& lab, const Json&) {
    lab.stepNext = false;
    lab.stepDepth = -1;
}

void cmdBreakpoint(LabApp& lab, const Json& r) {
    // The key has the form file:line, such as "a.cpp:42", and the texts that the breakpoints
    // command receives must have the same form to name the same place. The line passes through an
    // int because a double would be written with decimals and match no key.
    const std::string key = stringMember(r, "file") + ":" + std::to_string(saturateInt(numberMember(r, "line", 0)));
    if (flagMember(r, "on"))
        lab.breakpoints.insert(key);
    else
        lab.breakpoints.erase(key);
    lab.updateTraceSwitch();
}

void cmdBreakpoints(LabApp& lab, const Json& r) {
    // The received list replaces the old set instead of adding to it, so a request whose "list"
    // isn't an array clears the breakpoints.
    lab.breakpoints.clear();
    const Json& list = r["list"];
    if (list.kind == 4)
        for (const Json& item : list.items)
            lab.breakpoints.insert(item.kind == 3 ? item.text : "");
    lab.updateTraceSwitch();
}

// The "file" of each entry is what readerRun expects back. Several readers may name the same file,
// so the entry's own name tells them apart.
void cmdReaders(LabApp& lab, const Json&) {
    std::string list;
    for (const ConfigReader& reader : configReaders()) {
        std::string body;
        addString(body, "file", reader.file);
        addString(body, "name", reader.name);
        list += (list.empty() ? "" : ",") + jsonObject(body);
    }
    lab.sendLine("{\"t\":\"readers\",\"list\":[" + list + "]}");
}

// The text of what a thrown object says, for an answer in place of the result it stopped.
std::string failure(std::exception_ptr thrown) {
    try {
        // An exception pointer can't be inspected directly, so it is thrown again and caught by
        // type. The message is copied into the returned string before the exception object can go
        // away.
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

// Runs the readers registered for one file and gathers a summary from each. A file that no reader
// names is answered with an empty result list.
void cmdReaderRun(LabApp& lab, const Json& r) {
    const std::string file = stringMember(r, "file");
    const bool tracing = LabTrace::enabled;
    LabTrace::enabled = lab.connected();
    std::string results;
    for (const ConfigReader& reader : configReaders()) {
        if (reader.file != file)
            continue;
        std::string summary;
        {
            // The inner block ends this object's life with the one reader's call, before the
            // answer for it is put together.
            LabTrace::Who who("reader", 0);
            // A failure is turned into that reader's summary, so the remaining readers still run
            // and the trace switch below is still put back.
            try {
                summary = reader.read ? reader.read(lab.resources) : "";
            } catch (...) {
                summary = "The reader failed: " + failure(std::current_exception());
                lab.logLine(reader.name + ": " + summary);
            }
        }
        std::string body;
        addString(body, "name", reader.name);
        addString(body, "summary", summary);
        results += (results.empty() ? "" : ",") + jsonObject(body);
    }
    LabTrace::enabled = tracing;
    lab.updateTraceSwitch();
    lab.sendLine("{\"t\":\"readerRan\",\"file\":" + jsonString(file) + ",\"results\":[" + results + "]}");
}

void cmdConsole(LabApp& lab, const Json& r) {
    const std::string line = stringMember(r, "line");
    std::vector<std::string> words;
    std::istringstream in(line);
    // Words are split at white space alone and quotes don't group: give "big cat" becomes three
    // words, with the quote marks kept in them.
    for (std::string word; in >> word;)
        words.push_back(word);
    std::string text;
    // A blank line doesn't reach the console but is still answered, with an empty text, so a
    // caller waiting on its request name isn't left without a reply.
    if (!words.empty()) {
        if (!lab.console) {
            text = "The game's console isn't in this engine.";
        } else {
            try {
                text = lab.console(words);
            } catch (...) {
                text = "The console failed: " + failure(std::current_exception());
                lab.logLine(text);
            }
        }
    }
    std::string body;
    addString(body, "t", "console");
    addString(body, "request", stringMember(r, "request"));
    addString(body, "line", line);
    addString(body, "text", text);
    lab.sendLine(jsonObject(body));
}

void cmdQuit(LabApp& lab, const Json&) {
    lab.quit = true;
}

void cmdViews(LabApp& lab, const Json& r) {
    // One handler serves many words of the table, so the word itself is passed on for viewCommand
    // to tell them apart.
    viewCommand(lab, stringMember(r, "cmd"), r);
}

// Every command word in dispatch order; the words whose commands this build lacks do nothing yet.
const std::vector<std::pair<const char*, Command>>& commandTable() {
    // Built once, on the first call. A new command needs a row here, and if it changes how the zoo
    // is set up, its word also belongs in isSetupWord; otherwise a rebuild would leave it out.
    static const std::vector<std::pair<const char*, Command>> table = {
        {"frame", cmdFrame},
        {"viewport", cmdViewport},
        {"build", cmdBuild},
        {"step", cmdStep},
        {"auto", cmdAuto},
        {"sps", cmdSps},
        {"stop", cmdStop},
        {"view", cmdViews},
        {"turn", cmdViews},
        {"artZoom", cmdViews},
        {"artFrame", cmdViews},
        {"play", cmdPlay},
        {"pan", cmdViews},
        {"zoom", cmdViews},
        {"rotate", cmdViews},
        {"focus", cmdViews},
        {"focusLab", cmdViews},
        {"pick", cmdViews},
        {"scripts", cmdScripts},
        {"files", labdata::cmdFiles},
        {"file", labdata::cmdFile},
        {"reloadKb", cmdReloadKb},
        {"maps", labdata::cmdMaps},
        {"load", cmdLoad},
        {"mapEdit", LabSelectionCommands::mapEdit},
        {"catalog", labdata::cmdCatalog},
        {"icon", labdata::cmdIcon},
        {"fileView", labdata::cmdFileView},
        {"filesGrep", labdata::cmdFilesGrep},
        {"formula", labdata::cmdFormula},
        {"texts", labdata::cmdTexts},
        {"mouseWorld", cmdViews},
        {"rebuildGet", cmdRebuildGet},
        {"rebuildRun", cmdRebuildRun},
        {"aiKeys", labdata::cmdAiKeys},
        {"watch", LabSelectionCommands::watch},
        {"filesIndex", labdata::cmdFilesIndex},
        {"readers", cmdReaders},
        {"readerRun", cmdReaderRun},
        {"engineScripts", cmdEngineScripts},
        {"scriptRun", cmdScriptRun},
        {"scriptOn", cmdScriptOn},
        {"outline", LabSelectionCommands::outline},
        {"tool", LabSelectionCommands::tool},
        {"act", LabSelectionCommands::act},
        {"pin", LabSelectionCommands::pin},
        {"speciesValues", labdata::cmdSpeciesValues},
        {"speciesCheck", labdata::cmdSpeciesCheck},
        {"trace", cmdTrace},
        {"stepEach", cmdStepEach},
        {"stepNext", cmdStepNext},
        {"stepOver", cmdStepOn},
        {"stepOut", cmdStepOn},
        {"continue", cmdStepOn},
        {"breakpoint", cmdBreakpoint},
        {"breakpoints", cmdBreakpoints},
        {"lineMode", LabSelectionCommands::lineMode},
        {"walkway", LabSelectionCommands::walkway},
        {"mouse", cmdViews},
        {"mouseTile", cmdViews},
        {"select", LabSelectionCommands::select},
        {"focusSel", cmdViews},
        {"set", LabSelectionCommands::set},
        {"remove", LabSelectionCommands::remove},
        {"undo", LabSelectionCommands::undo},
        {"confirm", LabSelectionCommands::confirm},
        {"economy", labdata::cmdEconomy},
        {"speed", cmdSpeed},
        {"advance", cmdAdvance},
        {"overlay", cmdViews},
        {"modReason", labdata::cmdModReason},
        {"console", cmdConsole},
        {"saveMap", labdata::cmdSaveMap},
        {"quit", cmdQuit},
    };
    return table;
}

} // namespace

void LabApp::dispatch(const Json& request) {
    const std::string word = stringMember(request, "cmd");
    // Recording comes before the command runs, so a request is kept whether or not its handler
    // succeeds. A "load" starts the zoo over and makes the earlier steps pointless: the list is
    // emptied and the load becomes its first entry.
    if (isSetupWord(word)) {
        if (word == "load")
            rebuildCommands.clear();
        // Once the list is full, further set-up requests still run but are no longer recorded, so
        // a rebuild repeats only the first 4000.
        if (rebuildCommands.size() < kMaxRebuildCommands)
            rebuildCommands.push_back(request);
    }
    // The lookup map is made from the table on the first request and then reused. emplace keeps an
    // existing key, so if a word stood in the table twice, its first row would count.
    static const std::unordered_map<std::string, Command> byWord = [] {
        std::unordered_map<std::string, Command> m;
        for (const auto& [name, command] : commandTable())
            m.emplace(name, command);
        return m;
    }();
    auto it = byWord.find(word);
    // An unknown or missing word is passed over without an answer.
    if (it != byWord.end())
        it->second(*this, request);
}

// Runs the zoo within this call and returns when the time has passed or stopSkip has ended it
// early. The World is unpaused for the duration, even when the zoo isn't playing.
void LabApp::skipAhead(double seconds) {
    world->paused = false;
    collectSteps = true;
    // Whole slices of 0.1 s counted in integers, then the rest: any length ends, and adds up exactly.
    const double slice = 0.1;
    // The small addition makes up for rounding: 0.3 / 0.1 comes out just below 3 and would be
    // floored to 2 slices. For 2.55 seconds this gives 25 slices and a rest of 0.05.
    long long whole = static_cast<long long>(std::floor(seconds / slice + 1e-9));
    double rest = seconds - whole * slice;
    for (long long i = 0; i < whole && !stopSkip; ++i)
        advanceWorld(static_cast<float>(slice));
    // The threshold drops a rest that is only rounding error, which can even be slightly negative,
    // so no empty slice is run.
    if (rest > 0.0001 && !stopSkip)
        advanceWorld(static_cast<float>(rest));
    // The stop request applies to this skip alone; left set, it would end the next one before its
    // first slice.
    stopSkip = false;
    // The pause follows the play switch, not a value saved at the start, so a change of the switch
    // during the skip is respected.
    world->paused = !playing;
    collectSteps = false;
    // The held trace steps go out in the order they were collected and ahead of "skipDone", so the
    // app has received them when it learns that the skip is over.
    for (const std::string& line : collectedSteps)
        sendLine(line);
    collectedSteps.clear();
    if (droppedSteps) {
        sendLine("{\"t\":\"stepsDropped\",\"n\":" + std::to_string(droppedSteps) + "}");
        droppedSteps = 0;
    }
    if (watchRowsChanged)
        sendWatch();
    char clockText[64];
    // This is the time actually reached, which after an early stop is less than what was asked
    // for.
    std::snprintf(clockText, sizeof clockText, "%f", clock);
    sendLine(std::string("{\"t\":\"skipDone\",\"clock\":") + clockText + "}");
}

} // namespace kx1
