// The script's trace observers: "trace" counts the simulation's decision steps by kind, "tally" lists the
// counts, "follow" logs every step of one unit and "rating" logs the exhibit rating's steps while it re-rates
// every exhibit.

#include "checks/timing/LiveSceneCommands.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx1 {

namespace {

// A step the observers look at: not a scope's opening, and with a description.
bool observed(const LabTrace::Step& step) {
    return !step.enter && step.description && step.description[0];
}

// Joins address and description with a space; a null address counts as empty, so the text then
// starts with the space. Callers test observed() first, because a null description cannot be
// appended to a string.
std::string head(const LabTrace::Step& step) {
    return std::string(step.address ? step.address : "") + " " + step.description;
}

} // namespace

// One instance built on the first call and shared by the commands, which set it up, and the step
// observers, which read it.
LiveSceneTrace& liveSceneTrace() {
    static LiveSceneTrace trace;
    return trace;
}

// Writes each field as " key=value". With changes set, a number whose earlier value is known (not
// NaN) shows both, so from 3 and value 5 give " key=3->5". Each piece is cut at 95 characters,
// which bounds long text fields.
std::string liveSceneFields(const LabTrace::Step& step, bool changes) {
    std::string out;
    for (const LabTrace::Field& f : step.fields) {
        char piece[96];
        const char* key = f.key ? f.key : "";
        if (f.isText)
            std::snprintf(piece, sizeof piece, " %s=%s", key, f.text.c_str());
        else if (changes && !std::isnan(f.from))
            std::snprintf(piece, sizeof piece, " %s=%g->%g", key, f.from, f.value);
        else
            std::snprintf(piece, sizeof piece, " %s=%g", key, f.value);
        out += piece;
    }
    return out;
}

// Steps with the same address and description share one count, which starts from zero the first
// time the pair is seen.
void liveSceneTallyStep(const LabTrace::Step& step) {
    LiveSceneTrace& t = liveSceneTrace();
    if (t.tally && observed(step))
        ++(*t.tally)[head(step)];
}

void liveSceneFollowStep(const LabTrace::Step& step) {
    if (!observed(step))
        return;
    const LiveSceneTrace& t = liveSceneTrace();
    // Name and id must both match. A null name is turned away before the comparison, which could
    // not take it.
    const LabTrace::WhoEntry who = LabTrace::currentWho();
    if (!who.name || t.followName != who.name || who.id != t.followId)
        return;
    // An empty followAddress lets steps from every address through.
    if (!t.followAddress.empty() && t.followAddress != (step.address ? step.address : ""))
        return;
    liveSceneSay("[Follow] %s", (head(step) + ":" + liveSceneFields(step, true)).c_str());
}

void liveSceneRatingStep(const LabTrace::Step& step) {
    if (!observed(step) || std::string(step.description).find("rating") == std::string::npos)
        return;
    liveSceneSay("[LiveScene] %s", (head(step) + ":" + liveSceneFields(step, false)).c_str());
}

// Highest count first, and equal counts by key in reverse alphabetical order: a=2, b=2, c=5 come
// out as c, b, a.
std::vector<std::pair<int64_t, std::string>> liveSceneTallyOrder(const std::map<std::string, int64_t>& tally) {
    std::vector<std::pair<int64_t, std::string>> out;
    for (const auto& [key, count] : tally)
        out.emplace_back(count, key);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    return out;
}

// "trace" and "follow" both replace LabTrace::onStep, so only one of them listens at a time.
// Returns false for a word it does not know.
bool liveSceneTraceCommand(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run) {
    LiveSceneTrace& t = liveSceneTrace();
    if (word == "trace") {
        if (!t.tally)
            t.tally = new std::map<std::string, int64_t>; // lives to the end of the process
        t.tally->clear();
        LabTrace::enabled = true;
        LabTrace::onStep = liveSceneTallyStep;
    } else if (word == "follow") {
        t.followName = args.word();
        t.followId = args.integer(t.followId);
        t.followAddress = args.word();
        LabTrace::enabled = true;
        LabTrace::onStep = liveSceneFollowStep;
    } else if (word == "tally") {
        if (t.tally)
            for (const auto& [count, key] : liveSceneTallyOrder(*t.tally))
                liveSceneSay("[LiveScene] step %6lld  %s", static_cast<long long>(count), key.c_str());
    } else if (word == "rating") {
        // A copy, since onStep is overwritten just below and "rating" must hand back whichever
        // observer was listening.
        const std::function<void(const LabTrace::Step&)> kept = LabTrace::onStep;
        const bool wasOn = LabTrace::enabled;
        LabTrace::enabled = true;
        LabTrace::onStep = liveSceneRatingStep;
        // Puts the observer and the switch back when the branch is left, even by an exception. It
        // refers to kept, which is declared earlier and so outlives it.
        struct Restore {
            const std::function<void(const LabTrace::Step&)>& kept;
            bool wasOn;
            ~Restore() {
                LabTrace::onStep = kept;
                LabTrace::enabled = wasOn;
            }
        } restore{kept, wasOn};
        World& w = run.world;
        w.animals.markDirty(-1);
        // The score is worked out before the line is logged, so an exhibit's rating steps appear
        // above its own summary line.
        for (const Fences::Exhibit& e : w.fences.exhibits)
            liveSceneSay("[LiveScene] exhibit %d suitability %d", e.id, w.animals.exhibitScore(e.id));
    } else {
        return false;
    }
    return true;
}

} // namespace kx1
