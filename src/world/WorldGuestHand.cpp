// The World's side of the guests in the hand and of the guests' company: lifting a guest, carrying it under
// the pointer, putting it down or back, the guest under the pointer, and the hooks through which predators,
// tour guides and the guests reach one another.

#include "world/World.h"

#include <cmath>

namespace kx1 {

void World::pickUpGuest(int id) {
    guests.pickUp(id);
    rebuildIndex();
}

bool World::putBackHeldGuest() {
    if (guests.held < 0)
        return false;
    guests.putBack();
    rebuildIndex();
    return true;
}

bool World::moveHeldGuest(const WorldRenderer::Pick& ground) {
    if (guests.held < 0)
        return false;
    Guests::Guest* g = guests.guest(guests.held);
    if (!g) {
        guests.held = -1;
        return false;
    }
    if (ground.found) {
        g->x = ground.x;
        g->y = ground.y;
        int refusal = 0;
        guests.heldMayPutDown = guests.canPutDown(ground.x, ground.y, refusal);
        guests.heldRefusal = refusal;
    }
    return true;
}

bool World::dropHeldGuest(ToolResult& result) {
    if (guests.held < 0)
        return false;
    const Guests::Guest* g = guests.guest(guests.held);
    if (!g) {
        guests.held = -1;
        return true;
    }
    int refusal = 0;
    if (!guests.canPutDown(g->x, g->y, refusal)) {
        result.statusText = refusal;
        return true;
    }
    const int id = g->id;
    guests.putDown(id, g->x, g->y);
    rebuildIndex();
    result.openGuest = id;
    return true;
}

int World::hoverGuest(double vx, double vy, const WorldRenderer& view) {
    guests.selected = guests.held < 0 ? guests.pick(float(vx), float(vy), view) : -1;
    if (const Guests::Guest* g = guests.selected >= 0 ? guests.guest(guests.selected) : nullptr)
        hoverName = g->name;
    return guests.selected;
}

void World::installGuestHandHooks() {
    // The predator is not shown while it deals with its catch.
    guests.onAnimalCaught = [this](int animal) {
        if (Animals::Member* a = animals.member(animal))
            a->hidden = true;
    };
    guests.onPredatorAttack = [this](int animal, int guest) { animals.showPredator(animal, guest); };
    // Guests fear the species that hunt them: those whose prey lists name guests, their young only when the
    // young attack too.
    guests.dangerous = [this](int animal) {
        const Animals::Member* a = animals.member(animal);
        const Animals::Type* type =
            a && a->type >= 0 && size_t(a->type) < animals.types.size() ? &animals.types[size_t(a->type)] : nullptr;
        return type && type->preysOnGuests && (!a->baby || type->cbabiesattack);
    };
    animals.catchGuest = [this](int guest, const Animals::Member& a) {
        const Animals::Type* type =
            a.type >= 0 && size_t(a.type) < animals.types.size() ? &animals.types[size_t(a.type)] : nullptr;
        if (type && type->cresetpreyposition)
            if (Guests::Guest* g = guests.guest(guest)) {
                g->x = a.x;
                g->y = a.y;
                g->dirX = a.facingX;
                g->dirY = a.facingY;
            }
        // The species is its definition file's name, without folders and extension.
        std::string species = type ? type->file : std::string();
        if (size_t slash = species.find_last_of('/'); slash != std::string::npos)
            species.erase(0, slash + 1);
        if (size_t dot = species.find('.'); dot != std::string::npos)
            species.erase(dot);
        guests.caught(guest, a.id, species, a.female, a.name);
    };
    animals.removeGuest = [this](int guest) { guests.takeAway(guest); };

    guests.isGuiding = [this](int member) { return staff.guiding(member); };
    guests.guideValue = [this](int member) {
        const Staff::Member* m = staff.member(member);
        return m && m->type >= 0 && size_t(m->type) < staff.types.size() ? staff.types[size_t(m->type)].tourBonus : 30;
    };
    guests.guideBonusAt = [this](int exhibit) { return staff.guideBonus(guests.viewingTiles(exhibit)); };
    staff.joinGroupHook = [this](int guest, int guide, int exhibit, int x, int y) {
        return guests.joinGroup(guest, guide, exhibit, x, y);
    };
    staff.rejoinGroupHook = [this](int guest, int guide, int exhibit, int x, int y, bool bonusGiven) {
        return guests.rejoinGroup(guest, guide, exhibit, x, y, bonusGiven);
    };
    staff.releaseGroupHook = [this](int guide) { guests.releaseGroup(guide); };
    staff.tourBonusHook = [this](int guide, int bonus) { guests.tourBonus(guide, bonus); };
}

} // namespace kx1
