#pragma once
// Writes the memory tracker's contents into a text file, one file per report, named after the moment and a
// reason. The shutdown report is written only when `dumpOnShutdown` is on; it is off from the start.

#include <chrono>
#include <string>

namespace kx1 {

class MemoryDumpLog {
public:
    std::string folder = "logs"; // relative to the working folder; never created here
    std::string lastPath;        // the last report written
    std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
    bool dumpOnShutdown = false;

    static MemoryDumpLog& instance();

    // folder + "/memory_" + local time as %Y%m%d_%H%M%S + "_" + reason + ".txt"
    std::string reportPath(const std::string& reason) const;
    // Writes one report, replacing a file of the same name; answers its path, or "" when it cannot be written.
    std::string writeReport(const std::string& reason);
    // Writes the "shutdown" report when the switch is on; otherwise does nothing.
    void shutdown();

private:
    MemoryDumpLog() = default;
};

} // namespace kx1
