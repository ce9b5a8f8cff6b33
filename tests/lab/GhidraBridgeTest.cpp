// The Ghidra bridge client against an HTTP server of the test on loopback: saved copies byte for byte, the
// fallback while the bridge is away and the fresh answer once it is back, error documents, answers without a
// length, answers cut short, and a cache folder that can't be made.

#include "lab/GhidraBridge.h"

#include "TestFiles.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace kx1 {

namespace {

namespace fs = std::filesystem;

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A loopback server answering each request path with a raw response text (status line, headers and body as
// given), then closing; unknown paths get a 404 without a body. Stops listening when destroyed.
class FakeBridge {
public:
    explicit FakeBridge(int port = 0) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 16) == 0;
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        this->port = ntohs(a.sin_port);
        serve = std::thread([this] { loop(); });
    }
    ~FakeBridge() {
        stop = true;
        serve.join();
        close(fd);
    }
    void answer(const std::string& path, const std::string& response) {
        std::lock_guard<std::mutex> held(lock);
        responses[path] = response;
    }
    int hits(const std::string& path) {
        std::lock_guard<std::mutex> held(lock);
        return counts[path];
    }
    static std::string ok200(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    int port = 0;
    bool ok = false;

private:
    void loop() {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            std::string request;
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, size_t(n));
            }
            std::string path = request.substr(4, request.find(' ', 4) - 4);
            std::string response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            {
                std::lock_guard<std::mutex> held(lock);
                ++counts[path];
                if (auto it = responses.find(path); it != responses.end())
                    response = it->second;
            }
            send(c, response.data(), response.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    int fd = -1;
    std::atomic<bool> stop{false};
    std::thread serve;
    std::mutex lock;
    std::map<std::string, std::string> responses;
    std::map<std::string, int> counts;
};

const std::string kStatus = R"({"program":"zoo.exe","functions":1234.7})";
const std::string kFunctions = "{\"functions\":[{\"address\":\"4a6acc\",\"name\":\"Animal_Eat\"}]}\r\n\t";

// Asks until an answer comes (with its saved-copy flag as wanted), at most the time given.
std::shared_ptr<const Json> waitFor(GhidraBridge& bridge, const std::string& path, bool wantSaved, int ms) {
    const long long end = nowMs() + ms;
    while (nowMs() < end) {
        bool saved = !wantSaved;
        if (auto a = bridge.get(path, &saved); a && saved == wantSaved)
            return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

TEST(GhidraBridge, SavesAnswersFallsBackToThemAndIsFreshOnceTheBridgeIsBack) {
    testkit::TempDir dir;
    const fs::path cache = dir / "re" / "private" / "ghidra";
    int port = 0;
    {
        FakeBridge server;
        ASSERT_TRUE(server.ok);
        port = server.port;
        server.answer("/status", FakeBridge::ok200(kStatus));
        server.answer("/functions", FakeBridge::ok200(kFunctions));
        GhidraBridge bridge(cache, port);
        EXPECT_EQ(bridge.cacheProblem(), "");
        EXPECT_EQ(bridge.get("/functions"), nullptr); // asked for, not there yet
        auto answer = waitFor(bridge, "/functions", false, 5000);
        ASSERT_TRUE(answer);
        EXPECT_EQ((*answer)["functions"][size_t(0)]["name"].str(""), "Animal_Eat");
        EXPECT_TRUE(bridge.connected());
        EXPECT_EQ(bridge.status(), "zoo.exe (1234 functions)");
        // The saved copy is the body byte for byte, under the path's file name.
        EXPECT_EQ(bridge.cacheFile("/function?addr=4a6acc").filename(), "_function_addr_4a6acc.json");
        EXPECT_EQ(testkit::readFile(cache / "_functions.json"), kFunctions);
        // A fresh answer is not asked for again.
        for (int i = 0; i < 5; ++i)
            bridge.get("/functions");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(server.hits("/functions"), 1);
    }

    // The bridge is away: the saved copy is shown, marked as one.
    GhidraBridge bridge(cache, port);
    auto saved = waitFor(bridge, "/functions", true, 5000);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["functions"][size_t(0)]["address"].str(""), "4a6acc");
    EXPECT_FALSE(bridge.connected());
    EXPECT_EQ(bridge.get("/nothing/saved"), nullptr);

    // It comes back: within about 3.5 s the next status finds it and the copy is replaced by a fresh answer.
    FakeBridge back(port);
    ASSERT_TRUE(back.ok);
    back.answer("/status", FakeBridge::ok200(kStatus));
    back.answer("/functions", FakeBridge::ok200(R"({"functions":[]})"));
    const long long start = nowMs();
    auto fresh = waitFor(bridge, "/functions", false, 6000);
    ASSERT_TRUE(fresh);
    EXPECT_LT(nowMs() - start, 4500);
    EXPECT_EQ((*fresh)["functions"].items.size(), 0u);
    // The handle held earlier is unchanged.
    EXPECT_EQ((*saved)["functions"].items.size(), 1u);
}

TEST(GhidraBridge, ErrorDocumentsAnswersWithoutLengthAndAnswersCutShort) {
    testkit::TempDir dir;
    const fs::path cache = dir.path() / "ghidra";
    FakeBridge server;
    ASSERT_TRUE(server.ok);
    server.answer("/status", FakeBridge::ok200(kStatus));
    server.answer("/decompile?addr=1",
                  "HTTP/1.1 404 Not Found\r\nContent-Length: 24\r\n\r\n{\"error\":\"no function\"} ");
    server.answer("/disasm?addr=2", "HTTP/1.0 200 OK\r\ncontent-type: text/json\r\n\r\n{\"lines\":[{\"at\":\"2\"}]}");
    // Fewer body bytes than the length says, and a length near 2^32: no answer, and nothing saved.
    server.answer("/function?addr=3", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"signature\":\"short\"}");
    server.answer("/function?addr=4", "HTTP/1.1 200 OK\r\nCONTENT-LENGTH: 4294967295\r\n\r\n{\"signature\":\"x\"}");
    // A 404 with a body that is no document falls back to the saved copy.
    server.answer("/function?addr=5", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\noops!");
    fs::create_directories(cache);
    testkit::writeFile(cache / "_function_addr_3.json", R"({"signature":"saved"})");
    testkit::writeFile(cache / "_function_addr_5.json", R"({"signature":"saved5"})");

    GhidraBridge bridge(cache, server.port);
    auto error = waitFor(bridge, "/decompile?addr=1", false, 5000);
    ASSERT_TRUE(error);
    EXPECT_EQ((*error)["error"].str(""), "no function");
    EXPECT_FALSE(fs::exists(cache / "_decompile_addr_1.json"));

    auto unsized = waitFor(bridge, "/disasm?addr=2", false, 5000);
    ASSERT_TRUE(unsized);
    EXPECT_EQ((*unsized)["lines"][size_t(0)]["at"].str(""), "2");
    EXPECT_EQ(testkit::readFile(cache / "_disasm_addr_2.json"), "{\"lines\":[{\"at\":\"2\"}]}");

    auto shortOne = waitFor(bridge, "/function?addr=3", true, 5000);
    ASSERT_TRUE(shortOne);
    EXPECT_EQ((*shortOne)["signature"].str(""), "saved");
    EXPECT_EQ(testkit::readFile(cache / "_function_addr_3.json"), R"({"signature":"saved"})");

    auto huge = waitFor(bridge, "/function?addr=4", false, 1000);
    EXPECT_FALSE(huge);
    EXPECT_FALSE(fs::exists(cache / "_function_addr_4.json"));

    auto notJson = waitFor(bridge, "/function?addr=5", true, 5000);
    ASSERT_TRUE(notJson);
    EXPECT_EQ((*notJson)["signature"].str(""), "saved5");

    std::string body;
    EXPECT_FALSE(bridgeGet("/function?addr=3", body, server.port));
    EXPECT_EQ(body, "");
    EXPECT_TRUE(bridgeGet("/status", body, server.port));
    EXPECT_EQ(body, kStatus);
}

TEST(GhidraBridge, ACacheFolderThatCantBeMadeLeavesTheBridgeWorking) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "re", "a file where the folder should be");
    FakeBridge server;
    ASSERT_TRUE(server.ok);
    server.answer("/status", FakeBridge::ok200(kStatus));
    server.answer("/functions", FakeBridge::ok200(kFunctions));
    GhidraBridge bridge(dir / "re" / "private" / "ghidra", server.port);
    EXPECT_NE(bridge.cacheProblem().find("can't make the folder for Ghidra's saved answers"), std::string::npos);
    auto answer = waitFor(bridge, "/functions", false, 5000);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["functions"][size_t(0)]["name"].str(""), "Animal_Eat");
}

} // namespace

} // namespace kx1
