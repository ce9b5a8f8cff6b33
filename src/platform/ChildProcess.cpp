/*
 * Starts a program with posix_spawn, polls for its end without blocking, and can kill its whole
 * process group. ChildProcess keeps the process id from a successful start, and ended() both reaps
 * the process and remembers its status, which in turn stops kill() from signalling an id no longer
 * in use. ReadySignal is separate: create() makes and opens a named pipe, and wait() polls it for
 * the byte that another program writes.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace kx1 {

namespace platform {

bool ChildProcess::start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& cwd) {
    // One object runs one program: the id is kept after the program ends, so a second start is
    // refused. After a failed start the id is still unset and another try is possible.
    if (pid_ > 0 || args.empty())
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    // The first step that fails skips the rest and the spawn itself, so both spawn objects are
    // destroyed in one place below.
    bool ready = true;
    if (!cwd.empty())
        ready = posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str()) == 0;
    // Only standard input, output and error go to the child.
    ready = ready && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    // A blocked signal mask and ignored signals are inherited across exec, so the child gets an
    // empty mask and the default SIGPIPE action.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ready = ready && posix_spawnattr_setsigmask(&attr, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attr, &defaults) == 0 &&
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number directly; -1 here only marks a preparation that failed.
    int rc = ready ? posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ) : -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    pid_ = pid;
    ended_ = false;
    return true;
}

bool ChildProcess::ended(int* exitCode) {
    // A program never started counts as ended, and exitCode is left untouched.
    if (pid_ <= 0)
        return true;
    if (!ended_) {
        int status = 0;
        pid_t got;
        while ((got = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (got == pid_) {
            ended_ = true;
            // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        } else if (got < 0) {
            ended_ = true; // not our child any more
        }
    }
    if (ended_ && exitCode)
        *exitCode = exitCode_;
    return ended_;
}

void ChildProcess::kill() {
    // Once reaped, the id may belong to another process, so nothing is sent. The signal alone does
    // not reap: ended() must still be called afterwards.
    if (pid_ <= 0 || ended_)
        return;
    // Its own session: the group has its id.
    if (::kill(-pid_, SIGKILL) != 0)
        ::kill(pid_, SIGKILL);
}

ReadySignal::~ReadySignal() {
    if (readEnd_ >= 0)
        close(readEnd_);
    if (writeEnd_ >= 0)
        close(writeEnd_);
    // The path is set only after this object made the pipe, so a file that was already there is
    // never removed.
    if (!path_.empty())
        unlink(path_.c_str());
}

bool ReadySignal::create(const std::filesystem::path& path) {
    if (!path_.empty() || mkfifo(path.c_str(), 0600) != 0)
        return false;
    path_ = path;
    // The read end must come first: opening a pipe for writing without blocking fails while it has
    // no reader.
    readEnd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (readEnd_ >= 0)
        writeEnd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return readEnd_ >= 0 && writeEnd_ >= 0;
}

bool ReadySignal::wait(int timeoutMs) {
    if (signalled_)
        return true;
    if (readEnd_ < 0)
        return false;
    pollfd fd{readEnd_, POLLIN, 0};
    // A negative timeout would make poll wait for ever, so it becomes a single immediate check.
    int n = poll(&fd, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (n > 0 && (fd.revents & POLLIN)) {
        char byte;
        if (read(readEnd_, &byte, 1) == 1)
            signalled_ = true;
    }
    return signalled_;
}

std::filesystem::path ownExecutable() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

} // namespace platform

} // namespace kx1
