// The marine show check suite: its frame (the report, the guest-stay guard, the tanks) and the first four stages:
// the fixture and the script rules, the show window, a whole show with a save and reload in the middle, and the
// show's money. Stages 5 to 10 are in MarineShowStages.cpp.

#include "checks/shows/MarineShowRun.h"
#include "checks/shows/MarineShowWatch.h"
#include "gamescreen/UiGameScreen.h"
#include "save/SaveGame.h"
#include "ui/UiButton.h"
#include "ui/UiListBox.h"
#include "ui/UiText.h"
#include "world/World.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace kx1 {

// The count is tested first so that the three indexed reads are valid. Each message must name the
// tank, carry no target and hold no '%', which would be a placeholder that was not filled in.
bool showStartMessagesRight(const std::vector<Shows::Message>& messages, const std::string& tankName) {
    if (messages.size() != 3 || messages[0].kind != 1 || messages[1].kind != 4 || messages[2].kind != 4)
        return false;
    for (const Shows::Message& m : messages)
        if (m.target >= 0 || m.text.find(tankName) == std::string::npos || m.text.find('%') != std::string::npos)
            return false;
    return true;
}

// Gives the first visible trick of type 0 that trickProblem() has no objection to for this tank
// and species. An empty key means there is none, so callers must test for it.
std::string plainTrick(Shows& shows, int tank, const std::string& species) {
    const std::vector<Shows::Trick> tricks = shows.tricksFor(species);
    for (const Shows::Trick& t : tricks)
        if (t.visible && t.type == 0 && shows.trickProblem(tank, species, t).empty())
            return t.key;
    return {};
}

// Empties the amount as it reads it, so a second call gives 0 until a show earns again. The caller
// has to book the returned money.
double takePendingShowIncome(Shows& shows) {
    const double taken = shows.pendingIncome;
    shows.pendingIncome = 0;
    return taken;
}

namespace marine {

Suite::Suite(World& w, UiGameScreen& s, ZooSim& b, const std::string& out, const std::string& scn,
             const std::function<void(const char*)>& pic)
    : world(w), screen(s), books(b), outDir(out), scenario(scn), picture(pic), report(out + "/marine-show-checks.txt") {
}

// Returns its argument, so a caller can act on the result. A failure is only counted and logged;
// the suite carries on.
bool Suite::check(const std::string& text, bool ok) {
    report.check(text, ok);
    SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "[ShowChecks] %s %s", ok ? "PASS" : "FAIL", text.c_str());
    return ok;
}

void Suite::write(const std::string& text) {
    // The report takes whole lines; a text of several lines is split at its line ends.
    size_t start = 0;
    // "a\nb" becomes two lines and an empty text none. A line end at the very end adds no empty
    // line, because start then equals the size and the loop stops.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        report.line(text.substr(start, end - start));
        start = end + 1;
    }
}

// Runs 20 steps for a zoo second and drops any fraction: 0.25 gives 5 steps, while anything under
// 0.05 gives none.
void Suite::advance(double seconds) {
    const int n = int(seconds * 20.0);
    for (int i = 0; i < n; ++i)
        showWorldStep(world);
}

void Suite::shot(const char* name) {
    if (picture)
        picture(name);
}

// Fences the four sides under four tags of their own, then lets the fences find the enclosed area.
// The far sides lie at x0 + width and y0 + height, so the tank covers exactly width by height
// tiles and x0, y0 is its corner tile. Callers take a negative answer to mean that no tank formed.
int Suite::buildTank(int x0, int y0, int width, int height, int type) {
    Fences& fences = world.fences;
    const int t = nextTag;
    nextTag += 4;
    for (int x = x0; x < x0 + width; ++x) {
        fences.place({1, x, y0}, type, t, world.map);
        fences.place({1, x, y0 + height}, type, t + 1, world.map);
    }
    for (int y = y0; y < y0 + height; ++y) {
        fences.place({0, x0, y}, type, t + 2, world.map);
        fences.place({0, x0 + width, y}, type, t + 3, world.map);
    }
    std::vector<int> fresh;
    // The update collects the ids of newly formed exhibits in fresh, and each must then be
    // finished with a name.
    fences.updateExhibits(fresh, world.map, 1, 0, 1, false);
    for (int id : fresh)
        fences.finishExhibit(id, "Marine test " + std::to_string(id), world.map);
    return fences.exhibitAt(x0, y0);
}

// A missing element also answers false, so only a true answer shows that the element exists.
bool Suite::isDisabled(int id) const {
    const UiElement* e = screen.find(id);
    return e && e->isDisabled();
}

// Raises both tanks until their wall tops are at least 10 above the home tank's floor: a floor at
// 2 gives a goal of 12. A tank also stops when the fences refuse a step, and 1000 rounds is the
// upper limit. The exhibit is looked up again each round so that the new wall top is read.
void Suite::raiseWalls() {
    Fences& fences = world.fences;
    const Fences::Exhibit* home = fences.exhibit(homeTank);
    const float goal = home ? float(home->floorHeight) + 10.0f : 0.0f;
    for (int tank : {showTank, homeTank})
        for (int i = 0; i < 1000; ++i) {
            const Fences::Exhibit* e = fences.exhibit(tank);
            if (!e || !(e->wallTop() < goal) || !fences.canAdjustTankWalls(tank, 1))
                break;
            fences.adjustTankWalls(tank, 1);
        }
}

// Removes the first trick again and again, since the rest move up, until removeTrick() refuses.
// The limit of 1000 keeps the loop finite.
void Suite::clearScript() {
    for (int i = 0; i < 1000 && world.shows.removeTrick(showTank, 0); ++i) {
    }
}

std::string Suite::tankName() const {
    const Fences::Exhibit* e = world.fences.exhibit(showTank);
    return e ? e->name : "?";
}

// Without a break the last matching object in the list wins; -1 means no grandstand.
int Suite::grandstandObject() const {
    int id = -1;
    for (const PlacedObjects::Object& o : world.objects.objects)
        if (o.typeName == "gstand")
            id = o.id;
    return id;
}

// Null for a negative or unknown id. The pointer leads into the world's own list, so keep the id
// and look the object up again after a load or a change to the list, as money() does.
PlacedObjects::Object* Suite::object(int id) {
    if (id < 0)
        return nullptr;
    for (PlacedObjects::Object& o : world.objects.objects)
        if (o.id == id)
            return &o;
    return nullptr;
}

// Calls the button's handler directly and does not ask whether the button is disabled. False means
// there is no such button or it has no handler.
bool Suite::pressButton(int id) {
    auto* b = dynamic_cast<UiButton*>(screen.find(id));
    if (!b || !b->onPress)
        return false;
    b->onPress();
    return true;
}

// Both spots lie in the home tank (28 to 42 by 24 to 38). The ids overwrite orcaA and orcaB
// whatever the species, and the answer is the type index, so callers must test the two ids to know
// whether the adoption worked.
int Suite::adoptPair(const std::string& species, bool secondFemale) {
    Animals& animals = world.animals;
    const int t = animals.typeIndex(species);
    orcaA = animals.adopt(t, false, 34.5f, 31.5f, &world.map, &world.fenceAnswers, false, -1);
    orcaB = animals.adopt(t, secondFemale, 36.5f, 31.5f, &world.map, &world.fenceAnswers, false, -1);
    return t;
}

// Counts every guest attached to this show tank, whether or not a seat has been taken.
int Suite::watchingGuests() const {
    int n = 0;
    for (const Guests::Guest& g : world.guests.guests)
        n += g.showTank == showTank ? 1 : 0;
    return n;
}

// Stage 1: the two tanks, the portal, the orcas, the script rules and the marine specialist.
bool Suite::fixture() {
    Fences& fences = world.fences;
    Shows& shows = world.shows;
    showTank = buildTank(42, 24, 10, 10, fences.typeIndex("tankwal3"));
    // The right side of this tank, x = 28 + 14 = 42, falls on the left side of the show tank,
    // which gives the shared wall the portal needs.
    homeTank = buildTank(28, 24, 14, 14, fences.typeIndex("tankwal2"));
    check("two adjacent tanks formed", showTank >= 0 && homeTank >= 0 && showTank != homeTank);
    // Every later stage works on these two tanks, so false here makes run() stop at once.
    if (showTank < 0 || homeTank < 0)
        return false;

    raiseWalls();
    advance(5);
    shows.refresh();
    check("show fence classified separately", shows.tank(showTank) && !shows.tank(homeTank));
    int portals = 0;
    // Counts only fence pieces whose portal leads between exactly these two tanks, in the roles of
    // show and home.
    for (const auto& [edge, piece] : fences.pieces) {
        int s = -1, h = -1;
        if (fences.showPortal(edge, &s, &h) && s == showTank && h == homeTank)
            ++portals;
    }
    check("one portal in shared tank wall", portals == 1);

    adoptPair("animals/orca.ai", false);
    check("orca pair adopted", orcaA >= 0 && orcaB >= 0);
    advance(1);
    check("linked species listed", shows.setSpecies(showTank, "animals/orca.ai"));
    // The refusals are tested one at a time: first the empty script, then, with one trick added,
    // the missing specialist. The specialist must therefore not be hired before the second
    // start().
    reason.clear();
    bool started = shows.start(showTank, reason);
    check("empty script refused", !started && reason.find("script") != std::string::npos);
    check("wave trick available", shows.addTrick(showTank, "finswim"));
    reason.clear();
    started = shows.start(showTank, reason);
    check("missing specialist refused", !started && reason.find("specialist") != std::string::npos);
    check("research trick locked", !shows.addTrick(showTank, "bkswim"));
    check("missing show object refused", !shows.addTrick(showTank, "ballplay"));
    // The two refused tricks left nothing behind, so the script is now finswim, spit, finswim.
    // showWindow() counts on these three rows and on spit being second.
    shows.addTrick(showTank, "spit");
    shows.addTrick(showTank, "finswim");

    Staff& staff = world.staff;
    specialist = staff.hire(staff.typeIndex("staff/trainer.ai"), kSpecialistX, kSpecialistY, world.map, fences, 0);
    // assign() answers 0 for success, unlike hire(), where 0 is a valid id.
    check("marine specialist assigned", specialist >= 0 && staff.assign(specialist, homeTank, fences) == 0);
    world.centerOn(41.0f, 29.0f);
    return true;
}

// Stage 2: the show window's lists, reordering, admission and frequency rows.
void Suite::showWindow() {
    Shows& shows = world.shows;
    screen.showExhibit(showTank);
    screen.refreshShows();
    shot("show_script");
    check("show tank opens show script window", screen.isPanelOpen(41));

    auto* tricks = dynamic_cast<UiListBox*>(screen.find(11111));
    auto* script = dynamic_cast<UiListBox*>(screen.find(11115));
    check("player trick lists populated", tricks && script && !tricks->rows.empty() && script->rows.size() == 3);
    // Row 1 is spit; button 11117 then has to move it up to the head of the script.
    if (script)
        script->setSelected(1);
    pressButton(11117);
    const Shows::TankShow* s = shows.tank(showTank);
    check("player can reorder script", s && !s->script.empty() && s->script[0] == "spit");

    // One press of the up arrow: the game's default admission plus one increment (both from shows.cfg), at most
    // its highest admission.
    const double raised = std::min(shows.defaultShowAdmission + shows.showAdmissionIncrement, shows.maxShowAdmission);
    pressButton(11105);
    s = shows.tank(showTank);
    check("player admission spinner works", s && std::fabs(s->admission - raised) <= 0.01);

    auto* text = dynamic_cast<UiText*>(screen.find(11104));
    // The handler is called with the text as a player would type it, so the dollar sign and the
    // comma are read too. The show is looked up after each commit, and -1 stands in if it is gone.
    if (text && text->onCommit) {
        text->onCommit("$3.10");
        s = shows.tank(showTank);
        const double first = s ? s->admission : -1;
        text->onCommit("$1,000");
        s = shows.tank(showTank);
        const double second = s ? s->admission : -1;
        check("a typed admission: $3.10 kept as it is, $1,000 the most (0x61536b)",
              std::fabs(first - 3.10) <= 0.001 && std::fabs(second - shows.maxShowAdmission) <= 0.001);
    } else {
        check("a typed admission (the admission text 11104)", false);
    }

    // 9 is a value no row is expected to give, so a row that was not read cannot pass.
    int rows[4] = {9, 9, 9, 9};
    bool locked = false;
    // Goes from the last row up so that it ends with row 0, Never, picked. The lock test right
    // after the loop needs that state.
    for (int row = 3; row >= 0; --row) {
        screen.pickShowEntry(row);
        s = shows.tank(showTank);
        rows[row] = s ? s->frequency : 9;
        screen.refreshShows();
    }
    locked = true;
    for (int id : {11113, 11123, 11111, 11115, 11104, 11105, 11106})
        locked = locked && isDisabled(id);
    // Row 3, Continuous, must free the controls again. The two admission arrows are left out here
    // because the price also switches them; they are tested at both limits below.
    screen.pickShowEntry(3);
    screen.refreshShows();
    bool unlocked = true;
    for (int id : {11123, 11111, 11115, 11104})
        unlocked = unlocked && !isDisabled(id);
    shows.setPrice(showTank, shows.maxShowAdmission);
    screen.refreshShows();
    const bool atMost = isDisabled(11105) && !isDisabled(11106);
    shows.setPrice(showTank, shows.minShowAdmission);
    screen.refreshShows();
    const bool atLeast = !isDisabled(11105) && isDisabled(11106);
    auto* frequency = dynamic_cast<UiListBox*>(screen.find(11191));
    const bool listOk = frequency && frequency->rows.size() == 4;
    std::ostringstream t;
    t << "show frequency rows: Never, Infrequent, Frequent, Continuous (" << rows[0] << " " << rows[1] << " " << rows[2]
      << " " << rows[3] << "), Never locks the panel " << int(locked) << ", else not " << int(unlocked)
      << ", arrows off at their limits " << int(atMost) << int(atLeast) << " (0x6156da, 0x615794, 0x468865)";
    // The rows stand for these stored frequencies: Never -1, Infrequent 2, Frequent 1, Continuous
    // 0.
    check(t.str(), listOk && rows[0] == -1 && rows[1] == 2 && rows[2] == 1 && rows[3] == 0 && locked && unlocked &&
                       atMost && atLeast);

    // Leaves the show as the next stages need it: money() expects four visitors at 5.50, which is
    // 22.
    shows.setPrice(showTank, 5.50);
    shows.setFrequency(showTank, 2);
    screen.openCategory(0, "");
}

// Stage 3: the grandstand, its guests and one whole show with a save and reload in the middle.
void Suite::firstShow() {
    Shows& shows = world.shows;
    Guests& guests = world.guests;
    const bool placed = world.objects.add("scenery/building/gstand.ai", 55.5f, 29.5f, 6);
    check("grandstand placed", placed);
    world.rebuildIndex();
    grandstand = grandstandObject();
    if (PlacedObjects::Object* stand = object(grandstand)) {
        const std::vector<std::pair<int32_t, int32_t>> doors = guests.doors(*stand);
        check("grandstand has door", !doors.empty());
        for (const auto& [x, y] : doors) {
            world.map.setPath(x, y, "path");
            for (int i = 0; i <= 3; ++i)
                world.map.setPath(x, y + i, "path");
        }
        // Puts up to four guests at the first door, ready to be drawn to the show. admit() may add
        // nobody, so the list size is compared before the last guest is touched.
        if (!doors.empty())
            for (int i = 0; i < 4; ++i) {
                const size_t before = guests.guests.size();
                guests.admit(0);
                if (guests.guests.size() == before)
                    continue;
                Guests::Guest& g = guests.guests.back();
                g.x = float(doors.front().first) + 0.5f;
                g.y = float(doors.front().second) + 0.5f;
                g.state = 1;
                // With no needs and no wish to leave, nothing should draw these guests away from
                // the stand.
                g.hunger = g.thirst = g.bathroom = g.tired = 0;
                g.leaving = false;
            }
    }
    world.rebuildIndex();
    // Drops the messages waiting so far, because showStartMessagesRight() later demands exactly
    // the three that belong to this show.
    shows.takeMessages();

    const bool started = shows.start(showTank, reason);
    write("Start reason: " + reason);
    write(shows.describe());
    std::vector<Shows::Message> messages = shows.takeMessages();
    for (const auto& [edge, piece] : world.fences.pieces)
        if (piece.isGate) {
            std::ostringstream g;
            g << "Gate " << edge.x << "," << edge.y << " tank=" << piece.tank << " tank2=" << piece.otherTank;
            write(g.str());
        }
    check("show starts", started);

    Shows::TankShow* s = shows.tank(showTank);
    const int completedBefore = s ? s->completed : 0;
    // NAN equals nothing, itself included, so the paused check fails if there was no show to read
    // a clock from.
    const float clockBefore = s ? s->clock : NAN;
    shows.update(0.0f);
    s = shows.tank(showTank);
    check("zero time leaves show paused", s && s->clock == clockBefore);

    const bool frames = std::getenv("KX_SHOW_FRAMES") != nullptr;
    bool performingSeen = false, seatedSeen = false, saved = false, reloaded = false;
    int reactionQuarters = 0;
    std::set<int> thoughts;
    std::string specialistLine;
    // At most 170 rounds of four quarter seconds, that is 170 zoo seconds, for the show to begin,
    // play and end.
    for (int r = 0; r < 170; ++r) {
        for (int q = 0; q < 4; ++q) {
            advance(0.25);
            // The break counts a quarter second once, however many guests cheer in it.
            for (const Guests::Guest& g : guests.guests)
                if (cheersOverSeat(g, showTank)) {
                    ++reactionQuarters;
                    break;
                }
        }
        // Looked up again after the world has moved on, as the show may be gone.
        s = shows.tank(showTank);
        if (!s)
            break;
        // Collected in every round, so that messages sent before the reload are kept as well.
        for (Shows::Message& m : shows.takeMessages())
            messages.push_back(std::move(m));
        if (s->state == 2) {
            if (!performingSeen)
                shot("show_performing");
            performingSeen = true;
            // The specialist's line has to be taken during the performance, because the status is
            // expected to be a different one once the show is over.
            const Staff::Member* m = world.staff.member(specialist);
            if (m && m->showTank == showTank)
                specialistLine = world.staff.displayName(*m);
            if (frames)
                frame(r);
            for (const Guests::Guest& g : guests.guests)
                if (g.showTank == showTank && g.seat >= 0) {
                    seatedSeen = true;
                    thoughts.insert(g.lastThought);
                }
            // Saves in the first performing round, trying again in later rounds only if the save
            // failed, and loads the file straight back into the same world. The rest of the show
            // therefore runs on restored state.
            if (!saved) {
                const std::string path = outDir + "/active-show.kx1save";
                saved = SaveGame::save(path, world, books, screen, scenario);
                if (saved)
                    reloaded = SaveGame::load(path, &world, &books, &screen);
            }
            // The load may have replaced the shows, so the earlier pointer must not be used any
            // more.
            s = shows.tank(showTank);
            if (!s)
                break;
        }
        // Both conditions are needed: the count shows that this show was completed, and state 0
        // that it has also wound down.
        if (s->completed > completedBefore && s->state == 0)
            break;
    }
    s = shows.tank(showTank);
    check("show reaches performing phase", performingSeen);
    const std::string name = tankName();
    for (const Shows::Message& m : messages) {
        std::ostringstream b;
        b << "  bar: kind " << m.kind << " \"" << m.text << "\"";
        write(b.str());
    }
    check("show messages are the original's 11490, 11491, 11492 with their kinds",
          showStartMessagesRight(messages, name));
    check("spectators sit in grandstand", seatedSeen);
    std::string seen = "  seated guests' thoughts:";
    for (int t : thoughts)
        seen += " " + std::to_string(t);
    write(seen);
    check("the audience thinks of a good or great trick: 10612 or 10613 (0x43a698)",
          thoughts.count(10612) || thoughts.count(10613));
    trickSet(reactionQuarters);
    check("save during performance", saved && reloaded);
    // Exactly one more than before, so a reload that counted the show twice or lost it would fail.
    check("show completes after reload", s && s->completed == completedBefore + 1 && s->state == 0);
    check("all six visible tricks completed", allSixTricksCompleted(s));
    const Animals::Member* a = world.animals.member(orcaA);
    const Animals::Member* b = world.animals.member(orcaB);
    check("orcas return home unboxed",
          a && b && a->exhibit == homeTank && b->exhibit == homeTank && !a->crated && !b->crated);
    const Staff::Member* sp = world.staff.member(specialist);
    check("specialist released", sp && sp->showTank < 0);

    // The wanted line is built by displayName() from a copy with the show status and the species'
    // name, so the check does not depend on the game's wording. The real specialist is not
    // changed.
    Staff::Member copy = sp ? *sp : Staff::Member{};
    copy.statusText = 10326;
    const int orca = world.animals.typeIndex("animals/orca.ai");
    copy.placeName = orca >= 0 ? world.animals.types[size_t(orca)].speciesName : std::string();
    const std::string expected = world.staff.displayName(copy);
    write("  specialist in the show: \"" + specialistLine + "\" (want \"" + expected + "\")");
    check("the specialist's line in a show is 10326 with the species' name (KXKeeper::statusText 0x471399, job "
          "0x13)",
          !copy.placeName.empty() && expected.find(copy.placeName) != std::string::npos && specialistLine == expected &&
              sp && sp->statusText != 10326);
    write(shows.describe());
    // Kept by value, because money() judges the show as it stood here and the live one moves on.
    // The flag below tells a missing show from one with default values.
    firstShowState = s ? *s : Shows::TankShow{};
    firstShowStateFound = s != nullptr;
}

// Called once for each performing round when KX_SHOW_FRAMES is set. The round number is padded to
// three digits, as in show_frame_007, so the pictures sort in order.
void Suite::frame(int pass) {
    screen.setPanel(30, false);
    if (const Animals::Member* a = world.animals.member(orcaA))
        world.centerOn(a->x, a->y);
    char name[32];
    std::snprintf(name, sizeof name, "show_frame_%03d", pass);
    shot(name);
    for (const Animals::Member& m : world.animals.members) {
        std::ostringstream l;
        l << "     " << name << " animal " << m.id << " anim " << m.animation << " trick " << int(m.performing)
          << " exhibit " << m.exhibit << " at " << m.x << "," << m.y << " swimZ " << m.height;
        write(l.str());
    }
}

// The good-trick reaction set played line by line on a scratch guest, and whether it was seen in the show.
void Suite::trickSet(int reactionQuarters) {
    Guests& guests = world.guests;
    if (guests.guests.empty()) {
        check("#282: a guest for the trick set", false);
        return;
    }
    // A copy of a real guest, so playing the set through changes nobody in the zoo. The list must
    // not be empty, hence the test above.
    Guests::Guest g = guests.guests.front();
    g.id = -279282;
    g.animation = "gssit";
    guests.startStandSet(g, "bGoodTrick");
    // The length of one plain play of the first line; the second and third lines are measured
    // against it.
    const float t1 = g.animLength;
    std::ostringstream buf;
    // Notes the animation, the base set under it and its length for the report; at the end the
    // number of lines left replaces the length.
    auto step = [&](bool last) {
        buf << g.animation << "/" << Guests::standSetName(g);
        if (last)
            buf << " lines " << Guests::standSetRemaining(g);
        else
            buf << " " << g.animLength;
    };
    step(false);
    const bool l1 = g.animation == "gsclap" && Guests::standSetName(g).empty() && t1 > 0;
    guests.standSetNext(g);
    buf << ", ";
    step(false);
    // The second line runs for a set time rather than one play: at least 4 seconds, with a little
    // room for rounding, and less than 4 plus one play. If a play lasts 1.5, then 4.0 to just
    // under 5.5 passes.
    const bool l2 = l1 && g.animation == "gsclap" && Guests::standSetName(g).empty() && g.animLength >= 3.999f &&
                    g.animLength < t1 + 4;
    guests.standSetNext(g);
    buf << ", ";
    step(false);
    // The third line claps exactly once, so its length is t1 again, and now has gssit as the base
    // beneath it.
    const bool l3 =
        l2 && g.animation == "gsclap" && Guests::standSetName(g) == "gssit" && std::fabs(g.animLength - t1) <= 0.001f;
    const bool more = guests.standSetNext(g);
    buf << ", ";
    step(true);
    // No line may be left, and the guest sits without a layer. Each flag includes the one before,
    // so a fault in an early line carries through to this result.
    const bool end =
        l3 && !more && g.animation == "gssit" && Guests::standSetName(g).empty() && Guests::standSetRemaining(g) == 0;
    write("  bGoodTrick: " + buf.str() + "; layered in the show " + std::to_string(reactionQuarters) +
          " quarter seconds");
    check("#282: a trick's set runs line by line - fPlay, fPlayTime, then fPlayWithBase plays gsclap once over gssit, "
          "then held seated (0x43a698, 0x5a90eb); seen over gssit in the show",
          end && reactionQuarters > 0);
}

// Stage 4: the show's money and the audience leaving.
void Suite::money() {
    Shows& shows = world.shows;
    // Must come first: it empties the pending income, and the amount is compared here and booked
    // further down.
    const double taken = takePendingShowIncome(shows);
    const Shows::TankShow* s = firstShowStateFound ? &firstShowState : nullptr;
    // Four visitors at the 5.50 set in showWindow() make 22, both in the show's own count and in
    // the income waiting to be booked.
    check("show admissions charged once",
          s && s->visitors == 4 && std::fabs(s->income - 22) <= 0.01 && std::fabs(taken - 22) <= 0.01);
    check("income drain cannot charge twice", takePendingShowIncome(shows) == 0.0);
    if (const Shows::TankShow* live = shows.tank(showTank)) {
        const double upkeep = live->upkeepThisMonth;
        // Before the month turns, the stand's upkeep has been charged once, so this month's figure
        // and the total are equal.
        const bool now = live->visitorsThisMonth == 4 && std::fabs(live->incomeThisMonth - 22) <= 0.01 && upkeep > 0 &&
                         std::fabs(live->upkeepTotal - upkeep) <= 0.01;
        shows.newMonth();
        live = shows.tank(showTank);
        // The month's end moves visitors and income to last month and clears them, while upkeep is
        // charged anew. With an upkeep of 10, last month and this month each hold 10 and the total
        // is 20. The lifetime visitor count stays at 4.
        const bool rolled =
            live && live->visitorsLastMonth == 4 && live->visitorsThisMonth == 0 &&
            std::fabs(live->incomeLastMonth - 22) <= 0.01 && live->incomeThisMonth == 0 &&
            std::fabs(live->upkeepLastMonth - upkeep) <= 0.01 && std::fabs(live->upkeepThisMonth - upkeep) <= 0.01 &&
            std::fabs(live->upkeepTotal - 2 * upkeep) <= 0.01 && live->visitors == 4 && shows.monthsOpen(*live) >= 1;
        // Writes the shows to text and reads them back, then looks the show up again to see that
        // last month's figures survived.
        const std::string text = shows.write(true);
        bool restored = shows.read(text);
        live = shows.tank(showTank);
        restored = restored && live && live->visitorsLastMonth == 4 && std::fabs(live->incomeLastMonth - 22) <= 0.01 &&
                   std::fabs(live->upkeepTotal - 2 * upkeep) <= 0.01;
        std::ostringstream l;
        l << "Show finances: upkeep " << upkeep << " now " << int(now) << " rolled " << int(rolled) << " restored "
          << int(restored);
        write(l.str());
        check("show finances: this month, last month and the stand's upkeep roll at the month's end",
              now && rolled && restored);
    }
    // The pending income was taken out above, so it is entered in the books here; otherwise the
    // money would be lost to the zoo.
    books.earn(4, taken);
    // Ten zoo seconds for the audience to finish reacting and give up its seats.
    advance(10);
    check("spectators leave after reaction", watchingGuests() == 0);
    if (const PlacedObjects::Object* stand = object(grandstand))
        check("seats freed", stand->seatedNow == 0);
    shot("show_returned");
}

// The stages share one world and build on what the earlier ones left, so their order is fixed.
// Animals, staff, shows and guests are cleared first, and the guard covers every stage. Returns 0
// only when no check failed and the report was written.
int Suite::run() {
    world.shows.clear();
    world.animals.clear();
    world.staff.clear();
    world.guests.guests.clear();
    GuestStayGuard stay(world.guests);
    if (!fixture()) {
        report.close();
        return 1;
    }
    showWindow();
    firstShow();
    money();
    scriptAndObjects();
    giveUp();
    treats();
    records();
    otherSpecies();
    drainAndWreck();
    const std::string end =
        std::to_string(report.checks()) + " checks, " + std::to_string(report.failures()) + " failures";
    report.line(end);
    SDL_Log("[ShowChecks] %s", end.c_str());
    // A report that cannot be written makes the run fail even if every check passed.
    if (!report.close()) {
        SDL_Log("[ShowChecks] the report could not be written");
        return 1;
    }
    return report.failures() == 0 ? 0 : 1;
}

// Remembers each guest type's leaveChanceDone in list order and sets it to 0 for as long as the
// guard lives.
GuestStayGuard::GuestStayGuard(Guests& g) : guests(g) {
    for (Guests::Type& t : guests.types) {
        saved.push_back(t.leaveChanceDone);
        t.leaveChanceDone = 0;
    }
}

GuestStayGuard::~GuestStayGuard() {
    // Values go back by position. Both sizes are tested because the list of types could have
    // changed length during the run.
    for (size_t i = 0; i < saved.size() && i < guests.types.size(); ++i)
        guests.types[i].leaveChanceDone = saved[i];
}

} // namespace marine

// The suite is a temporary that ends with the return statement, so it is gone before the paused
// guard is released. The answer is run()'s: 0 for success and 1 for failure.
int runMarineShowChecks(World& world, UiGameScreen& screen, ZooSim& books, const std::string& outDir,
                        const std::string& scenario, const std::function<void(const char*)>& picture) {
    PausedFlagGuard paused(world);
    return marine::Suite(world, screen, books, outDir, scenario, picture).run();
}

} // namespace kx1
