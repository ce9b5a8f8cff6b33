// What the money checks of goals and of days read: three freeform goal files whose rules the simulation
// measures and an unlock file with the shark award (four sharks, then the award and a gift). The small scenario
// with a six-month limit that they also read is the scenario set's Small Zoo, which the game ships. The burger
// stand they open on a given day is the scenery audit's.

#include "SampleGameParts.h"

#include <string>

namespace kx1::sample {

namespace {

const char kArchive[] = "goalfiles.kxd";

// Awards for the zoo's rating and for its exhibits with animals.
const char kAwards[] = "[goals]\r\n"
                       "goal = ratingaward\r\n"
                       "goal = exhibitaward\r\n"
                       "\r\n[ratingaward]\r\nrulea = 1\r\nruleb = 2\r\nvalue = 80\r\ntrulea = 6\r\ntarga = 11\r\n"
                       "\r\n[exhibitaward]\r\nrulea = 3\r\nruleb = 1\r\nvalue = 10\r\ntrulea = 6\r\ntarga = 12\r\n";

// Donations for many guests and for a rich zoo.
const char kDonation[] = "[goals]\r\n"
                         "goal = guestgift\r\n"
                         "goal = cashgift\r\n"
                         "\r\n[guestgift]\r\nrulea = 1\r\nruleb = 3\r\nvalue = 200\r\ntrulea = 3\r\ntarga = 1000\r\n"
                         "\r\n[cashgift]\r\nrulea = 1\r\nruleb = 7\r\nvalue = 100000\r\ntrulea = 3\r\n"
                         "targa = 5000\r\n";

// The shark award: in order, all four sharks, then the award, the gift and the news; the children after the
// sharks are measured only once all four are there.
const char kSharkAward[] = "[freeform]\r\nname = 0\r\n"
                           "[goals]\r\n"
                           "goal = shark_conservation\r\n"
                           "\r\n[shark_conservation]\r\nrtype = 2\r\noptional = 1\r\n"
                           "child = sharks\r\nchild = sharkaward\r\nchild = sharkgift\r\nchild = sharknews\r\n"
                           "\r\n[sharks]\r\nrtype = 1\r\n"
                           "child = HHEAD\r\nchild = GWHITE\r\nchild = TIGERSH\r\nchild = MAKO\r\n"
                           "\r\n[HHEAD]\r\nrulea = 2\r\nruleb = 0\r\narga = 5901\r\nvalue = 1\r\n"
                           "\r\n[GWHITE]\r\nrulea = 2\r\nruleb = 0\r\narga = 5902\r\nvalue = 1\r\n"
                           "\r\n[TIGERSH]\r\nrulea = 2\r\nruleb = 0\r\narga = 5903\r\nvalue = 1\r\n"
                           "\r\n[MAKO]\r\nrulea = 2\r\nruleb = 0\r\narga = 5904\r\nvalue = 1\r\n"
                           "\r\n[sharkaward]\r\nrulea = 99\r\narga = 1\r\nvalue = 1\r\ntrulea = 6\r\ntarga = 19\r\n"
                           "\r\n[sharkgift]\r\nrulea = 99\r\narga = 1\r\nvalue = 1\r\ntrulea = 3\r\ntarga = 10000\r\n"
                           "\r\n[sharknews]\r\nrulea = 99\r\narga = 1\r\nvalue = 1\r\ntrulea = 1\r\ntarga = 16133\r\n";

} // namespace

void addFinanceDays(SampleGameBuilder& b) {
    b.addToArchive(kArchive, "freeform/awards.scn", kAwards);
    b.addToArchive(kArchive, "freeform/donation.scn", kDonation);
    b.addToArchive(kArchive, "freeform/unlock02.scn", kSharkAward);
}

} // namespace kx1::sample
