/*
 * Serves one client at a time on the loopback address, with a thread of its own that accepts,
 * reads and closes connections. Bytes from the socket are cut into lines, parsed as JSON and
 * queued under inboxLock until another thread collects them with takeInbox. Outgoing messages are
 * written on the caller's thread under sendLock. The receive thread takes the same lock to publish
 * or close a connection, so a send can't hit a descriptor that was closed and reused.
 */
#include "lab/LabHost.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace kx1 {

// The brace test comes first, so a line such as "GET / HTTP/1.1" is turned away without being
// parsed. Kind 5 is an object and kind 3 a string.
bool isLabRequest(const std::string& line) {
    size_t pos = 0;
    Json::skipSpace(line, pos);
    if (pos >= line.size() || line[pos] != '{')
        return false;
    Json value = Json::parse(line);
    return value.kind == 5 && value["cmd"].kind == 3;
}

// On failure this returns with listening still false and no thread started; callers test that
// flag, and the destructor closes the socket.
LabHost::LabHost(int port) {
    listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (listenSocket < 0)
        return;
    // Lets a restarted host bind the port while connections of the last run still linger in
    // TIME_WAIT.
    int one = 1;
    setsockopt(listenSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The range test guards the 16-bit cast above: 65537 would otherwise bind port 1.
    if (port < 1 || port > 65535 || bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket, 1) != 0)
        return;
    listening = true;
    receiveThread = std::thread([this] { receiveLoop(); });
}

// The listening socket is shut down first and closed only after the join, so its number can't be
// reused while the thread may still call accept on it.
LabHost::~LabHost() {
    stopping = true;
    if (listenSocket >= 0)
        shutdown(listenSocket, SHUT_RDWR); // wakes a waiting accept
    {
        std::lock_guard<std::mutex> lock(sendLock);
        // Read from serving, not client, which is still -1 while a connection hasn't sent its
        // first request.
        int c = serving.load();
        if (c >= 0)
            shutdown(c, SHUT_RDWR); // wakes a waiting receive; the receive thread closes it
    }
    if (receiveThread.joinable())
        receiveThread.join();
    if (listenSocket >= 0)
        close(listenSocket);
}

void LabHost::receiveLoop() {
    while (!stopping) {
        int s = accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (s < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break;
        }
        if (stopping) {
            close(s);
            break;
        }
        int one = 1;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        {
            std::lock_guard<std::mutex> lock(sendLock);
            broken = false;
            serving = s;
        }
        // The destructor sets stopping before it takes sendLock: either it sees serving and shuts
        // it down, or this test sees stopping.
        if (!stopping)
            serve(s);
        std::lock_guard<std::mutex> lock(sendLock);
        client = -1;
        serving = -1;
        close(s);
    }
}

void LabHost::serve(int s) {
    std::string pending;
    bool checked = false;
    char block[8192];
    for (;;) {
        ssize_t n = recv(s, block, sizeof block, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(block, static_cast<size_t>(n));
        size_t start = 0;
        // Takes each complete line; an unfinished one stays in pending for the next receive.
        for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = pending.substr(start, end - start);
            size_t first = 0;
            Json::skipSpace(line, first);
            if (first >= line.size())
                continue;
            if (!checked) {
                // The app is served only once its first line shows it speaks the Lab's protocol.
                if (!isLabRequest(line)) {
                    SDL_Log("[Lab] a connection that doesn't speak the Lab's protocol was closed");
                    return;
                }
                checked = true;
                client = s;
                ++servedApps;
                connectedEvent = true;
            }
            // Parsed before the lock is taken, so a long line doesn't hold up takeInbox.
            Json value = Json::parse(line);
            std::lock_guard<std::mutex> lock(inboxLock);
            inbox.push_back(std::move(value));
        }
        pending.erase(0, start);
        // Only the unfinished rest is measured, so many short lines in one block don't add up to
        // the limit.
        if (pending.size() > kMaxLine) {
            SDL_Log("[Lab] a request line longer than %zu bytes closed the connection", kMaxLine);
            return;
        }
    }
}

std::vector<Json> LabHost::takeInbox() {
    std::lock_guard<std::mutex> lock(inboxLock);
    std::vector<Json> out = std::move(inbox);
    inbox.clear();
    return out;
}

// The caller holds sendLock. Once broken is set, further calls do nothing until the next
// connection resets it.
void LabHost::sendBytes(const void* data, size_t count) {
    int s = client.load();
    if (s < 0 || broken)
        return;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        size_t piece = count < (1u << 20) ? count : (1u << 20);
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE and end the
        // process.
        ssize_t sent = send(s, p, piece, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            // The rest of the message can't follow: end the connection rather than leave a cut frame.
            broken = true;
            // Shut down rather than closed: this wakes the receive thread, which owns the
            // descriptor and closes it.
            shutdown(s, SHUT_RDWR);
            return;
        }
        p += sent;
        count -= static_cast<size_t>(sent);
    }
}

void LabHost::sendLine(const std::string& text) {
    std::lock_guard<std::mutex> lock(sendLock);
    if (client.load() < 0)
        return;
    std::string line = text + "\n";
    sendBytes(line.data(), line.size());
}

// One lock spans both parts, so no other line can land between header and pixels. If the header
// fails, broken makes the second call a no-op.
void LabHost::sendFrame(const std::string& header, const std::vector<uint8_t>& pixels) {
    std::lock_guard<std::mutex> lock(sendLock);
    if (client.load() < 0)
        return;
    std::string line = header + "\n";
    sendBytes(line.data(), line.size());
    sendBytes(pixels.data(), pixels.size());
}

} // namespace kx1
