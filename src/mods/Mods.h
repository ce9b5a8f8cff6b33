#pragma once
// Mod management: the mods folder, mods.cfg with the switched-on mods and the Load-mods switch.

#include "foundation/Extras.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

// The contents of mods.cfg.
struct ModSwitches {
    std::string folder;            // the mods folder; empty: the default one
    std::set<std::string> enabled; // folder names of the switched-on mods
    bool loadMods = true;
    bool hasLoadMods = false; // the file had a "loadMods=" line
};

// One installed mod.
struct Mod {
    std::string id;
    std::vector<std::string> dependencies;
    std::string folder; // the folder name
    std::string path;   // full path of the mod's folder
    std::string name;
    bool enabled = false;
};

namespace Mods {

// Mods are loaded: the "mods" switch of the extras table.
inline bool& loadModsFlag = ExtraFlags::mods;

std::string configPath();
ModSwitches readSwitches();
bool writeSwitches(const ModSwitches& switches);
void loadSwitches();
bool setLoadMods(bool on);
void setVeto(std::function<std::string(const std::string&)> veto);
const std::string& lastError();

std::string folder();
std::vector<Mod> list();
std::vector<std::string> enabledFolders();
void cleanUp();

// Connects the foundation's resource loading and switches to mod management.
void installLinks();

// The switches file's mods become the running set (at start-up and after a successful switch).
void markApplied();
// The folder names that the running game was loaded with.
std::vector<std::string> activeFolders();
// A text that changes whenever the switched-on mods in the switches file change.
std::string runningSignature();

} // namespace Mods

} // namespace kx1
