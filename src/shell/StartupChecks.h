#pragma once
// What start-up checks in the player's data before it relies on it: the settings file, which must never be
// replaced when it cannot be read, and the start screen, without which the window would stay black.

#include "foundation/Config.h"
#include "foundation/ResourceManager.h"

#include <memory>
#include <string>

namespace kx1 {

// The settings of this run from the file at `path`. A file that cannot be read (or is a folder), an empty
// file and one that holds no settings give the default settings instead; `problem` then says why in words
// for the player, and is empty for a usable or missing file, and for an empty one.
std::unique_ptr<Config> readRunSettings(const std::string& path, std::string* problem);

// What keeps the start screen's layout from being built from the game's data, in words for the player;
// empty when nothing does.
std::string startScreenProblem(ResourceManager* resources);

} // namespace kx1
