// The authored fixture tables that the registry build appends after its inline entries and the building
// tables: water, spray, tar and steam surfaces; actor effects; beacons, marquee bulbs and helicopter markers;
// street-light heads and fluorescence; painted signs. Each appends its rows to the registry being built and
// may amend rows already there. No table holds rows yet.

#include "lighting/LightingAssets.h"

namespace kx1 {

namespace LightingAssets {

void addWaterSurfaces(std::vector<Definition>&) {}
void addEffectDefinitions(std::vector<Definition>&) {}
void addMarkerDefinitions(std::vector<Definition>&) {}
void addStreetLightsAndFluorescence(std::vector<Definition>&) {}
void addPaintedSigns(std::vector<Definition>&) {}

} // namespace LightingAssets

} // namespace kx1
