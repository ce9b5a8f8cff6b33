// The default sequence's escapes and predators around the long play's test exhibit: a black bear breaking out
// through a weak fence to chase and maul a man, a bear darted in mid-chase, a komodo dragon walking out through
// a broken fence, a gazelle jumping the low fence; then a fence laid over another, every species' likeness, a
// lion's hunt, the zoo put back in order and a death of old age.

#include "checks/panelshots/DefaultSequence.h"
#include "foundation/Paths.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

// Plays scripted scenes in the live world and reports each as passed or failed through PanelShots.
// Each of the two entry points builds a short-lived Escapes and runs its scenes in a fixed order;
// what has to outlast one call, such as the test edge, its first kind and the bear's id, is kept
// in the shared SequenceState. runEscapes picks the edge that the later block's fence scene, hunt
// and clean-up work on, so it comes first. Scenes advance time with step() up to a limit, and as a
// step can remove an animal, they keep ids and look the member up again.
std::string flag(bool b) {
    return b ? "1" : "0";
}

class Escapes {
public:
    Escapes(PanelShots& ps, SequenceState& state) : ps(ps), st(state) {}

    void runEscapes() {
        findTestEdge();
        bear();
        dartedBear();
        komodo();
        gazelle();
    }

    void runOldAge() {
        fenceOverFence();
        likenesses();
        lionHunt();
        tidyUp();
        oldAge();
    }

private:
    PanelShots& ps;
    SequenceState& st;

    World& w() { return *ps.world; }
    // The default step is 0.1, so a loop of 3000 steps feeds the world 300 in all; the gazelle's
    // loop asks for 0.05 and feeds 150.
    void step(float dt = 0.1f) { w().update(nullptr, dt, -1); }
    const Fences::Exhibit* exhibit() { return w().fences.exhibit(st.testExhibit); }
    // Looked up afresh on each call instead of kept as a pointer. It is null without a test edge,
    // so callers have to test it.
    Fences::Piece* edgePiece() { return st.hasTestEdge ? w().fences.at(st.testEdge) : nullptr; }
    // Changes the kind in place and gives the piece the new kind's full life. A type that
    // validType rejects changes nothing, so callers can pass a typeIndex result straight in.
    void retypeEdge(int type) {
        if (Fences::Piece* p = edgePiece(); p && w().fences.validType(type)) {
            p->type = type;
            p->life = static_cast<float>(w().fences.types[static_cast<size_t>(type)].life);
        }
    }
    // An animal of the species adopted at the centre of the first exhibit tile that takes it; -1 when none.
    int adoptInExhibit(int type, bool female) {
        if (type < 0)
            return -1;
        // Tiles are tried in their stored order, so the animal may land far from the test edge and
        // need many steps to reach it.
        if (const Fences::Exhibit* e = exhibit())
            for (const auto& [x, y] : e->tiles)
                if (int id =
                        w().animals.adopt(type, female, x + 0.5f, y + 0.5f, &w().map, &w().fenceAnswers, false, -1);
                    id >= 0)
                    return id;
        return -1;
    }
    // A guest at x of -999 or below doesn't count, and the type is checked against the table's
    // size before it is used as an index.
    bool isMan(const Guests::Guest& g) {
        return g.x > -999 && g.type >= 0 && g.type < static_cast<int>(w().guests.types.size()) &&
               w().guests.types[static_cast<size_t>(g.type)].kind == 0;
    }
    // The pointer leads into the world's own guest list, so use it before the next admit or step,
    // which can change that list.
    Guests::Guest* firstMan() {
        for (Guests::Guest& g : w().guests.guests)
            if (isMan(g))
                return &g;
        return nullptr;
    }

    void findTestEdge() {
        // Cleared first, so that an edge from an earlier search doesn't linger when this one finds
        // nothing.
        st.hasTestEdge = false;
        const Fences::Exhibit* e = exhibit();
        if (!e)
            return;
        // For the tile 5,5 the neighbours are tried in the order 6,5 then 4,5 then 5,6 then 5,4.
        // The first edge that passes ends the search.
        for (const auto& [x, y] : e->tiles)
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // The far side has to be open zoo ground: not this exhibit, not another one, and
                // not beyond the zoo. Otherwise an animal crossing the edge would not simply be
                // loose in the zoo.
                if (e->tiles.count({nx, ny}) || w().fences.exhibitAt(nx, ny) >= 0 || !w().fences.insideZoo(nx, ny))
                    continue;
                const Fences::Edge edge = Fences::Edge::between(x, y, nx, ny);
                const Fences::Piece* p = w().fences.at(edge);
                if (p && !p->isGate) {
                    st.hasTestEdge = true;
                    st.testEdge = edge;
                    // The kind is noted before bear() weakens the edge; lionHunt() and tidyUp()
                    // restore it from here.
                    st.testEdgeType = p->type;
                    return;
                }
            }
    }

    // Weakens the test edge, adopts a bear behind it and steps until it has got out, the fence has
    // broken, a guest has run and one has been mauled, or until 3000 steps are used up.
    void bear() {
        const int b = w().animals.typeIndex("animals/blackbr.ai");
        if (st.hasTestEdge && b >= 0) {
            retypeEdge(w().fences.typeIndex("smchain"));
            st.bear = adoptInExhibit(b, false);
        }
        if (Animals::Member* m = w().animals.member(st.testAnimal))
            m->staffComing = 999;
        // These large values also hold through the darted bear, komodo and gazelle scenes;
        // tidyUp() sets workCheck back to 0 in the later block.
        for (Staff::Member& s : w().staff.members)
            s.workCheck = 1e9f;
        bool out = false, broken = false, ran = false, mauled = false;
        for (int i = 0; i < 3000 && w().animals.member(st.bear); ++i) {
            step();
            const Animals::Member* bear = w().animals.member(st.bear);
            if (!bear)
                break;
            // Runs once, on the first step that finds the bear loose, because bearOut() moves a
            // man into its reach and may save the game.
            if (!out && bear->escaped) {
                out = true;
                bearOut(*bear);
                bear = w().animals.member(st.bear);
            }
            // Each flag stays set once seen, so the events may come in any order and need not hold
            // on the same step.
            broken = broken || w().fences.broken(st.testEdge);
            for (const Guests::Guest& g : w().guests.guests) {
                // State 4 is read as running away and state 6 as being mauled. Only the first
                // guest found in state 6 gets a shot, with the view moved there beforehand.
                ran = ran || g.state == 4;
                if (!mauled && g.state == 6) {
                    mauled = true;
                    w().centerOn(g.x, g.y);
                    ps.shot("bear_mauls_guest");
                }
            }
            if (out && broken && ran && mauled)
                break;
        }
        ps.report("black bear: out " + flag(out) + ", fence broken " + flag(broken) + ", guests ran " + flag(ran),
                  out && broken && ran);
        ps.report("the loose bear chases a man down and mauls him", mauled);
    }

    // Gives the loose bear someone to chase: finds the path tile nearest to it, admits guests
    // until there is a man and stands him on that tile. It then saves the scene if a switch asks
    // for that.
    void bearOut(const Animals::Member& bear) {
        const float px = bear.x, py = bear.y;
        double best = 1e9;
        int tx = -1, ty = -1;
        // Searches the 13 by 13 tiles around the bear. A path 3 tiles across and 4 down scores 5;
        // the strict comparison keeps the first of several equally near tiles.
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) {
                const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
                if (w().pathNameAt(x, y).empty())
                    continue;
                if (const double d = std::hypot(dx, dy); d < best)
                    best = d, tx = x, ty = y;
            }
        // At most 40 guests are admitted, so the loop ends even if no man comes; the move below is
        // then skipped, as it is when no path tile was found.
        for (int i = 0; i < 40 && !firstMan(); ++i)
            w().guests.admit(0.0);
        if (Guests::Guest* man = firstMan(); man && tx >= 0) {
            man->x = tx + 0.5f;
            man->y = ty + 0.5f;
            // The old route started from where he stood before, so it goes together with its
            // index.
            man->route.clear();
            man->routeIndex = 0;
            man->chaseCheck = 0;
        }
        // Without the variable, or without a HUD to pass to the save, this part is skipped and the
        // checks run as usual.
        if (const std::string path = Paths::userPathFromEnv("KX_BEAR_SAVE").value_or(""); !path.empty() && ps.hud()) {
            w().centerOn(px, py);
            // Either shell callback may be unset. Without a ZooSim nothing is written, saved stays
            // false and the run reports a failure.
            ZooSim* sim = ps.shell.zooSim ? ps.shell.zooSim() : nullptr;
            const std::string map = ps.shell.currentMap ? ps.shell.currentMap() : std::string();
            const bool saved = sim && SaveGame::save(path, w(), *sim, *ps.hud(), map);
            SDL_Log("[Bear] saved %s at %.1f,%.1f: %d", path.c_str(), px, py, saved ? 1 : 0);
            // The checks go on either way; a save the switch asked for and that failed fails the run.
            if (!saved)
                ps.report("saved the bear scene", false);
        }
    }

    // Stricter than firstMan(): a man already attacked or being mauled is passed over, since he
    // could not show whether the dart spared him.
    Guests::Guest* freeMan() {
        for (Guests::Guest& g : w().guests.guests)
            if (isMan(g) && !g.attacked && g.state != 6)
                return &g;
        return nullptr;
    }

    // Goes on with the bear that bear() left loose, so it fails if that bear is gone or never got
    // out. A man is set beside it, the bear is darted as soon as it gives chase, and 150 more
    // steps watch over him.
    void dartedBear() {
        bool chasing = false, unharmed = false;
        Animals::Member* bear = w().animals.member(st.bear);
        if (bear && bear->escaped) {
            // Drops the targets left from the scene before; otherwise the first loop could take an
            // old chase for a new one.
            bear->chasedGuest = -1;
            bear->eatenGuest = -1;
            bear->guestSearchCountdown = 0;
            Guests::Guest* man = freeMan();
            for (int i = 0; i < 60 && !man; ++i) {
                w().guests.admit(0.0);
                man = freeMan();
            }
            if (man) {
                // The id is kept because the steps below can change the guest list and leave the
                // pointer stale.
                const int manId = man->id;
                man->x = bear->x + 1.5f;
                man->y = bear->y;
                man->route.clear();
                man->routeIndex = 0;
                man->animTime = 0;
                man->animLength = 60;
                for (int i = 0; i < 100 && !chasing; ++i) {
                    step();
                    bear = w().animals.member(st.bear);
                    if (!bear)
                        break;
                    // Guest ids count from 0, so any value from 0 up means a chase. The dart lands
                    // on that same step, before the world moves on.
                    if (bear->chasedGuest >= 0) {
                        chasing = true;
                        w().animals.tranquilise(st.bear);
                    }
                }
                // Starts out equal to chasing, so a bear that never gave chase can't pass as one
                // that harmed nobody.
                unharmed = chasing;
                for (int i = 0; i < 150 && chasing; ++i) {
                    step();
                    const Guests::Guest* g = w().guests.guest(manId);
                    unharmed = unharmed && !(g && g->state == 6);
                }
                bear = w().animals.member(st.bear);
                // The bear must also still be there and have let go of both targets; a chase
                // merely slower than 150 steps would fail here.
                unharmed = unharmed && bear && bear->chasedGuest < 0 && bear->eatenGuest < 0;
            }
        }
        ps.report("a bear darted mid-chase mauls nobody", chasing && unharmed);
    }

    // Matches any part of the file name and doesn't stop at the first hit, so of several matches
    // the highest index wins. It gives -1 when there is none.
    int lastSpeciesNamed(const std::string& part) {
        int k = -1;
        for (size_t i = 0; i < w().animals.types.size(); ++i)
            if (w().animals.types[i].file.find(part) != std::string::npos)
                k = static_cast<int>(i);
        return k;
    }

    void komodo() {
        const int k = lastSpeciesNamed("komodo");
        bool out = false;
        if (k >= 0 && st.hasTestEdge) {
            // The bear goes before the next animal comes, and its id is reset so that tidyUp()
            // doesn't try to remove it again.
            if (st.bear >= 0 && w().animals.member(st.bear))
                w().animals.remove(st.bear);
            st.bear = -1;
            // The edge may still be broken from the bear's escape, so it is broken here only if it
            // is whole.
            if (!w().fences.broken(st.testEdge))
                w().fences.breakFence(st.testEdge);
            const int id = adoptInExhibit(k, false);
            for (int i = 0; i < 3000 && id >= 0 && w().animals.member(id); ++i) {
                step();
                const Animals::Member* m = w().animals.member(id);
                if (m && m->escaped) {
                    out = true;
                    w().centerOn(m->x, m->y);
                    ps.shot("komodo_out_of_hole");
                    break;
                }
            }
            // Removed whether or not it got out, so that it doesn't roam through the scenes that
            // follow.
            if (id >= 0 && w().animals.member(id))
                w().animals.remove(id);
        }
        ps.report("a komodo dragon walks out through a broken fence", out);
    }

    void gazelle() {
        const int g = w().animals.typeIndex("animals/gazelle.ai");
        bool jumped = false, clear = false;
        if (g >= 0 && st.hasTestEdge) {
            // The komodo's hole has to be closed first, or the gazelle could walk out without a
            // jump.
            w().fences.repair(st.testEdge);
            const int id = adoptInExhibit(g, false);
            bool shot = false;
            for (int i = 0; i < 3000 && id >= 0 && w().animals.member(id); ++i) {
                // The halved step gives closer positions, which helps to catch the animal within
                // 0.15 of the fence line for the shot.
                step(0.05f);
                const Animals::Member* m = w().animals.member(id);
                if (!m)
                    break;
                // Signed distance from the fence line. An edge with side 1 runs along x, so y is
                // measured; otherwise x is. With the edge at x 12, an animal at 12.1 is 0.1 away,
                // near enough for the shot.
                const float d = st.testEdge.side ? m->y - static_cast<float>(st.testEdge.y)
                                                 : m->x - static_cast<float>(st.testEdge.x);
                const bool jumping = m->animation == "jump_high";
                if (jumping) {
                    jumped = true;
                    if (!shot && std::fabs(d) < 0.15f) {
                        shot = true;
                        w().centerOn(m->x, m->y);
                        ps.shot("gazelle_jumps_fence");
                    }
                }
                // Judged only once the jump animation is over, so that the 0.3 measures where it
                // landed and not a point in flight.
                if (m->escaped && !jumping) {
                    clear = std::fabs(d) > 0.3f;
                    break;
                }
            }
            if (id >= 0 && w().animals.member(id))
                w().animals.remove(id);
        }
        ps.report("a gazelle jumps the low fence: jumped " + flag(jumped) + ", landed clear " + flag(clear),
                  jumped && clear);
    }

    // Lays chain-link over the test edge and checks what it costs over another kind, over itself
    // when new and over itself when worn. It then swaps a gate's kind and back, and leaves the
    // edge as the small chain fence.
    void fenceOverFence() {
        if (!st.hasTestEdge)
            return;
        Fences& f = w().fences;
        const int chain = f.typeIndex("chainlnk"), small = f.typeIndex("smchain");
        if (!f.validType(chain) || !f.validType(small)) {
            ps.report("a fence laid over one replaces it: the fence types", false);
            return;
        }
        const FenceType& ct = f.types[static_cast<size_t>(chain)];
        const Fences::Edge edge = st.testEdge;
        // canPlace is given no kind, so the one about to be laid is set in previewType first.
        w().fences.previewType = chain;
        const bool can = f.canPlace(edge, w().map);
        const bool priced = f.layCost(edge, chain) == ct.price;
        f.place(edge, chain, 0, w().map);
        const Fences::Piece* p = f.at(edge);
        const bool replaced = p && p->type == chain && p->life == static_cast<float>(ct.life);
        const bool sameFree = f.canPlace(edge, w().map) && f.layCost(edge, chain) == 0;
        // Worn down to its decayed life, the same kind must cost its full price again, where a
        // moment ago it cost 0.
        f.setLife(edge, static_cast<float>(ct.decayedLife));
        const bool wornFull = f.layCost(edge, chain) == ct.price;
        // Starts true, so a zoo without a gate of this sort passes this part.
        bool gateKept = true;
        for (const auto& [e, piece] : f.pieces)
            if (piece.isGate && piece.tank < 0) {
                // Edge and kind are copied before place() changes the pieces being walked. Only
                // the first such gate is tried, and the break leaves the loop without going on
                // through the changed map.
                const Fences::Edge gate = e;
                const int old = piece.type;
                // The other kind must differ from the gate's own, or the swap would prove nothing.
                const int alt = old == chain ? small : chain;
                w().fences.previewType = alt;
                f.place(gate, alt, 0, w().map);
                const Fences::Piece* g = f.at(gate);
                gateKept = g && g->isGate && g->type == alt;
                w().fences.previewType = old;
                f.place(gate, old, 0, w().map);
                break;
            }
        w().fences.previewType = small;
        f.place(edge, small, 0, w().map);
        w().fences.previewType = -1;
        ps.report("a fence laid over one replaces it: can " + flag(can) + ", priced " + flag(priced) + ", replaced " +
                      flag(replaced) + ", same kind free " + flag(sameFree) + ", worn full price " + flag(wornFull) +
                      ", gate kept " + flag(gateKept),
                  can && priced && replaced && sameFree && wornFull && gateKept);
    }

    // Counts each sex on its own, so a species with no art at all adds 2 to the missing.
    void likenesses() {
        int missing = 0;
        for (size_t i = 0; i < w().animals.types.size(); ++i) {
            if (w().animals.types[i].file == "animals/mmaid.ai")
                continue;
            for (bool female : {false, true})
                missing += w().animals.previewArt(static_cast<int>(i), female) ? 0 : 1;
        }
        ps.report("every animal's likeness to place, male and female (" + std::to_string(missing) + " missing)",
                  missing == 0);
    }

    // Puts a zebra and a lion in the exhibit and steps until the zebra is gone. The flight, the
    // chase, the dust ball and the disappearance must each be seen at least once.
    void lionHunt() {
        const int lion = w().animals.typeIndex("animals/lion.ai"), zebra = w().animals.typeIndex("animals/zebra.ai");
        bool ran = false, chased = false, dust = false, gone = false;
        if (lion >= 0 && zebra >= 0) {
            // The hunt runs behind the edge's first kind of fence; the small chain fence goes back
            // on afterwards.
            if (st.hasTestEdge)
                retypeEdge(st.testEdgeType);
            if (Animals::Member* m = w().animals.member(st.testAnimal))
                m->staffComing = 999;
            const int z = adoptInExhibit(zebra, true);
            int l = -1;
            // The lion gets the allowed tile farthest from the zebra, which leaves a distance for
            // the chase. With the zebra at 10.5,10.5, tile 13,14 has its centre at 13.5,14.5 and
            // scores 5. Since best starts at -1, even a distance of 0 is accepted.
            if (const Animals::Member* zm = w().animals.member(z); zm && exhibit()) {
                double best = -1;
                int bx = -1, by = -1;
                for (const auto& [x, y] : exhibit()->tiles)
                    if (w().animals.canPlace(lion, x + 0.5, y + 0.5, w().map, w().fenceAnswers, 4, false) == 0)
                        if (const double d = std::hypot(x + 0.5 - zm->x, y + 0.5 - zm->y); d > best)
                            best = d, bx = x, by = y;
                if (bx >= 0)
                    l = w().animals.adopt(lion, true, bx + 0.5f, by + 0.5f, &w().map, &w().fenceAnswers, false, -1);
            }
            bool shot = false;
            // A failed adoption leaves a negative id, which skips the loop and fails the report.
            for (int i = 0; i < 4000 && z >= 0 && l >= 0; ++i) {
                step();
                const Animals::Member* lm = w().animals.member(l);
                if (!lm)
                    break;
                const Animals::Member* zm = w().animals.member(z);
                // Only the zebra's disappearance ends the hunt well; if the lion vanishes first,
                // gone stays false.
                if (!zm) {
                    gone = true;
                    break;
                }
                ran = ran || zm->fleeingFrom == l;
                chased = chased || lm->target == z;
                if (lm->caughtPrey == z && lm->animation == "dustball") {
                    dust = true;
                    w().animals.selected = l;
                    if (!shot) {
                        shot = true;
                        w().centerOn(lm->x, lm->y);
                        ps.shot("lion_catches_zebra");
                    }
                }
            }
            if (l >= 0 && w().animals.member(l))
                w().animals.remove(l);
            if (z >= 0 && w().animals.member(z))
                w().animals.remove(z);
            if (Animals::Member* m = w().animals.member(st.testAnimal))
                m->staffComing = -1;
            if (st.hasTestEdge)
                retypeEdge(w().fences.typeIndex("smchain"));
        }
        ps.report("a lion hunts a zebra: ran " + flag(ran) + ", chased " + flag(chased) + ", dust ball " + flag(dust) +
                      ", gone " + flag(gone),
                  ran && chased && dust && gone);
    }

    // Undoes what the scenes left behind, so that oldAge() gets its test animal inside the exhibit
    // and not already dying.
    void tidyUp() {
        for (Staff::Member& s : w().staff.members)
            s.workCheck = 0;
        if (st.bear >= 0 && w().animals.member(st.bear))
            w().animals.remove(st.bear);
        st.bear = -1;
        if (st.hasTestEdge) {
            retypeEdge(st.testEdgeType);
            w().fences.repair(st.testEdge);
        }
        if (Animals::Member* m = w().animals.member(st.testAnimal); m && exhibit()) {
            for (const auto& [x, y] : exhibit()->tiles)
                if (w().animals.canPlace(m->type, x + 0.5, y + 0.5, w().map, w().fenceAnswers, 4, false) == 0) {
                    w().animals.moveTo(m->id, x + 0.5f, y + 0.5f);
                    break;
                }
            m = w().animals.member(st.testAnimal);
            m->escaped = false;
            m->staffComing = -1;
            m->exhibit = st.testExhibit;
            // The route, plan and queued animations belong to the place it was moved from, so they
            // are dropped.
            m->route.clear();
            m->routeIndex = 0;
            m->plan.clear();
            m->pendingAnimations.clear();
            m->dying = false;
        }
        // The events gathered so far are taken and discarded, so they don't turn up for the next
        // caller.
        w().animals.takeEvents();
        // Puts every guest in the same state, which ends any running or mauling still under way.
        for (Guests::Guest& g : w().guests.guests)
            g.state = 1;
    }

    void oldAge() {
        Animals::Member* m = w().animals.member(st.testAnimal);
        // Without a test animal of a known species the scene ends with no report at all.
        if (!m || m->type < 0 || m->type >= static_cast<int>(w().animals.types.size()))
            return;
        Animals::Type& t = w().animals.types[static_cast<size_t>(m->type)];
        // The chance belongs to the species and not to one animal, so it is saved here and put
        // back after the loop.
        const int chance = t.cdeathchance;
        t.cdeathchance = 100;
        m->life = 0;
        m->lifeCountdown = 0;
        bool lay = false;
        for (int i = 0; i < 1200 && w().animals.member(st.testAnimal); ++i) {
            step();
            // The animation counts only while the animal is dying, so that an ordinary sleep isn't
            // taken for its death.
            if (const Animals::Member* a = w().animals.member(st.testAnimal); a && a->dying)
                lay = lay || a->animation == "lie_down" || a->animation == "sleep" || a->animation == "lie_idle";
        }
        t.cdeathchance = chance;
        bool msg = false;
        // Takes all messages and leaves the list empty; one that holds the phrase is enough.
        for (const Animals::Message& message : std::exchange(w().animals.messages, {}))
            msg = msg || message.text.find("died of old age") != std::string::npos;
        ps.report("old age: its death animation, then gone, the message",
                  lay && !w().animals.member(st.testAnimal) && msg);
    }
};

} // namespace

// Does nothing, and reports nothing, without a world or a test animal. The temporary object is
// gone after the call; the edge and the bear's id stay in state.
void runEscapeBlock(PanelShots& ps, SequenceState& state) {
    if (ps.world && state.testAnimal >= 0)
        Escapes(ps, state).runEscapes();
}

void runOldAgeBlock(PanelShots& ps, SequenceState& state) {
    if (ps.world && state.testAnimal >= 0)
        Escapes(ps, state).runOldAge();
}

} // namespace kx1
