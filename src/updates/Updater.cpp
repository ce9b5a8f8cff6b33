/*
 * Answers the version and build kind from compile-time macros; the start-up check and launch
 * acknowledgement do nothing, and the command-line check throws.
 */
#include "updates/Updater.h"

#include <stdexcept>

namespace kx1 {

namespace Updater {

std::string version() {
    return KX1_VERSION;
}
bool testRelease() {
    return KX1_TEST_RELEASE;
}
bool officialRelease() {
    return KX1_OFFICIAL_RELEASE;
}

int checkCommandLine(bool) {
    throw std::runtime_error("the update check is not part of this build yet");
}

void startCheck() {}

bool handedOff() {
    return false;
}

void acknowledgeLaunch(int, char**) {}

} // namespace Updater

} // namespace kx1
