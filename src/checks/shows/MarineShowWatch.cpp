/*
 * Answers yes-or-no questions about a running show from the lists and records its callers hand in.
 * The three free functions keep nothing between calls; a BallWatch gathers its two flags over
 * repeated passes.
 */
#include "checks/shows/MarineShowWatch.h"

namespace kx1::marine {

bool cheersOverSeat(const Guests::Guest& g, int showTank) {
    return g.showTank == showTank && g.seat >= 0 && Guests::standSetName(g) == "gssit" &&
           (g.animation == "gsclap" || g.animation == "gsovat" || g.animation == "gsboo");
}

void BallWatch::pass(const std::vector<PlacedObjects::Object>& objects, const std::vector<Animals::Member>& animals) {
    // Settled over all objects before the animals are read. Both flags of the watch can rise but
    // not fall, so one pass in which a ball shows marks the whole watch.
    bool hidden = false;
    for (const PlacedObjects::Object& o : objects)
        hidden = hidden || (o.typeName == "orcaball" && o.hidden);
    for (const Animals::Member& m : animals)
        if (m.performing && m.animation.find("ball") != std::string::npos) {
            art = true;
            secondBall = secondBall || !hidden;
        }
}

bool allSixTricksCompleted(const Shows::TankShow* show) {
    return show && show->tricks == 6 && show->skipped == 0;
}

bool drainCancelledShow(const Shows::TankShow* show, const Staff::Member* specialist) {
    return show && show->state == 0 && specialist && specialist->showTank < 0;
}

} // namespace kx1::marine
