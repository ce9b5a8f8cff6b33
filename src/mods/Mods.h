#pragma once
// Mod management: the installed mods and their manifests, the stored values of their settings, and mods.cfg
// with the mods folder, the switched-on mods and the Load-mods switch.

#include "foundation/Extras.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

struct Json;

// The contents of mods.cfg.
struct ModSwitches {
    std::string folder;            // the mods folder; empty: the default one
    std::set<std::string> enabled; // folder names of the switched-on mods
    bool loadMods = true;
    bool hasLoadMods = false; // the file had a "loadMods=" line
};

// One setting a mod declares in its manifest, with its stored value.
struct ModSetting {
    std::string key;
    std::string label;
    std::string about;
    std::string type = "slider"; // "slider", "toggle" or "choice"
    float min = 0;
    float max = 1;
    float defaultValue = 0;
    float value = 0;
    std::vector<std::string> choices;
};

// One installed mod.
struct Mod {
    std::string id;
    std::vector<std::string> dependencies; // ids or folder names of the mods this one needs
    std::string folder;                    // the folder name
    std::string path;                      // full path of the mod's folder
    std::string name;
    std::string author;
    std::string version;
    std::string about;
    std::vector<std::string> replaces;
    std::string preview;
    std::string palette;
    std::string originalPalette;
    std::string picture; // full path of the picture file, empty unless it passed the checks
    std::vector<ModSetting> settings;
    bool enabled = false;
};

// Text taken as UTF-8 made a path, and a path's text as UTF-8; neither touches the disk. Paths here are the
// file system's bytes, which the mods code keeps as UTF-8.
std::filesystem::path utf8Path(const std::string& text);
std::string utf8Text(const std::filesystem::path& path);

namespace Mods {

// Mods are loaded: the "mods" switch of the extras table.
inline bool& loadModsFlag = ExtraFlags::mods;

// Installed mods.
std::string folder();
std::vector<Mod> list();
std::vector<ModSetting> settings(const std::string& folderName, const Json& declared);
int hdCompression(const std::string& folderName);
void setSetting(const std::string& folderName, const std::string& key, float value);
std::vector<std::string> enabledFolders();

// The switches file.
std::string configPath();
ModSwitches readSwitches();
bool writeSwitches(const ModSwitches& switches);
void loadSwitches();
// Switches a mod (by folder name or id) on with the mods it needs, or off; false with `lastError` telling why.
bool setEnabled(const std::string& name, bool on);
// Why the mod cannot be switched off now; empty when it can.
std::string offReason(const std::string& name);
void setVeto(std::function<std::string(const std::string&)> veto);
const std::string& lastError();
bool setLoadMods(bool on);
// Stores the mods folder; false with `lastError` telling why.
bool setFolder(const std::string& folder);

// The switches file's mods become the running set (at start-up and after a successful switch).
void markApplied();
// The folder names that the running game was loaded with.
std::vector<std::string> activeFolders();
// Puts the running set back into the switches file and the Load-mods switch.
void revertSwitches();
// A text that changes whenever the switches file's folder, load switch or switched-on mods change.
std::string runningSignature();
// Removes the old folders a move of the mods folder left behind, once per process.
void cleanUp();
// The process-wide state of the switches back to its start: no error, no veto, no running set, the clean-up
// not yet run (a new program, and the tests).
void resetState();

// Connects the foundation's resource loading and switches to mod management.
void installLinks();

} // namespace Mods

} // namespace kx1
