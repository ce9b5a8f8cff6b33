// A lab script built from the interface header alone with the system's compiler, loaded and run on a blank
// lab zoo: every operation of the interface is reached through the script.

#include "../foundation/ResourceFixtures.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "lab/LabApp.h"
#include "platform/Process.h"
#include "world/World.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace kx1 {

namespace {

// This text is compiled apart from the test, so the compiler that builds the test checks none of
// its calls against lab_api.h. Because it is a raw string, escapes such as \"mod\" reach the
// script's own compiler untouched. lab_step asks for another step while step < 2, so it runs for
// steps 1 and 2, and the counts expected of checks and plots rest on those two runs.
const char kScript[] = R"(#include "lab_api.h"
#include <string.h>

LAB_EXPORT const char* lab_about() { return "Calls every operation"; }

static int ids[8];

LAB_EXPORT void lab_start(Lab* lab) {
    lab->log("start %d", 7);
    ids[0] = lab->exhibit(4, 4, "no such fence");
    ids[1] = lab->animal("ambler/ambler", true);
    ids[2] = lab->object("scenery/other/trshcan.ai", 1.5f, 1.5f);
    ids[3] = lab->lastMessage();
    lab->focusAnimal(ids[1]);
    lab->focusAt(10, 10);
    lab->view("scene", "");
}

LAB_EXPORT bool lab_step(Lab* lab, int step) {
    lab->runEngine(0.5f);
    double h = lab->get(ids[1], "happiness");
    lab->set(ids[1], "hunger", 12.5);
    lab->watch("happiness", h, "the lab exhibit");
    lab->plot("hunger", lab->get(ids[1], "hunger"));
    lab->expect("an exhibit", ids[0] >= 0);
    int found = 0;
    lab->log("fit %d suit %d ai %d/%d", ids[3], lab->suitability(ids[1]),
             lab->aiValue("ambler/ambler", "", "cNoSuchKey", &found), found);
    lab->log("exe %u %g %g", lab->exeU32(0x400000), lab->exeF32(0x400000), lab->exeF64(0x400000));
    lab->log("text '%s' offset %d", lab->text(-1), lab->fieldOffset("Animal", "hunger"));
    const char* exe = lab->exePath();
    lab->log("exe path %s", strlen(exe) > 0 ? "known" : "missing");
    int p = lab->startProcess("/bin/echo", "hello \"lab script\"", "");
    while (lab->pollProcess(p)) {}
    lab->log("exit %d", lab->processExitCode(p));
    lab->killProcess(p);
    lab->makeFolder("scratch/a");
    lab->writeFile("scratch/a/one.zoo", "x");
    lab->log("exists %d count %d", lab->pathExists("scratch/a/one.zoo"), lab->countFiles("scratch/a", ".zoo"));
    lab->createMod("scratch/mod", "A \"mod\"", "me", "about");
    lab->log("removed %d", lab->removeFolder("scratch/a"));
    lab->setModsFolder(lab->modsFolder());
    return step < 2;
}
)";

TEST(LabScript, AScriptBuiltFromTheHeaderAloneReachesEveryOperation) {
    testkit::TempDir dir;
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(dir / "game", &error)) << error;
    testkit::writeFile(dir / "script.cpp", kScript);
    // An unset or empty KX1_CXX falls back to c++ as found by the system.
    const char* cxx = std::getenv("KX1_CXX");
    const std::string library = (dir / "script.so").string();
    platform::ProcessResult built =
        platform::runProcess({cxx && *cxx ? cxx : "c++", "-shared", "-fPIC", "-O0", "-I",
                              std::string(KX1_SOURCE_DIR) + "/re/lab", (dir / "script.cpp").string(), "-o", library},
                             {}, "", 60000);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    // The folder is changed before the resources load, and the script's relative paths such as
    // scratch/a depend on it too. Locals go in reverse order, so the lab and the world are
    // destroyed before the folder and the environment are put back.
    testkit::ScopedCwd cwd{dir / "game"};
    testkit::ScopedEnv modsConfig("KX1_MODS_CONFIG", (dir / "mods.cfg").string());
    testkit::LoadedResources loaded{dir / "game" / "zoo.ini"};
    World world{&loaded.resources};
    LabApp lab{nullptr, nullptr, &loaded.resources, nullptr, &world};
    ASSERT_TRUE(lab.setupZoo("blank:32x32"));
    lab.exhibitX = 8;
    lab.exhibitY = 8;

    // RTLD_NOW resolves undefined functions here, so a script needing something the program lacks
    // fails at this load and not in the middle of a step.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // dlsym gives an untyped address, so these two signatures have to be kept equal to the
    // script's by hand; a mismatch would still compile.
    auto start = reinterpret_cast<void (*)(Lab*)>(dlsym(handle, "lab_start"));
    auto step = reinterpret_cast<bool (*)(Lab*, int)>(dlsym(handle, "lab_step"));
    ASSERT_TRUE(start && step);
    start(&lab);
    int n = 1;
    // The break leaves n at the step that answered false: step 1 gives 1 < 2, step 2 gives 2 < 2,
    // so n ends as 2. stepCount is set before each call, and the bracketed numbers in the expected
    // log lines follow the steps.
    for (;; ++n) {
        lab.stepCount = n;
        if (!step(&lab, n))
            break;
    }
    // From here on start and step point into an unloaded library and must not be called.
    dlclose(handle);

    EXPECT_EQ(n, 2);
    const std::vector<std::string> log = lab.logSnapshot();
    // A line has to match whole, step number included. The echoed line is the exception that
    // carries no number, and the quotes of the script's argument string are gone from it.
    auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
    EXPECT_TRUE(has("[0] start 7"));
    EXPECT_TRUE(has("  echo: hello lab script"));
    EXPECT_TRUE(has("[1] exit 0"));
    EXPECT_TRUE(has("[1] exe 0 0 0"));
    EXPECT_TRUE(has("[1] text '' offset -1"));
    EXPECT_TRUE(has("[1] exists 1 count 1"));
    EXPECT_TRUE(has("[1] removed 1"));
    EXPECT_TRUE(has("[1] exe path known"));
    ASSERT_EQ(lab.watches.size(), 1u);
    EXPECT_EQ(lab.watches[0].label, "happiness");
    ASSERT_EQ(lab.checks.size(), 1u);
    EXPECT_EQ(lab.checks[0].times, 2);
    EXPECT_EQ(lab.checks[0].fails, 0);
    // Each step sets hunger to 12.5 after running the engine and plots it straight away, so the
    // simulation has no chance to move it in between: two steps, two equal values.
    EXPECT_EQ(lab.plots["hunger"], (std::vector<float>{12.5f, 12.5f}));
    EXPECT_EQ(lab.labAnimals.size(), 1u);
    EXPECT_EQ(testkit::readFile(dir / "game" / "scratch" / "mod" / "mod.json"),
              "{\n  \"name\": \"A \\\"mod\\\"\",\n  \"author\": \"me\",\n  \"version\": \"1.0\",\n  \"about\": "
              "\"about\",\n  \"replaces\": []\n}\n");
}

} // namespace

} // namespace kx1
