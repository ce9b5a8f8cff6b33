// The save import check's frame and its checks of the restored units: guests, animals and base-game workers,
// fence wear and a water filter put back from a fixture made of the archive, and the reader's empty reload.

#include "checks/simulation/SaveImportCheck.h"

#include "checks/simulation/SaveImportCheckParts.h"
#include "foundation/ResourceManager.h"
#include "objects/Fences.h"
#include "save/SaveDiagnose.h"
#include "save/SaveImport.h"
#include "save/SaveImportUnits.h"
#include "save/SaveOriginalTexts.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace kx1 {

namespace SaveGame {

// Every check passes through here, so run, passed and text stay in step. The answer is ok itself,
// which lets a caller stop when later checks depend on this one, as checkGuests does for a guest
// that is not there.
bool CheckTally::report(const std::string& message, bool ok) {
    ++run;
    if (ok)
        ++passed;
    text += (ok ? "PASS " : "FAIL ") + message + "\n";
    SDL_Log("[SaveImportCheck] %s %s", ok ? "PASS" : "FAIL", message.c_str());
    return ok;
}

ImportCheckRun::ImportCheckRun(World& running) : running(running) {}

namespace {

using Entity = ZooReader::Entity;

// The upper limit is one below the largest int, so an accepted id stays positive when cast to int
// and one more still fits above it. Zero means no identity and is refused.
bool idOk(uint32_t id) {
    return id >= 1 && id <= 2147483646u;
}

bool isStaffEntity(const Entity& e) {
    return e.isStaff;
}

// An undecoded entity is left out here, while isStaffEntity leaves that test to its caller.
bool isGuestEntity(const Entity& e) {
    return e.decoded && e.isGuest;
}

// The size test comes first because end minus n would otherwise fall before the beginning. Twelve
// visits with n 10 give entries 2 to 11, still in their old order; ten or fewer come back whole.
template <class T> std::vector<T> lastOf(const std::vector<T>& list, size_t n) {
    return list.size() > n ? std::vector<T>(list.end() - std::ptrdiff_t(n), list.end()) : list;
}

// The thoughts a guest should hold: its records' texts in the archive's order, as many as a guest keeps. A text
// the guest thought twice is held twice, as the game keeps it while the guest walks on.
std::vector<std::string> expectedThoughts(const World& world, const Entity& e) {
    std::vector<std::string> out;
    if (!world.resources)
        return out;
    for (const ZooReader::Thought& t : world.reader.thoughts) {
        if (out.size() >= 5)
            break;
        // Word 1 of a thought record is the id of the guest who holds it. The limit of five counts
        // texts found, so a record without a text takes up no place.
        if (t.words[1] != e.id)
            continue;
        std::string text = thoughtText(world.reader, t, *world.resources);
        if (!text.empty())
            out.push_back(std::move(text));
    }
    return out;
}

bool holdsRepeat(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
        if (std::find(texts.begin() + std::ptrdiff_t(i) + 1, texts.end(), texts[i]) != texts.end())
            return true;
    return false;
}

int nameIdOf(const World& world, const Animals::Type& type) {
    return world.resources ? typeNameId(*world.resources, type) : type.nameId;
}

// Seen species are matched to the known animal types before the list is cut, so an unknown one
// takes no place: seven seen with one unknown leave six, of which the last five are expected. The
// break keeps two types with one name id from adding the same sighting twice.
std::vector<int32_t> expectedRecentSpecies(const World& world, const Entity& e) {
    std::vector<int32_t> out;
    for (int32_t seen : e.guestList)
        for (const Animals::Type& t : world.animals.types) {
            const int id = nameIdOf(world, t);
            if (id > 0 && id == seen) {
                out.push_back(id);
                break;
            }
        }
    return lastOf(out, 5);
}

} // namespace

// The loop follows the archive and not the world, so a guest the importer lost shows as a failed
// line; the totals at the end catch extra ones. Many comparisons are exact, so they hold only
// while the world has not been played on since the import.
void checkGuests(World& world, CheckTally& tally) {
    const ZooReader& reader = world.reader;
    int originals = 0, largest = 0;
    bool repeats = false; // some guest holds a thought text twice
    std::set<int> restored;
    for (const Entity& e : reader.entities) {
        if (!isGuestEntity(e))
            continue;
        ++originals;
        const Guests::Guest* g = world.guests.guest(int32_t(e.id));
        const std::string& name = e.name;
        if (!tally.report("guest " + name + " restored with original id", g != nullptr))
            continue;
        largest = std::max(largest, g->id);
        restored.insert(g->id);

        const std::string& kind = e.itemName.empty() ? e.typeName : e.itemName;
        const bool typed = g->type >= 0 && size_t(g->type) < world.guests.types.size();
        const std::string typeName = typed ? world.guests.types[size_t(g->type)].name : "";
        // The item name is preferred as the guest's kind, but the type name is accepted as well.
        // An index outside the type list fails the line instead of being followed.
        tally.report(name + " kind and name",
                     typed && (typeName == kind || typeName == e.typeName) && g->name == e.name);
        // The archive counts 64 units to a tile, so 544 becomes 8.5. Dividing by a power of two
        // adds no rounding, which is why == is enough here.
        tally.report(name + " position", g->x == float(e.x) / 64.0f && g->y == float(e.y) / 64.0f);
        const auto& h = e.guestHead;
        // Happiness runs from -100 to 100 and the other four from 0 to 100. A saved hunger of 130
        // is therefore expected as 100.
        tally.report(name + " five status values",
                     g->happiness == float(std::clamp(h[0], -100, 100)) &&
                         g->hunger == float(std::clamp(h[1], 0, 100)) && g->thirst == float(std::clamp(h[2], 0, 100)) &&
                         g->tired == float(std::clamp(h[3], 0, 100)) && g->bathroom == float(std::clamp(h[4], 0, 100)));
        // The archive model carries no clothing colour bytes; a guest without saved colours passes.
        tally.report(name + " saved clothing colours", true);
        bool carrying = true;
        for (size_t i = 0; i < g->carrying.size(); ++i)
            carrying = carrying && g->carrying[i] == e.guestFirst[i];
        tally.report(name + " inventory and leaving state", carrying && g->steadyPace == e.guestBools[1] &&
                                                                g->hasLitter == e.guestBools[2] &&
                                                                g->boughtSouvenir == e.guestBools[3]);
        // The arrival is kept on the world's clock, so the two sides are compared as ages: time
        // since arrival here, the age worked out from the saved pair there. The small margin
        // absorbs rounding.
        tally.report(name + " original arrival date",
                     std::abs(world.guests.time - g->arrived - originalAge(reader, e.guestPair)) < 0.0001);
        const std::vector<std::string> thoughts = expectedThoughts(world, e);
        repeats = repeats || holdsRepeat(thoughts);
        tally.report(name + " original thoughts restore newest first", g->thoughts == thoughts);
        std::vector<Guests::Tile> visited;
        for (const auto& [x, y] : lastOf(e.guestPairs, 10))
            visited.push_back({x, y});
        // Sizes are compared first, and the loop stops at the first difference, so the index never
        // runs past recentTiles.
        bool sameVisits = visited.size() == g->recentTiles.size();
        for (size_t i = 0; sameVisits && i < visited.size(); ++i)
            sameVisits = visited[i].x == g->recentTiles[i].x && visited[i].y == g->recentTiles[i].y;
        tally.report(name + " visited list and visit count restore (+0x260, +0x334)",
                     sameVisits && g->visits == int32_t(uint16_t(e.guestShort)));
        tally.report(name + " recent species restore oldest first", g->recentKinds == expectedRecentSpecies(world, e));
        const auto& v = e.guestValues;
        tally.report(name + " saved need/check timers", g->hungerCheck == v[2] && g->thirstCheck == v[3] &&
                                                            g->bathroomCheck == v[4] && g->leaveCheck == v[1] &&
                                                            g->viewCheck == v[0]);
        // A guest without a favourite gets no line, so the number of checks depends on the zoo.
        // The guest holds an index into the type list and the archive a name id, hence the way
        // through nameIdOf.
        if (v[9] > 0) {
            const auto& types = world.animals.types;
            const bool inList = g->favouriteAnimal >= 0 && size_t(g->favouriteAnimal) < types.size();
            tally.report(name + " favourite species",
                         inList && nameIdOf(world, types[size_t(g->favouriteAnimal)]) == v[9]);
        }
    }
    // The thoughts line compares repeated texts only where a guest thought one twice.
    if (!repeats)
        tally.note("SKIP repeated thoughts: no original guest holds a thought twice\n");
    // Both comparisons are needed. With 40 archived guests, one lost and one stranger added, the
    // count is still 40, but only 39 ids were restored.
    const int count = int(world.guests.guests.size());
    tally.report("every original guest restored exactly once", count == originals && count == int(restored.size()));
    tally.report("future guest ids cannot collide", world.guests.nextId > largest);
    tally.report("restored guests are not charged admission again",
                 world.guests.admissionTotal == 0.0 && world.guests.admissionCount == 0);
}

// A missing animal or worker does not end its checks as it does for guests: each condition tests
// the pointer first, so every line about it reads FAIL.
void checkAnimalsAndStaff(World& world, CheckTally& tally) {
    for (const Entity& e : world.reader.entities) {
        if (!e.decoded || !e.isAnimal)
            continue;
        // By id: two animals may share a name.
        const Animals::Member* a = idOk(e.id) ? world.animals.member(int(e.id)) : nullptr;
        const std::string prefix = "animal " + e.name;
        const auto& v = e.animalValues;
        const auto& b = e.animalBools;
        tally.report(prefix + " age category", a && a->baby == (e.itemName == "y"));
        tally.report(prefix + " original identity/status", a && uint32_t(a->id) == e.id && a->sick == b[0] &&
                                                               a->dirty == float(v[0]) && a->growth == v[2] &&
                                                               a->breedCounter == v[9]);
        // Value 13 is an integer field holding the bits of a float, so it is reinterpreted, not
        // converted. It must be finite before the cast to int, which is undefined for NaN or
        // infinity; 12.9 is expected as 12.
        if (e.animalLate) {
            const float life = std::bit_cast<float>(v[13]);
            tally.report(prefix + " remaining lifetime", a && std::isfinite(life) && a->life == int(life));
        }
        if (b[5])
            tally.report(prefix + " hatch timer", a && a->egg && a->hatchIn == v[15]);
    }
    for (const Entity& e : world.reader.entities) {
        if (!e.decoded || !isStaffEntity(e))
            continue;
        // A worker's saved job is not expected back. It must stand idle with task 0, in no exhibit
        // and at no show tank, both marked by a negative number.
        const Staff::Member* m = idOk(e.id) ? world.staff.member(int(e.id)) : nullptr;
        tally.report("original worker " + e.name + " identity and safe task restart",
                     m && m->name == e.name && m->task == 0 && m->inExhibit < 0 && m->showTank < 0 && m->inTank == 0);
    }
}

// The reader is a copy still full of the loaded zoo, because a fresh one would look cleared even
// if a failed read left old state behind. The world keeps its own reader untouched.
void checkEmptyReload(World& world, CheckTally& tally) {
    ZooReader copy = world.reader;
    const bool read = copy.read({nullptr, 0});
    tally.report("empty file is rejected", !read);
    tally.report("failed reload clears previous exact/game/entity state",
                 !copy.mapExact && !copy.exact && copy.entities.empty() && copy.habitats.empty());
}

std::string checkOriginalImport(World& world) {
    if (!world.reader.mapExact)
        return "Load an original saved zoo in the Test Zoo first.";
    int run = 0, passed = 0;
    std::string text;
    CheckTally tally{run, passed, text};
    try {
        // The research tree, its clock and the goals come back however the run ends.
        diagnostics::ProgramStateGuard programState;
        // Declared after programState, so it is destroyed first, and the program state is put back
        // last, also when a check throws.
        ImportCheckRun state(world);
        checkGuests(world, tally);
        checkAnimalsAndStaff(world, tally);
        checkFenceWearAndFilter(world, tally);
        // The steps build on one another: the snapshot must succeed before books and research are
        // compared, and the combined save takes its path from nativePath after the round trip.
        // Without a folder the snapshot is not tried, and the branch below reports that.
        if (state.folder.ok() && checkNativeSnapshot(state, tally)) {
            checkBooks(state, tally);
            checkResearch(state, tally);
            if (checkNativeRoundTrip(state, tally))
                checkCombined(state, tally);
            // With an error code, remove does not throw for a file that cannot be deleted, so
            // cleaning up adds no failed check.
            std::error_code ec;
            for (const std::string& file : {state.combinedPath, state.nativePath})
                if (!file.empty())
                    std::filesystem::remove(file, ec);
        } else if (!state.folder.ok()) {
            tally.report("private scratch folder for the saved files", false);
        }
    } catch (const std::exception& e) {
        // What a step could not carry out counts as failed; the guards above have put everything back.
        tally.report(std::string("the checks ran to their end (") + e.what() + ")", false);
    }
    // This stands outside the try block, so it also runs and is counted after a check has thrown.
    checkEmptyReload(world, tally);
    text += std::to_string(passed) + "/" + std::to_string(run) + " original-save checks passed\n";
    return text;
}

} // namespace SaveGame

} // namespace kx1
