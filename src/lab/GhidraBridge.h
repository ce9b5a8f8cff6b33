#pragma once
// The Lab's client of the Ghidra bridge: HTTP on 127.0.0.1 only. Panels ask for an answer by its request
// path and get what is held in memory or nothing; one worker performs the requests one at a time, saves each
// good answer in the cache folder and falls back to the saved copy while the bridge is away.

#include "foundation/Json.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace kx1 {

// One HTTP GET of the path from the bridge at 127.0.0.1:port; true for a whole answer with status 200. The body
// is what followed the header (empty when the answer was cut short, so that a partial body is never taken).
bool bridgeGet(const std::string& path, std::string& body, int port = 18489);
// Asks the bridge to show the address in Ghidra, on a detached thread; the answer is not read.
void showInGhidra(uint32_t address);

class GhidraBridge {
public:
    // Makes the cache folder; when it can't be made the bridge works without saved copies (see cacheProblem).
    explicit GhidraBridge(const std::filesystem::path& folder, int port = 18489);
    ~GhidraBridge();
    GhidraBridge(const GhidraBridge&) = delete;
    GhidraBridge& operator=(const GhidraBridge&) = delete;

    // The answer held for the path, or null (the path is then asked for). An answer that is a saved copy is
    // asked for afresh once while the bridge is there. The handle stays valid and unchanged while it is held.
    std::shared_ptr<const Json> get(const std::string& path, bool* savedCopy = nullptr);
    // Drops the held answer, so that the next get asks again.
    void forget(const std::string& path);
    bool connected() const { return connectedFlag.load(); }
    std::string status();
    // The saved copy's file of a request path: every byte but ASCII letters and digits becomes '_'.
    std::filesystem::path cacheFile(const std::string& path) const;
    // Why the cache folder could not be made; empty when it was.
    const std::string& cacheProblem() const { return problem; }

private:
    struct Answer {
        std::shared_ptr<const Json> value;
        bool savedCopy = false;
    };
    void run();
    void ask(const std::string& path); // under the lock

    std::filesystem::path folder;
    int port;
    std::string problem;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::string> queue;
    std::set<std::string> asked;
    std::map<std::string, Answer> answers;
    std::string statusText;
    std::atomic<bool> connectedFlag{false};
    bool stop = false;
    std::thread worker;
};

} // namespace kx1
