#pragma once
// Named scripts compiled into the program that act on the running World: run once by name, or, while
// switched on, in every world update. The Lab lists, runs and switches them.

#include "animals/Animals.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kx1 {

class World;
class Guests;
class Staff;
class Fences;
class WorldMap;

namespace EngineScripts {

// What a running script is given; valid only during the call.
struct Zoo {
    World* world = nullptr;
    Animals* animals = nullptr;
    Guests* guests = nullptr;
    Staff* staff = nullptr;
    Fences* fences = nullptr;
    WorldMap* map = nullptr;
    double clock = 0;
    float dt = 0;
    // What the Lab has picked; null and -1 unless its run hook fills them.
    Animals::Member* animal = nullptr;
    int guestId = -1;
    int staffId = -1;
    int exhibitId = -1;
    int tileX = -1, tileY = -1;
    std::string script;

    // A script's line of output: a trace step while tracing, and the say sink's line.
    void say(const std::string& text) const;
};

struct Script {
    std::string name;
    std::string about;
    uint32_t when = 0; // 0 once (by name only), 1 every update while on, 2 the same for per-animal work
    void (*run)(Zoo&) = nullptr;
    void (*perAnimal)(Zoo&, Animals::Member&) = nullptr;
};

// The registered scripts in registration order.
std::vector<Script>& all();
// The names switched on; those with `when` other than 0 run in every world update.
std::set<std::string>& switchedOn();
// Fills the picked fields of every run; unset until the Lab installs it, and nothing is picked.
extern std::function<void(Zoo&)> onRun;
// The sink of the scripts' lines; unset until the Lab installs it, and the lines go nowhere.
extern std::function<void(const std::string&)> onSay;

// Runs the first script of that name with a time step of 0; false when no script has it.
bool run(World& world, const std::string& name);
void runOne(World& world, const Script& script, float dt);
// The per-update pass: costs one test while nothing is switched on.
void tick(World& world, float dt);

} // namespace EngineScripts

void registerScript(const char* name, const char* about, uint32_t when, void (*run)(EngineScripts::Zoo&));
// The value with that many decimals, trailing zeros and a trailing point removed.
std::string trimNumber(double value, int decimals);

} // namespace kx1
