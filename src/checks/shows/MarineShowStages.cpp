// The marine show check suite's later stages: the script's limits and the show objects, performers that give up,
// treat tricks, the show records of a saved .zoo, the other show species, and a drained tank and a wrecked
// grandstand.

#include "checks/shows/MarineShowRun.h"
#include "checks/shows/MarineShowWatch.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace kx1::marine {

namespace {

// Either spelling, "beach" or "bech", in the animation name counts. The performing test comes
// first, so an animal that merely keeps such a name outside a trick does not match.
bool hasStageArt(const Animals::Member& m) {
    return m.performing &&
           (m.animation.find("beach") != std::string::npos || m.animation.find("bech") != std::string::npos);
}

// Days since 1 January 2001 from a count of 100-nanosecond ticks.
double dayNumber(uint64_t ticks) {
    // One day is 864,000,000,000 ticks, so a count 432,000,000,000 above the offset gives 0.5.
    // Counts of this size exceed what a double holds exactly and round to a multiple of 16 ticks
    // (1.6 microseconds), far below the tolerances used in records().
    return (double(ticks) - 126227808000000000.0) / 864000000000.0;
}

} // namespace

// Stage 5: the script's length limit, the Add button on a full script, tank depth, the ball and the stage.
void Suite::scriptAndObjects() {
    Shows& shows = world.shows;
    Fences& fences = world.fences;
    clearScript();
    for (int i = 0; i < 20; ++i)
        shows.addTrick(showTank, "finswim");
    const Shows::TankShow* s = shows.tank(showTank);
    const bool twenty = s && s->script.size() == 20;
    // The 21st trick is tried only when the script really holds 20. A script that stopped short
    // fails the check without the extra add changing it.
    check("20-trick script limit", twenty && !shows.addTrick(showTank, "spit"));

    screen.showExhibit(showTank);
    screen.refreshShows();
    if (auto* list = dynamic_cast<UiListBox*>(screen.find(11111)))
        for (size_t row = 0; row < list->rows.size(); ++row) {
            // selectedKey() answers only for the selected row, so each row is selected in turn
            // until the wanted key comes up. The matching row stays selected for the Add press
            // below.
            list->setSelected(int(row));
            if (list->selectedKey() == "finswim")
                break;
        }
    // Refreshed again because the selection has changed since the last refresh, and the Add
    // button's state is read next.
    screen.refreshShows();
    auto* add = dynamic_cast<UiButton*>(screen.find(11113));
    const bool addOn = add && !add->isDisabled();
    const size_t barBefore = screen.messages.size();
    if (add && add->onPress)
        add->onPress();
    const std::string first = screen.messages.empty() ? std::string() : screen.messages.front().text;
    // The message list must have grown, so an old message cannot pass for a new one. The text is
    // then read from the front of the list, and a '%' in it would mean a placeholder was left
    // unfilled.
    const bool bar = screen.messages.size() > barBefore && !first.empty() && first.find('%') == std::string::npos;
    write(std::string("  full script: Add ") + (addOn ? "on" : "off") + ", bar \"" + first + "\"");
    s = shows.tank(showTank);
    // The size is tested after the press: still 20 means the button reported the limit and added
    // nothing.
    check("a full script's Add stays on and says so on the message bar (11493, 0x47594f)",
          addOn && bar && s && s->script.size() == 20);
    screen.openCategory(0, "");
    // Relies on the script still being twenty times the same trick, so this must come before the
    // next clearScript().
    check("repetition reduces benefit", shows.scriptSatisfaction(showTank) < 40);

    // The ball is placed first so that only the shallow water can refuse its trick.
    const bool ballPlaced = world.objects.add("scenery/toys/orcaball.ai", 47.5f, 29.5f, 0);
    world.rebuildIndex();
    clearScript();
    shows.addTrick(showTank, "finswim");
    // Lowers the walls of both tanks one step at a time until the height is 4 or less or a further
    // step is refused. The count of 1000 only bounds the loop should the height stop changing.
    for (int tank : {showTank, homeTank})
        for (int i = 0; i < 1000; ++i) {
            const Fences::Exhibit* e = fences.exhibit(tank);
            if (!e || e->wallHeight <= 4 || !fences.canAdjustTankWalls(tank, -1))
                break;
            fences.adjustTankWalls(tank, -1);
        }
    advance(2);
    // Without a placed ball the trick would be refused for that reason instead, so a failed
    // placement fails this check too and says nothing about depth.
    check("deep trick unavailable in shallow tank", ballPlaced && !shows.addTrick(showTank, "ballplay"));
    // Undoes the lowering before the ball trick is tried again. The script is emptied as well, so
    // that the trick added next is the only one and the count of tricks below comes out right.
    raiseWalls();
    advance(5);
    clearScript();

    check("orca ball placed", ballPlaced);
    check("ball trick becomes available", shows.addTrick(showTank, "ballplay"));
    world.staff.moveTo(specialist, kSpecialistX, kSpecialistY);
    s = shows.tank(showTank);
    // Both counters run on from earlier shows, so the checks compare against these starting values
    // and not against fixed numbers.
    const int completed = s ? s->completed : 0, tricks = s ? s->tricks : 0;
    const bool started = shows.start(showTank, reason);
    check("ball show starts", started);
    BallWatch ball;
    for (int pass = 0; started && pass < 170; ++pass) {
        advance(1);
        ball.pass(world.objects.objects, world.animals.members);
        s = shows.tank(showTank);
        // Both conditions are needed: the count shows that this show was completed, and state 0
        // that the tank is idle again, so nothing of it runs on into the next step.
        if (s && s->completed > completed && s->state == 0)
            break;
    }
    check("orca ball behavior animates", ball.art);
    // Requires that the ball art was seen at all; otherwise a show that never played the trick
    // would pass for lack of a second ball.
    check("only one orca ball shows while the trick's art carries it", ball.art && !ball.secondBall);
    s = shows.tank(showTank);
    // Each performer's trick counts separately: one trick in the script times two orcas makes 2.
    check("orca ball show completes for both animals", s && s->completed == completed + 1 && s->tricks == tricks + 2);
    // The ball must still be in the zoo, and shown, once the show is over.
    bool ballShown = false;
    for (const PlacedObjects::Object& o : world.objects.objects)
        ballShown = ballShown || (o.typeName == "orcaball" && !o.hidden);
    bool anyHidden = false;
    for (const PlacedObjects::Object& o : world.objects.objects)
        anyHidden = anyHidden || (o.typeName == "orcaball" && o.hidden);
    // Needs at least one ball on view and none hidden. A ball lost during the show leaves both
    // flags false and so fails as well.
    check("show object restored after use", ballShown && !anyHidden);

    clearScript();
    check("stage placed", world.objects.add("scenery/toys/stage.ai", 45.5f, 26.5f, 0));
    world.rebuildIndex();
    check("stage trick becomes available", shows.addTrick(showTank, "beach"));
    world.staff.moveTo(specialist, kSpecialistX, kSpecialistY);
    s = shows.tank(showTank);
    const int completedStage = s ? s->completed : 0;
    const bool stageStarted = shows.start(showTank, reason);
    check("stage show starts", stageStarted);
    int stageId = -1;
    // The id is kept, not a pointer, and the object is looked up again after every advance, since
    // the list may change while the zoo runs. With several stages the last one in the list is
    // used.
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (o.typeName == "stage")
            stageId = o.id;
    bool stageArt = false, offStage = false;
    for (int pass = 0; stageStarted && object(stageId) && pass < 200; ++pass) {
        advance(1);
        const PlacedObjects::Object* st = object(stageId);
        if (!st)
            break;
        // The facing counts eighths of a turn, 45 degrees each. The animal's direction must be
        // (sin a, -cos a): facing 0 gives (0, -1), and facing 2 gives a = 90 degrees and (1, 0).
        const float a = float(st->facing) * 3.1415927f * 0.25f;
        for (const Animals::Member& m : world.animals.members)
            if (hasStageArt(m)) {
                stageArt = true;
                // Position and direction must each agree within 0.01. One sample that is off sets
                // offStage for good, so the orca has to fit in every sampled second of the stage
                // art.
                if (std::hypot(m.x - st->x, m.y - st->y) > 0.01f ||
                    std::hypot(m.facingX - std::sin(a), m.facingY + std::cos(a)) > 0.01f)
                    offStage = true;
            }
        s = shows.tank(showTank);
        if (s && s->completed > completedStage && s->state == 0)
            break;
    }
    check("orca beach behavior animates", stageArt);
    check("one stage shows: the orca is exactly on it while its art carries a stage", stageArt && !offStage);
}

// Stage 6: performers that cannot reach the show tank give up with the base game's messages.
void Suite::giveUp() {
    Shows& shows = world.shows;
    Animals& animals = world.animals;
    clearScript();
    shows.addTrick(showTank, "finswim");
    world.staff.moveTo(specialist, kSpecialistX, kSpecialistY);
    // The two orcas are held back in different ways, so that one show start gives both messages:
    // this one is frozen, while the other is put at a place with no route to the tank.
    if (animals.member(orcaA))
        animals.tranquilise(orcaA);
    float bx = 0, by = 0;
    if (Animals::Member* b = animals.member(orcaB)) {
        // Kept so that the orca can be put back where it was at the end of the stage.
        bx = b->x;
        by = b->y;
        animals.moveTo(orcaB, 26.5f, 40.5f);
        b = animals.member(orcaB);
        // Drops the movement planned from the old position; a leftover route could otherwise carry
        // the orca on from its new place.
        b->plan.clear();
        b->route.clear();
        b->routeIndex = 0;
        b->stepRunning = false;
    }
    // Throws away what earlier stages left waiting, so that the messages collected below belong to
    // this show.
    shows.takeMessages();
    const bool started = shows.start(showTank, reason);
    std::vector<Shows::Message> collected;
    const std::string name = tankName();
    // Counts messages of kind 2 about any animal. It only decides when to stop waiting; gaveUp()
    // then tests which animal each one is about.
    auto count = [&] {
        int n = 0;
        for (const Shows::Message& m : collected)
            n += m.kind == 2 ? 1 : 0;
        return n;
    };
    // A message carries its text but no text number here, so the two are told apart by a word:
    // "healed" for 11005, "trouble" for any other number. The animal and the tank's name must
    // match too.
    auto gaveUp = [&](int animal, int textId) {
        for (const Shows::Message& m : collected)
            if (m.kind == 2 && m.target == animal && m.text.find(name) != std::string::npos &&
                m.text.find(textId == 11005 ? "healed" : "trouble") != std::string::npos)
                return true;
        return false;
    };
    double t = 0;
    // Waits at most 60 seconds in half-second steps. The time grows only after a step that did not
    // bring the second message, so two messages within the first step are reported as 0 s.
    if (started)
        while (t < 60) {
            advance(0.5);
            for (Shows::Message& m : shows.takeMessages())
                collected.push_back(std::move(m));
            if (count() >= 2)
                break;
            t += 0.5;
        }
    if (!started)
        write("  give-up show refused: " + reason);
    std::ostringstream l;
    l << "  give-up after " << t << " s";
    write(l.str());
    for (const Shows::Message& m : collected) {
        std::ostringstream b;
        b << "  give-up bar: kind " << m.kind << " animal " << m.target << " \"" << m.text << "\"";
        write(b.str());
    }
    const Animals::Member* a = animals.member(orcaA);
    const Animals::Member* b = animals.member(orcaB);
    // Besides the messages, both animals must have let go of the show: a showTank below 0 means
    // they are no longer bound to one.
    check("a show animal that can't reach the show tank gives up as it's sent: 11005 for a frozen one, 11004 with "
          "no route (0x5a3afa)",
          started && gaveUp(orcaA, 11005) && gaveUp(orcaB, 11004) && a && b && a->showTank < 0 && b->showTank < 0);

    // The show may still be under way without its performers. It is cancelled and given up to 120
    // seconds to return to state 0, before the animals and the specialist are reset by hand.
    shows.cancel(showTank, "check over");
    for (int i = 0; i < 120; ++i) {
        const Shows::TankShow* s = shows.tank(showTank);
        if (!s || s->state == 0)
            break;
        advance(1);
    }
    if (Animals::Member* m = animals.member(orcaA))
        m->tranquilised = false;
    if (Animals::Member* m = animals.member(orcaB)) {
        // Brings the orca back by hand, including its crate flag and its exhibit, and clears its
        // plan and route again so that it starts from rest in the home tank.
        m->crated = false;
        animals.moveTo(orcaB, bx, by);
        m = animals.member(orcaB);
        m->exhibit = homeTank;
        m->plan.clear();
        m->route.clear();
        m->routeIndex = 0;
        m->stepRunning = false;
    }
    // Frees the specialist from the cancelled show, so that no leftover task or tank binds it when
    // the next stage starts one.
    if (Staff::Member* sp = world.staff.member(specialist)) {
        sp->task = Staff::None;
        sp->showTank = -1;
        sp->x = kSpecialistX;
        sp->y = kSpecialistY;
    }
    advance(1);
}

// Stage 7: treat tricks, for which the performer first swims to a tile by the specialist.
void Suite::treats() {
    Shows& shows = world.shows;
    Animals& animals = world.animals;
    clearScript();
    animals.clear();
    world.staff.moveTo(specialist, kSpecialistX, kSpecialistY);
    adoptPair("animals/orca.ai", false);
    advance(1);
    const bool species = shows.setSpecies(showTank, "animals/orca.ai");
    // Two tricks in turn make a script of eight, long enough for treats. The script is left in
    // place afterwards: records() counts on exactly these eight entries.
    for (int i = 0; i < 4; ++i) {
        shows.addTrick(showTank, "finswim");
        shows.addTrick(showTank, "spit");
    }
    const Shows::TankShow* s = shows.tank(showTank);
    const int completed = s ? s->completed : 0;
    const bool started = shows.start(showTank, reason);
    check("a show with enough tricks for a treat starts", species && orcaA >= 0 && orcaB >= 0 && started);

    // Holds each performer's fetchingFood from the pass before, so that the start and the end of a
    // trip show up as changes. A performer seen for the first time counts as not fetching.
    std::map<int, bool> state;
    std::set<std::pair<int, int>> tiles;
    int setOff = 0, trips = 0, bySpecialist = 0;
    float farthest = 0;
    std::pair<int, int> specialistTile{-1, -1};
    // 1600 steps of a quarter second allow 400 seconds. The short step samples the animal soon
    // after a trip ends, before it can get far from the treat tile.
    for (int pass = 0; started && pass < 1600; ++pass) {
        advance(0.25);
        s = shows.tank(showTank);
        const Staff::Member* sp = world.staff.member(specialist);
        if (s && sp)
            for (const Shows::Performer& p : s->performers) {
                const Animals::Member* m = animals.member(p.animal);
                const bool was = state.count(p.animal) ? state[p.animal] : false;
                const bool now = p.fetchingFood != 0;
                // A trip counts only if the animal is performing when the fetching ends, so one
                // broken off without a trick is left out. Its distance to the specialist's gateIn
                // point is taken at that moment, and up to 2 tiles counts as near.
                if (was && !now && m && m->performing) {
                    ++trips;
                    const float d = std::hypot(m->x - sp->gateInX, m->y - sp->gateInY);
                    farthest = std::max(farthest, d);
                    bySpecialist += d <= 2.0f ? 1 : 0;
                }
                if (!was && now) {
                    ++setOff;
                    // The set keeps each tile once, however many trips go there, so a size of 1
                    // means that every trip had the same goal.
                    tiles.insert({int(std::floor(p.foodX)), int(std::floor(p.foodY))});
                    specialistTile = {int(std::floor(sp->gateInX)), int(std::floor(sp->gateInY))};
                }
                state[p.animal] = now;
            }
        if (s && s->completed > completed && s->state == 0)
            break;
    }
    std::ostringstream l;
    l << "Trick food tiles (specialist at " << specialistTile.first << "," << specialistTile.second << "):";
    for (const auto& [x, y] : tiles)
        l << " " << x << "," << y;
    write(l.str());
    std::ostringstream f;
    f << "Trick food: " << setOff << " set off, " << trips << " trips played, " << bySpecialist
      << " by the specialist, farthest " << farthest << " tiles";
    write(f.str());
    // The expected tile lies one less in both x and y than the specialist's: a specialist on
    // (51,33) gives (50,32). The size is tested first, so an empty set is never dereferenced.
    check("the treat tile is the one of the 3 x 3 by the specialist with no wall on it, as the original's was (50,32)",
          tiles.size() == 1 && *tiles.begin() == std::make_pair(specialistTile.first - 1, specialistTile.second - 1));
    // At least one trip is required, or a show without treats would pass with 0 equal to 0.
    check("a treat trick: the animal swims to a tile by the specialist first, then plays it (Task7d 0x5a25cd, "
          "0x5a6cb2)",
          trips > 0 && bySpecialist == trips);
    s = shows.tank(showTank);
    const Animals::Member* a = animals.member(orcaA);
    const Animals::Member* b = animals.member(orcaB);
    check("the show with treats completes and the orcas go home", s && s->completed == completed + 1 && s->state == 0 &&
                                                                      a && b && a->exhibit == homeTank &&
                                                                      b->exhibit == homeTank);
}

// Stage 8: the show records written into the base game's saved-zoo format, read back with the zoo reader.
void Suite::records() {
    Shows& shows = world.shows;
    ZooReader kept;
    // The saves below run with an empty reader in the world. The old one waits in `kept` and must
    // be swapped back before the stage ends.
    std::swap(kept, world.reader);
    Shows::TankShow* s = shows.tank(showTank);
    double keptOpened = -1;
    if (s) {
        // Ten seconds of the interval have passed. With an interval of 65 and a world clock of
        // 100.5, the saved next start must be floor(100.5 + 65 - 10) = 155.
        s->clock = 10;
        keptOpened = s->openedDay;
        // A quarter day away from today, so that the check can tell the show's own day from the
        // current one.
        s->openedDay = books.dayClock() + 0.25;
    }
    if (Fences::Exhibit* home = world.fences.exhibit(homeTank)) {
        // The check expects 240 seconds to be 20 days, so a day lasts 12 seconds. The 30 watched
        // are then 2.5 days, or 2,160,000,000,000 ticks.
        home->openedAt = world.guests.time - 240.0;
        home->viewingDays = 30.0;
    }
    bool read = false;
    double clock = 0, showDay = 0, homeDay = 0, viewed = 0;
    // The zeros also make a failed pass visible: neither the running interval nor the -1 expected
    // for a show never held equals 0.
    int64_t interval[2] = {0, 0}, next[2] = {0, 0};
    int entries = 0, treatEntries = 0;
    ScratchFolder scratch("kx1-show");
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass saves with frequency 0, the continuous show, and the second with -1, a
        // show never held. Only the first supplies the script entries, dates and viewing time.
        shows.setFrequency(showTank, pass == 0 ? 0 : -1);
        const std::string name = "kx1-show-next-" + std::to_string(SDL_GetTicks()) + ".zoo";
        // The file is made in the run's private folder, never over one that is there.
        std::FILE* made = scratch.ok() ? scratch.create(name) : nullptr;
        if (!made)
            continue;
        std::fclose(made);
        const std::string path = scratch.file(name).string();
        if (SaveGame::save(path, world, books, screen, scenario)) {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ZooReader reader;
            // Reading without an error is not enough: the reader must also report the file as
            // exact, or the pass supplies no values.
            if (reader.read({bytes.data(), bytes.size()}) && reader.exact) {
                read = true;
                clock = reader.worldClock;
                if (pass == 0)
                    for (const ZooReader::Show& show : reader.shows)
                        for (const ZooReader::ShowItem& item : show.items) {
                            ++entries;
                            // The length is tested before byte 8, the entry's kind, is read, so a
                            // short record counts as an entry but not as a treat.
                            treatEntries += item.raw.size() >= 12 && item.raw[8] == 3 ? 1 : 0;
                        }
                for (const ZooReader::Habitat& h : reader.habitats) {
                    if (h.hasTankBlock) {
                        // Taken as signed 32-bit values, so that a stored word of all ones reads
                        // as -1.
                        interval[pass] = int32_t(h.tankBase);
                        next[pass] = int32_t(h.tankWord);
                    }
                    if (pass != 0)
                        continue;
                    if (h.hasTankBlock) {
                        // The habitat with a tank block is taken as the show tank. The home tank
                        // is sought only among those without one, by the exhibit on its tile.
                        showDay = dayNumber(h.pairA);
                    } else if (world.fences.exhibitAt(h.tileX, h.tileY) == homeTank) {
                        homeDay = dayNumber(h.pairA);
                        viewed = double(h.pairB);
                    }
                }
            }
        }
        std::error_code ec;
        // The error code overload does not throw, so a file that cannot be removed does not stop
        // the suite.
        std::filesystem::remove(path, ec);
    }
    // Puts back the frequency, the reader and the opening day, so that the following stages do not
    // run on the values set for the saves.
    shows.setFrequency(showTank, 0);
    std::swap(kept, world.reader);
    if ((s = shows.tank(showTank)))
        s->openedDay = keptOpened;
    // The zoo has not been advanced since the opening days were set, so this is the same day they
    // were reckoned from.
    const double today = books.dayClock();
    std::ostringstream l;
    l << "Habitats' built dates: show tank day " << showDay << " (today " << today << "), home day " << homeDay
      << ", viewed " << viewed;
    write(l.str());
    check("the saved habitats hold their built dates and viewing times (+0x120, +0x128): the show tank's from its "
          "show's day, the home tank's 20 days before today with 30 s watched",
          read && std::fabs(showDay - (today + 0.25)) <= 1e-6 && std::fabs(homeDay - (today - 20)) <= 0.001 &&
              viewed == 2160000000000.0);
    std::ostringstream r;
    r << "Show record: interval " << interval[0] << " next " << next[0] << " clock " << clock
      << " (never: " << interval[1] << ", " << next[1] << ")";
    write(r.str());
    // The saved next start is a whole second, while the clock may stand between two.
    check("the saved show's next start is the AI clock plus the time still to wait (0x4f2947), 65 s minus the 10 s "
          "waited",
          read && interval[0] == shows.continuousShowInterval &&
              double(next[0]) == std::floor(clock + shows.continuousShowInterval - 10));
    // Treats are saved as entries of their own between the tricks: eight tricks with two treats
    // make ten entries.
    check("the saved program lists the treat entries (kind 3) among the script's tricks",
          read && treatEntries >= 1 && entries == 8 + treatEntries);
    check("a show never held is saved with interval -1 and next start -1 (0x4f2947)",
          read && interval[1] == -1 && next[1] == -1);
}

// Stage 9: every other show species finds a plain trick, performs it and goes home.
void Suite::otherSpecies() {
    Shows& shows = world.shows;
    Animals& animals = world.animals;
    for (const char* species : {"animals/dolphin.ai", "animals/sealion.ai", "animals/seaotter.ai", "animals/gwshark.ai",
                                "animals/jellyfsh.ai"}) {
        clearScript();
        animals.clear();
        world.staff.moveTo(specialist, kSpecialistX, kSpecialistY);
        adoptPair(species, true);
        // Lets the world run 20 steps with the new pair before the species is set and a trick is
        // looked for.
        for (int i = 0; i < 20; ++i)
            showWorldStep(world);
        const bool set = shows.setSpecies(showTank, species);
        const std::string trick = set ? plainTrick(shows, showTank, species) : std::string();
        const std::string s = species;
        // check() stands first in the condition, so its line is reported in every case. A species
        // without a trick or without both animals is then skipped, and the loop goes on with the
        // next.
        if (!check(s + " has an available plain trick", set && !trick.empty()) || orcaA < 0 || orcaB < 0)
            continue;
        shows.addTrick(showTank, trick);
        const Shows::TankShow* st = shows.tank(showTank);
        const int completed = st ? st->completed : 0;
        const bool started = check(s + " show starts", shows.start(showTank, reason));
        // A show that did not start skips the wait, and the completion check below then fails as
        // well, because the count has not moved.
        for (int i = 0; started && i < 400; ++i) {
            advance(1);
            st = shows.tank(showTank);
            if (st && st->completed > completed && st->state == 0)
                break;
        }
        st = shows.tank(showTank);
        const Animals::Member* a = animals.member(orcaA);
        const Animals::Member* b = animals.member(orcaB);
        check(s + " completes and returns home", st && st->completed == completed + 1 && st->state == 0 && a && b &&
                                                     a->exhibit == homeTank && b->exhibit == homeTank && !a->crated &&
                                                     !b->crated);
    }
}

// Stage 10: a drained show tank ends its show and refuses the next; a wrecked grandstand lets its audience go.
void Suite::drainAndWreck() {
    Shows& shows = world.shows;
    if (Staff::Member* sp = world.staff.member(specialist)) {
        sp->task = Staff::None;
        sp->x = kSpecialistX;
        sp->y = kSpecialistY;
    }
    // The script is not cleared here: this show uses the animals and the trick left by the last
    // species of the stage before.
    const bool started = check("second show can prepare", shows.start(showTank, reason));
    if (started) {
        // Drained straight after the start, while the show is still being prepared. The short
        // advance gives the zoo a chance to notice before the state is read.
        world.fences.drainTank(showTank);
        advance(0.1);
    }
    Shows::TankShow* s = shows.tank(showTank);
    const Staff::Member* sp = world.staff.member(specialist);
    check("draining tank cancels safely", marine::drainCancelledShow(s, sp));
    check("drained tank refuses next show", !shows.start(showTank, reason));

    s = shows.tank(showTank);
    int cancelledBefore = 0, booked = 0;
    if (s) {
        // A drained tank refuses to start a show, so the state is set by hand to make the record
        // look like one in progress that the wreck can end.
        s->state = 1;
        cancelledBefore = s->cancelled;
    }
    // Books up to two guests by hand as audience of this stand, without a seat and with their
    // present position as the place to return to. An empty zoo books none and fails the check
    // below.
    for (size_t i = 0; i < world.guests.guests.size() && i < 2; ++i) {
        Guests::Guest& g = world.guests.guests[i];
        g.showTank = showTank;
        g.grandstand = grandstand;
        g.seat = -1;
        g.returnX = g.x;
        g.returnY = g.y;
        ++booked;
    }
    // Stays 0 when the stand is already gone, so the check cannot pass without a stand having been
    // wrecked here.
    int wrecked = 0;
    if (const PlacedObjects::Object* stand = object(grandstand))
        wrecked = world.rubbleTile(int(std::floor(stand->x)), int(std::floor(stand->y)));
    // Counted without advancing the zoo, so the guests must be released by the wrecking itself and
    // not by a later update.
    const int still = watchingGuests();
    s = shows.tank(showTank);
    std::ostringstream l;
    l << "WRECKED STAND " << grandstand << ": booked " << booked << ", still " << still << ", phase "
      << (s ? s->state : -1) << ", cancelled " << cancelledBefore << " -> " << (s ? s->cancelled : -1);
    write(l.str());
    // The cancel count must rise by exactly one, so a show cancelled twice for one wreck fails
    // too.
    check("a wrecked show stand ends its show and lets its audience go (0x6127b8, #210)",
          wrecked >= 1 && !object(grandstand) && booked >= 1 && still == 0 && s && s->state == 0 &&
              s->cancelled == cancelledBefore + 1);
    screen.showExhibit(showTank);
    screen.refreshShows();
    shot("show_after_cancel");
}

} // namespace kx1::marine
