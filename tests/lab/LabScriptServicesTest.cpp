// What lab scripts are given beside the lab zoo and the commands that drive them: the script listing and
// its message, new scripts from the template, the compiler's problems, started programs and their output,
// folders, files and mods, and the script, trace and console commands.

#include "../foundation/ResourceFixtures.h"
#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/ConfigReader.h"
#include "foundation/LabTrace.h"
#include "lab/LabApp.h"
#include "world/EngineScripts.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kx1 {

namespace {

KnowledgeFunction function(uint32_t address, const std::string& name, const std::string& summary) {
    KnowledgeFunction f;
    f.address = address;
    f.name = name;
    f.summary = summary;
    return f;
}

// Compares whole log lines, so a caller must spell out the leading "[0] " or the two-space program
// prefix exactly; part of a line does not match.
bool hasLine(LabApp& lab, const std::string& line) {
    const std::vector<std::string> log = lab.logSnapshot();
    return std::find(log.begin(), log.end(), line) != log.end();
}

// A Lab with a host that a test client is connected to, reading the messages it sends.
struct ServicesLab {
    // The host has to listen before the client connects, so the port is chosen first and the
    // client is made last. The wait ends after about 5 seconds (500 times 10 ms) without reporting
    // a failure, which is why tests that need the connection assert connected() themselves.
    ServicesLab() {
        const int port = labtest::freePort();
        lab.host = std::make_unique<LabHost>(port);
        app = std::make_unique<labtest::Client>(port);
        app->send("{\"cmd\":\"frame\"}\n");
        for (int i = 0; i < 500 && !lab.connected(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The trace switch is static and outlives this Lab. The breakpoint commands turn it on, so it
    // is reset here to keep one test's tracing out of the next.
    ~ServicesLab() { LabTrace::enabled = false; }
    // Performs the request and answers the next message of that kind.
    std::string ask(const std::string& request, const std::string& answer) {
        // The request is dispatched directly on the test's thread, and only the answer travels
        // through the socket. The pattern includes the closing quote of the kind, so waiting for
        // "script" would not be satisfied by a "scripts" message.
        lab.dispatch(Json::parse(request));
        return app->waitFor("{\"t\":\"" + answer + "\"");
    }
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    // Declared after lab, so it is destroyed first: the client goes away while the host still
    // exists.
    std::unique_ptr<labtest::Client> app;
};

// Pins the exact text of the listing message, including the order of scripts and what is left out.
TEST(LabScripts, ListingAndItsMessage) {
    testkit::TempDir dir;
    ServicesLab hosted;
    ASSERT_TRUE(hosted.lab.connected());
    hosted.lab.repoRoot = dir.path();
    // No scripts folder, then an empty one.
    EXPECT_EQ(hosted.ask(R"({"cmd":"scripts"})", "scripts"), R"({"t":"scripts","list":[]})");
    std::filesystem::create_directories(dir / "re/lab/scripts");
    EXPECT_EQ(hosted.ask(R"({"cmd":"scripts"})", "scripts"), R"({"t":"scripts","list":[]})");

    // Three mentions, but two addresses are expected: the repeated one is kept twice, and 0x4a6ac
    // with its five digits is not taken.
    testkit::writeFile(dir / "re/lab/scripts/alpha.cpp",
                       "// zoo.exe 0x4a6acc and zoo.exe 0x4a6acc, zoo.exe 0x4a6ac\n"
                       "LAB_EXPORT const char* lab_about() {\n  return \"First\"; }\n");
    // Two spaces and upper-case digits are still recognised, and the address is listed in lower
    // case. The name begins with a capital so that it comes before "alpha" in the expected byte
    // order, although z follows a in the alphabet.
    testkit::writeFile(dir / "re/lab/scripts/Zebra.cpp", "// zoo.exe  0x4A6ACC\n");
    // Holds a well-formed address, so its absence from the list shows that the file was skipped
    // for its extension. The upper-case .CPP file is left out likewise.
    testkit::writeFile(dir / "re/lab/scripts/notes.txt", "zoo.exe 0x400000");
    testkit::writeFile(dir / "re/lab/scripts/upper.CPP", "");
    const std::string folder = (dir / "re/lab/scripts").string();
    EXPECT_EQ(hosted.ask(R"({"cmd":"scripts"})", "scripts"),
              R"({"t":"scripts","list":[{"stem":"Zebra","about":"","path":")" + folder +
                  R"(/Zebra.cpp","addresses":["0x4a6acc"]},{"stem":"alpha","about":"First","path":")" + folder +
                  R"(/alpha.cpp","addresses":["0x4a6acc","0x4a6acc"]}]})");
}

TEST(LabScripts, NewScriptsFromTheTemplate) {
    testkit::TempDir dir;
    testkit::ScopedEnv editor("KX1_EDITOR", "true");
    // A relative path written by a command hidden in a function's name would land in this folder,
    // where the checks for x and x.cpp below look.
    testkit::ScopedCwd cwd{dir.path()};
    std::filesystem::create_directories(dir / "re/lab/scripts");
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    lab.repoRoot = dir.path();

    lab.newScript(function(0x4a6acc, "ZooThing", "Counts the zoo's things"));
    const std::string text = testkit::readFile(dir / "re/lab/scripts/ZooThing.cpp");
    // Compares only the head, up to the first "static", because that is the part filled in from
    // the function. The newline count below covers the rest: 7 of the 23 are in this head.
    EXPECT_EQ(text.substr(0, text.find("static")),
              "#include \"lab_api.h\"\n\n// zoo.exe 0x4a6acc ZooThing: Counts the zoo's things\n"
              "// What does zoo.exe do here? Write it below and check it against the engine.\n\n"
              "LAB_EXPORT const char *lab_about() { return \"ZooThing\"; }\n\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 23);
    // Creating a script also refreshes the list and selects the new entry. The address in its
    // listing comes back out of the comment the template wrote.
    ASSERT_EQ(lab.scripts.size(), 1u);
    EXPECT_EQ(lab.selectedScript, 0);
    EXPECT_EQ(lab.scripts[0].about, "ZooThing");
    EXPECT_EQ(lab.scripts[0].addresses, std::vector<int>{0x4a6acc});

    // No plain name: a file named by the address, whatever the name holds; nothing of the name is run.
    for (const char* name : {"", "a;touch x.cpp", "../up"}) {
        // The summary's line break is there to try to end the comment early. Each pass removes the
        // file again, so that the next name has to produce it anew.
        lab.newScript(function(0x400010, name, "line\nbreak"));
        EXPECT_TRUE(std::filesystem::exists(dir / "re/lab/scripts/fn_400010.cpp")) << name;
        std::filesystem::remove(dir / "re/lab/scripts/fn_400010.cpp");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.cpp"));
    // This is where "../up" would lead if it were joined to the scripts folder as it stands.
    EXPECT_FALSE(std::filesystem::exists(dir / "re/lab/up.cpp"));
    EXPECT_EQ(newScriptText(0x400010, "", "").find("lab_about() { return \"\"; }") != std::string::npos, true);
    // The name and summary cannot leave the comment or the string they are written in.
    const std::string odd = newScriptText(0x400010, "Say\"Hi\\", "one\ntwo\\");
    // The line break in the summary turns into a space, and a space follows each closing
    // backslash. Without it, a backslash at the end of a // line would continue the comment and
    // swallow the next line of code.
    EXPECT_NE(odd.find("// zoo.exe 0x400010 Say\"Hi\\ : one two\\ \n"), std::string::npos) << odd;
    EXPECT_NE(odd.find("return \"Say\\\"Hi\\\\\"; }"), std::string::npos) << odd;

    // An existing script keeps its bytes and is listed and selected all the same.
    testkit::writeFile(dir / "re/lab/scripts/Aaa.cpp", "my own\r\nscript");
    lab.newScript(function(0x4a0000, "Aaa", "other"));
    EXPECT_EQ(testkit::readFile(dir / "re/lab/scripts/Aaa.cpp"), "my own\r\nscript");
    // Looked up through the selected index, since the list now also holds ZooThing and the
    // position depends on sorting.
    EXPECT_EQ(lab.scripts[size_t(lab.selectedScript)].name, "Aaa");
}

TEST(LabScripts, CompilerProblemsAndBuildTimes) {
    // Six lines of compiler output, of which the two errors and the warning count as problems. The
    // "In function" heading, the note and the linker's line are dropped.
    const std::vector<BuildProblem> problems = buildProblems({
        "/work/re/lab/scripts/a.cpp: In function 'void lab_start(Lab*)':",
        "/work/re/lab/scripts/a.cpp:12:7: error: 'x' was not declared in this scope",
        "a.cpp:3: fatal error: missing.h: No such file or directory",
        "a.cpp:4:2: warning: unused variable 'y' [-Wunused-variable]",
        "a.cpp:5:1: note: declared here",
        "/usr/bin/ld: cannot find -lnothing",
    });
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].line, 12);
    EXPECT_EQ(problems[0].col, 7);
    EXPECT_EQ(problems[0].kind, "error");
    EXPECT_EQ(problems[0].message, "'x' was not declared in this scope");
    // The fatal error gives a line but no column (a.cpp:3:), which is reported as column 0.
    EXPECT_EQ(problems[1].col, 0);
    EXPECT_EQ(problems[1].kind, "fatal error");
    // The bracketed option at the end of a warning moves into code and is cut from the message.
    EXPECT_EQ(problems[2].code, "-Wunused-variable");
    EXPECT_EQ(problems[2].message, "unused variable 'y'");
    // Longer times get one decimal and short ones two: 12.3456 becomes 12.3, while 1.5 becomes
    // 1.50.
    EXPECT_EQ(buildSeconds(12.3456), "12.3");
    EXPECT_EQ(buildSeconds(1.5), "1.50");

    testkit::TempDir dir;
    // Only a .so whose name ends in an underscore and a number is an old build. happy.so has no
    // number, notes_x.so has a letter there, and happy_1.txt has the wrong extension.
    for (const char* name : {"happy_1.so", "happy_2.so", "happy.so", "notes_x.so", "happy_1.txt"})
        testkit::writeFile(dir / "build/lab" / name, "x");
    removeOldLibraries(dir.path());
    for (const char* gone : {"happy_1.so", "happy_2.so"})
        EXPECT_FALSE(std::filesystem::exists(dir / "build/lab" / gone)) << gone;
    for (const char* kept : {"happy.so", "notes_x.so", "happy_1.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir / "build/lab" / kept)) << kept;
    // A folder that does not exist must be passed over quietly; an exception here would fail the
    // test.
    removeOldLibraries(dir / "missing");
}

TEST(LabScripts, StartedProgramsAndTheirOutput) {
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    // Polls until the program is reported as ended, for at least 10 seconds before giving up.
    // Giving up is silent, so the exit code checked afterwards is what exposes a program that
    // never finished.
    auto pollToEnd = [&](int handle) {
        for (int i = 0; i < 2000 && lab.pollProcess(handle); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // Prints line0 to line249. The first 200 are logged, so line199 is the last one shown and a
    // single notice stands in for the other 50.
    const int many =
        lab.startProcess("/bin/sh", "-c \"i=0; while [ $i -lt 250 ]; do echo line$i; i=$((i+1)); done\"", "");
    ASSERT_EQ(many, 0);
    // Asked before the first poll: the code stays -1 until a poll has seen the end, even if the
    // shell is already done.
    EXPECT_EQ(lab.processExitCode(many), -1);
    pollToEnd(many);
    EXPECT_EQ(lab.processExitCode(many), 0);
    EXPECT_TRUE(hasLine(lab, "  sh: line199"));
    EXPECT_TRUE(hasLine(lab, "  sh: ... (more not shown)"));
    EXPECT_FALSE(hasLine(lab, "  sh: line200"));
    EXPECT_TRUE(hasLine(lab, "[0] sh finished (0)"));

    // Lines that are nothing but a percentage, with or without leading spaces and decimals, are
    // treated as progress and not logged. "done 50%" has other words and stays.
    const int progress = lab.startProcess("/bin/sh", "-c \"echo 10%; echo ' 12.5%'; echo 100%; echo 'done 50%'\"", "");
    pollToEnd(progress);
    std::vector<std::string> percents;
    // The prefix is tested first, so back() is never called on an empty line. The earlier
    // program's lines end in a digit or a bracket and cannot be mistaken for percentages.
    for (const std::string& line : lab.logSnapshot())
        if (line.rfind("  sh: ", 0) == 0 && line.back() == '%')
            percents.push_back(line);
    EXPECT_EQ(percents, std::vector<std::string>{"  sh: done 50%"});

    const int sleeper = lab.startProcess("sleep", "30", "");
    EXPECT_TRUE(lab.pollProcess(sleeper));
    // Killing does not replace polling: the end is still picked up by the polls that follow, and
    // the exit code is then 1.
    lab.killProcess(sleeper);
    pollToEnd(sleeper);
    EXPECT_TRUE(hasLine(lab, "[0] sleep finished (1)"));
    EXPECT_EQ(lab.processExitCode(sleeper), 1);

    // Two programs that read their input, started together, both see its end and finish.
    const int a = lab.startProcess("cat", "", ""), b = lab.startProcess("cat", "", "");
    // cat ends only when every copy of its input's write end is closed. If b had inherited a copy
    // of a's, a would keep waiting for as long as b lives.
    pollToEnd(a);
    pollToEnd(b);
    EXPECT_EQ(lab.processExitCode(a), 0);
    EXPECT_EQ(lab.processExitCode(b), 0);

    // A failed start answers -1 instead of a handle and logs the system's error, 2 for a file that
    // does not exist. The calls below then show that such a handle, or one never given out, can be
    // passed on without harm.
    EXPECT_EQ(lab.startProcess("/no/such/program", "", ""), -1);
    EXPECT_TRUE(hasLine(lab, "[0] Couldn't start /no/such/program (error 2)"));
    EXPECT_FALSE(lab.pollProcess(-1));
    EXPECT_EQ(lab.processExitCode(99), -1);
    lab.killProcess(-1);
}

TEST(LabScripts, AProgramThatLeavesAChildHoldingItsOutputHoldsNothingUp) {
    using namespace std::chrono_literals;
    // Taken before the Lab is made, so that the limit at the end also covers the Lab's
    // destruction. Waiting for a left-behind sleep anywhere would cost up to 20 seconds and break
    // the 5-second limit.
    const auto start = std::chrono::steady_clock::now();
    {
        LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
        // The poll that sees a program's end answers within 100 ms, also while the child it left behind holds the
        // pipe. Three programs, the quickest of their ends compared, so that one slow moment of a busy machine
        // does not count.
        std::vector<int> handles;
        for (int i = 0; i < 3; ++i)
            handles.push_back(lab.startProcess("/bin/sh", "-c \"sleep 20 & echo started\"", ""));
        // Starts at the largest duration, so if no poll ever sees an end the 100 ms check fails
        // instead of passing unmeasured.
        auto quickest = std::chrono::steady_clock::duration::max();
        for (int p : handles) {
            for (int i = 0; i < 2000; ++i) {
                // The clock is read right before each poll, so only the poll that reports the end
                // is measured, not the time the program ran.
                const auto before = std::chrono::steady_clock::now();
                if (!lab.pollProcess(p)) {
                    quickest = std::min(quickest, std::chrono::steady_clock::now() - before);
                    break;
                }
                std::this_thread::sleep_for(5ms);
            }
            EXPECT_EQ(lab.processExitCode(p), 0);
        }
        EXPECT_LT(quickest, 100ms);
        EXPECT_TRUE(hasLine(lab, "  sh: started"));
        EXPECT_TRUE(hasLine(lab, "[0] sh finished (0)"));
    } // the Lab's end also ends the programs left behind
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(LabScripts, FoldersFilesAndMods) {
    testkit::TempDir dir;
    // Makes a folder inside the temporary one count as home, so that the refusal can be tried
    // without pointing at the real home folder.
    testkit::ScopedEnv home("HOME", (dir / "home").string());
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    lab.repoRoot = dir / "repo";
    // None of the parents exist yet, so each call has to create the whole chain of folders.
    for (const char* folder : {"home/docs", "repo/re/lab", "repo/build/lab/x", "tmp/a/b"})
        ASSERT_TRUE(lab.makeFolder((dir / folder).c_str())) << folder;

    EXPECT_TRUE(lab.removeFolder((dir / "tmp/a/b").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir / "tmp/a/b"));
    // Folders inside the repository may be removed; the protection tried below is for the
    // repository itself and the folders above it.
    EXPECT_TRUE(lab.removeFolder((dir / "repo/build/lab/x").c_str()));
    // Refused: the root, a first-level folder, the home folder and what holds it, the repository and what
    // holds it, a missing folder and a file.
    testkit::writeFile(dir / "file", "x");
    // The temporary folder stands for the case of a parent, as it holds both home and repo.
    for (std::string refused : {std::string("/"), std::string("/tmp"), (dir / "home").string(), dir.path().string(),
                                (dir / "repo").string(), (dir / "missing").string(), (dir / "file").string()}) {
        EXPECT_FALSE(lab.removeFolder(refused.c_str())) << refused;
        EXPECT_TRUE(hasLine(lab, "[0] Not removed: " + refused)) << refused;
    }
    // Looks at nested folders, to show that a refused call has not already emptied the folder
    // before giving up.
    EXPECT_TRUE(std::filesystem::exists(dir / "home/docs"));
    EXPECT_TRUE(std::filesystem::exists(dir / "repo/re/lab"));

    ASSERT_TRUE(lab.writeFile((dir / "tmp/a/one.zoo").c_str(), "x"));
    // A null text still creates the file, which the count of two .zoo files below relies on.
    ASSERT_TRUE(lab.writeFile((dir / "tmp/a/two.zoo").c_str(), nullptr));
    ASSERT_TRUE(lab.writeFile((dir / "tmp/a/notes.txt").c_str(), "x"));
    // Unlike makeFolder, writing a file does not create a missing parent folder.
    EXPECT_FALSE(lab.writeFile((dir / "tmp/none/x").c_str(), "x"));
    // The ending is compared as an extension with its dot, so "zoo" matches nothing, while an
    // empty one counts all three files. A missing folder counts as 0.
    EXPECT_EQ(lab.countFiles((dir / "tmp/a").c_str(), ".zoo"), 2);
    EXPECT_EQ(lab.countFiles((dir / "tmp/a").c_str(), "zoo"), 0);
    EXPECT_EQ(lab.countFiles((dir / "tmp/a").c_str(), ""), 3);
    EXPECT_EQ(lab.countFiles((dir / "tmp/none").c_str(), nullptr), 0);
    EXPECT_TRUE(lab.pathExists((dir / "tmp/a").c_str()));
    EXPECT_FALSE(lab.pathExists(nullptr));

    // Every text reads back from the manifest as it was given, control bytes included.
    const std::string name = "A \"mod\"\\ with\na line\tand \x01";
    // The name holds a quote, a backslash, a line break, a tab and a control byte, all of which
    // JSON requires to be escaped. Parsing the manifest back shows that none was lost or broke the
    // syntax.
    ASSERT_TRUE(lab.createMod((dir / "mods/one").c_str(), name.c_str(), "me", "about\r\n"));
    const Json manifest = Json::parse(testkit::readFile(dir / "mods/one/mod.json"));
    EXPECT_EQ(manifest["name"].text, name);
    EXPECT_EQ(manifest["about"].text, "about\r\n");
    EXPECT_EQ(manifest["version"].text, "1.0");
    EXPECT_EQ(manifest["replaces"].kind, 4);
    testkit::writeFile(dir / "mods/two/mod.json", "{ \"name\": \"mine\" }\r\n");
    // A manifest that is already there counts as success and is left byte for byte, so the name
    // "other" is not written.
    EXPECT_TRUE(lab.createMod((dir / "mods/two").c_str(), "other", "", ""));
    EXPECT_EQ(testkit::readFile(dir / "mods/two/mod.json"), "{ \"name\": \"mine\" }\r\n");
}

TEST(LabScripts, StepsPerSecondFromRequestsAndSettings) {
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    // Numbers are held between 0.25 and 120, and anything that is not a number, or is missing,
    // gives 4. The order matters: "fast" follows a request that left 120 and the last one follows
    // 12.5, so 4 shows a return to the default and not a kept value.
    const std::pair<const char*, float> requests[] = {
        {R"({"cmd":"sps","value":1000})", 120.0f}, {R"({"cmd":"sps","value":"fast"})", 4.0f},
        {R"({"cmd":"sps","value":0})", 0.25f},     {R"({"cmd":"sps","value":-3})", 0.25f},
        {R"({"cmd":"sps","value":12.5})", 12.5f},  {R"({"cmd":"sps"})", 4.0f},
    };
    for (const auto& [request, value] : requests) {
        lab.dispatch(Json::parse(request));
        EXPECT_EQ(lab.stepsPerSecond, value) << request;
    }
    // The same limits for settings, which arrive as text. The whole text has to be a number: "7x"
    // gives 4, not 7.
    const std::pair<const char*, float> settings[] = {{"0", 0.25f},    {"-2", 0.25f}, {"fast", 4.0f}, {"", 4.0f},
                                                      {"500", 120.0f}, {"30", 30.0f}, {"7x", 4.0f}};
    for (const auto& [text, value] : settings)
        EXPECT_EQ(stepsPerSecondOf(text), value) << text;
    // Null is what getenv answers for a variable that is not set.
    EXPECT_EQ(stepsPerSecondOf(nullptr), 4.0f);

    // Automatic steps only for a running script.
    lab.dispatch(Json::parse(R"({"cmd":"auto","on":true})"));
    // No script has been loaded here, so the request to turn automatic steps on is ignored.
    EXPECT_FALSE(lab.autoRun);
}

TEST(LabScripts, TraceAndConsoleCommands) {
    ServicesLab hosted;
    LabApp& lab = hosted.lab;
    ASSERT_TRUE(lab.connected());
    // A mode that is not recognised, here because of its capital letter, ends up as "selected".
    lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"All"})"));
    EXPECT_EQ(lab.traceMode, "selected");
    lab.dispatch(Json::parse(R"({"cmd":"trace","mode":"off"})"));
    EXPECT_EQ(lab.traceMode, "off");
    EXPECT_FALSE(LabTrace::enabled);
    // The fraction of the line number is cut off, not rounded: 120.7 gives the key
    // src/Animals:120. One breakpoint is enough to turn tracing on although the mode is still off.
    lab.dispatch(Json::parse(R"({"cmd":"breakpoint","file":"src/Animals","line":120.7,"on":true})"));
    EXPECT_EQ(lab.breakpoints, std::set<std::string>{"src/Animals:120"});
    EXPECT_TRUE(LabTrace::enabled);
    // Without "on" the request removes the breakpoint, and with the last one gone tracing goes off
    // again.
    lab.dispatch(Json::parse(R"({"cmd":"breakpoint","file":"src/Animals","line":120})"));
    EXPECT_TRUE(lab.breakpoints.empty());
    EXPECT_FALSE(LabTrace::enabled);
    // Replaces the whole set instead of adding to it. The 3 is not text and is read as an empty
    // string, which stays in the set as an entry.
    lab.dispatch(Json::parse(R"({"cmd":"breakpoints","list":["a:1",3,"b:2"]})"));
    EXPECT_EQ(lab.breakpoints, (std::set<std::string>{"", "a:1", "b:2"}));
    lab.dispatch(Json::parse(R"({"cmd":"breakpoints","list":[]})"));
    EXPECT_TRUE(lab.breakpoints.empty());
    lab.dispatch(Json::parse(R"({"cmd":"stepEach","on":true})"));
    lab.dispatch(Json::parse(R"({"cmd":"stepNext"})"));
    EXPECT_TRUE(lab.stepEach && lab.stepNext);
    // Set by hand to a value other than -1, so that the reset done by "continue" can be seen.
    lab.stepDepth = 3;
    lab.dispatch(Json::parse(R"({"cmd":"continue"})"));
    EXPECT_FALSE(lab.stepNext);
    EXPECT_EQ(lab.stepDepth, -1);

    // No console function is set yet, so a fixed sentence is answered. The line comes back with
    // its spaces, and the request's mark is repeated so that the asker can match the answer.
    EXPECT_EQ(hosted.ask(R"({"cmd":"console","line":"  cash  ","request":"r1"})", "console"),
              R"({"t":"console","request":"r1","line":"  cash  ","text":"The game's console isn't in this engine."})");
    int calls = 0;
    // Stands in for the game's console. It gets the line already split into words, and its count
    // shows whether it was called at all: a blank line is answered with empty text without
    // reaching it.
    lab.console = [&](const std::vector<std::string>& words) {
        ++calls;
        if (words[0] == "boom")
            throw std::runtime_error("no such thing");
        return words[0] + "+" + words[1];
    };
    EXPECT_EQ(hosted.ask(R"({"cmd":"console","line":" \t ","request":"r2"})", "console"),
              R"({"t":"console","request":"r2","line":" \t ","text":""})");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(hosted.ask(R"({"cmd":"console","line":"give  5"})", "console"),
              R"({"t":"console","request":"","line":"give  5","text":"give+5"})");
    // An exception from the console function becomes the text of the answer instead of leaving
    // dispatch.
    EXPECT_EQ(hosted.ask(R"({"cmd":"console","line":"boom"})", "console"),
              R"({"t":"console","request":"","line":"boom","text":"The console failed: no such thing"})");

    EXPECT_EQ(hosted.ask(R"({"cmd":"scriptRun","name":"nope"})", "scriptRan"),
              R"({"t":"scriptRan","name":"nope","ok":false})");
    EXPECT_TRUE(hasLine(lab, "No script called nope (built in? Build engine first)"));

    // The list of readers is shared by the whole program. The throwing reader goes in first, so
    // that the second one's result shows that a failure does not stop the rest.
    configReaders().push_back(
        {"lab-test.cfg", "Throws", [](ResourceManager*) -> std::string { throw std::runtime_error("bad file"); }});
    configReaders().push_back({"lab-test.cfg", "Reads", [](ResourceManager*) { return std::string("3 things"); }});
    const std::string readers = hosted.ask(R"({"cmd":"readers"})", "readers");
    // Other readers may be listed before these two, so only the end of the message is compared,
    // closing brackets included.
    EXPECT_NE(readers.find(R"({"file":"lab-test.cfg","name":"Throws"},{"file":"lab-test.cfg","name":"Reads"}]})"),
              std::string::npos)
        << readers;
    EXPECT_EQ(hosted.ask(R"({"cmd":"readerRun","file":"lab-test.cfg"})", "readerRan"),
              R"({"t":"readerRan","file":"lab-test.cfg","results":[{"name":"Throws","summary":"The reader failed: )"
              R"(bad file"},{"name":"Reads","summary":"3 things"}]})");
    // Takes off exactly the two readers added above, which are still the last ones, so that later
    // tests find the list as it was.
    configReaders().resize(configReaders().size() - 2);
    EXPECT_EQ(hosted.ask(R"({"cmd":"readerRun","file":"none.cfg"})", "readerRan"),
              R"({"t":"readerRan","file":"none.cfg","results":[]})");
}

TEST(LabScripts, TheEngineScriptsForgetTheLabWhenItEnds) {
    testkit::TempDir spare;
    std::string error;
    const std::filesystem::path game = testkit::sampleGameToRead(spare.path(), &error);
    ASSERT_FALSE(game.empty()) << error;
    testkit::ScopedCwd cwd{game};
    // Declared before the world, which holds a pointer to these resources and so has to be
    // destroyed first.
    testkit::LoadedResources loaded{game / "zoo.ini"};
    World world{&loaded.resources};
    static int said = 0;
    // Registered in a list that all worlds share, and it runs only once its name is switched on
    // below. The lambda can count without a capture because said is static.
    EngineScripts::all().push_back({"lab test talker", "", 1, [](EngineScripts::Zoo& z) {
                                        ++said;
                                        z.say("hello");
                                    }});
    EngineScripts::switchedOn().insert("lab test talker");
    {
        // The inner block makes the Lab end while the world lives on, which is the situation under
        // test.
        LabApp lab{nullptr, nullptr, &loaded.resources, nullptr, &world};
        ASSERT_TRUE(lab.setupZoo("blank:16x16"));
        // Connects the engine scripts' shared callbacks to this Lab; that is how the spoken
        // "hello" reaches its log with the script's name in front.
        lab.hookScripts();
        lab.runEngine(0.25f);
        EXPECT_TRUE(hasLine(lab, "[lab test talker] hello"));
    }
    // Both callbacks are static and would outlive the Lab. One left set would call into a
    // destroyed object on the next update.
    EXPECT_FALSE(EngineScripts::onRun);
    EXPECT_FALSE(EngineScripts::onSay);
    // The script still runs with the world; nothing of the ended Lab is reached.
    const int before = said;
    // The update must really run the scripts for the check to mean anything, so the world is taken
    // out of pause first. The count is compared with its value just before, whatever number of
    // runs the Lab caused.
    world.paused = false;
    world.update(nullptr, 0.25f, -1);
    EXPECT_EQ(said, before + 1);
    // Undoes both global changes. pop_back removes the right script because nothing has been added
    // after it.
    EngineScripts::switchedOn().erase("lab test talker");
    EngineScripts::all().pop_back();
}

} // namespace

} // namespace kx1
