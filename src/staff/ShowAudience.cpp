// The guests who watch shows: choosing a grandstand, walking to its door, taking a seat and paying, reacting
// to the show's rating at its end and leaving the grandstand.
#include "foundation/LabTrace.h"
#include "staff/Shows.h"

#include <cmath>
#include <set>

namespace kx1 {

namespace {

// Finds an object by its id, with its place in the list if asked. When nothing matches the index
// is left as it was, so callers set it beforehand.
PlacedObjects::Object* objectWithId(PlacedObjects* objects, int id, int* index = nullptr) {
    if (!objects)
        return nullptr;
    for (size_t i = 0; i < objects->objects.size(); ++i)
        if (objects->objects[i].id == id) {
            if (index)
                *index = static_cast<int>(i);
            return &objects->objects[i];
        }
    return nullptr;
}

const Guests::Type* guestType(const Guests& guests, const Guests::Guest& g) {
    return g.type >= 0 && g.type < static_cast<int>(guests.types.size()) ? &guests.types[static_cast<size_t>(g.type)]
                                                                         : nullptr;
}

} // namespace

// Chooses an open grandstand the guest has not visited and sends the guest to its first reachable
// door. The guest's show fields are written only once a door is found; audienceStep then carries
// on from them.
bool Shows::pickShow(Guests::Guest& guest) {
    if (!hasWorld() || !world.guests || guest.leaving || guest.showTank >= 0)
        return false;
    Guests& guests = *world.guests;
    const int gx = static_cast<int>(std::floor(guest.x)), gy = static_cast<int>(std::floor(guest.y));
    int chosen = -1;
    int best = 0;
    for (const auto& [object, tankId] : grandstands) {
        const TankShow* show = tank(tankId);
        PlacedObjects::Object* o = objectWithId(world.objects, object);
        // Open means gathering or performing, states 1 and 2.
        if (!show || (show->state != 1 && show->state != 2) || !o)
            continue;
        // Up to 14 tiles of chance are added so that guests spread out: a stand 20 tiles off with
        // 3 added scores 23 and beats one 12 tiles off with 13 added. The limit below is compared
        // with this sum, not with the bare distance.
        const int w = uniformInt(guests.random, 0, 14);
        const int score =
            std::abs(static_cast<int>(std::floor(o->y)) - gy) + std::abs(static_cast<int>(std::floor(o->x)) - gx) + w;
        if ((chosen < 0 || score < best) && !guests.visited(guest, tankId)) {
            chosen = object;
            best = score;
        }
    }
    LabTrace::step(
        __FILE__, __LINE__, "Shows::pickShow", "0x440f0c",
        "A show to go to? (the nearest open grandstand, maxDistToGoToShow)",
        {{"grandstand", chosen}, {"distance", chosen < 0 ? -1 : best}, {"maxDistToGoToShow", maxDistToGoToShow}});
    if (chosen < 0 || best > maxDistToGoToShow)
        return false;
    int index = -1;
    PlacedObjects::Object* o = objectWithId(world.objects, chosen, &index);
    const Guests::Type* type = guestType(guests, guest);
    const float speed = type ? type->walkSpeed : guest.speed;
    for (const auto& [dx, dy] : guests.doors(*o)) {
        if (!guests.walkable(dx, dy))
            continue;
        const bool standing = gx == dx && gy == dy;
        // A guest already on the door tile needs no path; with the route empty, the next
        // audienceStep goes straight to seating.
        if (standing) {
            guest.route.clear();
            guest.routeIndex = 0;
        } else if (!guests.walkTo(guest, dx, dy, speed, false, -1)) {
            continue;
        }
        guest.showTank = tankOfGrandstand(chosen);
        guest.grandstand = chosen;
        guest.seat = -1;
        guest.reactionLeft = 0;
        // This is the place in the object list, whereas grandstand holds the object's id.
        guest.building = index;
        // The middle of the door tile, used if the guest is released before being seated.
        guest.returnX = float(dx) + 0.5f;
        guest.returnY = float(dy) + 0.5f;
        guest.errand = "show";
        guest.exhibit = guest.showTank;
        guest.state = 1;
        guest.tourGuide = -1;
        guest.tourBonusGiven = false;
        return true;
    }
    return false;
}

// Undoes everything pickShow and seating set, and puts the guest back at the return point. The
// seat count must come first, while seat and grandstand still hold their values, and it drops only
// for a guest who was sitting.
void Shows::releaseGuest(Guests::Guest& g) {
    if (g.seat >= 0)
        if (PlacedObjects::Object* o = objectWithId(world.objects, g.grandstand))
            o->seatedNow = std::max(0, o->seatedNow - 1);
    g.x = g.returnX;
    g.y = g.returnY;
    g.grandstand = g.seat = g.showTank = g.building = -1;
    g.heightOffset = 0;
    g.reactionLeft = 0;
    g.hidden = false;
    g.route.clear();
    g.routeIndex = 0;
    g.errand.clear();
    g.state = 1;
    g.standSet.clear();
    g.standSetPos = 0;
    g.standSetName.clear();
    Guests::play(g, "stand", 0);
}

// Moves the guests of one show: each is checked against its grandstand, then reacts, walks to the
// door, takes a seat or sits on, depending on its fields.
void Shows::audienceStep(TankShow& show, float dt) {
    if (!hasWorld() || !world.guests)
        return;
    Guests& guests = *world.guests;
    // Taken seats are gathered anew from the guests on each call, so no list has to be kept in
    // step with them.
    std::map<int, std::set<int>> taken;
    for (const Guests::Guest& g : guests.guests)
        if (g.showTank == show.tank && g.seat >= 0)
            taken[g.grandstand].insert(g.seat);
    auto releaseSeat = [&](Guests::Guest& g) {
        // The seat is freed before releaseGuest resets the two fields that name it. For a guest
        // without a seat nothing is erased.
        taken[g.grandstand].erase(g.seat);
        releaseGuest(g);
    };
    for (Guests::Guest& g : guests.guests) {
        if (g.showTank != show.tank)
            continue;
        PlacedObjects::Object* o = objectWithId(world.objects, g.grandstand);
        // The stand may have been removed or now belong to another tank.
        if (!o || tankOfGrandstand(g.grandstand) != show.tank) {
            releaseSeat(g);
            continue;
        }
        // The hook is asked again for a sitting guest on each step, and a refusal ends the visit.
        if (g.seat >= 0 && takeSeat && !takeSeat(g, *o, g.seat)) {
            releaseSeat(g);
            continue;
        }
        if (g.reactionLeft > 0) {
            g.reactionLeft -= dt;
            // The first two seconds and the last one are spent sitting. A reaction of 6 seconds
            // thus sits from 6 down to 4, cheers or boos until 1, and sits again.
            const char* anim = g.reactionLeft > g.reactionLength - 2 || g.reactionLeft < 1 ? "gssit"
                               : g.showRating != 0                                         ? "gsovat"
                                                                                           : "gsboo";
            const Guests::Type* type = guestType(guests, g);
            // Set only on a change, or the animation would restart at every step; a type without
            // it keeps what it was playing.
            if (type && type->animations.count(anim) && g.animation != anim) {
                g.animation = anim;
                g.animTime = 0;
            }
            if (g.reactionLeft <= 0)
                releaseSeat(g);
            continue;
        }
        if (g.seat < 0) {
            float step = dt * g.speed;
            // What is left of a step after reaching a point goes on to the next: a step of 1 with
            // the point 0.3 away leaves 0.7, so corners cost no time.
            while (step > 0 && g.routeIndex < g.route.size()) {
                const auto& target = g.route[g.routeIndex];
                const float dx = target.x - g.x, dy = target.y - g.y, d = std::hypot(dx, dy);
                if (d > 0.0001f) {
                    g.dirX = dx / d;
                    g.dirY = dy / d;
                }
                if (d <= step) {
                    g.x = target.x;
                    g.y = target.y;
                    step -= d;
                    ++g.routeIndex;
                } else {
                    g.x += g.dirX * step;
                    g.y += g.dirY * step;
                    step = 0;
                }
            }
            if (g.routeIndex < g.route.size())
                continue;
            g.route.clear();
            g.routeIndex = 0;
            const Guests::BuildingInfo& info = guests.buildingInfo(o->definitionPath());
            // A seat needs a draw slot as well as capacity, so the smaller number counts.
            const int seats = std::min(info.capacity, static_cast<int>(info.drawSlots.size()));
            std::set<int>& used = taken[g.grandstand];
            int j = 0;
            // Finds the lowest free seat: with 0, 1 and 3 taken it stops at 2.
            while (used.count(j))
                ++j;
            if (j < seats) {
                // From here on the guest returns to the spot where it arrived.
                g.returnX = g.x;
                g.returnY = g.y;
                if (!takeSeat || takeSeat(g, *o, j)) {
                    // Marked at once, because another guest arriving in this same pass looks at
                    // the same set.
                    used.insert(j);
                    g.seat = j;
                    g.state = 5;
                    g.hidden = false;
                    g.animation = "gssit";
                    g.animTime = 0;
                    ++show.visitors;
                    ++show.visitorsThisMonth;
                    // Admission is paid on sitting down, and releaseGuest does not take it back.
                    // It is booked for the show, for the pending income and for the grandstand.
                    show.income += show.admission;
                    show.incomeThisMonth += show.admission;
                    pendingIncome += show.admission;
                    o->showMoney += show.admission;
                    ++o->seatedNow;
                    ++o->seatedEver;
                    if (const Fences::Exhibit* e = world.fences->exhibit(show.tank); e && !e->tiles.empty())
                        guests.recentTile(g, e->tiles.begin()->first, e->tiles.begin()->second);
                    continue;
                }
            }
            // The stand is full or the hook refused the seat, so the guest leaves without paying.
            releaseSeat(g);
            continue;
        }
        // A play over a base still has its base to return to once it has run, even with no line left.
        if (Guests::standSetBusy(g) && g.animTime >= g.animLength && standSetNext)
            standSetNext(g);
    }
}

// A cancelled show lets its guests go at once. After a finished one, those seated get a reaction
// first, and audienceStep releases them when it has run out; those still walking are released
// here.
void Shows::releaseAudience(TankShow& show, bool cancelled) {
    if (!world.guests)
        return;
    for (Guests::Guest& g : world.guests->guests) {
        if (g.showTank != show.tank)
            continue;
        if (cancelled) {
            if (g.seat >= 0)
                world.guests->think(g, 10287, "");
            releaseGuest(g);
            continue;
        }
        if (g.seat < 0) {
            releaseGuest(g);
            continue;
        }
        // The limits are not alike: a score equal to badShow is still bad, but one equal to
        // goodShow or greatShow already has the higher rating.
        const int rating = show.score <= badShow ? 0 : show.score < goodShow ? 1 : show.score < greatShow ? 2 : 3;
        static const float lengths[4] = {6, 5, 7, 9};
        g.showRating = rating;
        world.guests->think(g, 10287 + rating, "");
        // The full length is kept beside the countdown so that audienceStep can tell the first two
        // seconds.
        g.reactionLeft = g.reactionLength = lengths[rating];
        g.animation = "gssit";
        g.animTime = 0;
        g.standSet.clear();
        g.standSetPos = 0;
        g.standSetName.clear();
    }
}

} // namespace kx1
