#pragma once
// The program's version, what kind of build this is, and the update checks. This build has no update feeds
// yet: it never offers an update.

#include <string>

namespace kx1 {

namespace Updater {

// The program's version text.
std::string version();
// A test release: it never offers updates.
bool testRelease();
// An official release, as opposed to a build of one's own.
bool officialRelease();

// Checks the feeds synchronously and, with `install`, hands an offer to the installer; answers the exit code.
int checkCommandLine(bool install);
// Starts the background update check, unless the switch is off or this copy cannot update itself.
void startCheck();
// True once the installer has taken over; the game then quits.
bool handedOff();
// Acknowledges a launch that followed an update.
void acknowledgeLaunch(int argc, char** argv);

} // namespace Updater

} // namespace kx1
