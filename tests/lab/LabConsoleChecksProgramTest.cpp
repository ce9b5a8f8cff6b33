// The program's own checks reached through the Lab host's console, as a developer types them: the camera-render
// check on the window's renderer and the dump of the Lab zoo's archive.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace kx1 {

namespace {

TEST(LabConsoleChecks, TheCameraCheckAndTheArchiveDumpAnswerThroughTheConsole) {
    labtest::SampleHost sample;
    ASSERT_TRUE(sample.start());
    labtest::HostProcess& host = *sample.process;
    const int port = sample.port;

    labtest::Client app(port);
    ASSERT_TRUE(app.ok());
    // The console's answer line, its text as JSON.
    const auto console = [&](const std::string& line) {
        EXPECT_TRUE(app.send(R"({"cmd":"console","line":")" + line + "\"}\n"));
        return app.waitFor(R"({"t":"console")", 120000);
    };
    const std::string camera = console("camerarendercheck");
    EXPECT_NE(camera.find("PASS 224 terrain pixel comparisons: "), std::string::npos) << camera;
    EXPECT_NE(camera.find("112 of 112 whole-ground draws again from the kept calls"), std::string::npos);
    EXPECT_EQ(camera.find("(FAILED)"), std::string::npos);

    const std::string dump = console("originalwrite -");
    EXPECT_NE(dump.find("view zoom="), std::string::npos) << dump;
    EXPECT_NE(dump.find("fences/samplefence/f side="), std::string::npos) << dump;

    ASSERT_TRUE(app.send("{\"cmd\":\"quit\"}\n"));
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
