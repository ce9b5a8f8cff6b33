#pragma once
// The marine show check suite: a show tank and the home tank of its orcas sharing a wall, a marine specialist,
// the show window, a grandstand with guests, a whole show saved and reloaded in the middle, the show's money,
// the script's limits, show objects, performers that give up, treat tricks, the show records of a saved .zoo,
// the other show species, and a drained tank and a wrecked grandstand. Its report is "marine-show-checks.txt"
// in the output folder.

#include "staff/Shows.h"

#include <functional>
#include <string>
#include <vector>

namespace kx1 {

class UiGameScreen;
class World;
class ZooSim;

// The suite on the running zoo. 1 when the two tanks were not built, when a check failed or when the report could
// not be written; else 0. `picture` takes a picture of the screen under the given name.
int runMarineShowChecks(World& world, UiGameScreen& screen, ZooSim& books, const std::string& outDir,
                        const std::string& scenario, const std::function<void(const char*)>& picture);

// The start of a show says so in three messages: one of kind 1, then two of kind 4, none about an animal, each
// naming the tank and none with an unfilled placeholder.
bool showStartMessagesRight(const std::vector<Shows::Message>& messages, const std::string& tankName);

// The first trick of the species that is visible, needs no show object (type 0) and has no problem in the tank;
// empty when none qualifies.
std::string plainTrick(Shows& shows, int tank, const std::string& species);

// Takes the admissions the shows hold but have not booked: answers them and leaves 0.
double takePendingShowIncome(Shows& shows);

} // namespace kx1
