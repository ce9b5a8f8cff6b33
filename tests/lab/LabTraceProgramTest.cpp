// The trace debugger in the running host: the route tool clicked with a breakpoint on the path finder's
// report holds the engine; the frame served meanwhile carries the route-test overlay; an app that leaves
// during the pause ends it, the held request runs after it and the host serves the next app.

#include "LabHostProcess.h"
#include "LabTraceApp.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kx1 {

namespace {

TEST(LabTraceProgram, APauseInTheHostServesFramesAndEndsWhenTheAppLeaves) {
    labtest::SampleHost sample;
    ASSERT_TRUE(sample.start());
    labtest::HostProcess& host = *sample.process;
    const int port = sample.port;

    std::atomic<int> frames{0};
    std::atomic<bool> held{false};
    auto app = std::make_unique<labtest::App>(port, [&](const std::string& line) -> std::string {
        if (line.rfind("{\"t\":\"frame\"", 0) == 0)
            ++frames;
        // In the pause: a move to drop and a load to hold; then the app goes.
        if (labtest::pausingStep(line)) {
            held = true;
            return "{\"cmd\":\"mouse\",\"ev\":\"move\",\"x\":10,\"y\":10}\n"
                   "{\"cmd\":\"load\",\"map\":\"blank:24x24\"}\n{\"cmd\":\"frame\"}\n";
        }
        return "";
    });
    ASSERT_TRUE(app->send("{\"cmd\":\"load\",\"map\":\"blank:32x32\"}\n{\"cmd\":\"viewport\",\"w\":320,\"h\":240}\n"
                          "{\"cmd\":\"frame\"}\n"));
    ASSERT_TRUE(app->waitFor("{\"t\":\"frame\",\"fmt\":\"rgba\",\"w\":320,\"h\":240,\"n\":307200}"));
    ASSERT_TRUE(app->send("{\"cmd\":\"breakpoint\",\"file\":\"src/Pathfinder\",\"line\":80,\"on\":true}\n"
                          "{\"cmd\":\"tool\",\"kind\":\"route\",\"item\":\"guest\"}\n"
                          "{\"cmd\":\"mouse\",\"ev\":\"down\",\"x\":150,\"y\":110}\n"
                          "{\"cmd\":\"mouse\",\"ev\":\"down\",\"x\":190,\"y\":130}\n"));
    ASSERT_TRUE(app->waitFor("{\"t\":\"note\",\"text\":\"From ")) << host.err;
    for (long long end = labtest::nowMs() + 20000; !held && labtest::nowMs() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string step;
    for (const std::string& s : app->linesWith("{\"t\":\"step\""))
        if (labtest::pausingStep(s))
            step = s;
    ASSERT_FALSE(step.empty()) << host.err;
    EXPECT_NE(step.find("\"file\":\"src/Pathfinder\",\"line\":80,"), std::string::npos) << step;
    EXPECT_NE(step.find("\"who\":\"tool\",\"whoId\":0,\"whoName\":\"you (a tool)\""), std::string::npos) << step;
    EXPECT_NE(step.find("\"paused\":true,\"breakpoint\":true"), std::string::npos) << step;
    // The state while paused says where; a frame is served.
    ASSERT_TRUE(app->waitFor("{\"t\":\"state\""));
    for (long long end = labtest::nowMs() + 20000; frames < 2 && labtest::nowMs() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(frames.load(), 2);
    bool sawPause = false;
    for (const std::string& s : app->linesWith("{\"t\":\"state\""))
        sawPause =
            sawPause || s.find("\"paused\":true,\"at\":\"src/Pathfinder:80\",\"who\":\"tool\"") != std::string::npos;
    EXPECT_TRUE(sawPause);
    EXPECT_TRUE(app->linesWith("{\"t\":\"resumed\"}").empty());

    // The app leaves in the pause: the host goes on, runs the held load and serves the next app.
    app->leave();
    app.reset();
    labtest::App next(port, {});
    ASSERT_TRUE(next.send("{\"cmd\":\"rebuildGet\"}\n"));
    ASSERT_TRUE(next.waitFor("{\"t\":\"rebuild\"")) << host.err;
    EXPECT_EQ(next.linesWith("{\"t\":\"rebuild\"")[0],
              "{\"t\":\"rebuild\",\"clock\":0.000000,\"cmds\":[{\"cmd\":\"load\",\"map\":\"blank:24x24\"}]}");
    ASSERT_TRUE(next.send("{\"cmd\":\"quit\"}\n"));
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
