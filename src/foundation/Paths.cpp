/*
 * Works out at start-up where the game, the engine and the player's own files are, and answers
 * later questions from that result. init first tries a portable run, with the game's files in the
 * working or engine folder; failing that it sets up a user folder, searches the known places and
 * finally asks the player. Both ways end with the process working inside the game folder, which is
 * why relative names such as "zoo.ini" resolve there and why the start folder is kept for paths
 * the user types. The settings file can be redirected separately, under its own mutex.
 */
#include "foundation/Paths.h"

#include "platform/CaseLookup.h"
#include "platform/Dialogs.h"
#include "platform/FileReplace.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <utility>

namespace kx1 {

namespace fs = std::filesystem;

namespace Paths {

namespace {

// These are written by init and forget without a lock, so both must run while no other thread
// reads the paths.
bool portableFlag = false;
std::string engineDir;
std::string gameDir;
std::filesystem::path startDir;
std::string userDir;

// Folder names of the candidates that a Windows install leaves in the Wine prefix. The base game's
// installers named these after their publishers; these are neutral stand-ins.
constexpr const char* kPublisherFolder = "Kestrelia Games";
constexpr const char* kLaterPublisherFolder = "Kestrelia Studio Games";
constexpr const char* kRegistryKey = "SOFTWARE\\Kestrelia Games\\Games\\Kestrelia\\1.0";

// `set` separates a variable that is unset from one that is set but empty, as both return an empty
// string.
std::string envValue(const char* name, bool* set) {
    const char* v = std::getenv(name);
    if (set)
        *set = v != nullptr;
    return v ? std::string(v) : std::string();
}

} // namespace

// Callers append file names directly to the result, so it must end in a separator. A backslash
// counts as one and is kept; an empty path becomes "/".
std::string folderString(const fs::path& folder) {
    std::string s = folder.string();
    if (s.empty() || (s.back() != '/' && s.back() != '\\'))
        s += '/';
    return s;
}

const std::string& defaultSettingsText() {
    // The text is built once, on the first call. Each line gets a CR LF ending, the last one
    // included.
    static const std::string text = [] {
        const char* lines[] = {
            "[resource]",
            ("path=./dlupdate;./updates;./xpack2/loc;./xpack2;./dupdate;./zupdate1;./xpack1/loc;./xpack1;./zupdate;"
             "./loc;."),
            "",
            "[ui]",
            "noMenuMusic=0",
            "menuMusic=sounds/mainmenu.wav",
            "progressRed=255",
            "progressGreen=200",
            "progressBlue=0",
            "progressLeft=229",
            "progressTop=417",
            "progressRight=583",
            "progressBottom=440",
            "",
            "[Paths]",
            "path=.",
            "ai=ai",
            "anim=anim",
            "maps=maps",
            "scenarios=scenarios",
            "saves=saves",
            "zoo=zoo",
            "",
            "[lib]",
            "res=res0.dll",
            "lang=lang0.dll",
            "",
            "[user]",
            "fullscreen=0",
            "screenwidth=1280",
            "screenheight=720",
            "colourdepth=32",
            "msaa=0",
        };
        std::string out;
        for (const char* line : lines) {
            out += line;
            out += "\r\n";
        }
        return out;
    }();
    return text;
}

bool isGameFolder(const fs::path& folder) {
    if (folder.empty())
        return false;
    // With an error code the folder test does not throw, so a folder that cannot be examined
    // simply fails it.
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return false;
    int found = 0;
    for (const char* name : {"animals.kxd", "ui.kxd", "scenery.kxd"})
        if (platform::existsCaseInsensitive(folder, name))
            ++found;
    return found >= 2;
}

fs::path readRegistryPath() {
    return platform::readRegistryString(kRegistryKey, "AppPath");
}

fs::path knownFolder() {
    return platform::localAppDataFolder();
}

fs::path pickGameFolder() {
    return platform::pickFolder("Where is Kestrelia installed? (the folder with animals.kxd and zoo.exe)");
}

int messageBox(const std::string& text, unsigned flags) {
    return platform::messageBox("KX1-Engine", text, flags);
}

// The order of the candidates is their priority: the two environment variables, the remembered
// folder, the registry, then the usual install places under Wine. An empty entry, such as a
// variable set to nothing, needs no special care because isGameFolder rejects empty paths.
fs::path findGameFolder(const fs::path& rememberedFile) {
    std::vector<fs::path> candidates;
    bool set = false;
    std::string v = envValue("KX1_GAME_DIR", &set);
    if (set)
        candidates.emplace_back(v);
    v = envValue("KX1_SOURCE_DIR", &set);
    if (set)
        candidates.emplace_back(v);
    if (!rememberedFile.empty()) {
        std::ifstream in(rememberedFile);
        std::string line;
        if (in && std::getline(in, line)) {
            // Only the first line counts. getline leaves the CR of a CR LF ending in place, and
            // with it the folder name would not match.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                candidates.emplace_back(line);
        }
    }
    candidates.push_back(readRegistryPath());
    fs::path driveC = platform::wineDriveC();
    if (!driveC.empty()) {
        candidates.push_back(driveC / "Program Files (x86)" / kPublisherFolder / "Kestrelia");
        candidates.push_back(driveC / "Program Files" / kPublisherFolder / "Kestrelia");
        candidates.push_back(driveC / "Program Files (x86)" / kLaterPublisherFolder / "Kestrelia");
        candidates.push_back(driveC / "Program Files (x86)" / "Kestrelia Launcher" / "Games" / "Kestrelia");
        candidates.push_back(driveC / "Program Files (x86)" / "Kestrelia Store" / "common" / "Kestrelia");
        candidates.push_back(driveC / "Kestrelia Games" / "Kestrelia");
    }
    for (const fs::path& c : candidates)
        if (isGameFolder(c))
            return c;
    return {};
}

void forget() {
    portableFlag = false;
    engineDir.clear();
    gameDir.clear();
    startDir.clear();
    userDir.clear();
}

// On false the game folder is empty, but the engine, start and user folders are already set.
// Trouble with the user folder alone does not fail the start: the player is warned and the run
// goes on.
bool init() {
    char* base = SDL_GetBasePath();
    engineDir = folderString(base ? fs::path(base) : fs::path("./"));
    SDL_free(base);
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // Kept from the first call: by a second init the working folder may already be the game
    // folder, and user paths would then resolve in the wrong place.
    if (startDir.empty())
        startDir = cwd;

    fs::path chosen;
    // The working folder wins over the engine folder when both hold the game's files.
    if (!cwd.empty() && isGameFolder(cwd))
        chosen = cwd;
    else if (isGameFolder(engineDir))
        chosen = engineDir;
    if (!chosen.empty()) {
        portableFlag = true;
        fs::current_path(chosen, ec);
        gameDir = folderString(chosen);
        userDir = engineDir;
        SDL_Log("[Paths] portable: the game's files are in %s", gameDir.c_str());
        return true;
    }

    portableFlag = false;
    gameDir.clear();
    fs::path user = knownFolder() / "kx1-engine";
    // Holds the error, not the success: it tests true when a folder could not be made. The mods
    // folder is tried only after the saves folder worked, so the first failure is the one kept for
    // the log here and the warning at the end.
    std::error_code made;
    fs::create_directories(user / "saves", made);
    if (!made)
        fs::create_directories(user / "mods", made);
    if (made)
        SDL_Log("[Paths] couldn't make the folder %s for our things (%s): settings and saves of this run can't be "
                "kept",
                user.string().c_str(), made.message().c_str());
    userDir = folderString(user);

    // A folder named by KX1_GAME_DIR that fails the test is passed over; the player is told why.
    std::string envNote;
    bool envSet = false;
    // findGameFolder drops a bad folder silently, so the variable is tested here as well, only to
    // explain it in the messages below.
    std::string envDir = envValue("KX1_GAME_DIR", &envSet);
    if (envSet && !isGameFolder(envDir)) {
        SDL_Log("[Paths] KX1_GAME_DIR names %s, which isn't Kestrelia's folder (it needs two of animals.kxd, ui.kxd "
                "and scenery.kxd)",
                envDir.c_str());
        envNote = "\n\nKX1_GAME_DIR names \"" + envDir +
                  "\", which isn't Kestrelia's folder: it needs two of "
                  "animals.kxd, ui.kxd and scenery.kxd.";
    }
    const std::string envHint = "\n\nYou can also set the environment variable KX1_GAME_DIR to Kestrelia's folder.";

    fs::path remembered = user / "game-folder.txt";
    fs::path game = findGameFolder(remembered);
    if (game.empty() && !platform::canPickFolder())
        SDL_Log("[Paths] no folder picker can run here (it needs a display and zenity): set KX1_GAME_DIR to "
                "Kestrelia's folder");
    else if (game.empty()) {
        messageBox("KX1-Engine plays your own copy of Kestrelia, and it couldn't find it.\n\nNext, pick the folder "
                   "Kestrelia is installed in: the one with animals.kxd and zoo.exe. If you installed Bonegrove and "
                   "Tidewell over the base game, pick that same folder." +
                       envNote + envHint,
                   platform::kBoxIconInformation);
        // Ends with `game` set on a good pick. Cancelling the picker, or answering anything but
        // yes to another try, leaves it empty, which leads to the error message and a false
        // result.
        for (;;) {
            fs::path picked = pickGameFolder();
            if (picked.empty())
                break;
            if (isGameFolder(picked)) {
                game = picked;
                break;
            }
            int answer = messageBox("That folder doesn't look like Kestrelia: it needs two of animals.kxd, ui.kxd "
                                    "and scenery.kxd.\n\nPick another folder?",
                                    platform::kBoxYesNo | platform::kBoxIconWarning);
            if (answer != platform::kAnswerYes)
                break;
        }
    }
    if (game.empty()) {
        messageBox("KX1-Engine needs Kestrelia to play: it uses the game's own art, sounds and maps, and comes with "
                   "none of them.\n\nInstall Kestrelia, or start KX1-Engine again and pick its folder." +
                       envNote + envHint,
                   platform::kBoxIconError);
        return false;
    }

    // A folder named relative to the start folder (KX1_GAME_DIR=build/game, say) is made absolute: the working
    // folder moves into it next, and the remembered folder must hold from any start folder.
    std::error_code full;
    // This must come before the working folder changes, since a relative path would afterwards
    // resolve inside the game folder.
    fs::path absolute = fs::absolute(game, full).lexically_normal();
    // Normalising "/srv/game/." gives "/srv/game/", whose file name is empty, so its parent
    // "/srv/game" is taken. A bare root also has an empty file name but no relative part, and
    // stays as it is.
    if (absolute.filename().empty() && absolute.has_relative_path())
        absolute = absolute.parent_path(); // no trailing separator
    if (!full)
        game = absolute;
    // Written beside itself and renamed, so that a failed write keeps the old contents.
    platform::replaceFileContents(remembered, game.string() + "\n");
    fs::current_path(game, ec);
    gameDir = folderString(game);

    fs::path settings = user / "zoo.ini";
    std::error_code st;
    bool settingsWritten = true;
    // The defaults are written when nothing is found under the name or the look itself fails.
    // symlink_status examines the link rather than its target, so a link whose target is missing
    // counts as existing and is not replaced. When the file is there, the && skips the write and
    // settingsWritten stays true.
    if ((!fs::exists(fs::symlink_status(settings, st)) || st) &&
        !(settingsWritten = platform::replaceFileContents(settings, defaultSettingsText())))
        SDL_Log("[Paths] couldn't write the default settings to %s: this run uses the defaults and keeps no "
                "settings",
                settings.string().c_str());
    if (made || !settingsWritten)
        messageBox("KX1-Engine couldn't make its folder " + user.string() +
                       (made ? " (" + made.message() + ")" : std::string()) +
                       ", so it plays on its default settings and can't keep settings or saved games this time."
                       "\n\nCheck that your home folder can be written to.",
                   platform::kBoxIconWarning);

    SDL_Log("[Paths] installed: the game in %s, our things in %s", gameDir.c_str(), userDir.c_str());
    return true;
}

std::string engineFolder() {
    return engineDir;
}
std::filesystem::path startFolder() {
    return startDir;
}
// Started in "/work", "shots/a.png" becomes "/work/shots/a.png".
std::string userPath(const std::string& path) {
    if (path.empty() || startDir.empty() || fs::path(path).is_absolute())
        return path;
    return (startDir / path).string();
}
std::optional<std::string> userPathFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable has to be told apart from an empty one, which userPath would return
    // unchanged.
    if (!value)
        return std::nullopt;
    return userPath(value);
}
std::string gameFolder() {
    return gameDir;
}
std::string userFolder() {
    return userDir;
}
bool portable() {
    return portableFlag;
}

namespace {

std::mutex standInMutex;
std::string standIn;

} // namespace

std::string setConfigStandIn(const std::string& path) {
    std::lock_guard<std::mutex> lock(standInMutex);
    // The old value goes back to the caller, who restores it by passing it in again.
    return std::exchange(standIn, path);
}

std::string configFile() {
    {
        std::lock_guard<std::mutex> lock(standInMutex);
        if (!standIn.empty())
            return standIn;
    }
    std::string v = envValue("KX1_CONFIG_PATH", nullptr);
    if (!v.empty())
        return v;
    // Relative on purpose of the working folder: portable init has moved the process into the game
    // folder, so the file is found there even when the user folder is the engine's.
    if (portableFlag)
        return "zoo.ini";
    return userDir + "zoo.ini";
}

std::string userScenariosFile() {
    // Also relative to the working folder: with the game in "/kx/build/game" this is
    // "/kx/saves/user_scenarios.json".
    if (portableFlag)
        return "../../saves/user_scenarios.json";
    return userDir + "saves/user_scenarios.json";
}

std::string savedGamesFolder() {
    std::error_code ec;
    // Before init there is no game folder, so the working folder is searched instead.
    fs::path base = gameDir.empty() ? fs::current_path(ec) : fs::path(gameDir);
    fs::path saves = platform::resolveCaseInsensitive(base, "Saved Games");
    if (!saves.empty() && fs::is_directory(saves, ec))
        return folderString(saves);
    // The registry may name another install than the folder in use, so it is asked second, when
    // the game folder has no such folder.
    fs::path reg = readRegistryPath();
    if (!reg.empty()) {
        saves = platform::resolveCaseInsensitive(reg, "Saved Games");
        if (!saves.empty() && fs::is_directory(saves, ec))
            return folderString(saves);
    }
    return {};
}

} // namespace Paths

} // namespace kx1
