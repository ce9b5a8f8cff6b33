#pragma once
// A small zoo built in code for the tests of the people in it: a flat map inside the zoo wall, paths, fenced
// exhibits with gates, placed objects and animals, wired into a guest system the way the World wires it.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldIndex.h"
#include "worldcore/WorldMap.h"

#include <string>

namespace kx1::testkit {

class ZooKit {
public:
    // A flat map of w x h tiles at height 0, every tile inside the zoo.
    explicit ZooKit(int w = 24, int h = 24);

    // Lays a path on every tile of the rectangle (corners included).
    void path(int x0, int y0, int x1, int y1);
    // An enclosed land exhibit over the rectangle, fenced round; its id.
    int exhibit(int x0, int y0, int x1, int y1);
    // A tank exhibit over the rectangle; its id.
    int tank(int x0, int y0, int x1, int y1);
    // A fence piece (a gate when asked) of the exhibit on the edge between two neighbouring tiles.
    void fence(int x0, int y0, int x1, int y1, bool gate = false);
    // A species with the attractiveness given; its index.
    int species(int attractiveness, const std::string& file = "animals/kit/kit.ai");
    // An animal of a species in an exhibit (-1 loose) at a point; its id. The exhibit's animal count follows.
    int animal(int type, int exhibit, float x, float y);
    // A placed object "scenery/<category>/<name>.ai" at a point; its index in the list.
    int object(const std::string& category, const std::string& name, float x, float y, int facing = 0);
    // Raises one tile's four corners to a height.
    void raise(int x, int y, int height);

    // Points the guest system at this zoo; the entrance at (ex, ey).
    void wire(Guests& guests, int ex, int ey);
    // The four guest types with their default values, as the game's data gives them when it sets none.
    static std::vector<Guests::Type> defaultTypes();

    WorldMap map;
    Fences fences;
    Animals animals;
    PlacedObjects objects;
    Piles piles;
    WorldIndex index;

private:
    int nextExhibit = 1;
    int nextAnimal = 1;
    int nextObject = 1;
};

} // namespace kx1::testkit
