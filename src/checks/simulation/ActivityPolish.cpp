// The activity polish suite: art loaded ahead against art loaded at once, the guests' outfits, then, on an empty
// flat map, the building, gate and beacon sections and the tank sections, and either the summary or, in demo
// mode, a live fixture left running for a person to watch.

#include "checks/simulation/ActivityPolish.h"

#include "assets/Animation.h"
#include "checks/HandOffSuites.h"
#include "foundation/ResourceManager.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

namespace kx1 {

namespace activity {

void ActivityRun::check(const std::string& text, bool ok) {
    ++checks;
    if (!ok)
        ++failures;
    report << (ok ? "PASS " : "FAIL ") << text << "\n";
    SDL_Log("[ActivityPolish] %s %s", ok ? "PASS" : "FAIL", text.c_str());
}

std::vector<std::string> frameList(Animation* animation) {
    std::vector<std::string> out;
    if (!animation)
        return out;
    // The names are copied first, so the walk over sources is over before frameSurface works on
    // the animation.
    std::vector<std::string> names;
    for (const auto& [name, slots] : animation->sources)
        names.push_back(name);
    for (const std::string& name : names) {
        const size_t frames = animation->sources[name].size();
        for (size_t i = 0; i < frames; ++i) {
            SDL_Surface* s = animation->frameSurface(name, int(i));
            // Frames without pixels are left out, so art that yields none gives an empty list,
            // which artLoadedAhead counts as a failure.
            if (!s || !s->pixels)
                continue;
            std::string entry =
                name + "/" + std::to_string(i) + "/" + std::to_string(s->w) + "x" + std::to_string(s->h) + ":";
            const size_t rowBytes = size_t(s->w) * size_t(s->format->BytesPerPixel);
            if (rowBytes > size_t(std::max(s->pitch, 0)))
                continue; // a surface whose rows do not hold its width is not read past its pitch
            const auto* bytes = static_cast<const char*>(s->pixels);
            // Copies row by row without the padding at the row ends: at 10 pixels of 4 bytes and a
            // pitch of 48, 40 bytes are taken. Padding could differ between two equal pictures.
            for (int y = 0; y < s->h; ++y)
                entry.append(bytes + size_t(y) * size_t(s->pitch), rowBytes);
            out.push_back(std::move(entry));
        }
    }
    // Makes the list independent of the order in which the directions are stored.
    std::sort(out.begin(), out.end());
    return out;
}

// Loads the same art directly and through the load-ahead path, then compares frame bytes and frame
// time. With no resource manager or no such file both lists stay empty and the verdict fails.
void artLoadedAhead(ActivityRun& run, const std::string& name) {
    ResourceManager* rm = run.resources;
    std::unique_ptr<Animation> direct, ahead;
    bool took = false;
    if (rm && rm->exists(name + ".ani"))
        direct.reset(rm->ownAnimation(name));
    if (direct && rm->loadAnimationAhead(name)) {
        Animation* got = nullptr;
        took = rm->takeAnimationAhead(name, &got, true);
        // If the very same object came back, a second owner would delete it twice; ahead then
        // stays empty and the verdict fails.
        if (got != direct.get())
            ahead.reset(got);
    }
    const std::vector<std::string> directList = frameList(direct.get());
    const std::vector<std::string> aheadList = frameList(ahead.get());
    const bool ok =
        took && ahead && !directList.empty() && directList == aheadList && ahead->frameTime == direct->frameTime;
    run.check("art loaded ahead on another thread matches art loaded at once (" + std::to_string(directList.size()) +
                  " frames)",
              ok);
}

// The line carries its verdict in its first five characters: "PASS hats differ" is recorded as a
// pass named "hats differ". Anything shorter has no room for that prefix and fails.
void guestOutfits(ActivityRun& run, const std::string& line) {
    if (line.size() < 5) {
        run.check("guest outfit check gave a verdict (it answered \"" + line + "\")", false);
        return;
    }
    run.check(line.substr(5), line.rfind("PASS ", 0) == 0);
}

bool fixtureMapFits(const World& world) {
    return world.map.width >= 55 && world.map.height >= 55 && world.fences.exhibits.empty();
}

void resetWorld(World& world) {
    world.staff.clear();
    world.animals.clear();
    world.guests.clear();
    // Runs from the end, so a removal does not shift the entries still to be visited.
    for (int i = int(world.objects.objects.size()) - 1; i >= 0; --i)
        if (world.objects.objects[size_t(i)].subtype == "building")
            world.objects.remove(i);
    world.rebuildIndex();
}

void liveFixture(ActivityRun& run) {
    World& w = run.world;
    // The ladder tank's gate and the specialist who looks after it, when the tank sections built the tank.
    if (run.ladderTank >= 0) {
        // Opens the top wall, which is the side the specialist hired at (37.5, 28.5) stands on.
        w.fences.moveGate({1, 37, 30});
        for (Fences::Exhibit& e : w.fences.exhibits)
            if (e.id == run.ladderTank)
                e.purity = 20;
        // Purity 20 above leaves the water dirty enough for a visible job.
        if (run.trainerType >= 0) {
            const int id = w.staff.hire(run.trainerType, 37.5f, 28.5f, w.map, w.fences, 0);
            if (id >= 0)
                w.staff.assign(id, run.ladderTank, w.fences);
        }
    }
    static const struct {
        const char* path;
        float x, y;
    } kBuildings[] = {
        {"scenery/building/carousal.ai", 29, 38}, {"scenery/building/restrant.ai", 37, 41},
        {"scenery/building/bgrstnd.ai", 27, 31},  {"scenery/building/icecstnd.ai", 27, 35},
        {"scenery/building/aviary.ai", 26, 42},   {"scenery/building/geyser1.ai", 44, 37},
        {"scenery/building/geyser2.ai", 45, 33},
    };
    for (const auto& b : kBuildings)
        w.objects.add(b.path, b.x, b.y, 4);
    const int heli = w.staff.typeIndex("staff/helicopt.ai");
    if (heli >= 0)
        w.staff.hire(heli, 30.5f, 24.0f, w.map, w.fences, 0);

    // Rebuilt after the buildings are added and before the paths are laid, because the loop below
    // asks the world which tiles are taken.
    w.rebuildIndex();
    // Paves the free tiles of a 22 x 20 block; exhibit tiles and blocked tiles are left as they
    // are. The guest entrance at (25, 28) lies inside the block.
    for (int x = 25; x <= 46; ++x)
        for (int y = 26; y <= 45; ++y)
            if (w.fences.exhibitAt(x, y) < 0 && w.pathBlocker(x, y) == 0)
                w.map.setPath(x, y, "path");

    w.guests.entranceX = 25;
    w.guests.entranceY = 28;
    for (int k = 0; k < 16; ++k)
        w.guests.admit(double(k % 4));
    for (Guests::Guest& g : w.guests.guests) {
        g.hunger = 90;
        g.thirst = 60;
        g.hungerCheck = 0;
        g.thirstCheck = 0;
    }
    w.rebuildIndex();
    w.centerOn(35.0f, 34.0f);
    // A note and not a check, so it does not enter the tally.
    run.note(kLiveFixtureReady);
}

std::string summary(ActivityRun& run) {
    run.world.rebuildIndex();
    run.world.centerOn(37.0f, 31.0f);
    // With 40 checks and 2 failures this reads "38/40 checks passed".
    run.report << (run.checks - run.failures) << "/" << run.checks << " checks passed\n";
    return run.report.str();
}

} // namespace activity

bool activityRefused(const std::string& text) {
    return text == activity::kRefusal;
}

// The order matters: the reset needs an accepted map, and the ladder, pump and portal sections
// need the tank and staff type that tankDrawingChecks leaves in the run. Demo mode shares the
// setup but swaps the later checks for the live fixture and gets no summary.
std::string runActivityPolishChecks(World& world, ResourceManager* resources, bool demo) {
    using namespace activity;
    ActivityRun run(world, resources, demo);
    artLoadedAhead(run);
    guestOutfits(run, world.guests.outfitCheck());
    // The refusal replaces the report, lines of the first two sections included, so
    // activityRefused can compare the whole text.
    if (!fixtureMapFits(world))
        return kRefusal;
    resetWorld(world);
    if (!demo) {
        buildingAnimationChecks(run);
        landGateAndBeaconChecks(run);
    }
    // Without the ladder tank the later sections have nothing to work on; the report ends with the
    // failure that stopped it.
    if (!tankDrawingChecks(run))
        return run.report.str();
    ladderSaveFixture(run);
    if (demo) {
        liveFixture(run);
        return run.report.str();
    }
    ladderChecks(run);
    pumpChecks(run);
    portalChecks(run);
    return summary(run);
}

} // namespace kx1
