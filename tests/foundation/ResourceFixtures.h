#pragma once
// Shared set-up of the archive and resource tests: switched-on mods through a mods.cfg of the test's own,
// and a resource manager over a folder's zoo.ini.

#include "TestFiles.h"
#include "foundation/Config.h"
#include "foundation/Extras.h"
#include "foundation/ModLink.h"
#include "foundation/ResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

// Points mod management at `modsFolder` with the given mods switched on, for the object's lifetime.
class SwitchedOnMods {
public:
    SwitchedOnMods(const std::filesystem::path& cfg, const std::filesystem::path& modsFolder,
                   const std::vector<std::string>& enabled)
        : cfg_(cfg), folder_(modsFolder), env_("KX1_MODS_CONFIG", cfg.string()), saved_(ExtraFlags::mods) {
        set(enabled);
    }
    ~SwitchedOnMods() { ExtraFlags::mods = saved_; }

    void set(const std::vector<std::string>& enabled) {
        std::string text = "folder=" + folder_.string() + "\r\nloadMods=1\r\n";
        for (const std::string& name : enabled)
            text += "enabled=" + name + "\r\n";
        writeFile(cfg_, text);
        ModLink::loadSwitches();
    }

private:
    std::filesystem::path cfg_;
    std::filesystem::path folder_;
    ScopedEnv env_;
    bool saved_;
};

// A manager over the zoo.ini at `ini`, its map built.
struct LoadedResources {
    explicit LoadedResources(const std::filesystem::path& ini) : config(ini.string()), resources(&config) {
        forgetLooseFiles();
        resources.loadResourceMap(&progress, 33);
    }
    // Every palette of the resource map made known to the palette manager, and, when `load`, read.
    void usePalettes(bool load) {
        for (const std::string& key : resources.list("", ".pal"))
            resources.palletManager().setLocation(key, resources.locate(key));
        if (load)
            resources.loadPalettes(&progress, 100);
    }
    Config config;
    ResourceManager resources;
    float progress = 0;
};

inline std::string zooIni(const std::string& paths) {
    return "[resource]\r\npath=" + paths + "\r\n";
}

} // namespace testkit

} // namespace kx1
