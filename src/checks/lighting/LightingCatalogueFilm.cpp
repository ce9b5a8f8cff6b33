/*
 * Renders a captioned film of the zoo's lighting from a schedule that depends only on the frame
 * number. For each frame, runLightingCatalogueVideo asks frame for the segment, hour and view
 * turn, has buildScene lay out a new map when the segment changes, then draws, captions and writes
 * the picture. Segment 0 takes a showcase through a full day, the next ten show catalogue items
 * that have lighting definitions, and segment 11 shows shocks and camera flashes. The zoo stays
 * paused, so the loop itself moves the animation clocks on.
 */
#include "checks/lighting/LightingCatalogueFilm.h"

#include "checks/lighting/LightingReviewFilm.h"
#include "checks/lighting/LightingVideo.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "world/World.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

namespace kx1 {

namespace LightingCatalogueFilm {

namespace {

const char* const kShowcase[] = {
    "scenery/building/carousal.ai", "scenery/building/restrant.ai", "scenery/building/dfnt1.ai",
    "scenery/building/bgrstnd.ai",  "scenery/other/lamp.ai",        "scenery/building/junrest.ai",
    "scenery/building/fount2.ai",   "scenery/other/lightho.ai",     "scenery/foliage/xmastree.ai",
    "scenery/building/campfire.ai", "scenery/other/jappond.ai",     "scenery/other/dgate.ai",
};
const char* const kShowcaseAnimals[] = {"animals/elephant.ai", "animals/giraffe.ai", "animals/lion.ai"};
const char* const kEffectAnimals[] = {"animals/trex.ai", "animals/velocira.ai", "animals/ankylo.ai",
                                      "animals/smilo.ai"};
constexpr int kGuests = 8;
// One film frame at 24 frames a second; it has to agree with the 24.0 in frame, or animations
// would run at a different speed from the schedule.
constexpr float kStep = 1.0f / 24.0f;

} // namespace

Frame frame(int index) {
    const double t = index / 24.0;
    Frame f;
    if (t < 96) {
        f.caption = "Day and night - full cycle at 7.5x preview speed";
        // A quarter of an hour passes each second, starting at noon: 48 seconds in it is midnight,
        // and 96 seconds make the full 24 hours.
        f.hour = std::fmod(t * 0.25 + 12.0, 24.0);
        return f;
    }
    if (t < 196) {
        // Ten seconds per group and 2.5 seconds per view: at 124 seconds, floor(2.8) gives segment
        // 3, and 8 / 2.5 gives turn 3. The min keeps the turn from going past 3.
        f.segment = 1 + static_cast<int>(std::floor((t - 96.0) / 10.0));
        f.caption = "Native windows, signs, lamps, fire and water - group " + std::to_string(f.segment) + " of 10";
        f.turns = std::min(static_cast<int>(std::fmod(t - 96.0, 10.0) / 2.5), 3);
        return f;
    }
    f.segment = 11;
    f.caption = "Native electric shocks and camera flashes - cosmetic lighting";
    // The first five seconds play at 17.5, the rest at 0. A view lasts 3.5 seconds, so at 204
    // seconds the turn is 2.
    f.hour = t < 201 ? 17.5 : 0.0;
    f.turns = static_cast<int>((t - 196.0) / 3.5) % 4;
    return f;
}

// A colon ends the name before the extension is taken off, and a leading dot does not start an
// extension: "a.ai:x" gives "a", while ".ai" stays as it is.
std::string fileStem(const std::string& name) {
    const size_t slash = name.find_last_of("/\\");
    std::string part = slash == std::string::npos ? name : name.substr(slash + 1);
    if (const size_t colon = part.find(':'); colon != std::string::npos)
        part.resize(colon);
    if (part == "." || part == "..")
        return part;
    const size_t dot = part.rfind('.');
    if (dot != std::string::npos && dot > 0)
        part.resize(dot);
    return part;
}

std::vector<std::string> nativeItems(const std::vector<LightingAssets::Definition>& definitions,
                                     const std::vector<std::string>& catalogueFiles) {
    std::vector<std::string> stems;
    stems.reserve(catalogueFiles.size());
    for (const std::string& file : catalogueFiles)
        stems.push_back(fileStem(file));
    std::vector<std::string> items;
    for (const LightingAssets::Definition& d : definitions) {
        const std::string object = d.objectName ? d.objectName : "";
        if (d.id < 200 || d.id > 499 || object == "santa")
            continue;
        // The match is exact and takes the first file with that stem; stems runs parallel to
        // catalogueFiles, so the position serves both. Results follow the order of the
        // definitions, which decides the groups that sceneItems cuts.
        const auto at = std::find(stems.begin(), stems.end(), object);
        if (at != stems.end())
            items.push_back(catalogueFiles[static_cast<size_t>(at - stems.begin())]);
    }
    return items;
}

std::vector<std::string> sceneItems(int segment, const std::vector<std::string>& native) {
    if (segment == 0)
        return {std::begin(kShowcase), std::end(kShowcase)};
    if (segment < 1 || segment > kGroups)
        return {};
    // Segments count from 1, so segment 1 starts at item 0 and segment 2 at kGroupSize. The last
    // group may be short, and one that starts past the end is empty.
    const size_t first = static_cast<size_t>(kGroupSize * (segment - 1));
    const size_t end = std::min(static_cast<size_t>(kGroupSize * segment), native.size());
    if (first >= end)
        return {};
    return {native.begin() + static_cast<std::ptrdiff_t>(first), native.begin() + static_cast<std::ptrdiff_t>(end)};
}

// Four to a row, six tiles apart: k = 5 is column 1 of row 1, at 36.5, 38.5.
Spot itemSpot(int k) {
    return {30.5f + 6.0f * static_cast<float>(k % 4), 32.5f + 6.0f * static_cast<float>(k / 4)};
}

// Lanes run at x 28, 34, 40, 46 and 52 and at y 30, 36, 42 and 48. Item spots lie on tiles with x
// % 6 == 0 and y % 6 == 2, so no lane crosses a spot's own tile.
bool walkway(int x, int y) {
    return x >= 27 && x <= 54 && y >= 28 && y <= 50 && (x % 6 == 4 || y % 6 == 0);
}

const char* effectGuestAnimation(const std::string& typeName, int guest) {
    if (typeName == "man")
        return guest % 2 == 0 ? "fencezap" : "camera";
    if (typeName == "woman")
        return "camera";
    return "walk";
}

} // namespace LightingCatalogueFilm

namespace {

using namespace LightingCatalogueFilm;

// The animals of a special scene in a row, each known type adopted free and shown walking or testing the fence;
// only an animal that was adopted takes a place in the row.
void adoptRow(World& world, const char* const* names, size_t count, float x0, float dx, float y, const char* anim) {
    int k = 0;
    for (size_t i = 0; i < count; ++i) {
        const int type = world.animals.typeIndex(names[i]);
        if (type < 0)
            continue;
        const int id = world.animals.adopt(type, false, x0 + dx * static_cast<float>(k), y, &world.map,
                                           &world.fenceAnswers, true, 0);
        Animals::Member* m = world.animals.member(id);
        if (!m)
            continue;
        ++k;
        m->crated = false;
        m->egg = false;
        m->animation = anim;
        m->facingX = 0;
        m->facingY = -1;
    }
}

// Eight guests admitted at the entrance and lined up facing the scene.
void admitGuests(World& world, float x0, float y, bool effects) {
    world.guests.entranceX = 39;
    world.guests.entranceY = 44;
    for (int i = 0; i < kGuests; ++i)
        world.guests.admit(0.0);
    for (size_t k = 0; k < world.guests.guests.size(); ++k) {
        Guests::Guest& g = world.guests.guests[k];
        g.hidden = false;
        g.x = x0 + 2.0f * static_cast<float>(k);
        g.y = y;
        // A type outside the list gives an empty name, which effectGuestAnimation answers with
        // "walk".
        const bool known = g.type >= 0 && static_cast<size_t>(g.type) < world.guests.types.size();
        const std::string typeName = known ? world.guests.types[static_cast<size_t>(g.type)].name : "";
        g.animation = effects ? effectGuestAnimation(typeName, static_cast<int>(k)) : "walk";
        g.dirX = 0;
        g.dirY = -1;
    }
}

} // namespace

namespace LightingCatalogueFilm {

void buildScene(World& world, int segment, const std::vector<std::string>& native,
                const std::function<void()>& drawFrame) {
    world.loadBlank(100, 100);
    world.paused = true;
    world.mapEdit = true;
    world.renderer.zoom = 0.85f;
    // Turns the view back to rotation 0. The film loop counts its turns from there after each
    // build, so a leftover rotation would shift the views of the new segment.
    world.rotateView(-world.renderer.rotation);

    int k = 0;
    for (const std::string& name : sceneItems(segment, native)) {
        const Spot at = itemSpot(k);
        // k moves on only when the item was placed, so one that is refused leaves its spot to the
        // next.
        if (world.objects.add(name, at.x, at.y, 0))
            ++k;
    }
    for (int y = 28; y <= 50; ++y)
        for (int x = 27; x <= 54; ++x)
            if (walkway(x, y))
                world.map.setPath(x, y, "path");

    if (segment == 0) {
        adoptRow(world, kShowcaseAnimals, std::size(kShowcaseAnimals), 34.5f, 3.0f, 46.5f, "walk");
        admitGuests(world, 30.5f, 47.5f, false);
    } else if (segment == 11) {
        adoptRow(world, kEffectAnimals, std::size(kEffectAnimals), 34.5f, 4.0f, 38.5f, "test_fence");
        admitGuests(world, 33.5f, 44.5f, true);
        // The first electrified type is used; without one the scene has no fence. The 18 edges at
        // y 37 lie on the side that the animals at y 38.5 face.
        int fence = -1;
        for (size_t i = 0; i < world.fences.types.size() && fence < 0; ++i)
            if (world.fences.types[i].electrified)
                fence = static_cast<int>(i);
        if (fence >= 0)
            for (int x = 31; x <= 48; ++x)
                world.fences.place(Fences::Edge{1, x, 37}, fence, 0, world.map);
    }

    // The map records the edit; its height range is taken afresh from every corner.
    if (!world.map.rows.empty()) {
        // The limits start the wrong way round so that the first height measured replaces both.
        world.map.minHeight = INT32_MAX;
        world.map.maxHeight = INT32_MIN;
    }
    world.map.touch();
    world.rebuildIndex();
    world.renderer.centerOn(39.5f, 39.5f, 0);
    ExtraFlags::daynight = true;
    // This hour serves the frames drawn just below, which are not written to the film; the film
    // loop sets its own hour before each film frame.
    world.lightingHour() = segment == 0 ? 12.0 : 0.0;
    if (drawFrame)
        for (int i = 0; i < kBuildFrames; ++i)
            drawFrame();
}

} // namespace LightingCatalogueFilm

int runLightingCatalogueVideo(World& world, ResourceManager* resources, SDL_Renderer* renderer,
                              const std::function<void()>& drawFrame, std::FILE* out) {
    LightingVideoVariant variant;
    variant.refuseOddSize = false;
    LightingVideoStream stream(renderer, resources, variant, out);
    // The stream is started before any scene is built, so a refusal leaves the world as it was.
    if (!stream.startVideoStream(kFrames))
        return 1;

    ItemCatalog* catalog = ItemCatalog::instance();
    if (resources)
        catalog->build(resources, false);
    std::vector<std::string> files;
    for (const ItemCatalog::Item& item : catalog->items)
        files.push_back(item.file);
    const std::vector<std::string> native = nativeItems(LightingAssets::definitions(), files);

    // No segment is -1, so the first frame builds its scene.
    int previous = -1, turnsMade = 0;
    for (int j = 0; j < kFrames; ++j) {
        SDL_PumpEvents();
        const Frame f = frame(j);
        if (f.segment != previous) {
            buildScene(world, f.segment, native, drawFrame);
            previous = f.segment;
            turnsMade = 0;
        }
        if (f.turns != turnsMade) {
            // f.turns counts from the start of the segment while rotateView takes a step, so only
            // the difference is passed on; going from 3 back to 0 is a step of -3.
            world.rotateView(f.turns - turnsMade);
            turnsMade = f.turns;
        }
        world.lightingHour() = f.hour;
        // Animation clocks move by film time although the zoo is paused; the simulation itself stands still.
        world.objects.tick(kStep);
        for (Animals::Member& m : world.animals.members)
            m.animElapsed += kStep;
        for (Guests::Guest& g : world.guests.guests)
            g.animTime += kStep;
        if (drawFrame)
            drawFrame();
        // The caption lies over the finished picture, so it follows the draw and precedes the
        // write.
        stream.drawReviewCaption(f.caption);
        if (!stream.writeVideoFrame(j)) {
            stream.finish();
            return 1;
        }
    }
    stream.finish();
    ExtraFlags::daynight = false;
    world.lightingHour() = -1;
    return 0;
}

} // namespace kx1
