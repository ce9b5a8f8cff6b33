// The walled park's adoption lock: while its animals are unhappy (their happiness under 25 of 100) the adopt
// window's Animals tab is greyed, and once they are content again (45 or more) it comes back.

#include "SampleGameParts.h"

#include <string>

namespace kx1 {

namespace sample {

namespace {

// The Animals tab of the adopt window.
constexpr int kAdoptAnimals = 2075;

std::string goalsText() {
    const std::string tab = std::to_string(kAdoptAnimals);
    return "[goals]\r\ngoal=adopt_lock;adopt_unlock\r\n"
           // The animals' happiness on the 0 to 100 scale, below 25: the tab is locked.
           "[adopt_lock]\r\nrulea=1\r\nruleb=0\r\ntype=1\r\nvalue=25\r\ntrulea=2\r\ntruleb=3\r\ntarga=" +
           tab +
           "\r\n"
           // 45 or more: it is unlocked.
           "[adopt_unlock]\r\nrulea=1\r\nruleb=0\r\ntype=0\r\nvalue=45\r\ntrulea=2\r\ntruleb=5\r\ntarga=" +
           tab + "\r\n";
}

} // namespace

const char kAdoptionLockFile[] = "freeform/ffadopt.scn";

void addAdoptionLock(SampleGameBuilder& b) {
    b.addToArchive("scenarios.kxd", kAdoptionLockFile, goalsText());
}

} // namespace sample

} // namespace kx1
