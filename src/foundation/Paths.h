#pragma once
// The base game's folder, the program's own user folder and the engine folder, found once at start-up.

#include <filesystem>
#include <optional>
#include <string>

namespace kx1 {

namespace Paths {

// Finds the folders and sets the state; false when no game folder could be found or picked. Makes the game
// folder the process's working folder.
bool init();
// Forgets what init found: the folders are empty and the working folder is taken afresh, as before init.
void forget();

std::string engineFolder();
// The working folder the program was started in, before init moved into the game folder; empty before init.
std::filesystem::path startFolder();
// A file or folder that the user names for a tool to write, on the command line or in an environment switch:
// a relative one is taken in the start folder, where the user is, not in the game folder that init moved
// into. An absolute or empty path, or any path before init, is left as it is.
std::string userPath(const std::string& path);
// The environment switch's value as such a path; nothing when the switch is unset (an empty value stays empty).
std::optional<std::string> userPathFromEnv(const char* name);
std::string gameFolder();
std::string userFolder();
bool portable();

// The settings file: the stand-in while one is set, else $KX1_CONFIG_PATH when set and not empty, else "zoo.ini"
// when portable, else the user folder's zoo.ini.
std::string configFile();
// Makes `path` the settings file for every read and write until it is set back (empty for none); answers the
// stand-in it replaces. A check run works on a copy, so that the player's file is never written, not even by a
// run that is killed.
std::string setConfigStandIn(const std::string& path);
// Where the scenario unlock state is kept.
std::string userScenariosFile();
// The base game's "Saved Games" folder, or empty.
std::string savedGamesFolder();

// The first candidate folder that passes isGameFolder, or an empty path.
std::filesystem::path findGameFolder(const std::filesystem::path& rememberedFile);
// True for an existing folder that holds at least two of animals.kxd, ui.kxd and scenery.kxd.
bool isGameFolder(const std::filesystem::path& folder);
std::filesystem::path readRegistryPath();
std::filesystem::path knownFolder();
std::filesystem::path pickGameFolder();
int messageBox(const std::string& text, unsigned flags);
// The narrow text of a folder path with a trailing separator.
std::string folderString(const std::filesystem::path& folder);

// The default settings text written at the first installed start.
const std::string& defaultSettingsText();

} // namespace Paths

} // namespace kx1
