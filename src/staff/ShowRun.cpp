// The show cycle of every show tank: keeping the show tanks in step with the zoo, the schedule, starting a
// show with its specialist and performers, the per-step state machine, the end of a show and its cancels.
#include "animals/FenceQueries.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "staff/Shows.h"
#include "worldcore/Piles.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <cmath>

namespace kx1 {

namespace {

// A member doing an exhibit visit that may leave it for a show.
bool freeForShow(const Staff::Member& m) {
    // A member tied to a tank, in the water or on a wall is not free, even though the task is a
    // visit.
    return m.task == Staff::Visit && m.tank < 0 && m.inTank == 0 && !m.climbing;
}

// A type index outside the list gives null, and such an animal is passed over when performers are
// chosen.
const Animals::Type* typeOf(const Animals& animals, const Animals::Member& a) {
    return a.type >= 0 && a.type < static_cast<int>(animals.types.size()) ? &animals.types[static_cast<size_t>(a.type)]
                                                                          : nullptr;
}

} // namespace

// Routine states that update() sets again and again are passed with logged false, which keeps them
// out of the log.
void Shows::setStatus(TankShow& show, const std::string& text, bool logged) {
    show.status = text;
    if (logged)
        SDL_Log("[Shows] tank %d: %s", show.tank, text.c_str());
}

// Turns each gate piece of the tank into a platform with one point in the tank and one on land.
// With usableOnly, gates whose land side belongs to another exhibit are left out, because the
// specialist has to walk up from open ground.
std::vector<Shows::Platform> Shows::platforms(int tankId, bool usableOnly) const {
    std::vector<Platform> out;
    if (!hasWorld())
        return out;
    for (const auto& [e, piece] : world.fences->pieces) {
        if (!piece.isGate || (piece.tank != tankId && piece.otherTank != tankId))
            continue;
        // These are the centres of the two tiles the edge separates. Edge (6, 3) without side
        // gives a = (5.5, 3.5) and b = (6.5, 3.5).
        const float ax = e.side ? float(e.x) + 0.5f : float(e.x) - 0.5f;
        const float ay = e.side ? float(e.y) - 0.5f : float(e.y) + 0.5f;
        const float bx = float(e.x) + 0.5f, by = float(e.y) + 0.5f;
        Platform p{e, bx, by, ax, ay};
        // The first guess takes a as the land side. If a turns out to lie in the tank, the two
        // points are exchanged.
        if (world.fences->exhibitAt(int(std::floor(ax)), int(std::floor(ay))) == tankId)
            p = {e, ax, ay, bx, by};
        if (usableOnly && world.fences->exhibitAt(int(std::floor(p.landX)), int(std::floor(p.landY))) >= 0)
            continue;
        out.push_back(p);
    }
    return out;
}

// An empty assignment list means the member works anywhere. Otherwise being assigned to the show
// tank or to one of its linked home tanks is enough.
bool Shows::assignmentFits(const Staff::Member& m, int tankId) const {
    if (m.exhibits.empty())
        return true;
    auto has = [&](int id) { return std::find(m.exhibits.begin(), m.exhibits.end(), id) != m.exhibits.end(); };
    if (has(tankId))
        return true;
    for (const Portal& p : portals(tankId))
        if (has(p.home))
            return true;
    return false;
}

// Brings the list of shows in line with the fences. It classifies the tanks first, then drops
// shows whose tank no longer qualifies, and finally sends stray animals home. Entries in tanks can
// be erased here, so pointers and references to a show must be fetched again after a call.
void Shows::refresh() {
    if (!hasWorld())
        return;
    Fences& fences = *world.fences;
    for (Fences::Exhibit& e : fences.exhibits) {
        if (!e.isTank)
            continue;
        const bool finished = e.enclosed && !e.provisional;
        if (finished)
            fences.finishExhibit(e.id, std::string(e.name), *world.map);
        int showWalls = 0, plainWalls = 0;
        for (const auto& [edge, piece] : fences.pieces) {
            auto [nx, ny] = edge.nearTile();
            // A piece counts when exactly one of its sides lies in this exhibit. Pieces wholly
            // inside or wholly outside are ignored.
            const bool a = fences.exhibitAt(nx, ny) == e.id, b = fences.exhibitAt(edge.x, edge.y) == e.id;
            if (a == b || !fences.validType(piece.type))
                continue;
            if (fences.types[static_cast<size_t>(piece.type)].showFence)
                ++showWalls;
            else
                ++plainWalls;
        }
        // Show walls must be in the strict majority: 5 against 4 makes a show tank, 4 against 4
        // does not.
        e.isShowTank = showWalls > plainWalls;
        if (!e.isShowTank)
            continue;
        if (world.piles)
            world.piles->removeKind(e.id, Piles::Food);
        // An existing entry is left alone, so its script, schedule and counts survive the regular
        // refresh.
        if (!tanks.count(e.id)) {
            TankShow show;
            show.tank = e.id;
            show.admission = defaultShowAdmission;
            show.openedDay = dayCount();
            tanks[e.id] = std::move(show);
            // An unfinished tank whose name still begins with "Tank" is renamed once, when its
            // show is created: "Tank 3" becomes "Show Tank 3".
            if (!finished && e.name.size() >= 4 && e.name.compare(0, 4, "Tank") == 0)
                e.name = "Show " + e.name;
        }
    }
    for (auto it = tanks.begin(); it != tanks.end();) {
        const Fences::Exhibit* e = fences.exhibit(it->first);
        if (e && e->isTank && e->isShowTank) {
            ++it;
            continue;
        }
        // The show must be cancelled before its entry is erased, because cancel() looks it up by
        // tank id to release the animals, the specialist and the audience.
        cancel(it->first, "The show tank was removed or drained.");
        it = tanks.erase(it);
    }
    findGrandstands();
    refreshUpkeep();
    for (auto& [id, show] : tanks)
        if (show.openedDay < 0)
            show.openedDay = dayCount();
    // Animals left in a waiting show tank swim home when the tank links to exactly one home tank.
    Animals& animals = *world.animals;
    for (auto& [id, show] : tanks) {
        if (show.state != 0)
            continue;
        std::vector<Portal> homes;
        // Several portals to the same home tank count as one home, and the first of them is the
        // one the animals will use.
        for (const Portal& p : portals(id))
            if (std::none_of(homes.begin(), homes.end(), [&](const Portal& h) { return h.home == p.home; }))
                homes.push_back(p);
        if (homes.size() != 1)
            continue;
        for (Animals::Member& a : animals.members) {
            if (a.exhibit != id || a.showTank >= 0 || a.crated || a.egg || a.dying || a.id == animals.held)
                continue;
            Performer p;
            p.animal = a.id;
            p.home = homes[0].home;
            // Starting at stage 3 skips the outward trip and the tricks, so actorStep() takes the
            // animal straight to the portal.
            p.stage = 3;
            p.portal = homes[0].edge;
            show.performers.push_back(p);
            a.showTank = id;
            a.homeTank = p.home;
            a.performing = a.trickDone = false;
            a.plan.clear();
            a.route.clear();
            a.routeIndex = 0;
        }
        if (!show.performers.empty()) {
            // State 3 without a specialist is the plain return trip. update() has a separate
            // branch for it that moves the animals and ignores platform and staff.
            show.state = 3;
            show.specialist = -1;
            show.stateTime = 0;
            setStatus(show, "Returning stranded show animals to their linked home tank.", true);
        }
    }
}

// Returns the first obstacle found, or an empty string when the show may start. The text also
// serves as the waiting show's status.
std::string Shows::startProblem(const TankShow& show) {
    if (!hasWorld())
        return "No zoo.";
    const Fences::Exhibit* e = world.fences->exhibit(show.tank);
    if (!e || !e->isTank || !e->isShowTank || Fences::waterDepth(*e) / 2 <= 0)
        return "Show tank has no water.";
    if (portals(show.tank).empty())
        return "No home tank with a portal at the same water height.";
    const std::vector<std::string> species = availableSpecies(show.tank);
    if (show.species.empty() || std::find(species.begin(), species.end(), show.species) == species.end())
        return "No adult show animal of the selected species in a linked home tank.";
    if (show.script.empty())
        return "The show script has no tricks.";
    // It is enough here that a suitable specialist exists. Whether one is free and can reach the
    // platform is settled in start().
    for (const Staff::Member& m : world.staff->members) {
        const Staff::Type* t = world.staff->typeOf(m);
        if (t && t->kind == Staff::Marine && m.id != world.staff->heldId && assignmentFits(m, show.tank))
            return "";
    }
    return "No marine specialist available for this show tank.";
}

// Checks everything first, then books a specialist, then the performers and their places. If a
// later stage fails, the show links made so far are taken back and reason says why; the show then
// stays in state 0.
bool Shows::start(int tankId, std::string& reason) {
    refresh();
    // The lookup has to follow refresh(), which may add or erase shows and may itself set this one
    // to state 3 for stray animals.
    TankShow* show = tank(tankId);
    if (!show) {
        reason = "Not a show tank.";
        return false;
    }
    if (show->state != 0) {
        reason = "A show is already in progress.";
        return false;
    }
    reason = startProblem(*show);
    if (!reason.empty())
        return false;
    // One impossible trick blocks the whole start. During the show the same problem just skips
    // that trick.
    for (const Trick& t : scriptTricks(*show, nullptr)) {
        reason = trickProblem(tankId, show->species, t);
        if (!reason.empty())
            return false;
    }
    Staff& staff = *world.staff;
    const std::vector<Platform> usable = platforms(tankId, true);
    Staff::Member* chosen = nullptr;
    for (Staff::Member& m : staff.members) {
        const Staff::Type* t = staff.typeOf(m);
        if (!t || t->kind != Staff::Marine || m.id == staff.heldId || m.showTank != -1 || m.inTank != 0 || m.climbing ||
            (m.task == Staff::Visit && !freeForShow(m)) || !assignmentFits(m, tankId))
            continue;
        for (const Platform& p : usable) {
            // The first specialist with a route to a usable platform is taken. A successful call
            // also leaves the member with the route that specialistStep() then follows.
            if (!staff.walkTo(m.id, int(std::floor(p.landX)), int(std::floor(p.landY)), *world.map, *world.fences))
                continue;
            m.showTank = m.tank = tankId;
            m.gateOutX = m.dropX = p.landX;
            m.gateOutY = m.dropY = p.landY;
            m.gateInX = p.tankX;
            m.gateInY = p.tankY;
            // Phase 0 begins the walk in specialistStep(), and the visit or idle state is cleared
            // along with it.
            m.visitPhase = 0;
            m.inTank = 0;
            m.elevation = 0;
            m.climbing = false;
            m.task = Staff::None;
            m.inExhibit = m.visitExhibit = -1;
            m.idleTime = 0;
            m.playsLeft = 0;
            show->specialist = m.id;
            chosen = &m;
            break;
        }
        if (chosen)
            break;
    }
    if (!chosen) {
        reason = "Marine specialists are busy or cannot reach the show platform.";
        return false;
    }
    show->performers.clear();
    // The satisfactions are worked out once and copied to each performer, so that a trick is
    // scored by its value at the start of the show.
    std::vector<int> satisfactions;
    scriptTricks(*show, &satisfactions);
    const std::vector<Portal> links = portals(tankId);
    Animals& animals = *world.animals;
    for (Animals::Member& a : animals.members) {
        const Animals::Type* type = typeOf(animals, a);
        if (!type || type->file != show->species || a.baby || a.egg || a.dying || a.crated || a.showTank >= 0 ||
            a.id == animals.held)
            continue;
        const Portal* found = nullptr;
        for (const Portal& p : links)
            if (a.exhibit == p.home ||
                (!type->conlyunderwater && a.exhibit == joinedGroup(*world.fenceQueries, p.home, *world.map))) {
                found = &p;
                break;
            }
        if (!found)
            continue;
        Performer p;
        p.animal = a.id;
        p.home = found->home;
        p.portal = found->edge;
        p.satisfactions = satisfactions;
        show->performers.push_back(p);
        a.showTank = tankId;
        a.homeTank = found->home;
        a.performing = a.trickDone = false;
        a.plan.clear();
        a.route.clear();
        a.routeIndex = 0;
        // Hunting, fleeing and chasing are called off, so that an old target does not pull the
        // animal away from the show.
        a.target = -1;
        a.fleeingFrom = -1;
        a.huntCountdown = 0;
        a.chasedGuest = -1;
        a.moveAnimation = type->animations[0].count("surfswim") ? "surfswim" : "swim";
        a.moveSpeed = type->slowSpeed;
    }
    // The specialist was booked before the animals were counted, so the booking is undone here.
    if (show->performers.empty()) {
        chosen->showTank = -1;
        show->specialist = -1;
        reason = "No available adult show animals.";
        return false;
    }
    if (placePerformers(*show)) {
        show->state = 1;
        show->clock = 0;
        show->stateTime = 0;
        show->announced = false;
        setStatus(*show, "A marine specialist will be starting a show shortly.", true);
        postMessage(11490, 1, -1, {exhibitName(tankId)});
        reason.clear();
        return true;
    }
    // No suitable places were found, so the performers and the specialist are released. Otherwise
    // their showTank would keep them out of the next attempt.
    for (const Performer& p : show->performers)
        if (Animals::Member* a = animals.member(p.animal)) {
            a->showTank = -1;
            a->homeTank = -1;
        }
    chosen->showTank = -1;
    show->specialist = -1;
    show->performers.clear();
    reason = "The show tank needs more clear space for its performers.";
    return false;
}

// Gives each performer an entry tile in the show tank, one after the other, keeping clear of the
// portal, the tank's border and the places already given. A single performer without a place makes
// the whole call fail.
bool Shows::placePerformers(TankShow& show) {
    if (!hasWorld())
        return false;
    const Fences::Exhibit* e = world.fences->exhibit(show.tank);
    if (!e)
        return false;
    Animals& animals = *world.animals;
    float u = 0, v = 0;
    for (const Performer& p : show.performers)
        if (Animals::Member* a = animals.member(p.animal)) {
            u = std::max(u, animals.bodyRadius(*a));
            // v is a quarter of the footprint's diagonal plus 0.12, taken for the largest
            // performer: a footprint of 3 by 4 has the diagonal 5 and gives 1.37.
            if (const Animals::Type* t = typeOf(animals, *a))
                v = std::max(v, std::hypot(float(t->cfootprintx), float(t->cfootprinty)) * 0.25f + 0.12f);
        }
    struct Given {
        float x, y, r;
    };
    std::vector<Given> given;
    for (Performer& p : show.performers) {
        Animals::Member* a = animals.member(p.animal);
        if (!a || p.stage == 5)
            continue;
        const Animals::Type* type = typeOf(animals, *a);
        if (!type)
            return false;
        const float r = animals.bodyRadius(*a);
        // The radius is rounded up to whole tiles, so a radius of 1.2 makes s = 2 and asks for a
        // block of 5 x 5 tiles.
        const int s = static_cast<int>(std::ceil(r));
        const float mx = p.portal.side ? float(p.portal.x) + 0.5f : float(p.portal.x);
        const float my = p.portal.side ? float(p.portal.y) : float(p.portal.y) + 0.5f;
        float best = -1;
        bool found = false;
        float bx = 0, by = 0;
        for (const auto& [tx, ty] : e->tiles) {
            if (!animals.staysIn(tx, ty, *type, show.tank, *world.map, *world.fenceQueries))
                continue;
            const float cx = float(tx) + 0.5f, cy = float(ty) + 0.5f;
            const float d = std::hypot(cx - mx, cy - my);
            const float perpendicular = p.portal.side ? std::fabs(cy - my) : std::fabs(cx - mx);
            // Leaves room at the portal for this animal plus the largest other one to pass. With r
            // and u at 0.6 and v at 1.37, the tile centre must be at least 3.07 from the line of
            // the portal.
            if (r + u + v + 0.5f > perpendicular)
                continue;
            // With no places given yet w stays at 100, which the cap of 6 below evens out, so the
            // first performer is placed by its distance to the portal alone.
            float w = 100;
            bool tooClose = false;
            for (const Given& g : given) {
                const float dist = std::hypot(cx - g.x, cy - g.y);
                if (dist < r + g.r + 0.5f)
                    tooClose = true;
                w = std::min(w, dist);
            }
            if (tooClose)
                continue;
            bool inside = true;
            // The whole block around the tile must belong to the tank, otherwise the body could
            // overlap the border.
            for (int i = -s; i <= s && inside; ++i)
                for (int j = -s; j <= s && inside; ++j)
                    inside = e->tiles.count({tx + i, ty + j}) != 0;
            if (!inside)
                continue;
            // Distance from the others matters most, up to 6 tiles, with a small deduction for the
            // way from the portal. A nearest neighbour at 4 and a way of 10 give 4 - 0.5 = 3.5. On
            // equal worth the earlier tile stays.
            const float worth = std::min(6.0f, w) - d * 0.05f;
            if (worth > best) {
                best = worth;
                bx = cx;
                by = cy;
                found = true;
            }
        }
        if (!found || best < 0)
            return false;
        p.entryX = bx;
        p.entryY = by;
        // Later performers measure their distance against this place, so the order of the
        // performers affects the result.
        given.push_back({bx, by, r});
    }
    return true;
}

// Can be called at any time: without a claimed object it does nothing but set the id to -1 again.
void Shows::freeShowObject(Performer& p) {
    if (p.showObject >= 0 && world.objects)
        for (PlacedObjects::Object& o : world.objects->objects)
            if (o.id == p.showObject)
                o.animalUse = 0;
    // The animal lets go of the object it played with as well.
    if (p.showObject >= 0 && world.animals)
        if (Animals::Member* a = world.animals->member(p.animal); a && a->building == p.showObject)
            a->building = -1;
    p.showObject = -1;
}

// Stops a show from whatever state it is in. Animals at home are released, those that can still
// use their portal are sent back, and the rest are stranded or boxed. An idle show can be
// cancelled too, but does not add to the cancelled count.
void Shows::cancel(int tankId, const std::string& reason) {
    TankShow* show = tank(tankId);
    if (!show || !hasWorld())
        return;
    if (show->state != 0)
        ++show->cancelled;
    Animals& animals = *world.animals;
    Fences& fences = *world.fences;
    bool kept = false;
    for (Performer& p : show->performers) {
        freeShowObject(p);
        Animals::Member* a = animals.member(p.animal);
        bool keep = false;
        if (a) {
            animals.leaveBuilding(*a);
            a->performing = false;
            a->plan.clear();
            a->route.clear();
            a->routeIndex = 0;
            const int standsIn = fences.exhibitAt(int(std::floor(a->x)), int(std::floor(a->y)));
            if (standsIn == p.home) {
                a->exhibit = p.home;
            } else if (!a->crated) {
                const Fences::Exhibit* home = fences.exhibit(p.home);
                const Fences::Exhibit* showTank = fences.exhibit(tankId);
                int linkedShow = -1, linkedHome = -1;
                if (home && showTank && home->filled && showTank->filled) {
                    // The portal must still join exactly this show tank to this home tank. If it
                    // was removed or now leads elsewhere, the animal stays where it is; if either
                    // tank is dry, it is boxed.
                    if (fences.showPortal(p.portal, &linkedShow, &linkedHome) && linkedShow == tankId &&
                        linkedHome == p.home) {
                        keep = true;
                        p.stage = 3;
                        p.stageTime = 0;
                    } else {
                        strandAnimal(*a, p.home, standsIn);
                    }
                } else {
                    animals.box(a->id);
                }
            }
            // Animals on their way home keep both links, since refresh() and start() pass over an
            // animal whose showTank is set.
            if (!keep) {
                a->showTank = -1;
                a->homeTank = -1;
            }
        }
        if (!keep)
            p.stage = 5;
        kept = kept || keep;
    }
    if (Staff::Member* m = world.staff->member(show->specialist)) {
        // A specialist on the wall or in mid-climb is put straight down at the drop point, because
        // the elevation is zeroed below and no climb down follows.
        if (m->climbing || m->elevation > 0.01f) {
            m->x = m->dropX;
            m->y = m->dropY;
        }
        m->tank = m->showTank = -1;
        m->inTank = 0;
        m->elevation = 0;
        m->climbing = false;
        m->visitPhase = 0;
        m->route.clear();
        m->routeIndex = 0;
        m->anim = "idle";
        m->workCheck = 3.0f;
        m->placeName.clear();
        m->statusText = 10304;
    }
    releaseAudience(*show, true);
    show->specialist = -1;
    show->clock = 0;
    show->stateTime = 0;
    // With animals still to return, the show goes to state 3 and not to idle. As the specialist is
    // already cleared, update() finishes the trip without one, and the next show cannot start
    // before that.
    if (kept) {
        show->state = 3;
        std::erase_if(show->performers, [](const Performer& p) { return p.stage == 5; });
    } else {
        show->state = 0;
        show->performers.clear();
    }
    setStatus(*show, reason, true);
}

// Closes the performance but not the show: the remaining animals are sent home at stage 3, while
// the specialist stays on the platform until they have arrived.
void Shows::showEnded(TankShow& show) {
    show.score = 0;
    for (const Performer& p : show.performers)
        show.score += p.score;
    ++show.completed;
    releaseAudience(show, false);
    show.state = 3;
    show.stateTime = 0;
    for (Performer& p : show.performers)
        if (p.stage != 5) {
            p.stage = 3;
            p.stageTime = 0;
        }
    setStatus(show, "The show has ended.", true);
    if (world.fences && world.fences->exhibit(show.tank))
        postMessage(11492, 4, -1, {exhibitName(show.tank)});
}

// Leaves the animal in the exhibit it stands in. If it is over no exhibit at all (standsIn below
// 0), the old exhibit is kept. The message names the home tank it could not reach.
void Shows::strandAnimal(Animals::Member& a, int home, int standsIn) {
    a.performing = false;
    a.route.clear();
    a.routeIndex = 0;
    a.plan.clear();
    if (standsIn >= 0)
        a.exhibit = standsIn;
    postMessage(11004, 2, a.id, {a.name, exhibitName(home)});
}

// Fills the placeholders of a text from left to right. A placeholder runs from a percent sign to
// the next "s", so both "%s" and "%1$s" are replaced whole, and a doubled percent sign is passed
// over. Strings without a placeholder are dropped.
void Shows::postMessage(int textId, int kind, int target, const std::vector<std::string>& strings) {
    if (!resources)
        return;
    std::string text = resources->getString(static_cast<uint32_t>(textId));
    size_t from = 0;
    for (const std::string& s : strings) {
        size_t percent = text.find('%', from);
        while (percent != std::string::npos && percent + 1 < text.size() && text[percent + 1] == '%')
            percent = text.find('%', percent + 2);
        if (percent == std::string::npos)
            break;
        const size_t end = text.find('s', percent);
        if (end == std::string::npos)
            break;
        text.replace(percent, end - percent + 1, s);
        // The search goes on behind the inserted string, so a percent sign within an animal's or
        // tank's name is not mistaken for a placeholder.
        from = percent + s.size();
    }
    messages.push_back({text, kind, target});
}

// An idle show is left out, since it has nobody to lose. The ids are collected first, so that the
// shows are changed after the loop over them has ended.
void Shows::specialistRemoved(int staffId) {
    std::vector<int> ids;
    for (const auto& [id, show] : tanks)
        if (show.specialist == staffId && show.state != 0)
            ids.push_back(id);
    for (int id : ids)
        cancel(id, "The show stopped: its specialist was removed.");
}

// Runs each show by its state: 0 waits for the schedule, 1 brings the specialist and the animals
// into place, 2 plays the script and 3 takes everyone home. A step of zero, below zero or not a
// number does nothing.
void Shows::update(float dt) {
    if (!hasWorld() || !(dt > 0))
        return;
    refreshTimer -= dt;
    bool refreshed = false;
    if (refreshTimer <= 0) {
        refresh();
        refreshTimer = 1;
        refreshed = true;
    }
    // The loop works from a copy of the ids and looks each show up again, because start() calls
    // refresh(), which can erase entries.
    std::vector<int> ids;
    for (const auto& [id, show] : tanks)
        ids.push_back(id);
    for (int id : ids) {
        TankShow* found = tank(id);
        if (!found)
            continue;
        TankShow& show = *found;
        show.stateTime += dt;
        audienceStep(show, dt);
        // This return trip has no specialist, so the platform and staff checks further down must
        // not run; they would cancel it.
        if (show.state == 3 && show.specialist < 0) {
            for (Performer& p : show.performers)
                actorStep(show, p, dt);
            if (std::all_of(show.performers.begin(), show.performers.end(),
                            [](const Performer& p) { return p.stage == 5; })) {
                show.performers.clear();
                show.state = 0;
                show.clock = 0;
                show.stateTime = 0;
                setStatus(show, "Show animals have returned home.", true);
            }
            continue;
        }
        if (show.state == 0 && show.frequency < 0) {
            setStatus(show, "Shows disabled (Never).", false);
            continue;
        }
        if (show.state == 0) {
            // The clock runs on each step, but a start is tried just on the steps that refreshed,
            // about once a second, which spares the full set of checks in between.
            show.clock += dt;
            if (!refreshed)
                continue;
            const std::string problem = startProblem(show);
            setStatus(show, problem.empty() ? "Waiting for next show." : problem, false);
            int interval = show.frequency == 0   ? continuousShowInterval
                           : show.frequency == 1 ? frequentShowInterval
                                                 : infrequentShowInterval;
            if (interval < 2)
                interval = 1;
            // A failed start leaves the clock as it is, so the next refresh tries again without
            // waiting for a whole new interval.
            if (show.clock >= float(interval)) {
                std::string reason;
                if (!start(id, reason) && !reason.empty())
                    if (TankShow* again = tank(id))
                        setStatus(*again, reason, false);
            }
            continue;
        }
        // The running show.
        Staff::Member* m = world.staff->member(show.specialist);
        // Looks for the specialist's own platform among the usable ones, with a tolerance of 0.01
        // for the coordinates, and remembers the last one seen as a substitute.
        bool anyUsable = false, onOwn = false;
        Platform last{};
        if (m)
            for (const Platform& p : platforms(id, true)) {
                anyUsable = true;
                last = p;
                if (std::fabs(p.tankX - m->gateInX) <= 0.01f && std::fabs(p.tankY - m->gateInY) <= 0.01f &&
                    std::fabs(p.landX - m->gateOutX) <= 0.01f && std::fabs(p.landY - m->gateOutY) <= 0.01f)
                    onOwn = true;
            }
        if (m && anyUsable && !onOwn) {
            // The new drop point must be set before cancel(), which puts a climbing or raised
            // specialist down there.
            m->gateOutX = m->dropX = last.landX;
            m->gateOutY = m->dropY = last.landY;
            cancel(id, "The show platform moved; the show will restart from its new platform.");
            continue;
        }
        const bool fits = m && assignmentFits(*m, id);
        const Fences::Exhibit* e = world.fences->exhibit(id);
        // A missing specialist makes fits false and ends the step here, so the code below can use
        // m without a null check.
        if (!e || !e->filled || Fences::waterDepth(*e) / 2 <= 0 || portals(id).empty() || !fits) {
            cancel(id, "The show was cancelled: linked tanks or specialist assignment unavailable.");
            continue;
        }
        if (m->id == world.staff->heldId) {
            cancel(id, "The show was cancelled: specialist or tank unavailable.");
            continue;
        }
        // Counts in state 3 alone. Earlier on, performers at stage 5 are dropouts and must not
        // send the specialist down.
        const bool allHome = show.state == 3 && std::all_of(show.performers.begin(), show.performers.end(),
                                                            [](const Performer& p) { return p.stage == 5; });
        const bool onPlatform = specialistStep(show, dt, allHome);
        if (show.state == 1) {
            // The animals do not set out until the specialist stands on the platform. The wait is
            // limited to 180, counted from the start of the show.
            if (!onPlatform) {
                if (show.stateTime > 180)
                    cancel(id, "The specialist cannot reach the show platform.");
                continue;
            }
            if (!show.announced) {
                show.announced = true;
                postMessage(11491, 4, -1, {exhibitName(id)});
            }
        }
        for (Performer& p : show.performers)
            actorStep(show, p, dt);
        if (show.state == 1) {
            // Settled means nobody is still on the way. Dropouts do not hold up the others, but at
            // least one animal must have arrived or the show is cancelled.
            const bool settled = std::all_of(show.performers.begin(), show.performers.end(),
                                             [](const Performer& p) { return p.stage == 2 || p.stage == 5; });
            const bool anyThere = std::any_of(show.performers.begin(), show.performers.end(),
                                              [](const Performer& p) { return p.stage == 2; });
            if (show.performers.empty() || (settled && !anyThere)) {
                cancel(id, "No show animal could reach the tank.");
            } else if (settled) {
                show.state = 2;
                show.stateTime = 0;
                setStatus(show, "A show is starting.", true);
                if (!startSound.empty() && world.playSound)
                    world.playSound(startSound);
            }
        } else if (show.state == 2) {
            // Performers move through the script at their own pace, so the show ends when the last
            // of them has passed its final trick or dropped out.
            const size_t n = scriptTricks(show, nullptr).size();
            if (std::all_of(show.performers.begin(), show.performers.end(),
                            [n](const Performer& p) { return p.stage == 5 || p.trick >= static_cast<int>(n); }))
                showEnded(show);
        } else if (show.state == 3 && allHome && onPlatform) {
            // Comes after the climb down: once all are home, specialistStep() returns true again
            // in phase 4 alone. The specialist is then released, and the zeroed clock begins a new
            // interval.
            m->tank = m->showTank = -1;
            m->inTank = 0;
            m->elevation = 0;
            m->anim = "idle";
            m->visitPhase = 0;
            m->workCheck = 3.0f;
            m->idleTime = 1.0f;
            m->placeName.clear();
            m->statusText = 10304;
            show.specialist = -1;
            show.performers.clear();
            show.state = 0;
            show.clock = 0;
            show.stateTime = 0;
        }
    }
}

} // namespace kx1
