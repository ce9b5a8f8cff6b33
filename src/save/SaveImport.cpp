#include "save/SaveGame.h"
#include "save/SaveImportUnits.h"

namespace kx1 {

namespace SaveGame {

// Base-game saved zoos are not imported yet.
bool importOriginal(World&, ZooSim&, UiGameScreen*) {
    return false;
}
bool restoreOriginal(World&) {
    return false;
}
void loadScenarioAmbients(World&) {}
double originalAge(const ZooReader&, uint64_t) {
    return 0;
}

} // namespace SaveGame

} // namespace kx1
