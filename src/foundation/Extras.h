#pragma once
// The optional behaviours the player can switch on and off: one process-wide flag each, stored in the
// "Extras" section of zoo.ini (the "mods" switch lives in mod management's mods.cfg).

#include <string>
#include <vector>

namespace kx1 {

struct Extra {
    const char* name;        // lower-case key in "Extras"
    const char* description; // shown to the player
    bool* flag;              // the flag the feature code reads
};

// The flags, with their built-in defaults, in one struct; the feature code reads them through the names in
// ExtraFlags, which refer to its members.
struct FeatureFlags {
    bool daynight = false;
    bool fastforward = false;
    bool allunlocked = true;
    bool fencemodes = true;
    bool staffpaths = true;
    bool smoothroutes = true;
    bool maptooltips = true;
    bool elevatedpaths = true;
    bool pathmodes = true;
    bool hotkeys = true;
    bool mods = true;
    bool modmenu = true;
    bool updatechecks = true;
    bool misnamedart = true;
    bool tankgroundback = true;
    bool nofenceonpath = false;
    bool modfilter = true;
    bool custommaps = true;
    bool infocloseslists = false;
    bool smartstack = true;
    bool dragwindows = true;
    bool suitabilityadvice = true;
    bool showstatus = true;
    bool tankclip = true;
    bool celebrations = false;
    bool infinitemoney = false;
    bool optionswindow = true;

    // Every flag back to its built-in default.
    void reset() { *this = FeatureFlags(); }
};

FeatureFlags& featureFlags();

namespace ExtraFlags {
extern bool& daynight;
extern bool& fastforward;
extern bool& allunlocked;
extern bool& fencemodes;
extern bool& staffpaths;
extern bool& smoothroutes;
extern bool& maptooltips;
extern bool& elevatedpaths;
extern bool& pathmodes;
extern bool& hotkeys;
extern bool& mods;
extern bool& modmenu;
extern bool& updatechecks;
extern bool& misnamedart;
extern bool& tankgroundback;
extern bool& nofenceonpath;
extern bool& modfilter;
extern bool& custommaps;
extern bool& infocloseslists;
extern bool& smartstack;
extern bool& dragwindows;
extern bool& suitabilityadvice;
extern bool& showstatus;
extern bool& tankclip;
extern bool& celebrations;
extern bool& infinitemoney;
extern bool& optionswindow;
} // namespace ExtraFlags

// The table of switches in their fixed order.
std::vector<Extra>& extras();
// Sets every flag from zoo.ini, then lets mod management decide the "mods" switch.
void loadExtras();
// Stores one switch whose flag the caller has already set. When the store fails or is refused, the flag
// is put back and the answer is false (mod management then holds the last-error text).
bool setExtra(const std::string& name, bool on);

} // namespace kx1
