// The table of the World's hooks and of those of the systems it owns.

#include "foundation/HookList.h"
#include "world/World.h"

namespace kx1 {

void World::listHooks(HookList& out) const {
    out.owner("World");
    KX1_HOOK(out, stepObserver);
    KX1_HOOK(out, mapDesignLoader);
    KX1_HOOK(out, insideZoo);
    KX1_HOOK(out, exhibitAt);
    KX1_HOOK(out, isModGate);
    KX1_HOOK(out, fillTank);
    KX1_HOOK(out, cancelShow);
    KX1_HOOK(out, grandstandTank);
    objects.listHooks(out);
    fences.listHooks(out);
    animals.listHooks(out);
    piles.listHooks(out);
    staff.listHooks(out);
    shows.listHooks(out);
    guests.listHooks(out);
    ambient.listHooks(out);
    terrain.listHooks(out);
    viewingZoo.listHooks(out);
}

} // namespace kx1
