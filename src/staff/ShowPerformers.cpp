// The actors of a running show: each performing animal swims in through the portal, plays the script's
// tricks, fetches its reward at the specialist and swims home; the marine specialist walks to the platform,
// climbs onto the wall, plays its pre- and post-trick behaviour and climbs down when the animals are home.
#include "animals/FenceQueries.h"
#include "foundation/IniReader.h"
#include "foundation/LabTrace.h"
#include "foundation/ResourceManager.h"
#include "staff/Shows.h"
#include "worldcore/WorldMap.h"

#include <SDL.h>

#include <cmath>
#include <memory>

namespace kx1 {

namespace {

// Gives null when the member's type index lies outside the type list, so callers test the result
// before reading speeds or animations.
const Animals::Type* typeOf(const Animals& animals, const Animals::Member& a) {
    return a.type >= 0 && a.type < static_cast<int>(animals.types.size()) ? &animals.types[static_cast<size_t>(a.type)]
                                                                          : nullptr;
}

// Accepts a null exhibit, so the result of a failed lookup can be passed in directly. A dry tank
// counts the same as a missing one.
bool filledTank(const Fences::Exhibit* e) {
    return e && e->isTank && e->filled;
}

} // namespace

// Advances one performer by one step through p.stage: 0 swims to the home side of the portal, 1 to
// the entry point in the show tank, 2 plays tricks, 3 swims back to the show side, 4 goes through
// to the home tank and 5 is finished. Stage 5 also covers animals that dropped out, because
// update() waits for all performers to reach it before it closes the show.
void Shows::actorStep(TankShow& show, Performer& p, float dt) {
    if (p.stage == 5 || !hasWorld())
        return;
    Animals& animals = *world.animals;
    Fences& fences = *world.fences;
    Animals::Member* a = animals.member(p.animal);
    // An animal that is gone, crated, dying, a baby, an egg or held in the hand leaves the show at
    // once. Its prop is freed first, so that another performer waiting for it can go on.
    if (!a || a->crated || a->dying || a->baby || a->egg || a->id == animals.held) {
        freeShowObject(p);
        if (a) {
            a->homeTank = a->showTank = -1;
            a->performing = a->trickDone = false;
        }
        p.stage = 5;
        return;
    }
    a->showTank = show.tank;
    a->homeTank = p.home;
    const Fences::Exhibit* homeTank = fences.exhibit(p.home);
    const Fences::Exhibit* showTank = fences.exhibit(show.tank);
    // With either tank gone or drained there is no water route left in either direction, so the
    // animal is boxed and its part in the show ends.
    if (!filledTank(homeTank) || !filledTank(showTank)) {
        animals.box(a->id);
        a->homeTank = a->showTank = -1;
        p.stage = 5;
        return;
    }
    // The portal's two points: the tile centre on the home side and on the show side.
    float hx = float(p.portal.x) + 0.5f, hy = float(p.portal.y) + 0.5f;
    // With side set the edge separates rows y-1 and y, otherwise columns x-1 and x. A portal at
    // (10, 4) with side set gives the points (10.5, 4.5) and (10.5, 3.5).
    float sx = p.portal.side ? hx : float(p.portal.x) - 0.5f;
    float sy = p.portal.side ? float(p.portal.y) - 0.5f : hy;
    // The edge does not tell which of its two tiles is home, so the map decides: if the second
    // point lies in the home tank, the points trade places.
    if (fences.exhibitAt(int(std::floor(sx)), int(std::floor(sy))) == p.home) {
        std::swap(hx, sx);
        std::swap(hy, sy);
    }
    // True when the animal is over a tile outside its home tank. giveUp() then boxes it, while an
    // animal still at home just stays there.
    const bool noStandsIn = fences.exhibitAt(int(std::floor(a->x)), int(std::floor(a->y))) != p.home;
    // Ends the outward trip for good. The animal loses its show links, route and plan, and the
    // message differs for one that caught prey or was tranquilised (11005) and one that found no
    // way or ran out of time (11004).
    auto giveUp = [&]() {
        freeShowObject(p);
        const bool caught = a->caughtPrey >= 0 || a->tranquilised;
        if (noStandsIn)
            animals.box(a->id);
        a->homeTank = a->showTank = -1;
        a->performing = a->trickDone = false;
        a->route.clear();
        a->routeIndex = 0;
        a->plan.clear();
        p.stage = 5;
        setStatus(show, a->name + " could not reach its show destination.", true);
        if (fences.exhibit(show.tank))
            postMessage(caught ? 11005 : 11004, 2, a->id, {a->name, exhibitName(show.tank)});
    };
    // Ends a failed trip home without boxing the animal: it stays in the tank it stands in. If
    // that is the show tank, refresh() can pick it up for another try once the show is idle,
    // provided the tank links to one home tank.
    auto strandPerformer = [&]() {
        strandAnimal(*a, p.home, fences.exhibitAt(int(std::floor(a->x)), int(std::floor(a->y))));
        a->homeTank = a->showTank = -1;
        p.stage = 5;
    };
    bool noRoute = false;
    // Returns true once the animal is within 0.12 tiles of the target. Otherwise it leaves a route
    // in progress alone, or asks for a new one when the last is used up. A false result therefore
    // has two meanings, and noRoute tells "still swimming" from "cannot get there".
    auto swimTo = [&](float x, float y) {
        if (std::hypot(a->x - x, a->y - y) <= 0.12f)
            return true;
        if (a->routeIndex < a->route.size())
            return false;
        const Animals::Type* type = typeOf(animals, *a);
        if (type) {
            const auto& own = type->animations[a->female ? 1 : 0];
            // A female's own animation set is looked at first, then set 0. If neither has
            // surfswim, the plain swim is used.
            a->moveAnimation = own.count("surfswim") || type->animations[0].count("surfswim") ? "surfswim" : "swim";
            a->moveSpeed = type->slowSpeed;
        }
        a->plan.clear();
        if (animals.walkTo(*a, x, y, *world.map, *world.fenceQueries))
            return false;
        p.stageTime += dt;
        noRoute = true;
        return false;
    };
    // The checks for caught prey, tranquilising and time apply to the outward trip alone. The time
    // is reset between stages 0 and 1, so each leg has its own limit of 180.
    if (p.stage == 0 || p.stage == 1) {
        if (a->caughtPrey >= 0 || a->tranquilised) {
            giveUp();
            return;
        }
        p.stageTime += dt;
        if (p.stageTime > 180) {
            giveUp();
            return;
        }
    }
    switch (p.stage) {
    case 0:
        if (swimTo(hx, hy)) {
            p.stage = 1;
            p.stageTime = 0;
        } else if (noRoute) {
            giveUp();
        }
        return;
    case 1:
        if (swimTo(p.entryX, p.entryY)) {
            p.stage = 2;
            p.stageTime = 0;
            // The animal belongs to its home exhibit until it reaches the entry point. Passing the
            // portal is not enough to change this.
            a->exhibit = show.tank;
        } else if (noRoute) {
            giveUp();
        }
        return;
    case 3:
        // An animal still attached to a prop has to let go before it is sent on a route home.
        if (a->building >= 0)
            animals.leaveBuilding(*a);
        if (swimTo(sx, sy)) {
            p.stage = 4;
            p.stageTime = 0;
        } else if (noRoute) {
            strandPerformer();
        }
        return;
    case 4: {
        // The final target lies beyond the home tile by twice the body radius plus half a tile, so
        // that the whole body clears the portal. With a radius of 0.5 the margin is 1.5: for hy =
        // 4.5 and sy = 3.5 the animal swims on to y = 6.
        const float m = 2 * animals.bodyRadius(*a) + 0.5f;
        float tx = hx, ty = hy;
        if (p.portal.side)
            ty = sy <= hy ? hy + m : hy - m;
        else
            tx = sx <= hx ? hx + m : hx - m;
        if (swimTo(tx, ty)) {
            // Clearing both tank links releases the animal from the show, and its exhibit becomes
            // the home tank again.
            a->homeTank = a->showTank = -1;
            a->performing = a->trickDone = false;
            a->exhibit = p.home;
            a->plan.clear();
            p.stage = 5;
            p.stageTime = 0;
        } else if (noRoute) {
            strandPerformer();
        }
        return;
    }
    case 2:
        break;
    default:
        return;
    }
    // Performers that arrive early wait here. update() moves the show to state 2 when each one has
    // either arrived or dropped out, so the tricks start together.
    if (show.state != 2)
        return;
    const std::vector<Trick> list = scriptTricks(show, nullptr);
    // An index past the last trick means this performer is done. update() makes the same
    // comparison to decide when the show is over.
    if (p.trick >= static_cast<int>(list.size()))
        return;
    const Trick& t = list[static_cast<size_t>(p.trick)];
    // Passes over the current trick without a score and counts it for both the performer and the
    // show. The index must advance here, or the same trick would be tried again on the next step.
    auto skip = [&](bool resetTime) {
        ++p.skippedTricks;
        ++show.skipped;
        if (resetTime)
            p.stageTime = 0;
        ++p.trick;
    };
    // The trick started on an earlier step has finished playing. It is settled here before the
    // next one is considered, so a new trick starts on a later step at the earliest.
    if (a->trickDone) {
        a->performing = a->trickDone = false;
        freeShowObject(p);
        // Fetching food (type 3) earns no score and no reaction from the guests, but the
        // specialist's post-trick behaviour still follows.
        if (t.type != 3) {
            // The satisfaction stored when the show started is preferred. The trick's own value
            // serves performers whose list is shorter, such as one created without satisfactions.
            const int s = p.trick < static_cast<int>(p.satisfactions.size())
                              ? p.satisfactions[static_cast<size_t>(p.trick)]
                              : t.satisfaction;
            p.score += s;
            ++p.performed;
            ++show.tricks;
            if (world.guests)
                for (Guests::Guest& g : world.guests->guests) {
                    if (g.showTank != show.tank || g.seat < 0)
                        continue;
                    // A score between the bad and good thresholds gets no reaction: with
                    // thresholds of, say, 30 and 60, a score of 45 yields neither a stand set nor
                    // a thought.
                    const char* set = s >= greatTrick                  ? "bGreatTrick"
                                      : s < goodTrick && s <= badTrick ? "bBadTrick"
                                      : s >= goodTrick                 ? "bGoodTrick"
                                                                       : nullptr;
                    if (set && startStandSet)
                        startStandSet(g, set);
                    const int thought = s >= greatTrick ? 10613 : s >= goodTrick ? 10612 : s <= badTrick ? 10610 : 0;
                    if (thought)
                        world.guests->think(g, thought, "");
                }
        }
        actorBehavior(show, t.keeperPostTrick);
        ++p.trick;
        p.stageTime = 0;
        return;
    }
    if (a->performing)
        return;
    // start() checked the tricks already, but conditions can change during a show, so each trick
    // is checked again just before it is played. A sick animal skips its tricks one per step.
    if (!trickProblem(show.tank, show.species, t).empty() || a->sick) {
        skip(true);
        return;
    }
    // The reward is taken on a random tile of the 3 x 3 block around the specialist's place at the
    // wall. The tile must belong to the show tank and must not border a piece of its wall.
    if (t.type == 3) {
        if (!p.fetchingFood) {
            const Staff::Member* m = world.staff->member(show.specialist);
            std::vector<std::pair<int, int>> candidates;
            if (m) {
                const int cx = int(std::floor(m->gateInX)), cy = int(std::floor(m->gateInY));
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int tx = cx + dx, ty = cy + dy;
                        if (fences.exhibitAt(tx, ty) != show.tank)
                            continue;
                        bool touches = false;
                        for (const auto& [e, piece] : fences.pieces) {
                            if (piece.tank != show.tank && piece.otherTank != show.tank)
                                continue;
                            // An edge with side set bounds the tiles above and below it, the other
                            // kind those left and right. Tile (5, 7) is touched by side edges at
                            // (5, 7) and (5, 8), and by the others at (5, 7) and (6, 7).
                            if (e.side ? (e.x == tx && (e.y == ty || e.y == ty + 1))
                                       : (e.y == ty && (e.x == tx || e.x == tx + 1)))
                                touches = true;
                        }
                        if (!touches)
                            candidates.push_back({tx, ty});
                    }
            }
            if (candidates.empty()) {
                LabTrace::step(__FILE__, __LINE__, "Shows::actorStep", "0x5a25cd",
                               "Trick food: no tile by the specialist, task over", {{"animal", a->id}});
                skip(true);
                return;
            }
            const auto [fx, fy] =
                candidates[static_cast<size_t>(uniformInt(animals.random, 0, static_cast<int>(candidates.size()) - 1))];
            p.foodX = float(fx) + 0.5f;
            p.foodY = float(fy) + 0.5f;
            // The flag keeps the chosen tile over the following steps. Without it a new random
            // tile would be drawn each step.
            p.fetchingFood = 1;
            LabTrace::step(__FILE__, __LINE__, "Shows::actorStep", "0x5a25cd",
                           "Going to get trick food: a tile of the 3 x 3 by the specialist",
                           {{"animal", a->id}, {"x", fx}, {"y", fy}});
        }
        if (!swimTo(p.foodX, p.foodY)) {
            if (noRoute) {
                p.fetchingFood = 0;
                LabTrace::step(__FILE__, __LINE__, "Shows::actorStep", "0x5a25cd",
                               "Stopped going to get trick food (no route)", {{"animal", a->id}});
                skip(true);
            }
            return;
        }
        // On arrival the code goes on below, so the food trick plays its animation like the
        // others.
        p.fetchingFood = 0;
        LabTrace::step(__FILE__, __LINE__, "Shows::actorStep", "0x5a6cb2",
                       "Trick food: there, the trick plays as an ordinary one", {{"animal", a->id}});
    }
    std::string setName = "b" + t.animation;
    // A type 1 trick needs a placed object of the right kind inside the show tank. The first match
    // is used, and without one the trick is skipped.
    if (t.type == 1) {
        PlacedObjects::Object* object = nullptr;
        if (world.objects)
            for (PlacedObjects::Object& o : world.objects->objects)
                if (o.showKind == t.building &&
                    fences.exhibitAt(int(std::floor(o.x)), int(std::floor(o.y))) == show.tank) {
                    object = &o;
                    break;
                }
        if (!object) {
            skip(false);
            return;
        }
        setName = "b" + normalizedName(object->typeName) + t.animation + "0";
        // Within 1.1 tiles is close enough, as the animal is then set exactly onto the object
        // below.
        if (std::hypot(a->x - object->x, a->y - object->y) > 1.1f) {
            swimTo(object->x, object->y);
            return;
        }
        // One performer uses the object at a time. The others wait without skipping, until
        // freeShowObject() clears the holder's claim.
        for (const Performer& other : show.performers)
            if (&other != &p && other.showObject == object->id)
                return;
        p.showObject = object->id;
        a->building = object->id;
        a->x = object->x;
        a->y = object->y;
        // Facing counts eighths of a turn: 0 looks along negative y, and 2 is a quarter turn that
        // looks along positive x.
        const float angle = float(object->facing) * 3.14159265f / 4.0f;
        a->facingX = std::sin(angle);
        a->facingY = -std::cos(angle);
        // Use is raised to the object's full capacity, at least 1, for the length of the trick.
        // freeShowObject() sets it back to 0.
        object->animalUse = std::max(1, animals.info(object->definitionPath()).capacity);
    }
    bool refused = false;
    const Animals::Type* type = typeOf(animals, *a);
    // An animal at or below its type's happiness limit may refuse. The roll runs from 0 to 99, so
    // a chance of 25 refuses 25 times in 100. Food tricks are exempt.
    if (t.type != 3 && type && a->happiness <= float(type->cskiptrickhappiness))
        refused = uniformInt(animals.random, 0, 99) < type->cskiptrickchance;
    if (!refused && animals.set(*a, setName)) {
        a->plan.clear();
        a->route.clear();
        a->routeIndex = 0;
        a->performing = true;
        a->trickDone = false;
        animals.queue(*a, setName);
        actorBehavior(show, t.keeperPreTrick);
        LabTrace::step(__FILE__, __LINE__, "Shows::actorStep", "0x5a66c0", "Performs a show trick",
                       {{"animal", a->id}, {"trick", t.key}, {"show", show.tank}});
        return;
    }
    // Reached on a refusal or when the animal lacks the animation set. A prop claimed above must
    // be released here, since no finished trick will do it.
    freeShowObject(p);
    skip(true);
}

// Moves the specialist through visitPhase: 0 walks to the platform, 1 climbs up, 2 stands on the
// wall, 3 climbs down and 4 is back on the ground. The result is true while the specialist stands
// ready during the show, and again on the ground once all animals are home. In between it is
// false, which keeps update() from closing the show too early.
bool Shows::specialistStep(TankShow& show, float dt, bool allHome) {
    if (!hasWorld())
        return false;
    Staff& staff = *world.staff;
    Staff::Member* m = staff.member(show.specialist);
    const Fences::Exhibit* e = world.fences->exhibit(show.tank);
    if (!m || m->id == staff.heldId || !e)
        return false;
    m->showTank = show.tank;
    if (m->climbing) {
        m->climbTime += dt;
        // The climb lasts as long as its animation, with a floor of 0.1 to avoid dividing by zero.
        // Half a second into a two second climb, c is 0.25.
        const float c = std::min(1.0f, m->climbTime / std::max(0.1f, staff.animSeconds(*m, "climb")));
        m->x = m->climbFromX + (m->climbToX - m->climbFromX) * c;
        m->y = m->climbFromY + (m->climbToY - m->climbFromY) * c;
        const float z = m->climbFromZ + (m->climbToZ - m->climbFromZ) * c;
        // Elevation is relative to the ground under the new position, so x and y must be updated
        // first.
        m->elevation = z - Animals::groundHeight(*world.map, m->x, m->y);
        if (c < 1)
            return false;
        m->climbing = false;
        m->inTank = 0;
        m->anim = "idle";
        m->animTime = 0;
        m->visitPhase = m->climbReverse ? 4 : 2;
    }
    switch (m->visitPhase) {
    case 2:
        if (!allHome) {
            Staff::faceToward(*m, m->gateInX, m->gateInY);
            const int index = world.animals->typeIndex(normalizedName(show.species));
            if (index >= 0) {
                m->statusText = 10326;
                m->placeName = world.animals->types[static_cast<size_t>(index)].speciesName;
            } else {
                m->statusText = 10325;
                m->placeName.clear();
            }
            return true;
        }
        staff.climbTo(*m, m->gateOutX, m->gateOutY, 0, true, false, 0, *world.map);
        m->visitPhase = 3;
        return false;
    case 4:
        return allHome;
    case 0: {
        if (m->routeIndex < m->route.size()) {
            m->anim = "walk";
            const Staff::Type* t = staff.typeOf(*m);
            float step = dt * (t ? t->walkSpeed : 0.466f);
            // Distance left over at a waypoint is spent on the next one, so speed does not depend
            // on how finely the route is divided. With a step of 0.5 and a point 0.2 away, 0.3
            // remains.
            while (step > 0 && m->routeIndex < m->route.size()) {
                const Staff::Point& target = m->route[m->routeIndex];
                const float dx = target.x - m->x, dy = target.y - m->y, d = std::hypot(dx, dy);
                if (d > 0.0001f) {
                    m->dirX = dx / d;
                    m->dirY = dy / d;
                }
                if (d <= step) {
                    m->x = target.x;
                    m->y = target.y;
                    step -= d;
                    ++m->routeIndex;
                } else {
                    m->x += m->dirX * step;
                    m->y += m->dirY * step;
                    step = 0;
                }
            }
            if (m->routeIndex >= m->route.size()) {
                m->route.clear();
                m->routeIndex = 0;
            }
            return false;
        }
        // The standing height is half a unit below the wall top, measured from the ground at that
        // spot: a top at 3 over ground at 1 gives 1.5.
        const float height = e->wallTop() - 0.5f - Animals::groundHeight(*world.map, m->gateInX, m->gateInY);
        staff.climbTo(*m, m->gateInX, m->gateInY, height, false, false, 0, *world.map);
        m->visitPhase = 1;
        return false;
    }
    default:
        return false;
    }
}

// Plays the first animation in the named behaviour set that the specialist's type has. An unknown
// set or one without a usable entry leaves the current animation running.
void Shows::actorBehavior(TankShow& show, const std::string& name) {
    if (name.empty() || !hasWorld() || !resources)
        return;
    Staff& staff = *world.staff;
    Staff::Member* m = staff.member(show.specialist);
    const Staff::Type* t = m ? staff.typeOf(*m) : nullptr;
    if (!t)
        return;
    std::unique_ptr<IniReader> ini(resources->getIniReader(t->path));
    if (!ini)
        return;
    // A female specialist uses her own set if there is one, otherwise the male set.
    std::vector<std::string> entries = ini->getList(std::string(m->female ? "f" : "m") + "/behaviorset/" + name, "f");
    if (entries.empty())
        entries = ini->getList("m/behaviorset/" + name, "f");
    for (const std::string& raw : entries) {
        const std::string entry = normalizedName(raw);
        const size_t open = entry.find('(');
        if (open == std::string::npos || entry.size() <= 4 || entry.find("fplay") == std::string::npos)
            continue;
        // The animation name ends at the first comma or closing bracket, so "fplay(wave,1)" yields
        // "wave".
        const size_t close = entry.find_first_of(",)", open + 1);
        if (close == std::string::npos)
            continue;
        std::string anim;
        for (char c : entry.substr(open + 1, close - open - 1))
            if (c != ' ')
                anim += c;
        if (t->animations[m->female ? 1 : 0].count(anim) || t->animations[0].count(anim)) {
            m->anim = anim;
            m->animTime = 0;
            return;
        }
    }
}

} // namespace kx1
