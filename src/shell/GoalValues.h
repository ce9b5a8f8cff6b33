#pragma once
// What the running zoo answers to a scenario's goals: the current value of a goal's subject and whether a
// goal kind is evaluated at all.

#include "zoo/Goals.h"

namespace kx1 {

class World;
class ZooSim;

int goalValue(const Goals::Goal& goal);
bool goalSupported(const Goals::Goal& goal);
// The number of placed things of one catalogue item; 0 without a world or for ids of 0 and below.
int placedCount(int itemId);

// The same answers for an explicit zoo, so they can be asked without the program's globals.
int goalValueOf(const Goals::Goal& goal, const World* world, const ZooSim& books, const Goals& goals);
int placedCountIn(const World* world, int itemId);

} // namespace kx1
