#pragma once
// The reader of the marine show settings file "shows.cfg", registered for the Lab.

#include <string>

namespace kx1 {

class ResourceManager;

// Reads "shows.cfg" and answers "N sections, M values", or "not there" when the file is missing.
std::string readShowsCfg(ResourceManager* resources);

} // namespace kx1
