/*
 * Keeps the switches of the optional features in one FeatureFlags object and ties them to their
 * names in the settings file. The references in ExtraFlags are aliases of its members, and the
 * table in extras() pairs a name and a description with the address of the same member, so a
 * change made by any of these routes is seen by the others. loadExtras sets the flags from the
 * file, while setExtra stores a change that its caller has already made.
 */
#include "foundation/Extras.h"

#include "foundation/IniReader.h"
#include "foundation/ModLink.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"

namespace kx1 {

namespace {

// The single storage behind the switches. Whatever a flag holds before loadExtras runs is its
// default, since settings that are missing leave it alone.
FeatureFlags flags;

} // namespace

FeatureFlags& featureFlags() {
    // The same object the ExtraFlags references point into: setting featureFlags().hotkeys also
    // changes ExtraFlags::hotkeys.
    return flags;
}

namespace ExtraFlags {
// These are references, not copies, so they hold no state of their own. A new switch needs a
// member in FeatureFlags, a reference here and a row in extras(); without the row loadExtras does
// not read it and setExtra cannot put it back.
bool& daynight = flags.daynight;
bool& fastforward = flags.fastforward;
bool& allunlocked = flags.allunlocked;
bool& fencemodes = flags.fencemodes;
bool& staffpaths = flags.staffpaths;
bool& smoothroutes = flags.smoothroutes;
bool& maptooltips = flags.maptooltips;
bool& elevatedpaths = flags.elevatedpaths;
bool& pathmodes = flags.pathmodes;
bool& hotkeys = flags.hotkeys;
// This switch is stored through ModLink and not by writeSetting as the others are; see setExtra.
bool& mods = flags.mods;
bool& modmenu = flags.modmenu;
bool& updatechecks = flags.updatechecks;
bool& misnamedart = flags.misnamedart;
bool& tankgroundback = flags.tankgroundback;
bool& nofenceonpath = flags.nofenceonpath;
bool& modfilter = flags.modfilter;
bool& custommaps = flags.custommaps;
bool& infocloseslists = flags.infocloseslists;
bool& smartstack = flags.smartstack;
bool& dragwindows = flags.dragwindows;
bool& suitabilityadvice = flags.suitabilityadvice;
bool& showstatus = flags.showstatus;
bool& tankclip = flags.tankclip;
bool& celebrations = flags.celebrations;
bool& infinitemoney = flags.infinitemoney;
bool& optionswindow = flags.optionswindow;
} // namespace ExtraFlags

// The name in a row is also the key under [Extras] in the settings file, so renaming one makes an
// existing setting go unread and the flag fall back to its default.
std::vector<Extra>& extras() {
    using namespace ExtraFlags;
    // Built on the first call and kept for the life of the program. Taking the address of a
    // reference gives the address of the member it stands for, so the flag pointers lead straight
    // into the shared object.
    static std::vector<Extra> table = {
        {"daynight",
         "a twelve-minute day and night cycle, lights at dusk and directional scenery shadows; visual only (off: the "
         "original's constant daylight)",
         &daynight},
        {"fastforward",
         "an attached speed button cycles normal, double and five-times speed without changing pause (off: original "
         "controls and normal speed)",
         &fastforward},
        {"allunlocked", "freeform items all available from the start (off: released month by month)", &allunlocked},
        {"fencemodes", "fence drag modes, Tab to cycle (off: the fence follows the mouse)", &fencemodes},
        {"staffpaths", "staff take paths and idle on them (off: wander open ground)", &staffpaths},
        {"smoothroutes", "routes straightened where the way is clear (off: tile by tile)", &smoothroutes},
        {"maptooltips", "tool hints shown over the map (off: only on buttons)", &maptooltips},
        {"elevatedpaths", "raised walkways and stairs, the wheel sets the height (off: none, as KX1)", &elevatedpaths},
        {"pathmodes", "path and walkway drags bend once, Tab to cycle (off: the path follows the mouse)", &pathmodes},
        {"hotkeys",
         "Esc puts the bulldozer away, Ctrl+Z undoes, Q / E turn an object being placed, Alt+Enter or F11 switches "
         "full screen (off: their buttons only)",
         &hotkeys},
        {"mods",
         "mods switched on in the mods folder are loaded over the game's files (off: the original's files only)",
         &mods},
        {"modmenu",
         "the Mod Menu - your mods on or off, their folder - from Game Options' Mods (with the original options "
         "panel: the main menu's Get New Kestrelia Items) (off: none, as the original, whose download service is "
         "gone)",
         &modmenu},
        {"updatechecks",
         "an installed official build checks for updates when it starts, and asks before downloading (off: Check now "
         "still works in Game Options > Updates)",
         &updatechecks},
        {"misnamedart",
         "Tidewell art the game's files name wrongly (its own art, shipped under a misspelt name: the hammerhead's "
         "thrash, the marlin's, shadows) is found and shown (off: missing, as the original)",
         &misnamedart},
        {"tankgroundback",
         "a tank taken away puts its ground back as it was before it sank - heights and terrain (off: the sunken hole "
         "stays, as the original)",
         &tankgroundback},
        {"nofenceonpath",
         "fences and tank walls can't be built across a path (off: they can be, as the original - a tank then asks "
         "to clear the path before it fills)",
         &nofenceonpath},
        {"modfilter",
         "the buy panels' content filter (All, Kestrelia, Bonegrove, Tidewell) has a Mods choice too: only what your "
         "switched-on mods add or change (off: the original's four choices)",
         &modfilter},
        {"custommaps",
         "freeform maps made in the KX1 Lab, from mods switched on, are in the map list and play - a map design over "
         "one of the game's maps: its ground, paths, fences and objects (off: the game's own maps only)",
         &custommaps},
        {"infocloseslists",
         "opening an information window (an animal, a guest, a keeper...) closes the bottom bar's open list - "
         "Animals, Guests, Exhibits or Staff - so it doesn't cover the window (off: the list stays open, as the "
         "original)",
         &infocloseslists},
        {"smartstack",
         "a window opening where it would cover another open window goes beside it instead - above it, or to its "
         "left (off: where the original puts it, over the other)",
         &smartstack},
        {"dragwindows",
         "every window can be dragged by its title bar and stays where you leave it, next time too (off: only the "
         "windows the original lets you drag - Zoo Status, Recommendations, plaques, messages - and only until the "
         "game closes)",
         &dragwindows},
        {"suitabilityadvice",
         "while an animal's exhibit is less suitable than its kind wants, its Zookeeper Recommendations name each "
         "part costing it - native objects, foliage, rocks, hills, terrain - and never say the exhibit is well "
         "suited (off: as the original, which names only parts far off and can call an exhibit that angers an "
         "animal well suited)",
         &suitabilityadvice},
        {"showstatus",
         "the Show Script window has a line under its lists saying why its show can't start yet (no water, no home "
         "tank, no species, no tricks, no marine specialist) or what the show is doing, a trick it can't do says "
         "(unavailable), and a grandstand's window names the show tank it serves (off: none of these, as the "
         "original)",
         &showstatus},
        {"tankclip",
         "a tank animal is drawn only as far as the water goes: its art is cut off at the glass, so a big fish "
         "turning by a wall no longer shows its head and tail over it, out across the ground (off: its whole "
         "sprite, as the original drew it)",
         &tankclip},
        {"celebrations",
         "themed celebrations through the year, for looks and sound only: the date shows its day (25 Dec, Year 1), "
         "news a few days ahead, a biplane over New Year and the zoo's birthday, witches through Halloween week and "
         "guests and buildings in the Halloween colours on 31 October, Santa through Christmas week, guests in pink "
         "on Valentine's Day; the calendar, goals, books and rating are not changed (off: the original's date and "
         "its own 15 September, 31 October and 25 December events only)",
         &celebrations},
        {"infinitemoney",
         "a cheat: buy anything whatever your cash - spending still shows in the zoo's finances, but your cash never "
         "goes down, and research, conservation and marketing are always paid for (off: the zoo's money, as the "
         "original)",
         &infinitemoney},
        {"optionswindow",
         "Game Options opens as a window with every setting - graphics, sound, controls, gameplay - and the main "
         "menu has it too (off: the original's side panel, and no main menu entry)",
         &optionswindow},
    };
    // Handed out by reference, so callers share this one table and an edit to a row would be seen
    // by all of them.
    return table;
}

// Applies the stored settings on top of the values the flags already have. It does not reset them
// first, so calling it again leaves a flag as it is when its key is no longer in the file.
void loadExtras() {
    IniReader ini(Paths::configFile());
    for (Extra& e : extras()) {
        // Lower case makes the comparison ignore how the word is written: "On" and "TRUE" both
        // switch a feature on. A missing key gives an empty string.
        std::string v = lower(ini.get("Extras", e.name, ""));
        // Both branches name their accepted words, so any other text, such as "yes" or an empty
        // value, matches neither and leaves the flag unchanged.
        if (v == "1" || v == "on" || v == "true")
            *e.flag = true;
        else if (v == "0" || v == "off" || v == "false")
            *e.flag = false;
    }
    // Runs after the loop, so anything it sets takes effect over the values just read from
    // [Extras].
    ModLink::loadSwitches();
}

// Stores a switch and answers whether that worked. It does not set the flag on success: the caller
// must have set it to `on` beforehand, and a failure undoes that.
bool setExtra(const std::string& name, bool on) {
    // The mods switch has its own way of being stored. The others are written as "1" or "0", two
    // of the words loadExtras accepts, so a stored choice reads back the same.
    bool stored = name == "mods" ? ModLink::setLoadMods(on) : writeSetting("Extras", name, on ? "1" : "0");
    if (stored)
        return true;
    // The caller flipped the flag before asking: put it back.
    for (Extra& e : extras())
        if (name == e.name)
            *e.flag = !on;
    // The loop above restores the opposite of `on`, which is the earlier value only if the caller
    // really changed the flag. A name without a row matches nothing there, and the answer is still
    // false.
    return false;
}

} // namespace kx1
