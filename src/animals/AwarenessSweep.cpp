/*
 * Works as a small state machine driven by repeated tick calls. start resets the object, picks the
 * test exhibits, saves the map and the old results, and only then empties the zoo. Each later tick
 * either sets up a trial for the species at speciesIndex or measures the one in progress, and a
 * finished trial appends its CSV line and moves the index on. Measurements live in member fields
 * between ticks, so one object must serve the whole sweep. The zoo's hooks and pointers are tested
 * before use, and every message goes through say.
 */
#include "animals/AwarenessSweep.h"

#include "foundation/Paths.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kx1 {

namespace {

// Compared with Type::file character by character, so an entry must match its spelling, case and
// folder exactly or a review passes that species over.
constexpr const char* kReviewList[] = {"animals/tritops.ai", "animals/trex.ai",   "animals/testosau.uca",
                                       "animals/apato.ai",   "animals/plateo.ai", "animals/lambeo.ai",
                                       "animals/allo.ai",    "animals/mmaid.ai"};

bool inReviewList(const std::string& file) {
    return std::any_of(std::begin(kReviewList), std::end(kReviewList), [&](const char* f) { return file == f; });
}

// A number with one decimal, trailing zeros and a trailing point dropped.
std::string trimNumber(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    std::string s = text;
    // The test for a point protects whole-number zeros: "100.0" becomes "100" because stripping
    // stops at the point, which then goes too. Text such as "inf" has no point and stays as it is.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string fixed4(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", double(value));
    return text;
}

// Reads a whole file; false when it cannot be opened.
bool readWhole(const std::filesystem::path& path, std::string& out) {
    // Binary mode keeps line endings as they are on disk, so copies match byte for byte. An empty
    // file counts as read and gives an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

// Writes the bytes to a temporary file beside the target and renames it over the target.
bool writeReplacing(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows does not let an open
        // file be renamed or deleted. The failure path below closes it by hand for the same
        // reason.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing brings out a write error, such as a full disk, while the old target is still
        // untouched.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}

bool makeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories also returns false for a folder that already exists, so its result is
    // ignored and the error code and a direct check decide.
    return !ec && std::filesystem::is_directory(folder, ec);
}

// Underwater wins over dinosaur, so a type with both flags is listed as marine.
const char* categoryOf(const Animals::Type& t) {
    return t.cunderwater ? "marine" : t.dinosaur ? "dinosaur" : "zoo";
}

} // namespace

// The column order must match the line that tick builds at the end of a trial.
const char* const AwarenessSweep::kHeader = "species,category,overlap_after_recovery,wall_intrusion,min_clearance,"
                                            "min_wall,travel_1,travel_2,min_hunger_1,min_hunger_2,result\n";

std::filesystem::path AwarenessSweep::defaultFolder() {
    // Without a user folder the results go below the current working folder.
    std::string user = Paths::userFolder();
    return std::filesystem::path(user.empty() ? std::string(".") : user) / "awareness-sweep";
}

float AwarenessSweep::trialLength(const Animals::Type& type) {
    // h is a quarter of the longer footprint side, at least 0.22, and tick computes it the same
    // way. A side of 12 gives 3 and so 150 s; a side of 11 gives 2.75 and 75 s.
    float h = std::max(float(std::max(type.cfootprintx, type.cfootprinty)) * 0.25f, 0.22f);
    return h >= 3 ? 150.0f : 75.0f;
}

void AwarenessSweep::say(Zoo& zoo, const char* script, const std::string& text) const {
    std::string line = std::string("[") + script + "] " + text;
    if (zoo.say)
        zoo.say(line);
    else
        SDL_Log("%s", line.c_str());
}

bool AwarenessSweep::run(const std::string& script, Zoo& zoo, float dt) {
    if (script == "animal_awareness")
        start(zoo);
    else if (script == "awareness_review")
        review(zoo);
    else if (script == "awareness_sweep_tick")
        tick(zoo, dt);
    else if (script == "awareness_sweep_status")
        status(zoo);
    else if (script == "awareness_backup")
        backup(zoo);
    else if (script == "awareness_restore_show")
        restoreShow(zoo);
    else
        return false;
    return true;
}

void AwarenessSweep::start(Zoo& zoo, const char* script) {
    // Assigning a fresh object resets every counter and id at once; only the folder and the tick
    // switch are carried over. A start that fails further down therefore still ends a sweep that
    // was running.
    AwarenessSweep fresh;
    fresh.outputFolder = outputFolder;
    fresh.tickSwitchedOn = tickSwitchedOn;
    *this = fresh;
    if (!zoo.animals || !zoo.fences) {
        say(zoo, script, "Prepare land and non-show tank exhibits of at least 900 tiles each, then run again.");
        return;
    }
    for (int id : zoo.fences->exhibitIds()) {
        std::optional<FenceQueries::Exhibit> e = zoo.fences->exhibit(id);
        // An exhibit needs at least 900 tiles and a closed fence. When several qualify, the last
        // one in id order of the list is used, and show tanks are passed over for both roles.
        if (!e || !e->enclosed || zoo.fences->tilesOf(id).size() <= 899)
            continue;
        if (e->isTank && !e->isShowTank)
            tankExhibit = id;
        else if (!e->isTank)
            landExhibit = id;
    }
    if (landExhibit < 0 || tankExhibit < 0) {
        say(zoo, script, "Prepare land and non-show tank exhibits of at least 900 tiles each, then run again.");
        return;
    }
    // Nothing is wiped unless the zoo's design was kept first.
    if (!makeFolder(outputFolder) || !zoo.saveMapDesign ||
        !zoo.saveMapDesign(outputFolder / "before-sweep.kxmap", "maps/ff03/ff03.zoo")) {
        say(zoo, script, "Could not preserve the Test Zoo; sweep not started.");
        return;
    }
    // The earlier results are kept before the CSV starts anew; when they cannot be, the sweep does not start.
    std::string previous;
    if (readWhole(csvPath(), previous) &&
        !writeReplacing(outputFolder / "catalogue-awareness-previous.csv", previous)) {
        say(zoo, script, "Could not keep the previous awareness results; sweep not started.");
        return;
    }
    if (!writeReplacing(csvPath(), kHeader)) {
        say(zoo, script, "Could not write " + csvPath().string() + "; sweep not started.");
        return;
    }
    // Set only after both backups and the new header are on disk; until then tick returns at once
    // and the zoo's animals stay.
    sweepRunning = true;
    if (zoo.clearShows)
        zoo.clearShows();
    zoo.animals->clear();
    if (zoo.piles)
        zoo.piles->clear();
    tickSwitchedOn = true;
    say(zoo, script, "Catalogue awareness sweep started in this Test Zoo; backup and CSV: " + outputFolder.string());
}

void AwarenessSweep::review(Zoo& zoo) {
    start(zoo, "awareness_review");
    // Must follow start, which resets this flag to false. If start failed, the flag has no effect
    // because tick returns while sweepRunning is false.
    reviewOnly = true;
}

// Rewrites the whole file with the line added, so a failed write leaves the earlier results in
// place. If the file cannot be read, the text begins again with the header.
bool AwarenessSweep::appendCsv(const std::string& line) const {
    std::string text;
    if (!readWhole(csvPath(), text))
        text = kHeader;
    return writeReplacing(csvPath(), text + line + "\n");
}

// Gives the gap between the animal's body circle and the nearest tank wall, negative when the
// circle cuts into it. Outside a tank it returns 1000, so land species cannot fail the wall check.
float AwarenessSweep::wallDistance(const Zoo& zoo, const Animals::Member& m) const {
    int tile = zoo.fences->exhibitAt(int(std::floor(m.x)), int(std::floor(m.y)));
    std::optional<FenceQueries::Exhibit> e = tile >= 0 ? zoo.fences->exhibit(tile) : std::nullopt;
    if (!e || !e->isTank)
        return 1000;
    float radius = 0.25f;
    if (m.type >= 0 && size_t(m.type) < zoo.animals->types.size()) {
        const Animals::Type& t = zoo.animals->types[size_t(m.type)];
        // Half the footprint's diagonal in half-tile units, at least 0.25. A 2 by 2 footprint
        // gives 2.83 * 0.25 = 0.71, and with the 0.12 margin below the centre must stay about 0.83
        // from a wall.
        radius = std::max(std::hypot(float(t.cfootprintx), float(t.cfootprinty)) * 0.25f, 0.25f);
    }
    float best = 1000;
    for (const FenceEdge& edge : zoo.fences->wallsOf(tile)) {
        float ax = float(edge.x), ay = float(edge.y);
        // Side 1 runs along x and other sides along y, each one tile long, so the squared length
        // used as divisor below is 1 and never zero.
        float bx = edge.side == 1 ? ax + 1 : ax, by = edge.side == 1 ? ay : ay + 1;
        float dx = bx - ax, dy = by - ay;
        // Clamping keeps the nearest point on the wall piece itself; without it an animal past the
        // end would be measured against the endless line.
        float t = std::clamp(((m.x - ax) * dx + (m.y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        float d = std::hypot(m.x - (ax + t * dx), m.y - (ay + t * dy)) - (radius + 0.12f);
        best = std::min(best, d);
    }
    return best;
}

void AwarenessSweep::tick(Zoo& zoo, float dt) {
    const char* script = "awareness_sweep_tick";
    if (!sweepRunning || !zoo.animals || !zoo.fences)
        return;
    Animals& animals = *zoo.animals;
    const int count = int(animals.types.size());
    // Skips to the next listed species. During a trial the current species is already on the list,
    // so the loop stops at once.
    if (reviewOnly)
        while (speciesIndex < count && !inReviewList(animals.types[size_t(speciesIndex)].file))
            ++speciesIndex;
    if (speciesIndex >= count) {
        sweepRunning = false;
        say(zoo, script,
            "Catalogue sweep complete: " + std::to_string(passed) + " passed, " + std::to_string(reviewCount) +
                " need review. CSV: " + csvPath().string());
        return;
    }
    const Animals::Type& type = animals.types[size_t(speciesIndex)];
    const float h = std::max(float(std::max(type.cfootprintx, type.cfootprinty)) * 0.25f, 0.22f);
    const float M = trialLength(type);

    // The setup tick returns before measuring, so its dt is not counted in the trial time.
    if (!trialRunning) {
        animals.clear();
        if (zoo.piles)
            zoo.piles->clear();
        int area = type.cunderwater ? tankExhibit : landExhibit;
        bool tank = type.cunderwater;
        if (tank && animals.setTankPurity)
            animals.setTankPurity(area, 100);
        // The average of the tile centres is the starting spot for both animals; tiles (0,0) and
        // (1,0) give (1, 0.5).
        std::vector<std::pair<int, int>> tiles = zoo.fences->tilesOf(area);
        double sx = 0, sy = 0;
        for (const auto& [x, y] : tiles) {
            sx += x + 0.5;
            sy += y + 0.5;
        }
        float x = tiles.empty() ? 0.0f : float(sx / double(tiles.size()));
        float y = tiles.empty() ? 0.0f : float(sy / double(tiles.size()));
        float level = 0;
        // Marine animals start two units below the tank's depth value, but not below 0: a depth of
        // 5 gives height 3.
        if (tank && animals.tankDepth)
            level = std::max(float(animals.tankDepth(area) - 2), 0.0f);
        int ids[2];
        for (int i = 0; i < 2; ++i) {
            ids[i] = animals.adopt(speciesIndex, i == 1, x, y, zoo.map, zoo.fences, true, -1);
            if (Animals::Member* m = animals.member(ids[i])) {
                // Hunger 100 is the hungry end of the scale, so feeding shows up as a lower
                // minimum. Energy 0 is the rested end, as chooseBehaviour calls an animal tired
                // when energy reaches its threshold.
                m->hunger = 100;
                m->food = 0;
                m->energy = 0;
                m->egg = false;
                m->baby = false;
                if (tank) {
                    m->height = level;
                    m->targetHeight = level;
                }
            }
        }
        animal1 = ids[0];
        animal2 = ids[1];
        last1x = last2x = x;
        last1y = last2y = y;
        // The food lies at least 4 tiles away, so the animals must part and walk to it. With h = 3
        // the distance grows to 7.
        if (zoo.piles)
            zoo.piles->addFood(area, x + std::max(2 * h + 1, 4.0f), y, 2, animals.keeperFood(speciesIndex));
        trialTime = 0;
        minSeparation = minWall = 1000;
        travel1 = travel2 = 0;
        minHunger1 = minHunger2 = 100;
        overlapFailed = wallFailed = false;
        trialRunning = true;
        if (zoo.centerOn)
            zoo.centerOn(x, y);
        say(zoo, script, "Testing " + type.file + " (two overlapping adults, feeding, then wandering).");
        return;
    }

    const float before = trialTime;
    trialTime += dt;
    // Reports once per 15 s: going from 14.9 to 15.1 raises the whole quotient from 0 to 1.
    if (reviewOnly && std::floor(trialTime / 15) > std::floor(before / 15))
        say(zoo, script, trimNumber(trialTime) + "s " + animals.awarenessText());
    Animals::Member* a = animals.member(animal1);
    Animals::Member* b = animals.member(animal2);
    if (a && b) {
        // Adds up the path walked tick by tick, so an animal that returns to its start still
        // counts as having moved.
        travel1 += std::hypot(a->x - last1x, a->y - last1y);
        travel2 += std::hypot(b->x - last2x, b->y - last2y);
        last1x = a->x;
        last1y = a->y;
        last2x = b->x;
        last2y = b->y;
        minHunger1 = std::min(minHunger1, a->hunger);
        minHunger2 = std::min(minHunger2, b->hunger);
        // The first 15 s are left for the overlapping pair to separate; overlap and wall contact
        // are judged only after that.
        if (trialTime >= 15) {
            for (const Animals::Member* m : {a, b}) {
                float wall = wallDistance(zoo, *m);
                minWall = std::min(minWall, wall);
                if (wall < -0.01f)
                    wallFailed = true;
            }
            // A predator and its catch belong close together, so separation is not judged while
            // either animal is catching or caught. Walls still are.
            bool busy = a->caughtPrey >= 0 || a->caughtBy >= 0 || b->caughtPrey >= 0 || b->caughtBy >= 0;
            if (!busy) {
                // Scales the distance so that 1 means just touching. With h = 1, u is 2.08, so
                // animals 2 apart at the same height give 0.96 and fail the 0.99 limit. Height
                // uses a smaller unit, at least 0.65, so one animal may pass above the other.
                float u = 2 * h + 0.08f;
                float sep = std::sqrt(std::pow((a->x - b->x) / u, 2.0f) + std::pow((a->y - b->y) / u, 2.0f) +
                                      std::pow((a->height - b->height) / std::max(0.6f * u, 0.65f), 2.0f));
                minSeparation = std::min(minSeparation, sep);
                if (sep < 0.99f)
                    overlapFailed = true;
            }
        }
        // True only in the tick that crosses M, so the food is removed and the walk is forced
        // once. The remaining 20 s test wandering.
        if (M > before && M <= trialTime) {
            if (zoo.piles)
                zoo.piles->removeKind(a->exhibit, Piles::Food);
            animals.forceSet(animal1, "bwalk");
            animals.forceSet(animal2, "bwalk");
        }
    } else {
        // A missing animal cannot be measured, so the trial is marked as failed and its time moved
        // to the end; the REVIEW line is written in this same tick.
        overlapFailed = true;
        trialTime = M + 20;
    }
    if (trialTime >= M + 20) {
        // Both animals must have walked further than h and brought hunger from 100 to below 99.
        // Walls and overlap have failed for good once their flags are set.
        bool pass = !overlapFailed && !wallFailed && travel1 > h && travel2 > h && minHunger1 < 99 && minHunger2 < 99;
        ++(pass ? passed : reviewCount);
        std::string line = type.file + "," + categoryOf(type) + "," + (overlapFailed ? "1" : "0") + "," +
                           (wallFailed ? "1" : "0") + "," + fixed4(minSeparation) + "," + fixed4(minWall) + "," +
                           fixed4(travel1) + "," + fixed4(travel2) + "," + fixed4(minHunger1) + "," +
                           fixed4(minHunger2) + "," + (pass ? "PASS" : "REVIEW");
        // A failed write is only logged; the sweep goes on and the counters still hold the result.
        if (!appendCsv(line))
            SDL_Log("[Animals] Could not write %s", csvPath().string().c_str());
        say(zoo, script, line);
        ++speciesIndex;
        trialRunning = false;
    }
}

void AwarenessSweep::status(Zoo& zoo) {
    const char* script = "awareness_sweep_status";
    int n = zoo.animals ? int(zoo.animals->types.size()) : 0;
    say(zoo, script,
        "Sweep " + std::to_string(speciesIndex) + "/" + std::to_string(n) + ": " + std::to_string(passed) +
            " passed, " + std::to_string(reviewCount) + " review; " + (sweepRunning ? "running" : "stopped"));
    // While the sweep runs only the counts are given; once stopped, the REVIEW lines are read back
    // from the CSV, so results of an earlier session can be listed too.
    if (sweepRunning)
        return;
    std::string text;
    if (!readWhole(csvPath(), text))
        return;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 6 && line.find(",REVIEW") != std::string::npos)
            say(zoo, script, line);
}

void AwarenessSweep::backup(Zoo& zoo) {
    bool saved = makeFolder(outputFolder) && zoo.saveMapDesign &&
                 zoo.saveMapDesign(outputFolder / "marine-show-fixture.kxmap", "maps/sm_aqua/sm_aqua.zoo");
    say(zoo, "awareness_backup",
        saved ? "Marine-show map geometry preserved before catalogue testing." : "Could not preserve the fixture.");
}

void AwarenessSweep::restoreShow(Zoo& zoo) {
    // Stops the sweep before the map is replaced, even if loading then fails, so that no later
    // tick works with exhibit ids from the old map.
    sweepRunning = false;
    std::string bytes;
    bool restored = readWhole(outputFolder / "marine-show-fixture.kxmap", bytes) && !bytes.empty() &&
                    zoo.loadMapDesign && zoo.loadMapDesign(bytes);
    say(zoo, "awareness_restore_show",
        restored ? "Preserved marine-show map geometry restored; map designs do not store animals or staff."
                 : "Could not restore the marine-show fixture.");
}

} // namespace kx1
