#pragma once
// A goal's gift of an animal: adopted into a crate on a free tile near the guests' entrance.

namespace kx1 {

class World;

// Kind 1 gives a female, 2 a young animal, any other a male. False without a world, for an unknown species,
// when no tile within 20 rings of the entrance qualifies, or when the adoption fails.
bool giveAnimal(World* world, int speciesId, int kind);

} // namespace kx1
