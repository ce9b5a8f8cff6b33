// Three small modes that put something into the running zoo, let it run and leave pictures and log lines: the
// ambient flyers by day and under the day-night lighting, the scenery audit of benches, play buildings, stands
// and restrooms along the paths, and the maul save (a crowd, no staff, a loose black bear by the busiest spot,
// saved to a file). Each fails the run when a picture or the file it was told to write is missing.

#include "checks/PanelShots.h"
#include "foundation/Extras.h"
#include "foundation/Paths.h"
#include "save/SaveGame.h"
#include "zoo/ZooSim.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>

namespace kx1 {

namespace {

// `n` steps of 0.1 s with no keys held.
void steps(World& w, int n) {
    // SDL's key state holds one byte for each scancode, and zero means released. Ten steps make a
    // second of zoo time, so 300 are 30 seconds.
    const std::vector<Uint8> released(SDL_NUM_SCANCODES, 0);
    for (int i = 0; i < n; ++i)
        w.update(released.data(), 0.1f, 0.1f);
}

} // namespace

// Launches up to six flyers, lets them fly for 20 seconds and photographs at most four, each once
// plainly and once lit. Returns 1 when none was left to photograph or a verdict failed during this
// mode.
int PanelShots::flyerShots() {
    currentMode = "KX_FLYER_SHOTS";
    // Verdicts are counted for the whole run, so the mode compares with the count at its start and
    // is not blamed for earlier failures.
    const int failuresBefore = verdictFailures();
    World& w = *world;
    w.ambient.clear();
    for (int i = 0; i < 6; ++i)
        w.ambient.spawn(w.map, -1);
    // The shell's callbacks may be unset, and calling an empty one would throw, so each is tested
    // first.
    if (shell.setPaused)
        shell.setPaused(false);
    const std::vector<Uint8> released(SDL_NUM_SCANCODES, 0);
    // 40 steps of half a second, 20 seconds in the air.
    for (int i = 0; i < 40; ++i)
        w.update(released.data(), 0.5f, 0.5f);
    if (shell.setPaused)
        shell.setPaused(true);
    const size_t n = std::min<size_t>(4, w.ambient.flyers.size());
    if (n == 0)
        SDL_Log("[Flyers] no flyer was launched: nothing to photograph");
    // The list's size is tested again on every turn, and the flyer is copied, so neither depends
    // on the list staying the same while pictures are taken.
    for (size_t i = 0; i < n && i < w.ambient.flyers.size(); ++i) {
        const Ambient::Flyer f = w.ambient.flyers[i];
        w.centerOn(f.x, f.y);
        SDL_Log("[Flyers] %d kind %d at %.1f,%.1f", static_cast<int>(i), f.type, f.x, f.y);
        const std::string name = "flyer-" + std::to_string(i);
        shot(name.c_str());
        {
            // The guards cover the lit picture alone, so that the next flyer's first picture is
            // not taken with this lighting.
            ValueGuard<bool> lit(ExtraFlags::daynight, true);
            ValueGuard<double> hour(w.lightingHour(), 15.0);
            shot((name + "-lit").c_str());
        }
    }
    closeTimings();
    return n == 0 || verdictFailures() > failuresBefore ? 1 : 0;
}

// Collects path tiles outward from the entrance, places the items along them, fills the zoo with
// guests in need and photographs each item after every round. Returns 1 when nothing could be
// placed or a verdict failed.
int PanelShots::auditWorld() {
    currentMode = "KX_AUDIT_WORLD";
    const int failuresBefore = verdictFailures();
    World& w = *world;
    if (shell.setPaused)
        shell.setPaused(false);
    steps(w, 5);

    std::vector<TilePoint> paths;
    // A negative entrance means there is none. The path list then stays empty, and the placing
    // below has to cope with that.
    if (w.guests.entranceX >= 0) {
        // A breadth-first walk, so `paths` runs from the tiles nearest the entrance to the
        // farthest. A tile is marked when it is queued, not when it is taken out, so it cannot
        // enter the queue twice.
        std::set<std::pair<int, int>> entered{{w.guests.entranceX, w.guests.entranceY}};
        std::deque<TilePoint> queue{{w.guests.entranceX, w.guests.entranceY}};
        // Stops at 400 tiles, which bounds the walk in a zoo with many paths.
        while (!queue.empty() && paths.size() < 400) {
            const TilePoint t = queue.front();
            queue.pop_front();
            paths.push_back(t);
            for (const TilePoint n :
                 {TilePoint{t.x + 1, t.y}, TilePoint{t.x - 1, t.y}, TilePoint{t.x, t.y + 1}, TilePoint{t.x, t.y - 1}})
                if (w.map.pathAt(n.x, n.y) >= 0 && entered.insert({n.x, n.y}).second)
                    queue.push_back(n);
        }
    }
    static const char* const land[] = {
        "scenery/other/bench.ai",       "scenery/other/picnic.ai",      "scenery/other/sbench.ai",
        "scenery/building/swing.ai",    "scenery/building/dslide.ai",   "scenery/building/bounce.ai",
        "scenery/building/aqbounce.ai", "scenery/building/bgrstnd.ai",  "scenery/building/drkstnd.ai",
        "scenery/building/bathroom.ai", "scenery/building/dinoputt.ai", "scenery/other/picnic2.ai",
        "scenery/other/aqbench.ai"};
    audited.clear();
    for (size_t k = 0; k < std::size(land); ++k) {
        // Starts each item four tiles after the last: 6, 10, 14 and so on up to 54. On a path of
        // 20 tiles the items from the fifth on start at the last tile, 19. The test for an empty
        // list comes first, since size() - 1 would wrap.
        const size_t first = paths.empty() ? 0 : std::min(4 * k + 6, paths.size() - 1);
        placeForAudit(land[k], false, first, paths);
    }
    // These three pass true where the list above passes false, and start from the first path tile.
    for (const char* file :
         {"scenery/building/boatshak.ai", "scenery/building/chroom.ai", "scenery/building/dolshack.ai"})
        placeForAudit(file, true, 0, paths);

    if (audited.empty())
        SDL_Log("[Audit] no item could be placed: nothing to watch");
    for (int i = 0; i < 70; ++i)
        w.guests.admit(0);
    // The divisors 3, 4, 5 and 7 spread the needs in changing mixtures. Guest 0 is only tired,
    // guest 9 is tired and hungry, and guest 17 is hungry, thirsty and needs a restroom.
    for (size_t g = 0; g < w.guests.guests.size(); ++g) {
        Guests::Guest& guest = w.guests.guests[g];
        guest.tired = g % 3 == 0 ? 85 : 20;
        guest.hunger = g % 4 == 1 ? 85 : 10;
        guest.thirst = g % 5 == 2 ? 85 : 10;
        guest.bathroom = g % 7 == 3 ? 90 : 0;
    }
    for (int r = 0; r < 6; ++r) {
        // 40 seconds of zoo time a round, four minutes over the six.
        steps(w, 400);
        for (const AuditEntry& item : audited) {
            std::string stem = item.file.substr(item.file.find_last_of('/') + 1);
            // Drops the three characters of ".ai", so scenery/other/bench.ai gives the stem bench.
            stem = stem.size() > 3 ? stem.substr(0, stem.size() - 3) : stem;
            w.centerOn(item.x, item.y);
            shot(("audit-" + fileSafeName(stem) + "-" + std::to_string(r)).c_str());
        }
        // A guest has one state, so it is counted under one word at most, and the three need not
        // add up to the number of guests. The underscore is there because `using` is a C++
        // keyword.
        int using_ = 0, water = 0, walking = 0;
        for (const Guests::Guest& g : w.guests.guests) {
            using_ += g.state == 5 ? 1 : 0;
            water += g.state == 7 ? 1 : 0;
            walking += g.state == 1 ? 1 : 0;
        }
        SDL_Log("[Audit] round %d: %zu guests, %d using, %d on water, %d walking", r, w.guests.guests.size(), using_,
                water, walking);
    }
    if (shell.setPaused)
        shell.setPaused(true);
    closeTimings();
    return audited.empty() || verdictFailures() > failuresBefore ? 1 : 0;
}

// Order matters here: the crowd spreads out first, the staff leave, the spot is chosen from where
// the guests then stand, and the bear has a moment in the zoo before the save.
int PanelShots::maulSave() {
    currentMode = "KX_MAUL_SAVE";
    const int failuresBefore = verdictFailures();
    World& w = *world;
    // An unset variable leaves the path empty, which skips the save and makes the mode return 1.
    const std::string path = Paths::userPathFromEnv("KX_MAUL_SAVE").value_or("");
    if (shell.setPaused)
        shell.setPaused(false);
    steps(w, 5);
    for (int i = 0; i < 60; ++i)
        w.guests.admit(0);
    SDL_Log("[Maul] %d guests let in", guestsInZoo());
    steps(w, 300);
    SDL_Log("[Maul] %d guests after 30 s", guestsInZoo());

    // The ids are collected first, because firing may change the member list and must not happen
    // while that list is being walked.
    std::vector<int> ids;
    for (const Staff::Member& s : w.staff.members)
        ids.push_back(s.id);
    for (int id : ids)
        w.staff.fire(id);

    // Tries the tiles two steps away from each guest and keeps the one with the most guests near
    // it. On a tie the first one found stays. If no tile qualifies, bx remains -1 and no bear is
    // placed.
    int bx = -1, by = -1, best = 0;
    for (const Guests::Guest& g : w.guests.guests) {
        // Guests at -999 or below are left out here and in the count below, as they have no place
        // on the map.
        if (g.x <= -999)
            continue;
        const int gx = static_cast<int>(std::floor(g.x)), gy = static_cast<int>(std::floor(g.y));
        for (const auto& [dx, dy] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}}) {
            const int cx = gx + dx, cy = gy + dy;
            // The tile must be off the paths, inside the zoo and in no exhibit, so that the bear
            // is loose.
            if (w.map.pathAt(cx, cy) >= 0 || !w.fences.insideZoo(cx, cy) || w.fences.exhibitAt(cx, cy) >= 0)
                continue;
            int score = 0;
            // Counts guests less than four tiles from the tile's centre. A guest at 10.3, 7.8
            // stands on tile 10, 7. For tile 12, 7 the centre is 12.5, 7.5, about 2.2 away, so the
            // guest that suggested the tile is counted as well.
            for (const Guests::Guest& o : w.guests.guests)
                if (o.x > -999 && std::hypot(o.x - (cx + 0.5f), o.y - (cy + 0.5f)) < 4.0f)
                    ++score;
            if (score >= 1 && score > best) {
                best = score;
                bx = cx;
                by = cy;
            }
        }
    }
    int bear = -1;
    const int bearType = w.animals.typeIndex("animals/blackbr.ai");
    // The half tile puts the bear in the middle of the chosen tile.
    if (bx >= 0 && bearType >= 0)
        bear = w.animals.adopt(bearType, false, bx + 0.5f, by + 0.5f, &w.map, &w.fenceAnswers, true, -1);
    steps(w, 3);
    // The bear is looked up again by id after the steps, and the view moves only if it is still
    // there.
    if (const Animals::Member* b = bear >= 0 ? w.animals.member(bear) : nullptr)
        w.centerOn(b->x, b->y);
    const int inZoo = guestsInZoo();
    bool saved = false;
    ZooSim* sim = shell.zooSim ? shell.zooSim() : nullptr;
    // All three are needed for a save. If one is missing, `saved` stays false and the mode returns
    // 1, though the log line and the picture still follow.
    if (hud() && sim && !path.empty()) {
        saved = SaveGame::save(path, w, *sim, *hud(), shell.currentMap ? shell.currentMap() : std::string());
        if (!saved)
            SDL_Log("[Maul] save failed: %s", SaveGame::lastError().c_str());
    }
    SDL_Log("[Maul] bear %d at %d,%d with %d guests near, %d guests in the zoo, %zu staff let go; saved %s: %d", bear,
            bx, by, best, inZoo, ids.size(), path.c_str(), saved ? 1 : 0);
    shot("maul_save");
    if (shell.setPaused)
        shell.setPaused(true);
    closeTimings();
    std::error_code ec;
    // Success needs the save's own answer, a regular file on disk and no new failed verdict. The
    // error_code form makes a missing file count as false instead of throwing.
    return saved && std::filesystem::is_regular_file(path, ec) && verdictFailures() == failuresBefore ? 0 : 1;
}

} // namespace kx1
