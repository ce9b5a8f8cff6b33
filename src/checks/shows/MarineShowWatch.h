#pragma once
// What the marine show suite watches while its shows run: an audience's cheer played over its seat, the placed
// orca ball while a trick's art carries a ball of its own, the first show's tricks, and a drained tank's show.

#include "animals/Animals.h"
#include "guests/Guests.h"
#include "objects/PlacedObjects.h"
#include "staff/Shows.h"
#include "staff/Staff.h"

#include <vector>

namespace kx1::marine {

// A guest seated for the show tank plays a reaction over its seated base.
bool cheersOverSeat(const Guests::Guest& guest, int showTank);

// One pass of the ball show: whether an orca played ball art, and whether the placed ball showed beside it.
struct BallWatch {
    bool art = false;
    bool secondBall = false;
    void pass(const std::vector<PlacedObjects::Object>& objects, const std::vector<Animals::Member>& animals);
};

// The first show played each of its six tricks and skipped none.
bool allSixTricksCompleted(const Shows::TankShow* show);

// Draining the tank ended its show and let its specialist go.
bool drainCancelledShow(const Shows::TankShow* show, const Staff::Member* specialist);

} // namespace kx1::marine
