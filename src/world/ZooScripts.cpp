// The built-in zoo scripts for the Lab's test zoo: planting palms, posing an animal, a rampage, where an
// animal is, and a count of the zoo.

#include "guests/Guests.h"
#include "objects/Fences.h"
#include "objects/PlacedObjects.h"
#include "world/EngineScripts.h"
#include "world/World.h"

#include <cmath>

namespace kx1 {

namespace {

// The spot outlives a run, so a tile chosen once stays in use after the tile selection is gone.
float poseX = 22.4f, poseY = 42.7f;
const std::string poseAnimation = "hunt_walk";
// Starting at -1 lets the first count through even at clock 0, since 0 - (-1) is not below 1.
double lastCount = -1;

bool needAnimal(EngineScripts::Zoo& zoo) {
    if (zoo.animal)
        return true;
    zoo.say("Pick an animal in the Test Zoo first");
    return false;
}

void plantPalms(EngineScripts::Zoo& zoo) {
    if (!needAnimal(zoo))
        return;
    World& world = *zoo.world;
    const Animals::Member& a = *zoo.animal;
    const int ax = int(a.x), ay = int(a.y);
    int planted = 0;
    for (int y = 0; y < world.map.height; ++y)
        for (int x = 0; x < world.map.width; ++x) {
            // An even x + y gives a checkerboard, so no two of these tiles share a side. The
            // animal's own tile is left out as well.
            if ((x + y) % 2 != 0 || world.fences.exhibitAt(x, y) != a.exhibit || (x == ax && y == ay))
                continue;
            bool taken = false;
            // An object blocks a tile when it lies within 0.6 of the centre on both axes. One
            // centred on the next tile is 1.0 away and does not count, while one on the shared
            // border is 0.5 from both centres and blocks both tiles. Fences are ignored.
            for (const PlacedObjects::Object& o : world.objects.objects)
                if (o.entityClass != "fences" && std::fabs(o.x - (x + 0.5f)) < 0.6f &&
                    std::fabs(o.y - (y + 0.5f)) < 0.6f) {
                    taken = true;
                    break;
                }
            if (!taken && world.objects.add("scenery/foliage/palm.ai", x + 0.5f, y + 0.5f, 0))
                ++planted;
        }
    world.rebuildIndex();
    zoo.say("Planted " + std::to_string(planted) + " palms in " + a.name + "'s exhibit");
}

void pose(EngineScripts::Zoo& zoo) {
    Animals::Member* a = zoo.animal;
    // With nothing picked, the first animal in the list takes the pose; an empty zoo leaves
    // nothing to do.
    if (!a && !zoo.animals->members.empty())
        a = zoo.animals->member(zoo.animals->members.front().id);
    if (!a)
        return;
    // A selected tile moves the spot only while no animal is picked. Tile 5, 7 becomes 5.5, 7.5,
    // its centre. Comparing with the stored spot first keeps the message from repeating on later
    // runs.
    if (!zoo.animal && zoo.tileX >= 0 && (poseX != zoo.tileX + 0.5f || poseY != zoo.tileY + 0.5f)) {
        poseX = zoo.tileX + 0.5f;
        poseY = zoo.tileY + 0.5f;
        zoo.say(a->name + " posed on tile " + trimNumber(zoo.tileX, 1) + ", " + trimNumber(zoo.tileY, 1));
    }
    // The old plan and route have to go, with the index back at 0, or the animal would still hold
    // a path leading away from the spot.
    a->plan.clear();
    a->route.clear();
    a->routeIndex = 0;
    a->stepRunning = true; // keeps the planner from starting anything else
    a->x = poseX;
    a->y = poseY;
    a->facingX = -1;
    a->facingY = 0;
    // The elapsed time restarts only when the animation changes. Resetting it on each run would
    // hold the animal at the beginning of its animation.
    if (a->animation != poseAnimation) {
        a->animation = poseAnimation;
        a->animElapsed = 0;
        zoo.say(a->name + " posed at " + trimNumber(poseX, 1) + ", " + trimNumber(poseY, 1) + " playing " +
                poseAnimation);
    }
    a->animMode = 1;
    a->animDuration = 1e9f;
}

void rampageNow(EngineScripts::Zoo& zoo) {
    if (!needAnimal(zoo))
        return;
    Animals::Member& a = *zoo.animal;
    a.happiness = 0;
    a.energy = 0;
    a.rampaging = true;
    a.rampageTicks = 0;
    a.plan.clear();
    a.route.clear();
    a.routeIndex = 0;
    // Undoes the hold that pose puts on the planner, so an animal that was posed before can act on
    // its rampage.
    a.stepRunning = false;
    zoo.say(a.name + " rampages, from " + trimNumber(a.x, 1) + ", " + trimNumber(a.y, 1));
}

void whereIsIt(EngineScripts::Zoo& zoo) {
    if (!needAnimal(zoo))
        return;
    const Animals::Member& a = *zoo.animal;
    // A type index outside the table leaves the file name blank instead of reading past the end.
    std::string file =
        a.type >= 0 && size_t(a.type) < zoo.animals->types.size() ? zoo.animals->types[size_t(a.type)].file : "";
    zoo.say(a.name + " (" + file + ") at " + trimNumber(a.x, 1) + ", " + trimNumber(a.y, 1) + ": " + a.animation +
            ", hunger " + trimNumber(a.hunger, 0));
}

void zooCount(EngineScripts::Zoo& zoo) {
    const double now = zoo.clock;
    // Limits the message to one per second of zoo time. A clock that has gone back, say from 100
    // to 3, fails the first test and counts at once rather than staying silent until 100 is
    // reached again.
    if (now >= lastCount && now - lastCount < 1)
        return;
    lastCount = now;
    int loose = 0;
    for (const Animals::Member& m : zoo.animals->members)
        loose += m.escaped ? 1 : 0;
    zoo.say(std::to_string(zoo.animals->members.size()) + " animals, " + std::to_string(loose) + " loose, " +
            std::to_string(zoo.guests->guests.size()) + " guests");
}

} // namespace

void addZooScripts(std::vector<EngineScripts::Script>& registry) {
    // The number is 1 for the two scripts that limit their own messages and so can be run again
    // and again, and 0 for the three that do their work and report on each run.
    auto registerScript = [&](const char* name, const char* about, uint32_t when, void (*run)(EngineScripts::Zoo&)) {
        registry.push_back({name, about, when, run, nullptr});
    };
    registerScript("Plant palms", "Plants a palm on every other free tile of the picked animal's exhibit", 0,
                   plantPalms);
    registerScript("Pose",
                   "Holds the picked animal at a spot, facing one way, playing one animation over and over - to "
                   "look at how it's drawn",
                   1, pose);
    registerScript("Rampage now",
                   "Makes the picked animal unhappy and starts its rampage now, to test what a rampage does", 0,
                   rampageNow);
    registerScript("Where is it", "Says where the picked animal is and what it's doing", 0, whereIsIt);
    registerScript("Zoo count", "Says how many animals and guests, once a second", 1, zooCount);
}

} // namespace kx1
