#pragma once
// The report of a check suite: its lines in memory and the number of checks that failed. Every check line reads
// "PASS " or "FAIL " followed by its text; other lines are plain information and go straight to `report`.

#include <sstream>
#include <string>

namespace kx1 {

struct CheckLog {
    std::ostringstream report;
    int failures = 0;

    // "PASS " or "FAIL ", the text unchanged and a newline; a failed check adds one to the failure count.
    void check(bool ok, const std::string& text);
    // Another suite run as a stage counts as one failure when it failed at all, however many checks it failed.
    void addStage(int stageResult) { failures += stageResult != 0 ? 1 : 0; }
    // The suite's result: 1 when any check failed, else 0.
    int result() const { return failures > 0 ? 1 : 0; }
};

// The same as `log.check(pass, text)`.
void writeCheckLine(CheckLog& log, const std::string& text, bool pass);

} // namespace kx1
