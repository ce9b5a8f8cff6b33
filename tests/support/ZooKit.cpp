// The small zoo of the tests, built in code.

#include "ZooKit.h"

namespace kx1::testkit {

// The inside grid gets one entry per tile, and the index is built once the map has its size.
// fences.map points at this object's own map, so the kit has to stay in place while it is used.
ZooKit::ZooKit(int w, int h) {
    map.makeBlank(w, h, 0);
    fences.width = w;
    fences.height = h;
    fences.insideGrid.assign(size_t(w) * size_t(h), 1);
    fences.allInside = true;
    fences.map = &map;
    index.build(map, {}, {}, nullptr);
    index.clearUnits();
}

void ZooKit::path(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            map.setPath(x, y, "kitpath");
}

// Fences every edge between the rectangle and the tiles around it: 2 x 3 tiles get 10 pieces. All
// of them are plain; a later fence() call on the same edge replaces the piece, which is how a gate
// is put in.
int ZooKit::exhibit(int x0, int y0, int x1, int y1) {
    Fences::Exhibit e;
    e.id = nextExhibit++;
    e.enclosed = true;
    e.name = "Exhibit " + std::to_string(e.id);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            e.tiles.insert({x, y});
    fences.exhibits.push_back(e);
    for (int x = x0; x <= x1; ++x) {
        fence(x, y0 - 1, x, y0);
        fence(x, y1, x, y1 + 1);
    }
    for (int y = y0; y <= y1; ++y) {
        fence(x0 - 1, y, x0, y);
        fence(x1, y, x1 + 1, y);
    }
    return e.id;
}

int ZooKit::tank(int x0, int y0, int x1, int y1) {
    const int id = exhibit(x0, y0, x1, y1);
    // exhibit() has just appended its record, so the last one is the tank.
    fences.exhibits.back().isTank = true;
    return id;
}

void ZooKit::fence(int x0, int y0, int x1, int y1, bool gate) {
    Fences::Piece p;
    p.type = 0;
    p.isGate = gate;
    fences.pieces[Fences::Edge::between(x0, y0, x1, y1)] = p;
}

int ZooKit::species(int attractiveness, const std::string& file) {
    Animals::Type t;
    t.file = file;
    t.cattractiveness = attractiveness;
    // The young count double: an attractiveness of 10 gives the baby 20.
    t.baby.cattractiveness = attractiveness * 2;
    animals.types.push_back(t);
    return int(animals.types.size()) - 1;
}

// A negative exhibit marks the animal as escaped. The exhibit has to be made before its animals,
// since a number that is not found raises no count.
int ZooKit::animal(int type, int exhibit, float x, float y) {
    Animals::Member m;
    m.id = nextAnimal++;
    m.type = type;
    m.exhibit = exhibit;
    m.escaped = exhibit < 0;
    m.x = x;
    m.y = y;
    m.name = "Animal " + std::to_string(m.id);
    animals.members.push_back(m);
    if (Fences::Exhibit* e = fences.exhibit(exhibit))
        ++e->animalCount;
    return m.id;
}

int ZooKit::object(const std::string& category, const std::string& name, float x, float y, int facing) {
    PlacedObjects::Object o;
    o.entityClass = "building";
    o.subtype = category;
    o.typeName = name;
    o.x = x;
    o.y = y;
    o.facing = facing;
    o.id = nextObject++;
    objects.objects.push_back(o);
    // The index and the id differ: the first object has index 0 and id 1.
    return int(objects.objects.size()) - 1;
}

void ZooKit::raise(int x, int y, int height) {
    // The tile is used unchecked, so x and y must lie on the map.
    WorldMap::Tile* t = map.tile(x, y);
    t->corner = {height, height, height, height};
    t->height = height;
}

// The guest system receives pointers into this kit, which must outlive its use. Guest types that
// were set beforehand are kept.
void ZooKit::wire(Guests& guests, int ex, int ey) {
    guests.map = &map;
    guests.fences = &fences;
    guests.animals = &animals;
    guests.index = &index;
    guests.objects = &objects;
    guests.piles = &piles;
    guests.entranceX = ex;
    guests.entranceY = ey;
    if (guests.types.empty())
        guests.types = defaultTypes();
}

std::vector<Guests::Type> ZooKit::defaultTypes() {
    std::vector<Guests::Type> out;
    for (const char* name : {"man", "woman", "girl", "boy"}) {
        Guests::Type t;
        t.name = name;
        const std::string n = name;
        // The kind is not the place in the list: the girl stands at index 2 with kind 3, the boy
        // at index 3 with kind 2.
        t.kind = n == "man" ? 0 : n == "woman" ? 1 : n == "boy" ? 2 : 3;
        t.female = n == "woman" || n == "girl";
        t.child = n == "boy" || n == "girl";
        t.walkSpeed = speedFromRate(walkRate(0, 0));
        // Children run at a rate of 44 and adults at 56, while all four share one walking speed.
        t.runSpeed = speedFromRate(t.child ? 44 : 56);
        out.push_back(t);
    }
    return out;
}

} // namespace kx1::testkit
