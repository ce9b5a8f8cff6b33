#include "save/SaveImportUnits.h"

namespace kx1 {

namespace SaveGame {

// Units and shows of base-game saved zoos are not restored yet.
void restoreOriginalUnits(World&, ImportCounts&) {}
void restoreOriginalShowTanks(World&, ImportCounts&) {}

} // namespace SaveGame

} // namespace kx1
