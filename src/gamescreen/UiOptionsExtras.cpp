// Where the extras switches sit in the options window, their labels and their short help texts.

#include "foundation/Extras.h"
#include "gamescreen/UiOptions.h"

#include <map>
#include <string>

namespace kx1 {

// Decides for each extra, by name, which options page carries its switch and which label and help
// text it shows. Names without an entry still work: they land on page 7, are labelled with their
// own name and are explained by the description they carry. The page answer also drives the
// layout, since the rows and their ids are counted per page in the order of extras(), and
// updateChecksSlot repeats that count to find one row again.
int extraPage(const std::string& name) {
    // A negative page means no switch: switchRows skips such an extra and gives it no row or id.
    if (name == "optionswindow")
        return -1;
    if (name == "hotkeys" || name == "smartstack" || name == "dragwindows")
        return 4;
    if (name == "updatechecks")
        return 10;
    if (name == "mods" || name == "modmenu" || name == "infinitemoney")
        return 8;
    // A new extra appears here without any change to this function.
    return 7;
}

// An unknown name comes back unchanged, so a missing entry shows as the raw name and not as an
// empty label. The table is built once, on the first call.
std::string extraLabel(const std::string& name) {
    static const std::map<std::string, std::string> labels = {
        {"daynight", "Day/night cycle"},
        {"gametime", "Display game time"},
        {"fastforward", "Game speed"},
        {"allunlocked", "All items unlocked"},
        {"fencemodes", "Fence drag modes"},
        {"staffpaths", "Staff keep to paths"},
        {"smoothroutes", "Smooth walking"},
        {"maptooltips", "Map hints"},
        {"elevatedpaths", "Raised walkways"},
        {"pathmodes", "Path drag modes"},
        {"hotkeys", "Extra hotkeys"},
        {"mods", "Load mods"},
        {"modmenu", "Mod Menu button"},
        {"updatechecks", "Check for updates at startup"},
        {"misnamedart", "Misnamed art"},
        {"optionswindow", "This Options window"},
        {"smartstack", "Windows move aside"},
        {"dragwindows", "Drag any window"},
        {"infocloseslists", "Windows close lists"},
        {"tankgroundback", "Tank ground restored"},
        {"nofenceonpath", "No fences on paths"},
        {"modfilter", "Mods buy filter"},
        {"custommaps", "Custom maps"},
        {"tankclip", "Tank edge clipping"},
        {"showstatus", "Show status lines"},
        {"suitabilityadvice", "Full exhibit advice"},
        {"celebrations", "Themed celebrations"},
        {"infinitemoney", "Cheat: infinite money"},
    };
    auto it = labels.find(name);
    return it == labels.end() ? name : it->second;
}

// Tries the table first, then the extra's own description, then an empty string. "fencemodes" is
// found in the table, while "tankclip" has no entry and shows its description.
std::string extraSummary(const Extra& extra) {
    static const std::map<std::string, std::string> summaries = {
        {"daynight", "A twelve-minute day: sunrise, sunset, lights at dusk and scenery shadows. Pauses with the zoo. "
                     "Off: constant daylight."},
        {"gametime", "Show a 24-hour clock beside the date. Runs and pauses with the zoo, with or without the "
                     "day/night cycle. Off: show only the original date."},
        {"fastforward", "Add a speed button beside Pause/Play for 1x, 2x and 5x. Off: original controls and normal "
                        "speed."},
        {"allunlocked", "Freeform: every item from the start. Off: released month by month."},
        {"fencemodes", "Fence drags in a line, box or grid; Tab changes. Off: follows the mouse."},
        {"staffpaths", "Staff walk the paths and wait on them. Off: they roam open ground."},
        {"smoothroutes", "Walkers take straight lines where the way is clear. Off: tile by tile."},
        {"maptooltips", "Tool hints over the map, not just on buttons."},
        {"elevatedpaths", "Raised walkways and stairs; the mouse wheel sets the height."},
        {"pathmodes", "Path drags bend once; Tab changes. Off: the path follows the mouse."},
        {"hotkeys", "Esc and right-click put tools away, Ctrl+Z undoes, Q / E turn, Alt+Enter or F11 full screen."},
        {"mods", "Mods switched on in the Mod Menu load over the game's files."},
        {"modmenu", "The Mod Menu button above. Off: no Mod Menu, as the original."},
        {"updatechecks", "Check for a new version whenever this installed copy starts. Off: use Check now to look "
                         "manually."},
        {"misnamedart", "Tidewell art the game's files misname is found and shown."},
        {"optionswindow", "This window, also on the main menu. Off: the original side panel."},
    };
    // A std::string must not be built from a null pointer, so a missing name is looked up as an
    // empty one.
    auto it = summaries.find(extra.name ? extra.name : "");
    if (it != summaries.end())
        return it->second;
    return extra.description ? extra.description : "";
}

// Gives the zero-based position of "updatechecks" among the extras of page 10, or -1 when extras()
// does not hold it. switchRows numbers its rows by the same count, so slot 0 belongs to tick 19600
// and label 19800. Both must go through extras() in the same order and count by extraPage.
int updateChecksSlot() {
    int n = 0;
    for (const Extra& e : extras()) {
        if (extraPage(e.name) != 10)
            continue;
        if (std::string(e.name) == "updatechecks")
            return n;
        ++n;
    }
    return -1;
}

} // namespace kx1
