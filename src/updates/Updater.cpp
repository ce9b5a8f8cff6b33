#include "updates/Updater.h"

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

} // namespace Updater
