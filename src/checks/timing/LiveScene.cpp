// The runner: the script's lines, their reports and result, and the commands that pass time or hand work to
// the caller ("run", "frames", "capture", "centre", "date", "save", "ui").

#include "checks/timing/LiveScene.h"

#include "checks/CheckKit.h"
#include "checks/timing/LiveSceneCommands.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kx1 {

// Plays a text script against a loaded world and reports each command as ok or FAILED. A line is
// cut at its comment, split into words by LiveSceneArgs, and offered to four groups of commands in
// turn until one knows its first word. The commands share a LiveSceneRun, which carries the world,
// the zoo and the caller's callables, and whose ok flag holds the verdict on the current line. A
// failed line is counted and the script goes on.
std::function<bool(const std::string&)> liveSceneUiHook;

void liveSceneSay(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy, taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    // The text goes in as an argument, so a percent sign from a script line is not read as a
    // format again.
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
}

int liveSceneMonth(const ZooSim& sim) {
    return sim.months.empty() ? 1 : sim.months.back().month + 1;
}

int liveSceneDay(const ZooSim& sim) {
    // The day is counted from 0 with a fraction, so 0.5 is still day 1.
    return static_cast<int>(sim.dayOfMonth) + 1;
}

// Adds up tenths as floats until the limit is reached, so 0.25 seconds takes 3 steps and zero or
// less takes none.
int64_t liveSceneSteps(double seconds) {
    const float limit = static_cast<float>(seconds);
    float counter = 0;
    int64_t steps = 0;
    while (limit > counter && counter < 1000.0f) {
        counter += 0.1f;
        ++steps;
    }
    if (limit > counter) { // past the float's useful range: whole tenths, counted exactly
        // The small subtraction keeps a whole number of tenths from being rounded up by one: 5
        // seconds left over give 50 steps, not 51.
        const double more = std::ceil((static_cast<double>(limit) - counter) * 10.0 - 1e-9);
        // Capped, because converting a double too large for int64_t is undefined.
        steps += more < 1e15 ? static_cast<int64_t>(more) : static_cast<int64_t>(1e15);
    }
    return steps;
}

void liveSceneRunSeconds(const std::function<void(float)>& step, double seconds) {
    if (!step)
        return;
    for (int64_t i = 0, n = liveSceneSteps(seconds); i < n; ++i)
        step(0.1f);
}

LiveSceneArgs::LiveSceneArgs(std::string line) : line_(std::move(line)) {}

std::string LiveSceneArgs::cutComment(const std::string& line) {
    const size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

// After a malformed number each further read finds nothing, so later integer and number calls
// answer their defaults.
bool LiveSceneArgs::next(std::string& out) {
    out.clear();
    if (failed_)
        return false;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (at_ < line_.size() && blank(line_[at_]))
        ++at_;
    const size_t start = at_;
    while (at_ < line_.size() && !blank(line_[at_]))
        ++at_;
    out = line_.substr(start, at_ - start);
    return !out.empty();
}

std::string LiveSceneArgs::word() {
    std::string w;
    next(w);
    return w;
}

// A missing word gives the default, while a malformed one such as "12x" gives 0 and marks the
// arguments as failed. The range test is needed where long is wider than int.
int LiveSceneArgs::integer(int def) {
    std::string w;
    if (!next(w))
        return def;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    if (end == w.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        failed_ = true;
        return 0;
    }
    return static_cast<int>(v);
}

double LiveSceneArgs::number(double def) {
    std::string w;
    if (!next(w))
        return def;
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    // strtod also accepts "inf" and "nan" and overflows to infinity; isfinite turns all of these
    // down.
    if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) {
        failed_ = true;
        return 0;
    }
    return v;
}

std::string LiveSceneArgs::rest() const {
    // Starts right after the last word read, so the separating blank is kept: for "ui open" the
    // rest is " open".
    return at_ < line_.size() ? line_.substr(at_) : std::string();
}

namespace {

// "frames" name count seconds: count pictures name-000, name-001, ... with the seconds passing after each.
void frames(LiveSceneArgs& args, LiveSceneRun& run) {
    const std::string name = fileSafeName(args.word());
    const int count = args.integer();
    const double seconds = args.number(1);
    if (count > 0 && !run.capture) {
        run.ok = false;
        return;
    }
    for (int i = 0; i < count; ++i) {
        char shot[160];
        std::snprintf(shot, sizeof shot, "%s-%03d", name.c_str(), i);
        // The picture comes before the wait: three frames of 2 seconds show the scene at 0, 2 and
        // 4 seconds, and the command ends at 6.
        run.capture(shot);
        liveSceneRunSeconds(run.step, seconds);
    }
}

// "date" month day: game days pass on the calendar alone until it stands at that date, at most 400.
void date(LiveSceneArgs& args, LiveSceneRun& run) {
    const int month = args.integer(1);
    const int day = args.integer(1);
    // A date already reached passes no time, and one that never comes up ends after 400 updates as
    // a failure.
    for (int i = 0; i < 400 && (liveSceneMonth(run.sim) != month || liveSceneDay(run.sim) != day); ++i)
        run.sim.update(12);
    run.ok = liveSceneMonth(run.sim) == month && liveSceneDay(run.sim) == day;
}

// The return value says only whether the word is known; success goes into run.ok. An unknown word
// reads no arguments, so the next group finds them untouched.
bool runnerCommand(const std::string& word, LiveSceneArgs& args, LiveSceneRun& run) {
    if (word == "run") {
        liveSceneRunSeconds(run.step, args.number());
        run.ok = static_cast<bool>(run.step);
    } else if (word == "frames") {
        frames(args, run);
    } else if (word == "capture") {
        const std::string name = fileSafeName(args.word());
        if (run.capture)
            run.capture(name.c_str());
        else
            run.ok = false;
    } else if (word == "centre") {
        // Two statements, because the order in which call arguments are evaluated is not fixed and
        // x must be read first.
        const double x = liveScenePoint(args.number());
        const double y = liveScenePoint(args.number());
        run.world.centerOn(static_cast<float>(x), static_cast<float>(y));
    } else if (word == "date") {
        date(args, run);
    } else if (word == "save") {
        const std::string name = args.word();
        // A script names a file of the output folder; without a name there is nothing to save to.
        run.ok = !name.empty() && run.save && run.save(fileSafeName(name));
    } else if (word == "ui") {
        const std::string text = args.rest();
        run.ok = liveSceneUiHook && liveSceneUiHook(text);
    } else {
        return false;
    }
    return true;
}

} // namespace

int runLiveScene(World& world, ZooSim& sim, const std::string& scriptPath,
                 const std::function<void(const char*)>& capture, const std::function<bool(const std::string&)>& save,
                 const std::function<void(float)>& step, const std::string& outDir) {
    std::ifstream in(scriptPath);
    if (scriptPath.empty() || !in) {
        liveSceneSay("[LiveScene] no script %s", scriptPath.c_str());
        return 1;
    }
    LiveSceneRun run{world, sim, capture, save, step, outDir};
    // Half a second, five steps, passes before the first command.
    liveSceneRunSeconds(step, 0.5);

    int lineNumber = 0, failed = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Blank and comment lines count too, so the reported number matches the script file.
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const std::string line = LiveSceneArgs::cutComment(raw);
        LiveSceneArgs args(line);
        const std::string word = args.word();
        if (word.empty())
            continue;
        // Reset for each line, as many commands only ever clear it.
        run.ok = true;
        const bool known = runnerCommand(word, args, run) || liveSceneEdit(word, args, run) ||
                           liveSceneReport(word, args, run) || liveSceneTraceCommand(word, args, run);
        if (!known)
            run.ok = false;
        liveSceneSay("[LiveScene] line %d: %s - %s", lineNumber, line.c_str(), run.ok ? "ok" : "FAILED");
        if (!run.ok)
            ++failed;
    }
    liveSceneSay("[LiveScene] done, %d failed", failed);
    return failed > 0 ? 1 : 0;
}

} // namespace kx1
