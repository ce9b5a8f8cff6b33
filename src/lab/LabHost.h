#pragma once
// The Lab host's server: one app at a time on 127.0.0.1, requests as JSON lines in, messages as lines out.

#include "foundation/Json.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx1 {

class LabHost {
public:
    // The longest request line; a connection that sends more without a line end is closed.
    static constexpr size_t kMaxLine = 1 << 20;

    explicit LabHost(int port);
    ~LabHost();
    LabHost(const LabHost&) = delete;
    LabHost& operator=(const LabHost&) = delete;

    // Sends text + "\n" to the connected app; dropped when none is connected.
    void sendLine(const std::string& text);
    // Sends a frame's header line and its pixels as one message.
    void sendFrame(const std::string& header, const std::vector<uint8_t>& pixels);
    // The requests received since the last call, in arrival order.
    std::vector<Json> takeInbox();
    bool connected() const { return client.load() >= 0; }

    int listenSocket = -1;
    std::atomic<int> client{-1};
    std::atomic<bool> stopping{false};
    std::atomic<bool> connectedEvent{false};
    // Apps served since the host began: tells a new connection from the one that was there before.
    std::atomic<int> servedApps{0};
    bool listening = false;

private:
    void receiveLoop();
    // Reads one connection until it ends; false when it was refused or cut.
    void serve(int socket);
    // Sends under the send lock; a failed send closes the connection so no cut message is left behind.
    void sendBytes(const void* data, size_t count);

    std::thread receiveThread;
    std::mutex inboxLock;
    std::mutex sendLock;
    std::vector<Json> inbox;
    bool broken = false;          // the current connection failed a send (guarded by sendLock)
    std::atomic<int> serving{-1}; // the connection being read, also before it is the app's
};

// Whether a request line opens a Lab conversation: a JSON object with a "cmd" string. Anything else as a
// first line (an HTTP request line of a web page, for one) is not the Lab app.
bool isLabRequest(const std::string& line);

} // namespace kx1
