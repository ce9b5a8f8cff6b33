/*
 * Finds the user's folders from the environment first and otherwise from paths below the home
 * folder, without checking that the result exists or creating it.
 */
#include "platform/KnownFolders.h"

#include "platform/Process.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kx1 {

namespace platform {

namespace {
// Unset and empty variables look the same to the callers, which then need only test for empty.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
} // namespace

std::filesystem::path homeFolder() {
    std::string home = env("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

std::filesystem::path localAppDataFolder() {
    std::string xdg = env("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (!xdg.empty() && xdg[0] == '/')
        return xdg;
    std::filesystem::path home = homeFolder();
    if (home.empty())
        return {};
    return home / ".local" / "share";
}

std::filesystem::path documentsFolder() {
    // Waits at most five seconds for the tool. Its answer counts only if it is an absolute path
    // once the line end is cut off; anything else falls back to the home folder.
    ProcessResult r = runProcess({"xdg-user-dir", "DOCUMENTS"}, {}, {}, 5000);
    if (r.started && r.exitCode == 0) {
        std::string out = r.out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        if (!out.empty() && out[0] == '/')
            return out;
    }
    std::filesystem::path home = homeFolder();
    if (home.empty())
        return {};
    return home / "Documents";
}

std::filesystem::path wineDriveC() {
    std::string prefix = env("WINEPREFIX");
    if (!prefix.empty())
        return std::filesystem::path(prefix) / "drive_c";
    std::filesystem::path home = homeFolder();
    if (home.empty())
        return {};
    return home / ".wine" / "drive_c";
}

} // namespace platform

} // namespace kx1
