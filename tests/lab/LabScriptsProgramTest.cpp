// A lab script from source to a summed-up run in the program itself: the engine started as a Lab host in a
// repository, the app asking it to build the new-script template (with one check added) and run it, a
// script's crash that the host outlives, and the numbered libraries of that run removed when the host next
// starts.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "lab/LabApp.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(LabScriptsProgram, BuildsAndRunsTheTemplateScript) {
    // The program works in the game's folder; placed inside the repository, the Lab finds the repository
    // from there.
    testkit::TempDir dir;
    const std::filesystem::path repo = dir / "repo", game = repo / "game";
    std::string error;
    ASSERT_TRUE(testkit::copySampleGame(game, &error)) << error;
    std::filesystem::create_directories(repo / "re/lab/scripts");
    std::filesystem::copy_file(std::string(KX1_SOURCE_DIR) + "/re/lab/lab_api.h", repo / "re/lab/lab_api.h");
    std::string script = newScriptText(0x4a6acc, "happy", "How happy a zebra is");
    const std::string last = "  return step < 120;";
    script.insert(script.find(last), "  lab->expect(\"the steps count up\", step > 0);\n");
    testkit::writeFile(repo / "re/lab/scripts/happy.cpp", script);
    testkit::writeFile(repo / "re/lab/scripts/crashy.cpp", "#include \"lab_api.h\"\n"
                                                           "LAB_EXPORT void lab_start(Lab*) {}\n"
                                                           "LAB_EXPORT bool lab_step(Lab*, int step) {\n"
                                                           "    if (step == 2) *(volatile int*)0 = 1;\n"
                                                           "    return true;\n}\n");
    testkit::writeFile(repo / "build/lab/happy.so", "not numbered");

    const int port = labtest::freePort();
    const std::string ready = "KX1LAB READY " + std::to_string(port) + "\n";
    {
        labtest::HostProcess host({KX1_ENGINE_PATH, "--lab-host", std::to_string(port)}, game, game);
        ASSERT_TRUE(host.waitForOutput(ready, 30000)) << host.err;
        labtest::Client app(port);
        ASSERT_TRUE(app.ok());
        ASSERT_TRUE(app.send("{\"cmd\":\"sps\",\"value\":1000}\n{\"cmd\":\"build\",\"script\":\"happy\"}\n"));
        // The log lines of the build and the run, in order.
        std::vector<std::string> log;
        for (;;) {
            const std::string line = app.waitFor("{\"t\":\"log\"", 90000);
            ASSERT_NE(line, "") << host.err;
            const Json text = Json::parse(line)["text"];
            log.push_back(text.text);
            if (text.text.rfind("Finished after", 0) == 0 || text.text.rfind("Build: FAILED", 0) == 0)
                break;
        }
        auto at = [&](const std::string& prefix) {
            for (size_t i = 0; i < log.size(); ++i)
                if (log[i].rfind(prefix, 0) == 0)
                    return static_cast<int>(i);
            return -1;
        };
        EXPECT_GE(at("Build: happy.cpp ..."), 0);
        EXPECT_GT(at("Build: done in "), at("Build: happy.cpp ..."));
        EXPECT_GT(at("Run: happy"), at("Build: done in "));
        EXPECT_GT(at("Finished after 120 steps: 1 checks passed, 0 failed"), at("Run: happy"));

        ASSERT_TRUE(app.send("{\"cmd\":\"build\",\"script\":\"happy\"}\n"));
        EXPECT_EQ(app.waitFor("{\"t\":\"build\"", 90000), R"({"t":"build","script":"happy","ok":true,"problems":[]})");
        EXPECT_TRUE(std::filesystem::exists(repo / "build/lab/happy_1.so"));
        EXPECT_TRUE(std::filesystem::exists(repo / "build/lab/happy_2.so"));

        // A script that writes through a null pointer: its crash is logged and the host answers on.
        ASSERT_TRUE(app.send("{\"cmd\":\"build\",\"script\":\"crashy\"}\n"));
        EXPECT_NE(app.waitFor(R"x({"t":"log","text":"lab_step crashed at step 2 (exception 0xc0000005)"})x", 90000),
                  "");
        ASSERT_TRUE(app.send("{\"cmd\":\"console\",\"line\":\" \",\"request\":\"after\"}\n"));
        EXPECT_EQ(app.waitFor("{\"t\":\"console\""), R"({"t":"console","request":"after","line":" ","text":""})");
        ASSERT_TRUE(app.send("{\"cmd\":\"quit\"}\n"));
        EXPECT_EQ(host.waitForExit(), 0) << host.err;
    }

    labtest::HostProcess again({KX1_ENGINE_PATH, "--lab-host", std::to_string(port)}, game, game);
    ASSERT_TRUE(again.waitForOutput(ready, 30000)) << again.err;
    EXPECT_FALSE(std::filesystem::exists(repo / "build/lab/happy_1.so"));
    EXPECT_FALSE(std::filesystem::exists(repo / "build/lab/happy_2.so"));
    EXPECT_FALSE(std::filesystem::exists(repo / "build/lab/crashy_3.so"));
    EXPECT_EQ(testkit::readFile(repo / "build/lab/happy.so"), "not numbered");
    again.closeInput();
    EXPECT_EQ(again.waitForExit(), 0) << again.err;
}

} // namespace

} // namespace kx1
