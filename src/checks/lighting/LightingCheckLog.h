#pragma once
// The report writer of the lighting checks: each verdict becomes one "PASS " or "FAIL " line of the report the
// suite builds in memory, and a failure raises the suite's counter. The suite owns the stream and the counter;
// copies of the log write to the same ones.

#include <ostream>

namespace kx1 {

struct LightingCheckLog {
    std::ostream* out = nullptr;
    int* failures = nullptr;

    // "PASS " or "FAIL ", the message unchanged and a newline; a failure adds 1 to the counter. A null message
    // writes as an empty one.
    void check(const char* message, bool ok) const;
};

} // namespace kx1
