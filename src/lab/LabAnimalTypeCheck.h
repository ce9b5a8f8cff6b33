#pragma once
// The species check's parts: a species' name, whether it matches a check's pattern, and its result object.

#include "animals/Animals.h"

#include <string>

namespace kx1 {

class ResourceManager;

namespace labdata {

// The trail of the check's animation loads, in the current folder.
inline constexpr const char* kSpeciesTrailFile = "species_check_trail.txt";

// The part of the type's file path after its last "/" up to the first "." after it.
std::string speciesName(const Animals::Type& type);
// "*" matches every species, "*marine" the underwater ones, anything else the species of that exact name.
bool speciesMatches(const Animals::Type& type, const std::string& pattern);
// The result object of one species; every animation load is written to the trail at `trailPath` first
// (none when the path is empty or the file can't be opened).
std::string speciesResult(ResourceManager& resources, const Animals::Type& type, const std::string& trailPath);

} // namespace labdata

} // namespace kx1
