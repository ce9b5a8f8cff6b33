// The building polish suite's entry, fixture and the recovery team's mission. The fixture is an escaped adult
// land dinosaur with a keeper and a scientist beside it and the BRT on its base; the mission steps the staff
// alone (the dinosaur does not walk) through two flights, saving and reloading the zoo at each new flight
// phase and once while the darted dinosaur waits for the scientist.

#include "checks/simulation/BuildingPolish.h"

#include "checks/HandOffSuites.h"
#include "world/World.h"

#include <SDL.h>

#include <cmath>
#include <fstream>

namespace kx1 {

namespace polish {

namespace {

constexpr int kManGuest = 9503;

// Null counts as awake, so the result of a lookup by id can be passed in without testing it first.
bool asleep(const Animals::Member* a) {
    return a && a->tranquilised;
}

} // namespace

// The words PASS and FAIL with their trailing space are more than layout: polishHandOff searches
// the finished text for both to choose its exit code. summary takes failures from checks to get
// the passed count, so a verdict written to the report by any other route would be missing from
// the tally.
void PolishRun::check(const std::string& text, bool ok) {
    ++checks;
    if (!ok)
        ++failures;
    report << (ok ? "PASS " : "FAIL ") << text << "\n";
    SDL_Log("[BuildingPolish] %s %s", ok ? "PASS" : "FAIL", text.c_str());
}

// The flags are set on the member after adoption, which makes it an escaped adult whatever adopt
// chose. The id is returned even when no member answers to it, so callers find out by looking it
// up.
int PolishRun::adoptEscaped(int type, float x, float y) {
    const int id = world.animals.adopt(type, false, x, y, &world.map, &world.fenceAnswers, true, -1);
    if (Animals::Member* a = world.animals.member(id)) {
        a->escaped = true;
        a->egg = false;
        a->baby = false;
    }
    return id;
}

void PolishRun::step() {
    world.staff.update(0.05f, world.map, world.fences);
}

void PolishRun::advanceStaff(float seconds) {
    // The product is cut to a whole number of 0.05 s steps: 8 seconds gives 160 steps, and a
    // remainder shorter than one step is dropped.
    const int steps = int(seconds * 20);
    for (int i = 0; i < steps; ++i)
        step();
}

bool fixtureMapFits(const World& world) {
    // The farthest spot the suite builds on is the audit's 48.5, 48.5, so 55 tiles leave a margin
    // around it.
    return world.map.width >= 55 && world.map.height >= 55;
}

// The answer is an index into the types list, which adoptEscaped takes as its type. A type's prey
// is a list of sets, and finding kManGuest in any one of them rules the type out.
int landDinosaurType(const World& world) {
    const std::vector<Animals::Type>& types = world.animals.types;
    for (size_t i = 0; i < types.size(); ++i) {
        const Animals::Type& t = types[i];
        if (!t.dinosaur || t.cunderwater)
            continue;
        bool huntsPeople = false;
        for (const std::set<int>& prey : t.prey)
            huntsPeople = huntsPeople || prey.count(kManGuest) > 0;
        if (!huntsPeople)
            return int(i);
    }
    return -1;
}

void resetFixture(World& world) {
    world.staff.clear();
    world.animals.clear();
    // Runs from the last object to the first, so that removing one does not disturb the indices
    // still to be visited.
    for (int i = int(world.objects.objects.size()) - 1; i >= 0; --i)
        if (world.objects.objects[size_t(i)].playerBuilt)
            world.objects.remove(i);
    world.rebuildIndex();
}

// Fills in the ids that the later sections look their actors up by. Only a missing helicopter or
// dinosaur type, or a BRT that cannot be hired, ends the suite here. A missing keeper or scientist
// type leaves that id at -1 and shows up as failed checks instead.
bool buildFixture(PolishRun& run) {
    World& w = run.world;
    run.heliType = w.staff.typeIndex("staff/helicopt.ai");
    run.keeperType = w.staff.typeIndex("staff/keeper.ai");
    run.scientistType = w.staff.typeIndex("staff/scient.ai");
    run.dinosaurType = landDinosaurType(w);
    run.check("stock staff and land dinosaur definitions available",
              run.heliType >= 0 && run.keeperType >= 0 && run.scientistType >= 0 && run.dinosaurType >= 0);
    if (run.heliType < 0 || run.dinosaurType < 0)
        return false;

    run.dinosaur = run.adoptEscaped(run.dinosaurType, 36.5f, 28.5f);
    run.keeper = run.keeperType >= 0 ? w.staff.hire(run.keeperType, 34.5f, 29.5f, w.map, w.fences, 0) : -1;
    run.scientist = run.scientistType >= 0 ? w.staff.hire(run.scientistType, 34.5f, 31.5f, w.map, w.fences, 0) : -1;
    // This has to run before the BRT is hired: with no helicopter about, a dinosaur found asleep
    // or crated after these 160 steps could only be the work of the keeper or the scientist. The
    // live fixture skips it and leaves the dinosaur for the watcher.
    if (!run.demo) {
        run.advanceStaff(8);
        const Animals::Member* dino = w.animals.member(run.dinosaur);
        const Staff::Member* keeper = w.staff.member(run.keeper);
        const Staff::Member* scientist = w.staff.member(run.scientist);
        run.check("keeper and scientist do not shoot an awake escaped dinosaur",
                  dino && !asleep(dino) && !dino->crated && keeper && keeper->task != Staff::Catch && scientist &&
                      scientist->task != Staff::Catch);
    }

    run.brt = w.staff.hire(run.heliType, 25.35f, 25.7f, w.map, w.fences, 0);
    const Staff::Member* brt = w.staff.member(run.brt);
    run.check("BRT hires on a clear full footprint", brt != nullptr);
    if (!brt)
        return false;
    // The anchor is read back from the hired member, not copied from the requested 25.35, 25.7,
    // because the grid check below is about where the base really stands. For example, a footprint
    // 3 wide centred on 25.5 has its left edge at 24.0 and passes, while one centred on 25.35
    // would start at 23.85 and fail. mission compares against this same anchor.
    run.x0 = brt->x;
    run.y0 = brt->y;
    const auto [fw, fh] = w.staff.baseFootprint(run.heliType, 0);
    const float left = run.x0 - float(fw) * 0.5f, top = run.y0 - float(fh) * 0.5f;
    run.check("BRT footprint edges lie exactly on grid",
              std::fabs(left - std::round(left)) < 0.001f && std::fabs(top - std::round(top)) < 0.001f);
    // Asks about the very spot the first base occupies, so the two footprints coincide; a nonzero
    // answer is the refusal. Nothing is hired by asking.
    run.check("overlapping second BRT is refused",
              w.staff.canPlace(run.heliType, run.x0, run.y0, w.map, w.fences, 0) != 0);
    w.rebuildIndex();
    return true;
}

// Each flight gets 1600 steps, which is 80 seconds of staff time, and the loops do not end early.
// The evidence is gathered in flags and in the set of phases seen, and judged after the loops, so
// a phase counts whenever it turned up.
void mission(PolishRun& run) {
    World& w = run.world;
    std::set<int> seen, saved;
    bool darted = false, anchored = true, savedDarted = false;
    for (int i = 0; i < 1600; ++i) {
        run.step();
        const Staff::Member* brt = w.staff.member(run.brt);
        const Animals::Member* dino = w.animals.member(run.dinosaur);
        if (brt) {
            const int state = brt->heliPhase;
            seen.insert(state);
            if (std::fabs(brt->x - run.x0) >= 0.001f || std::fabs(brt->y - run.y0) >= 0.001f)
                anchored = false;
            // insert reports true only the first time a phase is added, so each of phases 1 to 4
            // is saved at most once. A round trip expects the BRT back at phase 0 without a
            // target, so the flight has to begin again after each one before it can reach a later
            // phase.
            if (state >= 1 && state <= 4 && saved.insert(state).second)
                run.saveRoundTrip("BRT flight phase " + std::to_string(state));
        }
        if (asleep(dino))
            darted = true;
        dino = w.animals.member(run.dinosaur);
        // The window between the dart and the crate: asleep but not yet contained. After the
        // reload staffComing must be negative, meaning nobody has claimed the animal, or the
        // scientist would have no free target.
        if (!savedDarted && dino && asleep(dino) && !dino->crated) {
            run.saveRoundTrip("darted dinosaur awaiting containment");
            savedDarted = true;
            const Animals::Member* again = w.animals.member(run.dinosaur);
            run.check("darted dinosaur remains asleep and available to scientist",
                      again && asleep(again) && !again->crated && again->staffComing < 0);
        }
    }
    run.check("helicopter plays spin-up, ascent, chase and firing",
              seen.count(1) && seen.count(2) && seen.count(3) && seen.count(4));
    run.check("helicopter darts the dinosaur", darted);
    const Animals::Member* contained = w.animals.member(run.dinosaur);
    run.check("scientist contains the darted dinosaur", contained && contained->crated);

    bool fadeStart = false, fadeFull = false, fadeOut = false;
    // The second flight needs a new escapee, as the first should be crated by now. No save
    // interrupts this one, so the rotor fade can be followed from take-off to landing. If the
    // darted save never happened, the three fade flags stay false and their check fails.
    if (savedDarted) {
        run.adoptEscaped(run.dinosaurType, 38.5f, 28.5f);
        for (int i = 0; i < 1600; ++i) {
            run.step();
            const Staff::Member* brt = w.staff.member(run.brt);
            if (!brt)
                continue;
            seen.insert(brt->heliPhase);
            if (brt->loopTrack >= 0) {
                const float v = brt->loopFade;
                // loopFade counts down to 0 at full volume. If it falls evenly from 4000 over 4
                // seconds, each step takes off 50, so the open range 3500 to 4000 catches nine
                // values, 3950 to 3550. Fading out counts only once the helicopter is back at
                // phase 0.
                if (brt->loopFadeIn) {
                    fadeStart = fadeStart || (v > 3500 && v < 4000);
                    fadeFull = fadeFull || v == 0;
                } else if (v > 0 && brt->heliPhase == 0) {
                    fadeOut = true;
                }
            }
        }
    }
    const Staff::Member* brt = w.staff.member(run.brt);
    run.check("helicopter returns, descends, spins down and parks",
              seen.count(5) && seen.count(6) && seen.count(7) && brt && brt->heliPhase == 0);
    run.check("base anchor stays fixed throughout mission", anchored);
    // Another 100 steps let a fade-out still under way finish before the loop track is expected to
    // be released.
    run.advanceStaff(5);
    brt = w.staff.member(run.brt);
    run.check("rotor loop stops on landing", brt && brt->loopTrack < 0);
    run.check("the rotor loop fades in over 4 seconds from 30 dB down at take-off and fades out after landing "
              "(0x5067f0: +0x2a8 4000 to 0 and back)",
              fadeStart && fadeFull && fadeOut);
}

// The tally line marks a report as complete: polishHandOff looks for its ending and gives no pass
// without it.
std::string summary(PolishRun& run) {
    run.world.rebuildIndex();
    run.world.centerOn(31.0f, 31.0f);
    run.report << (run.checks - run.failures) << "/" << run.checks << " checks passed\n";
    if (run.demo)
        run.report << kLiveFixtureReady;
    return run.report.str();
}

} // namespace polish

// The map size is tested before resetFixture, so a refusal leaves the zoo as it was. After that
// the order matters: buildFixture hires the BRT and keeper that the later sections reuse, and the
// world is left changed at the end.
std::string runBuildingPolishChecks(World& world, ResourceManager* resources, bool demo) {
    if (!polish::fixtureMapFits(world))
        return polish::kRefusal;
    polish::PolishRun run(world, resources, demo);
    polish::resetFixture(world);
    if (!polish::buildFixture(run))
        return run.report.str();
    if (demo) {
        // The entrance tile lies on column 29, the column that stores paves to link its doors.
        world.map.setPath(29, 35, "road");
        world.guests.entranceX = 29;
        world.guests.entranceY = 35;
    } else {
        polish::mission(run);
        polish::flightArtAndRotations(run);
        polish::removedTargetAndEscapee(run);
        polish::buildingAudit(run);
    }
    polish::stores(run);
    return polish::summary(run);
}

// An empty suite function gives empty text, which is still written out but returns 1.
int polishHandOff(const std::string& outDir, const std::function<std::string()>& suite) {
    std::string text = suite ? suite() : std::string();
    // A refusal or a fixture that could not be built ends without the summary: no pass, whatever it holds.
    const bool full = text.find(" checks passed\n") != std::string::npos && text.find("PASS ") != std::string::npos;
    if (!text.empty() && text.back() != '\n')
        text += "\n";
    const std::string path = outDir + "/polish-checks.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the stream is tested, because buffered text may only reach the disk here and a
    // failure then shows in the stream state.
    out.close();
    if (!out) {
        SDL_Log("[PanelShots] can't write %s", path.c_str());
        return 1;
    }
    return full && text.find("FAIL ") == std::string::npos ? 0 : 1;
}

} // namespace kx1
