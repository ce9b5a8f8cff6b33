#pragma once
// The celebration checks over the running zoo: the calendar's days and news over whole years, the switch,
// the flyovers, the birthday fireworks, the holiday colours, the base game's own holiday flyers and a year
// of play with the switch on and off.

#include <functional>
#include <string>

namespace kx1 {

class Ambient;
class World;

// Writes "PASS "/"FAIL " lines and the information lines into the report at `reportPath`; 0 when every
// check passed and the report was written, else 1. An empty year runner leaves out the year checks; the
// fireworks step is Celebrations::updateFireworks unless one is given (a test hands in a faulty one).
int celebrationChecks(World& world, const std::string& reportPath, const std::function<std::string(bool)>& year,
                      const std::function<void(float)>& fireworks = {});

// The flyers as the checks read them: the index of the flyer type with that id (-1 when there is none), how
// many fly, and flyer i's type index and flight sound (false when i is out of range).
int flyerTypeIndex(const Ambient& ambient, int typeId);
int flyerCount(const Ambient& ambient);
bool flyerInfo(const Ambient& ambient, int i, int& type);
bool flyerSound(const Ambient& ambient, int i, std::string& name);

} // namespace kx1
