#pragma once
// What the base game's own data says of a species and a thought: the species' text id, whether a show script
// is one the base game can hold, and the text of a saved thought.

#include "animals/Animals.h"
#include "staff/Shows.h"
#include "worldcore/ZooReader.h"

#include <string>

namespace kx1 {

class ResourceManager;

namespace SaveGame {

// The base game's text id of the species: 0 when only switched-on mods define it.
int typeNameId(ResourceManager& resources, const Animals::Type& type);
// Whether the show's script is one the base game itself can hold for its species.
bool originalTricks(ResourceManager& resources, Shows& shows, const Shows::TankShow& show);
// The text of a saved thought with its subject's name put in; empty when it cannot be built.
std::string thoughtText(const ZooReader& model, const ZooReader::Thought& thought, ResourceManager& resources);

} // namespace SaveGame

} // namespace kx1
