#include "shell/Startup.h"

#include "foundation/Config.h"
#include "foundation/MemoryDumpLog.h"
#include "foundation/MemoryTracker.h"
#include "foundation/Paths.h"
#include "mods/Mods.h"
#include "ui/FontManager.h"
#include "updates/Updater.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

std::string versionSuffix() {
    if (Updater::testRelease())
        return " (test release: no updates)";
    if (!Updater::officialRelease())
        return " (a build of one's own)";
    return "";
}

} // namespace

int runEngine(int argc, char** argv) {
    // A Lab host runs without sound. (The Windows build picks its audio driver here; SDL's own choice is
    // right on this platform.)
    if (hasArgument(argc, argv, "--lab-host"))
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

    Mods::installLinks();
    FontManager::installFactory();

    MemoryTracker::instance();
    SDL_Log("Memory tracking initialized");
    if (!Paths::init())
        return 1;

    auto config = std::make_unique<Config>(Paths::configFile());
    SDL_Log("KX1-Engine %s%s", Updater::version().c_str(), versionSuffix().c_str());

    // Shutdown.
    SDL_Log("Writing final memory report...");
    MemoryTracker::instance().printTable();
    MemoryDumpLog::instance().shutdown();
    return 0;
}
