#pragma once
// The show fixtures of the Test Zoo: fixture builders that turn an empty, flat zoo into a working marine-show zoo in
// one call, acting on the World and its systems directly.

#include <string>

namespace kx1 {

class ResourceManager;
class World;

// Builds the stocked "Dolphin home" and "Dolphin show" tanks (kelp, rocks, dolphins, marine specialists, filters,
// maintenance workers, stands, a grandstand and paths on every free tile) and answers its report: "Stock marine
// soak ready; normal needs and timers. home=<id> show=<id>", one suitability line per animal and the shows'
// description; or "Load flat ff01 first." (a zoo with an exhibit, or a map narrower than 70 tiles; nothing
// changed) or "Tank setup failed.". Refusals of later steps leave their piece out. Nothing is saved.
std::string dolphinShowFixture(World& world, ResourceManager* resources);

} // namespace kx1
