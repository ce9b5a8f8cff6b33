#pragma once
// A Lab app for the tests of the trace debugger: a connection read on its own thread that keeps the message
// lines, passes over the pixels of frames and may answer a line with requests.

#include "LabHostProcess.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {

namespace labtest {

// The Lab app on its own thread: it keeps every message line (a frame's pixels are read past) and may answer
// a line with requests.
class App {
public:
    using Answer = std::function<std::string(const std::string& line)>;
    App(int port, Answer answer) : answer(std::move(answer)) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return;
        reader = std::thread([this] { run(); });
    }
    ~App() {
        stop = true;
        if (reader.joinable())
            reader.join();
        close(fd);
    }
    bool send(const std::string& text) {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    // Leaves: the host sees the connection end.
    void leave() {
        stop = true;
        if (reader.joinable())
            reader.join();
        shutdown(fd, SHUT_RDWR);
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(linesLock);
        return got;
    }
    std::vector<std::string> linesWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& l : lines())
            if (l.rfind(prefix, 0) == 0)
                out.push_back(l);
        return out;
    }
    // Waits up to 20 s for `count` lines that begin with the prefix.
    bool waitFor(const std::string& prefix, size_t count = 1) {
        for (long long end = nowMs() + 20000; nowMs() < end;) {
            if (linesWith(prefix).size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    void run() {
        std::string pending;
        size_t skip = 0; // pixel bytes of a frame still to pass over
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char buf[65536];
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            pending.append(buf, size_t(n));
            for (;;) {
                if (skip) {
                    const size_t take = std::min(skip, pending.size());
                    pending.erase(0, take);
                    skip -= take;
                    if (skip)
                        break;
                }
                const size_t end = pending.find('\n');
                if (end == std::string::npos)
                    break;
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.rfind("{\"t\":\"frame\"", 0) == 0)
                    skip = size_t(std::atoll(line.c_str() + line.find("\"n\":") + 4));
                // Kept before it is answered: an answer may tell the test the line came, which then reads it.
                {
                    std::lock_guard<std::mutex> lock(linesLock);
                    got.push_back(line);
                }
                const std::string reply = answer ? answer(line) : "";
                if (!reply.empty())
                    send(reply);
            }
        }
    }

    int fd = -1;
    Answer answer;
    std::atomic<bool> stop{false};
    std::thread reader;
    std::mutex linesLock;
    std::vector<std::string> got;
};

// Whether a line is a step event that holds the simulation.
inline bool pausingStep(const std::string& line) {
    return line.rfind("{\"t\":\"step\"", 0) == 0 && line.find("\"paused\":true") != std::string::npos;
}

} // namespace labtest

} // namespace kx1
