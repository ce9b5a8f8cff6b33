// The console's command interpreter: one word list in, one reply out. It keeps no state of its own but
// the generator that scatters things; everything it changes belongs to the systems it calls.
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "gamescreen/UiGameScreen.h"
#include "mods/Mods.h"
#include "render/Display.h"
#include "save/SaveGame.h"
#include "shell/AwarenessSweepCommand.h"
#include "shell/ConsoleArt.h"
#include "shell/ConsoleFixtures.h"
#include "shell/ConsoleShows.h"
#include "shell/ConsoleWorld.h"
#include "shell/DevConsole.h"
#include "shell/InGame.h"
#include "shell/ShellState.h"
#include "ui/GameClock.h"
#include "world/World.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

namespace kx1 {

namespace {

// Adjacent literals join into one string, and each line but the last carries its own line break.
// The text is kept by hand apart from the tests in handleCommand, so a new command needs a line
// here as well.
const char* const kHelp =
    "exhibits                         list exhibits (their numbers for the rest)\n"
    "animals <ex> <n> [zoo|dino] [herb|carn]   fake animal count (tanks: marine)\n"
    "dung <ex> [n]                    drop dung piles in an exhibit\n"
    "food <ex> | nofood <ex>          put food down / take it away\n"
    "litter [n]                       scatter litter round the view\n"
    "wear <ex|all> [life] | break <ex|all>   wear fences down / break them\n"
    "filters [health]                 list tank filters / set every one's health (0-10)\n"
    "doors                            every building: where it stands, its door tiles, each on a path or not\n"
    "text <id> [id ...]               the game's text for ids (cNameID, cUsedThought...)\n"
    "fences [map]                     the map's fences by type, which are zoo wall, the tiles inside (map: drawn)\n"
    "saveimportcheck                 verify original guests and animal age before advancing Test Zoo time\n"
    "zoofiles                        read every .zoo (maps, the original's saves) as the original does\n"
    "dirty <ex> [purity]              a tank's water purity (default 30)\n"
    "drain <ex> | fill <ex> [salt|fresh]   empty a tank / fill it again\n"
    "tankwalls <ex> <height>          a tank's walls to that height over its floor\n"
    "shows [tank] [species|tricks|add|script|run|cancel]  marine shows\n"
    "awareness                       animal body clearance, destinations and feeding\n"
    "staff | assign <staff#> <ex>     list staff / put one on an exhibit\n"
    "money <n> | day [n] | month [n] | speed <x> | speedstatus\n"
    "paths [on|off]                   path debug overlay (and routes to the log)\n"
    "features | set <name> on|off     our additions on/off (off = original)\n"
    "raise|lower <x> <y> [n]          a grid corner up/down (makes ramps)\n"
    "layroad <x0> <y0> <x1> <y1>      a test path, x first then y\n"
    "flat | terrainids | tiles <+|->   debug views: no heights, terrain ids, tile size\n"
    "hdart [on|off]                   HD art mods (the zoomed-in map art) listed / switched\n"
    "art [fsr|stylized|sharp|smooth]  the art upscaling at work (Game Options > Graphics)\n"
    "shader [<mod/id> on|off] | shader <mod/id> <setting> <value>   shader mods\n"
    "clear";

// The commands of the word list whose systems this build does not have yet.
const std::set<std::string>& unavailableWords() {
    // The set is empty, so the test in handleCommand lets every word through. A word added here
    // would be refused there, except for those answered before the test: mods, awareness, shader,
    // hdart and the fixture commands.
    static const std::set<std::string> words;
    return words;
}

// An hour word converts completely as a decimal number (no hex, nothing left over), finite and in 0..24.
bool readHour(const std::string& word, double& hour) {
    // strtod by itself would skip leading blanks and accept hexadecimal, so both are refused
    // beforehand. The cast is needed because isspace is undefined for negative char values.
    if (word.empty() || word.find_first_of("xXpP") != std::string::npos || std::isspace((unsigned char)word[0]))
        return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The end must be the end of the word: "12.5" passes, "12h" stops at the h. isfinite turns
    // away "inf" and "nan", which strtod accepts. The caller's hour is written only on success.
    if (end != word.c_str() + word.size() || !std::isfinite(value) || value < 0 || value > 24)
        return false;
    hour = value;
    return true;
}

std::string lightingCommand(World& world, const std::vector<std::string>& words) {
    if (words.size() != 2)
        return "lighting <hour 0-24> | lighting auto | lighting lights";
    const std::string& arg = words[1];
    if (arg == "auto") {
        // A negative hour means no fixed hour; readHour refuses negative values, so a typed hour
        // cannot be mistaken for it.
        world.lightingHour() = -1;
        return "Lighting follows zoo time.";
    }
    if (arg == "lights") {
        std::string report;
        return world.lighting.lightsReport(report);
    }
    double hour = 0;
    if (!readHour(arg, hour))
        return "Choose an hour from 0 to 24, or auto.";
    world.lightingHour() = hour;
    // A chosen hour also switches the day and night extra on. "auto" does not touch that flag, so
    // it stays on afterwards.
    ExtraFlags::daynight = true;
    return "Lighting preview: " + arg + ":00. Use lighting auto to resume the cycle.";
}

// Stream formatting keeps up to six significant digits and drops trailing zeros, so 2 reads "2"
// where std::to_string would give "2.000000".
std::string streamed(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string modsCommand(const std::vector<std::string>& words, ResourceManager* resources) {
    std::string name;
    // A mod name with blanks arrives as several words and is joined again from word 2 on.
    for (size_t i = 2; i < words.size(); ++i)
        name += (i > 2 ? " " : "") + words[i];
    // Quotes go only as a pair. The size test keeps a single quote character from counting as both
    // ends.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    const std::string sub = words.size() > 1 ? words[1] : "";
    // Here the name is that of a resource, not of a mod, and the reply is what locate returns for
    // it.
    if (!name.empty() && sub == "source")
        return resources ? resources->locate(name) : std::string();
    if (!name.empty() && (sub == "on" || sub == "off" || sub == "why")) {
        // Folder and id must match exactly, and the first match answers. Returning right after
        // setEnabled also means the loop never goes on over a list the switch may have changed.
        for (const Mod& m : Mods::list())
            if (m.folder == name || m.id == name) {
                if (sub == "why") {
                    std::string reason = Mods::offReason(m.folder);
                    return reason.empty() ? "Optional: can be switched off." : reason;
                }
                return Mods::setEnabled(m.folder, sub == "on") ? "Switch changed." : Mods::lastError();
            }
        return "No installed mod '" + name + "'.";
    }
    // Reached by the bare word, by an unknown sub-word and by a known one without a name: each
    // gets the full list.
    std::string out;
    for (const Mod& m : Mods::list()) {
        out += std::string(m.enabled ? "[On] " : "[Off] ") + m.folder;
        if (m.enabled)
            if (std::string reason = Mods::offReason(m.folder); !reason.empty())
                out += " | " + reason;
        out += "\n";
    }
    return out;
}

std::string setCommand(const std::vector<std::string>& words) {
    if (words.size() < 3)
        return "set <name> on|off";
    // Points at the entry itself, so the flag written below is the one the game reads.
    Extra* found = nullptr;
    for (Extra& e : extras())
        if (words[1] == e.name)
            found = &e;
    if (!found)
        return "No switch '" + words[1] + "' - see 'features'.";
    // Any other word counts as off, so "set x yes" switches x off.
    const bool on = words[2] == "on" || words[2] == "1" || words[2] == "true";
    // This switch goes through Mods because it can fail, and the reason is then the reply. The
    // other flags are written directly.
    if (words[1] == "mods") {
        if (!Mods::setLoadMods(on))
            return Mods::lastError();
    } else {
        *found->flag = on;
    }
    // This flag decides what can be bought, so the catalogue's level is worked out again at once
    // and an open HUD gets new lists.
    if (words[1] == "allunlocked") {
        ItemCatalog* catalogue = ItemCatalog::instance();
        // rfind with position 0 tests only the start of the name, so "scenario:" further along
        // does not count.
        catalogue->scenario = currentGameName.rfind("scenario:", 0) == 0;
        // last below needs at least one month; without any, the level stays as it was.
        if (!zooSim.months.empty()) {
            const ZooSim::Month& last = zooSim.months.back();
            // The || binds before the ?, so a scenario or the flag gives 1000. Otherwise the level
            // grows by one a month: year 1, month 3 gives 12 + 3 - 11 = 4, and the same month a
            // year later 16.
            catalogue->unlockLevel =
                catalogue->scenario || ExtraFlags::allunlocked ? 1000 : 12 * last.year + last.month - 11;
        }
        if (currentHud)
            currentHud->refreshBuyLists();
    }
    // Read back from the flag, so the reply shows the state now in force rather than the word
    // typed.
    return words[1] + (*found->flag ? " on" : " off (original)");
}

std::string passDays(const std::vector<std::string>& words) {
    // The cast cuts a fraction off: 2.9 becomes 2 days.
    int days = static_cast<int>(numberArg(words, 1, 1));
    if (words[0] == "month")
        days *= 30;
    // An all-zero key array tells the world that no key is held, so keys pressed while typing have
    // no effect on these steps.
    Uint8 keys[SDL_NUM_SCANCODES] = {};
    // A day is 120 steps of 0.1, so "day 2" runs 240 and "month" 30 * 120 = 3600. They all run
    // inside this call, and the reply comes only when they are done; a count of zero or less runs
    // none.
    for (long step = 0; step < long(days) * 120; ++step) {
        // World and zoo simulation advance by the same 0.1 in each step, which keeps the two in
        // line with each other.
        gameWorld->update(keys, 0.1f, -1.0f);
        zooSim.update(0.1);
    }
    updateCashText();
    return std::to_string(days) + " days passed.";
}

} // namespace

// The tests run from top to bottom and the first that knows the word answers, so their order
// decides which system gets a word claimed by two.
std::string handleCommand(const std::vector<std::string>& words, ResourceManager* resources) {
    // Comes first because the branches below use gameWorld without testing it again; even "help"
    // needs a running game.
    if (!gameWorld)
        return "No game running.";
    if (words.empty())
        return "Type a command - try 'help'.";
    const std::string& w = words[0];
    if (w == "mods")
        return modsCommand(words, resources);
    if (w == "awareness")
        return awarenessCommand(words);
    if (w == "shader")
        return shaderCommand(words);
    if (w == "hdart")
        return hdartCommand(*gameWorld, words);
    // An empty optional means the word is not a fixture command, and the search goes on.
    // showsCommand and worldCommand further down work the same way.
    if (std::optional<std::string> reply = fixtureCommand(words, resources))
        return *reply;
    if (unavailableWords().count(w))
        return "'" + w + "' is not available in this build.";
    if (w == "lighting")
        return lightingCommand(*gameWorld, words);
    if (w == "help")
        return kHelp;
    if (w == "art") {
        if (words.size() > 1)
            Display::setArtUpscale(Display::parseArtUpscale(words[1]));
        // The name is read back after the change, so the reply shows the setting in force, and
        // without a second word it only reports.
        return std::string("art upscaling: ") + Display::artUpscaleName(Display::artUpscale());
    }
    if (w == "features") {
        std::string out;
        for (const Extra& e : extras())
            out += std::string(*e.flag ? "[on]  " : "[off] ") + e.name + " - " + e.description + "\n";
        return out + "set <name> on|off   (off = the original game's way)";
    }
    if (w == "set")
        return setCommand(words);
    if (w == "money") {
        zooSim.cash = numberArg(words, 1, 75000);
        // The cash is written directly into the simulation, so the change is flagged and the shown
        // text refreshed here.
        zooSim.changed = true;
        updateCashText();
        return "Cash set.";
    }
    if (w == "day" || w == "month")
        return passDays(words);
    if (w == "speed") {
        // Held between 0.1 and 20: "speed 50" gives 20 and "speed 0" gives 0.1, so this command
        // cannot stop the game.
        simSpeed = std::clamp(static_cast<float>(numberArg(words, 1, 1)), 0.1f, 20.0f);
        // Game time still pending from the old speed is dropped, so it is not played out after the
        // change.
        gameClock.accumulator = 0;
        if (currentHud)
            currentHud->setGameSpeed(static_cast<int>(simSpeed));
        char text[64];
        std::snprintf(text, sizeof text, "Game speed x%.1f", simSpeed);
        return text;
    }
    if (w == "speedstatus")
        return "Requested " + streamed(simSpeed) + "x; pending " + streamed(gameClock.accumulator) +
               " game seconds; discarded catch-up " + streamed(gameClock.overflow) + " game seconds.";
    if (w == "text") {
        if (words.size() < 2)
            return "text <id> [id ...]";
        std::string out;
        for (size_t i = 1; i < words.size(); ++i) {
            // A word that is no number converts to id 0. An empty text, or no resource manager,
            // shows as "(none)", so each id still gets its line.
            std::string t =
                resources ? resources->getString(static_cast<uint32_t>(std::strtol(words[i].c_str(), nullptr, 10)))
                          : std::string();
            out += words[i] + ": " + (t.empty() ? "(none)" : t) + "\n";
        }
        return out;
    }
    if (w == "saveerror")
        return SaveGame::lastError();
    if (std::optional<std::string> reply = showsCommand(*gameWorld, words))
        return *reply;
    // The last to be asked; only when it declines too is the word reported as unknown.
    if (std::optional<std::string> reply = worldCommand(*gameWorld, words, resources))
        return *reply;
    return "Unknown command '" + w + "' - try 'help'.";
}

} // namespace kx1
