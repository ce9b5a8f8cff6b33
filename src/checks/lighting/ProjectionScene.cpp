// The projection group's first half: the light model on a synthetic projector and wall, then a native showcase
// of a lighthouse, a restaurant, a shop, a lamp and a salt tank with fluorescent corals and eels, whose
// projectors, receivers, caches, budgets and switch-off pixels are checked. The probes that follow are in
// ProjectionProbes.cpp.

#include "animals/AnimalTank.h"
#include "checks/CheckKit.h"
#include "checks/lighting/ProjectionChecks.h"
#include "checks/lighting/ProjectionParts.h"
#include "foundation/Extras.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace kx1 {

namespace ProjectionChecks {

namespace {

using Light = DayNightLighting::Light;
using Point = LightingAssets::Point;
// All bits set, so it equals neither the synthetic projector's owner id 7 nor the wall's 9.
constexpr uint64_t kNone = ~uint64_t{0};

// The synthetic projector: at (0, 0, 4) aiming along +x with a narrow fixed cone.
Light syntheticLight() {
    Light l;
    l.x = 0;
    l.y = 0;
    l.z = 4;
    l.reach = 12;
    l.ownerId = 7;
    l.power = 4;
    const uint8_t colour[4] = {220, 240, 255, 255};
    std::copy(colour, colour + 4, l.colour);
    // Both directions are the same and the sweep is 0, so the axis stays on +x and the checks can
    // use fixed points.
    l.direction = {1, 0, 0};
    l.baseDirection = {1, 0, 0};
    l.cone = 0.94f;
    l.sweep = 0;
    l.groundLit = 1.0f;
    l.haloRadius = 6;
    return l;
}

// A wall 6 wide and 8 high at x = 2, facing the projector.
LightingAssets::Model syntheticWall() {
    LightingAssets::Model m;
    m.origin = {2, -3, 0};
    // One cell 0.01 thick, starting at the plane x = 2 where the quad lies. A ray from (0, 0, 4)
    // to (4, 0, 4) crosses it at (2, 0, 4), in the middle of the wall.
    m.cell = {0.01f, 6, 8};
    m.nx = m.ny = m.nz = 1;
    LightingAssets::SurfaceQuad q;
    q.corners[0] = {2, -3, 0};
    q.corners[1] = {2, 3, 0};
    q.corners[2] = {2, 3, 8};
    q.corners[3] = {2, -3, 8};
    q.normal = q.faceNormal = {-1, 0, 0};
    m.quads.push_back(q);
    return m;
}

// Places the model without shift or turn. The instance keeps a pointer, so the model must outlive
// its place in the lighting's list.
DayNightLighting::Instance wallInstance(const LightingAssets::Model& model) {
    DayNightLighting::Instance i;
    i.model = &model;
    i.x = i.y = i.z = 0;
    i.cosA = 1;
    i.sinA = 0;
    i.ownerId = 9;
    i.surfaceFlags[0] = i.surfaceFlags[1] = 1;
    return i;
}

// Works directly on the world's lighting lists and rebuilds the index after changing them. It
// leaves both lists empty, so it has to run before the showcase is drawn.
void lightModelChecks(Harness& h) {
    DayNightLighting& lighting = h.world.lighting;
    Light L = syntheticLight();
    h.check(coneFactor(L, {6, 0, 4}) > 0.99f, "projector illuminates its forward axis");
    h.check(coneFactor(L, {-6, 0, 4}) == 0 && coneFactor(L, {0, 6, 4}) == 0,
            "cone rejects points behind and beside the fixture");
    h.check(lighting.lightReaching(L, {4, 0, 4}, {-1, 0, 0}, 8, true) > 0, "projector lights a facing receiver");

    const LightingAssets::Model wall = syntheticWall();
    lighting.instances.push_back(wallInstance(wall));
    lighting.indexInstances();
    // The same point and normal gave light just above. Now the wall at x = 2 stands between the
    // projector at x = 0 and the receiver at x = 4, and the result must be exactly 0.
    h.check(lighting.lightReaching(L, {4, 0, 4}, {-1, 0, 0}, 8, true) == 0,
            "an opaque wall blocks projected illumination");
    // Id 9 is the wall's own owner, so this receiver belongs to the same building. Sharing an
    // owner must not let light through the wall.
    h.check(lighting.lightReaching(L, {4, 0, 4}, {-1, 0, 0}, 9, true) == 0,
            "a building can obstruct its own recessed receiving surface");
    // This receiver lies in the wall's own plane, x = 2. It must stay lit although the ray ends on
    // the geometry that blocks the two points before.
    h.check(lighting.lightReaching(L, {2, 0, 4}, {-1, 0, 0}, 9, true) > 0,
            "surface offset prevents a clear facade from shadowing itself");

    // The excitation of fluorescent tissue: a plain blue point light, then red, then none, then blue behind the
    // wall.
    lighting.instances.clear();
    lighting.indexInstances();
    Light blue = L;
    blue.z = 2;
    // With no direction and a cone of 0 this is a point light, so the results below depend on
    // colour and obstruction and not on aim.
    blue.direction = blue.baseDirection = {0, 0, 0};
    blue.cone = 0;
    const uint8_t blueColour[4] = {0, 0, 255, 255};
    std::copy(blueColour, blueColour + 4, blue.colour);
    Light red = blue;
    red.colour[0] = 255;
    red.colour[2] = 0;
    const Point tissue{1, 0, 2};
    // Replaces the whole light list and indexes again before sampling. The instances stay as they
    // are, so a wall added beforehand takes part.
    auto excitation = [&](std::vector<Light> lights, const Point& p) {
        lighting.lights = std::move(lights);
        lighting.indexInstances();
        return lighting.sampleLocalLight(p, kNone);
    };
    const float blueValue = excitation({blue}, tissue);
    const float redValue = excitation({red}, tissue);
    const float darkValue = excitation({}, tissue);
    lighting.instances.push_back(wallInstance(wall));
    // The light is at (0, 0, 2) and this point at (4, 0, 2), behind the wall but well within the
    // reach of 12. A result of 0 therefore comes from the wall and not from distance.
    const float blockedValue = excitation({blue}, {4, 0, 2});
    h.check(blueValue > 0.2f, "blue excitation produces a tissue response");
    h.check(blockedValue == 0, "opaque geometry also blocks fluorescence excitation");
    h.check(redValue == 0 && darkValue == 0, "red light and darkness do not energize the fluorescent layer");
    // The wall instance points at the local model, so it must be gone before this function
    // returns.
    lighting.instances.clear();
    lighting.lights.clear();
    lighting.indexInstances();

    h.check(fluorescenceMaterial("animals/morayeel.ai") == 5001 &&
                fluorescenceMaterial("scenery/foliage/anemone.ai") == 5002 &&
                fluorescenceMaterial("animals/orca.ai") == 0,
            "the fluorescence mapping selects only supported reference materials");
}

// The showcase on the blank map; the tank and its animals only where their types exist.
void buildShowcase(World& world) {
    world.mapEdit = true;
    // The order of these objects matters: the restaurant has to be the second one, because
    // outlineProbes finds it by owner id 1 and objects[1].
    world.objects.add("scenery/other/lightho.ai", 35.5f, 34.5f, 0);
    world.objects.add("scenery/building/restrant.ai", 38.5f, 42.5f, 0);
    world.objects.add("scenery/building/atlshop.ai", 43.5f, 44.5f, 0);
    world.objects.add("scenery/other/lamp.ai", 42.5f, 39.5f, 0);
    // The tank's sides at x = 46 and x = 60 are the ones that buriedProbes aims its fixed points
    // at, so the two must be changed together.
    buildSaltTank(world, {46, 28, 60, 40}, "Fluorescence tank");
    world.objects.add("scenery/foliage/anemone.ai", 51.5f, 34.5f, 0);
    world.objects.add("scenery/foliage/dtcoral.ai", 55.5f, 34.5f, 0);
    const int eel = world.animals.typeIndex("animals/morayeel.ai");
    if (eel >= 0)
        for (float x : {50.5f, 53.5f, 56.5f}) {
            // The eels start inside the tank, at y = 33.5 between its sides at 28 and 40. An eel
            // that could not be adopted is passed over, and the fluorescence check later reports
            // the lack of a cue.
            const int id = world.animals.adopt(eel, false, x, 33.5f, &world.map, &world.fenceAnswers, true, -1);
            if (Animals::Member* m = id >= 0 ? world.animals.member(id) : nullptr) {
                m->crated = false;
                Animation* swim = world.animals.animation(*m, "subswim", false);
                // Falls back to "walk" when the type has no swimming animation, so the eel has
                // something to show either way.
                m->animation = swim ? "subswim" : "walk";
                m->height = m->targetHeight = 1;
            }
        }
    world.map.touch();
    world.rebuildIndex();
    world.renderer.zoom = 1;
    world.renderer.centerOn(44, 36, 0);
    world.lighting.clockOverride = 0;
}

// Reads the lists that the last drawn frame left in the lighting, so the showcase must have been
// drawn before.
void nativeSceneChecks(Harness& h) {
    DayNightLighting& lighting = h.world.lighting;
    h.check(lighting.projectors.size() == 1 && lighting.projectors[0] < lighting.lights.size() &&
                lighting.lights[lighting.projectors[0]].z > 9,
            "native lighthouse has a projector at its lantern");
    // Compares each value with the first corner value of the same receiver. A difference above
    // 0.01 shows that light falls off across a surface and is not one flat value.
    bool varies = false;
    for (const auto& perLight : lighting.projectorSamples)
        for (const auto& perReceiver : perLight)
            for (const auto& corners : perReceiver)
                for (float v : corners)
                    varies = varies || std::fabs(v - perReceiver.front()[0]) > 0.01f;
    h.check(varies, "native projected illumination varies across receiver corners");
    bool grid = false;
    // 48 cells on a side have 49 corner points, so the grid holds 49 x 49 = 2401 values.
    if (!lighting.projectors.empty() && lighting.projectors[0] < lighting.irradiance.size())
        grid = lighting.irradiance[lighting.projectors[0]].size() == 49u * 49u;
    h.check(grid, "projector ground uses its bounded 48-cell receiver grid");
    bool outward = false;
    // Looks for a light without a cone that still has a sideways direction, which tells an opening
    // in a building from a plain point light.
    for (const Light& l : lighting.lights)
        outward = outward || (l.cone <= 0 && std::fabs(l.direction.x) + std::fabs(l.direction.y) > 0.1f);
    h.check(outward, "building openings cast outward illumination");
}

DayNightLighting::ActorScene actorScene(World& world) {
    DayNightLighting::ActorScene s;
    s.map = &world.map;
    s.view = &world.renderer;
    s.fences = &world.fences;
    s.animals = &world.animals;
    s.piles = &world.piles;
    s.ambient = &world.ambient;
    s.objects = &world.objects;
    s.staff = &world.staff;
    s.guests = &world.guests;
    return s;
}

// Adds a strong blue light at (53, 34), the middle of the tank, and collects the actors directly,
// without drawing a frame. The saved lights are put back and a frame is drawn so that later checks
// see the plain showcase again.
void fluorescentCues(Harness& h) {
    DayNightLighting& lighting = h.world.lighting;
    const std::vector<Light> saved = lighting.lights;
    Light blue;
    blue.x = 53;
    blue.y = 34;
    blue.z = 0;
    blue.reach = 20;
    blue.ownerId = uint64_t(-2);
    blue.power = 60;
    const uint8_t colour[4] = {0, 120, 255, 255};
    std::copy(colour, colour + 4, blue.colour);
    blue.groundLit = 1.0f;
    blue.haloRadius = 6;
    lighting.lights.push_back(blue);
    lighting.collectActors(actorScene(h.world));
    bool eel = false, anemone = false, coral = false;
    // Materials 5001, 5002 and 5003 stand for the eel, the anemone and the coral. All three must
    // appear, so one missing kind fails the check even when the others glow.
    for (const auto& cue : lighting.glowRequests) {
        eel = eel || cue.material == 5001;
        anemone = anemone || cue.material == 5002;
        coral = coral || cue.material == 5003;
    }
    h.check(!lighting.glowRequests.empty() && eel && anemone && coral,
            "blue excitation activates native eel and both coral reference materials");
    lighting.lights = saved;
    h.draw();
}

void writeSources(Harness& h) {
    const DayNightLighting& lighting = h.world.lighting;
    CheckFile out(kLogPrefix, h.file("projection-source.txt"));
    for (size_t index : lighting.projectors) {
        if (index >= lighting.lights.size())
            continue;
        const Light& l = lighting.lights[index];
        // Both stay 0 in the output when no reach is cached for this light. The cache key joins
        // the owner id with the light's index.
        float lo = 0, hi = 0;
        const auto found = lighting.projectorReach.find({l.ownerId, index});
        if (found != lighting.projectorReach.end()) {
            lo = *std::min_element(found->second.reach.begin(), found->second.reach.end());
            hi = *std::max_element(found->second.reach.begin(), found->second.reach.end());
        }
        out << "origin=" << l.x << "," << l.y << "," << l.z << " axis=" << l.baseDirection.x << "," << l.baseDirection.y
            << "," << l.baseDirection.z << " reach=" << lo << "," << hi << "\n";
    }
    h.finishTable(out);
}

// Equal float caches: the same shapes and every value equal (a NaN is never equal).
bool sameValues(float a, float b) {
    return a == b;
}
// Both templates are declared before their bodies because they call each other for nested types.
// Lookup by argument searches std for arrays and vectors of floats, so it would not find an
// overload declared later here.
template <size_t N> bool sameValues(const std::array<float, N>& a, const std::array<float, N>& b);
template <typename T> bool sameValues(const std::vector<T>& a, const std::vector<T>& b);
template <size_t N> bool sameValues(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (size_t i = 0; i < N; ++i)
        if (!sameValues(a[i], b[i]))
            return false;
    return true;
}
template <typename T> bool sameValues(const std::vector<T>& a, const std::vector<T>& b) {
    // Testing the sizes first keeps the index within `b`; two empty vectors are equal.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameValues(a[i], b[i]))
            return false;
    return true;
}

void budgetChecks(Harness& h) {
    World& world = h.world;
    DayNightLighting& lighting = world.lighting;
    // Taken before the clock moves from 0 to 2.5. The turned beam must leave the scene key and the
    // count of irradiance builds as they were.
    const uint64_t signature = lighting.sceneKey, builds = lighting.irradianceBuilds;
    lighting.clockOverride = 2.5;
    h.draw();
    h.check(lighting.sceneKey == signature && lighting.irradianceBuilds == builds,
            "a sweeping projector reuses its static obstruction samples");
    h.check(lighting.projectors.size() <= 4, "projectors stay within the four-projector budget");

    const size_t objects = world.objects.objects.size();
    // Copies and not references, because the following draws overwrite both caches. They are taken
    // at clock 2.5, and the clock stays there until the comparison.
    const auto samples = lighting.projectorSamples;
    const auto surfaceLight = lighting.surfaceLight;
    // Four more lighthouses with the one in the showcase make five, one above the limit of four.
    for (float x : {70.5f, 73.5f, 76.5f, 79.5f})
        world.objects.add("scenery/other/lightho.ai", x, 72.5f, 0);
    world.rebuildIndex();
    h.draw();
    h.check(lighting.projectors.size() == 4, "five native lighthouses obey the four-projector limit");
    // Cuts the list back to its earlier length, which removes the added lighthouses and leaves the
    // showcase in place. The index is then rebuilt before drawing, and the caches must match
    // exactly, without a tolerance.
    if (world.objects.objects.size() > objects)
        world.objects.objects.resize(objects);
    world.rebuildIndex();
    h.draw();
    h.check(sameValues(lighting.projectorSamples, samples) && sameValues(lighting.surfaceLight, surfaceLight),
            "projector insertion and removal restores identical cached receivers");
}

// Draws each view with exact clipping and then with the fast path at the same clock, and the
// frames must be identical. The fast path is left switched on.
void tankClipChecks(Harness& h) {
    bool same = true;
    for (int v = 0; v < 4; ++v) {
        h.world.lighting.clockOverride = 0;
        useClipFastPath(false);
        h.draw();
        const FrameImage a = h.readFrame();
        useClipFastPath(true);
        h.draw();
        const FrameImage b = h.readFrame();
        same = same && sameFrame(a, b);
        h.world.rotateView(1);
    }
    h.check(same, "fluorescent marine bodies match exact tank clipping in four views");
}

void cueBudget(Harness& h) {
    DayNightLighting& lighting = h.world.lighting;
    // A copy is needed because the list is cleared before its first entry serves as the pattern
    // for the new requests.
    const std::vector<DayNightLighting::GlowRequest> copy = lighting.glowRequests;
    lighting.glowRequests.clear();
    lighting.glowingAnimations.clear();
    if (!copy.empty())
        for (int i = 0; i < 100; ++i)
            lighting.requestGlow(copy[0].animation, copy[0].x, copy[0].y, 1.0f, copy[0].material);
    h.check(!copy.empty() && lighting.glowRequests.size() == 64,
            "fluorescent materials obey the 64-visible-cue budget");
}

} // namespace

bool switchOffRestores(Harness& h) {
    featureFlags().daynight = false;
    h.draw();
    const FrameImage a = h.readFrame();
    featureFlags().daynight = true;
    h.draw();
    // The lit frame in between is the point of the test: anything it left behind in the drawing
    // state would show in the second unlit frame. A failed read-back gives false.
    featureFlags().daynight = false;
    h.draw();
    const FrameImage b = h.readFrame();
    featureFlags().daynight = true;
    return sameFrame(a, b);
}

// The light model runs on the blank map, and the scene checks after the showcase has been drawn 40
// times. cueBudget comes after the checks that need real cues, since it fills the list with
// copies.
void projectionFirstHalf(Harness& h) {
    h.draw();
    lightModelChecks(h);
    buildShowcase(h.world);
    h.draws(40);
    nativeSceneChecks(h);
    fluorescentCues(h);
    writeSources(h);
    budgetChecks(h);
    tankClipChecks(h);
    cueBudget(h);
    h.check(switchOffRestores(h), "switching lighting off restores the exact original pixels");
}

} // namespace ProjectionChecks

} // namespace kx1
