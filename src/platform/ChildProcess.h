#pragma once
// A program started to run on beside this one (not waited for at once): an argument vector, never a shell;
// it gets no descriptors of ours but standard input, output and error, and a session of its own, so that
// ending it also ends the programs it started. A ready signal is a named pipe in a folder: the other program
// writes one byte into it once it is ready.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kx1 {

namespace platform {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() = default; // the program runs on when the object goes
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with the arguments (args[0] is its name as it sees it) in the folder `cwd`, with this
    // process's environment. False when it could not be started.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& cwd);
    // True once it has ended (it is then reaped); `exitCode` gets its status, 128 + signal when killed.
    bool ended(int* exitCode = nullptr);
    // Ends it and every program of its session at once.
    void kill();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

// A named pipe that another program signals by writing into it.
class ReadySignal {
public:
    ReadySignal() = default;
    ~ReadySignal(); // closes and removes the pipe
    ReadySignal(const ReadySignal&) = delete;
    ReadySignal& operator=(const ReadySignal&) = delete;

    // Makes the pipe at `path` (only this user may use it). False when it cannot be made.
    bool create(const std::filesystem::path& path);
    // Waits up to `timeoutMs` for a byte; true once one came.
    bool wait(int timeoutMs);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int readEnd_ = -1;
    int writeEnd_ = -1; // held open so that a writer that closes without writing is no end of the pipe
    bool signalled_ = false;
};

// The full path of the running program; empty when it cannot be found.
std::filesystem::path ownExecutable();

} // namespace platform

} // namespace kx1
