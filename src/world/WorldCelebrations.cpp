// The calendar celebrations on the world: the hooks through which they dress the world's guests and
// buildings and send flyers over its map.

#include "world/World.h"
#include "zoo/Celebrations.h"

namespace kx1 {

namespace {

// Gives the calendar celebrations a set of callbacks onto the live world, so that they can read
// and recolour guests and buildings without handling the world's own lists. Callbacks that take a
// guest or object id search for it at the time of the call, so an id that no longer exists changes
// nothing or reads as empty. dayChanged builds the callbacks anew for each call and hands them to
// update together with the date and the news receiver.
PlacedObjects::Object* objectWithId(World& world, int32_t id) {
    for (PlacedObjects::Object& o : world.objects.objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

Guests::Guest* guestWithId(World& world, int32_t id) {
    for (Guests::Guest& g : world.guests.guests)
        if (g.id == id)
            return &g;
    return nullptr;
}

} // namespace

// The callbacks capture a plain pointer to the world, so the returned Zoo must not be used after
// that world is gone.
Celebrations::Zoo Celebrations::zooOf(World& world) {
    World* w = &world;
    Zoo zoo;
    zoo.guests = [w] {
        std::vector<Zoo::Guest> out;
        const auto& types = w->guests.types;
        for (const Guests::Guest& g : w->guests.guests) {
            Zoo::Guest entry;
            entry.id = g.id;
            // With 5 types, an index of -1 or 5 makes the entry invalid, and female then stays
            // false without the type table being read.
            entry.validType = g.type >= 0 && static_cast<size_t>(g.type) < types.size();
            entry.female = entry.validType && types[static_cast<size_t>(g.type)].female;
            entry.colourA = g.colourChoice[0];
            entry.colourB = g.colourChoice[1];
            out.push_back(entry);
        }
        return out;
    };
    zoo.setGuestColours = [w](int32_t id, int32_t a, int32_t b) {
        if (Guests::Guest* g = guestWithId(*w, id)) {
            g->colourChoice[0] = a;
            g->colourChoice[1] = b;
        }
    };
    zoo.buildings = [w] {
        std::vector<int32_t> ids;
        for (const PlacedObjects::Object& o : w->objects.objects)
            if (o.subtype == "building")
                ids.push_back(o.id);
        return ids;
    };
    zoo.colourSlots = [w](int32_t id) {
        PlacedObjects::Object* o = objectWithId(*w, id);
        // A missing object and an object without a colour table both end as zero slots.
        const PlacedObjects::ColorReplacement* table = o ? w->objects.colors(o->definitionPath()) : nullptr;
        return table ? static_cast<int>(table->slots.size()) : 0;
    };
    zoo.slots = [w](int32_t id) {
        PlacedObjects::Object* o = objectWithId(*w, id);
        return o ? o->colorChoices : std::vector<int32_t>{};
    };
    zoo.setColour = [w](int32_t id, int slot, int32_t colour) {
        if (PlacedObjects::Object* o = objectWithId(*w, id))
            w->objects.setColor(*o, slot, colour);
    };
    // Replaces the whole list, length included, so choices read earlier through slots can be put
    // back as they were.
    zoo.setSlots = [w](int32_t id, const std::vector<int32_t>& slots) {
        if (PlacedObjects::Object* o = objectWithId(*w, id))
            o->colorChoices = slots;
    };
    zoo.launch = [w](int32_t typeId, const std::string& sound, int attenuation) {
        return w->ambient.launch(w->map, typeId, sound, attenuation);
    };
    return zoo;
}

void Celebrations::dayChanged(World& world, int day, int month, int year,
                              const std::function<void(const std::string&)>& news) {
    Zoo zoo = zooOf(world);
    update(zoo, day, month, year, news);
}

} // namespace kx1
