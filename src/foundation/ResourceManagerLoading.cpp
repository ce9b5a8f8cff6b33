// The loading job and the reload after a change of mods.

#include "foundation/KxdFile.h"
#include "foundation/ResourceManager.h"

void ResourceManager::load(float* progress, std::atomic<bool>* done) {
    loadResourceMap(progress, 33);
    // Start-up ends with the loading job: from now on an archive that cannot be opened never ends the
    // program.
    KxdFile::setEndOnOpenFailure(false);
    if (done)
        done->exchange(true);
}

bool ResourceManager::reload() {
    resourceMap.clear();
    providers.clear();
    archiveRank.clear();
    strings.clear();
    forgetLooseFiles();
    mapLoaded = false;
    float progress = 0;
    loadResourceMap(&progress, 33);
    return true;
}
