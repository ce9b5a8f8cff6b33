// The soak: a long unattended run of the loaded zoo, drawn once a game month, that writes a status line per
// month, detail lines for units that look stuck and findings to "soak.txt". Its exit code says whether any
// finding was written.

#include "checks/CheckFormat.h"
#include "checks/PanelShots.h"
#include "checks/ShowFixtures.h"
#include "foundation/Extras.h"
#include "gamescreen/UiGameScreen.h"
#include "zoo/Research.h"
#include "zoo/ZooRating.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

namespace {

using Positions = std::map<int, std::pair<float, float>>;

// A float rounded to a whole number for the detail lines.
long long whole(double v) {
    // llround has no defined answer for infinity or NaN, so those print as 0.
    return std::isfinite(v) ? std::llround(v) : 0;
}

// The month index of the newest ledger record: year x 12 + month.
int monthIndex(const ZooSim& sim) {
    // Year 2, month 3 gives 27, which the soak splits again by 12 and prints as m04, since months
    // count from 0. An empty ledger gives 0.
    return sim.months.empty() ? 0 : sim.months.back().year * 12 + sim.months.back().month;
}

// Compares exact positions of two monthly samples, so a unit that walked and came back to the very
// same spot also counts as still. One with no earlier sample does not, which leaves the first
// month without any.
bool stillSince(const Positions& last, int id, float x, float y) {
    const auto it = last.find(id);
    return it != last.end() && it->second.first == x && it->second.second == y;
}

} // namespace

int PanelShots::soakMode() {
    currentMode = "KX_SOAK";
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    if (!sim) {
        SDL_Log("[PanelShots] the soak needs the program's books");
        return 1;
    }
    CheckReport& out = modeReport;
    if (!out.open(std::filesystem::path(outDir) / "soak.txt"))
        return 1;

    const char* yearsText = std::getenv("KX_SOAK");
    // Whole years; text and values below 1 count as one.
    long yearsRead = yearsText ? std::atol(yearsText) : 1;
    // The upper limit keeps years x 12 well within an int: 100000 years are 1200000 months.
    const int years = static_cast<int>(std::clamp(yearsRead, 1L, 100000L));
    float dt = 1.0f / 30.0f;
    if (const char* d = std::getenv("KX_SOAK_DT")) {
        // A step of zero or less would not move the game clock forward, and the month loop would
        // never reach its end.
        const float v = static_cast<float>(std::atof(d));
        if (std::isfinite(v) && v > 0)
            dt = v;
    }
    // Only the presence of these two variables counts, so even the value "0" switches them on.
    const bool night = std::getenv("KX_SOAK_NIGHT") != nullptr;
    const bool land = std::getenv("KX_SOAK_LAND") != nullptr;
    ExtraFlags::daynight = night;

    World& w = *world;
    // Held on through the whole setup and switched off just before the run.
    w.fences.allInside = true;
    for (Research::Branch& b : Research::instance().branches)
        for (Research::Category& c : b.categories)
            for (ResearchProgram& p : c.programs)
                if (p.effect == 6)
                    p.done = true;
    sim->setCash(1000000);
    w.paused = false;
    // A keyboard with no key down, used for every world update of the soak.
    const std::vector<Uint8> released(SDL_NUM_SCANCODES, 0);
    for (int i = 0; i < 3; ++i)
        w.update(released.data(), 1.0f / 60.0f, -1.0f);

    out.line(dolphinShowFixture(w, resources));

    if (land) {
        WorldMap& m = w.map;
        int sx = -1, sy = -1;
        // The limits keep the searched square on the map: x is at most width - 18, so x + 16 is at
        // most width - 2, and x - 2 is at least 1.
        for (int y = 3; sx < 0 && y < m.height - 17; ++y)
            for (int x = 3; x < m.width - 17; ++x) {
                // Keeps the exhibit off the block from 18,18 to 66,52. As x and y start at 3, a
                // site passes only with x of at least 67 or y of at least 53: 66,52 is refused,
                // 67,3 goes on.
                if (x + 16 > 18 && x - 1 < 66 && y + 16 > 18 && y - 1 < 52)
                    continue;
                // All 19 by 19 tiles from x - 2 to x + 16 must lie inside the zoo. The pen takes
                // 14 by 14 of them, and the rest is margin, where the keeper will stand.
                bool inside = true;
                for (int ty = y - 2; inside && ty <= y + 16; ++ty)
                    for (int tx = x - 2; inside && tx <= x + 16; ++tx)
                        inside = w.fences.insideZoo(tx, ty);
                if (inside) {
                    sx = x;
                    sy = y;
                    break;
                }
            }
        out.line("land exhibit site " + std::to_string(sx) + "," + std::to_string(sy));
        if (sx < 0) {
            // Nothing is built on a map without room: no fence, no loose zebras.
            out.fail("no site for the land exhibit on this map");
        } else {
            const int x = sx, y = sy;
            // Clears the pen and a ring one tile wide around it before the fence goes up.
            for (int ty = y - 1; ty <= y + 14; ++ty)
                for (int tx = x - 1; tx <= x + 14; ++tx)
                    m.setPath(tx, ty, "");
            const int fence = w.fences.typeIndex("chainlnk");
            // Four sides of 14 pieces, 56 in all. The far sides stand at + 14, the edge just past
            // the last inner tile at + 13, so the ring closes.
            for (int i = 0; i <= 13; ++i) {
                w.fences.place({1, x + i, y}, fence, 3000, m);
                w.fences.place({1, x + i, y + 14}, fence, 3001, m);
                w.fences.place({0, x, y + i}, fence, 3002, m);
                w.fences.place({0, x + 14, y + i}, fence, 3003, m);
            }
            std::vector<int> fresh;
            // Comes after the last fence piece, since the exhibit exists only once the ring is
            // closed; each new id is then finished and named.
            w.fences.updateExhibits(fresh, m, 1, 0, 1, false);
            for (int id : fresh)
                w.fences.finishExhibit(id, "Soak savannah", m);
            for (int ty = y; ty <= y + 13; ++ty)
                for (int tx = x; tx <= x + 13; ++tx)
                    m.setPath(tx, ty, "");
            const int zebra = w.animals.typeIndex("animals/zebra.ai");
            // The four stand in one row at x + 3.5, 5.5, 7.5 and 9.5, well inside the fence.
            for (int i = 0; i < 4; ++i)
                w.animals.adopt(zebra, i % 2 == 1, x + 3.5f + 2 * i, y + 7.5f, &m, &w.fenceAnswers, true, -1);
            const int keeperType = w.staff.typeIndex("staff/keeper.ai");
            // The keeper starts outside the fence, 1.5 tiles before its near side. An unknown
            // keeper type leaves -1, and then nobody is assigned.
            const int keeper = keeperType >= 0 ? w.staff.hire(keeperType, x - 1.5f, y + 7.5f, m, w.fences, 0) : -1;
            const int exhibit = w.fences.exhibitAt(x, y);
            if (keeper >= 0 && exhibit >= 0)
                w.staff.assign(keeper, exhibit, w.fences);
            out.line("land exhibit " + std::to_string(exhibit) + ", keeper " + std::to_string(keeper));
        }
    }
    w.fences.allInside = false;
    // Needed after the building above, so that the run starts with an index that knows the new
    // pieces.
    w.rebuildIndex();

    std::ostringstream setup;
    setup << "setup: " << w.animals.members.size() << " animals, " << w.staff.members.size() << " staff, "
          << w.objects.objects.size() << " objects, day/night " << (night ? "on" : "off") << ", step " << dt << " s";
    out.line(setup.str());

    const int startIndex = monthIndex(*sim);
    // One less than the start, so the very first step counts as a new month and gives the
    // positions that the next month is compared with.
    int previous = startIndex - 1;
    const uint64_t started = SDL_GetPerformanceCounter();
    const int endIndex = startIndex + years * 12;
    long long steps = 0;
    double firstMb = 0, lastMb = 0;
    Positions staffLast, animalsLast;
    std::map<int, int> firstSeen;

    // Ends only through the ledger, so the books must keep adding months. From index 27, two years
    // end at 51, and that month is still reported before the loop stops.
    while (monthIndex(*sim) < endIndex) {
        // World and fences take the day from the books before they are updated, so all three work
        // on the same day.
        w.gameDay = w.gameDayClock = w.fences.gameDay = sim->dayClock();
        w.update(released.data(), dt, dt);
        sim->update(dt);
        if (shell.worldInputs)
            shell.worldInputs(renderer, resources, {});
        followWorld();
        ++steps;
        // Nobody is there to answer, so an open dialog gets one Enter per step.
        if (UiGameScreen* h = hud(); h && h->dialogOpen())
            pressEnter();
        // At the default step of 1/30 s this is every 10 seconds of game time.
        if (steps % 300 == 0)
            zooRating().ratingDue = true;
        const int index = monthIndex(*sim);
        // Everything below runs once per new month.
        if (index == previous)
            continue;
        previous = index;

        w.centerOn(30, 30);
        setGameViewport();
        w.draw(renderer);
        presentFrame();

        const double mb = memoryMb();
        // The first reading, taken after the first drawing, is the base for the growth test at the
        // end.
        if (firstMb == 0)
            firstMb = mb;
        lastMb = mb;

        Positions staffNow, animalsNow;
        int stillStaff = 0;
        for (const Staff::Member& s : w.staff.members) {
            staffNow[s.id] = {s.x, s.y};
            // Tested against last month's positions; this month's are collected aside and take
            // over only after the detail lines, which need the old ones too.
            stillStaff += stillSince(staffLast, s.id, s.x, s.y) ? 1 : 0;
        }
        int stillAnimals = 0, loose = 0;
        float worstHunger = 0;
        for (const Animals::Member& a : w.animals.members) {
            animalsNow[a.id] = {a.x, a.y};
            stillAnimals += stillSince(animalsLast, a.id, a.x, a.y) ? 1 : 0;
            loose += a.escaped ? 1 : 0;
            worstHunger = std::max(worstHunger, a.hunger);
        }
        int longGuests = 0;
        for (const Guests::Guest& g : w.guests.guests) {
            // emplace keeps an entry that is already there, so the month of first sight stays. A
            // guest first seen at index 10 counts as long from index 14.
            firstSeen.emplace(g.id, index);
            longGuests += index - firstSeen[g.id] >= 4 ? 1 : 0;
        }
        const int year = index / 12, month = index % 12;
        // Real time since the end of the setup, not game time.
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) /
                               static_cast<double>(SDL_GetPerformanceFrequency());
        out.line(checkFormat("y%d m%02d  %.0f MB  cash %.0f  rating %.0f  guests %zu  animals %zu (worst hunger %.0f, "
                             "%d loose)  staff %zu  still: staff %d animals %d  guests over 4 months %d  [%.0f s]",
                             year, month + 1, mb, sim->cash, sim->rating, w.guests.guests.size(),
                             w.animals.members.size(), static_cast<double>(worstHunger), loose, w.staff.members.size(),
                             stillStaff, stillAnimals, longGuests, seconds));

        int animalLines = 0;
        for (const Animals::Member& a : w.animals.members) {
            const bool still = stillSince(animalsLast, a.id, a.x, a.y);
            // At most eight animals a month get a line, in list order, so a starving herd can't
            // flood the report. Hunger or poor health is enough without standing still.
            if (!(still || a.hunger >= 95 || a.health < 50) || animalLines >= 8)
                continue;
            ++animalLines;
            // A type number outside the list gives no type, and the line then shows "?" for the
            // species.
            const Animals::Type* t = a.type >= 0 && static_cast<size_t>(a.type) < w.animals.types.size()
                                         ? &w.animals.types[static_cast<size_t>(a.type)]
                                         : nullptr;
            std::ostringstream l;
            l << "    animal " << a.name << " (" << (t ? t->species : std::string("?")) << ") exhibit " << a.exhibit
              << " hunger " << whole(a.hunger) << " health " << whole(a.health) << " anim " << a.animation
              << (still ? " STILL" : "") << (a.crated ? " boxed" : "") << " at " << whole(a.x) << "," << whole(a.y);
            out.line(l.str());
        }
        for (const Staff::Member& s : w.staff.members) {
            if (!stillSince(staffLast, s.id, s.x, s.y))
                continue;
            const Staff::Type* t = w.staff.typeOf(s);
            std::ostringstream l;
            l << "    staff " << s.name << " (" << (t ? t->stem : std::string("?")) << ") job " << s.job << " anim "
              << s.anim << " STILL at " << whole(s.x) << "," << whole(s.y);
            out.line(l.str());
        }
        for (const Guests::Guest& g : w.guests.guests) {
            // The counting loop above has entered every guest, so this look-up adds nothing.
            if (index - firstSeen[g.id] < 4)
                continue;
            std::ostringstream l;
            l << "    guest " << g.id << " state " << g.state << " anim " << g.animation << " target " << g.building
              << " at " << whole(g.x) << "," << whole(g.y) << " first seen month " << firstSeen[g.id] - startIndex
              << " leaving " << (g.leaving ? 1 : 0) << " path " << g.routeIndex << "/" << g.route.size() << " to ";
            // back() may not be called on an empty route, so a guest without one gets -1,-1 as the
            // target.
            if (g.route.empty())
                l << "-1,-1";
            else
                l << whole(g.route.back().x) << "," << whole(g.route.back().y);
            l << " speed " << g.speed << " playFor " << g.animLength << " happiness " << whole(g.happiness)
              << " hunger " << whole(g.hunger) << " thirst " << whole(g.thirst) << " bathroom " << whole(g.bathroom)
              << " tired " << whole(g.tired);
            out.line(l.str());
        }
        staffLast = std::move(staffNow);
        animalsLast = std::move(animalsNow);

        const std::string when = " at y" + std::to_string(year) + " m" + std::to_string(month + 1);
        // The first two months are left out, and the test above zero keeps a zoo without staff
        // from matching 0 to 0. A single member who moved is enough to avoid the finding.
        if (index - startIndex >= 2 && stillStaff > 0 && stillStaff == static_cast<int>(w.staff.members.size()))
            out.fail("every staff member stood still for a month" + when);
        // One guest is enough, and the finding is written again each month it lasts; the same goes
        // for loose animals.
        if (longGuests >= 1)
            out.fail(std::to_string(longGuests) + " guests inside for over 4 months" + when);
        if (loose >= 1)
            out.fail(std::to_string(loose) + " animals loose" + when);
    }

    // Compares only the first and last readings, so a peak between them does not count. From 400
    // MB, the run may end at up to 700 MB.
    if (lastMb > firstMb * 1.5 + 100)
        out.fail("working set grew from " + std::to_string(static_cast<long long>(firstMb)) + " to " +
                 std::to_string(static_cast<long long>(lastMb)) + " MB");
    const int findings = out.failures();
    out.line("DONE " + std::to_string(years) + " game years, " + std::to_string(steps) + " steps, " +
             std::to_string(findings) + " findings");
    const bool closed = out.close();
    closeTimings();
    return findings > 0 || !closed ? 1 : 0;
}

} // namespace kx1
