/*
 * Keeps the last file's path in the user settings, so it outlasts the run, and the last error text
 * only in memory.
 */
#include "save/SaveGame.h"

#include "foundation/Settings.h"

namespace kx1 {

namespace SaveGame {

namespace {
std::string lastErrorText;
}

std::string lastFile() {
    return readSetting("user", "lastfile", "");
}

void rememberLastFile(const std::string& path) {
    writeSetting("user", "lastfile", path);
}

const std::string& lastError() {
    return lastErrorText;
}

void setLastError(const std::string& text) {
    lastErrorText = text;
}

} // namespace SaveGame

} // namespace kx1
