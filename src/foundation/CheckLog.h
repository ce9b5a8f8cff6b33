#pragma once
// The report of a check suite: its lines in memory and the number of checks that failed. Every check line reads
// "PASS " or "FAIL " followed by its text; other lines are plain information.

#include <sstream>
#include <string>

namespace kx1 {

struct CheckLog {
    std::ostringstream report;
    int failures = 0;
};

// Appends "PASS " or "FAIL ", the text and a newline; a failed check adds one to the failure count.
void writeCheckLine(CheckLog& log, const std::string& text, bool pass);

} // namespace kx1
