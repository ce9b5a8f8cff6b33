/*
 * Forwards each call to the matching slot of one shared Hooks record, testing the slot anew every
 * time, so a partly filled record works, an empty slot gives a fixed fallback or does nothing, and
 * a hook installed later takes effect at the next call.
 */
#include "foundation/ModLink.h"

namespace kx1 {

namespace ModLink {

Hooks& hooks() {
    static Hooks h;
    return h;
}

void loadSwitches() {
    if (hooks().loadSwitches)
        hooks().loadSwitches();
}

bool setLoadMods(bool on) {
    return hooks().setLoadMods ? hooks().setLoadMods(on) : false;
}

std::vector<std::string> enabledFolders() {
    return hooks().enabledFolders ? hooks().enabledFolders() : std::vector<std::string>{};
}

std::vector<ModEntry> list() {
    return hooks().list ? hooks().list() : std::vector<ModEntry>{};
}

int hdCompression(const std::string& folderName) {
    return hooks().hdCompression ? hooks().hdCompression(folderName) : 1;
}

std::string folder() {
    return hooks().folder ? hooks().folder() : std::string();
}

} // namespace ModLink

} // namespace kx1
