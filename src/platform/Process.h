#pragma once
// Starting other programs: arguments as a vector (never through a shell), pipes for their output.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kx1 {

namespace platform {

struct ProcessResult {
    bool started = false;  // the program could be started at all
    bool timedOut = false; // killed after the time limit
    int exitCode = -1;     // exit status, or 128 + signal number
    std::string out;       // everything written to standard output
    std::string err;       // everything written to standard error
};

// Runs `args[0]` (looked up on PATH) with the arguments and waits for it. `env` sets (value) or removes
// (nullopt) environment variables for the child; `cwd` is its working folder when not empty. The child is
// killed after `timeoutMs` milliseconds when that is positive. Output is capped at 64 MB per stream.
ProcessResult runProcess(const std::vector<std::string>& args,
                         const std::map<std::string, std::optional<std::string>>& env, const std::string& cwd,
                         int timeoutMs);

// True when an executable file of that name lies in a folder of PATH.
bool onPath(const std::string& program);

} // namespace platform

} // namespace kx1
