// The Lab host as the app meets it: the program started with --lab-host on the sample game, its ready line,
// a refused second instance, requests over the socket (also through labctl) and the quit request, and the
// repository found from the folder it was started in. (The end of standard input ends it too: the tool-mode test
// starts it with its input at end of file.)

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

class LabHostProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new testkit::TempDir;
        std::string error;
        ASSERT_TRUE(testkit::copySampleGame(*dir / "game", &error)) << error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static labtest::HostProcess* start(int port) {
        return new labtest::HostProcess({KX1_ENGINE_PATH, "--lab-host", std::to_string(port)}, *dir / "game",
                                        dir->path());
    }
    static testkit::TempDir* dir;
};
testkit::TempDir* LabHostProgram::dir = nullptr;

TEST_F(LabHostProgram, ServesTheAppAndEndsOnQuit) {
    const int port = labtest::freePort();
    const std::string ready = "KX1LAB READY " + std::to_string(port) + "\n";
    std::unique_ptr<labtest::HostProcess> host(start(port));
    ASSERT_GT(host->pid, 0);
    ASSERT_TRUE(host->waitForOutput(ready)) << host->err;
    EXPECT_EQ(host->out, ready);
    EXPECT_NE(host->err.find("[Lab] host on 127.0.0.1:" + std::to_string(port)), std::string::npos);

    // A second engine on the same port is told why and ends without a ready line.
    {
        std::unique_ptr<labtest::HostProcess> second(start(port));
        EXPECT_EQ(second->waitForExit(), 1);
        EXPECT_EQ(second->out, "");
        EXPECT_NE(second->err.find("[Lab] port " + std::to_string(port) + " is taken: is another Lab engine running?"),
                  std::string::npos)
            << second->err;
    }

    // labctl prints the answer of one request.
    platform::ProcessResult ctl =
        platform::runProcess({KX1_LABCTL_PATH, std::to_string(port), R"({"cmd":"rebuildGet"})"}, {}, "", 60000);
    EXPECT_EQ(ctl.exitCode, 0);
    EXPECT_NE(ctl.out.find("{\"t\":\"rebuild\",\"clock\":0.000000,\"cmds\":[]}\n"), std::string::npos) << ctl.out;

    labtest::Client app(port);
    ASSERT_TRUE(app.ok());
    ASSERT_TRUE(app.send(R"({"cmd":"mapEdit","on":true})"
                         "\n"
                         R"({"cmd":"load","map":"blank:16x16"})"
                         "\n"
                         R"({"cmd":"undo"})"
                         "\n"
                         R"({"cmd":"Quit"})"
                         "\n"
                         R"({"cmd":"rebuildGet"})"
                         "\n"));
    EXPECT_NE(app.waitFor("{\"t\":\"log\",\"text\":\"Lab app connected\"}"), "");
    EXPECT_NE(app.waitFor("{\"t\":\"scripts\",\"list\":["), "");
    EXPECT_EQ(app.waitFor("{\"t\":\"rebuild\""),
              R"({"t":"rebuild","clock":0.000000,"cmds":[{"cmd":"load","map":"blank:16x16"},{"cmd":"undo"}]})");

    ASSERT_TRUE(app.send("{\"cmd\":\"quit\"}\n"));
    EXPECT_EQ(host->waitForExit(), 0) << host->err;
}

// Start-up moves into the game folder: the repository is still found from the folder the program was started
// in, while neither the game folder nor the program's own folder lies in one.
TEST_F(LabHostProgram, FindsTheRepositoryFromTheFolderItWasStartedIn) {
    const std::filesystem::path engine = labtest::engineOutsideRepository(*dir / "bin");
    ASSERT_FALSE(engine.empty());
    const std::filesystem::path repo = *dir / "repo";
    testkit::writeFile(repo / "re/lab/lab_api.h", "// the Lab interface\n");
    const int port = labtest::freePort();
    labtest::HostProcess host({engine.string(), "--lab-host", std::to_string(port)}, *dir / "game", repo);
    ASSERT_GT(host.pid, 0);
    EXPECT_TRUE(host.waitForOutput("KX1LAB READY " + std::to_string(port) + "\n")) << host.err;
    EXPECT_EQ(host.err.find("can't find the repo"), std::string::npos) << host.err;
    host.closeInput();
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
