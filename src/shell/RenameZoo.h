#pragma once
// What the rename cheats read and change of the running world.

#include "zoo/RenameCheats.h"

namespace kx1 {

class World;

// The cheats' view of the world; every hook stays empty without a world. Guests are reached by their index
// in the guest list.
RenameCheats::Zoo renameZoo(World* world);
// The index of a guest id in the world's guest list; -1 when none.
int guestIndexOf(const World* world, int guestId);

} // namespace kx1
