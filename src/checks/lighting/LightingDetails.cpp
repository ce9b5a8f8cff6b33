// The lighting detail checks: four small scenes on blank maps that test what the other lighting checks do not
// reach: analytic structures, fences, gates and raised paths; incremental placement beside two lamps; the
// brief light of shocks and camera flashes; and the expanded fixtures with food, dung and litter.

#include "checks/CheckKit.h"
#include "checks/lighting/LightingBenchTools.h"
#include "foundation/CheckLog.h"
#include "foundation/Extras.h"
#include "foundation/ItemCatalog.h"
#include "lighting/LightMaterial.h"
#include "lighting/LightingAssets.h"
#include "render/RenderScale.h"
#include "world/World.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx1 {

namespace {

// The owner ids the lighting gives the moving shapes of land gates: one per gate piece, at most 160.
constexpr uint64_t kGateOwners = (uint64_t{1} << 56) + (uint64_t{1} << 48);

// Carries what the four scenes share, so each scene method can draw, check and save without long
// argument lists. It is filled by position in runLightingDetails, so the order of the fields
// matters. The references, drawFrame among them, are borrowed from the caller and must outlive the
// run.
struct DetailRun {
    World& world;
    ResourceManager* resources;
    SDL_Renderer* renderer;
    std::string outDir;
    const std::function<void()>& drawFrame;
    CheckLog log;
    // Stays false until effects() has finished its table; runLightingDetails turns a false value
    // into a failed run.
    bool effectsWritten = false;

    // Draws without presenting. An empty drawFrame makes this do nothing, so checks that follow
    // then read whatever state the lighting already had.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            if (drawFrame)
                drawFrame();
    }

    // One frame read back and saved as outDir/name.png, then presented; a failed step counts a failure.
    void savePicture(const std::string& name) {
        // A fresh frame is drawn here because callers change the hour, view or gates just before
        // asking for a picture.
        if (drawFrame)
            drawFrame();
        int w = 0, h = 0;
        if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
            ++log.failures;
            return;
        }
        // The surface has the same RGBA32 layout that the read below asks for, so rows land in its
        // pixels directly, spaced by its own pitch.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!shot) {
            ++log.failures;
            return;
        }
        if (RenderScale::readBackHook)
            RenderScale::readBackHook();
        // The PNG is written only if the read succeeded, since && stops at the first failure. Both
        // calls report success as 0.
        const bool ok =
            RenderScale::readPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
            IMG_SavePNG(shot, (outDir + "/" + name + ".png").c_str()) == 0;
        if (!ok)
            ++log.failures;
        // The surface is released whether or not the save worked. Presenting comes last because
        // SDL does not promise the back buffer's contents after a present, so the pixels have to
        // be read first.
        SDL_FreeSurface(shot);
        RenderScale::renderPresent(renderer);
    }

    // The zoom is set only for the first scene; later scenes keep the zoom they find. That makes
    // structures(), the one caller passing true, the scene that has to run first.
    void blank(bool first) {
        world.loadBlank(100, 100);
        world.paused = true;
        world.mapEdit = true;
        if (first)
            world.renderer.zoom = 1.0f;
    }

    // Gate shapes are told from other actors by owner id alone: the range starts at kGateOwners
    // and ends before kGateOwners + 160. Reads the instances left by the last drawn frame, so draw
    // a frame after changing gates.
    int movingGateShapes() const {
        int n = 0;
        for (const DayNightLighting::Instance& i : world.lighting.actorInstances)
            if (i.ownerId >= kGateOwners && i.ownerId < kGateOwners + 160)
                ++n;
        return n;
    }

    // Only the first gate art slot is looked at. A type without it gives 0, which is why callers
    // clamp results such as count minus one to at least 0.
    int gateFrames(const FenceType& type) const { return type.gateArt[0] ? type.gateArt[0]->maxFrames : 0; }
    bool hasGate(const FenceType& type) const { return type.ownGateArt && type.gateArt[0] != nullptr; }

    void structures();
    void placement();
    void effects();
    void fixtures();
};

// Builds two upright quads in the plane y = 0, each 1 wide and 3 high, at x 0 to 1 and x 2 to 3.
// The open strip between x 1 and 2 is what the gap check shoots through.
LightingAssets::Model analyticPosts() {
    LightingAssets::Model m;
    const LightingAssets::Point n{0, -1, 0};
    LightingAssets::SurfaceQuad q;
    q.normal = q.faceNormal = n;
    q.corners[0] = {0, 0, 0};
    q.corners[1] = {1, 0, 0};
    q.corners[2] = {1, 0, 3};
    q.corners[3] = {0, 0, 3};
    m.quads.push_back(q);
    // The same quad is reused for the second post: its four corners are replaced and the normals
    // set above carry over.
    q.corners[0] = {2, 0, 0};
    q.corners[1] = {3, 0, 0};
    q.corners[2] = {3, 0, 3};
    q.corners[3] = {2, 0, 3};
    m.quads.push_back(q);
    return m;
}

void DetailRun::structures() {
    blank(true);
    const LightingAssets::Model posts = analyticPosts();
    // This ray crosses y = 0 at x = 0.5, z = 1, inside the first post. The next check moves it to
    // x = 1.5, which falls in the gap and must pass.
    log.check(posts.intersects({0.5f, -1, 1}, {0.5f, 1, 1}), "analytic structures block rays through a physical post");
    log.check(!posts.intersects({1.5f, -1, 1}, {1.5f, 1, 1}), "analytic structures transmit rays through the open gap");
    // The first ray comes from behind the normal and must still be blocked. The second ends at y =
    // -1, short of the plane, so a test that treated segments as endless lines would wrongly
    // report a hit.
    log.check(posts.intersects({0.5f, 1, 1}, {0.5f, -1, 1}) && !posts.intersects({0.5f, -2, 1}, {0.5f, -1, 1}),
              "analytic structures handle reverse rays and finite segments");

    // n counts the fence types placed and g the gates that really got a piece; the checks further
    // down compare the lighting against both.
    int n = 0, g = 0;
    for (size_t t = 0; t < world.fences.types.size(); ++t) {
        const FenceType& type = world.fences.types[t];
        // Skipped types do not advance n, so they leave no hole in the course.
        if (type.tankWall)
            continue;
        // Twelve types to a row, 2 tiles apart, with rows 3 tiles apart. For n = 13 this gives x =
        // 27 and y = 28.
        const int x = 25 + 2 * (n % 12), y = 25 + 3 * (n / 12);
        world.fences.place({1, x, y}, static_cast<int>(t), 0, world.map);
        if (hasGate(type)) {
            // The gate stands one tile further along y than its plain fence, in the space the row
            // spacing of 3 leaves free.
            const Fences::Edge gate{1, x, y + 1};
            world.fences.place(gate, static_cast<int>(t), 0, world.map);
            // The piece is looked up again because g must count only gates that exist. The gate is
            // set half open: 9 frames give frame 4.
            if (Fences::Piece* piece = world.fences.at(gate)) {
                piece->isGate = true;
                piece->openFrame = float(std::max(0, gateFrames(type) / 2));
                ++g;
            }
        }
        ++n;
    }
    WalkwayMap& decks = world.pathTiles();
    // Four deck tiles are set: a level pair at 6, one whose corners differ between 5 and 6, and a
    // low one at 1. They are the 4 added in the geometry count below, so change both together.
    decks[{40, 43}] = PathTile{"path", {6, 6, 6, 6}};
    decks[{41, 43}] = PathTile{"path", {6, 6, 6, 6}};
    decks[{39, 43}] = PathTile{"path", {5, 6, 6, 5}};
    decks[{37, 43}] = PathTile{"path", {1, 1, 1, 1}};
    world.map.setPath(36, 43, "path");
    // Two corners of the ground path tile beside the low deck are raised to 1, the low deck's own
    // value.
    if (WorldMap::Tile* tile = world.map.tile(36, 43)) {
        tile->corner[1] = 1;
        tile->corner[2] = 1;
    }
    // Tiles and decks were written directly, so the map is marked as changed and the index rebuilt
    // before the first frame is drawn.
    world.map.touch();
    world.rebuildIndex();
    world.renderer.centerOn(38, 35, 0);
    world.lightingHour() = 17.5;
    frames(12);

    DayNightLighting& lighting = world.lighting;
    // Guards the later comparisons: with few or no fence types loaded they could pass while
    // testing almost nothing.
    log.check(n >= 35 && g >= 10, "native fence course includes ordinary and gate artwork");
    log.report << "Structure totals native=" << n << " gates=" << g
               << " instances=" << lighting.structureInstances.size() << " pieces=" << world.fences.pieces.size()
               << '\n';
    // Models without faces are named in the report only; the count check below decides pass or
    // fail.
    for (const auto& [key, model] : lighting.structureModels)
        if (model.quads.empty())
            log.report << "Empty structure " << key << '\n';
    // Expects at least one shape for each fence, gate and deck tile. Gates are counted among the
    // moving shapes, so both lists are added: 40 fences and 12 gates would need 56.
    log.check(int(lighting.structureInstances.size()) + movingGateShapes() >= n + g + 4,
              "native fence and raised-path structure geometry is nonempty");
    log.check(movingGateShapes() == g, "every land gate is a moving shape");

    // Every gate is shut and one frame drawn. The key must not move, because a changed key would
    // mean the fixed structures were rebuilt for a mere swing.
    const uint64_t keyBefore = lighting.structureKey;
    for (auto& [edge, piece] : world.fences.pieces)
        if (piece.isGate)
            piece.openFrame = 0;
    frames(1);
    log.check(lighting.structureKey == keyBefore && movingGateShapes() == g,
              "a gate's swing doesn't remake the scenery's lighting");
    // Gates go back to half open so that the pictures show them that way. The type index is
    // checked before it is used on the type list.
    for (auto& [edge, piece] : world.fences.pieces)
        if (piece.isGate && piece.type >= 0 && size_t(piece.type) < world.fences.types.size() &&
            world.fences.types[size_t(piece.type)].gateArt[0])
            piece.openFrame = float(std::max(0, gateFrames(world.fences.types[size_t(piece.type)]) / 2));
    frames(1);

    // A plain box has six faces, so a model with more than 6 quads shows that some structure keeps
    // finer detail. The second flag needs at least one fence model with faces.
    bool sparse = false, fenceModel = false;
    for (const DayNightLighting::Instance& i : lighting.structureInstances)
        sparse = sparse || (i.model && i.model->quads.size() > 6);
    for (const auto& [key, model] : lighting.structureModels)
        fenceModel = fenceModel || (key.find("fence:") != std::string::npos && !model.quads.empty());
    log.check(sparse && fenceModel, "sparse fence meshes retain openings rather than solid slabs");
    // With no lights there is nothing to compare, and the check passes without calling the
    // comparison.
    log.check(lighting.lights.empty() || lighting.occlusionIndexMatches(),
              "structure irradiance shortlist matches exhaustive rays");

    // Each round saves a sunset and a night picture and then turns the view once, so the four
    // rounds give eight files.
    for (int i = 0; i < 4; ++i) {
        world.lightingHour() = 17.5;
        savePicture("structures_sunset_" + std::to_string(i));
        world.lightingHour() = 0;
        savePicture("structures_night_" + std::to_string(i));
        world.rotateView(1);
    }

    // Phase 0 shuts the gates and sets breakable fences to their decayed life, phase 1 opens gates
    // to their last frame, and phase 2 also drops the fences to life 0. The key is compared only
    // after phase 2, so it is the final state that must differ.
    const uint64_t keyBeforePhases = lighting.structureKey;
    for (int p = 0; p < 3; ++p) {
        for (auto& [edge, piece] : world.fences.pieces) {
            // A piece whose type is outside the list is left as it is, because the type is used as
            // an index next.
            if (piece.type < 0 || size_t(piece.type) >= world.fences.types.size())
                continue;
            const FenceType& type = world.fences.types[size_t(piece.type)];
            if (piece.isGate && type.gateArt[0])
                piece.openFrame = p == 0 ? 0.0f : float(std::max(0, gateFrames(type) - 1));
            else if (!piece.isGate && !type.indestructible)
                piece.life = p == 2 ? 0.0f : float(type.decayedLife);
        }
        world.lightingHour() = 17.5;
        savePicture("gate_damage_phase_" + std::to_string(p));
    }
    log.check(lighting.structureKey != keyBeforePhases,
              "gate and damage changes invalidate structural shadow geometry");
}

// Compares the three colour channels exactly, with no tolerance, and ignores the other fields of a
// point. Two empty lists count as equal, so callers that need real data must test for emptiness
// themselves.
bool sameColours(const std::vector<DayNightLighting::IrradiancePoint>& a,
                 const std::vector<DayNightLighting::IrradiancePoint>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!std::equal(a[i].colour, a[i].colour + 3, b[i].colour))
            return false;
    return true;
}

// Two lamps stand 20 tiles apart and a rock is put beside the first. The second lamp's grid must
// then stay untouched, the work must stay within one grid, and the result must equal lighting
// built from nothing.
void DetailRun::placement() {
    blank(false);
    world.renderer.centerOn(40, 32, 0);
    world.lightingHour() = 0;
    world.objects.add("scenery/other/lamp.ai", 30.5f, 30.5f, 0);
    world.objects.add("scenery/other/lamp.ai", 50.5f, 30.5f, 0);
    world.rebuildIndex();
    frames(12);
    DayNightLighting& lighting = world.lighting;
    // This is a copy, so the later rebuild cannot change it. With fewer than two grids it stays
    // empty, and the first check below then fails instead of comparing nothing with nothing.
    const std::vector<DayNightLighting::IrradiancePoint> distant =
        lighting.irradiance.size() >= 2 ? lighting.irradiance[1] : std::vector<DayNightLighting::IrradiancePoint>{};

    // The first catalogue item marked as rocks goes one tile from the first lamp and 19 from the
    // second.
    for (const ItemCatalog::Item& item : ItemCatalog::instance()->items)
        if (item.members.count("rocks")) {
            world.objects.add(item.file, 31.5f, 30.5f, 0);
            break;
        }
    world.rebuildIndex();
    // The counter is summed over four frames, so a rebuild spread over several of them is still
    // counted in full. At least one point must be redone, and no more than 441.
    uint64_t rays = 0;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        rays += lighting.statistics.irradiancePoints;
    }
    log.check(!distant.empty() && lighting.irradiance.size() >= 2 && sameColours(lighting.irradiance[1], distant),
              "local placement preserves distant irradiance byte for byte");
    log.check(rays >= 1 && rays <= 441, "local placement rebuilds only the affected lamp grid");
    log.check(lighting.occlusionIndexMatches(), "placement still agrees with exhaustive obstruction rays");

    // A second lighting object with no earlier state is prepared from the same world, at the same
    // forced hour 0, to serve as the reference.
    auto fresh = std::make_unique<DayNightLighting>();
    fresh->hourOverride = 0;
    int w = 0, h = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    // The scene holds pointers into the world and copies nothing, so the world must stay put while
    // it is in use.
    DayNightLighting::Scene scene;
    scene.fences = &world.fences;
    scene.walkways = &world.pathTiles();
    scene.staff = &world.staff;
    // Preparation is repeated ten times so that work spread over several calls can complete before
    // the results are compared.
    for (int i = 0; i < 10; ++i)
        fresh->prepare(scene, resources, world.objects, world.map, world.renderer, 0.0, w, h, renderer);
    // The sizes are compared first and each loop stops once same is false, so neither object is
    // indexed past its end.
    bool same = fresh->irradiance.size() == lighting.irradiance.size() &&
                fresh->surfaceLight.size() == lighting.surfaceLight.size();
    for (size_t i = 0; same && i < lighting.irradiance.size(); ++i)
        same = sameColours(lighting.irradiance[i], fresh->irradiance[i]);
    for (size_t i = 0; same && i < lighting.surfaceLight.size(); ++i) {
        same = lighting.surfaceLight[i].size() == fresh->surfaceLight[i].size();
        for (size_t q = 0; same && q < lighting.surfaceLight[i].size(); ++q)
            for (int c = 0; c < 3; ++c)
                same = same && lighting.surfaceLight[i][q][size_t(c)] == fresh->surfaceLight[i][q][size_t(c)];
    }
    log.check(same, "incremental placement lighting matches a fresh complete rebuild");
}

// Adds up the weights of the materials found for one direction, frame and effect. A result of 0
// means the effect lights no pixels in that view.
int materialPixels(Animation& art, SDL_Renderer* renderer, int d, int frame, int effect) {
    int pixels = 0;
    for (const LightMaterial& m : *findLightMaterial(art, renderer, static_cast<CompassDirection>(d), frame, effect))
        pixels += m.weight;
    return pixels;
}

// Turns a frame position into seconds, taking frameTime as milliseconds and at least 1. With 100
// ms frames, position 13.1 gives 1.31 s. Callers add 0.1 so that the clock falls inside the wanted
// frame and rounding cannot slip to the one before.
float clockAt(const Animation& art, double frame) {
    return float(std::max(1.0, double(art.frameTime)) * frame / 1000);
}

void DetailRun::effects() {
    blank(false);
    world.renderer.centerOn(44, 43, 0);
    world.lightingHour() = 0;
    CheckFile csv("[LightingDetails]", outDir + "/effects.csv");
    csv << "resource,direction,peak_frame,pixels\n";
    static const char* const kSpecies[] = {
        "animals/allo.ai",   "animals/ankylo.ai", "animals/caudipt.ai", "animals/coelo.ai", "animals/iguano.ai",
        "animals/lambeo.ai", "animals/smilo.ai",  "animals/spino.ai",   "animals/trex.ai",  "animals/velocira.ai"};
    int adopted = 0;
    for (const char* resource : kSpecies) {
        const int t = world.animals.typeIndex(resource);
        // A missing species counts as a failure, and the loop goes on so that the others are still
        // tested.
        if (t < 0) {
            log.check(false, std::string(resource) + " exists");
            continue;
        }
        // The probe is never added to the world; it serves only to look up the art for this type.
        Animals::Member probe;
        probe.type = t;
        int total = 0, peak0 = 0;
        if (Animation* art = world.animals.animation(probe, "test_fence", true)) {
            for (int d = 0; d < 4; ++d) {
                // Finds the frame with the most lit pixels in this direction. The strict
                // comparison keeps the earliest frame on a tie, and a direction with no emission
                // is written as peak 0 with 0 pixels.
                int peak = 0, best = 0;
                for (int f = 0; f < art->maxFrames; ++f) {
                    const int e = LightingAssets::effectFor(resource, "test_fence", f);
                    const int pixels = e != 0 ? materialPixels(*art, renderer, d, f, e) : 0;
                    if (pixels > best) {
                        best = pixels;
                        peak = f;
                    }
                }
                csv << resource << ',' << d << ',' << peak << ',' << best << '\n';
                total += best;
                // Only direction 0 supplies the peak used below, both for the walk and idle checks
                // and for posing the adopted animal.
                if (d == 0)
                    peak0 = peak;
            }
        }
        log.check(total > 0, std::string(resource) + " native electrical emission exists");
        log.check(LightingAssets::effectFor(resource, "walk", peak0) == 0 &&
                      LightingAssets::effectFor(resource, "idle", peak0) == 0,
                  std::string(resource) + " normal poses never emit");
        // Animals stand five to a row, 4 tiles apart: number 6 gets x = 40.5 and y = 44.5. The
        // number advances even if the adoption fails, which leaves that place empty.
        const int id = world.animals.adopt(t, false, 36.5f + 4 * float(adopted % 5), 40.5f + 4 * float(adopted / 5),
                                           &world.map, &world.fenceAnswers, true, -1);
        ++adopted;
        if (Animals::Member* m = id >= 0 ? world.animals.member(id) : nullptr) {
            m->crated = false;
            m->egg = false;
            m->animation = "test_fence";
            Animation* art = world.animals.animation(*m, "test_fence", true);
            // The clock is set by hand to just inside the peak frame, so the animal is posed at
            // its brightest moment.
            m->animElapsed = art ? clockAt(*art, peak0 + 0.1) : 0;
            m->facingX = 0;
            m->facingY = -1;
        }
    }

    // Hands the art back through its last parameter, so a caller can tell missing art (null, sum
    // 0) from art whose exposure lights no pixels. The sum covers four directions at frame 13.
    auto cameraSum = [&](Guests::Guest& guest, const std::string& typeName, Animation*& art) {
        art = world.guests.animation(guest, "camera");
        int sum = 0;
        if (art) {
            const int effect = LightingAssets::effectFor("guests/" + typeName, "camera", 13);
            for (int d = 0; d < 4; ++d)
                sum += materialPixels(*art, renderer, d, 13, effect);
        }
        return sum;
    };
    world.guests.entranceX = 44;
    world.guests.entranceY = 45;
    for (int i = 0; i < 4; ++i)
        world.guests.admit(0);
    // Only men and women move this offset on, so they stand 2 tiles apart while any other guest
    // shares the current spot.
    float c = 0;
    for (Guests::Guest& guest : world.guests.guests) {
        guest.hidden = false;
        guest.x = 39.5f + c;
        guest.y = 47.5f;
        if (guest.type < 0 || size_t(guest.type) >= world.guests.types.size())
            continue;
        const std::string typeName = world.guests.types[size_t(guest.type)].name;
        if (typeName != "man" && typeName != "woman")
            continue;
        guest.animation = "camera";
        Animation* art = nullptr;
        const int sum = cameraSum(guest, typeName, art);
        if (art) {
            guest.animTime = clockAt(*art, 13.1);
            log.check(sum > 0, typeName + " native camera exposure has mapped pixels");
        }
        c += 2;
    }
    // The loop above covers only the guests who happened to be admitted. This one tests both types
    // by probe whoever came in, and here missing camera art is a failure.
    for (size_t t = 0; t < world.guests.types.size(); ++t) {
        const std::string typeName = world.guests.types[t].name;
        if (typeName != "man" && typeName != "woman")
            continue;
        Guests::Guest probe;
        probe.type = static_cast<int32_t>(t);
        Animation* art = nullptr;
        const int sum = cameraSum(probe, typeName, art);
        if (art)
            log.check(sum > 0, typeName + " deterministic four-view camera flash");
        else
            log.check(false, typeName + " camera art exists");
    }
    using LightingAssets::effectFor;
    // Frame 13 is the only one of the three neighbours allowed to flash. The man is tested on the
    // frames either side, the woman on the exposure itself.
    log.check(effectFor("guests/man", "camera", 12) == 0 && effectFor("guests/man", "camera", 14) == 0 &&
                  effectFor("guests/woman", "camera", 13) == 1002,
              "camera gate excludes frames before and after exposure");
    log.check(effectFor("guests/man", "fencezap", 47) == 1003 && effectFor("guests/man", "fencezap", 46) == 0 &&
                  effectFor("guests/man", "fencezap", 48) == 0,
              "guest shock follows intermittent native flash frames");
    log.check(effectFor("animals/orca.ai", "test_fence", 13) == 0 && !LightingAssets::findDefinition("jellyfsh") &&
                  !LightingAssets::findDefinition("morayeel") && !LightingAssets::findDefinition("buoy"),
              "ordinary animals and research holds have no invented light");
    world.rebuildIndex();
    frames(25);
    // The count is taken before the pictures, which draw more frames. Up to ten animals are posed
    // at their peaks besides the guests, so there can be more candidates than the eight allowed.
    const size_t flashes = world.lighting.effectLights.size();

    log.check(flashes > 0 && flashes <= 8, "simultaneous flash sources stay within eight-source bound");
    for (int i = 0; i < 4; ++i) {
        savePicture("electric_camera_" + std::to_string(i));
        world.rotateView(1);
    }
    // Animals and guests are switched to walking and a single frame is drawn. Both effect lists
    // must be empty after that one frame, so no light may linger or fade out slowly.
    for (Animals::Member& m : world.animals.members) {
        m.animation = "walk";
        m.animElapsed = 0;
    }
    for (Guests::Guest& g : world.guests.guests) {
        g.animation = "walk";
        g.animTime = 0;
    }
    frames(1);
    log.check(world.lighting.effectLights.empty() && world.lighting.glowRequests.empty(),
              "brief effects leave no persistent emitter after animation changes");
    // The table is closed only after its last row, and the result is kept because a lost table
    // must fail the run.
    effectsWritten = csv.finish();
}

void DetailRun::fixtures() {
    blank(false);
    static const char* const kFixtures[] = {
        "scenery/building/dfnt1.ai",   "scenery/building/fount2.ai", "scenery/other/junpond.ai",
        "scenery/building/geyser1.ai", "scenery/other/vent1.ai",     "scenery/foliage/xmastree.ai",
        "scenery/other/dgate.ai",      "scenery/other/streetlt.ai",  "scenery/building/junrest.ai"};
    int placed = 0;
    // Items stand three to a row, 6 tiles apart: with four placed, the next goes to x = 39.5, y =
    // 40.5. Only a successful add moves on, so a missing item leaves no gap.
    for (const char* file : kFixtures)
        if (world.objects.add(file, 33.5f + 6 * float(placed % 3), 34.5f + 6 * float(placed / 3), 0))
            ++placed;
    for (PlacedObjects::Object& o : world.objects.objects)
        if (o.useArt) {
            // Objects with use art are put halfway through it instead of waiting for a visitor or
            // a random start. With 20 frames of 100 ms, both clocks are set to 1 second.
            o.occupied = true;
            o.randomUsePlaying = true;
            const double clock = std::max(1.0, double(o.useArt->frameTime)) * (o.useArt->maxFrames * 0.5) / 1000;
            o.idleClock = clock;
            o.useClock = clock;
        }
    // Dung, litter and food lie on three neighbouring tiles. The shadow check below expects at
    // least three actors, so removing one pile means lowering that bound too.
    world.piles.add(Piles::Dung, -1, 41, 42);
    world.piles.add(Piles::Trash, -1, 42, 42);
    world.piles.addFood(-1, 43, 42, 1, "herbchow");
    world.rebuildIndex();
    world.renderer.centerOn(39, 40, 0);
    frames(30);
    // Nine items are listed, so one may be absent without failing the check.
    log.check(placed >= 8, "expanded native fixture places water/fire/building/holiday families");
    const uint32_t shadowActors = world.lighting.statistics.actors;
    log.report << "Item shadow actors=" << shadowActors << " items=" << world.piles.piles.size() << '\n';
    // The art and geometry lines are there to help explain a failure; they do not affect the
    // result.
    for (const Piles::Pile& pile : world.piles.piles)
        if (Animation* art = world.piles.artFor(pile))
            log.report << "Item art " << art->folder << '\n';
    for (const auto& [key, model] : world.lighting.actorModels)
        if (key.first.find("food/") != std::string::npos || key.first.find("poo") != std::string::npos ||
            key.first.find("trash") != std::string::npos)
            log.report << "Item geometry " << key.first << " faces=" << model.model.quads.size() << '\n';
    log.check(shadowActors >= 3, "food dung and litter participate in shadow collection");
    for (int k = 0; k < 4; ++k) {
        world.lightingHour() = 17.5;
        savePicture("materials_sunset_" + std::to_string(k));
        world.lightingHour() = 0;
        savePicture("materials_night_" + std::to_string(k));
        world.rotateView(1);
    }
}

} // namespace

int runLightingDetails(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                       const std::function<void()>& drawFrame) {
    // Positional values: the empty braces start a new log, and false marks the effects table as
    // not yet written.
    DetailRun run{world, resources, renderer, outDir, drawFrame, {}, false};
    {
        // The switches and the forced hour come back on every way out.
        ValueGuard<bool> dayNight(featureFlags().daynight, true);
        // Raised paths must be on while structures() runs, since it sets deck tiles. The inner
        // block ends the guards before the report is written.
        ValueGuard<bool> raised(featureFlags().elevatedpaths, true);
        // Setting the hour to -1 ends the forced hour that the scenes leave behind.
        ScopeGuard hour([&] { world.lightingHour() = -1; });
        run.structures();
        run.placement();
        run.effects();
        run.fixtures();
    }
    run.log.report << "Failures: " << run.log.failures << '\n';
    const std::string text = run.log.report.str();
    const bool reportWritten = writeCheckFile("[LightingDetails]", outDir + "/detail-checks.txt", text);
    SDL_Log("[LightingDetails] %s", text.c_str());
    // A report or table that is not on disk makes the run a failure, whatever its lines say.
    if (!reportWritten || !run.effectsWritten)
        return 1;
    return run.log.result();
}

} // namespace kx1
