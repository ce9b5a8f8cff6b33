#pragma once
// The user's well-known folders on this platform (XDG on Linux).

#include <filesystem>

namespace kx1 {

namespace platform {

// The local application-data folder: $XDG_DATA_HOME, else ~/.local/share; empty when neither is known.
std::filesystem::path localAppDataFolder();

// The user's documents folder: `xdg-user-dir DOCUMENTS` when present, else ~/Documents; empty without a home.
std::filesystem::path documentsFolder();

// $HOME, else the password database's home; empty when unknown.
std::filesystem::path homeFolder();

// The drive C: of the default Wine prefix ($WINEPREFIX, else ~/.wine), where Windows programs install.
std::filesystem::path wineDriveC();

} // namespace platform

} // namespace kx1
