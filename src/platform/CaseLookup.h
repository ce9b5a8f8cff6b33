#pragma once
// The base game's data was made for a case-insensitive file system: "Animals.kxd" and "animals.kxd" name
// one file. This resolves names under a folder the same way on a case-sensitive one, with a cache of the
// folder listings that is refreshed when a folder changes.

#include <filesystem>
#include <string>

namespace kx1 {

namespace platform {

// The real path of `relative` under `base`, every component matched without regard to the case of A to Z
// (an exact match wins; among several case-insensitive matches the lowest in byte order). Forward and
// backward slashes both separate components; empty and "." components are skipped. Answers an empty path
// when a component is missing, and for a relative name that is absolute, has a drive prefix or a ".."
// component, so that a lookup never leaves `base`.
std::filesystem::path resolveCaseInsensitive(const std::filesystem::path& base, const std::string& relative);

// True when `relative` names an existing entry (file, folder or link) under `base`, as above.
bool existsCaseInsensitive(const std::filesystem::path& base, const std::string& relative);

// True when the relative name would stay inside its base folder: not absolute, no drive prefix, no "..".
bool isSafeRelativeName(const std::string& relative);

// Forgets every cached folder listing.
void clearCaseLookupCache();

} // namespace platform

} // namespace kx1
