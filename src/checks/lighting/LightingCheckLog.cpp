/*
 * Turns each verdict into a report line and a failure count, either target optional.
 */
#include "checks/lighting/LightingCheckLog.h"

namespace kx1 {

void LightingCheckLog::check(const char* message, bool ok) const {
    if (out)
        *out << (ok ? "PASS " : "FAIL ") << (message ? message : "") << '\n';
    if (!ok && failures)
        ++*failures;
}

} // namespace kx1
