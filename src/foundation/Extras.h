#pragma once
// The optional behaviours the player can switch on and off: one process-wide flag each, stored in the
// "Extras" section of zoo.ini (the "mods" switch lives in mod management's mods.cfg).

#include <string>
#include <vector>

struct Extra {
    const char* name;        // lower-case key in "Extras"
    const char* description; // shown to the player
    bool* flag;              // the flag the feature code reads
};

// The flags, with their built-in defaults. The feature code reads them directly.
namespace ExtraFlags {
extern bool daynight;
extern bool fastforward;
extern bool allunlocked;
extern bool fencemodes;
extern bool staffpaths;
extern bool smoothroutes;
extern bool maptooltips;
extern bool elevatedpaths;
extern bool pathmodes;
extern bool hotkeys;
extern bool mods;
extern bool modmenu;
extern bool updatechecks;
extern bool misnamedart;
extern bool tankgroundback;
extern bool nofenceonpath;
extern bool modfilter;
extern bool custommaps;
extern bool infocloseslists;
extern bool smartstack;
extern bool dragwindows;
extern bool suitabilityadvice;
extern bool showstatus;
extern bool tankclip;
extern bool celebrations;
extern bool infinitemoney;
extern bool optionswindow;
} // namespace ExtraFlags

// The table of switches in their fixed order.
std::vector<Extra>& extras();
// Sets every flag from zoo.ini, then lets mod management decide the "mods" switch.
void loadExtras();
// Stores one switch whose flag the caller has already set. When the store fails or is refused, the flag
// is put back and the answer is false (mod management then holds the last-error text).
bool setExtra(const std::string& name, bool on);
