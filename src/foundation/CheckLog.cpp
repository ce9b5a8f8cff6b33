/*
 * Turns each check into one report line and counts the failures that decide the suite's result.
 */
#include "foundation/CheckLog.h"

namespace kx1 {

void CheckLog::check(bool ok, const std::string& text) {
    report << (ok ? "PASS " : "FAIL ") << text << '\n';
    if (!ok)
        ++failures;
}

void writeCheckLine(CheckLog& log, const std::string& text, bool pass) {
    log.check(pass, text);
}

} // namespace kx1
