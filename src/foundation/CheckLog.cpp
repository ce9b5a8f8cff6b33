#include "foundation/CheckLog.h"

namespace kx1 {

void writeCheckLine(CheckLog& log, const std::string& text, bool pass) {
    log.report << (pass ? "PASS " : "FAIL ") << text << '\n';
    if (!pass)
        ++log.failures;
}

} // namespace kx1
