// The world behind the rename cheats' hooks: guests and their colours, flyers, fence pieces, placed objects,
// animals, staff and piles.

#include "shell/RenameZoo.h"

#include "world/World.h"

#include <cstdint>

namespace kx1 {

namespace {

using Zoo = RenameCheats::Zoo;

// Fence pieces are reached by their id; the edge is looked up each time because pieces come and go.
const Fences::Edge* edgeOf(World* world, int pieceId) {
    // The search walks all pieces until one has the id. The result points into the container
    // itself, so it is good only while that piece stays there; callers use it at once and don't
    // keep it.
    for (const auto& [edge, piece] : world->fences.pieces)
        if (piece.id == pieceId)
            return &edge;
    return nullptr;
}

// The hooks keep the world pointer and no guest, type or list reference, so a call sees the guests
// as they are at that moment. The world must outlive the hooks.
void addGuests(Zoo& zoo, World* world) {
    zoo.guestCount = [world] { return int(world->guests.guests.size()); };
    zoo.guest = [world](int index) -> std::optional<Zoo::Guest> {
        if (index < 0 || size_t(index) >= world->guests.guests.size())
            return std::nullopt;
        const Guests::Guest& g = world->guests.guests[size_t(index)];
        Zoo::Guest out;
        // A guest whose type index lies outside the type list is still returned, but then the
        // name, sex and child fields are not filled in. Callers have to look at typeValid before
        // they use them.
        if (g.type >= 0 && size_t(g.type) < world->guests.types.size()) {
            const Guests::Type& type = world->guests.types[size_t(g.type)];
            out.typeValid = true;
            out.typeName = type.name;
            out.female = type.female;
            out.child = type.child;
        }
        out.insideBuilding = g.inside;
        // The size of the outgoing array sets the number of slots copied, so the guest's own array
        // must hold at least as many.
        for (size_t i = 0; i < out.colors.size(); ++i)
            out.colors[i] = g.colourChoice[i];
        return out;
    };
    zoo.setGuestColor = [world](int index, int slot, int key) {
        // A guest has colour slots 0 to 3 here. A bad index or slot is ignored, while the key is
        // stored as given.
        if (index < 0 || size_t(index) >= world->guests.guests.size() || slot < 0 || slot >= 4)
            return;
        world->guests.guests[size_t(index)].colourChoice[size_t(slot)] = key;
    };
    // The hooks below take a copy of this helper, because the local one ends with this function.
    // The copy holds just the world pointer.
    auto guestAt = [world](int index) -> Guests::Guest* {
        if (index < 0 || size_t(index) >= world->guests.guests.size())
            return nullptr;
        return &world->guests.guests[size_t(index)];
    };
    // Attacked: the guest leaves the zoo at its next decision.
    zoo.sendGuestHome = [guestAt](int index) {
        if (Guests::Guest* g = guestAt(index))
            g->attacked = true;
    };
    zoo.makeGuestSmellSick = [guestAt](int index) {
        if (Guests::Guest* g = guestAt(index)) {
            // Route and position are reset together; an old position such as 5 would point past
            // the end of the emptied route.
            g->route.clear();
            g->routeIndex = 0;
            g->smellSick = true;
        }
    };
    zoo.addGuestCheatBits = [guestAt](int index, int bits) {
        // The bits are added to those already set and none is cleared: flags 1 with bits 4 give 5,
        // and adding 4 again changes nothing.
        if (Guests::Guest* g = guestAt(index))
            g->cheatFlags |= bits;
    };
}

void addFlyers(Zoo& zoo, World* world) {
    // Turns a type id into its position in the type list, which setFlyerLaunch expects. An unknown
    // id gives -1, and that hook ignores it.
    zoo.flyerTypeIndex = [world](int typeId) {
        const auto& types = world->ambient.types;
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].id == typeId)
                return int(i);
        return -1;
    };
    // This hands out the address of the world's own list and not a copy, so the caller sees later
    // changes and must not keep it longer than the world.
    zoo.allowedFlyerTypes = [world] { return &world->ambient.allowedTypes; };
    zoo.spawnFlyer = [world](int typeIndex) { return world->ambient.spawn(world->map, typeIndex); };
    zoo.setFlyerLaunch = [world](int typeIndex, float lastLaunch, float frequency) {
        auto& types = world->ambient.types;
        if (typeIndex < 0 || size_t(typeIndex) >= types.size())
            return;
        types[size_t(typeIndex)].lastLaunch = lastLaunch;
        // The cast drops the fraction, so a frequency of 2.9 is stored as 2.
        types[size_t(typeIndex)].frequency = int32_t(frequency);
    };
}

void addFences(Zoo& zoo, World* world) {
    zoo.fencePieces = [world] {
        // The ids go into a list of their own, so the caller can break or repair pieces while
        // walking it without holding a place in the container.
        std::vector<int> ids;
        for (const auto& [edge, piece] : world->fences.pieces)
            ids.push_back(piece.id);
        return ids;
    };
    zoo.fenceLife = [world](int id) {
        const Fences::Edge* edge = edgeOf(world, id);
        // A piece that no longer exists reads as life 0, and the next hook calls it not worn.
        return edge ? world->fences.life(*edge) : 0.0f;
    };
    zoo.fenceWorn = [world](int id) {
        const Fences::Edge* edge = edgeOf(world, id);
        return edge && world->fences.worn(*edge);
    };
    zoo.breakFence = [world](int id) {
        // The edge is copied before the call because the pointer leads into the piece container.
        // If breaking removes the piece, the callee still has a valid edge. The repair below does
        // the same.
        if (const Fences::Edge* edge = edgeOf(world, id))
            world->fences.breakFence(Fences::Edge(*edge));
    };
    zoo.repairFence = [world](int id) {
        if (const Fences::Edge* edge = edgeOf(world, id))
            world->fences.repair(Fences::Edge(*edge));
    };
}

// Objects are named by id outside and by position inside. The position holds only until the list
// changes, so the hooks look it up anew on each call; -1 means no such object.
int objectIndex(World* world, int id) {
    const auto& objects = world->objects.objects;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].id == id)
            return int(i);
    return -1;
}

void addObjects(Zoo& zoo, World* world) {
    zoo.objects = [world] {
        std::vector<Zoo::Object> out;
        for (const PlacedObjects::Object& o : world->objects.objects) {
            Zoo::Object object;
            object.id = o.id;
            object.category = o.entityClass;
            object.definition = o.definitionPath();
            object.typePath = o.subtype + "/" + o.typeName;
            // The held object is in the same list as the others, and its id is what tells it
            // apart.
            object.preview = o.id == world->heldObjectId;
            out.push_back(std::move(object));
        }
        return out;
    };
    zoo.removeObject = [world](int id) {
        if (int index = objectIndex(world, id); index >= 0)
            world->objects.remove(index);
    };
    zoo.colorSlots = [world](int id) {
        const int index = objectIndex(world, id);
        // An unknown object has 0 slots, so a loop over its slots simply does nothing.
        return index < 0 ? 0 : int(world->objects.objects[size_t(index)].colorChoices.size());
    };
    zoo.setObjectColor = [world](int id, int slot, int key) {
        const int index = objectIndex(world, id);
        if (index < 0)
            return;
        std::vector<int>& choices = world->objects.objects[size_t(index)].colorChoices;
        // The list of choices is never made longer here: with two choices, slot 2 is ignored.
        if (slot >= 0 && size_t(slot) < choices.size())
            choices[size_t(slot)] = key;
    };
    zoo.rubbleObjects = [world](const std::vector<int>& ids) { return world->rubbleObjects(ids); };
    // A need is what guests go to a building for.
    zoo.satisfiesNeed = [world](const std::string& definition) {
        return !world->guests.buildingInfo(definition).satisfies.empty();
    };
    zoo.objectArt = [world](const std::string& definition) { return world->objects.art(definition) != nullptr; };
    zoo.placeObject = [world](const std::string& definition, float x, float y, int facing) {
        // This relies on add putting the new object at the end of the list. The result is tested
        // first, because after a failed add the last object would be a different one.
        if (world->objects.add(definition, x, y, facing))
            world->objects.objects.back().playerBuilt = false;
    };
    // The hooks above that remove or place objects don't call this themselves, so a caller can
    // change many objects and rebuild once.
    zoo.rebuildIndex = [world] { world->rebuildIndex(); };
}

// This returns a value for any member, which lets the list hook below dereference it unasked. The
// optional type is there for the single lookup, which returns nothing for an unknown id.
std::optional<Zoo::Animal> animalOf(World* world, const Animals::Member& member) {
    Zoo::Animal animal;
    animal.id = member.id;
    animal.female = member.female;
    animal.exhibit = member.exhibit;
    const auto& types = world->animals.types;
    if (member.type >= 0 && size_t(member.type) < types.size()) {
        animal.speciesValid = true;
        animal.speciesId = types[size_t(member.type)].nameId;
        animal.speciesName = types[size_t(member.type)].species;
        animal.expansionId = types[size_t(member.type)].cexpansionid;
    }
    return animal;
}

void addAnimals(Zoo& zoo, World* world) {
    zoo.animal = [world](int id) -> std::optional<Zoo::Animal> {
        const Animals::Member* member = world->animals.member(id);
        return member ? animalOf(world, *member) : std::nullopt;
    };
    zoo.animals = [world] {
        std::vector<Zoo::Animal> out;
        for (const Animals::Member& member : world->animals.members)
            out.push_back(*animalOf(world, member));
        return out;
    };
    zoo.removeAnimal = [world](int id) { world->animals.remove(id); };
    zoo.markExhibitDirty = [world](int exhibit) { world->animals.markDirty(exhibit); };
    // The index is a position in the type list, not an animal id. The young have a record of their
    // own inside the type, so both are set; otherwise they would keep the old strength.
    zoo.setBashStrength = [world](int index, int strength) {
        auto& types = world->animals.types;
        if (index < 0 || size_t(index) >= types.size())
            return;
        types[size_t(index)].cbashstrength = strength;
        types[size_t(index)].baby.cbashstrength = strength;
    };
    // The names keep the order of the type list, so a name's position here is the index that
    // setBashStrength takes.
    zoo.speciesNames = [world] {
        std::vector<std::string> names;
        for (const Animals::Type& type : world->animals.types)
            names.push_back(type.species);
        return names;
    };
}

void addStaff(Zoo& zoo, World* world) {
    zoo.staffMember = [world](int id) -> std::optional<Zoo::StaffMember> {
        for (const Staff::Member& m : world->staff.members) {
            if (m.id != id)
                continue;
            Zoo::StaffMember out;
            out.id = m.id;
            out.female = m.female;
            // As with guests, a member with an unknown type is still returned, without kind and
            // names.
            if (m.type >= 0 && size_t(m.type) < world->staff.types.size()) {
                const Staff::Type& type = world->staff.types[size_t(m.type)];
                out.typeValid = true;
                out.kind = type.kind;
                out.typeName = type.stem;
                out.typeNameId = type.nameId;
            }
            return out;
        }
        return std::nullopt;
    };
    zoo.setStaffSpeed = [world](int id, float factor) {
        if (Staff::Member* m = world->staff.member(id))
            m->speedFactor = static_cast<int32_t>(factor);
    };
}

void addPiles(Zoo& zoo, World* world) {
    zoo.piles = [world] {
        std::vector<Zoo::Pile> out;
        for (const Piles::Pile& p : world->piles.piles)
            out.push_back({p.id, p.kind, p.name, p.x, p.y});
        return out;
    };
    zoo.removePile = [world](int id) { world->piles.remove(id); };
}

} // namespace

// The add functions fill different hooks, so their order doesn't matter.
RenameCheats::Zoo renameZoo(World* world) {
    Zoo zoo;
    if (!world)
        return zoo;
    addGuests(zoo, world);
    addFlyers(zoo, world);
    addFences(zoo, world);
    addObjects(zoo, world);
    addAnimals(zoo, world);
    addStaff(zoo, world);
    addPiles(zoo, world);
    return zoo;
}

// The guest hooks take this position and not the id. Look it up again after the guest list may
// have changed, or the position can name another guest.
int guestIndexOf(const World* world, int guestId) {
    if (!world)
        return -1;
    const auto& guests = world->guests.guests;
    for (size_t i = 0; i < guests.size(); ++i)
        if (guests[i].id == guestId)
            return int(i);
    return -1;
}

} // namespace kx1
