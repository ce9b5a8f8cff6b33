// The shadow checks' entry and report, the model cache rows and the sun depth rows.

#include "checks/lighting/ShadowChecks.h"

#include "checks/CheckKit.h"
#include "lighting/TimeOfDay.h"
#include "world/World.h"
#include "worldcore/WorldMap.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace kx1 {

namespace ShadowChecks {

namespace {

using LightingAssets::Model;
using LightingAssets::Point;
using LightingAssets::SunDepth;

constexpr uint32_t kNoId = ~0u; // no texel is skipped
// The receiver direction handed to shadowAt: both parts are zero for level receivers, while the
// two object rows pass {-1, 0}.
constexpr std::array<float, 2> kUp = {0, 0};

// The current state becomes the terrain-only base: its heights and ids are saved, nothing is dirty.
void makeBase(SunDepth& map) {
    // Call this once the fixed scene is drawn and before any actor box or actor triangle, because
    // sameAsBase compares against what is saved here.
    map.staticHeights = map.heights;
    map.staticIds = map.ids;
    map.dirtyRects.clear();
    map.restoreTerrain();
}

// The corners go round the quad in order, twelve floats in one record, where addTriangle takes
// three separate points.
void quad(SunDepth& map, Point a, Point b, Point c, Point d) {
    const float record[12] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, d.x, d.y, d.z};
    map.addTriangleRecord(record);
}

// Whether the shadow read with this frame's actors equals the terrain-only one at the point.
bool sameAsBase(const SunDepth& map, const Point& p) {
    // The comparison is exact, with no tolerance: both reads use the same point and direction, so
    // a point no actor touches must give the very same number.
    return map.shadowAt(p, kUp, kNoId, false) == map.shadowAt(p, kUp, kNoId, true);
}

} // namespace

Model testModel() {
    Model m;
    m.origin = {-1, -1, 0};
    m.cell = {1, 1, 1};
    // One cell along each axis, so `solid` has 1 x 1 x 1 = 1 entry and solidCount below must agree
    // with it.
    m.nx = m.ny = m.nz = 1;
    m.solid = {1};
    LightingAssets::SurfaceQuad q;
    q.corners[0] = {0, 0, 0};
    q.corners[1] = {1, 0, 0};
    q.corners[2] = {1, 1, 0};
    q.corners[3] = {0, 1, 0};
    q.normal = q.faceNormal = {0, 0, 1};
    m.quads = {q};
    m.solidCount = 1;
    return m;
}

// Encodes the model once under key 123; the refusal rows then decode that result with a wrong key
// or from a damaged copy. `out` is shared by all the decodes, and the truncated row relies on what
// the first one left in it.
void cacheChecks(const LightingCheckLog& log, const CacheCodec& codec) {
    const Model model = testModel();
    const std::vector<uint8_t> bytes = codec.encode(123, model);
    Model out;
    // An empty result means encoding failed; decoding is then skipped and the row fails through
    // `decoded`, before quads[0] could be read from an empty list.
    const bool decoded = !bytes.empty() && codec.decode(123, bytes, out);
    log.check("compressed geometry cache round-trips the actual solid and surface",
              decoded && out.solid == model.solid && out.quads.size() == 1 && out.quads[0].corners[2].x == 1);
    // The bytes are the good ones and only the key differs, 124 against 123, so nothing but the
    // key can cause the refusal.
    log.check("different source-shape key rejects stale cached geometry", !codec.decode(124, bytes, out));

    // A copy too short for the byte a row changes is decoded unchanged (only when encoding failed).
    std::vector<uint8_t> corrupt = bytes;
    // Flipping the low seven bits changes the byte whatever it held. An empty vector has no last
    // byte, hence the test.
    if (!corrupt.empty())
        corrupt.back() ^= 0x7F;
    log.check("corrupt compressed geometry is rejected safely", !codec.decode(123, corrupt, out));
    std::vector<uint8_t> truncated = bytes;
    if (truncated.size() > 12)
        truncated.resize(12);
    // `out` still holds the one quad of the first decode, so the row also fails when a refused
    // read clears or replaces it.
    log.check("truncated cache cannot replace a valid model",
              !codec.decode(123, truncated, out) && out.quads.size() == 1);
    std::vector<uint8_t> oversized = bytes;
    // Four bytes of 0xFF read as 4294967295 in either byte order, the largest value a 32-bit field
    // can hold.
    if (oversized.size() >= 24)
        for (size_t i = 20; i < 24; ++i)
            oversized[i] = 0xFF;
    log.check("oversized cache allocation is rejected before decompression", !codec.decode(123, oversized, out));

    Model nan = testModel();
    // A single NaN is enough; the encoder must answer with an empty vector, its sign for a
    // refusal.
    nan.cell.x = std::numeric_limits<float>::quiet_NaN();
    log.check("non-finite geometry is never cached", codec.encode(123, nan).empty());
}

// One map, `scene`, is carried through most rows: roof, then roof with one actor, then with two,
// then restored, then reset for the terrace. Moving a row changes what it sees.
void sunDepthChecks(const LightingCheckLog& log, const std::function<void(SunDepth&)>& afterReset) {
    auto reset = [&](SunDepth& map, int resolution, float origin, double hour, float shiftX, float shiftY) {
        map.reset(resolution, origin, origin, 16, hour, shiftX, shiftY);
        if (afterReset)
            afterReset(map);
    };

    // The roof: a unit square at height 2 whose shadow falls on x 1 to 2 of the ground.
    SunDepth scene;
    // The shift is sideways distance per unit of height: 0.5 times the roof's height of 2 moves
    // its shadow by 1, from x 0 to 1 over to x 1 to 2.
    reset(scene, 256, -4, 12, 0.5f, 0);
    scene.currentId = 1;
    quad(scene, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2});
    log.check("roof casts a displaced shadow onto lower ground",
              scene.shadowAt({1.5f, 0.5f, 0}, kUp, kNoId, false) > 0.9f);
    log.check("ground outside the projected roof stays lit", scene.shadowAt({-0.5f, 0.5f, 0}, kUp, kNoId, false) == 0);
    log.check("a receiver at roof height stays lit", scene.shadowAt({0.5f, 0.5f, 2}, kUp, kNoId, false) == 0);
    // At height 1 the roof is only 1 higher, so its shadow lies on x 0.5 to 1.5 and covers 1.2.
    // The receiver's id, 2, is not the roof's.
    log.check("a lower object receives a taller object's shadow",
              scene.shadowAt({1.2f, 0.5f, 1}, {-1, 0}, 2, false) > 0.9f);
    // The same point read with the roof's own id, 1: texels of that id are skipped, so the answer
    // drops from over 0.9 to exactly 0.
    log.check("coarse surface edges do not shadow their own smooth artwork",
              scene.shadowAt({1.2f, 0.5f, 1}, {-1, 0}, 1, false) == 0);

    // Actors over the roof scene: a low box on the ground, then one in the air.
    makeBase(scene);
    // The box reports the actor's bounds and the quad draws its top at height 1, whose ground
    // shadow is x 3.5 to 4.5. The rows below read it at 3.8.
    scene.boxRect({3, 0, 0}, {4, 1, 1});
    scene.currentId = 3;
    quad(scene, {3, 0, 1}, {4, 0, 1}, {4, 1, 1}, {3, 1, 1});
    log.check("moving actor adds its own current shadow", scene.shadowAt({3.8f, 0.5f, 0}, kUp, kNoId, false) > 0.9f);
    log.check("ground below an actor stays eligible for current-pose shadow sampling",
              scene.coarseOccluded({3.8f, 0.5f, 0}));
    log.check("low ground actor cannot invalidate a taller roof's cached shadow",
              !scene.coarseOccluded({3.8f, 0.5f, 3}));
    {
        // The grid has 32 x 40 points at four heights, 5120 in all. Only points the coarse test
        // lets go are compared, and over 1000 of them are required so that the row cannot pass on
        // an empty set.
        int skipped = 0;
        bool mismatch = false;
        for (const float z : {0.0f, 0.5f, 1.0f, 3.0f})
            for (int i = -8; i <= 23; ++i)
                for (int j = -8; j <= 31; ++j) {
                    const Point p{float(j) * 0.25f, float(i) * 0.25f, z};
                    if (scene.coarseOccluded(p))
                        continue;
                    ++skipped;
                    mismatch = mismatch || !sameAsBase(scene, p);
                }
        log.check("height-aware pruning matches complete depth sampling at all skipped receivers",
                  !mismatch && skipped > 1000);
    }
    // The top is 2 above the receiver at height 3, so the shadow moves by 1 to x 3 to 4, with 3.5
    // in its middle.
    scene.boxRect({2, 0, 4}, {3, 1, 5});
    scene.currentId = 4;
    quad(scene, {2, 0, 5}, {3, 0, 5}, {3, 1, 5}, {2, 1, 5});
    log.check("airborne actor still casts onto a building roof",
              scene.coarseOccluded({3.5f, 0.5f, 3}) && scene.shadowAt({3.5f, 0.5f, 3}, kUp, kNoId, false) > 0.9f);

    // Fine actor blocks: an actor box whose drawn parts fill only two opposite corners, under five suns.
    bool mismatch = false;
    int coarseTotal = 0, rejected = 0;
    // The sun shifts cover both directions, none at all, and slopes on either side of one.
    for (const float shift : {-1.7f, -0.35f, 0.0f, 0.5f, 2.3f}) {
        SunDepth map;
        reset(map, 128, -5, 17, shift, 0.37f);
        map.currentId = 1;
        map.addTriangle({0, 0, 3}, {2, 0, 3}, {2, 2, 3});
        map.addTriangle({0, 0, 3}, {2, 2, 3}, {0, 2, 3});
        makeBase(map);
        // The box spans 3 x 3 tiles up to height 4, but only a low patch at one corner and a high
        // one at the opposite corner are drawn. The empty rest is what the fine test should let
        // go.
        map.boxRect({0, 0, 0}, {3, 3, 4});
        map.currentId = 2;
        map.addTriangle({0, 0, 1}, {1, 0, 1}, {1, 1, 1});
        map.addTriangle({0, 0, 1}, {1, 1, 1}, {0, 1, 1});
        map.addTriangle({2, 2, 4}, {3, 2, 4}, {3, 3, 4});
        map.addTriangle({2, 2, 4}, {3, 3, 4}, {2, 3, 4});
        // The steps 0.137 and 0.129 put the points at uneven places between texels. There are 55 x
        // 55 points at four heights, 12100 for each sun.
        for (const float z : {0.0f, 0.7f, 2.5f, 4.5f})
            for (int i = -10; i <= 44; ++i)
                for (int j = -10; j <= 44; ++j) {
                    const Point p{float(j) * 0.137f, float(i) * 0.129f, z};
                    // The same point is asked twice on the same map, with the block test off and
                    // then on, so that the two answers differ by that test alone.
                    map.tileTest = false;
                    const bool coarse = map.coarseOccluded(p);
                    map.tileTest = true;
                    const bool fine = map.coarseOccluded(p);
                    coarseTotal += coarse ? 1 : 0;
                    rejected += coarse && !fine ? 1 : 0;
                    if (!fine && !mismatch)
                        mismatch = !sameAsBase(map, p);
                }
        // Restoring must also clear the touched marks; one left over would make a later actor's
        // test look at blocks nothing has changed.
        map.restoreTerrain();
        for (const uint8_t touched : map.tileTouched)
            mismatch = mismatch || touched != 0;
    }
    log.check("fine actor blocks preserve full PCF results at fractional borders and raised receivers", !mismatch);
    // The upper limit matters as much as the lower: a fine test that rejected every coarse hit
    // would have lost the real shadows too.
    log.check("actual changed texels reject empty parts of actor bounding boxes",
              rejected > 100 && rejected < coarseTotal);

    // Goes back to the roof-only state makeBase saved, so the point at x 3.8 that was dark under
    // the first actor must now read 0.
    scene.restoreTerrain();
    log.check("previous actor position leaves no shadow trail",
              scene.shadowAt({3.8f, 0.5f, 0}, kUp, kNoId, false) == 0);

    // A raised terrace on flat ground, and the night.
    WorldMap ground;
    ground.makeBlank(12, 12, 0);
    if (WorldMap::Tile* t = ground.tile(4, 4)) {
        t->height = 4;
        t->corner = {4, 4, 4, 4};
    }
    ground.touch();
    reset(scene, 256, -4, 12, 0.5f, 0);
    scene.terrain(ground);
    // The top alone, 4 high, would cast on x 6 to 7. At 5.5 the shadow comes from the cliff on x
    // 5, about 1 above the ground, so this row needs the sides drawn as well.
    log.check("a raised terrace and its cliff shadow the ground below",
              scene.shadowAt({5.5f, 4.5f, 0}, kUp, kNoId, false) > 0.8f);
    log.check("top of an isolated terrace does not self-shadow",
              scene.shadowAt({4.5f, 4.5f, 4}, kUp, kNoId, false) < 0.1f);
    log.check("night returns no sun occlusion", skyAtHour(0).sunElevation == 0);
}

} // namespace ShadowChecks

int runShadowChecks(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir,
                    const std::function<void(const char*)>& shot) {
    (void)resources;
    std::ostringstream report;
    int failures = 0;
    // The log keeps the addresses of these two locals, so every check has to finish before this
    // function returns.
    const LightingCheckLog log{&report, &failures};
    ShadowChecks::cacheChecks(log);
    ShadowChecks::sunDepthChecks(log);
    // The closing counters are the land scene's: the later scenes leave the world without its actors.
    const DayNightLighting::Statistics s = ShadowChecks::fixtureZoo(log, world, renderer, shot);
    report << "Actors=" << s.actors << " actorFaces=" << s.actorFaceCount << " modelsBuilt=" << s.actorBuilds
           << " fallbackPoses=" << s.actorFallbacks << "\n";
    report << "Failures: " << failures << '\n';
    // The text is complete before the write, so a failed write shows only in the return value and
    // not in the "Failures" line.
    const std::string text = report.str();
    // A report that is not on disk is no pass, whatever its lines say.
    if (!writeCheckFile("[ShadowChecks]", outDir + "/shadow-checks.txt", text))
        failures += 1;
    SDL_Log("[ShadowChecks] %s", text.c_str());
    return failures > 0 ? 1 : 0;
}

} // namespace kx1
