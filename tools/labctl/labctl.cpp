// labctl PORT 'json' ...: connects to the Lab host on 127.0.0.1:PORT, sends each argument as one request
// line and prints the messages that come back until the host has been quiet for a while (state messages and
// frames, which keep coming, don't count). State messages and frames are left out unless --all is given (a
// frame prints its header line only).
//   labctl [--all] [--wait MS] PORT 'json' ['json' ...]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool sendAll(int s, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = send(s, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

long long nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// The value of "n" in a frame's header line.
size_t frameBytes(const std::string& line) {
    size_t at = line.find("\"n\":");
    return at == std::string::npos ? 0 : std::strtoull(line.c_str() + at + 4, nullptr, 10);
}

} // namespace

int main(int argc, char** argv) {
    bool all = false;
    int waitMs = 500;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--all")
            all = true;
        else if (a == "--wait" && i + 1 < argc)
            waitMs = std::atoi(argv[++i]);
        else
            break;
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: labctl [--all] [--wait MS] PORT 'json' ['json' ...]\n");
        return 2;
    }
    int port = std::atoi(argv[i++]);
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s < 0 || connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "labctl: no Lab host on 127.0.0.1:%d\n", port);
        return 1;
    }
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    for (; i < argc; ++i)
        if (!sendAll(s, std::string(argv[i]) + "\n")) {
            std::fprintf(stderr, "labctl: the host closed the connection\n");
            return 1;
        }

    std::string pending;
    size_t skip = 0; // pixel bytes of a frame still to pass over
    char block[65536];
    long long quietUntil = nowMs() + waitMs;
    for (;;) {
        const long long left = quietUntil - nowMs();
        if (left <= 0)
            break;
        pollfd p{s, POLLIN, 0};
        int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        ssize_t n = recv(s, block, sizeof block, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        pending.append(block, static_cast<size_t>(n));
        for (;;) {
            if (skip) {
                size_t k = std::min(skip, pending.size());
                pending.erase(0, k);
                skip -= k;
                if (skip)
                    break;
            }
            size_t end = pending.find('\n');
            if (end == std::string::npos)
                break;
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            bool frame = line.rfind("{\"t\":\"frame\"", 0) == 0;
            if (frame)
                skip = frameBytes(line);
            const bool periodic = frame || line.rfind("{\"t\":\"state\"", 0) == 0;
            if (!periodic)
                quietUntil = nowMs() + waitMs;
            if (all || !periodic)
                std::printf("%s\n", line.c_str());
        }
        std::fflush(stdout);
    }
    close(s);
    return 0;
}
