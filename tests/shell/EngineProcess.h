#pragma once
// The program started as a separate process whose window is closed once its standard error shows a line:
// SDL turns the termination signal into the window's quit request.

#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace kx1 {

namespace testkit {

// How long a child program may run before it is killed: long enough only to stop a hung one, and under the
// test's own limit (tests/CMakeLists.txt), so that a hung child fails its test with what it printed.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kChildLimitMs = 240000;
#else
constexpr int kChildLimitMs = 300000;
#endif

// Runs the program with the environment changes in `cwd`; once `stopNow` answers true (asked with what standard
// error holds so far, whenever the program writes and at least every `everyMs` milliseconds) the program is sent
// `stopSignal`. The program is killed after `timeoutMs`.
inline platform::ProcessResult runEngineStopping(const std::vector<std::string>& args,
                                                 const std::map<std::string, std::optional<std::string>>& env,
                                                 const std::string& cwd,
                                                 const std::function<bool(const std::string&)>& stopNow, int timeoutMs,
                                                 int stopSignal, int everyMs = -1) {
    platform::ProcessResult result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<std::string> envStrings;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('='))))
            envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (value)
            envStrings.push_back(name + "=" + *value);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    result.started = true;

    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
    };
    long long deadline = now() + timeoutMs;
    bool closed = !stopNow;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        long long left = deadline - now();
        if (left <= 0) {
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        if (poll(fds, 2, static_cast<int>(!closed && everyMs >= 0 ? std::min<long long>(left, everyMs) : left)) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                texts[i]->append(buf, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (!closed && stopNow(result.err)) {
            closed = true;
            kill(pid, stopSignal);
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0)
            close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Runs the program with the environment changes in `cwd`; when `closeAfter` appears on standard error the
// window is closed (or the program is sent `stopSignal` in place of the termination signal). The program is
// killed after `timeoutMs`.
inline platform::ProcessResult runEngineUntil(const std::vector<std::string>& args,
                                              const std::map<std::string, std::optional<std::string>>& env,
                                              const std::string& cwd, const std::string& closeAfter,
                                              int timeoutMs = kChildLimitMs, int stopSignal = SIGTERM) {
    std::function<bool(const std::string&)> seen;
    if (!closeAfter.empty())
        seen = [&](const std::string& err) { return err.find(closeAfter) != std::string::npos; };
    return runEngineStopping(args, env, cwd, seen, timeoutMs, stopSignal);
}

} // namespace testkit

} // namespace kx1
