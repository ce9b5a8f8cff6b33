#pragma once
// The program started as a Lab host on the sample game, with its standard input held open, and a client
// connection to it that reads message lines.

#include "SampleGameCopy.h"
#include "TestFiles.h"
#include "foundation/Json.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace kx1 {

namespace labtest {

inline long long nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

// A free loopback port: one the system hands out for port 0.
inline int freePort() {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// The program placed alone in `bin` (a hard link, else a copy), so that its own folder lies in no repository;
// its path, empty when it could not be placed.
inline std::filesystem::path engineOutsideRepository(const std::filesystem::path& bin) {
    std::error_code ec;
    std::filesystem::create_directories(bin, ec);
    const std::filesystem::path engine = bin / "kx1-engine";
    std::filesystem::create_hard_link(KX1_ENGINE_PATH, engine, ec);
    if (ec)
        std::filesystem::copy_file(KX1_ENGINE_PATH, engine, ec);
    return ec ? std::filesystem::path() : engine;
}

class HostProcess {
public:
    // Starts the program with the arguments, in `cwd`, on the game folder `game`; entries of `extraEnv`
    // ("NAME=value") replace the defaults of that name.
    HostProcess(const std::vector<std::string>& args, const std::filesystem::path& game,
                const std::filesystem::path& cwd, const std::vector<std::string>& extraEnv = {}) {
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        std::vector<std::string> env;
        for (char** e = environ; e && *e; ++e) {
            std::string entry = *e;
            std::string name = entry.substr(0, entry.find('='));
            if (name != "DISPLAY" && name != "HOME" && name != "XDG_DATA_HOME" && name != "KX1_CONFIG_PATH" &&
                name != "KX1_MODS_CONFIG" && name.rfind("KX_", 0) != 0 && name.rfind("SDL_", 0) != 0 &&
                name != "KX1_GAME_DIR")
                env.push_back(entry);
        }
        env.push_back("HOME=" + (cwd / "home").string());
        // The mods config of a program started in its game folder would lie beside the program otherwise.
        env.push_back("KX1_MODS_CONFIG=" + (cwd / "mods.cfg").string());
        env.push_back("KX1_GAME_DIR=" + game.string());
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("SDL_RENDER_DRIVER=software");
        env.push_back("KX1_UPDATE_FEED=http://127.0.0.1:9/");
        for (const std::string& extra : extraEnv) {
            const std::string name = extra.substr(0, extra.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(extra);
        }
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        stdinFd = in[1];
        outFd = out[0];
        errFd = err[0];
        if (rc != 0)
            pid = -1;
    }
    ~HostProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {stdinFd, outFd, errFd})
            if (fd >= 0)
                close(fd);
    }

    // Reads the outputs until standard output holds the text, the program ends or the time is up. The limits are
    // generous: the sanitizer build of the engine can take a minute to start beside other work, and a wait that
    // is met returns at once.
    bool waitForOutput(const std::string& text, int timeoutMs = 120000) {
        long long deadline = nowMs() + timeoutMs;
        while (out.find(text) == std::string::npos) {
            if (!pump(static_cast<int>(deadline - nowMs())))
                return out.find(text) != std::string::npos;
        }
        return true;
    }
    bool writeInput(const std::string& bytes) {
        return stdinFd >= 0 && write(stdinFd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    void closeInput() {
        if (stdinFd >= 0)
            close(stdinFd);
        stdinFd = -1;
    }
    // Waits for the end of the program; its exit code, or -1 when it did not end in time.
    int waitForExit(int timeoutMs = 120000) {
        long long deadline = nowMs() + timeoutMs;
        while (outFd >= 0 || errFd >= 0)
            if (!pump(static_cast<int>(deadline - nowMs())) && nowMs() >= deadline)
                return -1;
        for (;;) {
            int status = 0;
            pid_t r = waitpid(pid, &status, WNOHANG);
            if (r == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (nowMs() >= deadline)
                return -1;
            usleep(10000);
        }
    }

    pid_t pid = -1;
    std::string out, err;

private:
    // One poll of both outputs; false when the time is up or both have ended.
    bool pump(int timeoutMs) {
        if (timeoutMs <= 0 || (outFd < 0 && errFd < 0))
            return false;
        pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0)
            return false;
        int* fdOf[2] = {&outFd, &errFd};
        std::string* textOf[2] = {&out, &err};
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                textOf[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                *fdOf[i] = -1;
            }
        }
        return true;
    }

    int stdinFd = -1, outFd = -1, errFd = -1;
};

// A Lab host started on a copy of the sample game in a folder of its own, on a free port.
struct SampleHost {
    testkit::TempDir dir;
    int port = freePort();
    std::unique_ptr<HostProcess> process;

    // Copies the game, starts the host and waits for its ready line.
    ::testing::AssertionResult start() {
        std::string error;
        if (!testkit::copySampleGame(dir / "game", &error))
            return ::testing::AssertionFailure() << error;
        process = std::make_unique<HostProcess>(
            std::vector<std::string>{KX1_ENGINE_PATH, "--lab-host", std::to_string(port)}, dir / "game", dir.path());
        if (process->pid <= 0)
            return ::testing::AssertionFailure() << "the host did not start";
        if (!process->waitForOutput("KX1LAB READY " + std::to_string(port) + "\n"))
            return ::testing::AssertionFailure() << process->err;
        return ::testing::AssertionSuccess();
    }
};

// A connection to a Lab host that sends lines and reads message lines (frames' pixels passed over).
class Client {
public:
    explicit Client(int port) {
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
    ~Client() { drop(); }
    void drop() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    bool ok() const { return fd >= 0; }
    bool send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // The next line that begins with the prefix (others are passed over); empty when none came in time.
    std::string waitFor(const std::string& prefix, int timeoutMs = 60000) {
        long long deadline = nowMs() + timeoutMs;
        for (;;) {
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.rfind(prefix, 0) == 0)
                    return line;
            }
            if (!read(static_cast<int>(deadline - nowMs())))
                return "";
        }
    }
    // Types a line into the host's console: the text of its answer, empty when none came in time.
    std::string console(const std::string& line, int timeoutMs) {
        EXPECT_TRUE(send(R"({"cmd":"console","line":")" + line + "\"}\n"));
        return Json::parse(waitFor(R"({"t":"console")", timeoutMs))["text"].str("");
    }
    // Loads a map into the Test Zoo: whether it loaded.
    bool load(const std::string& map, int timeoutMs = 120000) {
        EXPECT_TRUE(send(R"({"cmd":"load","request":"r","map":")" + map + "\"}\n"));
        return Json::parse(waitFor(R"({"t":"mapLoaded")", timeoutMs))["ok"].truthy();
    }
    // Whether the host closed the connection within the time.
    bool closedByHost(int timeoutMs = 30000) {
        long long deadline = nowMs() + timeoutMs;
        while (read(static_cast<int>(deadline - nowMs()))) {
        }
        return eof;
    }

private:
    bool read(int timeoutMs) {
        if (fd < 0 || eof || timeoutMs <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buf[65536];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            eof = true;
            return false;
        }
        pending.append(buf, static_cast<size_t>(n));
        return true;
    }
    int fd = -1;
    bool eof = false;
    std::string pending;
};

} // namespace labtest

} // namespace kx1
