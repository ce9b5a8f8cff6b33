// The trace debugger: which units' steps reach the app, the step events and their rate limit, the steps kept
// during a skip ahead, and the pause that holds the simulation inside a traced step while the app looks.

#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "lab/LabTracing.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace kx1 {

namespace labtrace {

namespace {

// Takes each step the running simulation reports and decides whether to skip, keep, send or pause
// on it. The LabTrace::onStep hook calls onTraceStep, which filters by unit and breakpoint, builds
// the message and, for a stop, enters tracePause. That function runs its own small loop and
// returns only when the pause is over, which is what holds the simulation in place. The step
// commands leave stepNext or stepDepth behind for the following steps to test. The hooks point at
// the LabApp, so they have to be removed before it goes.
constexpr int kStepsPerWindow = 300;
constexpr size_t kMaxCollectedSteps = 1500;

// Building a std::string from a null pointer is undefined, and names in the trace can be null, so
// null becomes "".
std::string text(const char* s) {
    return s ? s : "";
}

// The requests answered while a step is paused; every other one waits for the pause to end.
bool answeredWhilePaused(const std::string& word) {
    static const std::unordered_set<std::string> words = {
        "frame",   "viewport", "pan",      "zoom",       "rotate",      "select",   "focusSel",
        "overlay", "trace",    "stepEach", "breakpoint", "breakpoints", "catalog",  "icon",
        "outline", "maps",     "view",     "turn",       "artZoom",     "artFrame", "files",
        "file",    "reloadKb", "scripts",  "focus",      "focusLab",    "quit",     "speciesValues"};
    return words.count(word) != 0;
}

// The words that end a pause. "continue" sets no stepping mode, so the run goes on until a
// breakpoint or stepEach stops it.
bool isStepWord(const std::string& word) {
    return word == "stepNext" || word == "stepOver" || word == "continue" || word == "stepOut";
}

std::string dropped(int n) {
    return "{\"t\":\"stepsDropped\",\"n\":" + std::to_string(n) + "}";
}

} // namespace

// Turns separators to "/" first, then keeps the path from the last "/src/" on:
// "C:\work\src\lab\LabApp.cpp" becomes "src/lab/LabApp.cpp". Breakpoints are looked up with this
// form, so a change here must also reach the keys in lab.breakpoints.
std::string shortSourcePath(const char* path) {
    if (!path)
        return "";
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.size() > 4) {
        const size_t at = p.rfind("/src/");
        if (at != std::string::npos)
            return p.substr(at + 1);
    }
    return p;
}

// A name for display. When the unit can no longer be found, the lookups fall through to the last
// line, which gives the kind and id, such as "animal 12".
std::string whoName(LabApp& lab, LabTrace::WhoEntry who) {
    if (!who.name)
        return "the world";
    const std::string kind = who.name;
    if (kind == "reader")
        return "a game file's reader";
    World& w = *lab.world;
    if (kind == "animal")
        if (const Animals::Member* m = w.animals.member(who.id))
            return m->name;
    if (kind == "guest")
        if (const Guests::Guest* g = w.guests.guest(who.id))
            return g->name;
    if (kind == "staff")
        if (const Staff::Member* m = w.staff.member(who.id))
            return m->name;
    if (kind == "exhibit")
        if (const Fences::Exhibit* e = w.fences.exhibit(who.id))
            return e->enclosed ? e->name : "exhibit " + std::to_string(who.id);
    if (kind == "tool")
        return "you (a tool)";
    return kind + " " + std::to_string(who.id);
}

// The order of the tests matters. A reader's steps pass even in mode "off", and in mode "all"
// everything passes. In any other mode the tool, the selected thing and units tied to it pass;
// steps with no unit don't.
bool traces(LabApp& lab, LabTrace::WhoEntry who) {
    const std::string name = text(who.name);
    if (who.name && name == "reader")
        return true;
    if (lab.traceMode == "off")
        return false;
    if (lab.traceMode == "all")
        return true;
    if (!who.name)
        return false;
    if (name == "tool")
        return true;
    if (name == lab.selection.kind && who.id == lab.selection.id)
        return true;
    World& w = *lab.world;
    if (name == "animal") {
        // With an exhibit selected, an animal is judged only by whether it lives there, so a lab
        // animal elsewhere is left out. The lab list decides when something else is selected.
        if (lab.selection.kind == "exhibit")
            if (const Animals::Member* m = w.animals.member(who.id))
                return m->exhibit == lab.selection.id;
        return std::find(lab.labAnimals.begin(), lab.labAnimals.end(), who.id) != lab.labAnimals.end();
    }
    // The other direction: with an animal selected, the steps of the exhibit it lives in are shown
    // too.
    if (name == "exhibit" && lab.selection.kind == "animal")
        if (const Animals::Member* m = w.animals.member(lab.selection.id))
            return m->exhibit == who.id;
    return false;
}

std::string stepMessage(LabApp& lab, const LabTrace::Step& step, const std::string& file, LabTrace::WhoEntry who,
                        int depth, bool paused, bool breakpoint) {
    // Numbers are given when a message is built, not when it is sent. Steps over the rate limit
    // use none, but kept steps that are later discarded leave a gap.
    ++lab.tracing.stepSerial;
    std::string vals;
    for (const LabTrace::Field& f : step.fields) {
        std::string v;
        addString(v, "n", text(f.key));
        if (f.isText) {
            addString(v, "s", f.text);
        } else {
            // JSON can't write NaN or infinity, so a number that isn't finite is left out and the
            // reader finds the member missing.
            if (std::isfinite(f.value))
                addNumber(v, "v", f.value);
            if (std::isfinite(f.from))
                addNumber(v, "f", f.from);
        }
        vals += (vals.empty() ? "" : ",") + jsonObject(v);
    }
    std::string stack;
    for (const LabTrace::Frame& frame : LabTrace::frames()) {
        std::string s;
        addString(s, "fn", text(frame.function));
        addString(s, "zoo", text(frame.address));
        addString(s, "what", text(frame.description));
        addString(s, "file", shortSourcePath(frame.file));
        addMember(s, "line", std::to_string(frame.line));
        stack += (stack.empty() ? "" : ",") + jsonObject(s);
    }
    std::string body;
    addString(body, "t", "step");
    addMember(body, "n", std::to_string(lab.tracing.stepSerial));
    addNumber(body, "time", lab.clock);
    addString(body, "file", file);
    addMember(body, "line", std::to_string(step.line));
    addString(body, "fn", text(step.function));
    addString(body, "zoo", text(step.address));
    addString(body, "what", text(step.description));
    addBool(body, "enter", step.enter);
    addString(body, "who", text(who.name));
    addMember(body, "whoId", std::to_string(who.id));
    addString(body, "whoName", whoName(lab, who));
    addMember(body, "depth", std::to_string(depth));
    addBool(body, "paused", paused);
    addBool(body, "breakpoint", breakpoint);
    addMember(body, "vals", "[" + vals + "]");
    addMember(body, "stack", "[" + stack + "]");
    return jsonObject(body);
}

void onTraceStep(LabApp& lab, const LabTrace::Step& step) {
    LabTracing& t = lab.tracing;
    // Requests answered during a pause may report steps themselves. Ignoring those keeps a second
    // pause from starting inside the first.
    if (lab.traceHalted || !lab.connected())
        return;
    const std::string file = shortSourcePath(step.file);
    const std::string at = file + ":" + std::to_string(step.line);
    // A breakpoint on line L stops the steps reported on lines L to L + 4.
    bool bp = false;
    if (!lab.breakpoints.empty())
        for (int i = step.line; i >= std::max(step.line - 4, 1) && !bp; --i)
            bp = lab.breakpoints.count(file + ":" + std::to_string(i)) != 0;
    const LabTrace::WhoEntry who = LabTrace::currentWho();
    const bool traced = traces(lab, who);
    if (!traced && !bp)
        return;
    const int depth = static_cast<int>(LabTrace::frames().size());
    // A breakpoint stops any unit, but stepping stops only traced ones. stepDepth is -1 when
    // unused; with 3, calls at depth 4 and deeper run on and the next traced step at depth 3 or
    // less pauses.
    const bool pause =
        bp || (traced && (lab.stepEach || lab.stepNext || (lab.stepDepth >= 0 && depth <= lab.stepDepth)));

    const uint32_t now = SDL_GetTicks();
    // The unsigned difference stays right when the tick counter wraps. There is no timer here: the
    // count of dropped steps goes out with the first step that gets this far after the second is
    // up.
    if (static_cast<uint32_t>(now - t.secondStart) >= 1000) {
        if (lab.droppedSteps != 0)
            lab.sendLine(dropped(lab.droppedSteps));
        t.secondStart = now;
        t.sentThisSecond = 0;
        lab.droppedSteps = 0;
    }
    // A step that pauses skips both the collecting and the limit, so the app receives each stop it
    // has to show.
    if (!pause) {
        if (lab.collectSteps) {
            lab.collectedSteps.push_back(stepMessage(lab, step, file, who, depth, false, false));
            // Keeps the newest 1500 steps by discarding from the front, and counts each one lost.
            if (lab.collectedSteps.size() > kMaxCollectedSteps) {
                lab.collectedSteps.pop_front();
                ++lab.droppedSteps;
            }
            return;
        }
        // The counter goes up before the test, so 300 steps pass in a window and the 301st is the
        // first one dropped.
        if (++t.sentThisSecond > kStepsPerWindow) {
            ++lab.droppedSteps;
            return;
        }
    }
    lab.sendLine(stepMessage(lab, step, file, who, depth, pause, bp));
    if (pause) {
        // Set before the pause starts, because the state messages sent from its loop read both
        // through traceJson.
        t.pausedWho = who;
        t.pausedAt = at;
        tracePause(lab, depth);
    }
}

void tracePause(LabApp& lab, int depth) {
    LabTracing& t = lab.tracing;
    lab.traceHalted = true;
    // Each stepping command is good for one stop. Clearing both here means that only the word that
    // ends this pause decides where the next one comes.
    lab.stepNext = false;
    lab.stepDepth = -1;
    lab.frameWanted = true;
    uint32_t lastState = 0, lastFrame = 0;
    std::string action;
    // The pause belongs to the app that saw it: it ends when that app leaves, also when another has come
    // in meanwhile.
    const int app = lab.host ? lab.host->servedApps.load() : -1;
    while (!lab.quit && lab.connected() && lab.host->servedApps == app) {
        SDL_Event e;
        // The main loop is stuck below this call, so the window's events are taken here. Only a
        // quit is acted on; other events are discarded.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                lab.quit = true;
        // The whole batch is read even after a step word, so requests behind it aren't lost, and
        // of several step words the last one counts.
        for (const Json& request : lab.host->takeInbox()) {
            const Json& cmd = request["cmd"];
            const std::string word = cmd.kind == 3 ? cmd.text : "";
            if (isStepWord(word)) {
                action = word;
            } else if (answeredWhilePaused(word)) {
                lab.dispatch(request);
            } else if (word == "mouse") {
                const std::string ev = request["ev"].str("");
                // Mouse moves and leaves are out of date by the time the run goes on, so they are
                // dropped; other mouse events wait in order with the held requests.
                if (ev != "move" && ev != "leave")
                    lab.heldRequests.push_back(request);
            } else {
                lab.heldRequests.push_back(request);
            }
        }
        const uint32_t now = SDL_GetTicks();
        if (static_cast<uint32_t>(now - lastState) >= 150) {
            lastState = now;
            sendState(lab);
        }
        // At most one frame per 16 ms, and only when something asked for it. The short sleep
        // otherwise keeps the loop from using a full processor core.
        if (lab.frameWanted && lab.viewportWidth > 0 && static_cast<uint32_t>(now - lastFrame) >= 16) {
            lab.frameWanted = false;
            lastFrame = now;
            sendFrame(lab);
        } else {
            SDL_Delay(4);
        }
        if (!action.empty()) {
            // Paused at depth 3, "stepOver" sets 3 and "stepOut" sets 2. At depth 0 "stepOut" is
            // held at 0, since -1 would switch the stop off.
            if (action == "stepNext")
                lab.stepNext = true;
            else if (action == "stepOver")
                lab.stepDepth = depth;
            else if (action == "stepOut")
                lab.stepDepth = std::max(depth - 1, 0);
            break;
        }
    }
    // Reached from each way out of the loop, also on quit or when the app has left, so no pause
    // stays recorded. Clearing traceHalted lets onTraceStep take steps again.
    t.pausedWho = {nullptr, -1};
    t.pausedAt.clear();
    lab.traceHalted = false;
    lab.sendLine("{\"t\":\"resumed\"}");
}

std::string traceJson(LabApp& lab) {
    const LabTracing& t = lab.tracing;
    std::string body;
    addString(body, "mode", lab.traceMode);
    addBool(body, "stepEach", lab.stepEach);
    addBool(body, "paused", lab.traceHalted);
    addString(body, "at", t.pausedAt);
    addString(body, "who", text(t.pausedWho.name));
    addNumber(body, "whoId", t.pausedWho.id);
    return jsonObject(body);
}

// The hooks are global, so installing them for another LabApp replaces the first one's. They hold
// a bare pointer to the lab, which must stay alive until removeHooks has run. LabTrace::enabled
// isn't changed here, though removeHooks clears it.
void installHooks(LabApp& lab) {
    LabApp* app = &lab;
    LabTrace::onStep = [app](const LabTrace::Step& step) { onTraceStep(*app, step); };
    Pathfinder::searchFilter = [app] { return wantsSearch(*app); };
    Pathfinder::searchCallback = [app](const Pathfinder::Search& search) { keepSearch(*app, search); };
}

void removeHooks() {
    LabTrace::enabled = false;
    LabTrace::onStep = nullptr;
    Pathfinder::searchFilter = nullptr;
    Pathfinder::searchCallback = nullptr;
}

} // namespace labtrace

} // namespace kx1
