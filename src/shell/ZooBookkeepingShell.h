#pragma once
// The shell's per-frame bookkeeping of a running game: what the zoo systems produced goes into the books and
// onto the game screen, the scenario page's counts follow the zoo, and every four seconds of unpaused play
// the zoo is rated. Called from the world's share of the frame's input.

#include "zoo/ZooBookkeeping.h"
#include "zoo/ZooRating.h"

#include <cstdint>

namespace kx1 {

class ResourceManager;
class UiGameScreen;
class World;

// The books' hooks into the game screen and the world's shows, as the bookkeeping of every frame makes them.
BookkeepingHooks bookkeepingHooks(World& world, UiGameScreen& hud);
// The zoo as the rating reads it.
RatingZoo ratingZoo(World& world);

void zooBookkeeping(ResourceManager* resources, World& world, UiGameScreen& hud, uint32_t nowMs);
// The calendar date handed to the world's flyers; part of the bookkeeping, callable alone.
void zooDateStep(World& world);

} // namespace kx1
