// Lab scripts from source to run: the build with the system's compiler on a worker thread, the numbered
// libraries, loading one and stepping its script with its crashes caught, and new scripts from a template.

#include "foundation/LabTrace.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "platform/CrashGuard.h"
#include "platform/Process.h"
#include "platform/SharedLibrary.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <system_error>

// Compiles a Lab script into a shared library, loads it and runs it step by step. buildScript
// starts runBuild on buildThread, which leaves its lines in buildOutput under buildOutputLock and
// sets buildState to 2 or 3 as its last act. finishBuild joins that thread, reports to the host
// and, on success, calls loadScript, which runs lab_start; autoStep then paces stepScript until
// the script stops or crashes. Both entries run through guardedCall, so a crash comes back as a
// code.
extern char** environ;

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// How long one compile may take before it is ended and reported as failed.
constexpr int kCompileTimeoutMs = 180000;

// What the worker thread needs, owned by the job itself so that later changes to the script list
// can't reach it. Only lab is borrowed, and it must outlive the thread.
struct BuildJob {
    LabApp* lab;
    std::vector<std::string> command;
    std::string sourceName; // the script's file name, which a compiler may echo on a line of its own
};

// Runs on buildThread. It takes the job by value and touches the shared buffer only under its
// lock; finishBuild does the rest on the caller's side.
void runBuild(BuildJob job) {
    const auto start = std::chrono::steady_clock::now();
    // The child gets the Lab's environment as its own; nothing of this process's environment is changed.
    platform::ProcessResult result = platform::runProcess(job.command, {}, "", kCompileTimeoutMs);
    if (!result.started) {
        job.lab->logLine("Build: couldn't start the compiler");
        job.lab->buildState = 3;
        return;
    }
    std::vector<std::string> kept;
    // All of the standard output comes before the error output, so the order in which the compiler
    // mixed the two is not kept.
    for (const std::string* stream : {&result.out, &result.err}) {
        size_t begin = 0;
        while (begin < stream->size()) {
            size_t end = stream->find('\n', begin);
            if (end == std::string::npos)
                end = stream->size();
            std::string line = stream->substr(begin, end - begin);
            // For a last line without a newline, end is the stream's size, so begin passes it and
            // the loop ends.
            begin = end + 1;
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            if (line.empty() || line == job.sourceName)
                continue;
            job.lab->logLine("  " + line);
            kept.push_back(line);
        }
    }
    if (result.timedOut)
        job.lab->logLine("Build: the compiler took too long and was ended");
    {
        std::lock_guard<std::mutex> lock(job.lab->buildOutputLock);
        job.lab->buildOutput.insert(job.lab->buildOutput.end(), kept.begin(), kept.end());
    }
    // An exit code of 0 isn't enough: a run that was ended for time counts as failed too.
    const bool ok = result.exitCode == 0 && !result.timedOut;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    job.lab->logLine(std::string("Build: ") + (ok ? "done" : "FAILED") + " in " + buildSeconds(seconds) + " s");
    // Stored last, after the lines are in buildOutput, so whoever sees 2 or 3 finds the whole
    // output there.
    job.lab->buildState = ok ? 2 : 3;
}

struct StartCall {
    void (*entry)(Lab*);
    Lab* lab;
};

struct StepCall {
    bool (*entry)(Lab*, int);
    Lab* lab;
    int step;
    bool more;
};

// guardedCall takes a plain function and one pointer, so the entry and its argument travel
// together in a StartCall on this stack. The result is 0 when the script returned normally.
uint32_t callLabStart(void (*entry)(Lab*), Lab* lab) {
    StartCall call{entry, lab};
    return platform::guardedCall([](void* c) { static_cast<StartCall*>(c)->entry(static_cast<StartCall*>(c)->lab); },
                                 &call);
}

// The script's answer is stored only when it returned normally.
uint32_t callLabStep(bool (*entry)(Lab*, int), Lab* lab, int step, bool* more) {
    StepCall call{entry, lab, step, false};
    uint32_t code = platform::guardedCall(
        [](void* c) {
            StepCall* s = static_cast<StepCall*>(c);
            s->more = s->entry(s->lab, s->step);
        },
        &call);
    if (code == 0)
        *more = call.more;
    return code;
}

// A text for a line comment: control bytes become blanks and a closing backslash (which would join the
// next line to the comment) gets a blank after it.
std::string forComment(const std::string& text) {
    std::string out;
    for (char c : text)
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    if (!out.empty() && out.back() == '\\')
        out += ' ';
    return out;
}

// A text inside a C string literal: quotes, backslashes and control bytes escaped.
std::string forStringLiteral(const std::string& text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            char buf[8];
            // Three octal digits each time: a newline becomes \012. An octal escape takes at most
            // three digits, so a digit that follows in the text can't be drawn into it.
            std::snprintf(buf, sizeof buf, "\\%03o", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Starts a program without waiting for it. True means that it was started, not that it did its
// work. args must hold at least the program's name, and its strings must live until the spawn
// returns, since argv only points into them.
bool spawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its standard input from /dev/null, so it can't take input meant for this
    // process.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    // Reaped when it ends, however long the editor stays open.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

} // namespace

// Only ASCII letters, digits and the underscore pass, and an empty name doesn't. The name goes
// into file paths, so separators, dots and blanks must stay out.
bool isScriptStem(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// A function whose name can't be a file name is named by its address, padded to six hex digits:
// 0x1a2b gives fn_001a2b.
std::string newScriptStem(uint32_t address, const std::string& name) {
    if (isScriptStem(name))
        return name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "fn_%06x", address);
    return buf;
}

// Writes a script that compiles as it stands. name and summary are free text, so they pass through
// forComment in the comment and name passes through forStringLiteral in lab_about; unescaped, a
// newline or quote in them would break the source.
std::string newScriptText(uint32_t address, const std::string& name, const std::string& summary) {
    const char* body[] = {
        "",
        "static int animal = -1;",
        "",
        "LAB_EXPORT void lab_start(Lab *lab) {",
        "  lab->exhibit(5, 5, \"chainlnk\");",
        "  animal = lab->animal(\"zebra\", false);",
        "  lab->focusAnimal(animal);",
        "  lab->log(\"zebra %d in the lab exhibit\", animal);",
        "}",
        "",
        "LAB_EXPORT bool lab_step(Lab *lab, int step) {",
        "  lab->runEngine(1.0f); // one second of the engine (one tick of the animal's checks)",
        "  double h = lab->get(animal, \"happiness\");",
        "  lab->watch(\"happiness\", h, \"KXAnimal+0x2a8\");",
        "  lab->plot(\"happiness\", h);",
        "  return step < 120;",
        "}",
    };
    std::string text = "#include \"lab_api.h\"\n\n// zoo.exe " + hexAddress(address) + " " + forComment(name) + ": " +
                       forComment(summary) +
                       "\n// What does zoo.exe do here? Write it below and check it against the engine.\n\n"
                       "LAB_EXPORT const char *lab_about() { return \"" +
                       forStringLiteral(name) + "\"; }\n";
    for (const char* line : body)
        text += std::string(line) + "\n";
    return text;
}

// An unset or empty KX1_EDITOR means code. The setting is split into arguments, so it may carry
// options. When the editor can't be started, xdg-open gets the file without the line number.
void openInEditor(const fs::path& file, int line) {
    const char* setting = std::getenv("KX1_EDITOR");
    std::vector<std::string> editor = splitArguments(setting && *setting ? setting : "code");
    if (!editor.empty()) {
        editor.push_back("-g");
        editor.push_back(file.string() + ":" + std::to_string(line));
        if (spawnDetached(editor))
            return;
    }
    spawnDetached({"xdg-open", file.string()});
}

std::vector<BuildProblem> buildProblems(const std::vector<std::string>& lines) {
    static const std::regex pattern(R"(^.*?:(\d+):(?:(\d+):)?\s*(fatal error|error|warning):\s*(.*)$)");
    static const std::regex option(R"(^(.*?)\s*\[(-W[^\]]*)\]$)");
    std::vector<BuildProblem> out;
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_search(line, m, pattern))
            continue;
        BuildProblem p;
        p.line = saturateInt(std::strtod(m[1].str().c_str(), nullptr));
        // The column is optional in the pattern; 0 stands for none given.
        p.col = m[2].matched ? saturateInt(std::strtod(m[2].str().c_str(), nullptr)) : 0;
        p.kind = m[3].str();
        p.message = m[4].str();
        std::smatch o;
        // The match o points into the string it searched. Searching a copy keeps o[2] readable
        // after p.message has been overwritten.
        const std::string message = p.message;
        if (std::regex_search(message, o, option)) {
            p.message = o[1].str();
            p.code = o[2].str();
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Cuts the text to four characters and doesn't round: 3.456789 gives 3.45 and 12.345678 gives
// 12.3.
std::string buildSeconds(double seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", seconds);
    return std::string(buf).substr(0, 4);
}

// Deletes only files that end in an underscore, digits and .so, the form buildScript gives its
// libraries. The paths are collected first and removed afterwards, so the folder doesn't change
// while it is being listed.
void removeOldLibraries(const fs::path& root) {
    static const std::regex numbered(R"(.+_\d+\.so)");
    std::error_code ec;
    std::vector<fs::path> old;
    const fs::path folder = root / "build" / "lab";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (std::regex_match(it->path().filename().string(), numbered))
            old.push_back(it->path());
    // A listing that fails leaves the old libraries where they are; the Lab goes on.
    if (ec && ec != std::errc::no_such_file_or_directory)
        SDL_Log("[Lab] can't list %s: %s", folder.string().c_str(), ec.message().c_str());
    for (const fs::path& p : old)
        fs::remove(p, ec);
}

// Keeps the rate between 0.25 (a step every four seconds) and 120. NaN is tested first because
// clamp would let it through.
float stepsPerSecondOf(double value) {
    return std::isnan(value) ? 4.0f : static_cast<float>(std::clamp(value, 0.25, 120.0));
}

// The whole text must be a number, with blanks or tabs allowed after it: "10 " gives 10 and "500"
// is held to 120, while "10x", an empty text and null give the default of 4.
float stepsPerSecondOf(const char* text) {
    if (!text)
        return 4.0f;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || !end || *end != '\0')
        return 4.0f;
    return stepsPerSecondOf(value);
}

// Does nothing for an index outside the list or while a build is running, so there is one worker
// at a time.
void LabApp::buildScript(int index) {
    if (index < 0 || size_t(index) >= scripts.size() || buildState == 1)
        return;
    // A result that no frame has taken yet is taken first, so it is neither lost nor mixed into this build.
    if (buildState == 2 || buildState == 3)
        finishBuild();
    // Assigning a new thread to one that is still joinable would end the program, so the old one
    // is joined first.
    if (buildThread.joinable())
        buildThread.join();
    const LabScript& script = scripts[size_t(index)];
    if (!isScriptStem(script.name)) {
        logLine("Build: " + script.name + ".cpp is not a plain name (letters, digits and _ only)");
        return;
    }
    const char* setting = std::getenv("KX1_CXX");
    std::vector<std::string> command = splitArguments(setting && *setting ? setting : "g++");
    if (command.empty()) {
        logLine("Build: no compiler (KX1_CXX is blank)");
        return;
    }
    const fs::path folder = repoRoot / "build" / "lab";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        logLine("Build: couldn't make the build folder " + folder.string());
        return;
    }
    // Each build gets a number of its own in the file name, so the compiler doesn't write over the
    // library that is still loaded from the build before.
    ++buildCounter;
    libraryPath = (folder / (script.name + "_" + std::to_string(buildCounter) + ".so")).string();
    for (const char* option : {"-shared", "-fPIC", "-std=c++20", "-O2", "-fdiagnostics-color=never"})
        command.push_back(option);
    command.push_back("-I" + (repoRoot / "re" / "lab").string());
    command.push_back(script.path.string());
    command.push_back("-o");
    command.push_back(libraryPath);
    logLine("Build: " + script.name + ".cpp ...");
    // Set before the thread starts. Set afterwards, it could overwrite the 2 or 3 of a worker that
    // had already ended.
    buildState = 1;
    scriptName = script.name;
    buildThread = std::thread(runBuild, BuildJob{this, std::move(command), script.path.filename().string()});
}

// Takes the result of an ended build. It waits for the worker if that is still running, so it is
// meant to be called once buildState is 2 or 3.
void LabApp::finishBuild() {
    if (buildThread.joinable())
        buildThread.join();
    // Reads the result and resets the state in one step. The worker has been joined, so it can't
    // change the state again.
    const int old = buildState.exchange(0);
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(buildOutputLock);
        // The swap empties the shared buffer for the next build and keeps the lock short; the
        // parsing below works on the local lines.
        lines.swap(buildOutput);
    }
    if (host) {
        std::string problems;
        for (const BuildProblem& p : buildProblems(lines)) {
            std::string body;
            addNumber(body, "line", p.line);
            addNumber(body, "col", p.col);
            addString(body, "kind", p.kind);
            addString(body, "code", p.code);
            addString(body, "message", p.message);
            problems += (problems.empty() ? "" : ",") + jsonObject(body);
        }
        sendLine("{\"t\":\"build\",\"script\":" + jsonString(scriptName) + ",\"ok\":" + (old == 2 ? "true" : "false") +
                 ",\"problems\":[" + problems + "]}");
    }
    // After a failed build the script loaded earlier stays loaded and goes on running.
    if (old == 2)
        loadScript();
}

// Replaces the loaded script with the library at libraryPath. The old one is unloaded first, so
// when the new one can't be opened no script is loaded at all.
void LabApp::loadScript() {
    unloadScript();
    std::string why;
    void* library = platform::openLibrary(libraryPath, &why);
    if (!library) {
        logLine("Couldn't load " + libraryPath);
        return;
    }
    // Stored before the entries are checked, so that unloadScript can close this library when
    // lab_start is missing.
    scriptLibrary = library;
    startEntry = reinterpret_cast<void (*)(Lab*)>(platform::librarySymbol(library, "lab_start"));
    stepEntry = reinterpret_cast<bool (*)(Lab*, int)>(platform::librarySymbol(library, "lab_step"));
    if (!startEntry) {
        logLine("The script has no lab_start (LAB_EXPORT void lab_start(Lab *lab))");
        unloadScript();
        return;
    }
    // The last run's results are dropped only now, so they survive a library that couldn't be
    // loaded or has no lab_start.
    watches.clear();
    checks.clear();
    plots.clear();
    stepCount = 0;
    view("scene", "");
    logLine("Run: " + scriptName);
    const uint32_t code = callLabStart(startEntry, this);
    if (code == 0) {
        // lab_step is optional: a script without it has done all its work in lab_start and is
        // never marked as running.
        running = autoRun = stepEntry != nullptr;
        // The first automatic step comes a full interval after lab_start.
        lastStepTicks = SDL_GetTicks();
        return;
    }
    char line[64];
    std::snprintf(line, sizeof line, "lab_start crashed (exception 0x%08x)", code);
    logLine(line);
    logLine("The script may have left the lab zoo half-changed: load the zoo again before trusting it.");
    unloadScript();
}

// Runs one step. Steps count from 1, so a script that returns step < 120 gets its last call with
// step 120 and the log says 120 steps. A crash also ends the run, and the checks made until then
// are still summed up.
void LabApp::stepScript() {
    if (!running || !stepEntry)
        return;
    ++stepCount;
    bool more = false;
    const uint32_t code = callLabStep(stepEntry, this, stepCount, &more);
    if (code != 0) {
        char line[64];
        std::snprintf(line, sizeof line, "lab_step crashed at step %d (exception 0x%08x)", stepCount, code);
        logLine(line);
        logLine("The script may have left the lab zoo half-changed: load the zoo again before trusting it.");
    } else if (more) {
        return;
    }
    // The library stays loaded, but with running false neither stepScript nor autoStep calls it
    // again.
    running = autoRun = false;
    // A check counts as failed once, however many times it failed.
    int failed = 0;
    for (const LabCheck& c : checks)
        if (c.fails > 0)
            ++failed;
    const int passed = static_cast<int>(checks.size()) - failed;
    logLine("Finished after " + std::to_string(stepCount) + " steps: " + std::to_string(passed) + " checks passed, " +
            std::to_string(failed) + " failed");
}

// Runs at most one step per call; at 4 steps per second one is due after 250 ms. The unsigned
// difference stays right when the tick counter wraps: from 0xfffffff0 to 0x10 is 32 ms. Time lost
// in a slow frame isn't made up.
void LabApp::autoStep(uint32_t now) {
    if (running && autoRun && static_cast<float>(uint32_t(now - lastStepTicks)) >= 1000.0f / stepsPerSecond) {
        lastStepTicks = now;
        stepScript();
    }
}

// May be called with nothing loaded. The entries point into the library, so they are cleared
// before it is closed.
void LabApp::unloadScript() {
    running = autoRun = false;
    startEntry = nullptr;
    stepEntry = nullptr;
    if (scriptLibrary) {
        dlclose(scriptLibrary);
        scriptLibrary = nullptr;
    }
}

// Creates the function's script if there is none, then selects it and opens it in the editor. For
// a function that already has a script, this simply opens that one.
void LabApp::newScript(const KnowledgeFunction& function) {
    const fs::path path =
        repoRoot / "re" / "lab" / "scripts" / (newScriptStem(function.address, function.name) + ".cpp");
    // Made only when no file of that name exists: an existing script keeps its bytes.
    if (FILE* f = std::fopen(path.c_str(), "wx")) {
        const std::string text = newScriptText(function.address, function.name, function.summary);
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose comes first in the test so that the file is closed in either case, and because
        // buffered bytes may fail to be written only then.
        if (std::fclose(f) != 0 || !written)
            logLine("Couldn't write the new script " + path.string());
    } else {
        std::error_code ec;
        // A file that exists is the normal case and goes on to the editor; any other failure to
        // create one stops here.
        if (!fs::exists(path, ec)) {
            logLine("Couldn't write the new script " + path.string());
            return;
        }
    }
    // The list is read again so that it holds the new file, and the selection is found by path
    // because the places in the list may have shifted.
    scripts = listScripts(repoRoot);
    for (size_t i = 0; i < scripts.size(); ++i)
        if (scripts[i].path == path)
            selectedScript = static_cast<int>(i);
    openInEditor(path, 1);
}

// Tracing needs a connected host and something to trace for: a mode other than off, or a
// breakpoint, which keeps it on even in mode off. Call this after any of these has changed, since
// the flag is worked out only here.
void LabApp::updateTraceSwitch() {
    LabTrace::enabled = host && connected() && (traceMode != "off" || !breakpoints.empty());
}

} // namespace kx1
