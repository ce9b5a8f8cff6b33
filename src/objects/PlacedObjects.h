#pragma once
// The buildings and scenery placed in a zoo. This first form has the list and nothing placed in it.

#include <random>
#include <string>
#include <vector>

namespace kx1 {

struct PlacedObjects {
    struct Object {
        std::string kind;
        std::string name;           // the type name
        std::string definitionFile; // the object's definition file
        int typeId = 0;             // catalogue item id, 0 for none
        int researchStage = 0;
        int thisMonth = 0;
        int lastMonth = 0;
        double totalCost = 0;
        // Where it stands and its identity in the zoo.
        int id = 0;
        float x = 0, y = 0;
    };

    // Switches the pruning of sprites outside the view.
    static void useSpritePruning(bool on) { spritePruning = on; }

    std::vector<Object> objects;
    std::mt19937 rng{2001}; // the placed objects' own generator, fixed seed
    static inline bool spritePruning = true;
};

} // namespace kx1
