#pragma once
// The animals inside a tank, drawn in the tank's own view and cut to its water, and the shadow art the tank
// pass draws beneath them.

#include "animals/Animals.h"

#include <SDL.h>

namespace kx1 {

class WorldMap;
class WorldRenderer;

// Draws the animals of one tank cut to its water: layer false every animal (its underwater variant where it
// has one), layer true again, with normal art, those that have a variant.
void drawTankContents(Animals& animals, SDL_Renderer* renderer, const WorldRenderer& view, const WorldMap& map,
                      int tank, bool layer);
// Process-wide: empties the kept lists and water outlines of the tanks and keeps new ones while on.
void useTankDrawCache(bool on);
// Process-wide: a sprite that lies wholly in the water is drawn once instead of once per water column.
void useClipFastPath(bool on);
// The shadow the species lists for the art ("shadow" + its name), cached per animation in `shadowArt`; null
// when none.
Animation* shadowFor(Animals& animals, const Animals::Member& member, Animation* art);

} // namespace kx1
