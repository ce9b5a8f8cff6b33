// Lab scripts built with the system's compiler (once for the suite), loaded and stepped: crashes caught with
// their codes, checks summed up, libraries without entries, the automatic step interval, and builds whose
// result the app gets as a "build" message.

#include "LabHostProcess.h"
#include "TestFiles.h"
#include "lab/LabApp.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace kx1 {

namespace {

const char* compiler() {
    const char* cxx = std::getenv("KX1_CXX");
    return cxx && *cxx ? cxx : "g++";
}

// The script variants, each built into a library of its own name.
const std::pair<const char*, const char*> kScripts[] = {
    {"throws", R"(#include "lab_api.h"
#include <stdexcept>
LAB_EXPORT void lab_start(Lab* lab) { lab->log("started"); }
LAB_EXPORT bool lab_step(Lab*, int step) {
    if (step == 3)
        throw std::runtime_error("three");
    return true;
}
)"},
    {"nullwrite", R"(#include "lab_api.h"
LAB_EXPORT void lab_start(Lab*) {}
LAB_EXPORT bool lab_step(Lab*, int step) {
    if (step == 2)
        *(volatile int*)0 = 1;
    return true;
}
)"},
    {"divzero", R"(#include "lab_api.h"
static volatile int zero = 0;
LAB_EXPORT void lab_start(Lab*) {}
LAB_EXPORT bool lab_step(Lab* lab, int step) { lab->log("%d", step / zero); return true; }
)"},
    {"startthrows", R"(#include "lab_api.h"
LAB_EXPORT void lab_start(Lab*) { throw 7; }
LAB_EXPORT bool lab_step(Lab*, int) { return true; }
)"},
    {"checks", R"(#include "lab_api.h"
LAB_EXPORT void lab_start(Lab*) {}
LAB_EXPORT bool lab_step(Lab* lab, int step) {
    lab->expect("a", true);
    lab->expect("b", step != 1);
    return step < 2;
}
)"},
    {"nostart", R"(#include "lab_api.h"
LAB_EXPORT bool lab_step(Lab*, int) { return true; }
)"},
    {"nostep", R"(#include "lab_api.h"
LAB_EXPORT void lab_start(Lab* lab) { lab->log("only started"); }
)"},
    {"forever", R"(#include "lab_api.h"
LAB_EXPORT void lab_start(Lab*) {}
LAB_EXPORT bool lab_step(Lab*, int) { return true; }
)"},
};

class LabScriptRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::vector<std::thread> builds;
        static std::vector<std::string> errors(std::size(kScripts));
        for (size_t i = 0; i < std::size(kScripts); ++i) {
            const std::string name = kScripts[i].first;
            testkit::writeFile(*dir / (name + ".cpp"), kScripts[i].second);
            builds.emplace_back([i, name] {
                platform::ProcessResult r = platform::runProcess(
                    {compiler(), "-shared", "-fPIC", "-O0", "-I", std::string(KX1_SOURCE_DIR) + "/re/lab",
                     (*dir / (name + ".cpp")).string(), "-o", (*dir / (name + ".so")).string()},
                    {}, "", 60000);
                errors[i] = r.exitCode == 0 ? "" : name + ": " + r.err;
            });
        }
        for (std::thread& t : builds)
            t.join();
        for (const std::string& e : errors)
            ASSERT_EQ(e, "");
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Loads the variant and steps it until it ends (at most 50 steps).
    void run(const std::string& name) {
        lab.libraryPath = (*dir / (name + ".so")).string();
        lab.scriptName = name;
        lab.loadScript();
        for (int i = 0; i < 50 && lab.running; ++i)
            lab.stepScript();
    }
    bool has(const std::string& line) {
        const std::vector<std::string> log = lab.logSnapshot();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    static testkit::TempDir* dir;
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
};
testkit::TempDir* LabScriptRun::dir = nullptr;

TEST_F(LabScriptRun, CrashesEndTheRunWithTheirCode) {
    struct Case {
        const char* script;
        const char* crash;
        const char* summary;
        bool staysLoaded;
    };
    const Case cases[] = {
        {"throws", "lab_step crashed at step 3 (exception 0xe06d7363)",
         "Finished after 3 steps: 0 checks passed, 0 failed", true},
        {"nullwrite", "lab_step crashed at step 2 (exception 0xc0000005)",
         "Finished after 2 steps: 0 checks passed, 0 failed", true},
        {"divzero", "lab_step crashed at step 1 (exception 0xc0000094)",
         "Finished after 1 steps: 0 checks passed, 0 failed", true},
        {"startthrows", "lab_start crashed (exception 0xe06d7363)", nullptr, false},
    };
    for (const Case& c : cases) {
        run(c.script);
        EXPECT_TRUE(has(std::string("Run: ") + c.script)) << c.script;
        EXPECT_TRUE(has(c.crash)) << c.script;
        if (c.summary) {
            EXPECT_TRUE(has(c.summary)) << c.script;
        }
        EXPECT_FALSE(lab.running);
        EXPECT_FALSE(lab.autoRun);
        EXPECT_EQ(lab.scriptLibrary != nullptr, c.staysLoaded) << c.script;
    }
    EXPECT_TRUE(has("The script may have left the lab zoo half-changed: load the zoo again before trusting it."));
    // The Lab goes on after every crash: a new script runs to its end.
    run("checks");
    EXPECT_TRUE(has("Finished after 2 steps: 1 checks passed, 1 failed"));
}

TEST_F(LabScriptRun, LibrariesWithoutEntriesOrLoads) {
    run("forever");
    ASSERT_NE(lab.scriptLibrary, nullptr);
    // No lab_start: nothing stays loaded, not even the script that ran before.
    run("nostart");
    EXPECT_TRUE(has("The script has no lab_start (LAB_EXPORT void lab_start(Lab *lab))"));
    EXPECT_EQ(lab.scriptLibrary, nullptr);
    EXPECT_FALSE(lab.running);

    // No lab_step: started, loaded, finished at once without a summary; a step does nothing.
    run("nostep");
    EXPECT_TRUE(has("[0] only started"));
    EXPECT_NE(lab.scriptLibrary, nullptr);
    EXPECT_FALSE(lab.running);
    lab.stepScript();
    EXPECT_EQ(lab.stepCount, 0);
    for (const std::string& line : lab.logSnapshot())
        EXPECT_NE(line.rfind("Finished", 0), 0u) << line;

    lab.libraryPath = (*dir / "missing.so").string();
    lab.loadScript();
    EXPECT_TRUE(has("Couldn't load " + lab.libraryPath));
    EXPECT_EQ(lab.scriptLibrary, nullptr);
}

TEST_F(LabScriptRun, AutomaticStepsKeepTheirIntervalAcrossTheTickWrap) {
    run("forever");
    // run() stepped it 50 times; automatic steps from here.
    const int before = lab.stepCount;
    lab.running = lab.autoRun = true;
    lab.stepsPerSecond = 4;
    lab.lastStepTicks = 0xFFFFFF80u;
    lab.autoStep(0xFFFFFF80u + 249);
    EXPECT_EQ(lab.stepCount, before);
    lab.autoStep(0xFFFFFF80u + 250); // past the wrap of the 32-bit count
    EXPECT_EQ(lab.stepCount, before + 1);
    EXPECT_EQ(lab.lastStepTicks, 0xFFFFFF80u + 250);
    lab.autoRun = false;
    lab.autoStep(0xFFFFFF80u + 5000);
    EXPECT_EQ(lab.stepCount, before + 1);
    lab.dispatch(Json::parse(R"({"cmd":"stop"})"));
    EXPECT_EQ(lab.scriptLibrary, nullptr);
    EXPECT_FALSE(lab.running);
}

// A Lab with a host that a test client is connected to, reading the messages it sends.
struct HostedLab {
    HostedLab() {
        const int port = labtest::freePort();
        lab.host = std::make_unique<LabHost>(port);
        app = std::make_unique<labtest::Client>(port);
        app->send("{\"cmd\":\"frame\"}\n");
        for (int i = 0; i < 500 && !lab.connected(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    LabApp lab{nullptr, nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<labtest::Client> app;
};

void writeRepository(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "re" / "lab" / "scripts");
    std::filesystem::copy_file(std::string(KX1_SOURCE_DIR) + "/re/lab/lab_api.h", root / "re" / "lab" / "lab_api.h");
}

// Waits for the build worker's result and takes it as the frame loop does.
bool finishWhenBuilt(LabApp& lab) {
    for (int i = 0; i < 12000 && lab.buildState == 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (lab.buildState == 1)
        return false;
    lab.finishBuild();
    return true;
}

TEST(LabBuild, ABrokenScriptAnswersItsProblemsAndLeavesTheLoadedOne) {
    testkit::TempDir dir;
    writeRepository(dir.path());
    testkit::writeFile(dir / "re/lab/scripts/good.cpp", kScripts[7].second);
    // Line 12, column 7: an undeclared name.
    testkit::writeFile(dir / "re/lab/scripts/broken.cpp", "#include \"lab_api.h\"\n\n\n\n\n\n\n\n\n\n"
                                                          "LAB_EXPORT void lab_start(Lab*) {\n"
                                                          "      undeclared = 1;\n}\n");
    HostedLab hosted;
    LabApp& lab = hosted.lab;
    ASSERT_TRUE(lab.connected());
    lab.repoRoot = dir.path();

    lab.dispatch(Json::parse(R"({"cmd":"build","script":"good"})"));
    EXPECT_EQ(lab.buildState, 1);
    // Asked again while it builds: nothing changes, nothing is sent.
    lab.dispatch(Json::parse(R"({"cmd":"build","script":"good"})"));
    EXPECT_EQ(lab.buildCounter, 1);
    ASSERT_TRUE(finishWhenBuilt(lab));
    EXPECT_EQ(hosted.app->waitFor("{\"t\":\"build\""), R"({"t":"build","script":"good","ok":true,"problems":[]})");
    ASSERT_NE(lab.scriptLibrary, nullptr);
    void* loaded = lab.scriptLibrary;
    const int steps = (lab.stepScript(), lab.stepCount);
    EXPECT_TRUE(std::filesystem::exists(dir / "build/lab/good_1.so"));

    lab.dispatch(Json::parse(R"({"cmd":"build","script":"broken"})"));
    EXPECT_EQ(lab.selectedScript, 0);
    ASSERT_TRUE(finishWhenBuilt(lab));
    const std::string answer = hosted.app->waitFor("{\"t\":\"build\"");
    EXPECT_EQ(
        answer.rfind(R"({"t":"build","script":"broken","ok":false,"problems":[{"line":12,"col":7,"kind":"error",)", 0),
        0u)
        << answer;
    EXPECT_EQ(lab.scriptLibrary, loaded);
    EXPECT_TRUE(lab.running);
    EXPECT_EQ(lab.stepCount, steps);
    EXPECT_EQ(lab.scriptName, "broken");
    EXPECT_FALSE(std::filesystem::exists(dir / "build/lab/broken_2.so"));

    // A finished result that no frame took yet is taken before the next build starts, so both answers come.
    lab.dispatch(Json::parse(R"({"cmd":"build","script":"broken"})"));
    for (int i = 0; i < 12000 && lab.buildState == 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lab.dispatch(Json::parse(R"({"cmd":"build","script":"good"})"));
    ASSERT_TRUE(finishWhenBuilt(lab));
    EXPECT_EQ(hosted.app->waitFor("{\"t\":\"build\"").rfind(R"({"t":"build","script":"broken","ok":false)", 0), 0u);
    EXPECT_EQ(hosted.app->waitFor("{\"t\":\"build\""), R"({"t":"build","script":"good","ok":true,"problems":[]})");
    EXPECT_TRUE(std::filesystem::exists(dir / "build/lab/good_4.so"));

    // A name no script has does nothing.
    lab.dispatch(Json::parse(R"({"cmd":"build","script":"nope"})"));
    EXPECT_EQ(lab.buildState, 0);
    EXPECT_EQ(lab.buildCounter, 4);
}

} // namespace

} // namespace kx1
