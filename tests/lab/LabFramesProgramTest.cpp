// Frames and state messages as the app receives them from the program started with --lab-host on the sample
// game: a frame's header and exactly its bytes, no frame before the app gives the viewport or asks for one, the
// smallest viewport, and the state messages that keep coming.

#include "LabHostProcess.h"
#include "SampleGameCopy.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx1 {

namespace {

// A connection that reads message lines and the raw bytes that follow a frame's header.
class FrameClient {
public:
    explicit FrameClient(int port) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~FrameClient() { drop(); }
    void drop() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    bool ok() const { return fd >= 0; }
    bool send(const std::string& line) {
        const std::string bytes = line + "\n";
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // The next message line; empty when none came in time. A frame's pixels are read into `pixels`.
    std::string next(int timeoutMs = 60000) {
        const long long deadline = labtest::nowMs() + timeoutMs;
        for (;;) {
            const size_t end = pending.find('\n');
            if (end != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.rfind("{\"t\":\"frame\"", 0) == 0) {
                    const size_t at = line.find("\"n\":");
                    const size_t n = at == std::string::npos ? 0 : std::stoul(line.substr(at + 4));
                    while (pending.size() < n)
                        if (!fill(deadline))
                            return "";
                    pixels.assign(pending.begin(), pending.begin() + long(n));
                    pending.erase(0, n);
                }
                return line;
            }
            if (!fill(deadline))
                return "";
        }
    }
    // The next line beginning with the prefix, passing over the others.
    std::string waitFor(const std::string& prefix, int timeoutMs = 60000) {
        const long long deadline = labtest::nowMs() + timeoutMs;
        for (;;) {
            const std::string line = next(int(deadline - labtest::nowMs()));
            if (line.empty() || line.rfind(prefix, 0) == 0)
                return line;
            seen.push_back(line);
        }
    }
    std::vector<uint8_t> pixels;
    std::vector<std::string> seen;

private:
    bool fill(long long deadline) {
        const int wait = int(deadline - labtest::nowMs());
        pollfd p{fd, POLLIN, 0};
        if (wait <= 0 || poll(&p, 1, wait) <= 0)
            return false;
        char buf[1 << 16];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        pending.append(buf, size_t(n));
        return true;
    }
    int fd = -1;
    std::string pending;
};

TEST(LabFramesProgram, FramesAsTheAppReceivesThem) {
    labtest::SampleHost sample;
    ASSERT_TRUE(sample.start());
    labtest::HostProcess& host = *sample.process;
    const int port = sample.port;

    FrameClient app(port);
    ASSERT_TRUE(app.ok());
    // No viewport: a frame request gets no frame, while the state messages keep coming.
    ASSERT_TRUE(app.send(R"({"cmd":"frame"})"));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(app.waitFor("{\"t\":\"state\",\"step\":0,"), "") << i;
    for (const std::string& line : app.seen)
        EXPECT_NE(line.rfind("{\"t\":\"frame\"", 0), 0u) << line;

    ASSERT_TRUE(app.send(R"({"cmd":"viewport","w":800,"h":600})"));
    ASSERT_TRUE(app.send(R"({"cmd":"frame"})"));
    EXPECT_EQ(app.waitFor("{\"t\":\"frame\""), R"({"t":"frame","fmt":"rgba","w":800,"h":600,"n":1920000})");
    ASSERT_EQ(app.pixels.size(), 1920000u);
    size_t opaque = 0, lit = 0;
    for (size_t i = 0; i < app.pixels.size(); i += 4) {
        opaque += app.pixels[i + 3] == 255;
        lit += app.pixels[i] + app.pixels[i + 1] + app.pixels[i + 2] > 0;
    }
    EXPECT_EQ(opaque, 480000u);
    EXPECT_GT(lit, 100000u); // the zoo is drawn, not an empty frame
    // Lines go on after the pixels: the stream is whole.
    EXPECT_NE(app.waitFor("{\"t\":\"state\""), "");

    // A bare viewport is the smallest one.
    ASSERT_TRUE(app.send(R"({"cmd":"viewport"})"));
    ASSERT_TRUE(app.send(R"({"cmd":"frame"})"));
    // (The frame the connection asked for may still come at the old size first.)
    std::string header = app.waitFor("{\"t\":\"frame\"");
    if (header == R"({"t":"frame","fmt":"rgba","w":800,"h":600,"n":1920000})")
        header = app.waitFor("{\"t\":\"frame\"");
    EXPECT_EQ(header, R"({"t":"frame","fmt":"rgba","w":64,"h":64,"n":16384})");
    EXPECT_EQ(app.pixels.size(), 16384u);

    app.drop();

    // The next app, with the viewport it gives: no frame comes before it asks for one, the state messages do.
    FrameClient second(port);
    ASSERT_TRUE(second.ok());
    ASSERT_TRUE(second.send(R"({"cmd":"viewport","w":64,"h":64})"));
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(second.waitFor("{\"t\":\"state\""), "") << i;
    for (const std::string& line : second.seen)
        EXPECT_NE(line.rfind("{\"t\":\"frame\"", 0), 0u) << line;
    ASSERT_TRUE(second.send(R"({"cmd":"frame"})"));
    EXPECT_EQ(second.waitFor("{\"t\":\"frame\""), R"({"t":"frame","fmt":"rgba","w":64,"h":64,"n":16384})");

    host.closeInput();
    EXPECT_EQ(host.waitForExit(), 0) << host.err;
}

} // namespace

} // namespace kx1
