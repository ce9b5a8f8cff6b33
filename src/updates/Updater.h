#pragma once
// The program's version and what kind of build this is.

#include <string>

namespace Updater {

// The program's version text.
std::string version();
// A test release: it never offers updates.
bool testRelease();
// An official release, as opposed to a build of one's own.
bool officialRelease();

} // namespace Updater
