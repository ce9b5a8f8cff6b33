#pragma once
// What the foundation asks of mod management, which is built on top of it: mod management installs these
// functions at start-up (Mods::installLinks). Until then there are no mods.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace ModLink {

// One installed mod, as the resource map and its provenance answers need it.
struct ModEntry {
    std::string folder; // last component of the mod's folder path
    std::string path;   // full path of the mod's folder
    bool enabled = false;
    std::vector<std::pair<std::string, float>> settings; // the current values of its own settings, by key
};

struct Hooks {
    std::function<void()> loadSwitches;                       // reads mods.cfg, sets the "mods" switch
    std::function<bool(bool)> setLoadMods;                    // the Load-mods switch; false when refused
    std::function<std::vector<std::string>()> enabledFolders; // folders of the switched-on mods
    std::function<std::vector<ModEntry>()> list;              // every installed mod
    std::function<int(const std::string&)> hdCompression;     // a mod's "hdcompression" choice, by folder name
    std::function<std::string()> folder;                      // the mods folder
};

Hooks& hooks();

// The calls, each answering "no mods" while no hook is installed.
void loadSwitches();
bool setLoadMods(bool on);
std::vector<std::string> enabledFolders();
std::vector<ModEntry> list();
// 1 (compressed, fast) while no hook is installed.
int hdCompression(const std::string& folderName);
std::string folder();

} // namespace ModLink

} // namespace kx1
