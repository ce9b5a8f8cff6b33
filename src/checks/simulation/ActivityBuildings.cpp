// The activity suite's building and gate sections: frames drawn above an animation's box keep their pixels,
// every catalogue building loads and plays the layers its definition declares and freezes in a zero-time step,
// a base-game map keeps those layers, erupting scenery plays its use cycle by itself; land gates open and shut
// at their own art's pace from every view, and the occupied helicopter base shows its animated beacon.

#include "assets/Animation.h"
#include "checks/simulation/ActivityPolish.h"
#include "foundation/AniFile.h"
#include "foundation/IniReader.h"
#include "foundation/ItemCatalog.h"
#include "foundation/ResourceManager.h"
#include "objects/PlacedObjects.h"
#include "world/World.h"
#include "worldcore/ZooReader.h"

#include <cmath>
#include <memory>
#include <set>

namespace kx1 {

namespace activity {

namespace {

// Steps objects, gates and a staff base by chosen amounts of time and compares the frames they
// then show. Each catalogue building is added at the end of one object list, measured there, noted
// as a map entity and removed; the gathered entities are later loaded as a map, so the catalogue
// pass must come first. Gate types likewise take turns on a single edge. Failures are summed over
// the items and judged once at the end. A missing animation counts as 0 frames, which lets the
// tallies treat absent layers as still.
int frames(const Animation* a) {
    return a ? a->maxFrames : 0;
}

// Milliseconds per frame, at least 1 ms for the layer test's steps.
double frameMs(const Animation* a) {
    // Needs an animation, unlike the frame count above. Frame times of 0 and 1 both give 1 ms, so
    // a step derived from this is never zero.
    return a->frameTime < 2 ? 1.0 : double(a->frameTime);
}

// The animation the object shows now, as its drawing picks it.
const Animation* currentArt(const PlacedObjects::Object& o) {
    // Dead art wins over use and idle art. An object in use without use art falls back to its idle
    // art.
    if (o.dead && o.deadArt)
        return o.deadArt;
    return (o.occupied || o.randomUsePlaying) && o.useArt ? o.useArt : o.idleArt;
}

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// A layer advances over 1.1 of its frame times while in use and holds its frame through a zero-time step; a
// single-frame layer stays on its one frame throughout.
bool layerBehaves(PlacedObjects& objects, PlacedObjects::Object& o, const Animation* layer) {
    // The object must be the last in the list, because it is read from there again after the
    // ticks. Both clocks start at 0 so that the first frame read is a known starting point.
    o.useClock = 0;
    o.idleClock = 0;
    const int a = o.animFrame(layer);
    o.occupied = true;
    objects.tick(0.001f);
    // The factor 0.0011 turns milliseconds into seconds and adds a tenth: a 100 ms frame gets 0.11
    // s, clear of rounding at the frame's edge.
    objects.tick(float(frameMs(layer) * 0.0011));
    PlacedObjects::Object& now = objects.objects.back();
    const int b = now.animFrame(layer);
    const bool behaved = frames(layer) > 1 ? b != a : b == a;
    objects.tick(0);
    return behaved && objects.objects.back().animFrame(layer) == b;
}

// The two sets remember by type name which layers a definition promises; the map check later looks
// up its loaded objects in them.
struct CatalogueTally {
    int examined = 0, missing = 0, layerFailures = 0;
    int drawable = 0, animatedIdle = 0, animatedUsed = 0, backgrounds = 0, staticOnly = 0;
    std::set<std::string> declaresUsed, declaresBackground;
};

// A file without a readable definition is left out of the tally altogether. Otherwise the declared
// layers are compared with the loaded ones, the layers are stepped, and the building is passed on
// to the map check through mapZoo.
void catalogueBuilding(ActivityRun& run, PlacedObjects& objects, ZooReader& mapZoo, const std::string& file,
                       CatalogueTally& t) {
    std::unique_ptr<IniReader> ini(run.resources->getIniReader(file));
    if (!ini)
        return;
    ++t.examined;
    const bool idle = !ini->get("animations", "idle", "").empty();
    const bool used = !ini->get("animations", "used", "").empty();
    const bool bg = !ini->get("animations", "bg", "").empty();
    ini.reset();

    if (!objects.add(file, 25.5f, 25.5f, 0)) {
        run.note("SKIP " + file + " (no drawable idle art)\n");
        // A building that cannot be placed is a failure only if its definition declares idle art;
        // without it, the skip is expected.
        if (idle)
            ++t.missing;
        return;
    }
    PlacedObjects::Object& o = objects.objects.back();
    ++t.drawable;
    const bool idleMoves = frames(o.idleArt) > 1, usedMoves = frames(o.useArt) > 1;
    t.animatedIdle += idleMoves;
    t.animatedUsed += usedMoves;
    t.backgrounds += o.backArt != nullptr;
    // Background art is not considered here, so a building that moves only in its background still
    // counts as static.
    t.staticOnly += !idleMoves && !usedMoves;
    // Counts layers, not buildings: one that declares both used and background art and loads
    // neither adds 2.
    t.missing += (used && !o.useArt) + (bg && !o.backArt);
    if (used)
        t.declaresUsed.insert(o.typeName);
    if (bg)
        t.declaresBackground.insert(o.typeName);
    run.note("BUILDING " + o.typeName + " idle=" + std::to_string(frames(o.idleArt)) +
             " used=" + std::to_string(frames(o.useArt)) + " bg=" + std::to_string(frames(o.backArt)) + "\n");

    // The idle layer by itself, then each layer in use.
    o.occupied = false;
    o.useClock = 0;
    o.idleClock = 0;
    const int before = o.animFrame(o.idleArt);
    objects.tick(float(frameMs(o.idleArt) * 0.0011));
    PlacedObjects::Object& ticked = objects.objects.back();
    if (idleMoves && ticked.animFrame(ticked.idleArt) == before)
        ++t.layerFailures;
    // The three pointers are copied into the list before the first test ticks the objects. Absent
    // layers are passed over, and the idle layer is tested a second time, now with the object in
    // use.
    for (Animation* layer : {ticked.idleArt, ticked.useArt, ticked.backArt})
        if (layer && !layerBehaves(objects, objects.objects.back(), layer))
            ++t.layerFailures;

    const PlacedObjects::Object& placed = objects.objects.back();
    ZooReader::Entity e;
    e.className = "building";
    e.typeName = "building";
    e.itemName = placed.typeName;
    e.name = placed.typeName;
    e.x = e.y = 1632; // the tile point 25.5, 25.5 in 1/64 tile
    e.decoded = true;
    mapZoo.entities.push_back(std::move(e));
    // Comes last because placed refers into this list and its name has to be copied first.
    // Removing the object also leaves the next building alone at the end of the list.
    objects.remove(int(objects.objects.size()) - 1);
}

// An erupting type starts by itself after its wait, shows its use art for one use cycle, then rests again.
bool eruptsByItself(PlacedObjects& objects) {
    PlacedObjects::Object& o = objects.objects.back();
    if (!o.useArt || !o.randomUse)
        return false;
    const double wait = o.nextUseWait;
    // A zero-time tick must neither start the eruption nor use up any of the wait; this is the
    // paused case.
    objects.tick(0);
    if (objects.objects.back().randomUsePlaying || objects.objects.back().nextUseWait != wait)
        return false;
    // Goes 0.02 s past the wait so that rounding cannot leave the start just short.
    objects.tick(float(wait + 0.02));
    const PlacedObjects::Object& started = objects.objects.back();
    if (!started.randomUsePlaying || currentArt(started) != started.useArt)
        return false;
    // One use cycle in seconds, with frame times under 1 ms raised to 1: 10 frames of 100 ms
    // played 3 times take 3 s.
    const float cycle = std::max(float(started.useArt->frameTime), 1.0f) * float(frames(started.useArt)) * 0.001f *
                        float(started.useAnimCount);
    objects.tick(cycle);
    const PlacedObjects::Object& after = objects.objects.back();
    return !after.randomUsePlaying && after.nextUseWait > 0 && currentArt(after) == after.idleArt;
}

} // namespace

// Builds two 2 by 2 frames whose vertical offsets are 1 and 11, ten pixels apart on an animation
// box only 4 high. Each frame has two rows with one run of 2 pixels, so 4 drawn pixels are
// expected from each. The caller owns the result.
Animation* airborneAnimation() {
    auto* d = new AniFile::Direction;
    d->width = 4;
    d->height = 4;
    d->frameTime = 100;
    d->frameCount = 2;
    d->frames = new AniFile::Frame[2];
    for (int i = 0; i < 2; ++i) {
        AniFile::Frame& f = d->frames[i];
        f.width = 2;
        f.height = 2;
        f.x = 1;
        f.y = i == 0 ? 1 : 11;
        f.noPixels = 1;
        f.rows = new AniFile::Row[2];
        for (int r = 0; r < 2; ++r) {
            f.rows[r].runCount = 1;
            f.rows[r].runs = new AniFile::Run[1];
            f.rows[r].runs[0].skip = 0;
            f.rows[r].runs[0].count = 2;
        }
    }
    return new Animation(AniFile::DirectionMap{{"N", d}});
}

// Counts the frames, over all directions, that have exactly the given number of pixels with
// non-zero alpha; a clipped frame falls short and is not counted.
int framesWithPixels(Animation& animation, int pixels) {
    int counted = 0;
    // The names are copied first, so that sources is not being iterated while frames are requested
    // from the animation.
    std::vector<std::string> names;
    for (const auto& [name, slots] : animation.sources)
        names.push_back(name);
    for (const std::string& name : names)
        for (size_t i = 0; i < animation.sources[name].size(); ++i) {
            SDL_Surface* s = animation.frameSurface(name, int(i));
            // The rows below are read as 32-bit pixels, so a surface with another pixel size
            // cannot be counted.
            if (!s || !s->pixels || s->format->BytesPerPixel != 4)
                continue;
            int drawn = 0;
            for (int y = 0; y < s->h; ++y) {
                // The pitch is in bytes and may exceed the width times 4, so the row address is
                // worked out in bytes before the cast.
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                    size_t(y) * size_t(s->pitch));
                for (int x = 0; x < s->w; ++x) {
                    uint8_t r, g, b, a;
                    getRgba(row[x], s->format->format, &r, &g, &b, &a);
                    drawn += a != 0;
                }
            }
            counted += drawn == pixels;
        }
    return counted;
}

void buildingAnimationChecks(ActivityRun& run) {
    {
        std::unique_ptr<Animation> airborne(airborneAnimation());
        run.check("airborne frames above the first frame retain every source pixel",
                  framesWithPixels(*airborne, 4) == 2);
    }

    PlacedObjects catalogue;
    ZooReader empty, mapZoo;
    // Loading from an empty zoo gives the list its resources without placing any objects.
    catalogue.load(empty, run.resources);
    CatalogueTally t;
    if (run.resources)
        for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
            if (startsWith(item.file, "scenery/building/"))
                catalogueBuilding(run, catalogue, mapZoo, item.file, t);
    // A catalogue without buildings leaves nothing to test, which is no pass.
    run.check("every declared catalogue building animation loads", t.examined > 0 && t.missing == 0);
    run.check("every building layer advances or stays static as its original art specifies, and pauses",
              t.examined > 0 && t.layerFailures == 0);

    {
        PlacedObjects original;
        original.load(mapZoo, run.resources);
        int lost = 0;
        for (const PlacedObjects::Object& o : original.objects) {
            // Only layers that the type's definition declares can be lost; a building that never
            // had use art adds nothing.
            lost += t.declaresUsed.count(o.typeName) && !o.useArt;
            lost += t.declaresBackground.count(o.typeName) && !o.backArt;
        }
        run.check("original-map buildings retain used and background layers",
                  lost == 0 && original.objects.size() == mapZoo.entities.size());
    }
    run.note("AUDIT " + std::to_string(t.drawable) + " drawable buildings; " + std::to_string(t.animatedIdle) +
             " animated idle; " + std::to_string(t.animatedUsed) + " animated used; " + std::to_string(t.backgrounds) +
             " backgrounds; " + std::to_string(t.staticOnly) + " static-only\n");

    // Reuses the catalogue list, which the pass above left empty, so the object just added is the
    // one at its end.
    for (const char* path : {"scenery/building/geyser1.ai", "scenery/building/geyser2.ai",
                             "scenery/building/volcano.ai", "scenery/building/volcano2.ai", "scenery/other/vent1.ai"}) {
        const bool added = catalogue.add(path, 25.5f, 25.5f, 0);
        run.check(std::string(path) + " automatically plays and finishes its use cycle",
                  added && eruptsByItself(catalogue));
        // Removes only what was added; after a failed add the last index would not belong to this
        // type.
        if (added)
            catalogue.remove(int(catalogue.objects.size()) - 1);
    }
}

// Takes each land gate type through a partial opening, a pause, full opening, four views, a
// partial closing and full closing, in that order, since each step starts from the frame the last
// one left.
void landGateAndBeaconChecks(ActivityRun& run) {
    World& w = run.world;
    const Fences::Edge gate{1, 25, 25};
    int definitions = 0, timing = 0, endpoints = 0, pauses = 0, rotations = 0;
    const auto always = [](bool open) { return [open](const Fences::Edge&) { return open; }; };
    for (size_t t = 0; t < w.fences.types.size(); ++t) {
        const FenceType& type = w.fences.types[t];
        Animation* art = type.gateArt[0];
        // Leaves out tank and zoo walls, and types whose gate art is missing or is the fence's own
        // art, which have no separate gate to time.
        if (type.tankWall || type.zooWall || !art || art == type.fenceArt[0])
            continue;
        w.fences.place(gate, int(t), 0, w.map);
        Fences::Piece* piece = w.fences.at(gate);
        if (!piece) {
            // A piece that could not be placed is reported through the endpoint check and does not
            // count as a tested definition.
            ++endpoints;
            continue;
        }
        ++definitions;
        piece->isGate = true;
        piece->openFrame = 0;
        // The last frame index: 9 frames give 8, and a single frame gives 0, so such a gate is
        // expected to stay at 0 throughout.
        const float last = art->maxFrames >= 2 ? float(art->maxFrames - 1) : 0.0f;
        const float step = float(art->frameTime) * 0.0011f;

        w.fences.updatePortals(step, always(true));
        // After 1.1 frame times the gate should stand at 1.1, or at its last frame if that comes
        // sooner: 1.1 for 9 frames, 1.0 for 2.
        if (std::fabs(w.fences.at(gate)->openFrame - std::min(1.1f, last)) > 0.02f)
            ++timing;
        const float held = w.fences.at(gate)->openFrame;
        // The gate is told to close but given no time, so any movement means the pause is not
        // respected.
        w.fences.updatePortals(0, always(false));
        if (w.fences.at(gate)->openFrame != held)
            ++pauses;
        w.fences.updatePortals(100, always(true));
        if (std::fabs(w.fences.at(gate)->openFrame - last) > 0.01f)
            ++endpoints;
        for (int turn = 0; turn < 4; ++turn) {
            std::vector<Fences::Drawable> list;
            w.fences.collect(w.renderer, w.map, list);
            bool shown = false;
            for (const Fences::Drawable& d : list)
                if (d.animation == art) {
                    shown = true;
                    // Each drawing of the gate's art with another frame counts as a failure, and
                    // so does a view in which the art is not drawn. Four turns bring the camera
                    // back to where it started.
                    rotations += d.frame != int(last);
                }
            rotations += !shown;
            w.renderer.rotate(1);
        }
        w.fences.updatePortals(step, always(false));
        // The same pace backwards, stopping at 0: from frame 8 the gate should be at 6.9.
        if (std::fabs(w.fences.at(gate)->openFrame - std::max(last - 1.1f, 0.0f)) > 0.02f)
            ++timing;
        w.fences.updatePortals(100, always(false));
        if (w.fences.at(gate)->openFrame != 0)
            ++endpoints;
        // Clears the edge so that the next type is placed on an empty one.
        w.fences.remove(gate, w.map, true);
    }
    run.check("land gates use their own animation timing in both directions", definitions > 0 && timing == 0);
    run.check("land gates hold their closed and open endpoints", endpoints == 0);
    run.check("land gates freeze while paused", pauses == 0);
    run.check("land gates hold the open frame through all four camera rotations", rotations == 0);
    run.note("GATE AUDIT " + std::to_string(definitions) + " gate definitions\n");

    const int type = w.staff.typeIndex("staff/helicopt.ai");
    // A missing type or a failed hire ends in a null base here, which fails the artwork check and
    // skips the beacon test.
    const int id = type >= 0 ? w.staff.hire(type, 30.5f, 24.0f, w.map, w.fences, 0) : -1;
    Staff::Member* heli = id >= 0 ? w.staff.member(id) : nullptr;
    Animation* base = heli ? w.staff.baseArt(*heli) : nullptr;
    run.check("occupied BRT base uses its original animated beacon artwork", heli && base && base->maxFrames == 9);
    if (heli && base) {
        // Starts the animation from 0, so a frame above 0 in the drawings must come from the
        // single 0.2 s update that follows.
        heli->animTime = 0;
        heli->age = 0;
        w.staff.update(0.2f, w.map, w.fences);
        bool ok = true;
        for (int turn = 0; turn < 4; ++turn) {
            std::vector<Fences::Drawable> list;
            w.staff.draw(w.renderer, w.map, list, nullptr);
            bool shown = false;
            for (const Fences::Drawable& d : list)
                if (d.animation == base) {
                    shown = true;
                    ok = ok && d.frame > 0;
                }
            ok = ok && shown;
            w.renderer.rotate(1);
        }
        run.check("BRT beacon frames advance through all four map rotations", ok);
    }
    // Dismisses the whole staff of the world, not just the helicopter hired here.
    w.staff.clear();
}

} // namespace activity

} // namespace kx1
