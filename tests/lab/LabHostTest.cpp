// The host's server on its own: how request lines are cut and queued, who is served, and that an app that
// misbehaves or leaves never ends the host.

#include "lab/LabHost.h"

#include "LabHostProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace kx1 {

namespace {

// The inbox after the requests have arrived: polled until `count` requests are queued or 5 s have passed.
std::vector<Json> waitForRequests(LabHost& host, size_t count) {
    // Returns as soon as `count` is reached, or with fewer requests once the time is up. One batch
    // can also carry it past `count`, so callers compare the exact size.
    std::vector<Json> got;
    long long deadline = labtest::nowMs() + 5000;
    while (got.size() < count && labtest::nowMs() < deadline) {
        for (Json& j : host.takeInbox())
            got.push_back(std::move(j));
        if (got.size() < count)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

// One run over a connection of its own: `writes` are sent in order, and `words` fixes both how
// many requests come out and their order.
struct InputCase {
    const char* what;
    std::vector<std::string> writes;
    std::vector<std::string> words; // the "cmd" of each queued request, in order
};

TEST(LabHost, CutsLinesFromAnyWrites) {
    const std::string big(20000, 'x');
    // 18 bytes before the padding, 20000 of it and 3 after make 20021, so the writes below carry
    // 7000, 7000 and 6021 bytes and only the last holds the line end.
    const std::string longLine = R"({"cmd":"a","pad":")" + big + "\"}\n";
    const InputCase cases[] = {
        {"a 20 kB line over 3 writes",
         {longLine.substr(0, 7000), longLine.substr(7000, 7000), longLine.substr(14000)},
         {"a"}},
        {"CRLF line ends", {"{\"cmd\":\"a\"}\r\n{\"cmd\":\"b\"}\r\n"}, {"a", "b"}},
        {"two requests in one write, empty lines between", {"{\"cmd\":\"a\"}\n\n  \n{\"cmd\":\"b\"}\n"}, {"a", "b"}},
    };
    const int port = labtest::freePort();
    LabHost host(port);
    ASSERT_TRUE(host.listening);
    for (const InputCase& c : cases) {
        labtest::Client app(port);
        ASSERT_TRUE(app.ok()) << c.what;
        for (const std::string& w : c.writes) {
            ASSERT_TRUE(app.send(w)) << c.what;
            // TCP keeps no write boundaries; the pause makes it likelier that the host reads the
            // pieces separately.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::vector<Json> got = waitForRequests(host, c.words.size());
        ASSERT_EQ(got.size(), c.words.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i]["cmd"].str(""), c.words[i]) << c.what;
        if (std::string(c.what).rfind("a 20", 0) == 0) {
            EXPECT_EQ(got[0]["pad"].str("").size(), big.size());
        }
        // The exchange also clears the flag, so the next case has to see its own connection set
        // it.
        EXPECT_TRUE(host.connectedEvent.exchange(false)) << c.what;
    }
}

TEST(LabHost, RefusesWhatIsNotTheLabApp) {
    const int port = labtest::freePort();
    LabHost host(port);
    ASSERT_TRUE(host.listening);
    // Spaces with no line end: the last peer's line passes kMaxLine without ever being complete.
    const std::string huge(LabHost::kMaxLine + 10000, ' ');
    for (std::string first : {std::string("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
                              std::string("POST / HTTP/1.1\r\n\r\n{\"cmd\":\"quit\"}\n"), std::string("[1,2]\n"),
                              std::string("{\"cmd\":3}\n"), "{\"cmd\":\"a\"," + huge}) {
        labtest::Client peer(port);
        ASSERT_TRUE(peer.ok());
        // The result is ignored because the host may close before it has taken all the bytes,
        // which makes the send fail.
        peer.send(first);
        EXPECT_TRUE(peer.closedByHost()) << first.substr(0, 20);
        // Read without clearing: a flag set by one of these peers would still show for the next.
        EXPECT_FALSE(host.connectedEvent.load()) << first.substr(0, 20);
    }
    EXPECT_TRUE(host.takeInbox().empty());
    // The host is still there for the app.
    labtest::Client app(port);
    ASSERT_TRUE(app.send("{\"cmd\":\"hello\"}\n"));
    ASSERT_EQ(waitForRequests(host, 1).size(), 1u);
}

TEST(LabHost, AnAppThatLeavesMidFrameDoesNotEndTheHost) {
    const int port = labtest::freePort();
    LabHost host(port);
    ASSERT_TRUE(host.listening);
    {
        labtest::Client app(port);
        ASSERT_TRUE(app.send("{\"cmd\":\"frame\"}\n"));
        ASSERT_EQ(waitForRequests(host, 1).size(), 1u);
        // 32 MiB is far more than socket buffers usually hold, so the send can block until the
        // peer reads or leaves; on its own thread it leaves this one free to do both.
        std::thread sender([&] { host.sendFrame("{\"t\":\"frame\"}", std::vector<uint8_t>(32 << 20, 7)); });
        EXPECT_NE(app.waitFor("{\"t\":\"frame\"}"), "");
        app.drop(); // leaves with most of the pixels unread
        // Returns only once sendFrame has given up on the dropped connection.
        sender.join();
    }
    host.sendLine("{\"t\":\"log\"}"); // nobody there, or a closed connection: dropped
    labtest::Client next(port);
    ASSERT_TRUE(next.send("{\"cmd\":\"again\"}\n"));
    // The queued request shows that the host is serving the new connection before a line is sent
    // to it.
    ASSERT_EQ(waitForRequests(host, 1).size(), 1u);
    host.sendLine("{\"t\":\"hi\"}");
    EXPECT_EQ(next.waitFor("{\"t\":\"hi\"}"), "{\"t\":\"hi\"}");
}

TEST(LabHost, BindsLoopbackOnlyAndOnePortOnce) {
    const int port = labtest::freePort();
    LabHost first(port);
    ASSERT_TRUE(first.listening);
    LabHost second(port);
    EXPECT_FALSE(second.listening);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ASSERT_EQ(getsockname(first.listenSocket, reinterpret_cast<sockaddr*>(&a), &len), 0);
    EXPECT_EQ(ntohl(a.sin_addr.s_addr), INADDR_LOOPBACK);
    // Close-on-exec keeps a program started by the host from inheriting the socket and holding the
    // port.
    EXPECT_NE(fcntl(first.listenSocket, F_GETFD) & FD_CLOEXEC, 0);
}

} // namespace

} // namespace kx1
